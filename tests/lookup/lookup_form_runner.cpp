// A small form runner for the lookup script test: reads a form file holding data
// controls and lookup controls and runs it with the platform's options (--script,
// --host, --screenshot).
//   lookup_form_runner FORM [--script=FILE] [--host=headless]
#include "lookup/daolkup.h"
#include "support/form_runner.h"

int main(int argc, char** argv) {
  using namespace korvane::testsupport;
  return RunFormProgram("lookup_form_runner", argc, argv,
                        {{&korvane::DAOLookupInitialization, &korvane::DAOLookupFinalization}});
}
