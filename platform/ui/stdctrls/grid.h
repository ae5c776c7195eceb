// TCustomGrid: the base grid of rows and columns with fixed rows and columns at the
// top and left, per-column widths and per-row heights, grid lines, a current cell
// (Col, Row) kept in view, scrolling by scroll bars and keys, column sizing and moving
// by mouse, and an in-place editor. Derived grids draw the cells (DrawCell), may
// refuse a move (SelectCell), supply and take the editor's text (GetEditText,
// SetEditText: every change of the editor's text is reported), and hear about
// column moves, width changes and scrolling (ColumnMoved, ColWidthsChanged,
// TopLeftChanged). The grid stores the widths and heights that differ from the
// defaults with the form ("ColWidths", "RowHeights"); a derived class that stores
// them itself switches that off. TDrawGrid publishes it with events for each hook;
// TStringGrid keeps a text per cell.
#pragma once

#include "ui/text/scroll_style.h"
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ui/controls/custom_control.h"

namespace ui {

class TInplaceEdit;

enum TGridOption {
  goFixedVertLine,      // 0: vertical lines between fixed cells
  goFixedHorzLine,      // 1: horizontal lines between fixed cells
  goVertLine,           // 2: vertical lines between cells
  goHorzLine,           // 3: horizontal lines between cells
  goRangeSelect,        // 4
  goDrawFocusSelected,  // 5: the current cell is drawn selected too
  goRowSizing,          // 6
  goColSizing,          // 7: column borders in the fixed rows can be dragged
  goRowMoving,          // 8
  goColMoving,          // 9: columns can be dragged by their fixed cell
  goEditing,            // 10: cells can be edited in place
  goTabs,               // 11: Tab and Shift+Tab move between cells
  goRowSelect,          // 12: whole rows are selected
  goAlwaysShowEditor,   // 13: the editor shows without F2, Enter or typing
  goThumbTracking,      // 14: dragging a scroll thumb scrolls at once
};
using TGridOptions = TSet<TGridOption>;
extern const TEnumInfo GridOptionInfo;

enum TGridDrawStateFlag { gdSelected, gdFocused, gdFixed };
using TGridDrawState = TSet<TGridDrawStateFlag>;

extern const TEnumInfo ScrollStyleInfo;  // member names of TScrollStyle (ui/text/scroll_style.h)

struct TGridCoord {
  int X = 0;
  int Y = 0;
  friend bool operator==(const TGridCoord&, const TGridCoord&) = default;
};

// Cells Left..Right, Top..Bottom, all included.
struct TGridRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  friend bool operator==(const TGridRect&, const TGridRect&) = default;
};

// What the mouse is doing to the grid.
enum TGridState { gsNormal, gsSelecting, gsRowSizing, gsColSizing, gsRowMoving, gsColMoving };

using TDrawCellEvent = TEvent<void(rtl::TObject* sender, int col, int row, TRect rect, TGridDrawState state)>;
using TSelectCellEvent = TEvent<void(rtl::TObject* sender, int col, int row, bool& canSelect)>;
using TMovedEvent = TEvent<void(rtl::TObject* sender, int fromIndex, int toIndex)>;
using TGetEditEvent = TEvent<void(rtl::TObject* sender, int col, int row, std::string& value)>;
using TSetEditEvent = TEvent<void(rtl::TObject* sender, int col, int row, const std::string& value)>;

// A grid operation with bad arguments ("Grid index out of range").
class EInvalidGridOperation : public rtl::Exception {
 public:
  using Exception::Exception;
  const char* ClassName() const override { return "EInvalidGridOperation"; }
};

class TCustomGrid : public TCustomControl {
  KORVANE_PUBLISHED
 public:
  explicit TCustomGrid(TComponent* owner);
  ~TCustomGrid() override;

