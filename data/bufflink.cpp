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
      fieldCount_ = GetRecordset().Get("Fields").Get("Count").AsInteger();
    }
    CreateColumnDirtyList();
    CreateFieldNamesList();
    // The owner hears of the activation once window and buffer exist, at the
    // position notification that follows.
    activationPending_ = true;
    return;
  }
  fieldCount_ = 0;
  DestroyColumnDirtyList();
  DestroyFieldNamesList();
  activationPending_ = false;
  TDAODataLink::ActiveChanged();
}

void TDAOBufferedDataLink::ClearWindowAndBuffer() {
  windowFirst_ = -1;
  windowRowCount_ = 0;
  windowLast_ = -1;
  currentWindowPosition_ = -1;
  currentRecordsetPosition_ = -1;
  recordCount_ = 0;
  bufferFirst_ = -1;
  bufferRowCount_ = 0;
  bufferLast_ = -1;
  currentBufferPosition_ = -1;
  buffer_ = rtl::Variant::Null();
  addPending_ = false;
  onAddedRecord_ = false;
  addedRow_ = rtl::Variant::Null();
  recalculatePending_ = false;
}

void TDAOBufferedDataLink::RecordAdded() {
  addPending_ = true;
  rtl::Variant row = rtl::Variant::Array({{0, fieldCount_ - 1}});
  {
    DispatchScope on(*this);
    rtl::Variant rs = GetRecordset();
    for (int i = 0; i < fieldCount_; ++i) row.SetAt(i, rs.Get("Fields", i).Get("Value"));
  }
  addedRow_ = std::move(row);
  TDAODataLink::RecordAdded();
}

void TDAOBufferedDataLink::RecordPositionChanged() {
  recalculatePending_ = false;
  if (addPending_) {
    addPending_ = false;
    onAddedRecord_ = true;
  } else {
    addedRow_ = rtl::Variant::Null();
    onAddedRecord_ = false;
  }
  {
    DispatchScope on(*this);
    rtl::Variant rs = GetRecordset();
    currentRecordsetPosition_ = rs.Get("AbsolutePosition").AsInteger();
    recordCount_ = rs.Get("RecordCount").AsInteger();
  }
  if (onAddedRecord_) {
    // The record being added counts as one more row after the last one.
    ++currentRecordsetPosition_;
    ++recordCount_;
  }
  CalculateWindow();
  if (!onAddedRecord_) CalculateBuffer();
  if (activationPending_) {
    activationPending_ = false;
    TDAODataLink::ActiveChanged();
  }
  TDAODataLink::RecordPositionChanged();
}

void TDAOBufferedDataLink::RecordValuesChanged() {
  {
    DispatchScope on(*this);
    rtl::Variant rs = GetRecordset();
    for (int i = 0; i < fieldCount_; ++i) StoreCurrent(i, rs.Get("Fields", i).Get("Value"));
  }
  TDAODataLink::RecordValuesChanged();
}

void TDAOBufferedDataLink::UpdateData() {
  if (!GetEditStarted()) return;
  {
    // A write the field refuses leaves every pending value and its mark in place,
    // the one refused included, so that the user can mend it and save again; the
    // marks go only once every field took its value.
    DispatchScope on(*this);
    rtl::Variant rs = GetRecordset();
    for (int i = 0; i < fieldCount_; ++i)
      if (GetColumnDirty(i)) rs.Get("Fields", i).Put("Value", CurrentSlot(i));
  }
  if (columnDirtyList_) {
    sentColumns_ = *columnDirtyList_;
    std::fill(columnDirtyList_->begin(), columnDirtyList_->end(), 0);
  }
  TDAODataLink::UpdateData();
}

