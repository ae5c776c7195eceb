// A temporary folder for one test: made empty when the test makes it, removed with
// everything in it when the test ends.
#pragma once

#include <filesystem>

namespace korvane::testsupport {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace korvane::testsupport
