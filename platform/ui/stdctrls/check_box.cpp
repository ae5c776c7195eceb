// TCustomCheckBox: states, the user's toggle by mouse and Space, and painting.
#include "ui/stdctrls/check_box.h"

#include "ui/controls/form.h"
#include "ui/core/class_builder.h"

namespace ui {

// The names are listed in enum order, so a value indexes its name.
const TEnumInfo CheckBoxStateInfo("TCheckBoxState", {"cbUnchecked", "cbChecked", "cbGrayed"});
const TEnumInfo LeftRightInfo("TLeftRight", {"taLeftJustify", "taRightJustify"});

namespace {
// The box is 13 pixels square. Paint uses this size for both placing the box and placing the
// caption.
constexpr int kBoxSize = 13;
}

// Every property is unpublished here; TCheckBox republishes them.
const TClassInfo& TCustomCheckBox::ClassInfo() {
  static const TClassInfo info =
      TClassBuilder<TCustomCheckBox>("TCustomCheckBox", &TButtonControl::ClassInfo())
          .Enum("Alignment", LeftRightInfo, &TCustomCheckBox::Alignment, &TCustomCheckBox::SetAlignment)
          .Default(taRightJustify).Unpublished()
          .Property("AllowGrayed", &TCustomCheckBox::AllowGrayed, &TCustomCheckBox::SetAllowGrayed)
          .Default(false).Unpublished()
          .Property("Checked", &TCustomCheckBox::Checked, &TCustomCheckBox::SetChecked).Default(false).Unpublished()
          .Enum("State", CheckBoxStateInfo, &TCustomCheckBox::State, &TCustomCheckBox::SetState)
          .Default(cbUnchecked).Unpublished()
          .Build();
  return info;
}

TCustomCheckBox::TCustomCheckBox(TComponent* owner) : TButtonControl(owner) {
  // Clicks come from Toggle, not from press and release.
  SetControlStyle({csCaptureMouse, csSetCaption, csDoubleClicks});
  // The default size is 97 x 17 pixels.
  SetBounds(0, 0, 97, 17);
  SetTabStop(true);
  SetParentColor(true);
}

void TCustomCheckBox::SetState(TCheckBoxState value) {
  // Setting the same state does nothing. A new state only repaints: neither Toggle nor Click runs.
  if (state_ == value) return;
  state_ = value;
  Invalidate();
}

void TCustomCheckBox::SetAllowGrayed(bool value) { allowGrayed_ = value; }

void TCustomCheckBox::SetAlignment(TLeftRight value) {
  // Any value other than taLeftJustify, taCenter for one, is stored as taRightJustify.
  if (value != taLeftJustify) value = taRightJustify;
  if (alignment_ == value) return;
  alignment_ = value;
  Invalidate();
}

void TCustomCheckBox::Toggle() {
  switch (state_) {
    // Grayed is reached only when AllowGrayed is on. A grayed box always goes to checked next,
    // even after AllowGrayed has been turned off.
    case cbUnchecked: SetState(allowGrayed_ ? cbGrayed : cbChecked); break;
    case cbChecked: SetState(cbUnchecked); break;
    case cbGrayed: SetState(cbChecked); break;
  }
}

void TCustomCheckBox::SetPressed(bool value) {
  // It repaints only when the pressed look actually changes.
  if (pressed_ == value) return;
  pressed_ = value;
  Invalidate();
}

void TCustomCheckBox::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  // Focus is taken before tracking starts. The base call still runs, so the mouse events fire for
  // any button.
  if (button == mbLeft && Enabled()) {
    if (CanFocus() && !Focused()) SetFocus();
    tracking_ = true;
    SetPressed(true);
  }
  TButtonControl::MouseDown(button, shift, x, y);
}

void TCustomCheckBox::MouseMove(TShiftState shift, int x, int y) {
  // While the button is held, the pressed look follows the pointer in and out of the control.
  if (tracking_) SetPressed(GetClientRect().Contains({x, y}));
  TButtonControl::MouseMove(shift, x, y);
}

void TCustomCheckBox::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == mbLeft && tracking_) {
    tracking_ = false;
    // Toggle and Click run only when the release is inside the control and it is enabled.
    // Releasing outside just lifts the box.
    bool inside = GetClientRect().Contains({x, y});
    SetPressed(false);
    if (inside && Enabled()) {
      Toggle();
      Click();
    }
  }
  TButtonControl::MouseUp(button, shift, x, y);
}

void TCustomCheckBox::KeyDown(uint16_t& key, TShiftState shift) {
  TButtonControl::KeyDown(key, shift);
  // Space pressed with Alt or Ctrl does not press the box. The toggle waits for the key's release.
  if (key == VK_SPACE && !shift.Contains(ssAlt) && !shift.Contains(ssCtrl)) {
    spaceDown_ = true;
    SetPressed(true);
  }
}

void TCustomCheckBox::KeyUp(uint16_t& key, TShiftState shift) {
  TButtonControl::KeyUp(key, shift);
  // Only a Space that went down on this control toggles it, so a Space pressed elsewhere and
  // released here does nothing.
  if (key == VK_SPACE && spaceDown_) {
    spaceDown_ = false;
    SetPressed(false);
    Toggle();
    Click();
  }
}

void TCustomCheckBox::WMGetDlgCode(TMessage& m) { m.Result = DLGC_BUTTON; }

void TCustomCheckBox::WMSetFocus(TMessage& m) {
  TButtonControl::WMSetFocus(m);
  Invalidate();
}

