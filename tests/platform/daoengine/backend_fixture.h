// A fixture for engine tests that run against every storage backend: the embedded
// SQLite file and a PostgreSQL server (the test cluster CTest starts). Each test gets
// its own database (a file, or a schema on the server), SQL run on it directly as
// another client would, and the connect text that opens it.
#pragma once

#include <libpq-fe.h>

#include <map>
#include <string>

#include "engine_fixture.h"

namespace daoengine::testing {

enum class Store { kSqlite, kPostgres };

// The running test server as its state file describes it; empty error when usable.
struct TestServer {
  std::string error;
  std::string host, port, user, password, dir, bindir, owner;
  static const TestServer& Get();
  // libpq keywords for the test database (password from the environment).
  std::string ConnInfo(const std::string& schema) const;
};

// Names a parameter ("Sqlite", "Postgres") in test names.
std::string StoreName(const ::testing::TestParamInfo<Store>& info);

// The fixture itself; store_ says which backend, set before SetUp.
class BackendTestBase : public EngineTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  bool Server() const { return store_ == Store::kPostgres; }

  // Makes the test's database from SQL written for both stores, with these words standing
  // for what differs: {KEY} an integer key filled in on insert, {TIME} a date and time
  // column, {BIN} a binary column, {MONEY} a currency column.
  void Make(const std::string& sql);
  // Makes the test's database the public Chinook sample (on a server: its tables made
  // with unquoted names, which the server folds to lower case).
  void MakeChinook();
  // Runs SQL on the test's database directly (another client).
  void Sql(const std::string& sql);
  // The first column of the first row of a query, as text ("<null>", "<no row>").
  std::string Text(const std::string& sql);
  // Opens the test's database through the engine.
  rtl::Variant OpenDb(bool readOnly = false);
  std::string Connect() const;
  std::string DatabaseName() const;

  Store store_ = Store::kSqlite;
  std::string path_;    // SQLite
  std::string schema_;  // PostgreSQL
  PGconn* pg_ = nullptr;
};

// Cases parameterised by the backend alone.
class BackendTest : public BackendTestBase, public ::testing::WithParamInterface<Store> {
 protected:
  void SetUp() override {
    store_ = GetParam();
    BackendTestBase::SetUp();
  }
};

}  // namespace daoengine::testing
