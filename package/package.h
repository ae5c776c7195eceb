// The component package's entry points: the units' initializations in the package's
// unit order, and their finalizations in reverse. A host loads libkorvane.so with the
// platform's package loader, which calls these; applications that link the package
// call them at start and end.
#pragma once

#include <string>
#include <vector>

extern "C" {
// Runs every unit's initialization in order. If one raises, the units already
// initialized are finalized in reverse and the exception reaches the caller, so the
// package does not load.
void KorvanePackageInitialize();
// Registers the package with the designer: the components on the palette page
// "Korvane" and the property editors, as one designer module with the package's
// bitmaps as its resources. Registering again while registered does nothing.
void KorvanePackageRegister();
// Takes back the designer registrations, then runs the finalizations of the
// initialized units in reverse order. The first exception raised is passed on after
// all of them ran.
void KorvanePackageFinalize();
}

namespace korvane {
// Names of the package's units in initialization order.
std::vector<std::string> PackageUnitNames();
// Whether the package's initialization has run (and its finalization not yet).
bool PackageInitialized();
// Whether KorvanePackageRegister has registered the package (and the finalization
// not yet taken the registrations back).
bool PackageRegistered();
}  // namespace korvane
