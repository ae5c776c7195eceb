// TDAOLookupListBox: geometry, the list link's notifications, keys, mouse tracking
// with auto-scroll, the scroll bar and painting.
#include "lookup/DAOLookupListBox.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "rtl/flag_scope.h"
#include "ui/controls/window.h"
#include "ui/graphics/draw_flags.h"

namespace korvane {

namespace {

// Compares two variants, counting a comparison that throws a std::exception as "not equal", so
// that the row search and painting never fail on values that cannot be compared.
bool SameValue(const rtl::Variant& a, const rtl::Variant& b) {
  try {
    return a == b;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

// The border style is set before SetRowCount, so the height that SetRowCount computes already
// includes the border.
TDAOLookupListBox::TDAOLookupListBox(ui::TComponent* AOwner) : TDAOLookupControl(AOwner) {
  SetWidth(121);
  borderStyle_ = ui::bsSingle;
  SetRowCount(7);
}

// The timer is killed only while the window still exists, but the flag is cleared either way.
TDAOLookupListBox::~TDAOLookupListBox() {
  if (scrollTimerOn_ && HandleAllocated()) ui::KillTimer(WindowHandle(), kScrollTimerId);
  scrollTimerOn_ = false;
}

// ------------------------------------------------------------- geometry

void TDAOLookupListBox::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  // The height is cut down to whole rows: with a text height of 16 and a border of 4, asking for
  // 100 gives (100-4)/16 = 6 rows and a height of 100, while asking for 90 gives 5 rows and a
  // height of 84. A height under one row still keeps one row, and the max(1, ...) guards the
  // division.
  const int textHeight = std::max(1, GetTextHeight());
  const int border = GetBorderSize();
  const int rows = std::max(1, (AHeight - border) / textHeight);
  rowCount_ = rows;
  // The link is asked for a new window only when the row count changes. The record-position
  // handler then recomputes currentRow_, the scroll bar and the paint for the new window.
  if (GetListLink().GetRequestedWindowRowCount() != rows) {
    GetListLink().SetRequestedWindowRowCount(rows);
    ListLinkRecordPositionChanged();
  }
  TDAOLookupControl::SetBounds(ALeft, ATop, AWidth, rows * textHeight + border);
}

void TDAOLookupListBox::SetRowCount(int Value) {
  // For example, 0 becomes 1 row and 150 becomes 100 rows.
  Value = std::clamp(Value, kMinRowCount, kMaxRowCount);
  SetHeight(Value * GetTextHeight() + GetBorderSize());
}

void TDAOLookupListBox::SetBorderStyle(ui::TBorderStyle Value) {
  if (Value == borderStyle_) return;
  borderStyle_ = Value;
  // The new border changes the border size, so the height is refitted after the window is
  // recreated to keep the same number of rows.
  RecreateWnd();
  SetRowCount(rowCount_);
}

void TDAOLookupListBox::CreateParams(ui::TCreateParams& Params) {
  TDAOLookupControl::CreateParams(Params);
  // A single border becomes a sunken client edge when new-style controls and Ctl3D are both on,
  // and a plain window border otherwise.
  if (borderStyle_ == ui::bsSingle) {
    if (ui::NewStyleControls && Ctl3D())
      Params.ExStyle |= ui::WS_EX_CLIENTEDGE;
    else
      Params.Style |= ui::WS_BORDER;
  }
}

void TDAOLookupListBox::CreateWnd() {
  TDAOLookupControl::CreateWnd();
  // RefreshScrollBar does nothing without a handle, so the scroll bar is set up once the window
  // exists.
  RefreshScrollBar();
}

void TDAOLookupListBox::CMCtl3DChanged(ui::TMessage& Message) {
  // With a single border, Ctl3D decides which border CreateParams picks, so the window is rebuilt
  // and the rows are refitted to the changed border size.
  if (ui::NewStyleControls && borderStyle_ == ui::bsSingle) {
    RecreateWnd();
    SetRowCount(rowCount_);
  }
  TDAOLookupControl::CMCtl3DChanged(Message);
}

void TDAOLookupListBox::CMFontChanged(ui::TMessage& Message) {
  TDAOLookupControl::CMFontChanged(Message);
  // The rows are fitted to the new font's height.
  SetHeight(Height());
}

// ------------------------------------------------------------- link notifications

void TDAOLookupListBox::AfterListActiveChanged() {
  // Only deactivation needs work: the row and selection are reset, and the scroll bar and paint
  // are refreshed when a window exists.
  if (GetListActive()) return;
  currentRow_ = 0;
  hasSelection_ = false;
  if (HandleAllocated()) {
    RefreshScrollBar();
    Invalidate();
  }
}

// The reset also runs when the base handler throws, before the exception is rethrown, so the box
// does not keep the state of a list that is no longer active.
void TDAOLookupListBox::ListLinkActiveChanged() {
  try {
    TDAOLookupControl::ListLinkActiveChanged();
  } catch (...) {
    AfterListActiveChanged();
    throw;
  }
  AfterListActiveChanged();
}

void TDAOLookupListBox::ListLinkRecordPositionChanged() {
  if (GetListActive()) {
    TDAOListDataLink& link = GetListLink();
    TDAODataLink::DispatchScope on(link);
    currentRow_ = link.GetCurrentWindowPosition();
    const rtl::Variant rs = link.GetRecordset();
    // The selection holds while there is a key, or while the recordset is not at both BOF and EOF,
    // which in DAO means it is not empty.
    hasSelection_ = !GetKeyValue().IsNull() || !rs.Get("BOF").AsBoolean() || !rs.Get("EOF").AsBoolean();
  }
  if (HandleAllocated()) {
    RefreshScrollBar();
    Invalidate();
  }
}

void TDAOLookupListBox::KeyValueChanged() {
  // keepListPosition_ is set while the box itself selects a key, so the list stays on the record
  // the user moved to instead of being pulled back to the key.
  if (!GetListActive() || keepListPosition_ || !GetListLink().GetActive()) return;
  // A key not in the list puts the list on its first record; an empty list has none.
  if (!LocateKey() && GetListLink().GetRecordCount() > 0) ListRecordset().Call("MoveFirst");
}

// ------------------------------------------------------------- selecting

int TDAOLookupListBox::FindKeyRow() const {
  // Returns the first window row whose key-column cell equals the key. A failure to find the
  // column or to read a cell gives -1 instead of an exception.
  if (!GetListActive() || !HasKey()) return -1;
  const TDAOListDataLink& link = GetListLink();
  int column = -1;
  try {
    column = link.ColumnOf(GetKeyFieldName());
  } catch (const std::exception&) {
    return -1;
  }
  if (column < 0) return -1;
  for (int row = 0; row < link.GetWindowRowCount(); ++row) {
    try {
      if (SameValue(link.GetWindowCell(column, row), GetKeyValue())) return row;
    } catch (const std::exception&) {
      return -1;
    }
  }
  return -1;
}

void TDAOLookupListBox::SelectListRecord() {
  // The flag is held for the whole SelectKeyValue call, so the KeyValueChanged it leads to returns
  // early.
  rtl::FlagScope keepListPosition(keepListPosition_);
  SelectKeyValue(GetKeyField().Get("Value"));
}

void TDAOLookupListBox::SelectRowAt(int X, int Y) {
  // Y is clamped into the client area, so a drag above or below the box selects the edge row. The
  // move is relative to the current row: with a text height of 16 and currentRow_ 2, Y = 50 gives
  // row 3 and Move(1), and Y = -20 gives row 0 and Move(-2).
  Y = std::clamp(Y, 0, std::max(0, ClientHeight() - 1));
  ListRecordset().Call("Move", Y / std::max(1, GetTextHeight()) - currentRow_);
  SelectListRecord();
}

// ------------------------------------------------------------- keys

void TDAOLookupListBox::KeyDown(uint16_t& Key, ui::TShiftState Shift) {
  TDAOLookupControl::KeyDown(Key, Shift);
  if (!CanModify()) return;
  int delta = 0;
  switch (Key) {
    case ui::VK_UP:
    case ui::VK_LEFT: delta = -1; break;
    case ui::VK_DOWN:
    case ui::VK_RIGHT: delta = 1; break;
    // A page step is one row less than the box, so one row stays in view: with 7 rows, PgUp gives
    // Move(-6).
    case ui::VK_PRIOR: delta = 1 - rowCount_; break;
    case ui::VK_NEXT: delta = rowCount_ - 1; break;
    case ui::VK_HOME:
    case ui::VK_END: break;
    // Keys that are not navigation keys return here, before the search text is cleared.
    default: return;
  }
  ClearSearchText();
  // An empty list is a normal state: there is no record to go to.
  if (ListIsEmpty()) return;
  const rtl::Variant rs = ListRecordset();
  if (Key == ui::VK_HOME) {
    rs.Call("MoveFirst");
  } else if (Key == ui::VK_END) {
    rs.Call("MoveLast");
  } else {
    // For example, with the key on row 4, currentRow_ 1 and Down pressed, Move(3) reaches the key
    // and Move(1) then lands on row 5.
    const int row = FindKeyRow();
    if (row >= 0) {
      // Back to the selected key's row first: the move is relative to the key.
      rs.Call("Move", row - currentRow_);
    } else {
      // The key is out of view: the list goes to it and it stays selected.
      KeyValueChanged();
      // With the delta zeroed, the first key press only brings the key into view and Move(0) keeps
      // the list on it.
      delta = 0;
    }
    rs.Call("Move", delta);
  }
  SelectListRecord();
}

void TDAOLookupListBox::KeyPress(char32_t& Key) {
  TDAOLookupControl::KeyPress(Key);
  // A key that the base handler or OnKeyPress set to 0 counts as handled, so no search runs.
  if (Key == 0) return;
  // The search selects the record it finds; the list stays on it.
  rtl::FlagScope keepListPosition(keepListPosition_);
  ProcessSearchKey(Key);
}

// ------------------------------------------------------------- mouse

void TDAOLookupListBox::MouseDown(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) {
  if (Button == ui::mbLeft) {
    ClearSearchText();
    if (!isPopup_) {
      // When a box that is not a popup cannot take the focus, the press is dropped, and the base
      // MouseDown is not called either.
      SetFocus();
      if (!GetHasFocus()) return;
    }
    if (CanModify() && !ListIsEmpty()) {
      if (Shift.Contains(ui::ssDouble)) {
        // A double click fires DblClick only on the row that the first click made current.
        if (Y / std::max(1, GetTextHeight()) == currentRow_) DblClick();
      } else {
        SetMouseCapture(true);
        tracking_ = true;
        SelectRowAt(X, Y);
      }
    }
  }
  TDAOLookupControl::MouseDown(Button, Shift, X, Y);
}

void TDAOLookupListBox::MouseMove(ui::TShiftState Shift, int X, int Y) {
  if (tracking_) {
    // While the button is held, the row under the pointer is selected, and the last Y decides
    // whether auto-scroll starts, goes on or stops.
    SelectRowAt(X, Y);
    lastMouseY_ = Y;
    ScrollTimerStep();
  }
  TDAOLookupControl::MouseMove(Shift, X, Y);
}

void TDAOLookupListBox::MouseUp(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) {
  if (tracking_) {
    // Tracking ends first, which releases the timer and the capture; the row under the release
    // point is then selected.
    EndTracking();
    SelectRowAt(X, Y);
  }
  TDAOLookupControl::MouseUp(Button, Shift, X, Y);
}

void TDAOLookupListBox::WMCancelMode(ui::TMessage& Message) {
  // Losing the mouse ends tracking without a final selection.
  EndTracking();
  TDAOLookupControl::WMCancelMode(Message);
}

void TDAOLookupListBox::EndTracking() {
  if (!tracking_) return;
  KillScrollTimer();
  tracking_ = false;
  SetMouseCapture(false);
}

void TDAOLookupListBox::KillScrollTimer() {
  if (!scrollTimerOn_) return;
  if (HandleAllocated()) ui::KillTimer(WindowHandle(), kScrollTimerId);
  scrollTimerOn_ = false;
}

void TDAOLookupListBox::ScrollTimerStep() {
  int delta = 0;
  int distance = 0;
  // Above the box the list scrolls up, with the distance counted in pixels above the top. At or
  // below the client height it scrolls down: with a client height of 112, Y = 115 gives a distance
  // of 4. Inside the box the timer is stopped.
  if (lastMouseY_ < 0) {
    delta = -1;
    distance = -lastMouseY_;
  } else if (lastMouseY_ >= ClientHeight()) {
    delta = 1;
    distance = lastMouseY_ - ClientHeight() + 1;
  }
  if (delta == 0) {
    KillScrollTimer();
    return;
  }
  bool moved = true;
  try {
    ListRecordset().Call("Move", delta);
  } catch (const std::exception&) {
    // Nothing is selected this tick; the timer keeps running.
    moved = false;
  }
  if (moved) SelectListRecord();
  // The further outside the box, the faster: 185 ms a row one pixel away, 15 ms less
  // for each further pixel.
  const int interval = std::max(0, 200 - 15 * distance);
  // Each step re-arms the timer with the interval for the current distance, so the speed follows
  // the pointer.
  if (HandleAllocated()) ui::SetTimer(WindowHandle(), kScrollTimerId, static_cast<unsigned>(interval));
  scrollTimerOn_ = true;
}

void TDAOLookupListBox::WMTimer(ui::TMessage& Message) {
  // Only the auto-scroll timer is handled here; other timers go to the base class.
  if (ui::TWMTimer{Message}.TimerID() == kScrollTimerId) {
    ScrollTimerStep();
    return;
  }
  TDAOLookupControl::WMTimer(Message);
}

// ------------------------------------------------------------- scroll bar

void TDAOLookupListBox::WMVScroll(ui::TMessage& Message) {
  ClearSearchText();
  Message.Result = 0;
  TDAOListDataLink& link = GetListLink();
  if (!link.GetActive() || ListIsEmpty()) return;
  const int w = link.GetWindowRowCount();
  const int c = currentRow_;
  const rtl::Variant rs = ListRecordset();
  const ui::TWMScroll s{Message};
  switch (s.ScrollCode()) {
    // Each move is relative to the current window row c and no key is selected. With w = 7 and c =
    // 3: LINEUP gives Move(-4), one above the top row; LINEDOWN gives Move(4), one below the
    // bottom; PAGEUP gives Move(-9), six above the top; PAGEDOWN gives Move(9), six below the
    // bottom.
    case ui::SB_LINEUP: rs.Call("Move", -c - 1); break;
    case ui::SB_LINEDOWN: rs.Call("Move", w - c); break;
    case ui::SB_PAGEUP: rs.Call("Move", -c - w + 1); break;
    case ui::SB_PAGEDOWN: rs.Call("Move", 2 * w - c - 2); break;
    case ui::SB_THUMBPOSITION: {
      const int count = link.GetRecordCount();
      // The thumb position is a percentage (RefreshScrollBar sets the range to 0..100) of the
      // top-row positions. With 50 records, w = 7 and position 40, the target is trunc(43*0.4) =
      // 17. top is the record position at the window's first row.
      const int target = static_cast<int>(std::trunc((count - w) * s.Pos() * 0.01));
      const int top = link.GetCurrentRecordsetPosition() - link.GetCurrentWindowPosition();
      // Moving up aims at the target itself. Moving down aims at the last row of a window that
      // starts at the target, capped at the last record: with top 10, that is min(23, 49) = 23.
      if (top > target)
        rs.Put("AbsolutePosition", target);
      else if (top < target)
        rs.Put("AbsolutePosition", std::min(target + w - 1, count - 1));
      break;
    }
    case ui::SB_TOP: rs.Call("MoveFirst"); break;
    case ui::SB_BOTTOM: rs.Call("MoveLast"); break;
    default: break;
  }
}

void TDAOLookupListBox::RefreshScrollBar() {
  if (!HandleAllocated()) return;
  const TDAOListDataLink& link = GetListLink();
  int pos = 0;
  int max = 0;
  const int rows = link.GetWindowRowCount();
  const int count = link.GetRecordCount();
  // The range is 0..100 only when the window is full and the record count differs from it, which
  // also keeps count - rows nonzero. With the top record at 17, 50 records and 7 rows, the
  // position is trunc(17/43*100) = 39. Otherwise the range and position are both 0.
  if (rows == rowCount_ && count != rows) {
    max = 100;
    pos = static_cast<int>(std::trunc(static_cast<double>(link.GetCurrentRecordsetPosition() -
                                                          link.GetCurrentWindowPosition()) /
                                      (count - rows) * 100));
  }
  int curMin = 0;
  int curMax = 0;
  const bool ok = ui::GetScrollRange(WindowHandle(), ui::SB_VERT, &curMin, &curMax);
  // The bar is set only when the range cannot be read or the range or position differs. The range
  // is set without a redraw and the position with one, so the bar repaints once.
  if (!ok || ui::GetScrollPos(WindowHandle(), ui::SB_VERT) != pos || curMax != max) {
    ui::SetScrollRange(WindowHandle(), ui::SB_VERT, 0, max, false);
    ui::SetScrollPos(WindowHandle(), ui::SB_VERT, pos, true);
  }
}

// ------------------------------------------------------------- painting

void TDAOLookupListBox::Paint() {
  ui::TCanvas& canvas = *Canvas();
  const TDAOListDataLink& link = GetListLink();
  int keyCol = -1;
  if (GetListActive() && HasKey()) {
    try {
      keyCol = link.ColumnOf(GetKeyFieldName());
    } catch (const std::exception&) {
      keyCol = -1;
    }
  }
  canvas.SetFont(*Font());
  const int digitWidth = canvas.TextWidth("0");
  const int lineHeight = std::max(1, canvas.TextHeight("0"));
  // last is -1 when there are no shown columns.
  const int last = GetListColumns().GetCount() - 1;
  const ui::TColor separator =
      ui::ColorToRGB(Color()) == ui::ColorToRGB(ui::clBtnFace) ? ui::clBtnShadow : ui::clBtnFace;
  const int clientWidth = ClientWidth();
  // An inactive list paints every row as blank background.
  const int windowRows = GetListActive() ? link.GetWindowRowCount() : 0;
  // The focus rectangle marks the chosen key's row; while that row is not in view,
  // the list's current record (the row keys move from), or the first row when there
  // is nothing to select.
  const int focusRow = FindKeyRow() >= 0 ? -1 : hasSelection_ ? currentRow_ : 0;
  for (int i = 0; i < rowCount_; ++i) {
    const int top = i * lineHeight;
    const ui::TRect rowRect{0, top, clientWidth, top + lineHeight};
    canvas.GetFont().SetColor(Font()->GetColor());
    canvas.GetBrush().SetColor(Color());
    bool focused = i == focusRow;
    if (i < windowRows) {
      if (keyCol != -1) {
        rtl::Variant key;
        try {
          key = link.GetWindowCell(keyCol, i);
        } catch (const std::exception&) {
          key = rtl::Variant();
        }
        // Every window row whose key cell equals the key is highlighted and gets the focus
        // rectangle.
        if (SameValue(key, GetKeyValue())) {
          canvas.GetFont().SetColor(ui::clHighlightText);
          canvas.GetBrush().SetColor(ui::clHighlight);
          focused = true;
        }
      }
      int x = 0;
      for (int j = 0; j <= last; ++j) {
        // Every column but the last is 8 digit widths plus 4 pixels wide, for example 60 with
        // 7-pixel digits. The last column takes the rest of the width, and each separator sits on
        // a cell's right edge, with the next cell starting one pixel later.
        const int width = j < last ? digitWidth * 8 + 4 : clientWidth - x;
        const ui::TRect cell{x, top, x + width, top + lineHeight};
        std::string text;
        try {
          text = rtl::VarToStr(link.GetWindowCell(GetListColumns().GetFieldColumn(j), i));
        } catch (const std::exception&) {
          text.clear();
        }
        canvas.TextRect(cell, cell.Left + 2, cell.Top, text);
        if (j < last) {
          canvas.GetPen().SetColor(separator);
          canvas.MoveTo(cell.Right, top);
          canvas.LineTo(cell.Right, top + lineHeight);
          x = cell.Right + 1;
          // Columns that would start beyond the client width are not drawn.
          if (x >= clientWidth) break;
        }
      }
      // Without columns, the row is only filled with its background or highlight color.
      if (last < 0) canvas.FillRect(rowRect);
    } else {
      canvas.FillRect(rowRect);
    }
    // The focus rectangle is drawn only while the box has the focus, or always for the popup.
    if (focused && (GetHasFocus() || isPopup_)) canvas.DrawFocusRect(rowRect);
  }
}

}  // namespace korvane
