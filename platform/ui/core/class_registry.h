// Registration of component classes by name, so that the form reader can create the
// component a form file names ("TDAOData").
#pragma once

#include <initializer_list>
#include <string_view>
#include <vector>

#include "rtl/exceptions.h"
#include "ui/core/class_info.h"

namespace ui {

class EClassNotFound : public rtl::EStreamError {
 public:
  using rtl::EStreamError::EStreamError;
  const char* ClassName() const override { return "EClassNotFound"; }
};

// Registers a class and its ancestors. Registering the same table again does nothing;
// another table under a registered name raises rtl::EClassRegistryError
// "A class named TFoo already exists".
void RegisterClass(const TClassInfo& info);
void RegisterClasses(std::initializer_list<const TClassInfo*> infos);
void UnRegisterClass(const TClassInfo& info);
// The registered class of that name (case-insensitive), or null.
const TClassInfo* GetClass(std::string_view name);
// Like GetClass, but raises EClassNotFound "Class TFoo not found".
const TClassInfo& FindClass(std::string_view name);
// Every registered class, in registration order.
std::vector<const TClassInfo*> RegisteredClasses();

}  // namespace ui
