// The platform options, host installation and the script runner's start.
#include "ui/script/platform_options.h"

#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>

#include "ui/controls/application.h"
#include "ui/controls/control_registration.h"
#include "ui/controls/form.h"
#include "ui/controls/host_registry.h"
#include "ui/controls/pending_input.h"
#include "ui/controls/screen.h"
#include "ui/controls/window_system.h"
#include "ui/script/script_runner.h"

namespace ui {

namespace {

std::unique_ptr<TScriptRunner>& Runner() {
  static std::unique_ptr<TScriptRunner> runner;
  return runner;
}

// Matches "--name=value" or "--name value"; removes what it used from argv.
bool TakeOption(int& argc, char** argv, int& i, const char* name, std::string& value) {
  size_t n = std::strlen(name);
  const char* arg = argv[i];
  if (std::strncmp(arg, name, n) != 0) return false;
  int used = 0;
  if (arg[n] == '=') {
    value = arg + n + 1;
    used = 1;
  } else if (arg[n] == '\0') {
    if (i + 1 >= argc) throw EPlatformOptionError(std::string("Option ") + name + " needs a value");
    value = argv[i + 1];
    used = 2;
  } else {
    return false;
  }
  if (value.empty()) throw EPlatformOptionError(std::string("Option ") + name + " needs a value");
  for (int k = i; k + used < argc; ++k) argv[k] = argv[k + used];
  argc -= used;
  argv[argc] = nullptr;
  return true;
}

}  // namespace

TPlatformOptions ParsePlatformOptions(int& argc, char** argv) {
  TPlatformOptions o;
  int i = 1;
  while (i < argc) {
    if (TakeOption(argc, argv, i, "--host", o.host) || TakeOption(argc, argv, i, "--script", o.script) ||
        TakeOption(argc, argv, i, "--screenshot", o.screenshot))
      continue;
    if (std::strcmp(argv[i], "--") == 0) break;  // the program's own arguments follow
    ++i;
  }
  if (!o.host.empty() && o.host != "headless" && o.host != "sdl")
    throw EPlatformOptionError("Unknown host '" + o.host + "': use headless or sdl");
  // Files named by options are where the user started the program, even when the
  // program then works in another folder (a form runs in its own).
  if (!o.script.empty()) o.script = std::filesystem::absolute(o.script).string();
  if (!o.screenshot.empty()) o.screenshot = std::filesystem::absolute(o.screenshot).string();
  return o;
}

void InitializePlatform(int& argc, char** argv) {
  TPlatformOptions o = ParsePlatformOptions(argc, argv);
  RegisterControlClasses();
  std::string hostName = o.host.empty() ? DefaultHostName() : o.host;
  try {
    InstallHost(CreateHost(hostName));
  } catch (const EHostError& e) {
    throw EPlatformOptionError(e.Message());
  }
  Application->Restart();
  if (!o.script.empty() || !o.screenshot.empty()) {
    if (o.script.empty()) {
      Runner() = std::make_unique<TScriptRunner>("", std::vector<TScriptCommand>{}, o.screenshot);
    } else {
      Runner() = std::make_unique<TScriptRunner>(TScriptRunner::FromFile(o.script, o.screenshot));
    }
    Application->SetDriver(Runner().get());
  }
}

int RunPlatform() {
  int status = 0;
  try {
    status = Application->Run();
  } catch (const std::exception& e) {
    std::cerr << e.what() << std::endl;
    status = kExitScriptError;
  }
  // A program that ends without closing its forms (a script's quit, an idle headless
  // run) saves what its controls hold the way closing would; a failure is reported
  // and makes the exit status non-zero.
  bool saved = true;
  for (int i = 0; i < Screen->FormCount(); ++i) {
    saved = SaveOrDiscardOwnedPendingInput(*Screen->Forms(i),
                                           [](const std::exception& e) { std::cerr << e.what() << std::endl; }) &&
            saved;
  }
  if (!saved && status == 0) status = kExitUnsavedInput;
  return status;
}

void FinalizePlatform() {
  // No script steps run while the forms go; what they report goes to the plain display.
  Application->SetDriver(nullptr);
  Application->DestroyForms();
  Runner().reset();
  ShutdownHost();
}

}  // namespace ui
