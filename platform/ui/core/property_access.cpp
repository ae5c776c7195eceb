// Generic property access by path, as variants and as form-file text.
#include "ui/core/property_access.h"

#include "ui/core/component.h"
#include "ui/core/value_text.h"

namespace ui {

namespace {

std::string ClassNameOf(const rtl::TObject& obj) {
  const TClassInfo* info = ClassInfoOf(&obj);
  // Prefers the published table's name. An object without a table gives its own ClassName.
  return info ? info->Name() : obj.ClassName();
}

[[noreturn]] void NotSimple(const TPropInfo& p) {
  throw EPropertyError("Property " + p.name + " has no simple value");
}

void RequireWritable(const TPropInfo& p) {
  if (!p.IsWritable()) throw EPropertyError("Property " + p.name + " is read-only");
}

std::string JoinSetText(const TPropInfo& p, uint64_t bits) {
  std::string out = "[";
  bool first = true;
  // Bits at or above the enum's count, or above 63, are ignored. Bits 0b101 over names A, B, C
  // give "[A, C]".
  for (int i = 0; i < p.enumInfo->Count() && i < 64; ++i) {
    if (bits & (uint64_t{1} << i)) {
      if (!first) out += ", ";
      out += p.enumInfo->Name(i);
      first = false;
    }
  }
  return out + "]";
}

std::string NameOfComponent(const TComponent* c, const TComponent* root) {
  if (!c) return {};
  // Qualifies with one owner level only. Example: with root Form1, Button1 owned by Form1 gives
  // "Button1", and Button1 owned by Frame1 (owned by Form1) gives "Frame1.Button1".
  if (c == root || !c->Owner() || c->Owner() == root || !root) return c->Name();
  return c->Owner()->Name() + "." + c->Name();
}

}  // namespace

// Splits a dotted path such as "Font.Size" at each dot. Every segment but the last must be a Class
// property holding an object, which becomes the holder for the next segment. The last segment's
// property is returned together with its holder.
TPropertyRef FindPropertyPath(const rtl::TObject& obj, std::string_view path) {
  // The result also serves the setters, which write through the returned holder.
  auto* current = const_cast<rtl::TObject*>(&obj);
  std::string_view rest = path;
  for (;;) {
    size_t dot = rest.find('.');
    std::string_view seg = rest.substr(0, dot);
    const TClassInfo* info = ClassInfoOf(current);
    const TPropInfo* prop = info ? info->FindProperty(seg) : nullptr;
    if (!prop) {
      throw EPropertyError("Property " + std::string(seg) + " does not exist in " + ClassNameOf(*current));
    }
    if (dot == std::string_view::npos) return {current, prop};
    if (prop->kind != TPropKind::Class) {
      throw EPropertyError("Property " + std::string(seg) + " has no nested properties");
    }
    rtl::TObject* next = prop->getObject(*current);
    if (!next) throw EPropertyError("Property " + std::string(seg) + " holds no object");
    current = next;
    rest = rest.substr(dot + 1);
  }
}

TComponent* LookupRootOf(const rtl::TObject& obj) {
  auto* c = dynamic_cast<TComponent*>(const_cast<rtl::TObject*>(&obj));
  while (c && c->Owner()) c = c->Owner();
  return c;
}

TComponent* FindComponentByPath(TComponent* root, std::string_view name) {
  if (!root || name.empty()) return nullptr;
  // A path equal to the root's own name gives the root.
  if (SameText(root->Name(), name)) return root;
  TComponent* c = root;
  std::string_view rest = name;
  for (;;) {
    size_t dot = rest.find('.');
    // Each segment is looked up among the previous component's owned components: "Frame1.Button1"
    // finds Frame1 under root, then Button1 under Frame1. An empty segment gives null.
    c = c->FindComponent(rest.substr(0, dot));
    if (!c || dot == std::string_view::npos) return c;
    rest = rest.substr(dot + 1);
  }
}

rtl::Variant GetPropertyValue(const rtl::TObject& obj, std::string_view path) {
  TPropertyRef r = FindPropertyPath(obj, path);
  const TPropInfo& p = *r.prop;
  switch (p.kind) {
    // Returns a name relative to the object's top owner, or a null variant when unassigned.
    case TPropKind::Component: {
      auto* c = dynamic_cast<TComponent*>(p.getObject(*r.object));
      if (!c) return rtl::Variant::Null();
      return rtl::Variant(NameOfComponent(c, LookupRootOf(obj)));
    }
    case TPropKind::Event: {
      std::string name = p.getHandlerName(*r.object);
      return name.empty() ? rtl::Variant::Null() : rtl::Variant(name);
    }
    case TPropKind::Class: {
      // A string list reads as its whole text. Any other object raises "has no simple value".
      if (auto* list = dynamic_cast<rtl::TStrings*>(p.getObject(*r.object))) return rtl::Variant(list->GetText());
      NotSimple(p);
    }
    default: return p.getValue(*r.object);
  }
}

namespace {

void SetComponentByName(rtl::TObject& holder, const TPropInfo& p, std::string_view name, TComponent* root) {
  RequireWritable(p);
  // An empty name clears the reference.
  if (name.empty()) {
    p.setObject(holder, nullptr);
    return;
  }
  // The name is resolved from root. Without a root the lookup gives null and the error is raised.
  TComponent* c = FindComponentByPath(root, name);
  if (!c) throw EPropertyError("Component " + std::string(name) + " not found for property " + p.name);
  p.setObject(holder, c);
}

void SetHandlerByName(rtl::TObject& holder, const TPropInfo& p, const std::string& name, TComponent* root) {
  if (name.empty()) {
    // An empty name unbinds both the handler and its name.
    p.bindHandler(holder, "", std::any());
    return;
  }
  const TClassInfo* info = root ? ClassInfoOf(root) : nullptr;
  // The handler must be a published method of root's class with exactly the event's signature.
  const TMethodInfo* m = info ? info->FindMethod(name) : nullptr;
  if (!m) throw EPropertyError("Method " + name + " not found for event " + p.name);
  if (m->signature != p.eventSignature) {
    throw EPropertyError("Method " + name + " does not fit event " + p.name);
  }
  // Binds the method to the root instance and stores its name, so the form can be written back.
  p.bindHandler(holder, m->name, m->bind(*root));
}

}  // namespace

void SetPropertyValue(rtl::TObject& obj, std::string_view path, const rtl::Variant& value, TComponent* root) {
  TPropertyRef r = FindPropertyPath(obj, path);
  const TPropInfo& p = *r.prop;
  // The default root is the object's top owner.
  if (!root) root = LookupRootOf(obj);
  switch (p.kind) {
    case TPropKind::Component:
      // An empty or null variant clears the reference.
      SetComponentByName(*r.object, p, value.IsEmptyOrNull() ? std::string() : value.AsString(), root);
      return;
    case TPropKind::Event:
      SetHandlerByName(*r.object, p, value.IsEmptyOrNull() ? std::string() : value.AsString(), root);
      return;
    case TPropKind::Class: {
      if (auto* list = dynamic_cast<rtl::TStrings*>(p.getObject(*r.object))) {
        // Replaces the list's text without the writability check, because the list object itself
        // is changed, not the property.
        list->SetText(value.AsString());
        return;
      }
      NotSimple(p);
    }
    default:
      RequireWritable(p);
      p.setValue(*r.object, value);
  }
}

std::string FormatPropertyText(const rtl::TObject& holder, const TPropInfo& p) {
  switch (p.kind) {
    case TPropKind::Integer: {
      int64_t v = p.getValue(holder).AsInt64();
      // With an ident map, a mapped value is written as its name. Any other value is written in
      // decimal.
      if (p.identMap) {
        if (const std::string* n = p.identMap->NameOf(v)) return *n;
      }
      return std::to_string(v);
    }
    case TPropKind::Boolean: return p.getValue(holder).AsBoolean() ? "True" : "False";
    case TPropKind::Enumeration: {
      int ord = p.getValue(holder).AsInteger();
      const std::string& n = p.enumInfo->Name(ord);
      // An ordinal without a name is written as a number.
      return n.empty() ? std::to_string(ord) : n;
    }
    case TPropKind::Set: return JoinSetText(p, static_cast<uint64_t>(p.getValue(holder).AsInt64()));
    case TPropKind::String:
    case TPropKind::Char: return QuoteFormString(p.getValue(holder).AsString());
    case TPropKind::Float: {
      rtl::Variant v = p.getValue(holder);
      switch (p.floatType) {
        // The suffixes s, c and d mark Single, Currency and Date values. Extended gets none.
        case TFloatType::Single: return FormatFormSingle(static_cast<float>(v.AsDouble())) + "s";
        case TFloatType::Currency: return FormatFormCurrency(v.AsCurrency().scaled) + "c";
        case TFloatType::Date: return FormatFormFloat(v.AsDate().value) + "d";
        case TFloatType::Extended: return FormatFormFloat(v.AsDouble());
      }
      return {};
    }
    case TPropKind::Component: {
      auto* c = dynamic_cast<TComponent*>(p.getObject(holder));
      return c ? NameOfComponent(c, LookupRootOf(holder)) : "nil";
    }
    case TPropKind::Event: {
      std::string n = p.getHandlerName(holder);
      return n.empty() ? "nil" : n;
    }
    case TPropKind::Variant: {
      rtl::Variant v = p.getValue(holder);
      if (v.IsEmpty()) return "Unassigned";
      if (v.IsNull()) return "Null";
      if (v.IsDispatch()) return "(object)";
      // Conversion to text may throw, which falls back to "(variant)".
      try {
        return QuoteFormString(rtl::VarToStr(v));
      } catch (const std::exception&) {
        return "(variant)";
      }
    }
    case TPropKind::Class: {
      rtl::TObject* o = p.getObject(holder);
      if (auto* list = dynamic_cast<rtl::TStrings*>(o)) {
        std::string out = "(";
        // Items are quoted and separated by spaces inside parentheses.
        for (int i = 0; i < list->Count(); ++i) out += (i ? " " : "") + QuoteFormString(list->Get(i));
        return out + ")";
      }
      // A collection is summarized by its count, not written out.
      if (auto* coll = dynamic_cast<rtl::TCollection*>(o)) return "<" + std::to_string(coll->Count()) + " items>";
      return o ? "(" + ClassNameOf(*o) + ")" : "nil";
    }
  }
  return {};
}

std::string GetPropertyText(const rtl::TObject& obj, std::string_view path) {
  TPropertyRef r = FindPropertyPath(obj, path);
  return FormatPropertyText(*r.object, *r.prop);
}

namespace {

std::string ReadStringValue(TTextLexer& lex) {
  if (lex.Kind() != TTextToken::String) lex.Error("String expected but " + lex.Describe() + " found");
  std::string s = lex.Text();
  lex.Next();
  // Literals joined by + are concatenated: 'ab' + 'cd' reads as abcd.
  while (lex.IsChar('+')) {
    lex.Next();
    if (lex.Kind() != TTextToken::String) lex.Error("String expected but " + lex.Describe() + " found");
    s += lex.Text();
    lex.Next();
  }
  return s;
}

std::string ReadDottedName(TTextLexer& lex) {
  std::string name = lex.ExpectSymbol("Name");
  lex.Next();
  while (lex.IsChar('.')) {
    lex.Next();
    name += "." + lex.ExpectSymbol("Name");
    lex.Next();
  }
  return name;
}

rtl::Variant ParseFloatToken(TTextLexer& lex, TFloatType type) {
  // NaN is read as a symbol, not a number token.
  if (lex.IsSymbol("NaN")) return rtl::Variant(ParseFormFloat("NaN"));
  // Integer tokens are accepted too, so "5" reads as a float.
  if (lex.Kind() != TTextToken::Float && lex.Kind() != TTextToken::Integer) {
    lex.Error("Number expected but " + lex.Describe() + " found");
  }
  switch (type) {
    // Currency goes from the token text straight to a scaled value.
    case TFloatType::Currency: return rtl::Variant(rtl::Currency::FromScaled(ParseFormCurrency(lex.Text())));
    case TFloatType::Date: return rtl::Variant(rtl::DateTime{ParseFormFloat(lex.Text())});
    case TFloatType::Single: return rtl::Variant(static_cast<float>(ParseFormFloat(lex.Text())));
    case TFloatType::Extended: break;
  }
  return rtl::Variant(ParseFormFloat(lex.Text()));
}

}  // namespace

void SetPropertyText(rtl::TObject& obj, std::string_view path, std::string_view text, TComponent* root) {
  TPropertyRef r = FindPropertyPath(obj, path);
  const TPropInfo& p = *r.prop;
  rtl::TObject& holder = *r.object;
  if (!root) root = LookupRootOf(obj);
  // Lexer and conversion errors are rewrapped as EPropertyError, naming the text and the property.
  try {
    TTextLexer lex(text);
    // Rejects anything after the value, e.g. "True x".
    auto finish = [&] {
      if (lex.Kind() != TTextToken::End) lex.Error("Unexpected " + lex.Describe() + " after the value");
    };
    switch (p.kind) {
      case TPropKind::Integer: {
        rtl::Variant v;
        // A symbol is accepted only when the property has an ident map.
        if (lex.Kind() == TTextToken::Symbol && p.identMap) {
          auto value = p.identMap->ValueOf(lex.Text());
          if (!value) lex.Error("Unknown name " + lex.Text());
          v = rtl::Variant(*value);
        } else if (lex.Kind() == TTextToken::Integer) {
          v = rtl::Variant(lex.IntValue());
        } else {
          lex.Error("Integer expected but " + lex.Describe() + " found");
        }
        lex.Next();
        finish();
        // Writability is checked after parsing, so a syntax error is reported first.
        RequireWritable(p);
        p.setValue(holder, v);
        return;
      }
      case TPropKind::Boolean: {
        // Only True and False are accepted, as symbols.
        bool b = lex.IsSymbol("True");
        if (!b && !lex.IsSymbol("False")) lex.Error("True or False expected but " + lex.Describe() + " found");
        lex.Next();
        finish();
        RequireWritable(p);
        p.setValue(holder, rtl::Variant(b));
        return;
      }
      case TPropKind::Enumeration: {
        std::string name = lex.ExpectSymbol("Name");
        int ord = p.enumInfo->Ordinal(name);
        if (ord < 0) lex.Error(name + " is not a member of " + p.enumInfo->TypeName());
        lex.Next();
        finish();
        RequireWritable(p);
        p.setValue(holder, rtl::Variant(static_cast<int32_t>(ord)));
        return;
      }
      case TPropKind::Set: {
        lex.Expect('[');
        lex.Next();
        // "[]" leaves bits 0, the empty set.
        uint64_t bits = 0;
        while (!lex.IsChar(']')) {
          std::string name = lex.ExpectSymbol("Name");
          int ord = p.enumInfo->Ordinal(name);
          // Ordinals of 64 or more can't fit in the 64-bit mask.
          if (ord < 0 || ord >= 64) lex.Error(name + " is not a member of " + p.enumInfo->TypeName());
          bits |= uint64_t{1} << ord;
          lex.Next();
          if (lex.IsChar(',')) {
            lex.Next();
          } else {
            lex.Expect(']');
          }
        }
        lex.Next();
        finish();
        RequireWritable(p);
        p.setValue(holder, rtl::Variant(static_cast<int64_t>(bits)));
        return;
      }
      case TPropKind::String:
      case TPropKind::Char: {
        std::string s = ReadStringValue(lex);
        finish();
        RequireWritable(p);
        p.setValue(holder, rtl::Variant(s));
        return;
      }
      case TPropKind::Float: {
        rtl::Variant v = ParseFloatToken(lex, p.floatType);
        lex.Next();
        finish();
        RequireWritable(p);
        p.setValue(holder, v);
        return;
      }
      case TPropKind::Component:
      case TPropKind::Event: {
        std::string name;
        // nil clears the reference or handler.
        if (lex.IsSymbol("nil")) {
          lex.Next();
        } else {
          name = ReadDottedName(lex);
        }
        finish();
        if (p.kind == TPropKind::Component) {
          SetComponentByName(holder, p, name, root);
        } else {
          SetHandlerByName(holder, p, name, root);
        }
        return;
      }
      case TPropKind::Class: {
        auto* list = dynamic_cast<rtl::TStrings*>(p.getObject(holder));
        if (!list) NotSimple(p);
        lex.Expect('(');
        lex.Next();
        rtl::TStringList lines;
        while (!lex.IsChar(')')) lines.Add(ReadStringValue(lex));
        lex.Next();
        finish();
        // The list is replaced only after the whole value has parsed, so a syntax error leaves it
        // unchanged.
        list->Assign(lines);
        return;
      }
      case TPropKind::Variant: {
        // Unlike the other kinds, writability is checked before parsing.
        RequireWritable(p);
        // A Variant value must be written as a string literal.
        rtl::Variant v = ReadStringValue(lex);
        finish();
        p.setValue(holder, v);
        return;
      }
    }
  } catch (const EFormTextError& e) {
    throw EPropertyError("Invalid value " + std::string(text) + " for property " + p.name + ": " + e.Message());
  } catch (const rtl::EConvertError& e) {
    throw EPropertyError("Invalid value " + std::string(text) + " for property " + p.name + ": " + e.Message());
  }
}

}  // namespace ui
