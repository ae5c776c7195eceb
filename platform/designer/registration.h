// What a package tells the designer when it registers: the components of its
// palette pages and which property editor serves which property. Registrations are
// grouped by module, so that unloading a package takes back everything it registered.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "designer/property_editor.h"

namespace designer {

// The kind of property an editor registration applies to. For Class and Component
// properties className narrows it to objects of that class (or a descendant); for
// Enumeration and Set enumInfo narrows it to that enumeration.
struct TPropertyType {
  ui::TPropKind kind = ui::TPropKind::String;
  std::string className;
  const ui::TEnumInfo* enumInfo = nullptr;

  static TPropertyType String() { return {ui::TPropKind::String, {}, nullptr}; }
  static TPropertyType Integer() { return {ui::TPropKind::Integer, {}, nullptr}; }
  static TPropertyType Class(std::string name) { return {ui::TPropKind::Class, std::move(name), nullptr}; }
  // The property (as held by instance, for Class and Component kinds) is of this type.
  bool Matches(const ui::TPropInfo& prop, const rtl::TObject* instance) const;
};

// An editor class: its name (for listings and tests) and how to make one.
struct TPropertyEditorClass {
  std::string name;
  std::function<std::unique_ptr<TPropertyEditor>(IFormDesigner*, std::vector<ui::TPersistent*>,
                                                 const ui::TPropInfo&)>
      create;
};

template <class E>
TPropertyEditorClass EditorClassOf(std::string name) {
  return {std::move(name), [](IFormDesigner* d, std::vector<ui::TPersistent*> c, const ui::TPropInfo& p) {
            return std::unique_ptr<TPropertyEditor>(new E(d, std::move(c), p));
          }};
}

// Bitmap resources of a module as BMP file bytes by name (empty when unknown).
using TResourceLoader = std::function<std::vector<uint8_t>(std::string_view name)>;

// Registrations made between BeginRegistration and EndRegistration belong to the
// module; UnregisterModule takes them all back. Registrations outside any module
// belong to the designer itself and stay.
int BeginRegistration(const std::string& moduleName, TResourceLoader resources = {});
void EndRegistration();
void UnregisterModule(int module);

// Puts the classes, in order, on the named palette page (created on first use; a
// class already on the page stays where it is).
void RegisterComponents(const std::string& page, std::initializer_list<const ui::TClassInfo*> classes);
void RegisterComponents(const std::string& page, const std::vector<const ui::TClassInfo*>& classes);

// editor serves properties of type propertyType on components of componentClass
// (null: any class) named propertyName (empty: any name). Of the registrations that
// apply, the one for the most derived component class wins; between equally derived
// ones, a named registration beats an unnamed one, and a later one an earlier one.
void RegisterPropertyEditor(const TPropertyType& propertyType, const ui::TClassInfo* componentClass,
                            std::string_view propertyName, TPropertyEditorClass editor);

struct TPaletteEntry {
  const ui::TClassInfo* componentClass;
  int module;
};
struct TPalettePage {
  std::string name;
  std::vector<TPaletteEntry> entries;
};
// The palette's pages in the order they were first registered.
std::vector<TPalettePage> PalettePages();
// The palette button picture of a registered class: its module's bitmap resource
// named after the class in capitals ("TDAODATA"), as BMP bytes; empty when none.
std::vector<uint8_t> PaletteBitmap(const ui::TClassInfo& componentClass);

// The editor class registered for the property (as held by instance), or null.
const TPropertyEditorClass* FindPropertyEditorClass(const ui::TClassInfo& componentClass,
                                                    const ui::TPropInfo& prop, const rtl::TObject* instance);
// An initialized editor for the property of the objects: the registered one (looked
// up for the objects' common class), else the default editor for the property's kind.
// prop must be a record of a class every object is an instance of.
std::unique_ptr<TPropertyEditor> CreatePropertyEditor(IFormDesigner* designer,
                                                      std::vector<ui::TPersistent*> components,
                                                      const ui::TPropInfo& prop);
// The editors the inspector shows for the selection, in property order: the
// properties of the objects' common class; with more than one object, only editors
// with paMultiSelect.
std::vector<std::unique_ptr<TPropertyEditor>> GetComponentProperties(IFormDesigner* designer,
                                                                     const std::vector<ui::TPersistent*>& selection);

}  // namespace designer
