// TCustomGrid: shape (counts, fixed cells, widths and heights), geometry of the
// visible cells, the current cell, scrolling, and the stored widths and heights.
#include "ui/stdctrls/grid.h"

#include <algorithm>
#include <climits>

#include "ui/controls/window_system.h"
#include "ui/core/class_builder.h"
#include "ui/streaming/reader.h"
#include "ui/streaming/writer.h"

namespace ui {

// Option names read by the Options property registered in ClassInfo.
const TEnumInfo GridOptionInfo("TGridOption",
                               {"goFixedVertLine", "goFixedHorzLine", "goVertLine", "goHorzLine", "goRangeSelect",
                                "goDrawFocusSelected", "goRowSizing", "goColSizing", "goRowMoving", "goColMoving",
                                "goEditing", "goTabs", "goRowSelect", "goAlwaysShowEditor", "goThumbTracking"});
const TEnumInfo ScrollStyleInfo("TScrollStyle", {"ssNone", "ssHorizontal", "ssVertical", "ssBoth"});

namespace {
// The Default of Options in ClassInfo: all four kinds of grid line plus range selection.
const TGridOptions kDefaultOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect};
// Thrown by every index-checked member below; [[noreturn]] lets callers use it inside a plain if.
[[noreturn]] void IndexOutOfRange() { throw EInvalidGridOperation("Grid index out of range"); }
}  // namespace

const TClassInfo& TCustomGrid::ClassInfo() {
  // Every property is unpublished. Col, Row, TopRow, LeftCol and EditorMode are also not stored,
  // since they follow from run-time state. ColCount and RowCount default to 5, matching the five
  // widths and heights the constructor creates.
  static const TClassInfo info =
      TClassBuilder<TCustomGrid>("TCustomGrid", &TCustomControl::ClassInfo())
          .Enum("BorderStyle", BorderStyleInfo, &TCustomGrid::BorderStyle, &TCustomGrid::SetBorderStyle)
          .Default(bsSingle).Unpublished()
          .Property("ColCount", &TCustomGrid::ColCount, &TCustomGrid::SetColCount).Default(5).Unpublished()
          .Property("DefaultColWidth", &TCustomGrid::DefaultColWidth, &TCustomGrid::SetDefaultColWidth)
          .Default(64).Unpublished()
          .Property("DefaultRowHeight", &TCustomGrid::DefaultRowHeight, &TCustomGrid::SetDefaultRowHeight)
          .Default(24).Unpublished()
          .Property("FixedColor", &TCustomGrid::FixedColor, &TCustomGrid::SetFixedColor)
          .Default(clBtnFace).Idents(ColorIdents()).Unpublished()
          .Property("FixedCols", &TCustomGrid::FixedCols, &TCustomGrid::SetFixedCols).Default(1).Unpublished()
          .Property("FixedRows", &TCustomGrid::FixedRows, &TCustomGrid::SetFixedRows).Default(1).Unpublished()
          .Property("GridLineWidth", &TCustomGrid::GridLineWidth, &TCustomGrid::SetGridLineWidth)
          .Default(1).Unpublished()
          .Set("Options", GridOptionInfo, &TCustomGrid::Options, &TCustomGrid::SetOptions)
          .Default(kDefaultOptions).Unpublished()
          .Property("RowCount", &TCustomGrid::RowCount, &TCustomGrid::SetRowCount).Default(5).Unpublished()
          .Enum("ScrollBars", ScrollStyleInfo, &TCustomGrid::ScrollBars, &TCustomGrid::SetScrollBars)
          .Default(ssBoth).Unpublished()
          .Property("Col", &TCustomGrid::Col, &TCustomGrid::SetCol).Unpublished().Stored(false)
          .Property("Row", &TCustomGrid::Row, &TCustomGrid::SetRow).Unpublished().Stored(false)
          .Property("TopRow", &TCustomGrid::TopRow, &TCustomGrid::SetTopRow).Unpublished().Stored(false)
          .Property("LeftCol", &TCustomGrid::LeftCol, &TCustomGrid::SetLeftCol).Unpublished().Stored(false)
          .Property("EditorMode", &TCustomGrid::EditorMode, &TCustomGrid::SetEditorMode).Unpublished().Stored(false)
          .Build();
  return info;
}

