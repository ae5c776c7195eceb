// TDAOGrid's columns: rebuilding the list from the recordset, keeping it in step
// with the grid's column widths and moves, and storing it with the form as
// "ColCount", "ColWidths" and "DAOColumns".
#include "grid/DAOGrid.h"
#include "ui/streaming/reader.h"
#include "ui/streaming/writer.h"

namespace korvane {

void TDAOGrid::ResetColumns() {
  TDAODataLink::DispatchScope on(*dataLink_);
  columns_->Clear();
  rtl::Variant rs = dataLink_->GetRecordset();
  for (int i = 0; i < fieldCount_; ++i)
    columns_->AddCol(new TDAOColumn(i, rs.Get("Fields", i).Get("Name").AsString(), DefaultColWidth()));
  SetDefaultColWidth(DefaultColWidth());
}

void TDAOGrid::ColWidthsChanged() {
  ui::TCustomGrid::ColWidthsChanged();
  if (Busy() || !columns_ || columns_->LockWidths) return;
  for (int i = 0; i < columns_->Count() && i + 1 < ColCount(); ++i) columns_->GetCol(i)->Width = ColWidths(i + 1);
}

void TDAOGrid::ColumnMoved(int FromIndex, int ToIndex) {
  // Field indices go with their columns, so the moved column keeps its field.
  if (FromIndex - 1 < columns_->Count() && ToIndex - 1 < columns_->Count()) columns_->Move(FromIndex - 1, ToIndex - 1);
  InvalidateRow(TopRow() + VisibleRowCount());
  TopLeftChanged();
  if (OnColumnMoved) OnColumnMoved(this, FromIndex, ToIndex);
}

void TDAOGrid::DefineProperties(ui::TFiler& Filer) {
  Filer.DefineProperty(
      "ColCount", [this](ui::TReader& r) { ReadColCount(r); }, [this](ui::TWriter& w) { WriteColCount(w); }, true);
  Filer.DefineProperty(
      "ColWidths", [this](ui::TReader& r) { ReadColWidths(r); }, [this](ui::TWriter& w) { WriteColWidths(w); },
      true);
  Filer.DefineProperty(
      "DAOColumns", [this](ui::TReader& r) { ReadColumns(r); }, [this](ui::TWriter& w) { WriteColumns(w); },
      GetActive());
  // The grid stores the widths itself; row heights are not stored.
  SetStoreColWidths(false);
  SetStoreRowHeights(false);
  ui::TCustomGrid::DefineProperties(Filer);
}

void TDAOGrid::ReadColCount(ui::TReader& Reader) { SetColCount(Reader.ReadInteger()); }

void TDAOGrid::WriteColCount(ui::TWriter& Writer) { Writer.WriteInteger(ColCount()); }

void TDAOGrid::ReadColWidths(ui::TReader& Reader) {
  // Exactly one width per column; a longer or shorter list is a read error.
  Reader.ReadListBegin();
  const int count = ColCount();
  for (int i = 0; i < count; ++i) SetColWidths(i, Reader.ReadInteger());
  Reader.ReadListEnd();
}

void TDAOGrid::WriteColWidths(ui::TWriter& Writer) {
  Writer.WriteListBegin();
  for (int i = 0; i < ColCount(); ++i) Writer.WriteInteger(ColWidths(i));
  Writer.WriteListEnd();
}

void TDAOGrid::ReadColumns(ui::TReader& Reader) {
  columns_->Clear();
  Reader.ReadListBegin();
  const int count = ColCount() - 1;
  for (int i = 0; i < count; ++i) {
    std::string title = Reader.ReadString();
    const int field = Reader.ReadInteger();
    const int width = Reader.ReadInteger();
    columns_->AddCol(new TDAOColumn(field, std::move(title), width));
  }
  Reader.ReadListEnd();
}

void TDAOGrid::WriteColumns(ui::TWriter& Writer) {
  Writer.WriteListBegin();
  for (int i = 0; i < ColCount() - 1 && i < columns_->Count(); ++i) {
    const TDAOColumn* c = columns_->GetCol(i);
    Writer.WriteString(c->Title);
    Writer.WriteInteger(c->FieldIndex);
    Writer.WriteInteger(c->Width);
  }
  Writer.WriteListEnd();
}

}  // namespace korvane
