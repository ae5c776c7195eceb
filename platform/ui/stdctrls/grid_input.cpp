// TCustomGrid input: keyboard navigation, opening the editor from the keyboard,
// clicks that move the current cell, and column sizing and moving with the mouse.
#include <algorithm>
#include <climits>
#include <cstdlib>

#include "ui/controls/window_system.h"
#include "ui/stdctrls/grid.h"
#include "ui/stdctrls/inplace_edit.h"
#include "ui/stdctrls/menus.h"

namespace ui {

namespace {
constexpr int kSizingMargin = 2;  // pixels either side of a border that grab it
constexpr int kMoveThreshold = 3; // pixels a title is dragged before it moves
}  // namespace

// GetKeyState is negative while the key is down, so >= 0 means Ctrl is up.
bool TCustomGrid::TakesTabKey() const { return options_.Contains(goTabs) && GetKeyState(VK_CONTROL) >= 0; }

void TCustomGrid::WMGetDlgCode(TMessage& m) {
  // Asks the dialog manager for arrows and characters always, and Tab only when the grid handles
  // it. With goEditing it asks for all keys, so Enter and Escape reach the grid.
  m.Result = DLGC_WANTARROWS | DLGC_WANTCHARS;
  if (TakesTabKey()) m.Result |= DLGC_WANTTAB;
  if (options_.Contains(goEditing)) m.Result |= DLGC_WANTALLKEYS;
}

void TCustomGrid::WMSetFocus(TMessage& m) {
  TCustomControl::WMSetFocus(m);
  InvalidateCell(current_.X, current_.Y);
  if (options_.Contains(goRowSelect)) InvalidateRow(current_.Y);
  // Under goAlwaysShowEditor, gaining focus opens the editor.
  if (options_.Contains(goAlwaysShowEditor) && !editorMode_) ShowEditor();
}

void TCustomGrid::WMKillFocus(TMessage& m) {
  TCustomControl::WMKillFocus(m);
  InvalidateCell(current_.X, current_.Y);
  if (options_.Contains(goRowSelect)) InvalidateRow(current_.Y);
}

void TCustomGrid::KeyDown(uint16_t& key, TShiftState shift) {
  TCustomControl::KeyDown(key, shift);
  // The base handler may set key to 0 to consume it; the grid then does nothing.
  if (key == 0) return;
  if (ShowPopupMenuByKey(this, key, shift)) {
    key = 0;
    return;
  }
  bool ctrl = shift.Contains(ssCtrl);
  bool rowSelect = options_.Contains(goRowSelect);
  int col = current_.X;
  int row = current_.Y;
  int top = topLeft_.Y;
  int left = topLeft_.X;
  // A page is the count of whole visible rows, at least 1 so paging always moves.
  int page = std::max(1, VisibleRowCount());
  int lastRow = RowCount() - 1;
  int lastCol = ColCount() - 1;
  switch (key) {
    case VK_UP: --row; break;
    case VK_DOWN: ++row; break;
    case VK_LEFT:
      // With goRowSelect, Left and Right scroll the columns instead of moving the current column.
      if (rowSelect) --left;
      else --col;
      break;
    case VK_RIGHT:
      if (rowSelect) ++left;
      else ++col;
      break;
    case VK_PRIOR:
      // The current row and the top row move by the same page.
      row -= page;
      top -= page;
      break;
    case VK_NEXT:
      row += page;
      top += page;
      break;
    case VK_HOME:
      if (ctrl || rowSelect) row = fixedRows_;
      if (!rowSelect) col = fixedCols_;
      break;
    case VK_END:
      if (ctrl || rowSelect) row = lastRow;
      if (!rowSelect) col = lastCol;
      break;
    case VK_TAB:
      // Returning without clearing key leaves Tab to the form.
      if (!options_.Contains(goTabs) || ctrl) return;
      if (shift.Contains(ssShift)) {
        // Shift+Tab at the first movable column wraps to the end of the previous row. With 1 fixed
        // column and 5 columns, (1,3) goes to (4,2). On the first non-fixed row it stops.
        if (rowSelect || col <= fixedCols_) {
          if (row <= fixedRows_) return;
          --row;
          col = rowSelect ? fixedCols_ : lastCol;
        } else {
          --col;
        }
      } else {
        // Tab at the last column wraps to the first movable column of the next row, and stops on
        // the last row.
        if (rowSelect || col >= lastCol) {
          if (row >= lastRow) return;
          ++row;
          col = fixedCols_;
        } else {
          ++col;
        }
      }
      break;
    case VK_F2:
      if (options_.Contains(goEditing) && !rowSelect) SetEditorMode(true);
      // F2 is consumed even when editing is off.
      key = 0;
      return;
    default:
      return;
  }
  // The upper bound is raised to at least the lower one because std::clamp needs lo <= hi. With 1
  // fixed column and ColCount 1, lastCol is 0 and col becomes 1.
  col = std::clamp(col, fixedCols_, std::max(fixedCols_, lastCol));
  row = std::clamp(row, fixedRows_, std::max(fixedRows_, lastRow));
  if (key == VK_PRIOR || key == VK_NEXT) {
    // The page moves with the current row, so the row keeps its place on screen.
    MoveTopLeft(left, std::clamp(top, fixedRows_, std::max(fixedRows_, MaxTopRow())));
  } else if (left != topLeft_.X) {
    // Reached only through row-select Left or Right, which change left. The new left column is
    // kept within fixedCols_..MaxLeftCol.
    MoveTopLeft(std::clamp(left, fixedCols_, std::max(fixedCols_, MaxLeftCol())), topLeft_.Y);
  }
  // FocusCell runs only on a real change; SelectCell may still refuse it.
  if (col != current_.X || row != current_.Y) FocusCell(col, row);
  key = 0;
}

void TCustomGrid::KeyPress(char32_t& key) {
  TCustomControl::KeyPress(key);
  if (key == 0) return;
  // Enter toggles the editor unless goAlwaysShowEditor keeps it open, and it is consumed either
  // way.
  if (key == 13) {
    if (options_.Contains(goEditing) && !options_.Contains(goRowSelect) && !options_.Contains(goAlwaysShowEditor)) {
      if (editorMode_) {
        HideEditor();
      } else {
        SetEditorMode(true);
      }
    }
    key = 0;
    return;
  }
  // Control characters and DEL never open the editor.
  if (key < 32 || key == 127) return;
  // A typed character opens the editor with that character as its text.
  if (options_.Contains(goEditing) && !options_.Contains(goRowSelect) && !editorMode_ && CanEditAcceptKey(key)) {
    SetEditorMode(true);
    // editorMode_ is checked again because showing can fail. The character is forwarded as WM_CHAR
    // after LoadEditor selected all the text.
    if (editor_ && editorMode_) editor_->Perform(WM_CHAR, key, 0);
    key = 0;
  }
}

// --- Mouse ------------------------------------------------------------------------

int TCustomGrid::SizingColumnAt(int x, int y) const {
  // Borders can be grabbed only within the band of fixed rows.
  if (!options_.Contains(goColSizing) || y < 0 || y >= FixedHeight()) return -1;
  for (int col = 0; col < ColCount(); ++col) {
    int left = ColLeft(col);
    // INT_MAX marks a column that is not shown; it is skipped.
    if (left == INT_MAX) continue;
    int edge = left + colWidths_[static_cast<size_t>(col)];
    // A border past the client area (plus margin) ends the scan.
    if (edge > ClientWidth() + kSizingMargin) break;
    // The first border within 2 pixels wins. With column 0 at 0 and width 64, x from 62 to 66
    // grabs column 0.
    if (std::abs(x - edge) <= kSizingMargin) {
      // Where two borders are close, the later column's left edge is not taken.
      return col;
    }
  }
  return -1;
}

void TCustomGrid::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  // A click takes the focus first. If the focus is refused, only the base handling runs.
  if (!IsDesigning() && CanFocus() && !Focused()) {
    SetFocus();
    if (!Focused()) {
      TCustomControl::MouseDown(button, shift, x, y);
      return;
    }
  }
  // Double clicks do nothing to the grid's state.
  if (button == mbLeft && !shift.Contains(ssDouble)) {
    int sizing = SizingColumnAt(x, y);
    if (sizing >= 0) {
      gridState_ = gsColSizing;
      sizingIndex_ = sizing;
      // The offset from the border keeps the width from jumping. With the edge at 130, a press at
      // 131 gives offset 1, and the mouse at 151 gives a width of 150 - left.
      sizingOffset_ = x - (ColLeft(sizing) + colWidths_[static_cast<size_t>(sizing)]);
      SetMouseCapture(true);
    } else {
      TGridCoord cell = MouseCoord(x, y);
      if (cell.X >= 0 && cell.Y >= 0) {
        if (cell.Y < fixedRows_ && cell.X >= fixedCols_ && options_.Contains(goColMoving)) {
          // A title pressed: it moves once the mouse has moved a little.
          moveIndex_ = cell.X;
          // movePos_ stays -1 until the drag passes the threshold. sizingOffset_ is reused to hold
          // the press x.
          movePos_ = -1;
          sizingOffset_ = x;
          gridState_ = gsNormal;
          SetMouseCapture(true);
        } else if (cell.X >= fixedCols_ && cell.Y >= fixedRows_) {
          if (options_.Contains(goEditing) && !options_.Contains(goRowSelect) && cell.X == current_.X &&
              cell.Y == current_.Y) {
            // Clicking the current cell opens the editor instead of moving.
            SetEditorMode(true);
          } else {
            MoveCurrent(cell.X, cell.Y, true, true);
            UpdateEdit();
            // gsSelecting lets MouseMove extend the range while the button is held.
            gridState_ = gsSelecting;
          }
        }
      }
    }
  }
  TCustomControl::MouseDown(button, shift, x, y);
}

