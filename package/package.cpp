// The package's unit order and its entry points.
#include "package/package.h"

#include <exception>
#include <functional>

#include "controls/Controls.h"
#include "data/DispatchRegistry.h"
#include "design/UnitRegistration.h"
#include "designer/registration.h"
#include "engine/Dao.h"
#include "grid/DAOGrid.h"
#include "lookup/daolkup.h"
#include "resources/PackageResources.h"

namespace korvane {
namespace {

struct Unit {
  const char* name;
  void (*initialization)();
  void (*finalization)();
};

// Units with an initialization or finalization, in the package's unit order.
const Unit kUnits[] = {
    {"Dao", &DaoInitialization, &DaoFinalization},
    {"DAOData", &DAODataInitialization, &DAODataFinalization},
    {"Controls", &ControlsInitialization, &ControlsFinalization},
    {"DAOGrid", &DAOGridInitialization, &DAOGridFinalization},
    {"daolkup", &DAOLookupInitialization, &DAOLookupFinalization},
};

size_t initializedCount = 0;
bool initialized = false;
// The designer module holding the package's palette entries and editors, while
// registered.
int registeredModule = 0;
bool registered = false;

// Takes the package's registrations back from the designer.
void Unregister() {
  if (!registered) return;
  registered = false;
  designer::UnregisterModule(registeredModule);
}

}  // namespace

std::vector<std::string> PackageUnitNames() {
  std::vector<std::string> names;
  for (const auto& u : kUnits) names.emplace_back(u.name);
  return names;
}

bool PackageInitialized() { return initialized; }

bool PackageRegistered() { return registered; }

}  // namespace korvane

using namespace korvane;

extern "C" void KorvanePackageInitialize() {
  if (initialized) return;
  for (const auto& u : kUnits) {
    try {
      if (u.initialization) u.initialization();
    } catch (...) {
      // Undo what ran, then let the loader see the unit's exception.
      while (initializedCount > 0) {
        const Unit& done = kUnits[--initializedCount];
        try {
          if (done.finalization) done.finalization();
        } catch (...) {
        }
      }
      throw;
    }
    ++initializedCount;
  }
  initialized = true;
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
  // The registered classes and editors live in this library: the designer forgets
  // them before anything of the package goes away.
  try {
    Unregister();
  } catch (...) {
    first = std::current_exception();
  }
  while (initializedCount > 0) {
    const Unit& u = kUnits[--initializedCount];
    try {
      if (u.finalization) u.finalization();
    } catch (...) {
      if (!first) first = std::current_exception();
    }
  }
  initialized = false;
  if (first) std::rethrow_exception(first);
}
