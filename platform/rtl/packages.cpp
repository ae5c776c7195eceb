// Package loading with dlopen and the package entry points.
#include "rtl/packages.h"

#include <dlfcn.h>

#include "rtl/dispatch.h"

namespace rtl {

namespace {
using EntryFn = void (*)();
}

HModule LoadPackage(const std::string& path) {
  void* h = dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL);
  if (!h) {
    const char* why = dlerror();
    throw EPackageError("Can't load package " + path + ".\n" + (why ? why : ""));
  }
  auto init = reinterpret_cast<EntryFn>(dlsym(h, "KorvanePackageInitialize"));
  if (!init) {
    dlclose(h);
    throw EPackageError("Can't load package " + path + ".\nIt has no package entry point.");
  }
  // When an initialization raises, the library stays loaded: the exception object and
  // its class live in it, and the caller still has to read them.
  init();
  return h;
}

void UnloadPackage(HModule module) {
  if (!module) return;
  auto fin = reinterpret_cast<EntryFn>(dlsym(module, "KorvanePackageFinalize"));
  // Closed only after a clean finalization, for the same reason as above.
  if (fin) fin();
  // Types of the library may have given identifiers that callers remember.
  ForgetRememberedDispIds();
  dlclose(module);
}

}  // namespace rtl