TCustomGrid::TCustomGrid(TComponent* owner) : TCustomControl(owner) {
  SetControlStyle({csCaptureMouse, csOpaque, csDoubleClicks});
  // Both vectors start with five entries, one per column or row, indexed by the column and row
  // numbers the geometry code reads.
  colWidths_.assign(5, defaultColWidth_);
  rowHeights_.assign(5, defaultRowHeight_);
  SetBounds(0, 0, 320, 120);
  SetTabStop(true);
  SetColor(clWindow);
  SetParentColor(false);
}

TCustomGrid::~TCustomGrid() = default;

// --- Shape ------------------------------------------------------------------------

void TCustomGrid::ChangeSize(int newColCount, int newRowCount) {
  // Resizes the width and height vectors, with new entries taking the default size, then clamps
  // the current cell, the anchor and the top-left. The resize comes first because MaxLeftCol and
  // MaxTopRow read the new vectors. With one fixed column, shrinking to 3 columns moves a current
  // column of 7 to 2.
  int oldCols = ColCount();
  int oldRows = RowCount();
  if (newColCount == oldCols && newRowCount == oldRows) return;
  colWidths_.resize(static_cast<size_t>(newColCount), defaultColWidth_);
  rowHeights_.resize(static_cast<size_t>(newRowCount), defaultRowHeight_);
  // The current cell, the anchor and the view stay inside the grid.
  auto clampCoord = [&](TGridCoord& c, int minX, int minY) {
    // std::max keeps the upper bound from falling below the minimum when the new count leaves no
    // scrollable column.
    c.X = std::clamp(c.X, minX, std::max(minX, newColCount - 1));
    c.Y = std::clamp(c.Y, minY, std::max(minY, newRowCount - 1));
  };
  clampCoord(current_, fixedCols_, fixedRows_);
  clampCoord(anchor_, fixedCols_, fixedRows_);
  TGridCoord oldTopLeft = topLeft_;
  topLeft_.X = std::clamp(topLeft_.X, fixedCols_, std::max(fixedCols_, MaxLeftCol()));
  topLeft_.Y = std::clamp(topLeft_.Y, fixedRows_, std::max(fixedRows_, MaxTopRow()));
  // SizeChanged receives the old counts. TopLeftChanged fires only when the clamping actually
  // moved the view.
  SizeChanged(oldCols, oldRows);
  UpdateScrollBars();
  Invalidate();
  if (!(oldTopLeft == topLeft_)) TopLeftChanged();
  UpdateEdit();
}

void TCustomGrid::SetColCount(int value) {
  // There is always at least one column, and the fixed columns stay below the count: with 2 fixed
  // columns, setting 2 leaves 1 fixed.
  if (value < 1) value = 1;
  if (value <= fixedCols_) fixedCols_ = value - 1;
  ChangeSize(value, RowCount());
}

void TCustomGrid::SetRowCount(int value) {
  if (value < 1) value = 1;
  if (value <= fixedRows_) fixedRows_ = value - 1;
  ChangeSize(ColCount(), value);
}

void TCustomGrid::SetFixedCols(int value) {
  // Unlike the counts, a bad fixed count throws instead of being clamped. The current cell, the
  // anchor and the view are then pushed out of the fixed area.
  if (value < 0) throw EInvalidGridOperation("Fixed column count must not be negative");
  if (value >= ColCount()) throw EInvalidGridOperation("Fixed column count must be less than column count");
  fixedCols_ = value;
  current_.X = std::max(current_.X, value);
  anchor_.X = std::max(anchor_.X, value);
  topLeft_.X = std::max(topLeft_.X, value);
  UpdateScrollBars();
  Invalidate();
}

void TCustomGrid::SetFixedRows(int value) {
  if (value < 0) throw EInvalidGridOperation("Fixed row count must not be negative");
  if (value >= RowCount()) throw EInvalidGridOperation("Fixed row count must be less than row count");
  fixedRows_ = value;
  current_.Y = std::max(current_.Y, value);
  anchor_.Y = std::max(anchor_.Y, value);
  topLeft_.Y = std::max(topLeft_.Y, value);
  UpdateScrollBars();
  Invalidate();
}

void TCustomGrid::SetDefaultColWidth(int value) {
  // A negative size becomes 0. Every column, customized or not, takes the new width.
  if (value < 0) value = 0;
  defaultColWidth_ = value;
  std::fill(colWidths_.begin(), colWidths_.end(), value);
  ColWidthsChanged();
}

