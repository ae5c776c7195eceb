// Default property editors, one per kind of published property.
#include "designer/default_editors.h"

#include <memory>

#include "rtl/classes.h"
#include "rtl/exceptions.h"
#include "ui/controls/button.h"
#include "ui/controls/form.h"
#include "ui/core/property_access.h"
#include "ui/text/custom_memo.h"

namespace designer {

namespace {

// Marked noreturn so callers such as TEnumProperty::SetValue and TComponentProperty::SetValue can
// call it on a bad value and rely on nothing after it running; the message quotes the text exactly
// as given, before trimming.
[[noreturn]] void InvalidValue(const std::string& text) {
  throw EPropertyError("Invalid property value '" + text + "'");
}

// Prefers the name in the ui class registry and falls back to the object's own ClassName when the
// object has no registered class info.
std::string ClassNameOfObject(const rtl::TObject& obj) {
  if (const ui::TClassInfo* info = ui::ClassInfoOf(&obj)) return info->Name();
  return obj.ClassName();
}

// The object is of the named class or one of its descendants.
bool ObjectIsA(const rtl::TObject& obj, const ui::TClassInfo& cls) {
  // An object without registered class info never matches, whatever its C++ type.
  const ui::TClassInfo* info = ui::ClassInfoOf(&obj);
  return info && info->InheritsFrom(cls);
}

}  // namespace

// Integer with names ------------------------------------------------------------------

TPropertyAttributes TIdentIntegerProperty::GetAttributes() const {
  return {paMultiSelect, paValueList, paRevertable};
}

std::string TIdentIntegerProperty::GetValue() const {
  // A value with a name shows the name; any other value, including one outside the map, shows as
  // plain decimal.
  int64_t v = GetOrdValue();
  if (const std::string* name = GetPropInfo().identMap->NameOf(v)) return *name;
  return std::to_string(v);
}

void TIdentIntegerProperty::GetValues(const TGetStrProc& proc) {
  // Offers only the mapped names, in the order the map's Entries yields them; unnamed values never
  // appear in the list.
  for (const auto& entry : GetPropInfo().identMap->Entries()) proc(entry.second);
}

void TIdentIntegerProperty::SetValue(const std::string& value) {
  // The trimmed text is first looked up as a name; on a miss the integer editor parses it, so a
  // number is accepted and its error message applies to anything else.
  if (auto v = GetPropInfo().identMap->ValueOf(rtl::Trim(value))) {
    SetOrdValue(*v);
    return;
  }
  TIntegerProperty::SetValue(value);
}

// Char ----------------------------------------------------------------------------------

std::string TCharProperty::GetValue() const {
  std::string s = GetStrValue();
  // An empty string reads as character code 0.
  if (s.empty()) return "#0";
  auto c = static_cast<unsigned char>(s[0]);
  // Control characters are shown as codes, so a tab (9) reads "#9"; bytes from 32 up, including
  // 128 to 255 through the unsigned cast, are shown as the character itself.
  if (c < 32) return "#" + std::to_string(c);
  return s.substr(0, 1);
}

void TCharProperty::SetValue(const std::string& value) {
  // Any single character is stored literally, so "#" alone sets the character '#', not a code.
  if (value.size() == 1) {
    SetStrValue(value);
    return;
  }
  int64_t code = 0;
  // Only "#" plus a decimal code in 0..255 is accepted: "#9" stores a tab, "#256" and "#-1" are
  // refused.
  if (value.size() > 1 && value[0] == '#' && rtl::TryStrToInt64(value.substr(1), code) && code >= 0 && code < 256) {
    SetStrValue(std::string(1, static_cast<char>(code)));
    return;
  }
  InvalidValue(value);
}

// Enumeration -------------------------------------------------------------------------

TPropertyAttributes TEnumProperty::GetAttributes() const {
  return {paMultiSelect, paValueList, paSortList, paRevertable};
}

std::string TEnumProperty::GetValue() const {
  // An ordinal with an empty name, e.g. one past the declared members, is shown as its number.
  int ord = static_cast<int>(GetOrdValue());
  const std::string& name = GetPropInfo().enumInfo->Name(ord);
  return name.empty() ? std::to_string(ord) : name;
}

void TEnumProperty::GetValues(const TGetStrProc& proc) {
  const ui::TEnumInfo& info = *GetPropInfo().enumInfo;
  for (int i = 0; i < info.Count(); ++i) proc(info.Name(i));
}

void TEnumProperty::SetValue(const std::string& value) {
  const ui::TEnumInfo& info = *GetPropInfo().enumInfo;
  // Names are matched first; a negative ordinal from Ordinal is taken as no match, and then a
  // number is tried.
  std::string text = rtl::Trim(value);
  int ord = info.Ordinal(text);
  int64_t number = 0;
  // A number must be a valid ordinal: with 3 members, "2" selects the third and "3" is refused.
  if (ord < 0 && rtl::TryStrToInt64(text, number) && number >= 0 && number < info.Count()) {
    ord = static_cast<int>(number);
  }
  if (ord < 0) InvalidValue(value);
  SetOrdValue(ord);
}

// Boolean -------------------------------------------------------------------------------

std::string TBoolProperty::GetValue() const { return GetVarValue().AsBoolean() ? "True" : "False"; }

void TBoolProperty::GetValues(const TGetStrProc& proc) {
  // A fixed list, independent of the enum info the base class would have used.
  proc("False");
  proc("True");
}

void TBoolProperty::SetValue(const std::string& value) {
  std::string text = rtl::Trim(value);
  // Case-insensitive, so "true" and " TRUE " both set 1, which SetOrdValue stores as a boolean for
  // Boolean properties.
  if (ui::SameText(text, "True")) {
    SetOrdValue(1);
  } else if (ui::SameText(text, "False")) {
    SetOrdValue(0);
  } else {
    InvalidValue(value);
  }
}

// Set -------------------------------------------------------------------------------------

TPropertyAttributes TSetProperty::GetAttributes() const { return {paMultiSelect, paRevertable}; }

// Formatted from the first component only; other selected components may hold different sets.
std::string TSetProperty::GetValue() const { return ui::FormatPropertyText(*GetComponent(0), GetPropInfo()); }

void TSetProperty::SetValue(const std::string& value) {
  std::string text = rtl::Trim(value);
  // Wraps unbracketed text: "a, b" becomes "[a, b]", and an empty text becomes "[]", which holds
  // no members.
  if (text.empty() || text.front() != '[') text = "[" + text + "]";
  // The first component parses the text (raising for a bad one before anything
  // changed); the others then take the same text.
  ui::SetPropertyText(*GetComponent(0), GetPropInfo().name, text);
  // Writes through SetPropertyText rather than SetVarValue, so Modified must be called explicitly,
  // once for all components.
  for (int i = 1; i < PropCount(); ++i) ui::SetPropertyText(*GetComponent(i), GetPropInfo().name, text);
  Modified();
}

// Float ----------------------------------------------------------------------------------

std::string TFloatProperty::GetValue() const {
  rtl::Variant v = GetVarValue();
  switch (GetPropInfo().floatType) {
    // Currency and Date get their own formatting; Single and Extended fall through to plain float
    // text.
    case ui::TFloatType::Currency: return rtl::CurrToStr(v.AsCurrency());
    case ui::TFloatType::Date: {
      rtl::DateTime d = v.AsDate();
      // A date value equal to its truncation has no time part: 2.0 shows only the date, 2.5 shows
      // date and time.
      if (d.value == static_cast<double>(static_cast<int64_t>(d.value))) return rtl::DateToStr(d);
      return rtl::DateTimeToStr(d);
    }
    case ui::TFloatType::Single:
    case ui::TFloatType::Extended: break;
  }
  return rtl::FloatToStr(v.AsDouble());
}

void TFloatProperty::SetValue(const std::string& value) {
  std::string text = rtl::Trim(value);
  double number = 0;
  // Date properties try date-time text first, then fall back to a plain number, which is stored as
  // the raw date value.
  if (GetPropInfo().floatType == ui::TFloatType::Date) {
    rtl::DateTime d;
    if (rtl::TryStrToDateTime(text, d)) {
      SetFloatValue(d.value);
      return;
    }
  }
  if (!rtl::TryStrToFloat(text, number)) {
    // Quotes the untrimmed input in the message.
    throw EPropertyError(rtl::QuotedStr(value) + " is not a valid floating point value");
  }
  SetFloatValue(number);
}

// No attributes at all, so without paMultiSelect GetComponentProperties drops this editor whenever
// more than one object is selected.
TPropertyAttributes TComponentNameProperty::GetAttributes() const { return {}; }

// Class -----------------------------------------------------------------------------------

TPropertyAttributes TClassProperty::GetAttributes() const { return {paMultiSelect, paSubProperties, paReadOnly}; }

std::string TClassProperty::GetValue() const {
  rtl::TObject* obj = GetObjectValue();
  // A null object shows as empty text rather than "()".
  return obj ? "(" + ClassNameOfObject(*obj) + ")" : "";
}

TPropertyAttributes TStringListProperty::GetAttributes() const {
  return {paMultiSelect, paDialog, paReadOnly, paRevertable};
}

void TStringListProperty::Edit() {
  // Also returns when the property has no getObject, since GetObjectValue then yields null; this
  // is why the loop below can call getObject directly.
  auto* list = dynamic_cast<rtl::TStrings*>(GetObjectValue());
  if (!list) return;
  // Only a confirmed dialog changes anything; cancelling leaves every list and the modified state
  // untouched.
  if (!EditStringList(*list)) return;
  // The dialog edits the first component's list; the other selected components get a copy of the
  // result.
  for (int i = 1; i < PropCount(); ++i) {
    if (auto* other = dynamic_cast<rtl::TStrings*>(GetPropInfo().getObject(*GetComponent(i)))) other->Assign(*list);
  }
  Modified();
}

bool EditStringList(rtl::TStrings& list, const std::string& caption) {
  // The form is owned by the unique_ptr and is destroyed when the function returns on either path.
  auto form = std::make_unique<ui::TForm>(nullptr);
  form->SetName("StringListEditor");
  form->SetCaption(caption);
  form->SetBorderStyle(ui::bsDialog);
  form->SetPosition(ui::poScreenCenter);
  // Layout in client pixels: the memo spans 8..392 across and 8..232 down, leaving 8-pixel
  // margins; the buttons sit at y 244..269, with Cancel ending at 392 to align with the memo and
  // OK ending at 311, 6 pixels to its left.
  form->SetClientWidth(400);
  form->SetClientHeight(280);
  auto* memo = new ui::TMemo(form.get());
  memo->SetName("Lines");
  memo->SetBounds(8, 8, 384, 224);
  memo->SetParent(form.get());
  // The memo edits a copy of the lines, so the caller's list stays unchanged until OK.
  memo->Lines()->Assign(list);
  auto* ok = new ui::TButton(form.get());
  ok->SetName("btnOk");
  ok->SetCaption("OK");
  ok->SetModalResult(ui::mrOk);
  ok->SetBounds(236, 244, 75, 25);
  ok->SetParent(form.get());
  auto* cancel = new ui::TButton(form.get());
  cancel->SetName("btnCancel");
  cancel->SetCaption("Cancel");
  cancel->SetModalResult(ui::mrCancel);
  cancel->SetCancel(true);
  cancel->SetBounds(317, 244, 75, 25);
  cancel->SetParent(form.get());
  form->SetActiveControl(memo);
  // Any result other than mrOk, including closing the dialog, counts as cancel.
  if (form->ShowModal() != ui::mrOk) return false;
  list.Assign(*memo->Lines());
  return true;
}

// Component -------------------------------------------------------------------------------

namespace {

ui::TComponent* RootFor(const TPropertyEditor& editor) {
  // The designed form is preferred; without a designer, or while the designer has no root, the
  // lookup root of the first component is used.
  if (editor.Designer() && editor.Designer()->GetRoot()) return editor.Designer()->GetRoot();
  return ui::LookupRootOf(*editor.GetComponent(0));
}

}  // namespace

TPropertyAttributes TComponentProperty::GetAttributes() const {
  return {paMultiSelect, paValueList, paSortList, paRevertable};
}

std::string TComponentProperty::GetValue() const {
  auto* c = dynamic_cast<ui::TComponent*>(GetObjectValue());
  if (!c) return "";
  ui::TComponent* root = RootFor(*this);
  // Components of the root, owned by it or ownerless show their bare name; one owned by another
  // component shows qualified, e.g. "Data.Table1" for Table1 owned by a component named Data.
  if (c == root || c->Owner() == root || !c->Owner()) return c->Name();
  return c->Owner()->Name() + "." + c->Name();
}

void TComponentProperty::GetValues(const TGetStrProc& proc) {
  ui::TComponent* root = RootFor(*this);
  // No root or no declared component class means an empty list.
  if (!root || !GetPropInfo().componentClass) return;
  const ui::TClassInfo& cls = GetPropInfo().componentClass();
  // Lists only components directly owned by the root, named and of the property's class; the root
  // itself and components of other owners are not offered, though SetValue accepts their dotted
  // path.
  for (int i = 0; i < root->ComponentCount(); ++i) {
    ui::TComponent* c = root->Components(i);
    if (!c->Name().empty() && ObjectIsA(*c, cls)) proc(c->Name());
  }
}

void TComponentProperty::SetValue(const std::string& value) {
  std::string name = rtl::Trim(value);
  // Empty or blank text clears the reference.
  if (name.empty()) {
    SetObjectValue(nullptr);
    return;
  }
  ui::TComponent* target = ui::FindComponentByPath(RootFor(*this), name);
  // The target is resolved against the same root used for display; when the property declares no
  // class, any component found is accepted.
  if (!target || (GetPropInfo().componentClass && !ObjectIsA(*target, GetPropInfo().componentClass()))) {
    InvalidValue(value);
  }
  SetObjectValue(target);
}

// Method -----------------------------------------------------------------------------------

TPropertyAttributes TMethodProperty::GetAttributes() const { return {paMultiSelect, paRevertable}; }

std::string TMethodProperty::GetValue() const { return GetPropInfo().getHandlerName(*GetComponent(0)); }

void TMethodProperty::SetValue(const std::string& value) {
  std::string name = rtl::Trim(value);
  // An empty name skips the identifier check and is bound as given; a malformed name is refused
  // before the read-only check.
  if (!name.empty() && !ui::IsValidIdent(name)) InvalidValue(value);
  if (!GetPropInfo().bindHandler) throw EPropertyError("Property " + GetPropInfo().name + " is read-only");
  // Binds the same handler name on every selected component, passing an empty std::any as the
  // extra argument, then reports a single modification.
  for (int i = 0; i < PropCount(); ++i) GetPropInfo().bindHandler(*GetComponent(i), name, std::any{});
  Modified();
}

// Choosing the default -----------------------------------------------------------------------

std::unique_ptr<TPropertyEditor> CreateDefaultPropertyEditor(IFormDesigner* designer,
                                                             std::vector<ui::TPersistent*> components,
                                                             const ui::TPropInfo& prop) {
  using K = ui::TPropKind;
  switch (prop.kind) {
    case K::Integer:
      // Integers with a name map get the editor that shows and accepts names.
      if (prop.identMap) return std::make_unique<TIdentIntegerProperty>(designer, std::move(components), prop);
      return std::make_unique<TIntegerProperty>(designer, std::move(components), prop);
    case K::Boolean: return std::make_unique<TBoolProperty>(designer, std::move(components), prop);
    case K::Enumeration: return std::make_unique<TEnumProperty>(designer, std::move(components), prop);
    case K::Set: return std::make_unique<TSetProperty>(designer, std::move(components), prop);
    case K::String:
      // Only a property named "Name" (any case) on a TComponent gets the name editor; on other
      // persistent objects it stays an ordinary string.
      if (ui::SameText(prop.name, "Name") && dynamic_cast<ui::TComponent*>(components.front())) {
        return std::make_unique<TComponentNameProperty>(designer, std::move(components), prop);
      }
      return std::make_unique<TStringProperty>(designer, std::move(components), prop);
    case K::Float: return std::make_unique<TFloatProperty>(designer, std::move(components), prop);
    case K::Char: return std::make_unique<TCharProperty>(designer, std::move(components), prop);
    case K::Class: {
      // Chosen by the first component's current object: a TStrings instance gets the list editor,
      // while a null object or any other class gets TClassProperty.
      rtl::TObject* obj = prop.getObject ? prop.getObject(*components.front()) : nullptr;
      if (dynamic_cast<rtl::TStrings*>(obj)) {
        return std::make_unique<TStringListProperty>(designer, std::move(components), prop);
      }
      return std::make_unique<TClassProperty>(designer, std::move(components), prop);
    }
    case K::Component: return std::make_unique<TComponentProperty>(designer, std::move(components), prop);
    case K::Event: return std::make_unique<TMethodProperty>(designer, std::move(components), prop);
    case K::Variant: break;  // shown and set as text by the base editor
  }
  // The base editor serves Variant and any kind the switch does not return for.
  return std::make_unique<TPropertyEditor>(designer, std::move(components), prop);
}

}  // namespace designer
