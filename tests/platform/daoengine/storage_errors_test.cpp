// Storage failures reach callers as their own DAO errors: a damaged file, a file locked
// by another connection, a full disk, a journal left by an interrupted writer; none of
// them reads as a syntax error, and none changes stored data. These are the embedded
// file's own failures; a server's (lost connection, timeout, refused login) are the
// server tests'.
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "daoengine/backend.h"
#include "daoengine/database.h"
#include "daoengine/recordset.h"
#include "daoengine/sqlite_backend.h"
#include "engine_fixture.h"

namespace daoengine::testing {
namespace {

class DaoStorageErrorTest : public EngineTest {
 protected:
  // A database with an Orders table spread over many pages.
  std::string OrdersDatabase(const std::string& name) {
    return MakeDatabase(name,
                        "PRAGMA page_size = 4096;"
                        "CREATE TABLE Orders (id INTEGER PRIMARY KEY, item TEXT, qty INTEGER);"
                        "WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < 400) "
                        "INSERT INTO Orders SELECT i, printf('item %04d %s', i, zeroblob(150)), i % 9 FROM s;");
  }
  // A copy of the Orders database and its journal taken in the middle of a transaction
  // whose changed pages already reached the file: what a writer killed there leaves.
  std::string LeftByInterruptedWriter(const std::string& name) {
    std::string path = OrdersDatabase("writing-" + name);
    std::string copy = dir_ + "/" + name;
    sqlite3* writer = nullptr;
    EXPECT_EQ(sqlite3_open(path.c_str(), &writer), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(writer, "PRAGMA cache_size = 2; BEGIN; UPDATE Orders SET qty = 100, item = 'gone';",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    std::filesystem::copy_file(path, copy);
    std::filesystem::copy_file(path + "-journal", copy + "-journal");
    sqlite3_exec(writer, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(writer);
    std::ifstream left(copy, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(left)), std::istreambuf_iterator<char>());
    EXPECT_NE(bytes.find("gone"), std::string::npos) << "the copy holds no uncommitted change";
    return copy;
  }
};

TEST_F(DaoStorageErrorTest, EachStorageResultHasItsOwnDaoError) {
  // Every SQLite result the engine can meet, as the storage layer reports it.
  struct Row {
    int sqliteCode;
    int daoError;
  } rows[] = {
      {SQLITE_CORRUPT, 3049},           {SQLITE_CORRUPT_INDEX, 3049},  {SQLITE_NOTADB, 3343},
      {SQLITE_BUSY, 3187},              {SQLITE_LOCKED, 3187},         {SQLITE_BUSY_SNAPSHOT, 3187},
      {SQLITE_READONLY, 3027},          {SQLITE_READONLY_DBMOVED, 3027}, {SQLITE_READONLY_ROLLBACK, 3734},
      {SQLITE_FULL, 3026},              {SQLITE_IOERR, 3043},          {SQLITE_IOERR_READ, 3043},
      {SQLITE_IOERR_FSYNC, 3043},       {SQLITE_CANTOPEN, 3051},       {SQLITE_NOMEM, 3035},
      {SQLITE_TOOBIG, 3360},            {SQLITE_MISMATCH, 3421},       {SQLITE_CONSTRAINT_UNIQUE, 3022},
      {SQLITE_CONSTRAINT_FOREIGNKEY, 3201},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(sqlite3_errstr(r.sqliteCode) + std::string(" (") + std::to_string(r.sqliteCode) + ")");
    StorageError e = SqliteError(nullptr, r.sqliteCode);
    EXPECT_EQ(DaoError([&] { RaiseStorageError(e, "shop.db", "SELECT * FROM Orders", false); }), r.daoError);
  }
  // A lock met while changing data is an update error.
  EXPECT_EQ(DaoError([&] { RaiseStorageError(SqliteError(nullptr, SQLITE_BUSY), "shop.db", "Orders", true); }), 3260);
}

TEST_F(DaoStorageErrorTest, DamagedFileIsReportedAsDamaged) {
  struct Row {
    const char* name;
    int firstDamagedPage;
    const char* source;  // opened as a dynaset
    bool failsAtOpen;
    int error;
  } rows[] = {
      {"table pages overwritten, table opened", 2, "Orders", false, 3049},
      {"table pages overwritten, SQL opened", 2, "SELECT * FROM Orders", false, 3049},
      {"table pages overwritten, SQL with a condition", 2, "SELECT item FROM Orders WHERE qty = 3", false, 3049},
      {"first page overwritten", 1, "Orders", true, 3343},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    std::string path = OrdersDatabase(std::string("damaged-") + std::to_string(&r - rows) + ".db");
    Overwrite(path, (r.firstDamagedPage - 1) * 4096L, 4096 * 3, '\xA5');
    std::string message;
    int err = DaoError(
        [&] {
          rtl::Variant db = Engine().Call("OpenDatabase", path, false, false, "");
          if (r.failsAtOpen) return;
          rtl::Variant rs = db.Call("OpenRecordset", r.source, 2);
          rs.Call("MoveLast");
          rs.Get("Fields", 0).Get("Value");
        },
        &message);
    EXPECT_EQ(err, r.error) << message;
    EXPECT_EQ(message.find("Syntax error"), std::string::npos) << message;
    if (err == 3049) {
      EXPECT_EQ(message, "Cannot open database '" + path +
                             "'. It may not be a database that your application recognizes, or the file may be "
                             "corrupt.");
    }
  }
}

TEST_F(DaoStorageErrorTest, LockedFileSaysItIsLocked) {
  std::string path = OrdersDatabase("locked.db");
  rtl::Variant db = Open(path);
  rtl::Variant rs = db.Call("OpenRecordset", "Orders", 2);
  rs.Call("MoveFirst");
  rtl::Variant editing = db.Call("OpenRecordset", "Orders", 2);
  editing.Call("Edit");
  editing.Get("Fields", "qty").Put("Value", 77);
  // Another connection holds the file exclusively for longer than the engine waits.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  struct Row {
    const char* name;
    std::function<void()> call;
    int error;
    const char* message;
  } rows[] = {
      {"reading a record", [&] { rs.Call("Move", 50); rs.Get("Fields", "item").Get("Value"); }, 3187,
       "Couldn't read; currently locked by another session on this machine."},
      {"opening a recordset", [&] { db.Call("OpenRecordset", "SELECT * FROM Orders WHERE qty = 2", 2); }, 3187,
       nullptr},
      {"updating a record", [&] { editing.Call("Update"); }, 3218, "Could not update; currently locked."},
      {"running an action query", [&] { db.Call("Execute", "UPDATE Orders SET qty = 78"); }, 3260, nullptr},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    std::string message;
    EXPECT_EQ(DaoError(r.call, &message), r.error) << message;
    if (r.message) {
      EXPECT_EQ(message, r.message);
    }
  }
  ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  EXPECT_EQ(QueryText(path, "SELECT count(*) FROM Orders WHERE qty > 9"), "0");
}

TEST_F(DaoStorageErrorTest, ReadersWaitOutACommitOnASlowDisk) {
  // Another connection holds the file for two seconds, as a commit does while a busy disk
  // syncs it; opening, reading and writing all wait for it rather than fail.
  std::string path = OrdersDatabase("slow.db");
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE; UPDATE Orders SET qty = 5 WHERE id = 1", nullptr, nullptr, nullptr),
            SQLITE_OK);
  std::thread committer([other] {
    std::this_thread::sleep_for(std::chrono::seconds(2));
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  });
  std::string message;
  int error = DaoError([&] {
    rtl::Variant db = Open(path, false, true);
    rtl::Variant rs = db.Call("OpenRecordset", "SELECT qty FROM Orders WHERE id = 1", 4);
    EXPECT_EQ(rs.Get("Fields", 0).Get("Value").AsInteger(), 5);
  }, &message);
  committer.join();
  sqlite3_close(other);
  EXPECT_EQ(error, 0) << message;
}

TEST_F(DaoStorageErrorTest, ReadOnlyOpenOfAnInterruptedWriteRollsItBack) {
  std::string path = LeftByInterruptedWriter("left.db");
  // Readable by this process: the journal is rolled back and the file reads as committed.
  rtl::Variant db = Open(path, false, true);
  rtl::Variant rs = db.Call("OpenRecordset", "SELECT * FROM Orders WHERE qty = 100 OR item = 'gone'", 4);
  EXPECT_EQ(rs.Get("RecordCount").AsInteger(), 0);
  rs = db.Call("OpenRecordset", "Orders", 2);
  rs.Call("MoveLast");
  EXPECT_EQ(rs.Get("RecordCount").AsInteger(), 400);
  EXPECT_EQ(rs.Get("Fields", "qty").Get("Value").AsInteger(), 400 % 9);
  EXPECT_DAO_ERROR(3027, db.Call("Execute", "DELETE FROM Orders"));
  db.Call("Close");
  EXPECT_FALSE(std::filesystem::exists(path + "-journal"));
  EXPECT_EQ(QueryText(path, "SELECT count(*) || ' ' || sum(qty) FROM Orders"), "400 1594");
}

TEST_F(DaoStorageErrorTest, InterruptedWriteThisProcessCannotRollBackIsExplained) {
  std::string path = LeftByInterruptedWriter("left.db");
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  if (access(path.c_str(), W_OK) == 0) GTEST_SKIP() << "running with rights that ignore file modes";
  std::string message;
  EXPECT_EQ(DaoError([&] { Open(path, false, true); }, &message), 3734);
  EXPECT_EQ(message, "The database '" + path +
                         "' has been placed in a state that prevents it from being opened or locked: a transaction "
                         "was interrupted and must be rolled back by a session that can write to the file.");
  EXPECT_TRUE(std::filesystem::exists(path + "-journal"));
}

TEST_F(DaoStorageErrorTest, FullDiskRefusesTheRecordAndKeepsTheRest) {
  std::string path = OrdersDatabase("full.db");
  auto db = Database::Open(path, {});
  // No more pages than the file has: the next page written is one too many.
  db->backend().Execute("PRAGMA max_page_count = " + QueryText(path, "PRAGMA page_count"));
  auto rs = db->OpenRecordset("Orders", dbOpenDynaset);
  rs->AddNew();
  rs->SetValue(1, rtl::Variant(std::string(20000, 'x')));
  std::string message;
  EXPECT_EQ(DaoError([&] { rs->Update(); }, &message), 3026);
  EXPECT_EQ(message, "Not enough space on disk.");
  rs->CancelUpdate();
  db->Close();
  EXPECT_EQ(QueryText(path, "SELECT count(*) || ' ' || (SELECT integrity_check FROM pragma_integrity_check) FROM Orders"),
            "400 ok");
}

}  // namespace
}  // namespace daoengine::testing
