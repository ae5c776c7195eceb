// korvane-designer [platform options] [FORMFILE]
//
// The form designer: loads the design-time package (which brings in the run-time
// package) and lets it register its palette and property editors, then designs FORMFILE (a new form when the file does not
// exist yet; it is saved under that name) or a new form. Relative names in a form
// (database files) resolve against the form file's folder, as they do when the form
// runs with korvane-run.
#include <dlfcn.h>

#include <filesystem>
#include <iostream>
#include <string>

#include "../common/package_path.h"
#include "rtl/packages.h"
#include "tools/designer/designer_window.h"
#include "ui/controls/application.h"
#include "ui/controls/control_registration.h"
#include "ui/script/platform_options.h"
#include "ui/stdctrls/stdctrls_registration.h"
#include "ui/text/text_controls.h"

namespace fs = std::filesystem;

namespace {

constexpr int kUsage = 2;

// The design-time package's registration with the designer: its palette and property
// editors. Loading it brought in and initialized the run-time package it builds on.
void RegisterPackage(rtl::HModule package) {
  using RegisterProc = void (*)();
  auto proc = reinterpret_cast<RegisterProc>(dlsym(package, "KorvanePackageRegister"));
  if (!proc) {
    std::cerr << "korvane-designer: the package registers no components (KorvanePackageRegister is missing)\n";
    return;
  }
  proc();
}

}  // namespace

int main(int argc, char** argv) {
  try {
    ui::InitializePlatform(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << "korvane-designer: " << e.what() << std::endl;
    return kUsage;
  }
  if (argc > 2) {
    std::cerr << "usage: korvane-designer [--host=headless|sdl] [--script=FILE] [--screenshot=FILE] [FORMFILE]\n";
    ui::FinalizePlatform();
    return kUsage;
  }

  rtl::HModule package = nullptr;
  try {
    ui::RegisterControlClasses();
    ui::RegisterTextControls();
    ui::RegisterStandardControls();
    package = rtl::LoadPackage(toolsupport::DesignPackagePath());
    RegisterPackage(package);
  } catch (const std::exception& e) {
    std::cerr << "korvane-designer: " << e.what() << std::endl;
    ui::FinalizePlatform();
    return 1;
  }

  int status = 0;
  try {
    ui::Application->SetTitle("Korvane Designer");
    auto* window = new formdesigner::TDesignerWindow();
    ui::Application->AddForm(window);
    window->BuildPalette();
    std::string error;
    if (argc == 2 && fs::exists(argv[1])) {
      if (!window->OpenFile(argv[1], &error)) {
        std::cerr << "korvane-designer: " << error << std::endl;
        status = 1;
      }
    } else {
      window->NewForm(argc == 2 ? argv[1] : std::string());
    }
    if (status == 0) status = ui::RunPlatform();
  } catch (const std::exception& e) {
    std::cerr << "korvane-designer: " << e.what() << std::endl;
    status = 1;
  }
  ui::FinalizePlatform();
  try {
    rtl::UnloadPackage(package);
  } catch (const std::exception& e) {
    std::cerr << "korvane-designer: " << e.what() << std::endl;
    if (status == 0) status = 1;
  }
  return status;
}