void TCustomCheckBox::WMKillFocus(TMessage& m) {
  // Losing focus drops a held Space, so its later release does not toggle.
  TButtonControl::WMKillFocus(m);
  spaceDown_ = false;
  SetPressed(false);
  Invalidate();
}

void TCustomCheckBox::WMCancelMode(TMessage& m) {
  // The mouse press is forgotten, so the release that follows cancel mode toggles nothing.
  tracking_ = false;
  SetPressed(false);
  TButtonControl::WMCancelMode(m);
}

void TCustomCheckBox::CMDialogChar(TMessage& m) {
  // After an accelerator, the box toggles only if it really got the focus. The message counts as
  // handled either way.
  if (IsAccel(static_cast<char32_t>(m.WParam), GetText()) && CanFocus()) {
    SetFocus();
    if (Focused()) {
      Toggle();
      Click();
    }
    m.Result = 1;
    return;
  }
  TButtonControl::CMDialogChar(m);
}

void TCustomCheckBox::CMTextChanged(TMessage& m) {
  TButtonControl::CMTextChanged(m);
  Invalidate();
}

void TCustomCheckBox::CMEnabledChanged(TMessage& m) {
  TButtonControl::CMEnabledChanged(m);
  Invalidate();
}

void DrawCheckMarkBox(TCanvas& c, int x, int y, TCheckBoxState state, bool pressed, bool enabled) {
  TRect box = Bounds(x, y, kBoxSize, kBoxSize);
  TRect edge = box;
  // BF_ADJUST shrinks edge to the inside of the sunken border, and that inside is what gets filled
  // and marked.
  c.DrawEdge(edge, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  c.GetBrush().SetStyle(bsSolid);
  // The button-face fill marks a box that is pressed, disabled or grayed.
  c.GetBrush().SetColor(pressed || !enabled || state == cbGrayed ? clBtnFace : clWindow);
  c.FillRect(edge);
  if (state == cbUnchecked) return;
  TColor ink = !enabled || state == cbGrayed ? clGrayText : clWindowText;
  // The tick: three pixels thick, from the lower left up to the right.
  for (int i = 0; i < 7; ++i) {
    // Columns Left+1 to Left+7 are drawn. The top pixel drops from Top+3 to Top+5 over the first
    // three columns, then rises from Top+4 to Top+1, and each column is 3 pixels tall.
    int px = edge.Left + 1 + i;
    int py = i < 3 ? edge.Top + 3 + i : edge.Top + 5 - (i - 2);
    for (int k = 0; k < 3; ++k) c.SetPixel(px, py + k, ink);
  }
}

void TCustomCheckBox::Paint() {
  TCanvas& c = *Canvas();
  TRect r = GetClientRect();
  c.GetBrush().SetColor(Color());
  c.GetBrush().SetStyle(bsSolid);
  c.FillRect(r);
  // taRightJustify puts the box at the left edge with the caption after it; otherwise the box sits
  // at the right edge.
  int boxX = alignment_ == taRightJustify ? 0 : r.Right - kBoxSize;
  int boxY = (r.Height() - kBoxSize) / 2;
  DrawCheckMarkBox(c, boxX, boxY, state_, pressed_, Enabled());
  c.GetFont().Assign(*Font());
  c.GetBrush().SetStyle(bsClear);
  TRect text = alignment_ == taRightJustify ? Rect(kBoxSize + 4, 0, r.Right, r.Bottom) : Rect(0, 0, boxX - 4, r.Bottom);
  TRect calc = text;
  // DT_CALCRECT only measures the caption into calc, without drawing. Its size is used for the
  // focus rectangle.
  c.DrawText(GetText(), calc, DT_CALCRECT | DT_SINGLELINE);
  if (!Enabled()) c.GetFont().SetColor(clGrayText);
  c.DrawText(GetText(), text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  if (Focused() && !GetText().empty()) {
    int top = (r.Height() - calc.Height()) / 2;
    // The focus rectangle hugs the measured text, centred vertically, and stops at the client's
    // right edge.
    TRect focus = Rect(text.Left - 1, top - 1, std::min(text.Left + calc.Width() + 1, r.Right), top + calc.Height() + 1);
    c.GetBrush().SetStyle(bsSolid);
    c.DrawFocusRect(focus);
  }
}

const TClassInfo& TCheckBox::ClassInfo() {
  static const TClassInfo info =
      TClassBuilder<TCheckBox>("TCheckBox", &TCustomCheckBox::ClassInfo())
          .Republish("Alignment").Republish("AllowGrayed").Republish("Caption").Republish("Checked")
          .Republish("Color").Republish("Ctl3D").Republish("DragCursor").Republish("DragMode").Republish("Enabled")
          .Republish("Font").Republish("ParentColor").Default(true).Republish("ParentCtl3D").Republish("ParentFont")
          .Republish("ParentShowHint").Republish("PopupMenu").Republish("ShowHint").Republish("State")
          .Republish("TabOrder").Republish("TabStop").Default(true).Republish("Visible")
          .Republish("OnClick").Republish("OnDragDrop").Republish("OnDragOver").Republish("OnEndDrag")
          .Republish("OnEnter").Republish("OnExit").Republish("OnKeyDown").Republish("OnKeyPress")
          .Republish("OnKeyUp").Republish("OnMouseDown").Republish("OnMouseMove").Republish("OnMouseUp")
          .Republish("OnStartDrag")
          .Build();
  return info;
}

TCheckBox::TCheckBox(TComponent* owner) : TCustomCheckBox(owner) {}

}  // namespace ui
