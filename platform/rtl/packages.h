// The package loader: loads a component package (a shared library) and runs its units'
// initializations; unloading runs the finalizations and closes the library.
#pragma once

#include <string>

#include "rtl/exceptions.h"

namespace rtl {

RTL_EXCEPTION_CLASS(EPackageError, Exception)

using HModule = void*;

// Loads the library and calls its KorvanePackageInitialize. A library that cannot be
// loaded raises EPackageError "Can't load package <path>.\n<reason>"; an exception from an
// initialization is passed on as it is (the library then stays loaded, since the
// exception and its class live in it).
HModule LoadPackage(const std::string& path);
// Calls KorvanePackageFinalize and closes the library; an exception from a
// finalization is passed on and the library stays loaded.
void UnloadPackage(HModule module);

}  // namespace rtl
