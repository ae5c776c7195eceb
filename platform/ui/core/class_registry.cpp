// The process-wide table of component classes by name.
#include "ui/core/class_registry.h"

#include <algorithm>

namespace ui {

namespace {
// Function-local static, so the table exists on first use whatever order static initializers run
// in. It stores pointers, so each registered TClassInfo must outlive its entry.
std::vector<const TClassInfo*>& Registry() {
  static std::vector<const TClassInfo*> classes;
  return classes;
}
}  // namespace

void RegisterClass(const TClassInfo& info) {
  // Walks from the class up its Parent chain. An ancestor already present under the same table is
  // skipped and the walk goes on upward, so registering several descendants of TPersistent adds
  // TPersistent once.
  for (const TClassInfo* c = &info; c; c = c->Parent()) {
    const TClassInfo* existing = GetClass(c->Name());
    if (existing == c) continue;
    if (existing) throw rtl::EClassRegistryError("A class named " + c->Name() + " already exists");
    Registry().push_back(c);
  }
}

void RegisterClasses(std::initializer_list<const TClassInfo*> infos) {
  for (const TClassInfo* i : infos) RegisterClass(*i);
}

void UnRegisterClass(const TClassInfo& info) {
  auto& r = Registry();
  // Removes only this table's entry. Its ancestors stay registered.
  r.erase(std::remove(r.begin(), r.end(), &info), r.end());
}

const TClassInfo* GetClass(std::string_view name) {
  for (const TClassInfo* c : Registry()) {
    // Linear scan in registration order. The first case-insensitive match wins.
    if (SameText(c->Name(), name)) return c;
  }
  return nullptr;
}

const TClassInfo& FindClass(std::string_view name) {
  const TClassInfo* c = GetClass(name);
  if (!c) throw EClassNotFound("Class " + std::string(name) + " not found");
  return *c;
}

// Returns a copy, so a caller may register or unregister while it iterates the result.
std::vector<const TClassInfo*> RegisteredClasses() { return Registry(); }

}  // namespace ui
