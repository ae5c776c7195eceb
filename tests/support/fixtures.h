// Where tests find their fixtures: the tree's fixture folder (tests/data, named by
// KORVANE_TEST_DATA) and the unchanged Chinook database the build makes from the
// examples' script (KORVANE_TEST_CHINOOK). Every test program sets both by default
// (support/test_environment.cpp); a missing one is an error that names it, never a skip.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace korvane::testsupport {

namespace detail {
inline std::filesystem::path ExistingPathFromEnv(const char* variable) {
  const char* value = std::getenv(variable);
  if (!value || !*value) throw std::runtime_error(std::string(variable) + " is not set");
  std::filesystem::path path(value);
  if (!std::filesystem::exists(path))
    throw std::runtime_error(std::string(variable) + " names " + path.string() + ", which does not exist");
  return path;
}
}  // namespace detail

// The fixture folder: bmp/, rtf/, rtf-slow/ (see tests/data/README.md).
inline std::filesystem::path FixtureDir() { return detail::ExistingPathFromEnv("KORVANE_TEST_DATA"); }

// The Chinook database built from examples/chinook/Chinook_Sqlite.sql; copy it before
// writing to it.
inline std::filesystem::path ChinookDatabase() { return detail::ExistingPathFromEnv("KORVANE_TEST_CHINOOK"); }

}  // namespace korvane::testsupport
