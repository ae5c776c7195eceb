// Entry points of the design-time package.
#include "design/DesignPackage.h"

#include <exception>

#include "design/UnitRegistration.h"
#include "designer/registration.h"
#include "package/package.h"
#include "resources/PackageResources.h"

namespace korvane {
namespace {

// The designer module holding the package's palette entries and editors, while
// registered.
int registeredModule = 0;
bool registered = false;
// This package initialized the run-time package and so finalizes it.
bool ownsRuntime = false;

}  // namespace

bool PackageRegistered() { return registered; }

}  // namespace korvane

using namespace korvane;

extern "C" void KorvanePackageInitialize() {
  if (PackageInitialized()) return;
  InitializePackage();
  ownsRuntime = true;
}

extern "C" void KorvanePackageRegister() {
  if (registered) return;
  int module = designer::BeginRegistration("Korvane", &LoadResBitmap);
  try {
    DAOReg::Register();
  } catch (...) {
    // A registration that stops halfway leaves nothing behind.
    designer::EndRegistration();
    designer::UnregisterModule(module);
    throw;
  }
  designer::EndRegistration();
  registeredModule = module;
  registered = true;
}

extern "C" void KorvanePackageFinalize() {
  std::exception_ptr first;
  // The registered classes and editors live in the packages: the designer forgets
  // them before anything of them goes away.
  if (registered) {
    registered = false;
    try {
      designer::UnregisterModule(registeredModule);
    } catch (...) {
      first = std::current_exception();
    }
  }
  if (ownsRuntime) {
    ownsRuntime = false;
    try {
      FinalizePackage();
    } catch (...) {
      if (!first) first = std::current_exception();
    }
  }
  if (first) std::rethrow_exception(first);
}
