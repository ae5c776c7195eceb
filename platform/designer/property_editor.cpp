// The base property editor and the integer and string editors.
#include "designer/property_editor.h"

#include <utility>

#include "rtl/classes.h"
#include "rtl/exceptions.h"
#include "ui/core/property_access.h"

namespace designer {

// Names are in the declaration order of TPropertyAttribute, so ordinal i names enumerator i:
// Name(3) is "paMultiSelect".
const ui::TEnumInfo PropertyAttributeInfo("TPropertyAttribute",
                                          {"paValueList", "paSubProperties", "paDialog", "paMultiSelect",
                                           "paAutoUpdate", "paSortList", "paReadOnly", "paRevertable"});

TPropertyEditor::TPropertyEditor(IFormDesigner* designer, std::vector<ui::TPersistent*> components,
                                 const ui::TPropInfo& prop)
    : designer_(designer), components_(std::move(components)), prop_(&prop) {
  // Rejecting an empty selection is what lets GetVarValue, GetObjectValue and AllEqual use front()
  // without checks.
  if (components_.empty()) throw EPropertyError("A property editor needs at least one component");
}

TPropertyEditor::~TPropertyEditor() = default;

TPropertyAttributes TPropertyEditor::GetAttributes() const { return {paMultiSelect, paRevertable}; }

std::string TPropertyEditor::GetName() const { return prop_->name; }

std::string TPropertyEditor::GetValue() const { return "(unknown)"; }

void TPropertyEditor::SetValue(const std::string&) {}

void TPropertyEditor::GetValues(const TGetStrProc&) {}

void TPropertyEditor::Edit() {}

ui::TPersistent* TPropertyEditor::GetComponent(int index) const {
  // Valid indexes are 0..PropCount()-1; an index equal to PropCount raises.
  if (index < 0 || index >= PropCount()) throw rtl::EListError(rtl::Format("List index out of bounds (%d)", index));
  return components_[static_cast<size_t>(index)];
}

void TPropertyEditor::Modified() {
  if (designer_) designer_->Modified();
}

namespace {

void RequireWritable(const ui::TPropInfo& p, bool objectKind) {
  // Class and Component kinds write through setObject, every other kind through setValue; a
  // missing setter means read-only.
  bool writable = objectKind ? static_cast<bool>(p.setObject) : static_cast<bool>(p.setValue);
  if (!writable) throw EPropertyError("Property " + p.name + " is read-only");
}

}  // namespace

rtl::Variant TPropertyEditor::GetVarValue() const { return prop_->getValue(*components_.front()); }

void TPropertyEditor::SetVarValue(const rtl::Variant& value) {
  // The read-only check comes before the loop, so a refused write changes no component.
  RequireWritable(*prop_, false);
  // Writes every selected component, then reports one modification rather than one per component.
  for (ui::TPersistent* c : components_) prop_->setValue(*c, value);
  Modified();
}

int64_t TPropertyEditor::GetOrdValue() const { return GetVarValue().AsInt64(); }

void TPropertyEditor::SetOrdValue(int64_t value) {
  switch (prop_->kind) {
    // Booleans store any non-zero value as true (2 becomes true), enumerations are narrowed to 32
    // bits, and everything else is stored as a 64-bit integer.
    case ui::TPropKind::Boolean: SetVarValue(rtl::Variant(value != 0)); break;
    case ui::TPropKind::Enumeration: SetVarValue(rtl::Variant(static_cast<int32_t>(value))); break;
    default: SetVarValue(rtl::Variant(value)); break;
  }
}

std::string TPropertyEditor::GetStrValue() const { return GetVarValue().AsString(); }

void TPropertyEditor::SetStrValue(const std::string& value) { SetVarValue(rtl::Variant(value)); }

double TPropertyEditor::GetFloatValue() const { return GetVarValue().AsDouble(); }

void TPropertyEditor::SetFloatValue(double value) {
  // The stored variant type follows the declared float type: Single narrows to float, Currency
  // converts through Variant::AsCurrency, and Date wraps the number as a DateTime.
  switch (prop_->floatType) {
    case ui::TFloatType::Single: SetVarValue(rtl::Variant(static_cast<float>(value))); break;
    case ui::TFloatType::Currency: SetVarValue(rtl::Variant(rtl::Variant(value).AsCurrency())); break;
    case ui::TFloatType::Date: SetVarValue(rtl::Variant(rtl::DateTime{value})); break;
    case ui::TFloatType::Extended: SetVarValue(rtl::Variant(value)); break;
  }
}

rtl::TObject* TPropertyEditor::GetObjectValue() const {
  return prop_->getObject ? prop_->getObject(*components_.front()) : nullptr;
}

void TPropertyEditor::SetObjectValue(rtl::TObject* value) {
  RequireWritable(*prop_, true);
  for (ui::TPersistent* c : components_) prop_->setObject(*c, value);
  Modified();
}

bool TPropertyEditor::AllEqual() const {
  // A single component always agrees with itself.
  if (components_.size() < 2) return true;
  // Object properties compare by identity: two components referring to distinct but equal objects
  // count as different.
  if (prop_->kind == ui::TPropKind::Class || prop_->kind == ui::TPropKind::Component) {
    rtl::TObject* first = GetObjectValue();
    for (size_t i = 1; i < components_.size(); ++i) {
      if (prop_->getObject(*components_[i]) != first) return false;
    }
    return true;
  }
  // Other kinds compare their formatted text, so values that format alike count as equal.
  std::string first = ui::FormatPropertyText(*components_.front(), *prop_);
  for (size_t i = 1; i < components_.size(); ++i) {
    if (ui::FormatPropertyText(*components_[i], *prop_) != first) return false;
  }
  return true;
}

// Integer ----------------------------------------------------------------------------

std::string TIntegerProperty::GetValue() const { return std::to_string(GetOrdValue()); }

void TIntegerProperty::SetValue(const std::string& value) {
  int64_t v = 0;
  // Leading and trailing blanks are trimmed before parsing; the error message quotes the text as
  // typed.
  if (!rtl::TryStrToInt64(rtl::Trim(value), v)) {
    throw EPropertyError(rtl::QuotedStr(value) + " is not a valid integer value");
  }
  SetOrdValue(v);
}

// String -----------------------------------------------------------------------------

TPropertyAttributes TStringProperty::GetAttributes() const { return {paMultiSelect, paRevertable}; }

std::string TStringProperty::GetValue() const { return GetStrValue(); }

// Stored exactly as typed, without trimming.
void TStringProperty::SetValue(const std::string& value) { SetStrValue(value); }

}  // namespace designer
