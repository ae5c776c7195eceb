// korvane-run [platform options] FORMFILE
//
// Runs a form file (text or binary) without code: loads the component package, reads
// the form into a plain form, shows it with the chosen host and runs it. The program
// works in the form file's folder, so relative database names in the form resolve
// against that folder while DatabaseName keeps exactly the text the form stores.
// Event handler names are kept but not bound; each is reported once on standard error.
//
// Passwords: a form never stores one. With --login the program asks for the password of
// every workspace (TDaoWorkspace) of the form, on the terminal without echo or as one
// line each from standard input, logs each workspace in and opens the data controls
// that name it. Without --login it asks only when a workspace the form stores as
// active, or the database server behind it, refuses its user with an empty password,
// and then reads the form again.
#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "../common/package_path.h"
#include "../common/password_input.h"
#include "daoengine/dao_errors.h"
#include "rtl/exceptions.h"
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

bool IsA(const ui::TComponent* c, const char* className) {
  for (const ui::TClassInfo* info = &c->GetClassInfo(); info; info = info->Parent())
    if (info->Name() == className) return true;
  return false;
}

void AllComponents(ui::TComponent* c, std::vector<ui::TComponent*>& out) {
  for (int i = 0; i < c->ComponentCount(); ++i) {
    out.push_back(c->Components(i));
    AllComponents(c->Components(i), out);
  }
}

// The form's workspaces, in the form's order; the package is reached by its published
// properties only.
std::vector<ui::TComponent*> Workspaces(const std::vector<ui::TComponent*>& all) {
  std::vector<ui::TComponent*> found;
  for (ui::TComponent* c : all)
    if (IsA(c, "TDaoWorkspace")) found.push_back(c);
  return found;
}

rtl::Variant Get(ui::TComponent* c, const char* property) {
  return c->GetClassInfo().FindProperty(property)->getValue(*c);
}

void Set(ui::TComponent* c, const char* property, const rtl::Variant& value) {
  c->GetClassInfo().FindProperty(property)->setValue(*c, value);
}

// Asks for each workspace's password and gives it to the workspace; run before the
// components' Loaded, so a workspace stored as active logs in with it.
void AskPasswords(ui::TComponent* root) {
  std::vector<ui::TComponent*> all;
  AllComponents(root, all);
  for (ui::TComponent* ws : Workspaces(all)) {
    std::string user = Get(ws, "User").AsString();
    std::string password =
        toolsupport::ReadPassword("Password for " + user + " (" + ws->Name() + ")", false);
    try {
      Set(ws, "Password", rtl::Variant(password));
    } catch (...) {
      toolsupport::Wipe(password);
      throw;
    }
    toolsupport::Wipe(password);
  }
}

// Logs in the workspaces the form stores as inactive, then opens the data controls that
// name each one, as a form's code would.
void ActivateWorkspaces(ui::TComponent* root) {
  std::vector<ui::TComponent*> all;
  AllComponents(root, all);
  for (ui::TComponent* ws : Workspaces(all)) {
    if (!Get(ws, "Active").AsBoolean()) Set(ws, "Active", rtl::Variant(true));
    for (ui::TComponent* c : all) {
      const ui::TPropInfo* link = c->GetClassInfo().FindProperty("DAOWorkspace");
      if (link && link->getObject && link->getObject(*c) == ws && !Get(c, "Active").AsBoolean())
        Set(c, "Active", rtl::Variant(true));
    }
  }
}

// Takes --login out of the arguments.
bool TakeLoginOption(int& argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--") == 0) return false;
    if (std::strcmp(argv[i], "--login") != 0) continue;
    for (int j = i; j < argc; ++j) argv[j] = argv[j + 1];
    --argc;
    return true;
  }
  return false;
}

// A login refused for its password: the workgroup's refusal, or a database server's
// refusal of the connection for a wrong or missing password (other connect failures,
// such as a server that is down, are not helped by asking).
bool IsRefusedLogin(const rtl::EOleException& e) {
  if (e.ErrorCode() == daoengine::kBadLogin) return true;
  if (e.ErrorCode() != daoengine::kOdbcConnectFailed) return false;
  const std::string& m = e.Message();
  return m.find("password authentication failed") != std::string::npos ||
         m.find("no password supplied") != std::string::npos;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    ui::InitializePlatform(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << "korvane-run: " << e.what() << std::endl;
    return kUsage;
  }
  bool login = TakeLoginOption(argc, argv);
  if (argc != 2) {
    std::cerr << "usage: korvane-run [--login] [--host=headless|sdl] [--script=FILE] [--screenshot=FILE] FORMFILE\n";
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
    if (login) options.beforeLoaded = AskPasswords;
    try {
      ui::LoadFormFile(form.string(), root, options);
    } catch (const rtl::EOleException& e) {
      // A workspace stored as active, or its server, needs a password: ask, and read
      // the form again.
      // A failed read leaves the root empty and ready for another.
      if (login || !IsRefusedLogin(e)) throw;
      options.beforeLoaded = AskPasswords;
      ui::LoadFormFile(form.string(), root, options);
    }
    if (login) ActivateWorkspaces(root);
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
