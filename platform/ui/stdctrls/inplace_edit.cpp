// TInplaceEdit: the grid's cell editor and its key routing.
#include "ui/stdctrls/inplace_edit.h"

#include "ui/core/class_builder.h"
#include "ui/stdctrls/grid.h"

namespace ui {

const TClassInfo& TInplaceEdit::ClassInfo() {
  static const TClassInfo info = TClassBuilder<TInplaceEdit>("TInplaceEdit", &TCustomEdit::ClassInfo()).Build();
  return info;
}

// grid_ is null when the owner is not a grid, and every use of the grid below checks it first.
TInplaceEdit::TInplaceEdit(TComponent* owner) : TCustomEdit(owner), grid_(dynamic_cast<TCustomGrid*>(owner)) {
  SetVisible(false);
  SetParentCtl3D(false);
  SetCtl3D(false);
  SetTabStop(false);
  SetBorderStyle(bsNone);
  SetAutoSize(false);
  SetAutoSelect(false);
}

void TInplaceEdit::Move(const TRect& cell) {
  // The text sits where the grid draws a cell's text: two pixels in.
  SetBounds(cell.Left, cell.Top, cell.Width(), cell.Height());
  if (!Visible()) SetVisible(true);
  // The editor takes focus only while the grid has it, so showing it does not pull focus from
  // another control.
  if (grid_ && grid_->Focused() && CanFocus()) SetFocus();
}

void TInplaceEdit::Change() {
  TCustomEdit::Change();
  // updatingEditor_ keeps text that the grid itself writes into the editor from being sent back to
  // the grid.
  if (grid_ && !grid_->updatingEditor_ && grid_->editorMode_) grid_->UpdateText();
}

void TInplaceEdit::KeyDown(uint16_t& key, TShiftState shift) {
  TCustomEdit::KeyDown(key, shift);
  // A key the base handler consumed arrives as 0 and is left alone.
  if (key == 0 || !grid_) return;
  bool toGrid = false;
  switch (key) {
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
      toGrid = true;
      break;
    case VK_TAB:
      toGrid = grid_->Options().Contains(goTabs);
      break;
    case VK_LEFT:
      // Left goes to the grid only with the caret at the start and nothing selected; Right, in the
      // next case, only at the end. Inside the text they move the caret.
      toGrid = SelLength() == 0 && SelStart() == 0;
      break;
    case VK_RIGHT:
      toGrid = SelLength() == 0 && SelStart() == static_cast<int>(GetText().size());
      break;
    default:
      break;
  }
  if (toGrid) {
    grid_->KeyDown(key, shift);
    // The key is zeroed after the grid has handled it so that the edit does not act on it as well.
    key = 0;
  }
}

void TInplaceEdit::KeyPress(char32_t& key) {
  TCustomEdit::KeyPress(key);
  if (!grid_ || key == 0) return;
  // 13 is Enter, 27 is Escape and 9 is Tab. Each is zeroed so the edit does not take it as a typed
  // character.
  if (key == 13) {
    key = 0;
    // With goAlwaysShowEditor the editor stays open after Enter or Escape.
    if (!grid_->Options().Contains(goAlwaysShowEditor)) grid_->HideEditor();
  } else if (key == 27) {
    key = 0;
    // The cell gets back the text the editor opened with.
    if (GetText() != grid_->editOriginal_) SetText(grid_->editOriginal_);
    if (!grid_->Options().Contains(goAlwaysShowEditor)) grid_->HideEditor();
  } else if (key == 9) {
    key = 0;
  }
}

void TInplaceEdit::WMGetDlgCode(TMessage& m) {
  m.Result = DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_WANTALLKEYS;
  // Tab is requested only when the grid takes it; otherwise it stays with dialog navigation.
  if (grid_ && grid_->TakesTabKey()) m.Result |= DLGC_WANTTAB;
}

}  // namespace ui
