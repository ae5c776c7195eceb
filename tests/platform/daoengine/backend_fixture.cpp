// The fixture of the tests shared by both storage backends.
#include "backend_fixture.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "rtl/variant.h"

#ifndef KORVANE_PG_STATE
// With no compiled-in state path, Get reports that no server is running unless the
// KORVANE_PG_STATE environment variable names a file.
#define KORVANE_PG_STATE ""
#endif
#ifndef KORVANE_PG_CHINOOK_SQL
#define KORVANE_PG_CHINOOK_SQL ""
#endif

namespace daoengine::testing {

namespace {

void ReplaceAll(std::string& s, const std::string& from, const std::string& to) {
  // The search resumes after the inserted text, so a replacement that itself contains from is not
  // expanded again.
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) s.replace(at, from.size(), to);
}

// Spells each placeholder for the chosen store, e.g. "ClientNo {KEY}" becomes "ClientNo SERIAL
// PRIMARY KEY" on the server and "ClientNo INTEGER PRIMARY KEY" in SQLite.
std::string Expand(std::string sql, bool server) {
  ReplaceAll(sql, "{KEY}", server ? "SERIAL PRIMARY KEY" : "INTEGER PRIMARY KEY");
  ReplaceAll(sql, "{TIME}", server ? "TIMESTAMP" : "DATETIME");
  ReplaceAll(sql, "{BIN}", server ? "BYTEA" : "BLOB");
  ReplaceAll(sql, "{MONEY}", server ? "NUMERIC(19,4)" : "CURRENCY");
  return sql;
}

// Serial columns given explicit values continue after the largest.
constexpr const char* kResetSequences = R"SQL(
DO $$ DECLARE r record; BEGIN
  FOR r IN SELECT c.relname AS t, a.attname AS col, pg_get_serial_sequence(quote_ident(c.relname), a.attname) AS s
           FROM pg_class c JOIN pg_attribute a ON a.attrelid = c.oid JOIN pg_namespace n ON n.oid = c.relnamespace
           WHERE n.nspname = current_schema() AND c.relkind = 'r' AND a.attnum > 0 AND NOT a.attisdropped LOOP
    IF r.s IS NOT NULL THEN
      EXECUTE format('SELECT setval(%L, coalesce((SELECT max(%I) FROM %I), 0) + 1, false)', r.s, r.col, r.t);
    END IF;
  END LOOP;
END $$)SQL";

}  // namespace

const TestServer& TestServer::Get() {
  // A function-local static is initialised once, on the first call, so the state file is read and
  // PGPASSWORD set once per process, and a recorded error is returned to every later caller too.
  static const TestServer server = [] {
    TestServer s;
    std::string state = KORVANE_PG_STATE;
    if (const char* env = std::getenv("KORVANE_PG_STATE")) state = env;
    std::ifstream in(state);
    if (state.empty() || !in) {
      s.error = "no test server: run these tests through ctest, whose fixture starts one (state file " +
                (state.empty() ? std::string("unset") : state) + " missing)";
      return s;
    }
    std::map<std::string, std::string> kv;
    for (std::string line; std::getline(in, line);) {
      auto eq = line.find('=');
      // Each line is split at its first '=', so values may contain '='; lines without one are
      // ignored and a repeated key keeps its last value.
      if (eq != std::string::npos) kv[line.substr(0, eq)] = line.substr(eq + 1);
    }
    if (kv.count("ERROR")) {
      s.error = "the test server could not be started: " + kv["ERROR"];
      return s;
    }
    s.host = kv["HOST"];
    s.port = kv["PORT"];
    s.user = kv["USER"];
    s.password = kv["PASSWORD"];
    s.dir = kv["DIR"];
    s.bindir = kv["BINDIR"];
    s.owner = kv["OWNER"];
    // libpq's own environment carries the password to every connection of the test.
    setenv("PGPASSWORD", s.password.c_str(), 1);
    return s;
  }();
  return server;
}

std::string TestServer::ConnInfo(const std::string& schema) const {
  std::string ci = "host=" + host + " port=" + port + " dbname=korvane user=" + user + " connect_timeout=10";
  // No password keyword is written, as libpq takes it from PGPASSWORD; an empty schema leaves the
  // server's default search path.
  if (!schema.empty()) ci += " options='-c search_path=" + schema + "'";
  return ci;
}

std::string StoreName(const ::testing::TestParamInfo<Store>& info) {
  return info.param == Store::kSqlite ? "Sqlite" : "Postgres";
}