void TDAOBufferedDataLink::ShowOtherUsersValues(bool Wrote) {
  if (!GetActive()) return;
  {
    // Cells still pending (never sent, as under SuppressEdit) stay as typed too.
    DispatchScope on(*this);
    rtl::Variant rs = GetRecordset();
    for (int i = 0; i < fieldCount_; ++i) {
      const auto col = static_cast<size_t>(i);
      const bool sent = Wrote && col < sentColumns_.size() && sentColumns_[col] != 0;
      if (!sent && !GetColumnDirty(i)) StoreCurrent(i, rs.Get("Fields", i).Get("Value"));
    }
  }
  TDAODataLink::RecordValuesChanged();
}

void TDAOBufferedDataLink::CancelUpdate() {
  if (GetEditStarted()) {
    for (int i = 0; i < fieldCount_; ++i) {
      if (!GetColumnDirty(i)) continue;
      // An emptied recordset has no record to re-read: the mark stays.
      if (GetIsEmpty()) break;
      DispatchScope on(*this);
      (*columnDirtyList_)[static_cast<size_t>(i)] = 0;
      StoreCurrent(i, GetRecordset().Get("Fields", i).Get("Value"));
    }
  }
  TDAODataLink::CancelUpdate();
}

// ------------------------------------------------------------- moves

void TDAOBufferedDataLink::SetCurrentRecordsetPosition(int Value) {
  if (!GetActive()) throw EKorvaneError(kDatalinkNotActive);
  rtl::Variant rs = GetRecordset();
  if (onAddedRecord_ && Value == currentRecordsetPosition_) {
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
  if (Row < 0 || Row > windowRowCount_ - 1) throw EKorvaneError(kInvalidRowValue);
  rtl::Variant rs = GetRecordset();
  if (onAddedRecord_ && Row == currentWindowPosition_) {
    rs.Call("Update");
  } else {
    rs.Put("AbsolutePosition", windowFirst_ + Row);
  }
}

void TDAOBufferedDataLink::SetRequestedWindowRowCount(int Value) {
  if (Value < 0) throw EKorvaneError(kCountMustNotBeNegative);
  requestedWindowRowCount_ = Value;
  Recalculate();
}

void TDAOBufferedDataLink::SetMaxBufferSize(int Value) {
  if (Value < 0) throw EKorvaneError(kSizeMustNotBeNegative);
  maxBufferSize_ = Value;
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
    recalculatePending_ = true;
    return;
  }
  recalculatePending_ = false;
  CalculateWindow();
  if (!onAddedRecord_) CalculateBuffer();
}

void TDAOBufferedDataLink::EditModeChanged() {
  if (recalculatePending_ && !GetEditPending()) Recalculate();
  TDAODataLink::EditModeChanged();
}

// ------------------------------------------------------------- window and buffer

void TDAOBufferedDataLink::CalculateWindow() {
  const int oldCount = windowRowCount_;
  windowRowCount_ = std::min(requestedWindowRowCount_, recordCount_);
  if (windowRowCount_ != oldCount) windowLast_ = -1;
  if (windowRowCount_ == 0) {
    windowFirst_ = -1;
    currentWindowPosition_ = -1;
    windowLast_ = -1;
    return;
  }
  // A window of one row has no room below the current record for a margin.
  const int margin = std::min(margin_, windowRowCount_ - 1);
  if (windowFirst_ == -1) {
    windowFirst_ = currentRecordsetPosition_;
    windowLast_ = -1;
  }
  if (windowLast_ == -1) windowLast_ = windowFirst_ + windowRowCount_ - 1;
  if (windowLast_ > recordCount_ - 1) {
    // Pulled back to end at the last record.
    windowLast_ = recordCount_ - 1;
    windowFirst_ = windowLast_ - (windowRowCount_ - 1);
  }
  if (currentRecordsetPosition_ < windowFirst_) {
    // Moving up: the current record becomes the top row.
    windowFirst_ = currentRecordsetPosition_;
    windowLast_ = windowFirst_ + windowRowCount_ - 1;
  } else if (windowLast_ - margin < currentRecordsetPosition_) {
    // Moving down: the current record becomes the bottom row (one above it with a margin).
    windowLast_ = std::min(currentRecordsetPosition_ + margin, recordCount_ - 1);
    windowFirst_ = windowLast_ - windowRowCount_ + 1;
  }
  currentWindowPosition_ = currentRecordsetPosition_ - windowFirst_;
  // The window is windowRowCount_ rows that all lie among the records.
  assert(windowLast_ - windowFirst_ + 1 == windowRowCount_ && windowLast_ <= recordCount_ - 1);
  // It holds the current record.
  assert(currentRecordsetPosition_ < 0 || (currentWindowPosition_ >= 0 && currentWindowPosition_ < windowRowCount_));
}

