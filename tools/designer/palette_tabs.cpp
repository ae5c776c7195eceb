// The palette's page tabs: their layout, drawing and choosing.
#include "tools/designer/palette_tabs.h"

#include "ui/core/class_builder.h"
#include "ui/graphics/text_layout.h"

namespace formdesigner {

namespace {
constexpr int kTabPadding = 8;  // pixels either side of a tab's name
constexpr int kTabLift = 2;     // the chosen tab stands this much higher
}  // namespace

// Built once, on the first call. It publishes TabIndex for reading and writing and ActivePage for
// reading only, so a script that sets TabIndex goes through SetTabIndex's range check and
// OnChange.
const ui::TClassInfo& TPaletteTabs::ClassInfo() {
  static const ui::TClassInfo info =
      ui::TClassBuilder<TPaletteTabs>("TPaletteTabs", &ui::TCustomControl::ClassInfo())
          .Property("TabIndex", &TPaletteTabs::TabIndex, &TPaletteTabs::SetTabIndex)
          .Property("ActivePage", &TPaletteTabs::ActivePage)
          .Build();
  return info;
}

TPaletteTabs::TPaletteTabs(ui::TComponent* owner) : ui::TCustomControl(owner) {
  SetControlStyle({ui::csOpaque, ui::csCaptureMouse});
  SetTabStop(false);
}

// Choosing the first tab (or -1 when there are none) here does not call OnChange.
void TPaletteTabs::SetTabs(std::vector<std::string> names) {
  tabs_ = std::move(names);
  tabIndex_ = tabs_.empty() ? -1 : 0;
  Invalidate();
}

void TPaletteTabs::SetTabIndex(int value) {
  // The range is checked first, so with no tabs every value is refused. Setting the index that is
  // already chosen returns before OnChange.
  if (value < 0 || value >= static_cast<int>(tabs_.size()))
    throw ui::EPropertyError("Tab index " + std::to_string(value) + " is out of range");
  if (value == tabIndex_) return;
  tabIndex_ = value;
  Invalidate();
  if (OnChange) OnChange();
}

std::string TPaletteTabs::ActivePage() const {
  return tabIndex_ < 0 ? std::string() : tabs_[static_cast<size_t>(tabIndex_)];
}

// Tabs are laid out from x = 2, each as wide as its text plus padding on both sides. For example,
// names measuring 40 and 30 give tab 0 the span 2–58 and tab 1 the span 58–104. Tabs other than
// the chosen one start kTabLift lower.
ui::TRect TPaletteTabs::TabRect(int index) const {
  int x = 2;
  for (int i = 0; i < static_cast<int>(tabs_.size()); ++i) {
    const int width = ui::MeasureText(*Font(), tabs_[static_cast<size_t>(i)]).cx + 2 * kTabPadding;
    if (i == index) return ui::Rect(x, i == tabIndex_ ? 0 : kTabLift, x + width, ClientHeight());
    x += width;
  }
  // An index out of range, including -1, gets an empty rectangle.
  return ui::Rect(0, 0, 0, 0);
}

void TPaletteTabs::Paint() {
  ui::TCanvas& c = *Canvas();
  c.GetBrush().SetColor(ui::clBtnFace);
  c.FillRect(GetClientRect());
  c.SetFont(*Font());
  const int bottom = ClientHeight() - 1;
  // The line the tabs stand on; the chosen tab opens it.
  c.GetPen().SetColor(ui::clBtnHighlight);
  c.MoveTo(0, bottom);
  c.LineTo(ClientWidth(), bottom);
  for (int i = 0; i < static_cast<int>(tabs_.size()); ++i) {
    const ui::TRect r = TabRect(i);
    const bool chosen = i == tabIndex_;
    // The chosen tab's sides run one pixel lower, through the base line. The pen in clBtnFace at
    // 283 then covers the line between its sides, so the tab looks open to the buttons below.
    const int base = chosen ? bottom + 1 : bottom;
    c.GetPen().SetColor(ui::clBtnHighlight);
    c.MoveTo(r.Left, base);
    c.LineTo(r.Left, r.Top + 2);
    c.LineTo(r.Left + 2, r.Top);
    c.LineTo(r.Right - 2, r.Top);
    c.GetPen().SetColor(ui::cl3DDkShadow);
    c.MoveTo(r.Right - 2, r.Top + 1);
    c.LineTo(r.Right - 1, r.Top + 2);
    c.LineTo(r.Right - 1, base);
    c.GetPen().SetColor(ui::clBtnShadow);
    c.MoveTo(r.Right - 2, r.Top + 2);
    c.LineTo(r.Right - 2, base);
    if (chosen) {
      c.GetPen().SetColor(ui::clBtnFace);
      c.MoveTo(r.Left + 1, bottom);
      c.LineTo(r.Right - 2, bottom);
    }
    c.GetBrush().SetColor(ui::clBtnFace);
    c.GetFont().SetColor(ui::clBtnText);
    const std::string& name = tabs_[static_cast<size_t>(i)];
    // The name is centred vertically within the tab's own rectangle, which is taller for the
    // chosen tab.
    c.TextOut(r.Left + kTabPadding, r.Top + (r.Height() - c.TextHeight(name)) / 2, name);
  }
}

void TPaletteTabs::MouseDown(ui::TMouseButton button, ui::TShiftState shift, int x, int y) {
  if (button == ui::mbLeft) {
    // Tabs do not overlap, so at most one contains the point.
    for (int i = 0; i < static_cast<int>(tabs_.size()); ++i)
      if (TabRect(i).Contains({x, y})) SetTabIndex(i);
  }
  ui::TCustomControl::MouseDown(button, shift, x, y);
}

}  // namespace formdesigner
