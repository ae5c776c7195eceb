// Setting up and finishing the package's units for a test program.
#include "support/package_units.h"

#include "data/DAOData.h"
#include "engine/Dao.h"
#include "ui/controls/control_registration.h"

namespace korvane::testsupport {

void InitializePackageUnits(const std::vector<PackageUnit>& units, FormClasses forms) {
  // Dao is set up before DAOData, and the program's units come after both. FinalizePackageUnits
  // undoes them in the mirrored order.
  DaoInitialization();
  DAODataInitialization();
  for (const PackageUnit& unit : units) unit.initialization();
  if (forms == FormClasses::Registered) ui::RegisterControlClasses();
}

void FinalizePackageUnits(const std::vector<PackageUnit>& units) {
  // The units are finished in reverse, so {A, B} finishes B and then A, before DAOData and Dao.
  for (auto unit = units.rbegin(); unit != units.rend(); ++unit) unit->finalization();
  DAODataFinalization();
  DaoFinalization();
}

}  // namespace korvane::testsupport
