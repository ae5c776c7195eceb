// Building the shown-field lists of the lookup controls from a names text.
#include "lookup/FieldLists.h"

#include <exception>

#include "data/bufflink.h"

namespace korvane {

namespace {

bool Blank(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::string Trimmed(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && Blank(s[b])) ++b;
  while (e > b && Blank(s[e - 1])) --e;
  return s.substr(b, e - b);
}

}  // namespace

std::vector<std::string> SplitFieldNames(const std::string& Names) {
  std::vector<std::string> names;
  std::string rest = Names;
  do {
    const size_t semicolon = rest.find(';');
    std::string name = semicolon == std::string::npos ? rest : rest.substr(0, semicolon);
    rest = semicolon == std::string::npos ? std::string() : rest.substr(semicolon + 1);
    names.push_back(Trimmed(name));
  } while (!rest.empty());
  return names;
}

void TFieldList::AddFields(const rtl::Variant& Recordset, const std::string& Names) {
  for (const std::string& name : SplitFieldNames(Names)) {
    if (name.empty()) continue;
    try {
      fields_.push_back(Recordset.Get("Fields", name));
    } catch (const std::exception&) {
      // Not a field of the list recordset: left out.
    }
  }
}

void TFieldColumnList::AddFieldColumns(const TDAOBufferedDataLink& Link, const std::string& Names) {
  for (const std::string& name : SplitFieldNames(Names)) {
    if (name.empty()) continue;
    try {
      const int column = Link.ColumnOf(name);
      if (column >= 0) columns_.push_back(column);
    } catch (const std::exception&) {
      // The link is not active: nothing to add.
    }
  }
}

}  // namespace korvane
