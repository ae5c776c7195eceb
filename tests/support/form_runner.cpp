// The form runners' body: platform options, the package's units, the form, the run.
#include "support/form_runner.h"

#include <cstdio>
#include <exception>

#include "ui/controls/application.h"
#include "ui/controls/form.h"
#include "ui/core/class_registry.h"
#include "ui/script/platform_options.h"
#include "ui/streaming/form_file.h"

namespace korvane::testsupport {

int RunFormProgram(const char* name, int argc, char** argv, const std::vector<PackageUnit>& units,
                   const std::vector<const ui::TClassInfo*>& classes) {
  int status = 0;
  try {
    ui::InitializePlatform(argc, argv);
    if (argc < 2) {
      std::fprintf(stderr, "usage: %s FORM [platform options]\n", name);
      return 2;
    }
    // The units and the control classes are registered before the form file is read, so the
    // classes it names can be found. The test's own classes are registered after them.
    InitializePackageUnits(units, FormClasses::Registered);
    for (const ui::TClassInfo* cls : classes) ui::RegisterClass(*cls);
    // dynamic_cast gives null when the root that was read is not a TCustomForm.
    auto* form = dynamic_cast<ui::TCustomForm*>(ui::LoadFormFile(argv[1]));
    if (!form) {
      std::fprintf(stderr, "%s: the form's root is not a form\n", argv[1]);
      return 2;
    }
    ui::Application->AddForm(form);
    // The platform's status becomes the exit status. Finalization happens only on this path.
    status = ui::RunPlatform();
    ui::FinalizePlatform();
    FinalizePackageUnits(units);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", name, e.what());
    return 2;
  }
  return status;
}

}  // namespace korvane::testsupport