void TCustomGrid::SetDefaultRowHeight(int value) {
  if (value < 0) value = 0;
  defaultRowHeight_ = value;
  std::fill(rowHeights_.begin(), rowHeights_.end(), value);
  RowHeightsChanged();
}

int TCustomGrid::ColWidths(int index) const {
  // Throws for any index outside 0..ColCount-1.
  if (index < 0 || index >= ColCount()) IndexOutOfRange();
  return colWidths_[static_cast<size_t>(index)];
}

void TCustomGrid::SetColWidths(int index, int value) {
  if (index < 0 || index >= ColCount()) IndexOutOfRange();
  value = std::max(value, 0);
  // An unchanged width returns early, which skips the repaint and the editor update.
  if (colWidths_[static_cast<size_t>(index)] == value) return;
  colWidths_[static_cast<size_t>(index)] = value;
  ColWidthsChanged();
}

int TCustomGrid::RowHeights(int index) const {
  if (index < 0 || index >= RowCount()) IndexOutOfRange();
  return rowHeights_[static_cast<size_t>(index)];
}

void TCustomGrid::SetRowHeights(int index, int value) {
  if (index < 0 || index >= RowCount()) IndexOutOfRange();
  value = std::max(value, 0);
  if (rowHeights_[static_cast<size_t>(index)] == value) return;
  rowHeights_[static_cast<size_t>(index)] = value;
  RowHeightsChanged();
}

// Widths affect the scroll range, the painting and where the editor sits, so all three are
// refreshed.
void TCustomGrid::ColWidthsChanged() {
  UpdateScrollBars();
  Invalidate();
  UpdateEdit();
}

void TCustomGrid::RowHeightsChanged() {
  UpdateScrollBars();
  Invalidate();
  UpdateEdit();
}

void TCustomGrid::SetGridLineWidth(int value) {
  value = std::max(value, 0);
  if (gridLineWidth_ == value) return;
  gridLineWidth_ = value;
  UpdateScrollBars();
  Invalidate();
  UpdateEdit();
}

void TCustomGrid::SetOptions(TGridOptions value) {
  if (options_ == value) return;
  options_ = value;
  // Row selection puts the current column at the first scrollable one and the anchor at the last
  // column, so Selection spans the whole row.
  if (options_.Contains(goRowSelect)) {
    current_.X = fixedCols_;
    anchor_.X = ColCount() - 1;
  }
  // The editor is hidden whenever editing is off or row selection is on.
  if (!options_.Contains(goEditing) || options_.Contains(goRowSelect)) HideEditor();
  UpdateScrollBars();
  Invalidate();
  UpdateEdit();
}

void TCustomGrid::SetScrollBars(TScrollStyle value) {
  if (scrollBars_ == value) return;
  TScrollStyle old = scrollBars_;
  scrollBars_ = value;
  if (HandleAllocated()) {
    // A bar the grid no longer manages is hidden; a derived grid may show it again.
    bool hadV = old == ssVertical || old == ssBoth;
    bool hadH = old == ssHorizontal || old == ssBoth;
    if (hadV && !(value == ssVertical || value == ssBoth)) SetScrollRange(WindowHandle(), SB_VERT, 0, 0, true);
    if (hadH && !(value == ssHorizontal || value == ssBoth)) SetScrollRange(WindowHandle(), SB_HORZ, 0, 0, true);
  }
  // UpdateScrollBars then sets the range of each bar the grid still manages.
  UpdateScrollBars();
  Invalidate();
}

void TCustomGrid::SetFixedColor(TColor value) {
  if (fixedColor_ == value) return;
  fixedColor_ = value;
  Invalidate();
}

void TCustomGrid::SetBorderStyle(TBorderStyle value) {
  if (borderStyle_ == value) return;
  borderStyle_ = value;
  // The border is a window style chosen in CreateParams, so the window is recreated for the change
  // to take effect.
  RecreateWnd();
}

void TCustomGrid::CreateParams(TCreateParams& params) {
  TCustomControl::CreateParams(params);
  // bsSingle gives a sunken client edge when new-style controls and Ctl3D are both on, and a plain
  // border otherwise. Other border styles get neither.
  if (borderStyle_ == bsSingle) {
    if (NewStyleControls && Ctl3D())
      params.ExStyle |= WS_EX_CLIENTEDGE;
    else
      params.Style |= WS_BORDER;
  }
}

