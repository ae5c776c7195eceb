// The grid's column model: TDAOColumn (the field a data column shows, its title and
// its width) and TDAOColumns, the ordered list of them that the grid owns, stores
// with the form and keeps in step with its own column widths and moves.
#pragma once

#include <string>

#include "rtl/classes.h"

namespace korvane {

class TDAOColumn : public rtl::TObject {
 public:
  TDAOColumn(int FieldIndex, std::string Title, int Width)
      : FieldIndex(FieldIndex), Title(std::move(Title)), Width(Width) {}
  int FieldIndex;     // zero-based index of the recordset field shown
  std::string Title;  // text of the title row
  int Width;          // width of the grid column in pixels
};

// Entry i describes grid column i + 1 (grid column 0 is the indicator). The list owns
// its columns.
class TDAOColumns : public rtl::TList {
 public:
  TDAOColumns() = default;
  ~TDAOColumns() override;
  TDAOColumns(const TDAOColumns&) = delete;
  TDAOColumns& operator=(const TDAOColumns&) = delete;

  // Entry Index; an index outside the list raises the list's index error.
  TDAOColumn* GetCol(int Index) const { return static_cast<TDAOColumn*>(Get(Index)); }
  // Appends a column the list then owns.
  int AddCol(TDAOColumn* Column) { return Add(Column); }
  // Frees every column, then empties the list.
  void Clear();

  // While true, changes of the grid's column widths are not copied into the columns.
  bool LockWidths = false;
};

}  // namespace korvane