void BackendTestBase::SetUp() {
  EngineTest::SetUp();
  if (!Server()) {
    path_ = dir_ + "/test.db";
    return;
  }
  const TestServer& server = TestServer::Get();
  if (!server.error.empty()) GTEST_SKIP() << server.error;
  // The counter is shared by all tests of the process and the pid differs between processes, so
  // names such as "t4242_1" and "t4242_2" never collide between concurrent runs.
  static std::atomic<int> counter{0};
  schema_ = "t" + std::to_string(getpid()) + "_" + std::to_string(++counter);
  pg_ = PQconnectdb(server.ConnInfo("").c_str());
  if (PQstatus(pg_) != CONNECTION_OK) GTEST_SKIP() << "the test server refused a connection: " << PQerrorMessage(pg_);
  // search_path makes the unqualified names of later Sql calls land in this test's schema; the
  // raised message level hides server notices.
  Sql("SET client_min_messages = warning; CREATE SCHEMA " + schema_ + "; SET search_path = " + schema_);
}

void BackendTestBase::TearDown() {
  engine_.Clear();
  if (pg_) {
    // A broken connection is reset so the schema can still be dropped; DROP names the schema
    // itself, so the reset connection's default search path does not matter.
    if (PQstatus(pg_) != CONNECTION_OK) PQreset(pg_);
    if (!schema_.empty()) PQclear(PQexec(pg_, ("DROP SCHEMA IF EXISTS " + schema_ + " CASCADE").c_str()));
    PQfinish(pg_);
    pg_ = nullptr;
  }
  EngineTest::TearDown();
}

void BackendTestBase::Make(const std::string& sql) {
  if (!Server()) {
    RunSql(path_, Expand(sql, false));
    return;
  }
  Sql(Expand(sql, true));
  // Rows inserted with explicit keys leave their sequences behind; resetting them gives the next
  // keyless insert max + 1, e.g. ClientNo 5 after rows 1 to 4.
  Sql(kResetSequences);
}

void BackendTestBase::MakeChinook() {
  if (!Server()) {
    // The file ChinookCopy returns is moved into place rather than copied.
    std::filesystem::rename(ChinookCopy(), path_);
    return;
  }
  std::ifstream in(KORVANE_PG_CHINOOK_SQL);
  ASSERT_TRUE(in) << "the Chinook script for the server is missing: " << KORVANE_PG_CHINOOK_SQL;
  // The whole script reaches the server as one string in a single PQexec.
  Sql(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
}

void BackendTestBase::Sql(const std::string& sql) {
  if (!Server()) {
    RunSql(path_, sql);
    return;
  }
  PGresult* r = PQexec(pg_, sql.c_str());
  auto st = PQresultStatus(r);
  std::string msg = PQresultErrorMessage(r);
  PQclear(r);
  // ASSERT in this helper returns from Sql only: the failure is recorded and the calling test
  // carries on.
  ASSERT_TRUE(st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK) << msg << " in " << sql;
}

std::string BackendTestBase::Text(const std::string& sql) {
  if (!Server()) return QueryText(path_, sql);
  PGresult* r = PQexec(pg_, sql.c_str());
  std::string out = "<error>";
  // Only the first column of the first row is read; a failed query records a non-fatal failure and
  // returns "<error>".
  if (PQresultStatus(r) == PGRES_TUPLES_OK) {
    if (PQntuples(r) == 0) out = "<no row>";
    else out = PQgetisnull(r, 0, 0) ? "<null>" : PQgetvalue(r, 0, 0);
  } else {
    ADD_FAILURE() << PQresultErrorMessage(r);
  }
  PQclear(r);
  return out;
}

std::string BackendTestBase::Connect() const {
  if (!Server()) return "";
  const TestServer& s = TestServer::Get();
  // The schema travels in the connect text's options, so the engine's connection works in the same
  // schema as pg_.
  return "ODBC;DRIVER={PostgreSQL Unicode};SERVER=" + s.host + ";PORT=" + s.port + ";UID=" + s.user +
         ";options=-c search_path=" + schema_;
}

std::string BackendTestBase::DatabaseName() const { return Server() ? "korvane" : path_; }

rtl::Variant BackendTestBase::OpenDb(bool readOnly) {
  // The engine is created on first use and kept, so several OpenDb calls share it until TearDown
  // clears it.
  if (engine_.IsEmpty()) engine_ = Engine();
  return engine_.Call("OpenDatabase", DatabaseName(), false, readOnly, Connect());
}

}  // namespace daoengine::testing
