// Engine access: the one process-wide DAO engine (DBEngine), OpenDBEngine, the
// package's exception class, and the unit's initialization and finalizations.
#pragma once

#include <string>

#include "rtl/variant.h"

namespace korvane {

// Every error the package raises itself.
class EKorvaneError : public rtl::Exception {
 public:
  using rtl::Exception::Exception;
  const char* ClassName() const override { return "EKorvaneError"; }
};

// The engine as a dispatch variant: Empty until opened, Null after release.
extern rtl::Variant DBEngine;

// Makes sure the engine is open: the DAO 3.5 class first, then DAO 3.0, created
// through the platform's class lookup. A failure leaves the engine closed and
// DBEngine untouched, so a later call tries again.
void OpenDBEngine();
// The engine-open flag.
bool DBEngineOpen();

// The message initialization raises when no engine can be opened.
inline constexpr const char* kEngineOpenFailedMessage =
    "Can't open the DAO 3.X database engine. It is likely that the 32-bit DAO is not installed on this "
    "system. You will need to install it before proceeding.";
inline constexpr const char* kEngineReleaseFailedMessage = "Error releasing the DBEngine.";

// The design environment's executable name, compared with the upper-cased file name of
// the running program. Inside it the engine may be left to the first data control.
inline constexpr const char* kDesignEnvironmentExeName = "KORVANE-DESIGNER";
// Whether the host defers opening the engine when it is the design environment. Off by
// default, so the engine always opens at initialization; a designer host turns it on
// before loading the package to defer the engine to the first data control.
extern bool DeferEngineInDesignEnvironment;
// Upper-cased file name of the running program.
std::string HostExecutableName();

// Unit initialization: opens the engine (unless deferred as above); any failure is
// replaced by EKorvaneError with kEngineOpenFailedMessage and leaves the initialization.
void DaoInitialization();
// Package finalization: releases the engine; a failure becomes EKorvaneError
// "Error releasing the DBEngine.". In every case the reference is dropped and
// DBEngine is Null afterwards.
void DaoFinalization();
// The check program's finalization: releases the engine until it reports no
// references left.
void DaoFinalizationCheckProgram();

}  // namespace korvane