void TDAOBufferedDataLink::CalculateBuffer() {
  // The new extent is worked out apart and takes effect only once its rows have been
  // read: a failed read leaves the old buffer and its extent whole.
  // At least the current record is always buffered: it holds the values being typed.
  const int count = std::max({std::min(maxBufferSize_, recordCount_), windowRowCount_, std::min(recordCount_, 1)});
  if (count == 0) {
    bufferRowCount_ = 0;
    bufferFirst_ = -1;
    currentBufferPosition_ = -1;
    bufferLast_ = -1;
    buffer_ = rtl::Variant::Null();
    return;
  }
  int first = bufferFirst_;
  int last = count != bufferRowCount_ ? -1 : bufferLast_;
  bool reread = buffer_.IsNull();
  if (first == -1) {
    first = currentRecordsetPosition_;
    last = -1;
  }
  if (last == -1) {
    last = first + count - 1;
    reread = true;
  }
  if (last > recordCount_ - 1) {
    last = recordCount_ - 1;
    first = last - (count - 1);
    reread = true;
  }
  int low = windowFirst_;
  int high = windowLast_;
  if (windowRowCount_ == 0) low = high = currentRecordsetPosition_;
  if (low < first) {
    // Travelling up: the buffer ends at the window's bottom and reaches upwards.
    first = std::max(0, high - count + 1);
    last = first + count - 1;
    reread = true;
  } else if (high > last) {
    // Travelling down: the buffer starts at the window's top and reaches downwards.
    last = std::min(recordCount_ - 1, low + count - 1);
    first = last - (count - 1);
    reread = true;
  }
  rtl::Variant rows = reread ? ReadRows(first, count) : buffer_;
  bufferFirst_ = first;
  bufferLast_ = last;
  bufferRowCount_ = count;
  currentBufferPosition_ = currentRecordsetPosition_ - bufferFirst_;
  buffer_ = std::move(rows);
  // The buffer lies among the records and holds the whole window.
  assert(bufferFirst_ >= 0 && bufferLast_ - bufferFirst_ + 1 == bufferRowCount_ && bufferLast_ <= recordCount_ - 1);
  assert(windowRowCount_ == 0 || (bufferFirst_ <= windowFirst_ && windowLast_ <= bufferLast_));
  // The current record is always buffered: it holds the values being typed.
  assert(currentRecordsetPosition_ < 0 || (currentBufferPosition_ >= 0 && currentBufferPosition_ < bufferRowCount_));
}

void TDAOBufferedDataLink::RefreshBuffer() {
  if (GetEditPending()) throw EKorvaneError(kCannotRefreshInEditMode);
  if (bufferRowCount_ == 0 || GetDAOData()->GetEmpty()) return;
  // After a deletion the records may end before the buffer does: the buffer is pulled
  // back to end at the last record rather than read from beyond it.
  int records;
  {
    DispatchScope on(*this);
    records = GetRecordset().Get("RecordCount").AsInteger();
  }
  const int count = std::min(bufferRowCount_, records);
  const int first = std::clamp(bufferFirst_, 0, records - count);
  rtl::Variant rows = ReadRows(first, count);
  bufferFirst_ = first;
  bufferRowCount_ = count;
  bufferLast_ = first + count - 1;
  currentBufferPosition_ = currentRecordsetPosition_ - first;
  buffer_ = std::move(rows);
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
      rs.Put("AbsolutePosition", currentRecordsetPosition_);
    } catch (const std::exception&) {
    }
    throw;
  }
  // Reading rows moved the current record: put it back. A buffer refreshed right
  // after the current record was deleted may find its old position beyond the end;
  // the recordset then stays on the last record instead of failing the deletion.
  const int records = rs.Get("RecordCount").AsInteger();
  if (records > 0) rs.Put("AbsolutePosition", std::clamp(currentRecordsetPosition_, 0, records - 1));
  return rows;
}

