// Unit DAOGrid: TDAOGrid, a grid that shows a data control's recordset one row per
// record and one column per field, and edits it in place. Rows come from a buffered
// data link that answers every cell from a buffer read with GetRows; every vertical
// movement (scroll bar, keys, clicking a row) is a navigation request to the
// recordset, and the grid follows the current record when the data control reports
// it. Column order, titles and widths come from the column list, which the grid
// stores with the form as "ColCount", "ColWidths" and "DAOColumns".
#pragma once

#include <array>
#include <memory>
#include <string>

#include "data/DAOData.h"
#include "data/bufflink.h"
#include "grid/DAOColumns.h"
#include "rtl/variant.h"
#include "ui/graphics/image_list.h"
#include "ui/stdctrls/grid.h"

namespace korvane {

enum TDAOGridOption {
  dgEditing,
  dgAlwaysShowEditor,
  dgTitles,
  dgIndicator,
  dgColumnResize,
  dgColLines,
  dgRowLines,
  dgTabs,
  dgRowSelect,
  dgTrack,
};
// Stored as a word with bit n for the n-th member.
using TDAOGridOptions = ui::TSet<TDAOGridOption>;
const ui::TEnumInfo& TDAOGridOptionInfo();
inline constexpr TDAOGridOptions kDefaultDAOGridOptions =
    TDAOGridOptions{dgEditing, dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgTabs};

inline constexpr const char* kCannotUseTableType = "Cannot use table type recordsets with TDAOGrid.";
inline constexpr const char* kCannotSetEditingReadOnly =
    "Cannot set Editing to True when underlying Recordset is read only";
// Texts drawn for fields the grid does not show.
inline constexpr const char* kLongBinaryText = "<Long Binary>";
inline constexpr const char* kMemoText = "<Memo>";
inline constexpr const char* kGUIDText = "<GUID>";

// Width of the indicator column and its glyphs (arrow, I-beam, asterisk).
inline constexpr int kIndicatorWidth = 11;
inline constexpr int kMaxGridFields = 256;

class TDAOGrid : public ui::TCustomGrid {
  KORVANE_PUBLISHED
 public:
  explicit TDAOGrid(ui::TComponent* AOwner);
  ~TDAOGrid() override;

  void Loaded() override;

  // --- Published ---
  TDAOData* GetDataControl() const;
  // "Cannot use table type recordsets with TDAOGrid." for a table-type data control.
  void SetDataControl(TDAOData* Value);
  int GetDefaultColWidth() const { return DefaultColWidth(); }
  // Resets every column to Value, then the indicator column to its own width.
  void SetDefaultColWidth(int Value);
  TDAOGridOptions GetGridOptions() const { return gridOptions_; }
  // "Cannot set Editing to True when underlying Recordset is read only".
  void SetGridOptions(TDAOGridOptions Value);
  int GetMaxBufferSize() const { return maxBufferSize_; }
  void SetMaxBufferSize(int Value) { maxBufferSize_ = Value; }
  TDAOColumns* GetColumns() const { return columns_.get(); }

  ui::TMovedEvent OnColumnMoved;
  ui::TDrawCellEvent OnDrawCell;
  ui::TSelectCellEvent OnSelectCell;
  ui::TNotifyEvent OnTopLeftChanged;

  // --- Public operations ---
  bool GetActive() const;
  // The value of grid cell (ACol, ARow) from the link's window: Null while inactive
  // or when it cannot be read, unassigned for the indicator column.
  rtl::Variant GetCellData(int ACol, int ARow) const;
  // Rebuilds the column list from the recordset's fields.
  void ResetColumns();
  // The recordset field that grid column ACol (>= 1) shows.
  int FieldOfColumn(int ACol) const;

  // --- State, for inspection ---
  TDAOBufferedDataLink* GetDataLink() const { return dataLink_.get(); }
  int GetIndicatorIndex() const { return indicatorIndex_; }
  float GetLastPercentPosition() const { return lastPercentPosition_; }
  int GetFieldCount() const { return fieldCount_; }
  int GetFieldType(int Field) const;
  int GetPendingRow() const { return pendingRow_; }
  bool GetEditingOffAtLoad() const { return editingOffAtLoad_; }
  const ui::TImageList& GetIndicatorImages() const { return *indicatorImages_; }

