// Shared test fixture: a temporary folder, small SQLite databases made with the
// sqlite3 library directly, an engine reached through the class lookup, and a
// helper that captures DAO errors raised by late-bound calls.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "rtl/variant.h"

namespace daoengine::testing {

// Runs f and returns the DAO error number it raised (0 when it raised none);
// message receives the error's text.
int DaoError(const std::function<void()>& f, std::string* message = nullptr);

#define EXPECT_DAO_ERROR(code, statement) EXPECT_EQ((code), ::daoengine::testing::DaoError([&] { statement; }))

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A new database file in the test's folder, created by running sql with sqlite3.
  std::string MakeDatabase(const std::string& name, const std::string& sql);
  // Runs SQL on a file directly (another tool writing the same file).
  void RunSql(const std::string& path, const std::string& sql);
  // The first column of the first row of a query run directly on the file.
  std::string QueryText(const std::string& path, const std::string& sql);
  // Overwrites count bytes of a file from offset on with one byte value, as a failing disk
  // or a stray write would.
  static void Overwrite(const std::string& path, long offset, size_t count, char byte);
  // The Chinook sample copied into the test's folder (writable).
  std::string ChinookCopy();

  // A DBEngine of the given version (true: 3.5) created by class identifier.
  rtl::Variant Engine(bool dao35 = true);
  rtl::Variant Open(const std::string& path, bool exclusive = false, bool readOnly = false);

  std::string dir_;
  rtl::Variant engine_;
};

}  // namespace daoengine::testing
