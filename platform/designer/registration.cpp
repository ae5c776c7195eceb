// The designer's registries: palette pages, property editor registrations and the
// modules they came from.
#include "designer/registration.h"

#include <algorithm>

#include "designer/default_editors.h"
#include "rtl/classes.h"

namespace designer {

namespace {

// One per BeginRegistration call; its loader supplies palette bitmaps for the classes registered
// under it.
struct TModule {
  int id;
  std::string name;
  TResourceLoader resources;
};

// A registration with a null componentClass applies to every class, and one with an empty
// propertyName applies to every property name; module 0 marks the designer's own.
struct TEditorRegistration {
  TPropertyType type;
  const ui::TClassInfo* componentClass;
  std::string propertyName;
  TPropertyEditorClass editor;
  int module;
};

struct TRegistry {
  std::vector<TModule> modules;
  int nextModule = 1;
  // Every RegisterComponents or RegisterPropertyEditor call is tagged with this module id.
  int current = 0;  // 0: the designer's own registrations
  std::vector<TPalettePage> pages;
  std::vector<TEditorRegistration> editors;
};

TRegistry& Registry() {
  // A function-local static, created on first use, shared by every registration and lookup.
  static TRegistry registry;
  return registry;
}

bool NameIsA(const ui::TClassInfo* info, const std::string& name) {
  // Walks the class and its ancestors, comparing names case-insensitively; a null class never
  // matches.
  for (; info; info = info->Parent()) {
    if (ui::SameText(info->Name(), name)) return true;
  }
  return false;
}

// Number of ancestors: how derived a class is.
int Depth(const ui::TClassInfo* info) {
  int depth = 0;
  // A class with no parent has depth 1; a null class has depth 0, which is what unrestricted
  // registrations rank at.
  for (; info; info = info->Parent()) ++depth;
  return depth;
}

}  // namespace

bool TPropertyType::Matches(const ui::TPropInfo& prop, const rtl::TObject* instance) const {
  // The kind must match exactly before any narrower test.
  if (prop.kind != kind) return false;
  switch (kind) {
    case ui::TPropKind::Enumeration:
    // A registration without enum info accepts any enumeration or set of its kind.
    case ui::TPropKind::Set: return !enumInfo || enumInfo == prop.enumInfo;
    case ui::TPropKind::Class: {
      if (className.empty()) return true;
      // A class name can only be checked against a live object: without an instance or getter, or
      // when the property is currently null, the registration does not match.
      const rtl::TObject* obj = instance && prop.getObject ? prop.getObject(*instance) : nullptr;
      if (!obj) return false;
      if (const ui::TClassInfo* info = ui::ClassInfoOf(obj)) return NameIsA(info, className);
      return ui::SameText(obj->ClassName(), className);
    }
    case ui::TPropKind::Component:
      return className.empty() || (prop.componentClass && NameIsA(&prop.componentClass(), className));
    default: return true;
  }
}

int BeginRegistration(const std::string& moduleName, TResourceLoader resources) {
  TRegistry& r = Registry();
  // Ids start at 1 and only increase, so they are never reused and never collide with 0.
  int id = r.nextModule++;
  r.modules.push_back({id, moduleName, std::move(resources)});
  r.current = id;
  return id;
}

void EndRegistration() { Registry().current = 0; }

void UnregisterModule(int module) {
  // Module 0 is refused, so the designer's own registrations cannot be removed.
  if (module == 0) return;
  TRegistry& r = Registry();
  std::erase_if(r.editors, [&](const TEditorRegistration& e) { return e.module == module; });
  for (TPalettePage& page : r.pages) {
    std::erase_if(page.entries, [&](const TPaletteEntry& e) { return e.module == module; });
  }
  // Removes every page left with no entries, including one that was already empty.
  std::erase_if(r.pages, [](const TPalettePage& p) { return p.entries.empty(); });
  std::erase_if(r.modules, [&](const TModule& m) { return m.id == module; });
  if (r.current == module) r.current = 0;
}

void RegisterComponents(const std::string& page, std::initializer_list<const ui::TClassInfo*> classes) {
  RegisterComponents(page, std::vector<const ui::TClassInfo*>(classes));
}

void RegisterComponents(const std::string& page, const std::vector<const ui::TClassInfo*>& classes) {
  TRegistry& r = Registry();
  // Page names compare case-sensitively.
  auto it = std::find_if(r.pages.begin(), r.pages.end(), [&](const TPalettePage& p) { return p.name == page; });
  if (it == r.pages.end()) {
    r.pages.push_back({page, {}});
    it = std::prev(r.pages.end());
  }
  for (const ui::TClassInfo* cls : classes) {
    // Classes earlier in the list are already added when a later one raises.
    if (!cls) throw EPropertyError("RegisterComponents: a class is missing");
    if (!cls->IsComponentClass()) throw EPropertyError("RegisterComponents: " + cls->Name() + " is not a component class");
    bool present = std::any_of(it->entries.begin(), it->entries.end(),
                               [&](const TPaletteEntry& e) { return e.componentClass == cls; });
    // A class already on the page is skipped and keeps the module it was first registered under.
    if (!present) it->entries.push_back({cls, r.current});
  }
}

void RegisterPropertyEditor(const TPropertyType& propertyType, const ui::TClassInfo* componentClass,
                            std::string_view propertyName, TPropertyEditorClass editor) {
  if (!editor.create) throw EPropertyError("RegisterPropertyEditor: editor " + editor.name + " cannot be created");
  TRegistry& r = Registry();
  r.editors.push_back({propertyType, componentClass, std::string(propertyName), std::move(editor), r.current});
}

// Returns a copy; later registrations do not change it.
std::vector<TPalettePage> PalettePages() { return Registry().pages; }

std::vector<uint8_t> PaletteBitmap(const ui::TClassInfo& componentClass) {
  const TRegistry& r = Registry();
  for (const TPalettePage& page : r.pages) {
    for (const TPaletteEntry& e : page.entries) {
      if (e.componentClass != &componentClass) continue;
      auto m = std::find_if(r.modules.begin(), r.modules.end(), [&](const TModule& mod) { return mod.id == e.module; });
      // The first palette entry for the class decides the module; the bitmap is looked up by
      // upper-cased class name ("TButton" asks for "TBUTTON"), and no loader means no bitmap.
      if (m != r.modules.end() && m->resources) return m->resources(rtl::UpperCase(componentClass.Name()));
      return {};
    }
  }
  return {};
}

const TPropertyEditorClass* FindPropertyEditorClass(const ui::TClassInfo& componentClass, const ui::TPropInfo& prop,
                                                    const rtl::TObject* instance) {
  const TEditorRegistration* best = nullptr;
  int bestDepth = -1;
  bool bestNamed = false;
  for (const TEditorRegistration& e : Registry().editors) {
    // Registrations for an unrelated class are skipped; those with no class apply everywhere.
    if (e.componentClass && !componentClass.InheritsFrom(*e.componentClass)) continue;
    bool named = !e.propertyName.empty();
    if (named && !ui::SameText(e.propertyName, prop.name)) continue;
    if (!e.type.Matches(prop, instance)) continue;
    // Class depth ranks first, name second: an unnamed editor for a deeper class beats a named one
    // for its ancestor.
    int depth = e.componentClass ? Depth(e.componentClass) : 0;
    // Later registrations win ties, hence >=.
    if (!best || depth > bestDepth || (depth == bestDepth && named >= bestNamed)) {
      best = &e;
      bestDepth = depth;
      bestNamed = named;
    }
  }
  return best ? &best->editor : nullptr;
}

namespace {

// The nearest class every object is an instance of; its property records work on
// all of them (a record's accessors expect an object of the declaring class).
const ui::TClassInfo& CommonClass(const std::vector<ui::TPersistent*>& objects) {
  // Starts from the first object's class and climbs until every object inherits from it; if none
  // does, TPersistent's class info is used.
  const ui::TClassInfo* common = &objects.front()->GetClassInfo();
  for (size_t i = 1; i < objects.size(); ++i) {
    while (common && !objects[i]->GetClassInfo().InheritsFrom(*common)) common = common->Parent();
  }
  return common ? *common : ui::TPersistent::ClassInfo();
}

}  // namespace

std::unique_ptr<TPropertyEditor> CreatePropertyEditor(IFormDesigner* designer, std::vector<ui::TPersistent*> components,
                                                      const ui::TPropInfo& prop) {
  // Checked here too because CommonClass reads front() before the editor constructor runs.
  if (components.empty()) throw EPropertyError("A property editor needs at least one component");
  const ui::TClassInfo& cls = CommonClass(components);
  std::unique_ptr<TPropertyEditor> editor;
  // The registry is searched with the common class but the first component as instance, so
  // Class-kind name checks see only the first object's value.
  if (const TPropertyEditorClass* registered = FindPropertyEditorClass(cls, prop, components.front())) {
    editor = registered->create(designer, std::move(components), prop);
  } else {
    editor = CreateDefaultPropertyEditor(designer, std::move(components), prop);
  }
  // Initialize runs whichever path built the editor, before it is returned.
  editor->Initialize();
  return editor;
}

std::vector<std::unique_ptr<TPropertyEditor>> GetComponentProperties(IFormDesigner* designer,
                                                                     const std::vector<ui::TPersistent*>& selection) {
  std::vector<std::unique_ptr<TPropertyEditor>> result;
  if (selection.empty()) return result;
  // Properties every selected object has are those of their common class.
  for (const ui::TPropInfo* prop : CommonClass(selection).Properties()) {
    // Each editor is created and initialized before its attributes can be asked, even when it is
    // then dropped.
    auto editor = CreatePropertyEditor(designer, selection, *prop);
    // With a multiple selection only editors declaring paMultiSelect are kept; a single selection
    // keeps all.
    if (selection.size() > 1 && !editor->GetAttributes().Contains(paMultiSelect)) continue;
    result.push_back(std::move(editor));
  }
  return result;
}

}  // namespace designer