void TCustomGrid::CreateWnd() {
  TCustomControl::CreateWnd();
  // UpdateScrollBars does nothing without a handle, so the ranges are set here, once the window
  // exists.
  UpdateScrollBars();
}

void TCustomGrid::CMCtl3DChanged(TMessage& m) {
  // Only the single border depends on Ctl3D.
  if (borderStyle_ == bsSingle) RecreateWnd();
  TCustomControl::CMCtl3DChanged(m);
}

void TCustomGrid::CMFontChanged(TMessage& m) {
  TCustomControl::CMFontChanged(m);
  Invalidate();
}

void TCustomGrid::Loaded() {
  TCustomControl::Loaded();
  // After streaming, counts and sizes are all in place, so the scroll bars are brought up to date.
  UpdateScrollBars();
}

// --- Geometry ---------------------------------------------------------------------

int TCustomGrid::LineWidthH() const {
  // The spacing after each column counts when vertical lines of either kind are on. It then
  // applies to every column, fixed or not.
  return options_.Contains(goVertLine) || options_.Contains(goFixedVertLine) ? gridLineWidth_ : 0;
}

int TCustomGrid::LineWidthV() const {
  return options_.Contains(goHorzLine) || options_.Contains(goFixedHorzLine) ? gridLineWidth_ : 0;
}

int TCustomGrid::FixedWidth() const {
  int w = 0;
  // One fixed column of 64 with a line width of 1 gives 65.
  for (int c = 0; c < fixedCols_; ++c) w += colWidths_[static_cast<size_t>(c)] + LineWidthH();
  return w;
}

int TCustomGrid::FixedHeight() const {
  int h = 0;
  for (int r = 0; r < fixedRows_; ++r) h += rowHeights_[static_cast<size_t>(r)] + LineWidthV();
  return h;
}

int TCustomGrid::ColLeft(int col) const {
  // Fixed columns are measured from 0, and a scrolled-off column returns INT_MAX, which CellRect
  // and InvalidateCol treat as not shown. The rest start after the fixed area. With one fixed
  // column, all widths 64, line width 1 and topLeft_.X 3, column 5 starts at 65 + 2 × 65 = 195.
  // Columns past the right edge still get a position.
  if (col < fixedCols_) {
    int x = 0;
    for (int c = 0; c < col; ++c) x += colWidths_[static_cast<size_t>(c)] + LineWidthH();
    return x;
  }
  if (col < topLeft_.X) return INT_MAX;
  int x = FixedWidth();
  for (int c = topLeft_.X; c < col; ++c) x += colWidths_[static_cast<size_t>(c)] + LineWidthH();
  return x;
}

int TCustomGrid::RowTop(int row) const {
  // Works like ColLeft, down the rows.
  if (row < fixedRows_) {
    int y = 0;
    for (int r = 0; r < row; ++r) y += rowHeights_[static_cast<size_t>(r)] + LineWidthV();
    return y;
  }
  if (row < topLeft_.Y) return INT_MAX;
  int y = FixedHeight();
  for (int r = topLeft_.Y; r < row; ++r) y += rowHeights_[static_cast<size_t>(r)] + LineWidthV();
  return y;
}

TRect TCustomGrid::CellRect(int col, int row) const {
  // Empty for a cell outside the grid or scrolled off. Otherwise the rectangle is clipped to the
  // client area, so a partly shown cell gives only its visible part.
  if (col < 0 || row < 0 || col >= ColCount() || row >= RowCount()) return {};
  int x = ColLeft(col);
  int y = RowTop(row);
  if (x == INT_MAX || y == INT_MAX) return {};
  TRect r = Bounds(x, y, colWidths_[static_cast<size_t>(col)], rowHeights_[static_cast<size_t>(row)]);
  return IntersectRect(r, GetClientRect());
}

void TCustomGrid::MouseToCell(int x, int y, int& col, int& row) const {
  TGridCoord c = MouseCoord(x, y);
  col = c.X;
  row = c.Y;
}

