// The shared test fixture of the engine tests.
#include "engine_fixture.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "daoengine/class_factory.h"
#include "rtl/comobj.h"
#include "rtl/exceptions.h"
#include "support/fixtures.h"

namespace daoengine::testing {

// Only rtl::EOleException is caught. Any other exception passes through and fails the test.
// message may be null.
int DaoError(const std::function<void()>& f, std::string* message) {
  try {
    f();
  } catch (const rtl::EOleException& e) {
    if (message) *message = e.Message();
    return e.ErrorCode();
  }
  // 0 means f raised no OLE error.
  return 0;
}

void EngineTest::SetUp() {
  // Registration comes before any CreateComObject in Engine.
  RegisterEngineClasses();
  // mkdtemp replaces the XXXXXX in the buffer, so tmpl holds the name of the folder it created.
  char tmpl[] = "/tmp/korvane-daoengine-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  dir_ = tmpl;
  // Unset so that a KORVANE_SYSTEMDB value from outside the test cannot reach the engine.
  unsetenv("KORVANE_SYSTEMDB");
}

void EngineTest::TearDown() {
  // The engine is dropped before its folder and database files are removed.
  engine_.Clear();
  std::error_code ec;
  // With the error_code overload, a failed removal is ignored instead of thrown.
  std::filesystem::remove_all(dir_, ec);
}

void EngineTest::RunSql(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* err = nullptr;
  int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
  // The error text is copied before sqlite3_free. The assertion runs after sqlite3_close, so no
  // handle is left open when it fails.
  std::string msg = err ? err : "";
  sqlite3_free(err);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << msg;
}

std::string EngineTest::QueryText(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  sqlite3_stmt* st = nullptr;
  // Returns "<error>" if preparing fails, "<no row>" for an empty result and "<null>" for a Null
  // value.
  std::string out = "<error>";
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK) {
    int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
      auto p = sqlite3_column_text(st, 0);
      out = p ? reinterpret_cast<const char*>(p) : "<null>";
    } else {
      out = "<no row>";
    }
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  return out;
}

void EngineTest::Overwrite(const std::string& path, long offset, size_t count, char byte) {
  // in|out opens the file without truncating it, so only the given bytes change.
  std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
  f.seekp(offset);
  std::string junk(count, byte);
  f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
  ASSERT_TRUE(f.good()) << path;
}

std::string EngineTest::MakeDatabase(const std::string& name, const std::string& sql) {
  std::string path = dir_ + "/" + name;
  RunSql(path, sql);
  return path;
}

std::string EngineTest::ChinookCopy() {
  std::string dst = dir_ + "/chinook.sqlite";
  std::filesystem::copy_file(korvane::testsupport::ChinookDatabase(), dst);
  return dst;
}

rtl::Variant EngineTest::Engine(bool dao35) {
  rtl::DispatchPtr e = dao35 ? rtl::CreateComObject(CLSID_DBEngine35, IID_DBEngine35)
                             : rtl::CreateComObject(CLSID_DBEngine30, IID_DBEngine30);
  return rtl::Variant(e);
}

rtl::Variant EngineTest::Open(const std::string& path, bool exclusive, bool readOnly) {
  if (engine_.IsEmpty()) engine_ = Engine();
  // engine_ is created on the first Open and reused afterwards.
  return engine_.Call("OpenDatabase", path, exclusive, readOnly, "");
}

}  // namespace daoengine::testing
