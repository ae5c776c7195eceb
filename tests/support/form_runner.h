// The body of the small form runners that script tests drive: reads the form file the
// command line names and runs it with the platform's options (--script, --host,
// --screenshot), with the package's units set up around it.
//   NAME FORM [--script=FILE] [--host=headless] [--screenshot=FILE]
#pragma once

#include <vector>

#include "support/package_units.h"
#include "ui/core/class_info.h"

namespace korvane::testsupport {

// Runs the program: units beyond Dao and DAOData, and classes of the test's own that
// the form may hold (a position probe ...). Returns the exit status: the platform's,
// or 2 with a message on standard error naming the program.
int RunFormProgram(const char* name, int argc, char** argv, const std::vector<PackageUnit>& units,
                   const std::vector<const ui::TClassInfo*>& classes = {});

}  // namespace korvane::testsupport