TGridCoord TCustomGrid::MouseCoord(int x, int y) const {
  TGridCoord result{-1, -1};
  TRect client = GetClientRect();
  if (x < 0 || y < 0 || x >= client.Right || y >= client.Bottom) return result;
  auto find = [](int pos, int fixedCount, int first, const std::vector<int>& sizes, int line) {
    int edge = 0;
    for (int i = 0; i < fixedCount; ++i) {
      edge += sizes[static_cast<size_t>(i)] + line;
      if (pos < edge) return i;
    }
    for (int i = first; i < static_cast<int>(sizes.size()); ++i) {
      edge += sizes[static_cast<size_t>(i)] + line;
      if (pos < edge) return i;
    }
    return -1;
  };
  result.X = find(x, fixedCols_, topLeft_.X, colWidths_, LineWidthH());
  result.Y = find(y, fixedRows_, topLeft_.Y, rowHeights_, LineWidthV());
  // A point past the last column or row gives -1 in both coordinates.
  if (result.X < 0 || result.Y < 0) result = {-1, -1};
  return result;
}

int TCustomGrid::LastFullVisibleRow() const {
  // A row counts when its own height fits; the line after it need not. If even topLeft_.Y does not
  // fit, the result is topLeft_.Y - 1 and VisibleRowCount gives 0.
  int h = ClientHeight();
  int y = FixedHeight();
  int last = topLeft_.Y - 1;
  for (int r = topLeft_.Y; r < RowCount(); ++r) {
    y += rowHeights_[static_cast<size_t>(r)];
    if (y > h) break;
    last = r;
    y += LineWidthV();
  }
  return last;
}

int TCustomGrid::LastFullVisibleCol() const {
  int w = ClientWidth();
  int x = FixedWidth();
  int last = topLeft_.X - 1;
  for (int c = topLeft_.X; c < ColCount(); ++c) {
    x += colWidths_[static_cast<size_t>(c)];
    if (x > w) break;
    last = c;
    x += LineWidthH();
  }
  return last;
}

int TCustomGrid::VisibleRowCount() const { return std::max(0, LastFullVisibleRow() - topLeft_.Y + 1); }

int TCustomGrid::VisibleColCount() const { return std::max(0, LastFullVisibleCol() - topLeft_.X + 1); }

int TCustomGrid::MaxTopRow() const {
  // The highest top row that still shows the last row whole.
  int room = ClientHeight() - FixedHeight();
  int top = RowCount();
  int used = 0;
  while (top > fixedRows_ && used + rowHeights_[static_cast<size_t>(top - 1)] <= room) {
    used += rowHeights_[static_cast<size_t>(top - 1)] + LineWidthV();
    --top;
  }
  return std::clamp(top, fixedRows_, std::max(fixedRows_, RowCount() - 1));
}

int TCustomGrid::MaxLeftCol() const {
  // Works like MaxTopRow, across the columns.
  int room = ClientWidth() - FixedWidth();
  int left = ColCount();
  int used = 0;
  while (left > fixedCols_ && used + colWidths_[static_cast<size_t>(left - 1)] <= room) {
    used += colWidths_[static_cast<size_t>(left - 1)] + LineWidthH();
    --left;
  }
  return std::clamp(left, fixedCols_, std::max(fixedCols_, ColCount() - 1));
}

// --- Current cell and scrolling ---------------------------------------------------

TGridRect TCustomGrid::Selection() const {
  // Normalized so Left <= Right and Top <= Bottom whichever way the range was made. Row selection
  // widens it to all scrollable columns.
  TGridRect r{std::min(current_.X, anchor_.X), std::min(current_.Y, anchor_.Y), std::max(current_.X, anchor_.X),
              std::max(current_.Y, anchor_.Y)};
  if (options_.Contains(goRowSelect)) {
    r.Left = fixedCols_;
    r.Right = ColCount() - 1;
  }
  return r;
}

void TCustomGrid::SetCol(int value) {
  // Setting the same column again does nothing, so no Click fires.
  if (value == current_.X) return;
  FocusCell(value, current_.Y);
}

void TCustomGrid::SetRow(int value) {
  if (value == current_.Y) return;
  FocusCell(current_.X, value);
}

void TCustomGrid::FocusCell(int col, int row) {
  MoveCurrent(col, row, true, true);
  UpdateEdit();
}

