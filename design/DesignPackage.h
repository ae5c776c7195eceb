// The design-time package: the property editors, the column editor and the units'
// registration, kept out of programs that only run forms. A designer loads
// libkorvane_design.so with the platform's package loader (which also brings in the
// run-time package it builds on) and then calls KorvanePackageRegister.
#pragma once

extern "C" {
// Initializes the run-time package when nothing has yet (a designer may load only
// this package); otherwise does nothing of its own.
void KorvanePackageInitialize();
// Registers the package with the designer: the components on the palette page
// "Korvane" and the property editors, as one designer module with the package's
// bitmaps as its resources. Registering again while registered does nothing.
void KorvanePackageRegister();
// Takes back the designer registrations, then finalizes the run-time package if this
// package initialized it. The first exception raised is passed on.
void KorvanePackageFinalize();
}

namespace korvane {
// Whether KorvanePackageRegister has registered the package (and the finalization
// not yet taken the registrations back).
bool PackageRegistered();
}  // namespace korvane
