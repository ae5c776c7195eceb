// TempDir: a folder of its own under the system's temporary folder, named after the
// process and a random number so that tests run side by side never share one.
#include "support/temp_dir.h"

#include <unistd.h>

#include <random>
#include <string>
#include <system_error>

namespace korvane::testsupport {

TempDir::TempDir() {
  std::random_device rd;
  path_ = std::filesystem::temp_directory_path() /
          ("korvane-test-" + std::to_string(getpid()) + "-" + std::to_string(rd()));
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

}  // namespace korvane::testsupport
