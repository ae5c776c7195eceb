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
// Runs the finalizations of the initialized units in reverse order. The first exception raised is passed on after
// all of them ran.
void KorvanePackageFinalize();
}

namespace korvane {
// Names of the package's units in initialization order.
std::vector<std::string> PackageUnitNames();
// Whether the package's initialization has run (and its finalization not yet).
bool PackageInitialized();
// What the entry points do, for libraries that build on the package (the design-time
// package initializes it when a designer loads only that one).
void InitializePackage();
void FinalizePackage();
}  // namespace korvane
