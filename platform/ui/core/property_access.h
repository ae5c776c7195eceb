// Reading and writing published properties by name, generically: as rtl::Variant or
// as text in the form-file syntax ('text', 12, True, btFirst, [btFirst, btNext], nil,
// DAOData1, ('line 1' 'line 2')). Nested properties are reached by dotted paths
// ("Font.Name"). This is what the UI scripts' print/set/expect and the designer's
// inspector use.
#pragma once

#include <string>
#include <string_view>

#include "rtl/classes.h"
#include "rtl/variant.h"
#include "ui/core/class_info.h"

namespace ui {

class TComponent;

// The object holding the last segment of a path and that property.
struct TPropertyRef {
  rtl::TObject* object = nullptr;
  const TPropInfo* prop = nullptr;
};

// Follows a dotted path through class-typed properties. Raises EPropertyError
// "Property Foo does not exist" (naming the class) when a segment is missing.
TPropertyRef FindPropertyPath(const rtl::TObject& obj, std::string_view path);

// The top of obj's ownership chain when obj is a component, else null: the component
// in which references and event handlers given by name are looked up.
TComponent* LookupRootOf(const rtl::TObject& obj);
// The component of that name in root (root itself included, dotted names
// "Owner.Name" through the owned components), or null.
TComponent* FindComponentByPath(TComponent* root, std::string_view name);

// Generic values (see TPropInfo): a component reference gives its name (Null for
// nil), an event its handler's name (Null for none), a string list its text.
rtl::Variant GetPropertyValue(const rtl::TObject& obj, std::string_view path);
// Sets a generic value. Component references and handlers are given by name and
// found in root (by default LookupRootOf(obj)); Null or an empty name clears them.
void SetPropertyValue(rtl::TObject& obj, std::string_view path, const rtl::Variant& value,
                      TComponent* root = nullptr);

// The value in form-file syntax.
std::string GetPropertyText(const rtl::TObject& obj, std::string_view path);
std::string FormatPropertyText(const rtl::TObject& holder, const TPropInfo& prop);
// Parses form-file syntax for the property's kind and sets it; EPropertyError for
// text that does not fit ("Invalid value 'x' for property Align").
void SetPropertyText(rtl::TObject& obj, std::string_view path, std::string_view text,
                     TComponent* root = nullptr);

}  // namespace ui
