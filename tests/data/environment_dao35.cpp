// The test program's environment: the engine as the build tree registers it (DAO 3.5
// first), and the data-control unit initialized for the whole program.
#include "support/package_environment.h"

namespace {

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new korvane::testsupport::PackageEnvironment);

}  // namespace