void TCustomGrid::MoveCurrent(int col, int row, bool moveAnchor, bool show) {
  // Throws for a cell outside the grid. When SelectCell returns false, nothing changes.
  if (col < 0 || row < 0 || col >= ColCount() || row >= RowCount()) IndexOutOfRange();
  if (!SelectCell(col, row)) return;
  // The old selection is taken before the move so that its rows can be repainted.
  TGridRect oldSel = Selection();
  TGridCoord old = current_;
  // The editor is hidden only when moving to another cell, and it is kept when goAlwaysShowEditor
  // is set.
  if (!(old.X == col && old.Y == row) && editorMode_ && !options_.Contains(goAlwaysShowEditor)) HideEditor();
  current_ = {col, row};
  // The anchor follows when asked to, and always when range selection is off. With row selection
  // it sits at the last column.
  if (moveAnchor || !options_.Contains(goRangeSelect)) {
    anchor_ = current_;
    if (options_.Contains(goRowSelect)) anchor_.X = ColCount() - 1;
  }
  if (options_.Contains(goRowSelect)) current_.X = fixedCols_;
  if (show) ClampInView(current_.X, current_.Y);
  // Repaint what the old and the new selection cover.
  for (int r = oldSel.Top; r <= oldSel.Bottom; ++r) InvalidateRow(r);
  TGridRect sel = Selection();
  for (int r = sel.Top; r <= sel.Bottom; ++r) InvalidateRow(r);
  // Click fires only when the current cell changed.
  if (!(old == current_)) Click();
}

void TCustomGrid::ClampInView(int col, int row) {
  // There is nothing to fit before the window exists and has a width.
  if (!HandleAllocated() && ClientWidth() <= 0) return;
  TGridCoord tl = topLeft_;
  if (row >= fixedRows_) {
    if (row < tl.Y) {
      tl.Y = row;
    } else {
      int room = ClientHeight() - FixedHeight();
      // The smallest top row that shows row whole (or row itself when it is taller).
      int top = row;
      int used = rowHeights_[static_cast<size_t>(row)];
      while (top > tl.Y && used + LineWidthV() + rowHeights_[static_cast<size_t>(top - 1)] <= room) {
        used += LineWidthV() + rowHeights_[static_cast<size_t>(top - 1)];
        --top;
      }
      // The max keeps the view from moving up when the row is already shown.
      if (used > room || top > tl.Y) tl.Y = std::max(tl.Y, top);
    }
  }
  // With row selection, horizontal scrolling is left alone.
  if (col >= fixedCols_ && !options_.Contains(goRowSelect)) {
    if (col < tl.X) {
      tl.X = col;
    } else {
      int room = ClientWidth() - FixedWidth();
      int left = col;
      int used = colWidths_[static_cast<size_t>(col)];
      while (left > tl.X && used + LineWidthH() + colWidths_[static_cast<size_t>(left - 1)] <= room) {
        used += LineWidthH() + colWidths_[static_cast<size_t>(left - 1)];
        --left;
      }
      if (used > room || left > tl.X) tl.X = std::max(tl.X, left);
    }
  }
  MoveTopLeft(tl.X, tl.Y);
}

void TCustomGrid::MoveTopLeft(int left, int top) {
  // Clamped only to the last row and column, not to MaxTopRow or MaxLeftCol. SetTopRow, SetLeftCol
  // and the scroll handlers apply those limits themselves.
  left = std::clamp(left, fixedCols_, std::max(fixedCols_, ColCount() - 1));
  top = std::clamp(top, fixedRows_, std::max(fixedRows_, RowCount() - 1));
  if (left == topLeft_.X && top == topLeft_.Y) return;
  topLeft_ = {left, top};
  UpdateScrollBars();
  Invalidate();
  // These follow-ups run only when the top-left really moved.
  TopLeftChanged();
  UpdateEdit();
}

void TCustomGrid::SetTopRow(int value) {
  // Limited to MaxTopRow so the view never leaves empty space below the last row.
  MoveTopLeft(topLeft_.X, std::min(value, std::max(MaxTopRow(), fixedRows_)));
}

void TCustomGrid::SetLeftCol(int value) {
  MoveTopLeft(std::min(value, std::max(MaxLeftCol(), fixedCols_)), topLeft_.Y);
}

