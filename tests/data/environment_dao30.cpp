// The test program's environment for a DAO 3.0 engine: a registration file that
// holds only the 3.0 engine class of the build tree's file, so OpenDBEngine falls
// back to it; then the data-control unit initialized for the whole program.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "rtl/comobj.h"
#include "support/package_environment.h"

namespace {

const char* const kDao30Class = "{00025E15-0000-0000-C000-000000000046}";

class Dao30Environment : public korvane::testsupport::PackageEnvironment {
 public:
  void SetUp() override {
    const char* reg = std::getenv("KORVANE_CLASS_REGISTRY");
    ASSERT_NE(reg, nullptr) << "KORVANE_CLASS_REGISTRY is not set";
    std::ifstream in(reg);
    path_ = std::filesystem::temp_directory_path() / ("korvane-dao30-" + std::to_string(::getpid()) + ".reg");
    std::ofstream out(path_);
    std::string line;
    bool found = false;
    while (std::getline(in, line)) {
      if (line.rfind(kDao30Class, 0) == 0) {
        out << line << "\n";
        found = true;
      }
    }
    out.close();
    ASSERT_TRUE(found) << "the build's registration file has no DAO 3.0 class";
    ::setenv("KORVANE_CLASS_REGISTRY", path_.c_str(), 1);
    rtl::ReloadClassRegistry();
    PackageEnvironment::SetUp();
  }
  void TearDown() override {
    PackageEnvironment::TearDown();
    std::error_code ec;
    std::filesystem::remove(path_, ec);
  }

 private:
  std::filesystem::path path_;
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new Dao30Environment);

}  // namespace
