// TPaletteTabs: the tabs of the palette's pages above its buttons, drawn as a
// classic desktop's page tabs: each page's name on a raised tab, the chosen one
// taller and joined to the buttons below it. A click on a tab (or TabIndex set from
// a script) chooses its page; OnChange then shows that page's buttons.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/controls/custom_control.h"

namespace formdesigner {

class TPaletteTabs : public ui::TCustomControl {
  KORVANE_PUBLISHED
 public:
  explicit TPaletteTabs(ui::TComponent* owner);

  // The pages' names, left to right; the first is chosen.
  void SetTabs(std::vector<std::string> names);
  const std::vector<std::string>& Tabs() const { return tabs_; }
  // The chosen page (-1 without pages); a value out of range is refused.
  int TabIndex() const { return tabIndex_; }
  void SetTabIndex(int value);
  // The chosen page's name (empty without pages).
  std::string ActivePage() const;
  // The tab's rectangle in client coordinates.
  ui::TRect TabRect(int index) const;

  // After the chosen page changed.
  std::function<void()> OnChange;

 protected:
  void Paint() override;
  void MouseDown(ui::TMouseButton button, ui::TShiftState shift, int x, int y) override;

 private:
  std::vector<std::string> tabs_;
  int tabIndex_ = -1;
};

}  // namespace formdesigner
