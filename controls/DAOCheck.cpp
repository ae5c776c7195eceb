// TDAOCheckBox: construction, the property table, the state from the field, the
// user's toggle and the write-back; the value lists.
#include "controls/DAOCheck.h"

#include "controls/StandardProperties.h"
#include "engine/DaoConst.h"
#include "ui/core/class_builder.h"

namespace korvane {

namespace {

// Decodes one UTF-8 code point at i (advancing i); a bad byte stands for itself.
char32_t NextCodePoint(const std::string& s, size_t& i) {
  // Example: "é" is C3 A9. The lead C3 gives extra 1 and cp 0x03, then (0x03 << 6) | 0x29 = 0xE9.
  // A lone continuation byte such as 0x80 gets extra 0 and returns 0x80.
  auto b = static_cast<unsigned char>(s[i++]);
  int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
  char32_t cp = extra == 3 ? (b & 0x07) : extra == 2 ? (b & 0x0F) : extra == 1 ? (b & 0x1F) : b;
  // A truncated sequence stops at the string's end or at a non-continuation byte. That byte is
  // left for the next call.
  for (int k = 0; k < extra && i < s.size(); ++k) {
    auto c = static_cast<unsigned char>(s[i]);
    if ((c & 0xC0) != 0x80) break;
    cp = (cp << 6) | (c & 0x3F);
    ++i;
  }
  return cp;
}

// Lower case of the Latin, Latin-1, Greek and Cyrillic capitals.
char32_t FoldCase(char32_t c) {
  if (c >= U'A' && c <= U'Z') return c + 32;
  // Latin-1 capitals move up 32, for example 0xC1 to 0xE1. 0xD7 is left as is.
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
  // In this range capitals sit at even code points with the small letter right after, for example
  // 0x100 to 0x101.
  if (c >= 0x100 && c <= 0x17F && (c % 2) == 0) return c + 1;
  if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 32;
  if (c >= 0x410 && c <= 0x42F) return c + 32;
  // These capitals are 80 above their small letters, for example 0x401 to 0x451.
  if (c >= 0x400 && c <= 0x40F) return c + 80;
  return c;
}

bool SameTextIgnoringCase(const std::string& a, const std::string& b) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (FoldCase(NextCodePoint(a, i)) != FoldCase(NextCodePoint(b, j))) return false;
  }
  // Both strings must be used up, so "ab" against "abc" is false.
  return i == a.size() && j == b.size();
}

// The text before the first ";" (the whole list when there is none).
std::string FirstItem(const std::string& list) { return list.substr(0, list.find(';')); }

}  // namespace

std::vector<std::string> SplitValueList(const std::string& list) {
  std::vector<std::string> items;
  size_t start = 0;
  while (start < list.size()) {
    size_t semi = list.find(';', start);
    if (semi == std::string::npos) {
      items.push_back(list.substr(start));
      break;
    }
    items.push_back(list.substr(start, semi - start));
    start = semi + 1;
  }
  return items;
}

bool MatchesValueList(const std::string& text, const std::string& list) {
  // An empty list has no items, so it matches nothing, not even an empty text.
  for (const auto& item : SplitValueList(list)) {
    if (SameTextIgnoringCase(text, item)) return true;
  }
  return false;
}

const ui::TClassInfo& TDAOCheckBox::ClassInfo() {
  static const ui::TClassInfo info =
      ui::TClassBuilder<TDAOCheckBox>("TDAOCheckBox", &ui::TCustomCheckBox::ClassInfo())
          .With(TStandardProperties({"OnDblClick"}))
          .Republish({"Alignment", "AllowGrayed", "Caption"})
          .With(FieldBindingProperties)
          .Republish("Color")
          .Default(ui::clWindow)
          .Republish("ParentColor")
          .Default(true)
          .Property("ReadOnly", &TDAOCheckBox::GetReadOnly, &TDAOCheckBox::SetReadOnly)
          .Default(false)
          .Republish("TabStop")
          .Default(true)
          .Property("ValueChecked", &TDAOCheckBox::GetValueChecked, &TDAOCheckBox::SetValueCheck)
          .Property("ValueUnchecked", &TDAOCheckBox::GetValueUnchecked, &TDAOCheckBox::SetValueUncheck)
          .Build();
  return info;
}

TDAOCheckBox::TDAOCheckBox(ui::TComponent* AOwner) : ui::TCustomCheckBox(AOwner), binding_(*this) {
  // No activation handler of its own: activation redisplays like every other event.
  binding_.Wire({.Activated = nullptr,
                 .Display = [this] { DataChanged(nullptr); },
                 .WriteBack = [this] { UpdateData(nullptr); }});
}

TDAOCheckBox::~TDAOCheckBox() = default;

void TDAOCheckBox::SetValueCheck(const std::string& Value) {
  valueChecked_ = Value;
  // Redisplays at once, so changing the list updates the shown state.
  DataChanged(nullptr);
}

void TDAOCheckBox::SetValueUncheck(const std::string& Value) {
  valueUnchecked_ = Value;
  DataChanged(nullptr);
}

ui::TCheckBoxState TDAOCheckBox::GetCheckBoxState() {
  // The guard is held over every return below, including the catch.
  TFieldBinding::UpdatingDisplay updating(binding_);
  if (!binding_.Active()) return ui::cbGrayed;
  try {
    rtl::Variant v = binding_.Link().GetFieldValue();
    if (v.IsEmptyOrNull()) return ui::cbGrayed;
    // A boolean field never looks at the value lists.
    if (binding_.CurrentFieldType() == dbBoolean) {
      bool b = v.AsBoolean();
      return b ? ui::cbChecked : ui::cbUnchecked;
    }
    std::string text = rtl::VarToStr(v);
    // The checked list is tested first, so a text found in both lists shows checked.
    if (MatchesValueList(text, valueChecked_)) return ui::cbChecked;
    if (MatchesValueList(text, valueUnchecked_)) return ui::cbUnchecked;
    return ui::cbGrayed;
  } catch (...) {
    return ui::cbGrayed;
  }
}

void TDAOCheckBox::DataChanged(rtl::TObject*) {
  SetState(GetCheckBoxState());
  Invalidate();
}

void TDAOCheckBox::Toggle() {
  // A read-only box returns before the base toggle, so neither the state changes nor an edit
  // starts.
  if (binding_.ReadOnly()) return;
  ui::TCustomCheckBox::Toggle();
  // Called after the base toggle, so the new state is already set when the edit starts.
  binding_.UserChanged();
}

void TDAOCheckBox::UpdateData(rtl::TObject*) {
  if (binding_.CurrentFieldType() == dbBoolean) {
    // A boolean field gets true only when checked. Grayed writes false.
    binding_.WriteValue(rtl::Variant(State() == ui::cbChecked));
    return;
  }
  switch (State()) {
    case ui::cbChecked:
      // Only the first item is written back. For example, "Yes;True" writes "Yes", and an empty
      // list writes an empty text.
      binding_.WriteValue(rtl::Variant(FirstItem(valueChecked_)));
      break;
    case ui::cbUnchecked:
      binding_.WriteValue(rtl::Variant(FirstItem(valueUnchecked_)));
      break;
    case ui::cbGrayed:
      binding_.WriteValue(rtl::Variant(std::string()));
      break;
  }
}

}  // namespace korvane