// ------------------------------------------------------------- cells

void TDAOBufferedDataLink::CheckColumn(int Col) const {
  if (Col < 0 || Col > fieldCount_ - 1) throw EKorvaneError(kInvalidColumnValue);
}

rtl::Variant TDAOBufferedDataLink::GetWindowCell(int Col, int Row) const {
  CheckColumn(Col);
  if (Row < 0 || Row > windowRowCount_ - 1) throw EKorvaneError(kInvalidRowValue);
  if (onAddedRecord_ && Row == windowRowCount_ - 1) return addedRow_.At(Col);
  return buffer_.At(Col, Row + windowFirst_ - bufferFirst_);
}

const rtl::Variant& TDAOBufferedDataLink::CurrentSlot(int i) const {
  if (onAddedRecord_) return addedRow_.At(i);
  return buffer_.At(i, currentBufferPosition_);
}

void TDAOBufferedDataLink::StoreCurrent(int i, const rtl::Variant& Value) {
  if (onAddedRecord_) {
    addedRow_.SetAt(i, Value);
  } else {
    buffer_.SetAt(i, currentBufferPosition_, Value);
  }
}

rtl::Variant TDAOBufferedDataLink::GetCellValue(int Col) const {
  CheckColumn(Col);
  if (currentRecordsetPosition_ == -1) throw EKorvaneError(kNotOnValidRecord);
  try {
    return CurrentSlot(Col);
  } catch (const std::exception&) {
    return rtl::Variant();
  }
}

void TDAOBufferedDataLink::SetCellValue(int Col, const rtl::Variant& Value) {
  CheckColumn(Col);
  if (currentRecordsetPosition_ == -1) throw EKorvaneError(kNotOnValidRecord);
  try {
    if (!suppressEdit_) Edit();
    StoreCurrent(Col, Value);
    (*columnDirtyList_)[static_cast<size_t>(Col)] = 1;
  } catch (const std::exception&) {
    // Nothing is reported; the steps after the failure are skipped.
  }
}

bool TDAOBufferedDataLink::GetColumnDirty(int Col) const {
  return columnDirtyList_ && Col >= 0 && Col < static_cast<int>(columnDirtyList_->size()) &&
         (*columnDirtyList_)[static_cast<size_t>(Col)] != 0;
}

int TDAOBufferedDataLink::ColumnOf(const std::string& Name) const {
  if (!GetActive() || !fieldNamesList_) throw EKorvaneError(kDatalinkNotActive);
  return fieldNamesList_->IndexOf(Name);
}

// ------------------------------------------------------------- per-activation lists

void TDAOBufferedDataLink::CreateColumnDirtyList() {
  columnDirtyList_ = std::make_unique<std::vector<uint8_t>>(static_cast<size_t>(std::max(fieldCount_, 0)), 0);
}

void TDAOBufferedDataLink::DestroyColumnDirtyList() { columnDirtyList_.reset(); }

void TDAOBufferedDataLink::CreateFieldNamesList() {
  auto names = std::make_unique<rtl::TStringList>();
  {
    DispatchScope on(*this);
    rtl::Variant rs = GetRecordset();
    for (int i = 0; i < fieldCount_; ++i) names->Add(rs.Get("Fields", i).Get("Name").AsString());
  }
  fieldNamesList_ = std::move(names);
}

void TDAOBufferedDataLink::DestroyFieldNamesList() { fieldNamesList_.reset(); }

}  // namespace korvane
