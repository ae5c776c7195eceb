// The platform options every program built on the platform accepts, each as
// --opt=VALUE or --opt VALUE:
//   --host=headless|sdl   the screen (default: KORVANE_HOST, else sdl with a display,
//                         else headless)
//   --script=FILE         a UI script run once start-up is done
//   --screenshot=FILE     a PNG of the active form once start-up is done (with a
//                         script, after the script)
#pragma once

#include <memory>
#include <string>

#include "rtl/exceptions.h"

namespace ui {

class EPlatformOptionError : public rtl::Exception {
 public:
  using Exception::Exception;
  const char* ClassName() const override { return "EPlatformOptionError"; }
};

struct TPlatformOptions {
  std::string host;        // empty: the default host
  std::string script;      // empty: no script
  std::string screenshot;  // empty: no screenshot
};

// Takes the platform options out of argv (the program sees only its own arguments)
// and returns them. EPlatformOptionError for an option without its value.
TPlatformOptions ParsePlatformOptions(int& argc, char** argv);

class TScriptRunner;

// Parses the options, installs the host and, with --script or --screenshot, the
// script runner as the application's driver. Errors are EPlatformOptionError or the
// script's own (a script that does not parse is reported before anything runs).
void InitializePlatform(int& argc, char** argv);
// Exit status of a run whose forms held input that could not be saved at the end.
inline constexpr int kExitUnsavedInput = 1;

// Runs the application (Application->Run), then saves what the forms' components
// still hold (SaveOrDiscardOwnedPendingInput), and returns the exit status; a
// program's main ends with it. Errors at start-up are printed and give status 2; a
// failed final save is printed and gives kExitUnsavedInput unless the run already
// failed.
int RunPlatform();
// Ends the platform: forms, runner and host go away.
void FinalizePlatform();

}  // namespace ui
