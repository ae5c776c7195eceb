// Loading the package with the platform's package loader: initializations run at load,
// a failing initialization stops the load, finalizations run at unload.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "rtl/comobj.h"
#include "rtl/dispatch.h"
#include "rtl/packages.h"

namespace {

// Points KORVANE_CLASS_REGISTRY at another registry file for the object's lifetime; saved_ keeps
// the earlier value, "" when it was unset, and the destructor writes that value back.
class EnvRegistry {
 public:
  explicit EnvRegistry(const std::string& path) {
    const char* old = std::getenv("KORVANE_CLASS_REGISTRY");
    saved_ = old ? old : "";
    setenv("KORVANE_CLASS_REGISTRY", path.c_str(), 1);
    // Reloading after each setenv makes the next LoadPackage see the registry just named rather
    // than the one read before.
    rtl::ReloadClassRegistry();
  }
  ~EnvRegistry() {
    setenv("KORVANE_CLASS_REGISTRY", saved_.c_str(), 1);
    rtl::ReloadClassRegistry();
  }

 private:
  std::string saved_;
};

TEST(Package, LoadsWithTheEngineAndUnloads) {
  rtl::TVarDispProc before = rtl::VarDispProc;
  rtl::HModule m = rtl::LoadPackage(KORVANE_PACKAGE_PATH);
  ASSERT_NE(m, nullptr);
  EXPECT_NE(rtl::VarDispProc, before);  // the data control's interception is installed
  rtl::UnloadPackage(m);
  EXPECT_EQ(rtl::VarDispProc, before);  // the dispatch routine is the platform's again
}

TEST(Package, WithoutAnEngineTheLoadFailsWithTheEngineMessage) {
  // The process id keeps parallel test processes off each other's file; an empty file is a
  // registry naming no classes, so no engine can be found.
  auto empty = std::filesystem::temp_directory_path() / ("korvane-empty-" + std::to_string(getpid()) + ".reg");
  std::ofstream(empty).close();
  EnvRegistry env(empty.string());
  try {
    rtl::LoadPackage(KORVANE_PACKAGE_PATH);
    // Reached only if LoadPackage returns normally; the expected path is the catch below.
    FAIL() << "the package loaded without an engine";
  } catch (const rtl::Exception& e) {
    EXPECT_STREQ(e.ClassName(), "EKorvaneError");
    EXPECT_EQ(e.Message(),
              "Can't open the DAO 3.X database engine. It is likely that the 32-bit DAO is not installed on this "
              "system. You will need to install it before proceeding.");
  }
  std::filesystem::remove(empty);
}

TEST(Package, AMissingLibraryIsAClearError) {
  try {
    rtl::LoadPackage("/nonexistent/libkorvane.so");
    FAIL();
  } catch (const rtl::EPackageError& e) {
    // rfind at position 0 only tests that the message starts with the loader's sentence; whatever
    // follows it is not compared.
    EXPECT_EQ(e.Message().rfind("Can't load package /nonexistent/libkorvane.so.\n", 0), 0u) << e.Message();
  }
}

}  // namespace
