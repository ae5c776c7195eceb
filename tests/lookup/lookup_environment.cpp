// The lookup test program's environment: the engine, the data-control unit and the
// lookup unit set up once, and the platform's control classes registered for forms.
#include "lookup/daolkup.h"
#include "support/package_environment.h"

namespace {

using korvane::testsupport::FormClasses;
using korvane::testsupport::PackageEnvironment;

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(
    new PackageEnvironment({{&korvane::DAOLookupInitialization, &korvane::DAOLookupFinalization}},
                           FormClasses::Registered));

}  // namespace
