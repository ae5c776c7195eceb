// TConstProperty: the constant list, its shown texts and the matching of entries.
#include "design/CnstProp.h"

#include <cstdint>

#include "rtl/variant.h"

namespace korvane {

namespace {

// A constant's value travels as its list entry's object, never dereferenced.
rtl::TObject* ValueObject(int value) { return reinterpret_cast<rtl::TObject*>(static_cast<intptr_t>(value)); }
// ObjectValue undoes ValueObject through intptr_t, so a constant stored with value 5 reads back as
// 5.
int ObjectValue(const rtl::TObject* object) { return static_cast<int>(reinterpret_cast<intptr_t>(object)); }

// Only the space character is stripped, at both ends.
std::string TrimSpaces(const std::string& s) {
  size_t first = s.find_first_not_of(' ');
  // An empty or all-space text gives an empty string rather than a substring.
  if (first == std::string::npos) return {};
  size_t last = s.find_last_not_of(' ');
  return s.substr(first, last - first + 1);
}

// Entries are compared ignoring letter case and surrounding spaces, so " abc " matches "ABC".
std::string Comparable(const std::string& s) { return rtl::UpperCase(TrimSpaces(s)); }

}  // namespace

TConstProperty::~TConstProperty() = default;

std::string TConstProperty::GetFormatStr() const { return "%d"; }

std::string TConstProperty::FormatNumber(int Value) const { return rtl::Format(GetFormatStr().c_str(), Value); }

void TConstProperty::LoadConstList(const std::vector<int>& Values, const std::vector<std::string>& Names) {
  // Mismatched lengths are refused before any list is built, so the previous list and count stay
  // as they were.
  if (Values.size() != Names.size()) {
    throw rtl::EListError(rtl::Format("List index out of bounds (%d)", static_cast<int>(Names.size())));
  }
  auto list = std::make_unique<rtl::TStringList>();
  for (size_t i = 0; i < Values.size(); ++i) list->AddObject(Names[i], ValueObject(Values[i]));
  constList_ = std::move(list);
  // count_ caches the entry count; zero makes GetAttributes, GetValue and SetValue fall back to
  // the plain integer property.
  count_ = constList_->Count();
}

int TConstProperty::ConstValue(int Index) const { return ObjectValue(constList_->GetObject(Index)); }

std::string TConstProperty::MakeConstStr(int Index) const {
  // With the default "%d" format, value 3 named "Name" is shown as "3 - Name".
  return FormatNumber(ConstValue(Index)) + " - " + constList_->Get(Index);
}

designer::TPropertyAttributes TConstProperty::GetAttributes() const {
  if (count_ == 0) return designer::TIntegerProperty::GetAttributes();
  return {designer::paValueList, designer::paMultiSelect, designer::paRevertable};
}

std::string TConstProperty::GetValue() const {
  if (count_ == 0) return designer::TIntegerProperty::GetValue();
  int64_t value = GetOrdValue();
  for (int i = 0; i < count_; ++i) {
    // When two constants share a value, the first one in the list is shown.
    if (ConstValue(i) == value) return MakeConstStr(i);
  }
  // A value that matches no constant is shown as its bare number.
  return FormatNumber(static_cast<int>(value));
}

void TConstProperty::GetValues(const designer::TGetStrProc& proc) {
  for (int i = 0; i < count_; ++i) proc(MakeConstStr(i));
}

void TConstProperty::SetValue(const std::string& value) {
  if (count_ == 0) {
    designer::TIntegerProperty::SetValue(value);
    return;
  }
  int64_t number = 0;
  if (rtl::TryStrToInt64(rtl::Trim(value), number)) {
    // A number names only itself: one that is no constant is refused.
    for (int i = 0; i < count_; ++i) {
      if (ConstValue(i) == number) {
        SetOrdValue(number);
        return;
      }
    }
  } else {
    // Text may be the full "3 - Name" form that GetValues offers, or the bare name alone.
    std::string entry = Comparable(value);
    for (int i = 0; i < count_; ++i) {
      if (entry == Comparable(MakeConstStr(i)) || entry == Comparable(constList_->Get(i))) {
        SetOrdValue(ConstValue(i));
        return;
      }
    }
  }
  // Text that matches no entry, and a number that is no constant, both end here.
  throw designer::EPropertyError("Invalid value: " + value);
}

}  // namespace korvane