void TCustomGrid::UpdateScrollBars() {
  if (!HandleAllocated()) return;
  HWND h = WindowHandle();
  if (scrollBars_ == ssVertical || scrollBars_ == ssBoth) {
    // The bar counts scrollable steps from 0. With fixedRows_ 1 and MaxTopRow 6, the range is
    // 0..5, and a top row of 3 sits at position 2.
    int max = MaxTopRow() - fixedRows_;
    int lo = 0, hi = 0;
    GetScrollRange(h, SB_VERT, &lo, &hi);
    // The range is set only when it differs from the one the bar already has.
    if (hi != max || lo != 0) SetScrollRange(h, SB_VERT, 0, max, true);
    // When there is no range to scroll, the position is left alone.
    if (max > 0) SetScrollPos(h, SB_VERT, topLeft_.Y - fixedRows_, true);
  }
  if (scrollBars_ == ssHorizontal || scrollBars_ == ssBoth) {
    int max = MaxLeftCol() - fixedCols_;
    int lo = 0, hi = 0;
    GetScrollRange(h, SB_HORZ, &lo, &hi);
    if (hi != max || lo != 0) SetScrollRange(h, SB_HORZ, 0, max, true);
    if (max > 0) SetScrollPos(h, SB_HORZ, topLeft_.X - fixedCols_, true);
  }
}

void TCustomGrid::WMSize(TMessage& m) {
  // A new size changes MaxTopRow, MaxLeftCol and which cells are shown.
  TCustomControl::WMSize(m);
  UpdateScrollBars();
  Invalidate();
  UpdateEdit();
}

void TCustomGrid::WMVScroll(TMessage& m) {
  TWMScroll s{m};
  // A page is the number of fully visible rows, at least 1, so the page keys always move the view.
  int page = std::max(1, VisibleRowCount());
  int top = topLeft_.Y;
  switch (s.ScrollCode()) {
    case SB_LINEUP: top -= 1; break;
    case SB_LINEDOWN: top += 1; break;
    case SB_PAGEUP: top -= page; break;
    case SB_PAGEDOWN: top += page; break;
    case SB_THUMBTRACK:
      // Dragging the thumb scrolls live only with goThumbTracking; otherwise the grid waits for
      // SB_THUMBPOSITION.
      if (!options_.Contains(goThumbTracking)) return;
      top = fixedRows_ + s.Pos();
      break;
    case SB_THUMBPOSITION: top = fixedRows_ + s.Pos(); break;
    case SB_TOP: top = fixedRows_; break;
    case SB_BOTTOM: top = MaxTopRow(); break;
    // Any other scroll code returns without setting m.Result.
    default: return;
  }
  // The bar's position counts from the first scrollable row, so fixedRows_ is added back before
  // clamping to MaxTopRow.
  MoveTopLeft(topLeft_.X, std::clamp(top, fixedRows_, std::max(fixedRows_, MaxTopRow())));
  m.Result = 0;
}

void TCustomGrid::WMHScroll(TMessage& m) {
  TWMScroll s{m};
  // Works like WMVScroll, across the columns.
  int page = std::max(1, VisibleColCount());
  int left = topLeft_.X;
  switch (s.ScrollCode()) {
    case SB_LINELEFT: left -= 1; break;
    case SB_LINERIGHT: left += 1; break;
    case SB_PAGELEFT: left -= page; break;
    case SB_PAGERIGHT: left += page; break;
    case SB_THUMBTRACK:
      if (!options_.Contains(goThumbTracking)) return;
      left = fixedCols_ + s.Pos();
      break;
    case SB_THUMBPOSITION: left = fixedCols_ + s.Pos(); break;
    case SB_LEFT: left = fixedCols_; break;
    case SB_RIGHT: left = MaxLeftCol(); break;
    default: return;
  }
  MoveTopLeft(std::clamp(left, fixedCols_, std::max(fixedCols_, MaxLeftCol())), topLeft_.Y);
  m.Result = 0;
}

void TCustomGrid::MoveColumn(int fromIndex, int toIndex) {
  if (fromIndex < 0 || toIndex < 0 || fromIndex >= ColCount() || toIndex >= ColCount()) IndexOutOfRange();
  if (fromIndex == toIndex) return;
  int w = colWidths_[static_cast<size_t>(fromIndex)];
  // Erasing and then inserting at toIndex leaves the column at toIndex in the final order.
  colWidths_.erase(colWidths_.begin() + fromIndex);
  colWidths_.insert(colWidths_.begin() + toIndex, w);
  // The current cell follows the column it was in.
  auto follow = [&](int& x) {
    // Moving column 1 to 3 puts a cell at 1 on 3 and shifts columns 2 and 3 left to 1 and 2. A
    // move to the left shifts the columns in between to the right.
    if (x == fromIndex) x = toIndex;
    else if (fromIndex < x && x <= toIndex) --x;
    else if (toIndex <= x && x < fromIndex) ++x;
  };
  // With row selection, current_.X and anchor_.X stay at the first scrollable column and the last
  // column.
  if (!options_.Contains(goRowSelect)) {
    follow(current_.X);
    follow(anchor_.X);
  }
  ColumnMoved(fromIndex, toIndex);
  Invalidate();
  UpdateEdit();
}

