// TInplaceEdit: the edit a grid shows over its current cell. It is an edit box
// without a border; every change of its text goes to the grid's SetEditText. The
// keys that move between cells (Up, Down, Page Up, Page Down, Tab when the grid takes
// tabs, Left at the start and Right at the end of the text) go to the grid; Enter
// closes the editor and Escape closes it with the text it opened with.
#pragma once

#include "ui/text/custom_edit.h"

namespace ui {

class TCustomGrid;

class TInplaceEdit : public TCustomEdit {
  KORVANE_PUBLISHED
 public:
  // The grid is the editor's owner and parent.
  explicit TInplaceEdit(TComponent* owner);
  TCustomGrid* Grid() const { return grid_; }
  // Shows the editor over a cell rectangle (client coordinates of the grid).
  void Move(const TRect& cell);

 protected:
  void Change() override;
  void KeyDown(uint16_t& key, TShiftState shift) override;
  void KeyPress(char32_t& key) override;
  void WMGetDlgCode(TMessage& m) override;

 private:
  TCustomGrid* grid_ = nullptr;
};

}  // namespace ui
