// Type descriptions that published properties need beyond the C++ type itself:
// the member names of enumerations, the enum-set type whose stored form is a bit
// layout, and name tables for integer values that forms write as identifiers
// (colours, cursors).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ui {

// Member names of an enumeration whose ordinals run 0 .. Count()-1 in declaration
// order ("btFirst", "btPrior" ...). Forms store enumeration values and set members
// by these names.
class TEnumInfo {
 public:
  TEnumInfo(std::string typeName, std::vector<std::string> names)
      : typeName_(std::move(typeName)), names_(std::move(names)) {}
  const std::string& TypeName() const { return typeName_; }
  int Count() const { return static_cast<int>(names_.size()); }
  // Name of an ordinal; ordinals outside the range give an empty text.
  const std::string& Name(int ordinal) const;
  // Ordinal of a member name (case-insensitive), or -1.
  int Ordinal(std::string_view name) const;

 private:
  std::string typeName_;
  std::vector<std::string> names_;
};

// A set of members of an enumeration E with ordinals below 64; bit i holds the member
// with ordinal i, which is the stored layout.
template <class E>
class TSet {
 public:
  constexpr TSet() = default;
  constexpr TSet(std::initializer_list<E> members) {
    for (E e : members) bits_ |= Bit(e);
  }
  static constexpr TSet FromBits(uint64_t bits) {
    TSet s;
    s.bits_ = bits;
    return s;
  }
  constexpr uint64_t Bits() const { return bits_; }
  constexpr bool Contains(E e) const { return (bits_ & Bit(e)) != 0; }
  constexpr bool Empty() const { return bits_ == 0; }
  constexpr TSet& Include(E e) {
    bits_ |= Bit(e);
    return *this;
  }
  constexpr TSet& Exclude(E e) {
    bits_ &= ~Bit(e);
    return *this;
  }
  constexpr TSet& operator+=(TSet o) {
    bits_ |= o.bits_;
    return *this;
  }
  constexpr TSet& operator-=(TSet o) {
    bits_ &= ~o.bits_;
    return *this;
  }
  friend constexpr TSet operator+(TSet a, TSet b) { return FromBits(a.bits_ | b.bits_); }
  friend constexpr TSet operator-(TSet a, TSet b) { return FromBits(a.bits_ & ~b.bits_); }
  friend constexpr TSet operator*(TSet a, TSet b) { return FromBits(a.bits_ & b.bits_); }
  friend constexpr bool operator==(TSet a, TSet b) { return a.bits_ == b.bits_; }

 private:
  static constexpr uint64_t Bit(E e) { return uint64_t{1} << static_cast<unsigned>(e); }
  uint64_t bits_ = 0;
};

template <class T>
struct IsTSet : std::false_type {};
template <class E>
struct IsTSet<TSet<E>> : std::true_type {};

// Names for some values of an integer property ("clBtnFace" = -16777201): forms
// write a value that has a name as that identifier and accept either form.
class TIdentMap {
 public:
  TIdentMap(std::initializer_list<std::pair<int64_t, std::string>> entries) : entries_(entries) {}
  std::optional<int64_t> ValueOf(std::string_view name) const;  // case-insensitive
  const std::string* NameOf(int64_t value) const;
  // The names with their values, in the order they were given (a designer's list).
  const std::vector<std::pair<int64_t, std::string>>& Entries() const { return entries_; }

 private:
  std::vector<std::pair<int64_t, std::string>> entries_;
};

// ASCII case-insensitive equality, the rule for every name in the component model.
bool SameText(std::string_view a, std::string_view b);
// A valid identifier: a letter or underscore, then letters, digits and underscores.
bool IsValidIdent(std::string_view name);

}  // namespace ui