void TCustomGrid::InvalidateCell(int col, int row) {
  if (!HandleAllocated()) return;
  TRect r = CellRect(col, row);
  if (r.IsEmpty()) return;
  // Grown by one pixel on each side so that the pixels just outside the cell are repainted too.
  r = InflateRect(r, 1, 1);
  InvalidateRect(WindowHandle(), &r, false);
}

void TCustomGrid::InvalidateRow(int row) {
  if (!HandleAllocated() || row < 0 || row >= RowCount()) return;
  int y = RowTop(row);
  if (y == INT_MAX) return;
  // Covers the whole client width, from one pixel above the row to one pixel below it.
  TRect r = Rect(0, y - 1, ClientWidth(), y + rowHeights_[static_cast<size_t>(row)] + 1);
  InvalidateRect(WindowHandle(), &r, false);
}

void TCustomGrid::InvalidateCol(int col) {
  if (!HandleAllocated() || col < 0 || col >= ColCount()) return;
  int x = ColLeft(col);
  if (x == INT_MAX) return;
  TRect r = Rect(x - 1, 0, x + colWidths_[static_cast<size_t>(col)] + 1, ClientHeight());
  InvalidateRect(WindowHandle(), &r, false);
}

// --- Stored widths and heights ------------------------------------------------------

bool TCustomGrid::ColWidthsDiffer() const {
  // ColWidths is written only when some width differs from the default; otherwise the default
  // width alone rebuilds them.
  return std::any_of(colWidths_.begin(), colWidths_.end(), [this](int w) { return w != defaultColWidth_; });
}

bool TCustomGrid::RowHeightsDiffer() const {
  return std::any_of(rowHeights_.begin(), rowHeights_.end(), [this](int h) { return h != defaultRowHeight_; });
}

void TCustomGrid::DefineProperties(TFiler& filer) {
  TCustomControl::DefineProperties(filer);
  // storeColWidths_ and storeRowHeights_ decide whether these lists are defined at all.
  if (storeColWidths_)
    filer.DefineProperty(
        "ColWidths", [this](TReader& r) { ReadColWidths(r); }, [this](TWriter& w) { WriteColWidths(w); },
        ColWidthsDiffer());
  if (storeRowHeights_)
    filer.DefineProperty(
        "RowHeights", [this](TReader& r) { ReadRowHeights(r); }, [this](TWriter& w) { WriteRowHeights(w); },
        RowHeightsDiffer());
}

void TCustomGrid::ReadColWidths(TReader& reader) {
  reader.ReadListBegin();
  int i = 0;
  while (!reader.EndOfList()) {
    int w = reader.ReadInteger();
    // Entries beyond ColCount are still read, so the reader reaches the end of the list. Columns
    // with no entry keep their widths, and negative values become 0.
    if (i < ColCount()) colWidths_[static_cast<size_t>(i)] = std::max(w, 0);
    ++i;
  }
  reader.ReadListEnd();
  ColWidthsChanged();
}

void TCustomGrid::WriteColWidths(TWriter& writer) {
  writer.WriteListBegin();
  // Every width is written, one entry per column in column order.
  for (int w : colWidths_) writer.WriteInteger(w);
  writer.WriteListEnd();
}

void TCustomGrid::ReadRowHeights(TReader& reader) {
  reader.ReadListBegin();
  int i = 0;
  while (!reader.EndOfList()) {
    int h = reader.ReadInteger();
    // As in ReadColWidths, extra entries are read and dropped, missing ones leave heights
    // unchanged, and negative values become 0.
    if (i < RowCount()) rowHeights_[static_cast<size_t>(i)] = std::max(h, 0);
    ++i;
  }
  reader.ReadListEnd();
  RowHeightsChanged();
}

void TCustomGrid::WriteRowHeights(TWriter& writer) {
  writer.WriteListBegin();
  for (int h : rowHeights_) writer.WriteInteger(h);
  writer.WriteListEnd();
}

}  // namespace ui
