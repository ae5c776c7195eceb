// A small form runner for the field-bound control script tests: reads a form file with
// data controls and field-bound controls and runs it with the platform's options
// (--script, --host), as the package's form runner does once it loads these units.
//   controls_form_runner FORM [--script=FILE] [--host=headless]
#include <cstdio>
#include <exception>

#include "controls/Controls.h"
#include "data/DAOData.h"
#include "engine/Dao.h"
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
      std::fprintf(stderr, "usage: controls_form_runner FORM [platform options]\n");
      return 2;
    }
    korvane::DaoInitialization();
    korvane::DAODataInitialization();
    korvane::ControlsInitialization();
    ui::RegisterControlClasses();
    auto* form = dynamic_cast<ui::TCustomForm*>(ui::LoadFormFile(argv[1]));
    if (!form) {
      std::fprintf(stderr, "%s: the form's root is not a form\n", argv[1]);
      return 2;
    }
    ui::Application->AddForm(form);
    status = ui::RunPlatform();
    ui::FinalizePlatform();
    korvane::ControlsFinalization();
    korvane::DAODataFinalization();
    korvane::DaoFinalization();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "controls_form_runner: %s\n", e.what());
    return 2;
  }
  return status;
}
