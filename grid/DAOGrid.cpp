// TDAOGrid: construction, binding to the data control, the link's notifications,
// options, the percent-position scroll bar, keys, cell selection, painting and the
// in-place editor's text.
#include "grid/DAOGrid.h"

#include <algorithm>
#include <cmath>

#include "engine/Dao.h"
#include "data/FieldText.h"
#include "engine/DaoConst.h"
#include "grid/DAOGridGlyphs.h"
#include "rtl/flag_scope.h"
#include "ui/controls/window_system.h"

namespace korvane {

namespace {

constexpr int kScrollMax = 1000;  // the vertical bar stands for PercentPosition x 10

// Base grid options of the constructor: fixed and cell lines, focused cell drawn
// selected, column sizing and moving, editing, tabs.
const ui::TGridOptions kInitialBaseOptions{ui::goFixedVertLine, ui::goFixedHorzLine, ui::goVertLine,
                                           ui::goHorzLine,      ui::goDrawFocusSelected, ui::goColSizing,
                                           ui::goColMoving,     ui::goEditing,       ui::goTabs};

bool HiddenFieldType(int type) { return type == dbLongBinary || type == dbMemo || type == dbGUID; }

}  // namespace

const ui::TEnumInfo& TDAOGridOptionInfo() {
  static const ui::TEnumInfo info("TDAOGridOption",
                                  {"dgEditing", "dgAlwaysShowEditor", "dgTitles", "dgIndicator", "dgColumnResize",
                                   "dgColLines", "dgRowLines", "dgTabs", "dgRowSelect", "dgTrack"});
  return info;
}

TDAOGrid::TDAOGrid(ui::TComponent* AOwner) : ui::TCustomGrid(AOwner) {
  LoadResources();
  dataLink_ = std::make_unique<TDAOBufferedDataLink>();
  dataLink_->OnActiveChanged = [this](rtl::TObject* s) { ActiveChanged(s); };
  dataLink_->OnCurrentRecordDeleted = [this](rtl::TObject* s) { RecordDeleted(s); };
  dataLink_->OnEditModeChanged = [this](rtl::TObject* s) { EditModeChanged(s); };
  dataLink_->OnRecordAdded = [this](rtl::TObject* s) { RecordAdded(s); };
  dataLink_->OnRecordPositionChanged = [this](rtl::TObject* s) { RecordPositionChanged(s); };
  dataLink_->OnRecordValuesChanged = [this](rtl::TObject* s) { DataChanged(s); };
  dataLink_->OnCancelUpdate = [this](rtl::TObject* s) { UpdateChange(s); };
  dataLink_->SetMargin(true);
  columns_ = std::make_unique<TDAOColumns>();
  SetColCount(2);
  SetRowCount(2);
  SetDefaultRowHeight(17);
  SetColWidths(0, kIndicatorWidth);
  SetScrollBars(ui::ssNone);
  gridOptions_ = kDefaultDAOGridOptions;
  SetOptions(kInitialBaseOptions);
}

TDAOGrid::~TDAOGrid() {
  // The link detaches as it goes; the grid hears nothing more of it.
  destroying_ = true;
  dataLink_->OnActiveChanged = nullptr;
  dataLink_.reset();
  columns_.reset();
}

void TDAOGrid::Loaded() {
  ui::TCustomGrid::Loaded();
  editingOffAtLoad_ = !gridOptions_.Contains(dgEditing);
}

void TDAOGrid::LoadResources() {
  indicatorImages_ = std::make_unique<ui::TImageList>(kIndicatorGlyphWidth, kIndicatorGlyphHeight);
  for (int i = 0; i < kIndicatorGlyphCount; ++i) indicatorImages_->AddMasked(*IndicatorGlyph(i), ui::clWhite);
  indicatorIndex_ = 0;
}

// ------------------------------------------------------------- properties

TDAOData* TDAOGrid::GetDataControl() const { return dataLink_ ? dataLink_->GetDAOData() : nullptr; }

void TDAOGrid::SetDataControl(TDAOData* Value) {
  if (Value == GetDataControl()) return;
  if (Value && Value->GetRecordsetType() == dbOpenTable) throw EKorvaneError(kCannotUseTableType);
  dataLink_->SetDAOData(Value);
}

void TDAOGrid::SetDefaultColWidth(int Value) {
  ui::TCustomGrid::SetDefaultColWidth(Value);
  SetColWidths(0, kIndicatorWidth);
}

bool TDAOGrid::GetActive() const { return dataLink_ && dataLink_->GetActive(); }

int TDAOGrid::GetFieldType(int Field) const {
  return Field >= 0 && Field < kMaxGridFields ? fieldTypes_[static_cast<size_t>(Field)] : 0;
}

int TDAOGrid::FieldOfColumn(int ACol) const {
  return columns_->Count() > 0 ? columns_->GetCol(ACol - 1)->FieldIndex : ACol - 1;
}

void TDAOGrid::SetGridOptions(TDAOGridOptions Value) {
  if (Value == gridOptions_) return;
  gridOptions_ = Value;
  ui::TGridOptions base;
  if (Value.Contains(dgColLines)) base += ui::TGridOptions{ui::goFixedVertLine, ui::goVertLine};
  if (Value.Contains(dgRowLines)) base += ui::TGridOptions{ui::goFixedHorzLine, ui::goHorzLine};
  if (Value.Contains(dgColumnResize)) base += ui::TGridOptions{ui::goColSizing, ui::goColMoving};
  if (Value.Contains(dgTabs)) base.Include(ui::goTabs);
  TDAOGridOptions effective = Value;
  if (Value.Contains(dgRowSelect)) {
    // Whole-row selection does not edit; the stored options keep the editing bits.
    base.Include(ui::goRowSelect);
    effective.Exclude(dgEditing);
    effective.Exclude(dgAlwaysShowEditor);
  }
  if (effective.Contains(dgEditing)) {
    if (dataLink_->GetReadOnly()) {
      gridOptions_.Exclude(dgEditing);
      throw EKorvaneError(kCannotSetEditingReadOnly);
    }
    base.Include(ui::goEditing);
  }
  if (effective.Contains(dgAlwaysShowEditor)) base.Include(ui::goAlwaysShowEditor);
  SetOptions(base);
  Invalidate();
}

// ------------------------------------------------------------- link handlers

void TDAOGrid::ActiveChanged(rtl::TObject*) {
  if (destroying_) return;
  if (GetActive()) {
    {
      TDAODataLink::DispatchScope on(*dataLink_);
      if (dataLink_->GetReadOnly()) SetGridOptions(gridOptions_ - TDAOGridOptions{dgEditing});
      rtl::Variant rs = dataLink_->GetRecordset();
      fieldCount_ = rs.Get("Fields").Get("Count").AsInteger();
      fieldTypes_.fill(0);
      // Types past the table's end are not kept; such fields show as text.
      for (int i = 0; i < std::min(fieldCount_, kMaxGridFields); ++i)
        fieldTypes_[static_cast<size_t>(i)] = rs.Get("Fields", i).Get("Type").AsInteger();
    }
    SetScrollBars(ui::ssHorizontal);
    SetColCount(fieldCount_ + 1);
    const int records = dataLink_->GetRecordCount();
    SetRowCount(records >= 1 ? records + 1 : 2);
    dataLink_->SetRequestedWindowRowCount(VisibleRowCount() + 2);
    dataLink_->SetMaxBufferSize(maxBufferSize_);
    // The first record, in the first column the grid can select (a memo, long binary
    // or GUID column never holds the current cell).
    const int first = SelectableColumn(FixedCols(), 1);
    const int col = first > 0 ? first : 1;
    if (Row() != 1 || Col() != col) FocusCell(col, 1);
    if (columns_->Count() != fieldCount_) ResetColumns();
    columns_->LockWidths = true;
    for (int i = 1; i <= columns_->Count() && i < ColCount(); ++i) SetColWidths(i, columns_->GetCol(i - 1)->Width);
    columns_->LockWidths = false;
    if (HandleAllocated()) {
      ui::SetScrollRange(WindowHandle(), ui::SB_VERT, 0, kScrollMax, false);
      ui::SetScrollPos(WindowHandle(), ui::SB_VERT, 0, true);
    }
    return;
  }
  if (!editingOffAtLoad_) SetGridOptions(gridOptions_ + TDAOGridOptions{dgEditing});
  SetScrollBars(ui::ssNone);
  if (HandleAllocated()) ui::SetScrollRange(WindowHandle(), ui::SB_VERT, 0, 0, true);
  SetRowCount(2);
  SetColCount(2);
  columns_->LockWidths = true;
  SetColWidths(1, DefaultColWidth());
  columns_->LockWidths = false;
  fieldCount_ = 0;
}

int TDAOGrid::ScrollPosition() const {
  if (dataLink_->GetCurrentRecordsetPosition() == dataLink_->GetRecordCount() - 1) return kScrollMax;
  return static_cast<int>(lastPercentPosition_ * 10);
}

void TDAOGrid::SetVerticalScroll(bool setRange, bool redraw) {
  if (!HandleAllocated()) return;
  if (setRange) ui::SetScrollRange(WindowHandle(), ui::SB_VERT, 0, kScrollMax, false);
  ui::SetScrollPos(WindowHandle(), ui::SB_VERT, ScrollPosition(), redraw);
}

void TDAOGrid::InvalidateIndicatorStrip() {
  if (!HandleAllocated()) return;
  ui::TRect r = ui::Rect(0, 0, kIndicatorWidth, ClientHeight());
  ui::InvalidateRect(WindowHandle(), &r, false);
}

void TDAOGrid::RecordPositionChanged(rtl::TObject*) {
  if (destroying_) return;
  if (pendingRow_ > 0) {
    // Back to the row of a deleted record; the move is plain, not a navigation.
    const int target = std::min(pendingRow_, RowCount() - 1);
    pendingRow_ = 0;
    TDAODataLink::DispatchScope on(*dataLink_);
    SetRow(target);
    dataLink_->SetCurrentRecordsetPosition(Row() - 1);
  }
  {
    TDAODataLink::DispatchScope on(*dataLink_);
    if (dataLink_->GetRecordCount() == 0 || GetDataControl()->GetEmpty())
      lastPercentPosition_ = 0;
    else
      lastPercentPosition_ = static_cast<float>(dataLink_->GetRecordset().Get("PercentPosition").AsDouble());
  }
  const int pos = dataLink_->GetCurrentRecordsetPosition();
  if (pos >= 0) {
    if (!startingRecord_) HideEditor();
    if (pos + 1 < RowCount()) SetRow(pos + 1);
  } else {
    SetRow(1);
  }
  SetVerticalScroll(false, true);
  if (gridOptions_.Contains(dgIndicator)) InvalidateIndicatorStrip();
  InvalidateRow(TopRow() + 1);
  InvalidateRow(TopRow() + VisibleRowCount() - 1);
}

void TDAOGrid::ReloadCurrentCellText(bool fromRecordset) {
  std::string text;
  try {
    const int field = FieldOfColumn(Col());
    rtl::Variant value = rtl::Variant::Null();
    if (fromRecordset || !GetDataControl()->GetEmpty()) value = dataLink_->GetRecordset().Get("Fields", field).Get("Value");
    text = rtl::VarToStr(value);
  } catch (const std::exception&) {
    text.clear();
  }
  SetEditText(Col(), Row(), text);
}

void TDAOGrid::DataChanged(rtl::TObject*) {
  if (destroying_) return;
  dataLink_->SetSuppressEdit(true);
  HideEditor();
  if (!deletingRecord_) ReloadCurrentCellText(true);
  dataLink_->SetSuppressEdit(false);
  if (!deletingRecord_) {
    TDAODataLink::DispatchScope on(*dataLink_);
    try {
      lastPercentPosition_ = static_cast<float>(dataLink_->GetRecordset().Get("PercentPosition").AsDouble());
    } catch (const std::exception&) {
      // An emptied recordset has no position.
      lastPercentPosition_ = 0;
    }
  }
  SetRowCount(std::max(2, dataLink_->GetRecordCount() + 1));
  const int pos = dataLink_->GetCurrentRecordsetPosition();
  if (pos >= 0 && pos + 1 < RowCount()) SetRow(pos + 1);
  SetVerticalScroll(true, true);
  InvalidateRow(Row());
}

void TDAOGrid::UpdateChange(rtl::TObject*) {
  if (destroying_) return;
  dataLink_->SetSuppressEdit(true);
  HideEditor();
  ReloadCurrentCellText(false);
  dataLink_->SetSuppressEdit(false);
  Invalidate();
}

void TDAOGrid::RecordAdded(rtl::TObject*) {
  if (destroying_) return;
  // The count is the one before the new record: an empty recordset already has a row.
  if (dataLink_->GetRecordCount() != 0) SetRowCount(RowCount() + 1);
}

void TDAOGrid::RecordDeleted(rtl::TObject*) {
  if (destroying_) return;
  pendingRow_ = Row();
  {
    rtl::FlagScope deletingRecord(deletingRecord_);
    DataChanged(dataLink_.get());
  }
  if (RowCount() > 2) {
    TDAODataLink::DispatchScope on(*dataLink_);
    SetRowCount(RowCount() - 1);
  }
  dataLink_->RefreshBuffer();
  Invalidate();
}

void TDAOGrid::EditModeChanged(rtl::TObject*) {
  if (destroying_) return;
  indicatorIndex_ = 0;
  SetEnabled(true);
  int mode = dbEditNone;
  {
    TDAODataLink::DispatchScope on(*dataLink_);
    mode = dataLink_->GetRecordset().Get("EditMode").AsInteger();
  }
  if (mode == dbEditNone) dataLink_->RefreshBuffer();
  if (mode == dbEditInProgress) indicatorIndex_ = 1;
  if (mode == dbEditAdd) indicatorIndex_ = 2;
  InvalidateCell(0, dataLink_->GetCurrentRecordsetPosition() + 1);
}

// ------------------------------------------------------------- scrolling and keys

void TDAOGrid::WMVScroll(ui::TMessage& Message) {
  Message.Result = 0;
  // A record being added to an empty recordset is a row to move from (saving it).
  if (!GetActive() || (dataLink_->GetIsEmpty() && !dataLink_->GetOnAddedRecord())) return;
  ui::TWMScroll s{Message};
  rtl::Variant rs = dataLink_->GetRecordset();
  const int page = VisibleRowCount() - 1;
  switch (s.ScrollCode()) {
    case ui::SB_LINEUP: rs.Call("MovePrevious"); break;
    case ui::SB_LINEDOWN: rs.Call("MoveNext"); break;
    case ui::SB_PAGEUP: rs.Call("Move", -page); break;
    case ui::SB_PAGEDOWN: rs.Call("Move", page); break;
    case ui::SB_THUMBTRACK:
      if (!gridOptions_.Contains(dgTrack)) return;
      rs.Put("PercentPosition", s.Pos() * 0.1);
      break;
    case ui::SB_THUMBPOSITION: rs.Put("PercentPosition", s.Pos() * 0.1); break;
    case ui::SB_TOP: rs.Call("MoveFirst"); break;
    case ui::SB_BOTTOM: rs.Call("MoveLast"); break;
    default: return;
  }
}

void TDAOGrid::KeyDown(uint16_t& Key, ui::TShiftState Shift) {
  unsigned code = 0;
  switch (Key) {
    case ui::VK_PRIOR: code = ui::SB_PAGEUP; break;
    case ui::VK_NEXT: code = ui::SB_PAGEDOWN; break;
    case ui::VK_UP: code = ui::SB_LINEUP; break;
    case ui::VK_DOWN: code = ui::SB_LINEDOWN; break;
    case ui::VK_LEFT:
    case ui::VK_RIGHT:
    case ui::VK_HOME:
    case ui::VK_END:
    case ui::VK_TAB:
      if (GetActive()) {
        // OnKeyDown first, as the base grid gives it; then the move by the grid's rules.
        ui::TCustomControl::KeyDown(Key, Shift);
        if (Key != 0 && MoveByKey(Key, Shift)) Key = 0;
        return;
      }
      [[fallthrough]];
    default: ui::TCustomGrid::KeyDown(Key, Shift); return;
  }
  Perform(ui::WM_VSCROLL, code, 0);
  Key = 0;
}

int TDAOGrid::SelectableColumn(int from, int step) const {
  for (int col = from; col >= FixedCols() && col < ColCount(); col += step)
    if (!HiddenFieldType(GetFieldType(FieldOfColumn(col)))) return col;
  return -1;
}

bool TDAOGrid::MoveByKey(uint16_t Key, ui::TShiftState Shift) {
  const bool ctrl = Shift.Contains(ui::ssCtrl);
  const bool rowSelect = gridOptions_.Contains(dgRowSelect);
  const int lastCol = ColCount() - 1;
  // The row part is a navigation request of its own, as Up and Down are; the column
  // part then goes to the nearest column the grid can select, so a memo, long binary
  // or GUID column never stops a move.
  constexpr int kNoRowMove = -1;  // SB_LINEUP is 0
  int rowMove = kNoRowMove;
  int col = -1;
  switch (Key) {
    case ui::VK_LEFT:
    case ui::VK_RIGHT:
      if (rowSelect) return false;  // the base grid scrolls sideways
      col = Key == ui::VK_LEFT ? SelectableColumn(Col() - 1, -1) : SelectableColumn(Col() + 1, 1);
      break;
    case ui::VK_HOME:
    case ui::VK_END:
      if (ctrl || rowSelect) rowMove = Key == ui::VK_HOME ? ui::SB_TOP : ui::SB_BOTTOM;
      if (!rowSelect) col = Key == ui::VK_HOME ? SelectableColumn(FixedCols(), 1) : SelectableColumn(lastCol, -1);
      break;
    case ui::VK_TAB: {
      if (!gridOptions_.Contains(dgTabs) || ctrl) return false;
      const bool back = Shift.Contains(ui::ssShift);
      col = rowSelect ? -1 : back ? SelectableColumn(Col() - 1, -1) : SelectableColumn(Col() + 1, 1);
      if (col < 0) {
        // Past the row's last selectable cell: on to the next row, unless there is none.
        if (back ? Row() <= FixedRows() : Row() >= RowCount() - 1) return false;
        rowMove = back ? ui::SB_LINEUP : ui::SB_LINEDOWN;
        if (!rowSelect) col = back ? SelectableColumn(lastCol, -1) : SelectableColumn(FixedCols(), 1);
      }
      break;
    }
    default: return false;
  }
  if (rowMove != kNoRowMove) Perform(ui::WM_VSCROLL, static_cast<ui::WPARAM>(rowMove), 0);
  if (col >= 0 && col != Col()) FocusCell(col, Row());
  return true;
}

void TDAOGrid::WMSize(ui::TMessage& Message) {
  ui::TCustomGrid::WMSize(Message);
  if (!GetActive() || destroying_) return;
  // The window grows with the grid and never shrinks.
  if (VisibleRowCount() + 2 > dataLink_->GetRequestedWindowRowCount())
    dataLink_->SetRequestedWindowRowCount(VisibleRowCount() + 2);
  // During an edit the buffer holds the user's values: it is read again once the
  // edit ends.
  if (!dataLink_->GetEditPending()) dataLink_->RefreshBuffer();
  Invalidate();
}

void TDAOGrid::CreateWnd() {
  ui::TCustomGrid::CreateWnd();
  if (GetActive()) SetVerticalScroll(true, true);
}

void TDAOGrid::CMFontChanged(ui::TMessage& Message) {
  SetDefaultRowHeight(6 - Font()->GetHeight());
  if (GetActive() && !destroying_ && !dataLink_->GetEditPending()) dataLink_->RefreshBuffer();
  ui::TCustomGrid::CMFontChanged(Message);
}

void TDAOGrid::TopLeftChanged() {
  ui::TCustomGrid::TopLeftChanged();
  if (!gridOptions_.Contains(dgRowSelect) && VisibleColCount() > 0) {
    if (Col() < LeftCol())
      SetCol(LeftCol());
    else if (Col() > LeftCol() + VisibleColCount() - 1)
      SetCol(LeftCol() + VisibleColCount() - 1);
  }
  if (OnTopLeftChanged) OnTopLeftChanged(this);
}

// ------------------------------------------------------------- cells

rtl::Variant TDAOGrid::GetCellData(int ACol, int ARow) const {
  if (!GetActive()) return rtl::Variant::Null();
  if (ACol <= 0) return rtl::Variant();
  try {
    return dataLink_->GetWindowCell(FieldOfColumn(ACol), (ARow - 1) - dataLink_->GetWindowFirst());
  } catch (const std::exception&) {
    return rtl::Variant::Null();
  }
}

bool TDAOGrid::SelectCell(int ACol, int ARow) {
  if (selectingRecord_ || Busy() || !GetActive()) return false;
  // A row move that stays in the current column is not refused for the column's sake
  // (it is a hidden one only when the grid has no other).
  if (ACol >= 1 && ACol != Col() && HiddenFieldType(GetFieldType(FieldOfColumn(ACol)))) return false;
  bool result = true;
  if (ARow != dataLink_->GetCurrentRecordsetPosition() + 1) {
    {
      rtl::FlagScope selectingRecord(selectingRecord_);
      dataLink_->SetCurrentRecordsetPosition(ARow - 1);
    }
    InvalidateCell(0, ARow);
  }
  if (OnSelectCell) OnSelectCell(this, ACol, ARow, result);
  return result;
}

void TDAOGrid::DrawCell(int ACol, int ARow, ui::TRect ARect, ui::TGridDrawState AState) {
  if (!GetActive()) return;
  ui::TCanvas& canvas = *Canvas();
  if (ACol >= 1 && ARow >= 1) {
    std::string text;
    const int field = FieldOfColumn(ACol);
    switch (GetFieldType(field)) {
      case dbLongBinary: text = kLongBinaryText; break;
      case dbMemo: text = kMemoText; break;
      case dbGUID: text = kGUIDText; break;
      default:
        if (dataLink_->GetWindowRowCount() > 0) {
          try {
            text = rtl::VarToStr(
                dataLink_->GetWindowCell(field, (ARow - 1) - dataLink_->GetWindowFirst()));
          } catch (const std::exception&) {
            text.clear();
          }
        }
    }
    canvas.TextRect(ARect, ARect.Left + 2, ARect.Top + 2, text);
  } else if (ACol >= 1 && ARow == 0) {
    if (gridOptions_.Contains(dgTitles)) {
      std::string title = columns_->Count() >= ACol ? columns_->GetCol(ACol - 1)->Title : std::string();
      canvas.TextRect(ARect, ARect.Left + 1, ARect.Top + 1, title);
    }
  } else if (ACol == 0) {
    if (ARow > 0 && ARow == dataLink_->GetCurrentRecordsetPosition() + 1 && gridOptions_.Contains(dgIndicator))
      indicatorImages_->Draw(canvas, ARect.Left + 3, ARect.Top + 3, indicatorIndex_);
  }
  if (OnDrawCell) OnDrawCell(this, ACol, ARow, ARect, AState);
}

std::string TDAOGrid::GetEditText(int ACol, int ARow) {
  if (!GetActive()) return {};
  // An empty recordset has nothing to show; its new record starts with the first
  // character typed (SetEditText).
  if (dataLink_->GetIsEmpty() && !dataLink_->GetOnAddedRecord()) return {};
  return rtl::VarToStr(dataLink_->GetCellValue(FieldOfColumn(ACol)));
}

void TDAOGrid::StartRecordForEditor() {
  // An ordinary call: the data control intercepts it, so the navigator sees the new
  // record. Its position report comes while the editor holds the typed text: the
  // editor stays open.
  rtl::FlagScope startingRecord(startingRecord_);
  dataLink_->GetRecordset().Call("AddNew");
}

void TDAOGrid::SetEditText(int ACol, int ARow, const std::string& Value) {
  if (!GetActive()) return;
  if (dataLink_->GetIsEmpty() && !dataLink_->GetOnAddedRecord()) {
    if (Value.empty()) return;
    // A refused record is reported: the typed text could not be kept.
    StartRecordForEditor();
  }
  if (dataLink_->GetRecordCount() == 0) return;
  try {
    const int field = FieldOfColumn(ACol);
    const std::string shown =
        rtl::VarToStr(dataLink_->GetWindowCell(field, (ARow - 1) - dataLink_->GetWindowFirst()));
    if (shown != Value) dataLink_->SetCellValue(field, FieldValueOfText(Value, GetFieldType(field)));
  } catch (const std::exception&) {
    // The text stays in the editor; nothing is written.
  }
}

}  // namespace korvane
