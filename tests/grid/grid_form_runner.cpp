// A small form runner for the grid's script test: reads a form file holding data
// controls, grids and position probes and runs it with the platform's options
// (--script, --host, --screenshot).
//   grid_form_runner FORM [--script=FILE] [--host=headless] [--screenshot=FILE]
#include "grid/DAOGrid.h"
#include "support/form_runner.h"
#include "support/position_probe.h"

int main(int argc, char** argv) {
  using namespace korvane::testsupport;
  return RunFormProgram("grid_form_runner", argc, argv,
                        {{&korvane::DAOGridInitialization, &korvane::DAOGridFinalization}},
                        {&TPositionProbe::ClassInfo()});
}
