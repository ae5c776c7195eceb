// Choosing a host by name and by environment.
#include <gtest/gtest.h>

#include <cstdlib>

#include "host/headless_host.h"
#include "ui/controls/host_registry.h"

namespace ui {
namespace {

// Sets an environment variable for one test and restores it.
class TEnvVar {
 public:
  TEnvVar(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) {
      had_ = true;
      old_ = old;
    }
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~TEnvVar() {
    if (had_) {
      setenv(name_, old_.c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  bool had_ = false;
  std::string old_;
};

TEST(HostRegistry, HeadlessIsRegisteredWhenTheHostLibraryIsLinked) {
  EXPECT_TRUE(IsHostRegistered("headless"));
  auto h = CreateHost("headless");
  EXPECT_EQ(h->Name(), "headless");
}

TEST(HostRegistry, UnknownHostIsAClearError) {
  try {
    CreateHost("mainframe");
    FAIL() << "created";
  } catch (const EHostError& e) {
    EXPECT_EQ(e.Message(), "Host 'mainframe' is not available");
  }
}

TEST(HostRegistry, DefaultFollowsTheEnvironment) {
  {
    TEnvVar host("KORVANE_HOST", "headless");
    TEnvVar display("DISPLAY", ":0");
    EXPECT_EQ(DefaultHostName(), "headless");
  }
  {
    TEnvVar host("KORVANE_HOST", nullptr);
    TEnvVar display("DISPLAY", nullptr);
    TEnvVar wayland("WAYLAND_DISPLAY", nullptr);
    EXPECT_EQ(DefaultHostName(), "headless");
  }
  {
    // With a display the desktop host is preferred once it is there.
    TEnvVar host("KORVANE_HOST", nullptr);
    TEnvVar display("DISPLAY", ":0");
    RegisterHost("sdl", [] { return std::unique_ptr<host::THost>(new host::THeadlessHost()); });
    EXPECT_EQ(DefaultHostName(), "sdl");
  }
}

}  // namespace
}  // namespace ui
