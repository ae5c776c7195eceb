// Enumeration member names, integer name tables and the name rules of the model.
#include "ui/core/type_info.h"

namespace ui {

namespace {
// Only A-Z are folded, so bytes of UTF-8 sequences pass unchanged and non-ASCII letters compare
// case-sensitively.
char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
bool IsIdentStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsIdentChar(char c) { return IsIdentStart(c) || (c >= '0' && c <= '9'); }
}  // namespace

bool SameText(std::string_view a, std::string_view b) {
  // Folding never changes the length, so texts of different sizes can never be equal.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

// The empty name and names starting with a digit fail ("1a" false, "_1" true); a dot is not an
// identifier character, so "Form1.Edit1" is not valid.
bool IsValidIdent(std::string_view name) {
  if (name.empty() || !IsIdentStart(name[0])) return false;
  for (char c : name) {
    if (!IsIdentChar(c)) return false;
  }
  return true;
}

const std::string& TEnumInfo::Name(int ordinal) const {
  // A static empty string lets an out-of-range ordinal still return a reference.
  static const std::string none;
  if (ordinal < 0 || ordinal >= Count()) return none;
  return names_[static_cast<size_t>(ordinal)];
}

// A linear scan; with duplicate names the lowest ordinal wins.
int TEnumInfo::Ordinal(std::string_view name) const {
  for (size_t i = 0; i < names_.size(); ++i) {
    if (SameText(names_[i], name)) return static_cast<int>(i);
  }
  return -1;
}

// The first matching entry wins; NameOf likewise gives the first name listed for a value.
std::optional<int64_t> TIdentMap::ValueOf(std::string_view name) const {
  for (const auto& [value, n] : entries_) {
    if (SameText(n, name)) return value;
  }
  return std::nullopt;
}

const std::string* TIdentMap::NameOf(int64_t value) const {
  for (const auto& [v, n] : entries_) {
    if (v == value) return &n;
  }
  return nullptr;
}

}  // namespace ui
