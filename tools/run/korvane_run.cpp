// korvane-run [platform options] FORMFILE
//
// Runs a form file (text or binary) without code: loads the component package, reads
// the form into a plain form, shows it with the chosen host and runs it. The program
// works in the form file's folder, so relative database names in the form resolve
// against that folder while DatabaseName keeps exactly the text the form stores.
// Event handler names are kept but not bound; each is reported once on standard error.
#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "../common/package_path.h"
#include "rtl/packages.h"
#include "ui/controls/application.h"
#include "ui/controls/control_registration.h"
#include "ui/controls/form.h"
#include "ui/core/class_info.h"
#include "ui/script/platform_options.h"
#include "ui/stdctrls/stdctrls_registration.h"
#include "ui/streaming/form_file.h"
#include "ui/text/text_controls.h"

namespace fs = std::filesystem;

namespace {

constexpr int kUsage = 2;

// One warning line for every event handler the form names: nothing runs them here.
void ReportIgnoredHandlers(ui::TComponent* c, const std::string& path) {
  for (const auto& p : c->GetClassInfo().AllProperties()) {
    if (p->kind != ui::TPropKind::Event || !p->getHandlerName) continue;
    std::string handler = p->getHandlerName(*c);
    if (!handler.empty())
      std::cerr << "korvane-run: " << path << "." << p->name << " = " << handler
                << " ignored (the form runs without its code)\n";
  }
  for (int i = 0; i < c->ComponentCount(); ++i) {
    ui::TComponent* child = c->Components(i);
    ReportIgnoredHandlers(child, path + "." + child->Name());
  }
}

}  // namespace

int main(int argc, char** argv) {
  try {
    ui::InitializePlatform(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << "korvane-run: " << e.what() << std::endl;
    return kUsage;
  }
  if (argc != 2) {
    std::cerr << "usage: korvane-run [--host=headless|sdl] [--script=FILE] [--screenshot=FILE] FORMFILE\n";
    return kUsage;
  }
  // Files named by options and the form itself are taken relative to where the program
  // was started; the form then runs in its own folder.
  fs::path form = fs::absolute(argv[1]);
  if (!fs::exists(form)) {
    std::cerr << "korvane-run: " << argv[1] << ": No such file or directory\n";
    return kUsage;
  }

  rtl::HModule package = nullptr;
  int status = 0;
  try {
    ui::RegisterControlClasses();
    ui::RegisterTextControls();
    ui::RegisterStandardControls();
    package = rtl::LoadPackage(toolsupport::PackagePath());
  } catch (const std::exception& e) {
    std::cerr << "korvane-run: " << e.what() << std::endl;
    ui::FinalizePlatform();
    return 1;
  }

  try {
    fs::current_path(form.parent_path());
    auto* root = new ui::TForm(nullptr);
    ui::Application->AddForm(root);
    ui::TFormReadOptions options;
    options.ignoreHandlers = true;
    ui::LoadFormFile(form.string(), root, options);
    ReportIgnoredHandlers(root, root->Name());
    status = ui::RunPlatform();
  } catch (const std::exception& e) {
    std::cerr << "korvane-run: " << form.filename().string() << ": " << e.what() << std::endl;
    status = 1;
  }
  ui::FinalizePlatform();
  try {
    rtl::UnloadPackage(package);
  } catch (const std::exception& e) {
    std::cerr << "korvane-run: " << e.what() << std::endl;
    if (status == 0) status = 1;
  }
  return status;
}
