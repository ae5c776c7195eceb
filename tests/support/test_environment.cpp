// Linked into every test program: gives the fixture locations and the headless host as
// defaults, so a test binary run by hand behaves as it does under ctest. Values already
// in the environment win.
#include <cstdlib>

namespace {
struct TestEnvironmentDefaults {
  TestEnvironmentDefaults() {
    setenv("KORVANE_CLASS_REGISTRY", KORVANE_TEST_CLASS_REGISTRY, 0);
    setenv("KORVANE_TEST_DATA", KORVANE_TEST_DATA_DIR, 0);
    setenv("KORVANE_TEST_CHINOOK", KORVANE_TEST_CHINOOK_DB, 0);
    setenv("KORVANE_HOST", "headless", 0);
  }
} defaults;
}  // namespace
