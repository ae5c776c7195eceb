// The environment of controls_form_tests: the engine as the build tree registers it
// and the data-control unit initialized for the whole program; each test installs
// its own headless host and form (BoundControlFixture.h).
#include "support/package_environment.h"

namespace {

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new korvane::testsupport::PackageEnvironment);

}  // namespace
