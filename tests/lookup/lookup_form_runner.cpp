// A small form runner for the lookup script test: reads a form file holding data
// controls and lookup controls and runs it with the platform's options (--script,
// --host, --screenshot).
//   lookup_form_runner FORM [--script=FILE] [--host=headless]
#include <cstdio>
#include <exception>

#include "data/DAOData.h"
#include "engine/Dao.h"
#include "lookup/daolkup.h"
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
      std::fprintf(stderr, "usage: lookup_form_runner FORM [platform options]\n");
      return 2;
    }
    korvane::DaoInitialization();
    korvane::DAODataInitialization();
    korvane::DAOLookupInitialization();
    ui::RegisterControlClasses();
    auto* form = dynamic_cast<ui::TCustomForm*>(ui::LoadFormFile(argv[1]));
    if (!form) {
      std::fprintf(stderr, "%s: the form's root is not a form\n", argv[1]);
      return 2;
    }
    ui::Application->AddForm(form);
    status = ui::RunPlatform();
    ui::FinalizePlatform();
    korvane::DAOLookupFinalization();
    korvane::DAODataFinalization();
    korvane::DaoFinalization();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "lookup_form_runner: %s\n", e.what());
    return 2;
  }
  return status;
}
