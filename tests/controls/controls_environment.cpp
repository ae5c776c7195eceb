// The test program's environment: the engine as the build tree registers it, the
// data-control unit and the field-bound controls' unit initialized for the program,
// and the platform's control classes registered for stored forms.
#include "controls/Controls.h"
#include "support/package_environment.h"

namespace {

using korvane::testsupport::FormClasses;
using korvane::testsupport::PackageEnvironment;

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(
    new PackageEnvironment({{&korvane::ControlsInitialization, &korvane::ControlsFinalization}},
                           FormClasses::Registered));

}  // namespace
