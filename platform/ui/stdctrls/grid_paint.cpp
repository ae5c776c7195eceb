// TCustomGrid painting: cell backgrounds in the fixed, selected and normal colours,
// DrawCell for each visible cell, raised fixed cells, grid lines, the focus
// rectangle and the mark of a column being moved.
#include <algorithm>
#include <climits>

#include "ui/stdctrls/grid.h"

namespace ui {

void TCustomGrid::Paint() {
  TCanvas& c = *Canvas();
  TRect client = GetClientRect();
  int lwH = LineWidthH();
  int lwV = LineWidthV();
  bool focused = Focused();
  TGridRect sel = Selection();

  // Everything outside the cells shows the grid's colour.
  c.GetBrush().SetStyle(bsSolid);
  c.GetBrush().SetColor(Color());
  c.FillRect(client);

  // Visible rows and columns in drawing order: the fixed ones, then from the top left.
  std::vector<int> rows;
  for (int r = 0; r < fixedRows_; ++r) rows.push_back(r);
  for (int r = topLeft_.Y; r < RowCount() && RowTop(r) < client.Bottom; ++r) rows.push_back(r);
  std::vector<int> cols;
  for (int col = 0; col < fixedCols_; ++col) cols.push_back(col);
  for (int col = topLeft_.X; col < ColCount() && ColLeft(col) < client.Right; ++col) cols.push_back(col);

  bool raisedFixed = Ctl3D() && options_.Contains(goFixedVertLine) && options_.Contains(goFixedHorzLine);
  for (int r : rows) {
    int y = RowTop(r);
    int h = rowHeights_[static_cast<size_t>(r)];
    for (int col : cols) {
      int x = ColLeft(col);
      int w = colWidths_[static_cast<size_t>(col)];
      TRect cell = Bounds(x, y, w, h);
      bool fixed = r < fixedRows_ || col < fixedCols_;
      bool vertLine = fixed ? options_.Contains(goFixedVertLine) : options_.Contains(goVertLine);
      bool horzLine = fixed ? options_.Contains(goFixedHorzLine) : options_.Contains(goHorzLine);
      // Grid lines to the right and below the cell.
      if (lwH > 0 && vertLine) {
        c.GetBrush().SetColor(fixed ? clBlack : clSilver);
        c.FillRect(Rect(x + w, y, x + w + lwH, y + h + lwV));
      }
      if (lwV > 0 && horzLine) {
        c.GetBrush().SetColor(fixed ? clBlack : clSilver);
        c.FillRect(Rect(x, y + h, x + w + lwH, y + h + lwV));
      }
      TGridDrawState state;
      if (fixed) {
        state.Include(gdFixed);
      } else {
        if (col >= sel.Left && col <= sel.Right && r >= sel.Top && r <= sel.Bottom) state.Include(gdSelected);
        if (col == current_.X && r == current_.Y) state.Include(gdFocused);
      }
      bool highlight = state.Contains(gdSelected) &&
                       (!state.Contains(gdFocused) || options_.Contains(goDrawFocusSelected) ||
                        options_.Contains(goRowSelect));
      c.GetFont().Assign(*Font());
      c.GetBrush().SetStyle(bsSolid);
      if (fixed) {
        c.GetBrush().SetColor(fixedColor_);
      } else if (highlight) {
        c.GetBrush().SetColor(clHighlight);
        c.GetFont().SetColor(clHighlightText);
      } else {
        c.GetBrush().SetColor(Color());
      }
      c.FillRect(cell);
      c.SetClipRect(IntersectRect(cell, client));
      DrawCell(col, r, cell, state);
      c.SetClipRect({});
      if (fixed && raisedFixed) {
        TRect edge = cell;
        c.DrawEdge(edge, BDR_RAISEDINNER, BF_RECT);
      }
      if (state.Contains(gdFocused) && focused && !options_.Contains(goRowSelect) &&
          !(editorMode_ && editor_)) {
        c.GetBrush().SetColor(Color());
        c.DrawFocusRect(cell);
      }
    }
  }
  // A selected row gets one focus rectangle over its visible cells.
  if (focused && options_.Contains(goRowSelect) && current_.Y >= topLeft_.Y) {
    int y = RowTop(current_.Y);
    if (y != INT_MAX && y < client.Bottom) {
      int x0 = FixedWidth();
      int x1 = x0;
      for (int col = topLeft_.X; col < ColCount() && x1 < client.Right; ++col)
        x1 += colWidths_[static_cast<size_t>(col)] + lwH;
      c.DrawFocusRect(Rect(x0, y, std::min(x1 - lwH, client.Right), y + rowHeights_[static_cast<size_t>(current_.Y)]));
    }
  }
  if (gridState_ == gsColMoving) DrawMoveMark(c);
}

void TCustomGrid::DrawMoveMark(TCanvas& canvas) {
  if (movePos_ < 0 || moveIndex_ < 0) return;
  int x = ColLeft(movePos_);
  if (x == INT_MAX) return;
  // The column lands before movePos_ when moving left, after it when moving right.
  if (movePos_ > moveIndex_) x += colWidths_[static_cast<size_t>(movePos_)];
  canvas.GetBrush().SetColor(clBlack);
  canvas.FillRect(Rect(x - 1, 0, x + 2, ClientHeight()));
}

}  // namespace ui
