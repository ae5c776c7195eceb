// daoprobe: opens the DAO engine at start and shows which version answers.
#include <iostream>

#include "engine/Dao.h"
#include "probe/Unit1.h"
#include "ui/controls/application.h"
#include "ui/controls/window_system.h"
#include "ui/script/platform_options.h"

namespace {

// An exception nobody handled at start: a message box where there is a desktop, the
// message on standard error in the headless host.
void ReportStartupException(const std::exception& e) {
  if (ui::CurrentHost().Name() == "headless") {
    std::cerr << e.what() << std::endl;
  } else {
    ui::Application->ShowException(e);
  }
}

}  // namespace

int main(int argc, char** argv) {
  try {
    ui::InitializePlatform(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << e.what() << std::endl;
    return 2;
  }
  try {
    korvane::DaoInitialization();
  } catch (const std::exception& e) {
    ReportStartupException(e);
    ui::FinalizePlatform();
    return 1;
  }
  ui::Application->SetTitle("DAO Test");
  int status;
  try {
    ui::Application->CreateForm<korvane::TForm1>();
    status = ui::RunPlatform();
  } catch (const std::exception& e) {
    ReportStartupException(e);
    status = 1;
  }
  ui::FinalizePlatform();
  try {
    korvane::DaoFinalizationCheckProgram();
  } catch (const std::exception& e) {
    std::cerr << e.what() << std::endl;
    if (status == 0) status = 1;
  }
  return status;
}