  // --- Shape ---
  int ColCount() const { return static_cast<int>(colWidths_.size()); }
  void SetColCount(int value);
  int RowCount() const { return static_cast<int>(rowHeights_.size()); }
  void SetRowCount(int value);
  int FixedCols() const { return fixedCols_; }
  void SetFixedCols(int value);
  int FixedRows() const { return fixedRows_; }
  void SetFixedRows(int value);
  int DefaultColWidth() const { return defaultColWidth_; }
  // Sets the default and resets every column to it.
  void SetDefaultColWidth(int value);
  int DefaultRowHeight() const { return defaultRowHeight_; }
  void SetDefaultRowHeight(int value);
  int ColWidths(int index) const;
  void SetColWidths(int index, int value);
  int RowHeights(int index) const;
  void SetRowHeights(int index, int value);
  int GridLineWidth() const { return gridLineWidth_; }
  void SetGridLineWidth(int value);
  TGridOptions Options() const { return options_; }
  void SetOptions(TGridOptions value);
  TScrollStyle ScrollBars() const { return scrollBars_; }
  void SetScrollBars(TScrollStyle value);
  TColor FixedColor() const { return fixedColor_; }
  void SetFixedColor(TColor value);
  TBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TBorderStyle value);

  // --- Current cell and scrolling ---
  int Col() const { return current_.X; }
  void SetCol(int value);
  int Row() const { return current_.Y; }
  void SetRow(int value);
  // Moves the current cell (asking SelectCell) and brings it into view.
  void FocusCell(int col, int row);
  // Tab moves between cells (goTabs) and Ctrl is not held: Ctrl+Tab is left to the
  // form, which moves the focus on out of the grid.
  bool TakesTabKey() const;
  TGridRect Selection() const;
  int TopRow() const { return topLeft_.Y; }
  void SetTopRow(int value);
  int LeftCol() const { return topLeft_.X; }
  void SetLeftCol(int value);
  // Whole non-fixed rows (columns) shown from TopRow (LeftCol).
  int VisibleRowCount() const;
  int VisibleColCount() const;

  // --- Cells and the mouse ---
  // The cell's rectangle in client coordinates, clipped to the client area; empty
  // when the cell is not shown.
  TRect CellRect(int col, int row) const;
  // The cell under a client point; -1 for each coordinate outside the cells.
  void MouseToCell(int x, int y, int& col, int& row) const;
  TGridCoord MouseCoord(int x, int y) const;
  TGridState GridState() const { return gridState_; }
  // Moves column from to position to (its width goes with it), then ColumnMoved.
  void MoveColumn(int fromIndex, int toIndex);

  // --- Editing ---
  bool EditorMode() const { return editorMode_; }
  void SetEditorMode(bool value);
  void ShowEditor();
  void HideEditor();
  // The in-place editor, once it was made.
  TInplaceEdit* InplaceEditor() const { return editor_; }

  void InvalidateCell(int col, int row);
  void InvalidateRow(int row);
  void InvalidateCol(int col);
  void InvalidateGrid() { Invalidate(); }

 protected:
  // --- Hooks for derived grids ---
  virtual void DrawCell(int col, int row, TRect rect, TGridDrawState state) {}
  virtual bool SelectCell(int col, int row) { return true; }
  virtual void ColumnMoved(int fromIndex, int toIndex) {}
  virtual void ColWidthsChanged();
  virtual void RowHeightsChanged();
  virtual void TopLeftChanged() {}
  virtual void SizeChanged(int oldColCount, int oldRowCount) {}
  virtual std::string GetEditText(int col, int row) { return {}; }
  virtual void SetEditText(int col, int row, const std::string& value) {}
  virtual bool CanEditShow() const;
  virtual bool CanEditModify() { return true; }
  virtual bool CanEditAcceptKey(char32_t key) { return true; }
  virtual int GetEditLimit() { return 0; }
  // Makes the in-place editor; null when the grid cannot edit.
  virtual TInplaceEdit* CreateEditor();

  // The grid stores the widths (heights) that differ from the default unless a
  // derived class stores them itself.
  void SetStoreColWidths(bool value) { storeColWidths_ = value; }
  void SetStoreRowHeights(bool value) { storeRowHeights_ = value; }
  bool StoreColWidths() const { return storeColWidths_; }
  bool StoreRowHeights() const { return storeRowHeights_; }

  // Moves the current cell; moveAnchor resets the selection's anchor; show scrolls
  // the cell into view. SelectCell decides first.
  void MoveCurrent(int col, int row, bool moveAnchor, bool show);
  // Scrolls so that the cell is shown whole where it can be.
  void ClampInView(int col, int row);
  void MoveTopLeft(int left, int top);
  // The editor's text, as the user last left it, goes to SetEditText.
  void UpdateText();
  // Shows, moves or hides the editor after the current cell or the view changed.
  void UpdateEdit();

  void Paint() override;
  void CreateParams(TCreateParams& params) override;
  void CreateWnd() override;
  void KeyDown(uint16_t& key, TShiftState shift) override;
  void KeyPress(char32_t& key) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void WMGetDlgCode(TMessage& m) override;
  void WMSetFocus(TMessage& m) override;
  void WMKillFocus(TMessage& m) override;
  void WMSize(TMessage& m) override;
  void WMVScroll(TMessage& m) override;
  void WMHScroll(TMessage& m) override;
  void WMCancelMode(TMessage& m) override;
  void CMFontChanged(TMessage& m) override;
  void CMCtl3DChanged(TMessage& m) override;
  void DefineProperties(TFiler& filer) override;
  void Loaded() override;

 private:
  friend class TInplaceEdit;
  int LineWidthH() const;  // between columns
  int LineWidthV() const;  // between rows
  int FixedWidth() const;
  int FixedHeight() const;
  // Left edge of a column in client coordinates when shown, or a large value.
  int ColLeft(int col) const;
  int RowTop(int row) const;
  int MaxTopRow() const;
  int MaxLeftCol() const;
  int LastFullVisibleRow() const;
  int LastFullVisibleCol() const;
  void UpdateScrollBars();
  void ChangeSize(int newColCount, int newRowCount);
  // The column whose right border is under x within the fixed rows, or -1.
  int SizingColumnAt(int x, int y) const;
  void DrawMoveMark(TCanvas& canvas);
  void ReadColWidths(class TReader& reader);
  void WriteColWidths(class TWriter& writer);
  void ReadRowHeights(class TReader& reader);
  void WriteRowHeights(class TWriter& writer);
  bool ColWidthsDiffer() const;
  bool RowHeightsDiffer() const;
  // The editor takes the current cell's text.
  void LoadEditor();
  // The grid or its editor has the focus.
  bool GridFocused() const;

  std::vector<int> colWidths_;
  std::vector<int> rowHeights_;
  int fixedCols_ = 1;
  int fixedRows_ = 1;
  int defaultColWidth_ = 64;
  int defaultRowHeight_ = 24;
  int gridLineWidth_ = 1;
  TGridOptions options_{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect};
  TScrollStyle scrollBars_ = ssBoth;
  TColor fixedColor_ = clBtnFace;
  TBorderStyle borderStyle_ = bsSingle;
  TGridCoord current_{1, 1};
  TGridCoord anchor_{1, 1};
  TGridCoord topLeft_{1, 1};
  TGridState gridState_ = gsNormal;
  int sizingIndex_ = -1;     // column being sized
  int sizingOffset_ = 0;     // pointer to the column's right edge when sizing began
  int moveIndex_ = -1;       // column being moved
  int movePos_ = -1;         // where it would land
  bool storeColWidths_ = true;
  bool storeRowHeights_ = true;
  bool editorMode_ = false;
  TInplaceEdit* editor_ = nullptr;  // a child control: its parent (the grid) frees it
  bool updatingEditor_ = false;     // the grid itself sets the editor's text
  std::string editOriginal_;        // the text the editor opened with (Escape restores it)
  TGridCoord editorCell_{-1, -1};   // the cell whose text the editor holds
};