 protected:
  void DefineProperties(ui::TFiler& Filer) override;
  void DrawCell(int ACol, int ARow, ui::TRect ARect, ui::TGridDrawState AState) override;
  bool SelectCell(int ACol, int ARow) override;
  void ColumnMoved(int FromIndex, int ToIndex) override;
  std::string GetEditText(int ACol, int ARow) override;
  void SetEditText(int ACol, int ARow, const std::string& Value) override;
  void TopLeftChanged() override;
  void ColWidthsChanged() override;
  void KeyDown(uint16_t& Key, ui::TShiftState Shift) override;
  void CMFontChanged(ui::TMessage& Message) override;
  void WMVScroll(ui::TMessage& Message) override;
  void WMSize(ui::TMessage& Message) override;
  // A grid activated before its window existed shows its scroll bar once it has one.
  void CreateWnd() override;

 private:
  // Handlers of the link's events.
  void ActiveChanged(rtl::TObject* Sender);
  void RecordPositionChanged(rtl::TObject* Sender);
  void DataChanged(rtl::TObject* Sender);
  void UpdateChange(rtl::TObject* Sender);
  void RecordAdded(rtl::TObject* Sender);
  void RecordDeleted(rtl::TObject* Sender);
  void EditModeChanged(rtl::TObject* Sender);

  void LoadResources();
  // Left, Right, Home, End and Tab: the move a key asks for, made of a navigation
  // request for the row and a column the grid can select. False when the key asks
  // for nothing the grid does (the base grid or the form may take it).
  bool MoveByKey(uint16_t Key, ui::TShiftState Shift);
  // The first column from 'from' in direction step (1 or -1) that shows a field the
  // grid selects; -1 when there is none.
  int SelectableColumn(int from, int step) const;
  // The thumb position that stands for the current record.
  int ScrollPosition() const;
  void SetVerticalScroll(bool setRange, bool redraw);
  void InvalidateIndicatorStrip();
  // Text of the current cell's field as the recordset holds it, passed to SetEditText
  // with the link's SuppressEdit on.
  void ReloadCurrentCellText(bool fromRecordset);
  bool Busy() const { return IsLoading() || IsDestroying() || destroying_; }
  // Adds the record an empty recordset's editor types into.
  void StartRecordForEditor();

  void ReadColCount(ui::TReader& Reader);
  void WriteColCount(ui::TWriter& Writer);
  void ReadColWidths(ui::TReader& Reader);
  void WriteColWidths(ui::TWriter& Writer);
  void ReadColumns(ui::TReader& Reader);
  void WriteColumns(ui::TWriter& Writer);

  std::unique_ptr<TDAOBufferedDataLink> dataLink_;
  std::unique_ptr<ui::TImageList> indicatorImages_;
  int indicatorIndex_ = 0;                        // 0 arrow, 1 I-beam, 2 asterisk
  std::array<int, kMaxGridFields> fieldTypes_{};  // DAO Type of each field
  float lastPercentPosition_ = 0;
  int fieldCount_ = 0;
  bool editingOffAtLoad_ = false;  // the loaded GridOptions lacked dgEditing
  std::unique_ptr<TDAOColumns> columns_;
  bool deletingRecord_ = false;
  int pendingRow_ = 0;             // grid row to return to after a deletion
  bool selectingRecord_ = false;   // SelectCell is moving the recordset
  int maxBufferSize_ = 128;
  TDAOGridOptions gridOptions_ = kDefaultDAOGridOptions;
  bool destroying_ = false;
  bool startingRecord_ = false;  // the editor's first character is adding a record
};

// Unit initialization: registers TDAOGrid for form files; the finalization removes it.
void DAOGridInitialization();
void DAOGridFinalization();

}  // namespace korvane
