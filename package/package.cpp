// The package's unit order and its entry points.
#include "package/package.h"

#include <exception>
#include <functional>

#include "controls/Controls.h"
#include "data/DispatchRegistry.h"
#include "engine/Dao.h"
#include "grid/DAOGrid.h"
#include "lookup/daolkup.h"

namespace korvane {
namespace {

// A unit's name and its two hooks; a null hook is skipped.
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

// The number of units, counted from the start of kUnits, whose initialization completed.
// Finalization walks back from it, so only those units are finalized.
size_t initializedCount = 0;
bool initialized = false;

}  // namespace

std::vector<std::string> PackageUnitNames() {
  std::vector<std::string> names;
  for (const auto& u : kUnits) names.emplace_back(u.name);
  return names;
}

bool PackageInitialized() { return initialized; }

void InitializePackage() {
  // A call after a failed initialization starts over from the first unit, because initializedCount
  // was rolled back to 0.
  if (initialized) return;
  for (const auto& u : kUnits) {
    try {
      if (u.initialization) u.initialization();
    } catch (...) {
      // Undo what ran, then let the loader see the unit's exception.
      while (initializedCount > 0) {
        // For example, if DAOGrid's initialization throws, Controls, DAOData and Dao are finalized
        // in that order, their own exceptions are dropped, and DAOGrid's exception is rethrown.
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

void FinalizePackage() {
  // Every finalization runs even when one throws. Only the first exception is kept and rethrown,
  // after initialized is cleared. With nothing initialized, the call does nothing.
  std::exception_ptr first;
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

}  // namespace korvane

extern "C" void KorvanePackageInitialize() { korvane::InitializePackage(); }

extern "C" void KorvanePackageFinalize() { korvane::FinalizePackage(); }