class TDrawGrid : public TCustomGrid {
  KORVANE_PUBLISHED
 public:
  explicit TDrawGrid(TComponent* owner);

  TDrawCellEvent OnDrawCell;
  TSelectCellEvent OnSelectCell;
  TMovedEvent OnColumnMoved;
  TNotifyEvent OnTopLeftChanged;
  TGetEditEvent OnGetEditText;
  TSetEditEvent OnSetEditText;

 protected:
  void DrawCell(int col, int row, TRect rect, TGridDrawState state) override;
  bool SelectCell(int col, int row) override;
  void ColumnMoved(int fromIndex, int toIndex) override;
  void TopLeftChanged() override;
  std::string GetEditText(int col, int row) override;
  void SetEditText(int col, int row, const std::string& value) override;
};

class TStringGrid : public TDrawGrid {
  KORVANE_PUBLISHED
 public:
  explicit TStringGrid(TComponent* owner);

  std::string Cells(int col, int row) const;
  void SetCells(int col, int row, const std::string& value);

 protected:
  void DrawCell(int col, int row, TRect rect, TGridDrawState state) override;
  std::string GetEditText(int col, int row) override;
  void SetEditText(int col, int row, const std::string& value) override;
  void ColumnMoved(int fromIndex, int toIndex) override;

 private:
  std::map<std::pair<int, int>, std::string> cells_;  // (col, row) -> text
};

}  // namespace ui
