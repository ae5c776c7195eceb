// TDAOColumns: the owning list of the grid's columns.
#include "grid/DAOColumns.h"

namespace korvane {

TDAOColumns::~TDAOColumns() { Clear(); }

void TDAOColumns::Clear() {
  for (void* item : Items()) delete static_cast<TDAOColumn*>(item);
  rtl::TList::Clear();
}

}  // namespace korvane
