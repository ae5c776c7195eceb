// The package's units a test program or a test's form runner sets up, the way the
// package's entry point does: the engine's unit (Dao) and the data control's (DAOData)
// first, then the program's own units in the order given; finalized in reverse.
#pragma once

#include <vector>

namespace korvane::testsupport {

// A unit's initialization and finalization (korvane::DAOGridInitialization ...).
struct PackageUnit {
  void (*initialization)();
  void (*finalization)();
};

// Whether the platform's control classes (TForm ...) are registered too, so that form
// files can be read.
enum class FormClasses { No, Registered };

// Initializes Dao, DAOData and then units; registers the control classes when asked.
void InitializePackageUnits(const std::vector<PackageUnit>& units, FormClasses forms);
// Finalizes units in reverse, then DAOData and Dao.
void FinalizePackageUnits(const std::vector<PackageUnit>& units);

}  // namespace korvane::testsupport
