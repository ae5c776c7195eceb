// TFieldList and TFieldColumnList: the two parallel lists of a lookup control's shown
// fields, built from one ";"-separated names text. TFieldList holds the list
// recordset's field objects, TFieldColumnList the buffer column of each in the list
// link's field order. Names that are not fields of the list recordset are left out of
// both, so the lists keep the same length and order.
#pragma once

#include <string>
#include <vector>

#include "rtl/variant.h"

namespace korvane {

class TDAOBufferedDataLink;

// The names of a names text: split at each ";", blanks and control characters
// trimmed from each name. An empty text gives one empty name; a trailing ";" adds none.
std::vector<std::string> SplitFieldNames(const std::string& Names);

class TFieldList {
 public:
  // Adds Recordset.Fields(name) for each name of Names; a name the recordset does not
  // know (or an empty one) is skipped silently.
  void AddFields(const rtl::Variant& Recordset, const std::string& Names);
  void Add(const rtl::Variant& Field) { fields_.push_back(Field); }
  // A copy of entry i (std::out_of_range outside the list).
  rtl::Variant GetField(int i) const { return fields_.at(static_cast<size_t>(i)); }
  int GetCount() const { return static_cast<int>(fields_.size()); }
  // Releases every field reference.
  void Clear() { fields_.clear(); }

 private:
  std::vector<rtl::Variant> fields_;  // DAO field objects, owned references
};

class TFieldColumnList {
 public:
  // Adds Link.ColumnOf(name) for each name of Names; names ColumnOf does not find, or
  // fails on, are skipped.
  void AddFieldColumns(const TDAOBufferedDataLink& Link, const std::string& Names);
  int GetFieldColumn(int i) const { return columns_.at(static_cast<size_t>(i)); }
  int GetCount() const { return static_cast<int>(columns_.size()); }
  void Clear() { columns_.clear(); }

 private:
  std::vector<int> columns_;
};

}  // namespace korvane
