// Unit bufflink: TDAOBufferedDataLink, the data link of controls that show many
// records at once. It keeps a window (the rows the control shows, around the current
// record), a larger buffer of rows read with one GetRows call, from which every cell
// of the window is answered, and the current record's pending values with a dirty
// mark per column. A record being added is held apart in a one-row array and shown
// as one extra row after the last record. Positions are zero-based AbsolutePosition
// values, -1 for none.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/DAODataLink.h"
#include "rtl/classes.h"
#include "rtl/variant.h"

namespace korvane {

// The link's error messages.
inline constexpr const char* kDatalinkNotActive = "Datalink not active";
inline constexpr const char* kInvalidRowValue = "Invalid row value";
inline constexpr const char* kInvalidColumnValue = "Invalid column value";
inline constexpr const char* kSizeMustNotBeNegative = "Size must be greater than or equal to zero";
inline constexpr const char* kCountMustNotBeNegative = "Count must be greater than or equal to zero";
inline constexpr const char* kCannotRefreshInEditMode = "Can not refresh data buffer when in edit mode";
inline constexpr const char* kNotOnValidRecord = "Recordset not on a valid record";

class TDAOBufferedDataLink : public TDAODataLink {
  KORVANE_PUBLISHED
 public:
  TDAOBufferedDataLink();
  ~TDAOBufferedDataLink() override;

  // --- Notifications this link handles itself ---
  void ActiveChanged() override;
  void RecordAdded() override;
  void RecordPositionChanged() override;
  void RecordValuesChanged() override;
  void CancelUpdate() override;
  void UpdateData() override;
  // Re-reads the cells it did not write for the failed save; the written ones stay.
  void ShowOtherUsersValues(bool Wrote) override;
  // Recalculates window and buffer put off while an edit was pending.
  void EditModeChanged() override;

  // --- Positions and counts (as of the last position notification) ---
  int GetRecordCount() const { return recordCount_; }
  int GetCurrentRecordsetPosition() const { return currentRecordsetPosition_; }
  // Moves the recordset to absolute position Value (a navigation request unless the
  // caller has switched InternalDispatch on). "Datalink not active".
  void SetCurrentRecordsetPosition(int Value);
  int GetCurrentWindowPosition() const { return currentWindowPosition_; }
  // Moves the recordset to window row Row. "Datalink not active", "Invalid row value".
  void SetCurrentWindowPosition(int Row);

  int GetWindowFirst() const { return windowFirst_; }
  int GetWindowLast() const { return windowLast_; }
  int GetWindowRowCount() const { return windowRowCount_; }
  int GetRequestedWindowRowCount() const { return requestedWindowRowCount_; }
  // "Count must be greater than or equal to zero". While an edit is pending the
  // window and buffer keep their extent until the edit ends.
  void SetRequestedWindowRowCount(int Value);
  int GetBufferFirst() const { return bufferFirst_; }
  int GetBufferLast() const { return bufferLast_; }
  int GetBufferRowCount() const { return bufferRowCount_; }
  int GetCurrentBufferPosition() const { return currentBufferPosition_; }
  int GetMaxBufferSize() const { return maxBufferSize_; }
  // "Size must be greater than or equal to zero". Put off like the window's count
  // while an edit is pending.
  void SetMaxBufferSize(int Value);
  int GetFieldCount() const { return fieldCount_; }
  bool GetMargin() const { return margin_ == 1; }
  void SetMargin(bool Value) { margin_ = Value ? 1 : 0; }
  bool GetSuppressEdit() const { return suppressEdit_; }
  void SetSuppressEdit(bool Value) { suppressEdit_ = Value; }
  bool GetOnAddedRecord() const { return onAddedRecord_; }
  bool GetAddPending() const { return addPending_; }
  bool GetActivationPending() const { return activationPending_; }
  // The recordset is editing or adding a record (its EditMode is not dbEditNone).
  bool GetEditPending();
  // The rows read by the last GetRows ([field, buffer row]); Null when invalid.
  const rtl::Variant& GetBuffer() const { return buffer_; }
  // The values of the record being added ([field]); Null when none.
  const rtl::Variant& GetAddedRow() const { return addedRow_; }
  // Whether field Col of the current record holds a value not yet sent to the
  // recordset; false while inactive or for a column outside the fields.
  bool GetColumnDirty(int Col) const;
  // The fields' names in field order; null while inactive.
  const rtl::TStringList* GetFieldNamesList() const { return fieldNamesList_.get(); }

  // --- Cells ---
  // Field Col of window row Row. "Invalid column value", "Invalid row value".
  rtl::Variant GetWindowCell(int Col, int Row) const;
  // Field Col of the current record. "Invalid column value", "Recordset not on a
  // valid record"; a failure reading the buffer gives an unassigned value.
  rtl::Variant GetCellValue(int Col) const;
  // Writes field Col of the current record into the buffer, starting an edit unless
  // SuppressEdit; the column is marked. Failures after the checks are swallowed.
  void SetCellValue(int Col, const rtl::Variant& Value);
  // Index of the field called Name (letter case ignored), -1 if none. "Datalink not active".
  int ColumnOf(const std::string& Name) const;

  // --- Window and buffer ---
  void CalculateWindow();
  void CalculateBuffer();
  // Reads the buffer's rows again. "Can not refresh data buffer when in edit mode";
  // a failed read keeps the rows the buffer held.
  void RefreshBuffer();

  void CreateColumnDirtyList();
  void DestroyColumnDirtyList();
  void CreateFieldNamesList();
  void DestroyFieldNamesList();

 private:
  // Positions -1, counts 0, no buffer and no added row.
  void ClearWindowAndBuffer();
  // Stores a value into the current record's slot of field i (AddedRow or Buffer).
  void StoreCurrent(int i, const rtl::Variant& Value);
  const rtl::Variant& CurrentSlot(int i) const;
  void CheckColumn(int Col) const;
  // CalculateWindow and CalculateBuffer now, or once the pending edit ends.
  void Recalculate();
  // Count rows from position First with one GetRows, the current record put back
  // afterwards; Null for no rows or an empty recordset.
  // "Can not refresh data buffer when in edit mode".
  rtl::Variant ReadRows(int First, int Count);

  bool activationPending_ = false;
  int windowFirst_ = -1;
  int windowLast_ = -1;
  int windowRowCount_ = 0;
  int currentWindowPosition_ = -1;
  int requestedWindowRowCount_ = 0;
  int fieldCount_ = 0;
  int margin_ = 0;  // rows kept visible below the current record when moving down (0 or 1)
  std::unique_ptr<std::vector<uint8_t>> columnDirtyList_;  // 1 = written, not yet sent
  std::vector<uint8_t> sentColumns_;  // the marks the last UpdateData sent to the recordset
  std::unique_ptr<rtl::TStringList> fieldNamesList_;
  int currentRecordsetPosition_ = -1;
  int recordCount_ = 0;
  rtl::Variant buffer_ = rtl::Variant::Null();
  int bufferFirst_ = -1;
  int bufferLast_ = -1;
  int bufferRowCount_ = 0;
  int currentBufferPosition_ = -1;
  int maxBufferSize_ = 128;
  rtl::Variant addedRow_ = rtl::Variant::Null();
  bool onAddedRecord_ = false;
  bool addPending_ = false;  // RecordAdded seen; the next position lands on the new record
  bool suppressEdit_ = false;
  bool recalculatePending_ = false;  // a size change arrived while an edit was pending
};

}  // namespace korvane
