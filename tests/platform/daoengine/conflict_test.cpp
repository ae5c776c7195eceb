// Two processes on one database (a file, or a server): a record changed or deleted by
// the other process between Edit and Update. The Update that meets the conflict writes nothing and
// keeps the edit with the user's values; CancelUpdate shows the stored record; a
// second Update is the user's deliberate overwrite.
#include <sys/wait.h>
#include <unistd.h>

#include <tuple>

#include "backend_fixture.h"

namespace daoengine::testing {
namespace {

struct ConflictCase {
  const char* name;
  const char* otherUsersSql;    // what the other process does to record 1
  int error;                    // what the user's Update meets
  const char* storedAfterCancel;  // city shown after CancelUpdate ("" for a deleted record)
  const char* storedAfterSecondUpdate;  // the file after the user's second Update
};

// The shared table; store_ is set by the parameterised fixtures below.
class DaoConflictBase : public BackendTestBase {
 protected:
  void SetUp() override {
    BackendTestBase::SetUp();
    if (IsSkipped()) return;
    Make("CREATE TABLE people (id INTEGER PRIMARY KEY, name TEXT, city TEXT, age SMALLINT);"
         "INSERT INTO people VALUES (1, 'Ann', 'Paris', 30);"
         "INSERT INTO people VALUES (2, 'Bob', 'Rome', 40);");
  }

  // Runs sql through the engine in a child process, as another user of the file would.
  void OtherProcess(const std::string& sql) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      int code = 0;
      try {
        rtl::Variant db = Engine().Call("OpenDatabase", DatabaseName(), false, false, Connect());
        db.Call("Execute", sql);
        db.Call("Close");
      } catch (...) {
        code = 3;
      }
      _exit(code);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << "the other process failed";
  }

  std::string Stored() { return Text("SELECT coalesce((SELECT city || '/' || age FROM people WHERE id = 1), '')"); }
};

class DaoConflictTest : public DaoConflictBase, public ::testing::WithParamInterface<std::tuple<ConflictCase, Store>> {
 protected:
  void SetUp() override {
    store_ = std::get<1>(GetParam());
    DaoConflictBase::SetUp();
  }
};

class DaoConflictOverwriteTest : public DaoConflictBase, public ::testing::WithParamInterface<Store> {
 protected:
  void SetUp() override {
    store_ = GetParam();
    DaoConflictBase::SetUp();
  }
};

TEST_P(DaoConflictTest, TheUsersValuesStayUntilCancelledOrWrittenOnPurpose) {
  const ConflictCase& c = std::get<0>(GetParam());
  // Each round starts from the same record; the user either gives up or saves again.
  for (bool overwrite : {false, true}) {
    SCOPED_TRACE(overwrite ? "second Update" : "CancelUpdate");
    Sql("DELETE FROM people; INSERT INTO people VALUES (1, 'Ann', 'Paris', 30), (2, 'Bob', 'Rome', 40)");
    rtl::Variant db = OpenDb();
    rtl::Variant rs = db.Call("OpenRecordset", "people", 2);
    rtl::Variant city = rs.Get("Fields", "city");
    rs.Call("Edit");
    city.Put("Value", "Naples");
    OtherProcess(c.otherUsersSql);
    const std::string otherUsers = Stored();

    std::string message;
    EXPECT_EQ(DaoError([&] { rs.Call("Update"); }, &message), c.error);
    EXPECT_EQ(Stored(), otherUsers);  // nothing was written
    EXPECT_EQ(rs.Get("EditMode").AsInteger(), 1);
    EXPECT_EQ(city.Get("Value").AsString(), "Naples");

    if (!overwrite) {
      rs.Call("CancelUpdate");
      EXPECT_EQ(rs.Get("EditMode").AsInteger(), 0);
      if (c.error == 3167) {
        EXPECT_DAO_ERROR(3167, city.Get("Value"));
      } else {
        EXPECT_EQ(city.Get("Value").AsString() + "/" + rs.Get("Fields", "age").Get("Value").AsString(),
                  c.storedAfterCancel);
      }
      EXPECT_EQ(Stored(), otherUsers);
    } else {
      // The user saves again knowing of the conflict: an explicit overwrite, or for a
      // deleted record the same refusal, never a silent success.
      const int again = DaoError([&] { rs.Call("Update"); });
      EXPECT_EQ(again, c.error == 3167 ? 3167 : 0);
      EXPECT_EQ(rs.Get("EditMode").AsInteger(), again ? 1 : 0);
      EXPECT_EQ(Stored(), c.storedAfterSecondUpdate);
    }
    rs.Call("Close");
    db.Call("Close");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DaoConflictTest,
    ::testing::Combine(::testing::Values(
        // The other user changed the edited field and one the user left alone: the
        // overwrite writes the user's field and keeps the other user's age.
        ConflictCase{"Changed", "UPDATE people SET city = 'Milan', age = 31 WHERE id = 1", 3197, "Milan/31",
                     "Naples/31"},
        ConflictCase{"ChangedElsewhere", "UPDATE people SET age = 55 WHERE id = 1", 3197, "Paris/55", "Naples/55"},
        ConflictCase{"Deleted", "DELETE FROM people WHERE id = 1", 3167, "", ""}),
                       ::testing::Values(Store::kSqlite, Store::kPostgres)),
    [](const auto& info) {
      return std::string(std::get<0>(info.param).name) +
             (std::get<1>(info.param) == Store::kSqlite ? "_Sqlite" : "_Postgres");
    });

TEST_P(DaoConflictOverwriteTest, TheOverwriteIsCheckedAgainstTheRecordItSaw) {
  // A third change after the conflict is a new conflict: the second Update is an
  // overwrite of what the user was told about, not of anything that comes later.
  rtl::Variant db = OpenDb();
  rtl::Variant rs = db.Call("OpenRecordset", "people", 2);
  rs.Call("Edit");
  rs.Get("Fields", "city").Put("Value", "Naples");
  OtherProcess("UPDATE people SET city = 'Milan' WHERE id = 1");
  EXPECT_DAO_ERROR(3197, rs.Call("Update"));
  OtherProcess("UPDATE people SET city = 'Turin' WHERE id = 1");
  EXPECT_DAO_ERROR(3197, rs.Call("Update"));
  EXPECT_EQ(Stored(), "Turin/30");
  EXPECT_EQ(rs.Get("Fields", "city").Get("Value").AsString(), "Naples");
  rs.Call("Update");
  EXPECT_EQ(Stored(), "Naples/30");
  EXPECT_EQ(rs.Get("EditMode").AsInteger(), 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, DaoConflictOverwriteTest, ::testing::Values(Store::kSqlite, Store::kPostgres), StoreName);

}  // namespace
}  // namespace daoengine::testing
