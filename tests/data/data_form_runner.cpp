// A small form runner for the data-control script tests: reads a form file that
// holds data controls, workspaces and position probes, and runs it with the
// platform's options (--script, --host), as the form runner program will.
//   data_form_runner FORM [--script=FILE] [--host=headless]
#include "support/form_runner.h"
#include "support/position_probe.h"

int main(int argc, char** argv) {
  using namespace korvane::testsupport;
  return RunFormProgram("data_form_runner", argc, argv, {}, {&TPositionProbe::ClassInfo()});
}
