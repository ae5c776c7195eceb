// Where the programs find the component packages: the run-time package
// (KORVANE_PACKAGE, libkorvane.so) and the design-time package designers load
// (KORVANE_DESIGN_PACKAGE, libkorvane_design.so). The environment variable when set,
// else the library in lib/ next to bin/ (the build tree, a default install), else
// beside the platform library the program runs with (an install whose library folder
// is not lib/).
#pragma once

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "ui/script/platform_options.h"

namespace toolsupport {

inline std::string FindPackage(const char* variable, const std::string& file) {
  namespace fs = std::filesystem;
  if (const char* p = std::getenv(variable); p && *p) return p;
  char buf[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n > 0) {
    buf[n] = '\0';
    fs::path besideBin = fs::path(buf).parent_path().parent_path() / "lib" / file;
    if (fs::exists(besideBin)) return besideBin.string();
  }
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&ui::InitializePlatform), &info) && info.dli_fname) {
    fs::path besidePlatform = fs::path(info.dli_fname).parent_path() / file;
    if (fs::exists(besidePlatform)) return besidePlatform.string();
  }
  return file;
}

inline std::string PackagePath() { return FindPackage("KORVANE_PACKAGE", "libkorvane.so"); }

inline std::string DesignPackagePath() {
  return FindPackage("KORVANE_DESIGN_PACKAGE", "libkorvane_design.so");
}

}  // namespace toolsupport
