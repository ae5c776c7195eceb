// TDrawGrid (the base grid with an event for each hook) and TStringGrid (a text
// per cell).
#include <algorithm>

#include "ui/core/class_builder.h"
#include "ui/stdctrls/grid.h"

namespace ui {

// Registers the grid's published members: most are properties and events already defined on
// TCustomGrid and republished here, while OnColumnMoved, OnDrawCell, OnGetEditText, OnSelectCell,
// OnSetEditText and OnTopLeftChanged are added as this class's own events.
const TClassInfo& TDrawGrid::ClassInfo() {
  // Built once, on the first call; later calls return the same object.
  static const TClassInfo info =
      TClassBuilder<TDrawGrid>("TDrawGrid", &TCustomGrid::ClassInfo())
          .Republish("Align").Republish("BorderStyle").Republish("Color").Republish("ColCount").Republish("Ctl3D")
          .Republish("DefaultColWidth").Republish("DefaultRowHeight").Republish("DragCursor").Republish("DragMode")
          .Republish("Enabled").Republish("FixedColor").Republish("FixedCols").Republish("RowCount")
          .Republish("FixedRows").Republish("Font").Republish("GridLineWidth").Republish("Options")
          .Republish("ParentColor").Republish("ParentCtl3D").Republish("ParentFont").Republish("ParentShowHint")
          .Republish("PopupMenu").Republish("ScrollBars").Republish("ShowHint").Republish("TabOrder")
          .Republish("TabStop").Default(true).Republish("Visible")
          .Republish("OnClick").Event("OnColumnMoved", &TDrawGrid::OnColumnMoved).Republish("OnDblClick")
          .Republish("OnDragDrop").Republish("OnDragOver").Event("OnDrawCell", &TDrawGrid::OnDrawCell)
          .Republish("OnEndDrag").Republish("OnEnter").Republish("OnExit")
          .Event("OnGetEditText", &TDrawGrid::OnGetEditText).Republish("OnKeyDown").Republish("OnKeyPress")
          .Republish("OnKeyUp").Republish("OnMouseDown").Republish("OnMouseMove").Republish("OnMouseUp")
          .Event("OnSelectCell", &TDrawGrid::OnSelectCell).Event("OnSetEditText", &TDrawGrid::OnSetEditText)
          .Republish("OnStartDrag").Event("OnTopLeftChanged", &TDrawGrid::OnTopLeftChanged)
          .Build();
  return info;
}

TDrawGrid::TDrawGrid(TComponent* owner) : TCustomGrid(owner) {}

// The grid paints no cell content itself, so without an OnDrawCell handler the cells stay empty.
void TDrawGrid::DrawCell(int col, int row, TRect rect, TGridDrawState state) {
  if (OnDrawCell) OnDrawCell(this, col, row, rect, state);
}

bool TDrawGrid::SelectCell(int col, int row) {
  // The base grid gives the first answer; can is returned after OnSelectCell runs, so a handler
  // that takes it by reference has the last word.
  bool can = TCustomGrid::SelectCell(col, row);
  if (OnSelectCell) OnSelectCell(this, col, row, can);
  return can;
}

void TDrawGrid::ColumnMoved(int fromIndex, int toIndex) {
  TCustomGrid::ColumnMoved(fromIndex, toIndex);
  if (OnColumnMoved) OnColumnMoved(this, fromIndex, toIndex);
}

void TDrawGrid::TopLeftChanged() {
  TCustomGrid::TopLeftChanged();
  if (OnTopLeftChanged) OnTopLeftChanged(this);
}

std::string TDrawGrid::GetEditText(int col, int row) {
  std::string text;
  // With no handler the edit text is empty.
  if (OnGetEditText) OnGetEditText(this, col, row, text);
  return text;
}

void TDrawGrid::SetEditText(int col, int row, const std::string& value) {
  if (OnSetEditText) OnSetEditText(this, col, row, value);
}

// --- TStringGrid ------------------------------------------------------------------

const TClassInfo& TStringGrid::ClassInfo() {
  static const TClassInfo info = TClassBuilder<TStringGrid>("TStringGrid", &TDrawGrid::ClassInfo()).Build();
  return info;
}

TStringGrid::TStringGrid(TComponent* owner) : TDrawGrid(owner) {}

std::string TStringGrid::Cells(int col, int row) const {
  // Any missing key reads as an empty string, including indexes outside the grid, since this
  // lookup checks no bounds.
  auto it = cells_.find({col, row});
  return it == cells_.end() ? std::string() : it->second;
}

void TStringGrid::SetCells(int col, int row, const std::string& value) {
  // Only writes are bounds-checked, against the current ColCount and RowCount.
  if (col < 0 || row < 0 || col >= ColCount() || row >= RowCount())
    throw EInvalidGridOperation("Grid index out of range");
  // An empty text erases the entry, so the map holds only non-empty cells.
  if (value.empty())
    cells_.erase({col, row});
  else
    cells_[{col, row}] = value;
  InvalidateCell(col, row);
}

void TStringGrid::DrawCell(int col, int row, TRect rect, TGridDrawState state) {
  std::string text = Cells(col, row);
  // Text is clipped to the cell with a 2-pixel inset and drawn before OnDrawCell, so the handler
  // can paint over it.
  if (!text.empty()) Canvas()->TextRect(rect, rect.Left + 2, rect.Top + 2, text);
  TDrawGrid::DrawCell(col, row, rect, state);
}

std::string TStringGrid::GetEditText(int col, int row) {
  // The handler starts from the stored text and may replace it.
  std::string text = Cells(col, row);
  if (OnGetEditText) OnGetEditText(this, col, row, text);
  return text;
}

void TStringGrid::SetEditText(int col, int row, const std::string& value) {
  // Stored first, so OnSetEditText sees the updated cell; an out-of-range cell throws before the
  // handler runs.
  SetCells(col, row, value);
  TDrawGrid::SetEditText(col, row, value);
}

void TStringGrid::ColumnMoved(int fromIndex, int toIndex) {
  // The texts move with their column.
  std::map<std::pair<int, int>, std::string> moved;
  for (const auto& [key, text] : cells_) {
    int c = key.first;
    // Moving column 1 to 3 maps 1 to 3 and shifts 2 and 3 down to 1 and 2; moving 3 to 1 maps 3 to
    // 1 and shifts 1 and 2 up to 2 and 3. Columns outside the range keep their index.
    if (c == fromIndex) c = toIndex;
    else if (fromIndex < c && c <= toIndex) --c;
    else if (toIndex <= c && c < fromIndex) ++c;
    moved[{c, key.second}] = text;
  }
  // Rekeying goes into a separate map because moving entries in place could overwrite texts that
  // have not been moved yet.
  cells_ = std::move(moved);
  // Called after the remap so OnColumnMoved sees the texts already in their new columns.
  TDrawGrid::ColumnMoved(fromIndex, toIndex);
}

}  // namespace ui
