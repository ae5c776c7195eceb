// What the package's test folders share, under their short names in korvane::test
// (where those tests live): temporary folders, the fixture databases, data controls,
// outside commands and the fixture locations.
#pragma once

#include "support/commands.h"
#include "support/data_control.h"
#include "support/databases.h"
#include "support/fixtures.h"
#include "support/temp_dir.h"

namespace korvane::test {
using namespace korvane::testsupport;
}  // namespace korvane::test
