// A small form runner for the grid's script test: reads a form file holding data
// controls, grids and position probes and runs it with the platform's options
// (--script, --host, --screenshot).
//   grid_form_runner FORM [--script=FILE] [--host=headless] [--screenshot=FILE]
#include <cstdio>
#include <exception>

#include "PositionProbe.h"
#include "data/DAOData.h"
#include "engine/Dao.h"
#include "grid/DAOGrid.h"
#include "ui/controls/application.h"
#include "ui/controls/control_registration.h"
#include "ui/controls/form.h"
#include "ui/core/class_registry.h"
#include "ui/script/platform_options.h"
#include "ui/streaming/form_file.h"

int main(int argc, char** argv) {
  int status = 0;
  try {
    ui::InitializePlatform(argc, argv);
    if (argc < 2) {
      std::fprintf(stderr, "usage: grid_form_runner FORM [platform options]\n");
      return 2;
    }
    korvane::DaoInitialization();
    korvane::DAODataInitialization();
    korvane::DAOGridInitialization();
    ui::RegisterControlClasses();
    ui::RegisterClass(korvane::test::TPositionProbe::ClassInfo());
    auto* form = dynamic_cast<ui::TCustomForm*>(ui::LoadFormFile(argv[1]));
    if (!form) {
      std::fprintf(stderr, "%s: the form's root is not a form\n", argv[1]);
      return 2;
    }
    ui::Application->AddForm(form);
    status = ui::RunPlatform();
    ui::FinalizePlatform();
    korvane::DAOGridFinalization();
    korvane::DAODataFinalization();
    korvane::DaoFinalization();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "grid_form_runner: %s\n", e.what());
    return 2;
  }
  return status;
}
