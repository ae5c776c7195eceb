// TDAOBufferedDataLink: window and buffer computation, GetRows reads, the added
// record's row, pending cell values with per-column marks, and moves requested by
// position or window row.
#include "data/bufflink.h"

#include <algorithm>
#include <cassert>

#include "data/DAOData.h"
#include "engine/Dao.h"
#include "engine/DaoConst.h"
#include "ui/core/class_builder.h"

namespace korvane {

const ui::TClassInfo& TDAOBufferedDataLink::ClassInfo() {
  static const ui::TClassInfo info =
      ui::TClassBuilder<TDAOBufferedDataLink>("TDAOBufferedDataLink", &TDAODataLink::ClassInfo()).Build();
  return info;
}

TDAOBufferedDataLink::TDAOBufferedDataLink() = default;

// Detaching here, not in the base destructor, lets this class's ActiveChanged clear
// the window and buffer while the object is still whole.
TDAOBufferedDataLink::~TDAOBufferedDataLink() {
  if (GetDAOData()) SetDAOData(nullptr);
}

// ------------------------------------------------------------- notifications

void TDAOBufferedDataLink::ActiveChanged() {
  // Window and buffer start over, also when the data control was active already: its
  // records were then replaced as a whole (a detail following its master).
  ClearWindowAndBuffer();
  if (GetActive()) {
    {
      DispatchScope on(*this);
      FieldCount_ = GetRecordset().Get("Fields").Get("Count").AsInteger();
    }
    CreateColumnDirtyList();
    CreateFieldNamesList();
    // The owner hears of the activation once window and buffer exist, at the
    // position notification that follows.
    ActivationPending_ = true;
    return;
  }
  FieldCount_ = 0;
  DestroyColumnDirtyList();
  DestroyFieldNamesList();
  ActivationPending_ = false;
  TDAODataLink::ActiveChanged();
}

void TDAOBufferedDataLink::ClearWindowAndBuffer() {
  WindowFirst_ = -1;
  WindowRowCount_ = 0;
  WindowLast_ = -1;
  CurrentWindowPosition_ = -1;
  CurrentRecordsetPosition_ = -1;
  RecordCount_ = 0;
  BufferFirst_ = -1;
  BufferRowCount_ = 0;
  BufferLast_ = -1;
  CurrentBufferPosition_ = -1;
  Buffer_ = rtl::Variant::Null();
  AddPending_ = false;
  OnAddedRecord_ = false;
  AddedRow_ = rtl::Variant::Null();
  RecalculatePending_ = false;
}

void TDAOBufferedDataLink::RecordAdded() {
  AddPending_ = true;
  rtl::Variant row = rtl::Variant::Array({{0, FieldCount_ - 1}});
  {
    DispatchScope on(*this);
    rtl::Variant rs = GetRecordset();
    for (int i = 0; i < FieldCount_; ++i) row.SetAt(i, rs.Get("Fields", i).Get("Value"));
  }
  AddedRow_ = std::move(row);
  TDAODataLink::RecordAdded();
}

void TDAOBufferedDataLink::RecordPositionChanged() {
  RecalculatePending_ = false;
  if (AddPending_) {
    AddPending_ = false;
    OnAddedRecord_ = true;
  } else {
    AddedRow_ = rtl::Variant::Null();
    OnAddedRecord_ = false;
  }
  {
    DispatchScope on(*this);
    rtl::Variant rs = GetRecordset();
    CurrentRecordsetPosition_ = rs.Get("AbsolutePosition").AsInteger();
    RecordCount_ = rs.Get("RecordCount").AsInteger();
  }
  if (OnAddedRecord_) {
    // The record being added counts as one more row after the last one.
    ++CurrentRecordsetPosition_;
    ++RecordCount_;
  }
  CalculateWindow();
  if (!OnAddedRecord_) CalculateBuffer();
  if (ActivationPending_) {
    ActivationPending_ = false;
    TDAODataLink::ActiveChanged();
  }
  TDAODataLink::RecordPositionChanged();
}

void TDAOBufferedDataLink::RecordValuesChanged() {
  {
    DispatchScope on(*this);
    rtl::Variant rs = GetRecordset();
    for (int i = 0; i < FieldCount_; ++i) StoreCurrent(i, rs.Get("Fields", i).Get("Value"));
  }
  TDAODataLink::RecordValuesChanged();
}

void TDAOBufferedDataLink::UpdateData() {
  if (!GetEditStarted()) return;
  {
    DispatchScope on(*this);
    rtl::Variant rs = GetRecordset();
    for (int i = 0; i < FieldCount_; ++i) {
      if (!GetColumnDirty(i)) continue;
      (*ColumnDirtyList_)[static_cast<size_t>(i)] = 0;
      try {
        rs.Get("Fields", i).Put("Value", CurrentSlot(i));
      } catch (...) {
        // The failed field shows what the recordset holds; the other pending values
        // are dropped and re-read, and the caller sees the failure.
        try {
          StoreCurrent(i, rs.Get("Fields", i).Get("Value"));
        } catch (const std::exception&) {
        }
        on.End();
        CancelUpdate();
        throw;
      }
    }
  }
  TDAODataLink::UpdateData();
}

void TDAOBufferedDataLink::CancelUpdate() {
  if (GetEditStarted()) {
    for (int i = 0; i < FieldCount_; ++i) {
      if (!GetColumnDirty(i)) continue;
      // An emptied recordset has no record to re-read: the mark stays.
      if (GetIsEmpty()) break;
      DispatchScope on(*this);
      (*ColumnDirtyList_)[static_cast<size_t>(i)] = 0;
      StoreCurrent(i, GetRecordset().Get("Fields", i).Get("Value"));
    }
  }
  TDAODataLink::CancelUpdate();
}

// ------------------------------------------------------------- moves

void TDAOBufferedDataLink::SetCurrentRecordsetPosition(int Value) {
  if (!GetActive()) throw EKorvaneError(kDatalinkNotActive);
  rtl::Variant rs = GetRecordset();
  if (OnAddedRecord_ && Value == CurrentRecordsetPosition_) {
    // Choosing the added row again saves it.
    rs.Call("Update");
    return;
  }
  if (GetDAOData()->GetEmpty()) return;
  rs.Put("AbsolutePosition", Value);
  TDAOBufferedDataLink::RecordPositionChanged();
}

void TDAOBufferedDataLink::SetCurrentWindowPosition(int Row) {
  if (!GetActive()) throw EKorvaneError(kDatalinkNotActive);
  if (Row < 0 || Row > WindowRowCount_ - 1) throw EKorvaneError(kInvalidRowValue);
  rtl::Variant rs = GetRecordset();
  if (OnAddedRecord_ && Row == CurrentWindowPosition_) {
    rs.Call("Update");
  } else {
    rs.Put("AbsolutePosition", WindowFirst_ + Row);
  }
}

void TDAOBufferedDataLink::SetRequestedWindowRowCount(int Value) {
  if (Value < 0) throw EKorvaneError(kCountMustNotBeNegative);
  RequestedWindowRowCount_ = Value;
  Recalculate();
}

void TDAOBufferedDataLink::SetMaxBufferSize(int Value) {
  if (Value < 0) throw EKorvaneError(kSizeMustNotBeNegative);
  MaxBufferSize_ = Value;
  Recalculate();
}

bool TDAOBufferedDataLink::GetEditPending() {
  if (!TDAODataLink::GetActive()) return false;
  DispatchScope on(*this);
  return GetRecordset().Get("EditMode").AsInteger() != dbEditNone;
}

void TDAOBufferedDataLink::Recalculate() {
  // While an edit is pending the buffer holds the user's values and cannot be read
  // again: window and buffer stay as they are until the edit ends.
  if (GetEditPending()) {
    RecalculatePending_ = true;
    return;
  }
  RecalculatePending_ = false;
  CalculateWindow();
  if (!OnAddedRecord_) CalculateBuffer();
}

void TDAOBufferedDataLink::EditModeChanged() {
  if (RecalculatePending_ && !GetEditPending()) Recalculate();
  TDAODataLink::EditModeChanged();
}

// ------------------------------------------------------------- window and buffer

void TDAOBufferedDataLink::CalculateWindow() {
  const int oldCount = WindowRowCount_;
  WindowRowCount_ = std::min(RequestedWindowRowCount_, RecordCount_);
  if (WindowRowCount_ != oldCount) WindowLast_ = -1;
  if (WindowRowCount_ == 0) {
    WindowFirst_ = -1;
    CurrentWindowPosition_ = -1;
    WindowLast_ = -1;
    return;
  }
  // A window of one row has no room below the current record for a margin.
  const int margin = std::min(Margin_, WindowRowCount_ - 1);
  if (WindowFirst_ == -1) {
    WindowFirst_ = CurrentRecordsetPosition_;
    WindowLast_ = -1;
  }
  if (WindowLast_ == -1) WindowLast_ = WindowFirst_ + WindowRowCount_ - 1;
  if (WindowLast_ > RecordCount_ - 1) {
    // Pulled back to end at the last record.
    WindowLast_ = RecordCount_ - 1;
    WindowFirst_ = WindowLast_ - (WindowRowCount_ - 1);
  }
  if (CurrentRecordsetPosition_ < WindowFirst_) {
    // Moving up: the current record becomes the top row.
    WindowFirst_ = CurrentRecordsetPosition_;
    WindowLast_ = WindowFirst_ + WindowRowCount_ - 1;
  } else if (WindowLast_ - margin < CurrentRecordsetPosition_) {
    // Moving down: the current record becomes the bottom row (one above it with a margin).
    WindowLast_ = std::min(CurrentRecordsetPosition_ + margin, RecordCount_ - 1);
    WindowFirst_ = WindowLast_ - WindowRowCount_ + 1;
  }
  CurrentWindowPosition_ = CurrentRecordsetPosition_ - WindowFirst_;
  // The window is WindowRowCount_ rows that all lie among the records.
  assert(WindowLast_ - WindowFirst_ + 1 == WindowRowCount_ && WindowLast_ <= RecordCount_ - 1);
  // It holds the current record.
  assert(CurrentRecordsetPosition_ < 0 || (CurrentWindowPosition_ >= 0 && CurrentWindowPosition_ < WindowRowCount_));
}

void TDAOBufferedDataLink::CalculateBuffer() {
  // The new extent is worked out apart and takes effect only once its rows have been
  // read: a failed read leaves the old buffer and its extent whole.
  // At least the current record is always buffered: it holds the values being typed.
  const int count = std::max({std::min(MaxBufferSize_, RecordCount_), WindowRowCount_, std::min(RecordCount_, 1)});
  if (count == 0) {
    BufferRowCount_ = 0;
    BufferFirst_ = -1;
    CurrentBufferPosition_ = -1;
    BufferLast_ = -1;
    Buffer_ = rtl::Variant::Null();
    return;
  }
  int first = BufferFirst_;
  int last = count != BufferRowCount_ ? -1 : BufferLast_;
  bool reread = Buffer_.IsNull();
  if (first == -1) {
    first = CurrentRecordsetPosition_;
    last = -1;
  }
  if (last == -1) {
    last = first + count - 1;
    reread = true;
  }
  if (last > RecordCount_ - 1) {
    last = RecordCount_ - 1;
    first = last - (count - 1);
    reread = true;
  }
  int low = WindowFirst_;
  int high = WindowLast_;
  if (WindowRowCount_ == 0) low = high = CurrentRecordsetPosition_;
  if (low < first) {
    // Travelling up: the buffer ends at the window's bottom and reaches upwards.
    first = std::max(0, high - count + 1);
    last = first + count - 1;
    reread = true;
  } else if (high > last) {
    // Travelling down: the buffer starts at the window's top and reaches downwards.
    last = std::min(RecordCount_ - 1, low + count - 1);
    first = last - (count - 1);
    reread = true;
  }
  rtl::Variant rows = reread ? ReadRows(first, count) : Buffer_;
  BufferFirst_ = first;
  BufferLast_ = last;
  BufferRowCount_ = count;
  CurrentBufferPosition_ = CurrentRecordsetPosition_ - BufferFirst_;
  Buffer_ = std::move(rows);
  // The buffer lies among the records and holds the whole window.
  assert(BufferFirst_ >= 0 && BufferLast_ - BufferFirst_ + 1 == BufferRowCount_ && BufferLast_ <= RecordCount_ - 1);
  assert(WindowRowCount_ == 0 || (BufferFirst_ <= WindowFirst_ && WindowLast_ <= BufferLast_));
  // The current record is always buffered: it holds the values being typed.
  assert(CurrentRecordsetPosition_ < 0 || (CurrentBufferPosition_ >= 0 && CurrentBufferPosition_ < BufferRowCount_));
}

void TDAOBufferedDataLink::RefreshBuffer() {
  if (GetEditPending()) throw EKorvaneError(kCannotRefreshInEditMode);
  if (BufferRowCount_ == 0 || GetDAOData()->GetEmpty()) return;
  // After a deletion the records may end before the buffer does: the buffer is pulled
  // back to end at the last record rather than read from beyond it.
  int records;
  {
    DispatchScope on(*this);
    records = GetRecordset().Get("RecordCount").AsInteger();
  }
  const int count = std::min(BufferRowCount_, records);
  const int first = std::clamp(BufferFirst_, 0, records - count);
  rtl::Variant rows = ReadRows(first, count);
  BufferFirst_ = first;
  BufferRowCount_ = count;
  BufferLast_ = first + count - 1;
  CurrentBufferPosition_ = CurrentRecordsetPosition_ - first;
  Buffer_ = std::move(rows);
}

rtl::Variant TDAOBufferedDataLink::ReadRows(int First, int Count) {
  if (GetEditPending()) throw EKorvaneError(kCannotRefreshInEditMode);
  if (Count == 0 || GetDAOData()->GetEmpty()) return rtl::Variant::Null();
  DispatchScope on(*this);
  rtl::Variant rs = GetRecordset();
  rtl::Variant rows;
  try {
    rs.Put("AbsolutePosition", First);
    rows = rs.Call("GetRows", Count);
  } catch (...) {
    try {
      rs.Put("AbsolutePosition", CurrentRecordsetPosition_);
    } catch (const std::exception&) {
    }
    throw;
  }
  // Reading rows moved the current record: put it back. A buffer refreshed right
  // after the current record was deleted may find its old position beyond the end;
  // the recordset then stays on the last record instead of failing the deletion.
  const int records = rs.Get("RecordCount").AsInteger();
  if (records > 0) rs.Put("AbsolutePosition", std::clamp(CurrentRecordsetPosition_, 0, records - 1));
  return rows;
}

// ------------------------------------------------------------- cells

void TDAOBufferedDataLink::CheckColumn(int Col) const {
  if (Col < 0 || Col > FieldCount_ - 1) throw EKorvaneError(kInvalidColumnValue);
}

rtl::Variant TDAOBufferedDataLink::GetWindowCell(int Col, int Row) const {
  CheckColumn(Col);
  if (Row < 0 || Row > WindowRowCount_ - 1) throw EKorvaneError(kInvalidRowValue);
  if (OnAddedRecord_ && Row == WindowRowCount_ - 1) return AddedRow_.At(Col);
  return Buffer_.At(Col, Row + WindowFirst_ - BufferFirst_);
}

const rtl::Variant& TDAOBufferedDataLink::CurrentSlot(int i) const {
  if (OnAddedRecord_) return AddedRow_.At(i);
  return Buffer_.At(i, CurrentBufferPosition_);
}

void TDAOBufferedDataLink::StoreCurrent(int i, const rtl::Variant& Value) {
  if (OnAddedRecord_) {
    AddedRow_.SetAt(i, Value);
  } else {
    Buffer_.SetAt(i, CurrentBufferPosition_, Value);
  }
}

rtl::Variant TDAOBufferedDataLink::GetCellValue(int Col) const {
  CheckColumn(Col);
  if (CurrentRecordsetPosition_ == -1) throw EKorvaneError(kNotOnValidRecord);
  try {
    return CurrentSlot(Col);
  } catch (const std::exception&) {
    return rtl::Variant();
  }
}

void TDAOBufferedDataLink::SetCellValue(int Col, const rtl::Variant& Value) {
  CheckColumn(Col);
  if (CurrentRecordsetPosition_ == -1) throw EKorvaneError(kNotOnValidRecord);
  try {
    if (!SuppressEdit_) Edit();
    StoreCurrent(Col, Value);
    (*ColumnDirtyList_)[static_cast<size_t>(Col)] = 1;
  } catch (const std::exception&) {
    // Nothing is reported; the steps after the failure are skipped.
  }
}

bool TDAOBufferedDataLink::GetColumnDirty(int Col) const {
  return ColumnDirtyList_ && Col >= 0 && Col < static_cast<int>(ColumnDirtyList_->size()) &&
         (*ColumnDirtyList_)[static_cast<size_t>(Col)] != 0;
}

int TDAOBufferedDataLink::ColumnOf(const std::string& Name) const {
  if (!GetActive() || !FieldNamesList_) throw EKorvaneError(kDatalinkNotActive);
  return FieldNamesList_->IndexOf(Name);
}

// ------------------------------------------------------------- per-activation lists

void TDAOBufferedDataLink::CreateColumnDirtyList() {
  ColumnDirtyList_ = std::make_unique<std::vector<uint8_t>>(static_cast<size_t>(std::max(FieldCount_, 0)), 0);
}

void TDAOBufferedDataLink::DestroyColumnDirtyList() { ColumnDirtyList_.reset(); }

void TDAOBufferedDataLink::CreateFieldNamesList() {
  auto names = std::make_unique<rtl::TStringList>();
  {
    DispatchScope on(*this);
    rtl::Variant rs = GetRecordset();
    for (int i = 0; i < FieldCount_; ++i) names->Add(rs.Get("Fields", i).Get("Name").AsString());
  }
  FieldNamesList_ = std::move(names);
}

void TDAOBufferedDataLink::DestroyFieldNamesList() { FieldNamesList_.reset(); }

}  // namespace korvane
