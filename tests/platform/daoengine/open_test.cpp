// Opening databases: missing files, files that are no database, exclusive and
// read-only opens, connect texts (the file's own cases: a server's missing database,
// refused login and lost connection are the server tests'), and, on every storage
// backend, closing and wrong arguments.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "backend_fixture.h"

namespace daoengine::testing {
namespace {

class DaoOpenTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // One table t holding the single row (1, 'x').
    path_ = MakeDatabase("a.db", "CREATE TABLE t (id INTEGER PRIMARY KEY, v TEXT); INSERT INTO t VALUES (1, 'x');");
    // Kept for tests that call OpenDatabase on engine_ directly.
    engine_ = Engine();
  }
  std::string path_;
};

TEST_F(DaoOpenTest, MissingFileIsReportedAndNeverCreated) {
  std::string missing = dir_ + "/missing.db";
  std::string message;
  // DaoError returns the DAO error code raised by the call and copies its message.
  EXPECT_EQ(DaoError([&] { Open(missing); }, &message), 3024);
  EXPECT_EQ(message, "Could not find file '" + missing + "'.");
  // A failed open must not leave an empty file behind.
  EXPECT_FALSE(std::filesystem::exists(missing));
  // A folder and an empty path also give 3024.
  EXPECT_DAO_ERROR(3024, Open(dir_));  // a folder is no database file
  EXPECT_DAO_ERROR(3024, Open(""));
}

TEST_F(DaoOpenTest, FileThatIsNoDatabaseIsUnrecognized) {
  std::string text = dir_ + "/notes.txt";
  std::ofstream(text) << "This is not a database, just some words that are long enough to look like a header.";
  std::string message;
  EXPECT_EQ(DaoError([&] { Open(text); }, &message), 3343);
  EXPECT_EQ(message, "Unrecognized database format '" + text + "'.");
  std::ifstream in(text);
  std::string first;
  std::getline(in, first);
  // The failed open did not write to the file.
  EXPECT_EQ(first.substr(0, 15), "This is not a d");  // untouched
}

TEST_F(DaoOpenTest, ExclusiveOpenHoldsTheFile) {
  // Opened with the second argument true; the open at the next line passes false and is refused
  // with 3045 while this one is held.
  rtl::Variant first = Open(path_, true, false);
  std::string message;
  EXPECT_EQ(DaoError([&] { Engine().Call("OpenDatabase", path_, false, false, ""); }, &message), 3045);
  EXPECT_EQ(message, "Could not use '" + path_ + "'; file already in use.");
  // The holder itself works normally.
  rtl::Variant rs = first.Call("OpenRecordset", "t", 2);
  rs.Call("Edit");
  rs.Get("Fields", "v").Put("Value", "y");
  rs.Call("Update");
  rs.Call("Close");
  first.Call("Close");
  // After the holder closes, the file opens again and shows the edit the holder made.
  rtl::Variant again = Engine().Call("OpenDatabase", path_, false, false, "");
  EXPECT_EQ(again.Call("OpenRecordset", "t").Get("Fields", "v").Get("Value").AsString(), "y");
}

TEST_F(DaoOpenTest, ReadOnlyFileOpensReadOnly) {
  ASSERT_EQ(chmod(path_.c_str(), 0444), 0);
  // A user whose rights ignore file modes, such as root, can still write after chmod 0444, so the
  // test has no meaning and is skipped.
  if (access(path_.c_str(), W_OK) == 0) GTEST_SKIP() << "running with rights that ignore file modes";
  rtl::Variant db = Open(path_);
  EXPECT_FALSE(db.Get("Updatable").AsBoolean());
  // Edit on a dynaset over a database opened read-only fails with 3027.
  EXPECT_DAO_ERROR(3027, db.Call("OpenRecordset", "t", 2).Call("Edit"));
}

TEST_F(DaoOpenTest, ConnectTextChoosesTheStorage) {
  // A PWD item is accepted and has no effect, while a dBASE or ODBC connect text asks for storage
  // that is not there and gives 3170.
  EXPECT_NO_THROW(engine_.Call("OpenDatabase", path_, false, false, ";PWD=ignored"));
  std::string message;
  EXPECT_EQ(DaoError([&] { engine_.Call("OpenDatabase", path_, false, false, "dBASE IV;"); }, &message), 3170);
  EXPECT_EQ(message, "Couldn't find installable ISAM.");
  EXPECT_DAO_ERROR(3170, engine_.Call("OpenDatabase", path_, false, false, "ODBC;DSN=x"));
  // Named arguments and the three-argument form.
  rtl::Variant db = engine_.Call("OpenDatabase", rtl::Named("Name", path_), rtl::Named("ReadOnly", true));
  EXPECT_FALSE(db.Get("Updatable").AsBoolean());
  EXPECT_NO_THROW(engine_.Call("OpenDatabase", path_, false, true));
}

// Cases of every backend, over the same table.
class DaoOpenedTest : public BackendTest {
 protected:
  void SetUp() override {
    BackendTest::SetUp();
    if (IsSkipped()) return;
    Make("CREATE TABLE t (id {KEY}, v TEXT); INSERT INTO t VALUES (1, 'x');");
  }
};

TEST_P(DaoOpenedTest, ClosedObjectsReportThemselvesInvalid) {
  rtl::Variant db = OpenDb();
  rtl::Variant rs = db.Call("OpenRecordset", "t", 2);
  rtl::Variant field = rs.Get("Fields", "v");
  db.Call("Close");
  // Closing the database invalidates its recordsets and any field object held from them, each with
  // 3420.
  EXPECT_DAO_ERROR(3420, rs.Call("MoveNext"));
  EXPECT_DAO_ERROR(3420, field.Get("Value"));
  EXPECT_DAO_ERROR(3420, db.Call("OpenRecordset", "t"));
  rtl::Variant db2 = OpenDb();
  rtl::Variant rs2 = db2.Call("OpenRecordset", "t", 2);
  rs2.Call("Close");
  // Closing a recordset invalidates only that recordset; its database still opens new ones.
  EXPECT_DAO_ERROR(3420, rs2.Get("EOF"));
  EXPECT_NO_THROW(db2.Call("OpenRecordset", "t"));
}

TEST_P(DaoOpenedTest, WrongArgumentsGetClearErrors) {
  rtl::Variant db = OpenDb();
  std::string message;
  EXPECT_EQ(DaoError([&] { db.Call("OpenRecordset", "t", "dynaset"); }, &message), 3001);
  EXPECT_EQ(message, "Invalid argument.");
  // 3 is not a recordset type; a string type, a Null name, or a non-numeric Move or
  // AbsolutePosition value gives the same 3001.
  EXPECT_DAO_ERROR(3001, db.Call("OpenRecordset", "t", 3));
  EXPECT_DAO_ERROR(3001, db.Call("OpenRecordset", rtl::Variant::Null()));
  EXPECT_DAO_ERROR(3001, db.Call("OpenRecordset", "t").Call("Move", "far"));
  EXPECT_DAO_ERROR(3001, db.Call("OpenRecordset", "t").Put("AbsolutePosition", "x"));
  try {
    db.Call("NoSuchMember");
    ADD_FAILURE() << "an unknown member was accepted";
  } catch (const rtl::EOleError& e) {
    EXPECT_EQ(e.Message(), "Method 'NoSuchMember' not supported by automation object");
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, DaoOpenedTest, ::testing::Values(Store::kSqlite, Store::kPostgres), StoreName);

}  // namespace
}  // namespace daoengine::testing
