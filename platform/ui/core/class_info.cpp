// Property tables: lookups, the stored and default rules, and the checked conversions
// of generic values into property types.
#include "ui/core/class_info.h"

#include "ui/core/class_builder.h"
#include "ui/core/component.h"

namespace ui {

// The table is found through the IPublished interface, so objects that do not mix it in, and null
// pointers, give null.
const TClassInfo* ClassInfoOf(const rtl::TObject* obj) {
  auto* pub = dynamic_cast<const IPublished*>(obj);
  return pub ? &pub->GetClassInfo() : nullptr;
}

IPublished* PublishedOf(rtl::TObject* obj) { return dynamic_cast<IPublished*>(obj); }

const char* PropKindName(TPropKind kind) {
  switch (kind) {
    case TPropKind::Integer: return "integer";
    case TPropKind::Boolean: return "Boolean";
    case TPropKind::Enumeration: return "enumeration";
    case TPropKind::Set: return "set";
    case TPropKind::String: return "string";
    case TPropKind::Float: return "float";
    case TPropKind::Char: return "char";
    case TPropKind::Class: return "class";
    case TPropKind::Component: return "component reference";
    case TPropKind::Event: return "event";
    case TPropKind::Variant: return "variant";
  }
  return "unknown";
}

// Which writer counts depends on the kind: Class and Component look at setObject, Event at
// bindHandler, and every other kind at setValue.
bool TPropInfo::IsWritable() const {
  switch (kind) {
    case TPropKind::Class:
    case TPropKind::Component: return static_cast<bool>(setObject);
    case TPropKind::Event: return static_cast<bool>(bindHandler);
    default: return static_cast<bool>(setValue);
  }
}

// A false flag wins over any predicate; Stored(pred) sets the flag to true, so the predicate alone
// decides.
bool TPropInfo::IsStored(const rtl::TObject& obj) const {
  if (!storedFlag) return false;
  return storedPredicate ? storedPredicate(obj) : true;
}

// The comparison runs on the generic form after the kind. Currency floats compare as Currency and
// all other floats as double. Class, Component, Event and Variant properties never count as
// default.
bool TPropInfo::IsDefault(const rtl::TObject& obj) const {
  if (!hasDefault || !getValue) return false;
  rtl::Variant v = getValue(obj);
  switch (kind) {
    case TPropKind::Integer:
    case TPropKind::Enumeration:
    case TPropKind::Set: return v.AsInt64() == defaultValue.AsInt64();
    case TPropKind::Boolean: return v.AsBoolean() == defaultValue.AsBoolean();
    case TPropKind::String:
    case TPropKind::Char: return v.AsString() == defaultValue.AsString();
    case TPropKind::Float:
      if (floatType == TFloatType::Currency) return v.AsCurrency() == defaultValue.AsCurrency();
      return v.AsDouble() == defaultValue.AsDouble();
    default: return false;
  }
}

TClassInfo::TClassInfo(std::string name, const TClassInfo* parent, std::type_index type)
    : name_(std::move(name)), parent_(parent), type_(type) {}

// Rebuilds the list from all_ in its order, so an inherited property that is redeclared or
// republished keeps its inherited position.
void TClassInfo::Publish() {
  published_.clear();
  for (const auto& p : all_) {
    if (p->published) published_.push_back(p.get());
  }
}

// The walk starts at this table, so a class inherits from itself. Tables are compared by address,
// not by name.
bool TClassInfo::InheritsFrom(const TClassInfo& other) const {
  for (const TClassInfo* c = this; c; c = c->parent_) {
    if (c == &other) return true;
  }
  return false;
}

// Only published properties are searched; unpublished ones are reachable through AllProperties.
const TPropInfo* TClassInfo::FindProperty(std::string_view name) const {
  for (const TPropInfo* p : published_) {
    if (SameText(p->name, name)) return p;
  }
  return nullptr;
}

// methods_ already holds the parent's methods, with redeclared ones replaced in place, so one
// search covers the ancestors.
const TMethodInfo* TClassInfo::FindMethod(std::string_view name) const {
  for (const auto& m : methods_) {
    if (SameText(m.name, name)) return &m;
  }
  return nullptr;
}

const TFieldInfo* TClassInfo::FindField(std::string_view name) const {
  for (const auto& f : fields_) {
    if (SameText(f.name, name)) return &f;
  }
  return nullptr;
}

// factory_ is set only for component classes that are not abstract and can be constructed from an
// owner.
TComponent* TClassInfo::CreateComponent(TComponent* owner) const {
  if (!factory_) throw EPropertyError("Cannot create an instance of abstract class " + name_);
  return factory_(owner);
}

namespace detail {

// lo is signed and hi unsigned so that both ends of every integral type fit. A negative value
// skips the hi test. For uint8_t (0..255), 300 fails hi and -1 fails lo.
int64_t CheckedInteger(const rtl::Variant& v, int64_t lo, uint64_t hi, const std::string& prop) {
  int64_t i = v.AsInt64();
  bool fits = i >= lo && (i < 0 || static_cast<uint64_t>(i) <= hi);
  if (!fits) throw EPropertyError(rtl::Format("%lld is out of range for property %s", static_cast<long long>(i), prop.c_str()));
  return i;
}

// A string is looked up as a member name and a number is taken as the ordinal. Any result outside
// 0..Count-1 raises.
int32_t CheckedOrdinal(const rtl::Variant& v, const TEnumInfo& info, const std::string& prop) {
  int64_t i = v.IsString() ? info.Ordinal(v.AsString()) : v.AsInt64();
  if (i < 0 || i >= info.Count()) {
    throw EPropertyError("Invalid value " + v.AsString() + " for property " + prop + " of type " + info.TypeName());
  }
  return static_cast<int32_t>(i);
}

// With Count 3 the mask is (1<<3)-1 = 0b111, so bits 0b1000 are rejected. At 64 or more members
// the shift is avoided and every bit is allowed.
uint64_t CheckedSetBits(const rtl::Variant& v, const TEnumInfo& info, const std::string& prop) {
  auto bits = static_cast<uint64_t>(v.AsInt64());
  uint64_t allowed = info.Count() >= 64 ? ~uint64_t{0} : (uint64_t{1} << info.Count()) - 1;
  if ((bits & ~allowed) != 0) throw EPropertyError("Invalid set value for property " + prop);
  return bits;
}

// Ordinals 0..255 become the byte, so 65 gives 'A'. A string must be exactly one byte long, which
// rejects multi-byte UTF-8 characters.
char CheckedChar(const rtl::Variant& v, const std::string& prop) {
  if (v.IsOrdinal()) {
    int64_t c = v.AsInt64();
    if (c < 0 || c > 255) throw EPropertyError("Invalid character value for property " + prop);
    return static_cast<char>(c);
  }
  std::string s = v.AsString();
  if (s.size() != 1) throw EPropertyError("Property " + prop + " needs exactly one character");
  return s[0];
}

// componentClass is set only for Component properties, so for a Class property the message uses
// the generic phrase. The caller passes only non-null values.
void ThrowWrongClass(const TPropInfo& prop, const rtl::TObject* value) {
  std::string expected = prop.componentClass ? prop.componentClass().Name() : std::string("the property's class");
  throw EPropertyError("Invalid property value: " + prop.name + " needs " + expected + ", not " + value->ClassName());
}

}  // namespace detail
}  // namespace ui