void TCustomGrid::MouseMove(TShiftState shift, int x, int y) {
  if (gridState_ == gsColSizing && sizingIndex_ >= 0) {
    int left = ColLeft(sizingIndex_);
    // A drag left of the column's edge gives width 0, never a negative one.
    if (left != INT_MAX) SetColWidths(sizingIndex_, std::max(0, x - sizingOffset_ - left));
  } else if (moveIndex_ >= 0) {
    // A title pressed at x 100 starts moving once the mouse passes 103 or 97.
    if (gridState_ != gsColMoving && std::abs(x - sizingOffset_) > kMoveThreshold) gridState_ = gsColMoving;
    if (gridState_ == gsColMoving) {
      // The point is clamped into the client width and the fixed band, so dragging above or below
      // the titles still picks a column.
      TGridCoord cell = MouseCoord(std::clamp(x, 0, std::max(0, ClientWidth() - 1)), std::max(0, std::min(y, FixedHeight() - 1)));
      int pos = cell.X;
      // Landing on a fixed column snaps to the first movable one.
      if (pos >= 0 && pos < fixedCols_) pos = fixedCols_;
      if (pos != movePos_) {
        movePos_ = pos;
        // The view is repainted only when the landing column changes.
        Invalidate();
      }
    }
  } else if (gridState_ == gsSelecting) {
    // Dragging over the cells selects a range from the cell first pressed.
    if (options_.Contains(goRangeSelect) && !options_.Contains(goRowSelect)) {
      TGridCoord cell = MouseCoord(std::clamp(x, 0, std::max(0, ClientWidth() - 1)),
                                   std::clamp(y, 0, std::max(0, ClientHeight() - 1)));
      // moveAnchor is false, so the anchor stays on the pressed cell and the selection spans to
      // the mouse.
      if (cell.X >= fixedCols_ && cell.Y >= fixedRows_ && !(cell == current_)) MoveCurrent(cell.X, cell.Y, false, true);
    }
  } else {
    // When no drag is under way, the split cursor shows over a border that can be sized.
    SetCursor(SizingColumnAt(x, y) >= 0 ? crHSplit : crDefault);
  }
  TCustomControl::MouseMove(shift, x, y);
}

void TCustomGrid::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == mbLeft) {
    if (gridState_ == gsColMoving && moveIndex_ >= 0) {
      int from = moveIndex_;
      // movePos_ is -1 when the pointer never reached a cell, and then no move happens. The state
      // is cleared before MoveColumn, so its hooks see gsNormal.
      int to = movePos_;
      moveIndex_ = movePos_ = -1;
      gridState_ = gsNormal;
      Invalidate();
      if (to >= fixedCols_ && to != from) MoveColumn(from, to);
    }
    // Every left release clears the state, including a title press that never passed the
    // threshold.
    gridState_ = gsNormal;
    sizingIndex_ = -1;
    moveIndex_ = movePos_ = -1;
  }
  TCustomControl::MouseUp(button, shift, x, y);
}

void TCustomGrid::WMCancelMode(TMessage& m) {
  // Cancel mode drops any drag without moving the column. The grid is repainted only if a move was
  // showing.
  bool moving = gridState_ == gsColMoving;
  gridState_ = gsNormal;
  sizingIndex_ = -1;
  moveIndex_ = movePos_ = -1;
  if (moving) Invalidate();
  TCustomControl::WMCancelMode(m);
}

}  // namespace ui
