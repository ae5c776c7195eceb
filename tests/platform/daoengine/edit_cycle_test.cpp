// The edit cycle through the late-bound surface: Edit/AddNew/Update/CancelUpdate/
// Delete, every DAO error of the cycle, and that a refused change loses nothing, on
// every storage backend (file locking on SQLite alone).
#include <sqlite3.h>

#include "backend_fixture.h"

namespace daoengine::testing {
namespace {

// Each test starts from three rows of people (ids 1 to 3: Ann, Bob, Cy) and rs_, a dynaset opened
// with type 2 over the whole table and standing on Ann. Checks read the table through Text,
// outside the engine under test, so a value the engine only holds in memory cannot pass for a
// written one.
class DaoEditCycleTest : public BackendTest {
 protected:
  void SetUp() override {
    BackendTest::SetUp();
    // Return before Make and OpenDb when the base setup skipped this backend, so nothing touches a
    // store that is not there.
    if (IsSkipped()) return;
    // Row 3 holds Null in city, age and active for the Null paths. The name column is NOT NULL and
    // at most 10 characters, and code is NOT NULL with default 'X'. The AddNew, error and
    // text-length tests below depend on these rules.
    Make("CREATE TABLE people (id {KEY}, name VARCHAR(10) NOT NULL, city TEXT, "
         "age SMALLINT, active BOOLEAN, code TEXT NOT NULL DEFAULT 'X');"
         "INSERT INTO people VALUES (1, 'Ann', 'Paris', 30, TRUE, 'A');"
         "INSERT INTO people VALUES (2, 'Bob', 'Rome', 40, FALSE, 'B');"
         "INSERT INTO people VALUES (3, 'Cy', NULL, NULL, NULL, 'C');");
    // The recordset is opened after the rows exist, so its membership starts with all three.
    db_ = OpenDb();
    rs_ = db_.Call("OpenRecordset", "people", 2);
  }
  // Everything the table holds, as one text, to show a refused change wrote nothing.
  std::string TableText() {
    // quote_nullable and quote render every value in SQL quoting, so a Null and a text 'NULL' give
    // different strings. Any changed value, including one set to Null, alters the result.
    if (Server()) {
      return Text("SELECT string_agg(quote_nullable(id)||quote_nullable(name)||quote_nullable(city)||quote_nullable(age)||"
                  "quote_nullable(active)||quote_nullable(code), '|' ORDER BY id) FROM people");
    }
    // This group_concat call has no ORDER BY of its own, so the rows are ordered in a subquery
    // first. The text then depends on the table's content alone.
    return Text("SELECT group_concat(quote(id)||quote(name)||quote(city)||quote(age)||quote(active)||quote(code), '|') "
                "FROM (SELECT * FROM people ORDER BY id)");
  }
  // The names left in the table, in key order, joined by commas.
  std::string Names() {
    // After Bob and Cy are deleted this gives "Ann".
    return Text(Server() ? "SELECT string_agg(name, ',' ORDER BY id) FROM people"
                         : "SELECT group_concat(name) FROM (SELECT name FROM people ORDER BY id)");
  }
  // Looks the field up on rs_ each time, so it follows whatever record rs_ stands on.
  rtl::Variant Field(const char* name) { return rs_.Get("Fields", name); }

  rtl::Variant db_, rs_;
};

// Cases of the SQLite backend alone, each saying what the server does otherwise.
class DaoEditCycleSqliteTest : public DaoEditCycleTest {};

// EditMode goes from 0 to 1 on Edit. The new value shows in the field at once, but the table keeps
// Paris until Update.
TEST_P(DaoEditCycleTest, EditAndUpdateWriteTheRecord) {
  EXPECT_EQ(rs_.Get("EditMode").AsInteger(), 0);
  rs_.Call("Edit");
  EXPECT_EQ(rs_.Get("EditMode").AsInteger(), 1);
  Field("city").Put("Value", "Lyon");
  EXPECT_EQ(Field("city").Get("Value").AsString(), "Lyon");
  EXPECT_EQ(Text("SELECT city FROM people WHERE id = 1"), "Paris");  // not before Update
  rs_.Call("Update");
  EXPECT_EQ(rs_.Get("EditMode").AsInteger(), 0);
  EXPECT_EQ(Text("SELECT city FROM people WHERE id = 1"), "Lyon");
  // Update after Edit leaves the current record where it was: position 0, Ann.
  EXPECT_EQ(rs_.Get("AbsolutePosition").AsInteger(), 0);
  EXPECT_EQ(Field("city").Get("Value").AsString(), "Lyon");
}

TEST_P(DaoEditCycleTest, AddNewAppendsAtTheEndAndKeepsTheCurrentRecord) {
  // Standing on Bob first shows that AddNew and Update do not move the current record.
  rs_.Put("AbsolutePosition", 1);
  rs_.Call("AddNew");
  EXPECT_EQ(rs_.Get("EditMode").AsInteger(), 2);
  EXPECT_EQ(Field("code").Get("Value").AsString(), "X");  // the declared default shows at once
  // The key is Null while the record is being added. After Update it reads back as 4.
  EXPECT_TRUE(Field("id").Get("Value").IsNull());
  Field("name").Put("Value", "Dee");
  rs_.Call("Update");
  // The count grows to 4, yet the recordset still stands on Bob at position 1.
  EXPECT_EQ(rs_.Get("RecordCount").AsInteger(), 4);
  EXPECT_EQ(rs_.Get("AbsolutePosition").AsInteger(), 1);
  EXPECT_EQ(Field("name").Get("Value").AsString(), "Bob");
  // LastModified holds the added row's bookmark. Setting Bookmark moves to that row, which sits at
  // the end, position 3.
  rs_.Put("Bookmark", rs_.Get("LastModified"));
  EXPECT_EQ(rs_.Get("AbsolutePosition").AsInteger(), 3);
  EXPECT_EQ(Field("name").Get("Value").AsString(), "Dee");
  EXPECT_EQ(Field("id").Get("Value").AsInteger(), 4);
  EXPECT_EQ(Text("SELECT name || code FROM people WHERE id = 4"), "DeeX");
  // The added record stays in the dynaset after a move to the front and back.
  rs_.Call("MoveFirst");
  rs_.Call("MoveLast");
  EXPECT_EQ(Field("name").Get("Value").AsString(), "Dee");
}

TEST_P(DaoEditCycleTest, AddNewShowsEveryDeclaredDefault) {
  // Defaults of several types, a negative and a fractional one among them. Column d has no default
  // and must start as Null.
  Make("CREATE TABLE defaults (id {KEY}, a INTEGER DEFAULT 7, b VARCHAR(10) DEFAULT 'seven', "
       "c DOUBLE PRECISION DEFAULT 7.5, d INTEGER, e SMALLINT DEFAULT -2)");
  // A new connection is opened because this table is made after SetUp opened db_.
  rtl::Variant rs = OpenDb().Call("OpenRecordset", "defaults", 2);
  rs.Call("AddNew");
  EXPECT_EQ(rs.Get("Fields", "a").Get("Value").AsInteger(), 7);
  EXPECT_EQ(rs.Get("Fields", "b").Get("Value").AsString(), "seven");
  EXPECT_EQ(rs.Get("Fields", "c").Get("Value").AsDouble(), 7.5);
  EXPECT_TRUE(rs.Get("Fields", "d").Get("Value").IsNull());
  EXPECT_EQ(rs.Get("Fields", "e").Get("Value").AsInteger(), -2);
  // Only d is set. Every other column keeps the default AddNew showed, and the check below reads
  // all of them back in one string.
  rs.Get("Fields", "d").Put("Value", 4);
  rs.Call("Update");
  EXPECT_EQ(Text("SELECT a || '|' || b || '|' || c || '|' || d || '|' || e FROM defaults"), "7|seven|7.5|4|-2");
}

// Pending changes are dropped in three ways. CancelUpdate restores the shown value. A move ends
// the edit and drops Oslo. CancelUpdate after AddNew writes no row.
TEST_P(DaoEditCycleTest, CancelUpdateAndMovesDiscardPendingChanges) {
  rs_.Call("Edit");
  Field("city").Put("Value", "Oslo");
  rs_.Call("CancelUpdate");
  EXPECT_EQ(Field("city").Get("Value").AsString(), "Paris");
  rs_.Call("Edit");
  Field("city").Put("Value", "Oslo");
  // Moving while editing ends the edit without Update, so EditMode is 0 afterwards.
  rs_.Call("MoveNext");
  EXPECT_EQ(rs_.Get("EditMode").AsInteger(), 0);
  rs_.Call("MovePrevious");
  EXPECT_EQ(Field("city").Get("Value").AsString(), "Paris");
  rs_.Call("AddNew");
  Field("name").Put("Value", "Gone");
  rs_.Call("CancelUpdate");
  // Both the recordset and the table still count three rows.
  EXPECT_EQ(rs_.Get("RecordCount").AsInteger(), 3);
  EXPECT_EQ(Text("SELECT count(*) FROM people"), "3");
  EXPECT_EQ(Text("SELECT city FROM people WHERE id = 1"), "Paris");
}

// One refused call. prepare puts the recordset into the state that makes call fail. The loop then
// checks the error number, the text when one is given, and that the table is unchanged.
struct ErrorCase {
  const char* name;
  // The recordset is passed by reference so that prepare can replace it, for example with a
  // snapshot or a query recordset.
  std::function<void(rtl::Variant& db, rtl::Variant& rs)> prepare;  // runs before the failing call
  std::function<void(rtl::Variant&)> call;
  int error;
  const char* message;  // exact text, or nullptr to check only the number
};

// Each case gets a fresh dynaset on people, so a case that leaves an edit open or swaps the
// recordset cannot spill into the next case.
TEST_P(DaoEditCycleTest, ErrorsOfTheCycleLoseNothing) {
  // set(f, v) builds a call that assigns v to field f's Value. The lambda captures both arguments
  // by value, so it stays usable inside the case table.
  auto set = [](const char* f, rtl::Variant v) {
    return [f, v](rtl::Variant& rs) { rs.Get("Fields", f).Put("Value", v); };
  };
  auto edit = [](rtl::Variant&, rtl::Variant& rs) { rs.Call("Edit"); };
  auto none = [](rtl::Variant&, rtl::Variant&) {};
  // The cases fall into groups by error number: 3020 (no edit in progress), 3314 (Required field
  // left Null), 3421 (conversion), 3163 (text too long), 3021 (no current record) and 3027 (not
  // updatable).
  const ErrorCase cases[] = {
      {"UpdateWithoutEdit", none, [](rtl::Variant& rs) { rs.Call("Update"); }, 3020,
       "Update or CancelUpdate without AddNew or Edit."},
      {"CancelWithoutEdit", none, [](rtl::Variant& rs) { rs.Call("CancelUpdate"); }, 3020, nullptr},
      {"ValueWithoutEdit", none, set("city", "Lyon"), 3020, nullptr},
      {"RequiredLeftNullOnAdd", [](rtl::Variant&, rtl::Variant& rs) { rs.Call("AddNew"); },
       [](rtl::Variant& rs) { rs.Call("Update"); }, 3314,
       "The field 'people.name' cannot contain a Null value because the Required property for this field is set to "
       "True. Enter a value in this field."},
      {"RequiredSetNull", [](rtl::Variant&, rtl::Variant& rs) {
         rs.Call("Edit");
         rs.Get("Fields", "name").Put("Value", rtl::Variant::Null());
       }, [](rtl::Variant& rs) { rs.Call("Update"); }, 3314, nullptr},
      {"DefaultedColumnSetNull", [](rtl::Variant&, rtl::Variant& rs) {
         rs.Call("Edit");
         // Setting code to Null explicitly is refused with 3314 although code has a declared
         // default.
         rs.Get("Fields", "code").Put("Value", rtl::Variant::Null());
       }, [](rtl::Variant& rs) { rs.Call("Update"); }, 3314, nullptr},
      {"TextIntoNumber", edit, set("age", "abc"), 3421, "Data type conversion error."},
      {"NumberOutOfRange", edit, set("age", 70000), 3421, nullptr},
      {"BytesIntoText", edit, set("city", rtl::Variant::ByteArray(std::vector<uint8_t>{1, 2})), 3421, nullptr},
      {"TextTooLong", edit, set("name", "ABCDEFGHIJK"), 3163,
       "The field is too small to accept the amount of data you attempted to add. Try inserting or pasting less data."},
      {"EditAtEOF", [](rtl::Variant&, rtl::Variant& rs) {
         // MoveLast followed by MoveNext leaves the recordset at EOF, where no record is current.
         rs.Call("MoveLast");
         rs.Call("MoveNext");
       }, [](rtl::Variant& rs) { rs.Call("Edit"); }, 3021, "No current record."},
      {"DeleteAtBOF", [](rtl::Variant&, rtl::Variant& rs) { rs.Call("MovePrevious"); },
       [](rtl::Variant& rs) { rs.Call("Delete"); }, 3021, nullptr},
      {"EditSnapshot", [](rtl::Variant& db, rtl::Variant& rs) { rs = db.Call("OpenRecordset", "people", 4); },
       [](rtl::Variant& rs) { rs.Call("Edit"); }, 3027, "Cannot update. Database or object is read-only."},
      {"AddToSnapshot", [](rtl::Variant& db, rtl::Variant& rs) { rs = db.Call("OpenRecordset", "people", 4); },
       [](rtl::Variant& rs) { rs.Call("AddNew"); }, 3027, nullptr},
      {"DeleteFromReadOnlyDynaset",
       [](rtl::Variant& db, rtl::Variant& rs) { rs = db.Call("OpenRecordset", "people", 2, 4); },
       [](rtl::Variant& rs) { rs.Call("Delete"); }, 3027, nullptr},
      {"EditJoin", [](rtl::Variant& db, rtl::Variant& rs) {
         // This join, and the aggregate and DISTINCT queries below, are opened as dynasets, yet
         // each one refuses Edit with 3027.
         rs = db.Call("OpenRecordset", "SELECT a.name, b.city FROM people a JOIN people b ON a.id = b.id", 2);
       }, [](rtl::Variant& rs) { rs.Call("Edit"); }, 3027, nullptr},
      {"EditAggregate", [](rtl::Variant& db, rtl::Variant& rs) {
         rs = db.Call("OpenRecordset", "SELECT city FROM people GROUP BY city", 2);
       }, [](rtl::Variant& rs) { rs.Call("Edit"); }, 3027, nullptr},
      {"EditDistinct", [](rtl::Variant& db, rtl::Variant& rs) {
         rs = db.Call("OpenRecordset", "SELECT DISTINCT name FROM people", 2);
       }, [](rtl::Variant& rs) { rs.Call("Edit"); }, 3027, nullptr},
  };
  // The table's full text is taken once, before any case runs. Every case must leave it identical.
  const std::string before = TableText();
  for (const auto& c : cases) {
    // Names the failing case in any assertion message.
    SCOPED_TRACE(c.name);
    rtl::Variant rs = db_.Call("OpenRecordset", "people", 2);
    c.prepare(db_, rs);
    std::string message;
    // DaoError returns 0 when nothing is raised. A call that should have failed but did not
    // therefore shows as 0 against the expected number.
    EXPECT_EQ(DaoError([&] { c.call(rs); }, &message), c.error);
    if (c.message) {
      EXPECT_EQ(message, c.message);
    }
    // Cases such as RequiredSetNull leave the edit open after the refused Update. Cancelling it
    // before the table check and Close keeps the recordset from holding pending values.
    if (rs.Get("EditMode").AsInteger() != 0) rs.Call("CancelUpdate");
    EXPECT_EQ(TableText(), before);
    rs.Call("Close");
  }
}

// A refused Update keeps the addition in progress (EditMode 2) with its values. Supplying the
// missing name and calling Update again stores exactly one row.
TEST_P(DaoEditCycleTest, AFailedUpdateCanBeCorrectedAndRetried) {
  rs_.Call("AddNew");
  EXPECT_DAO_ERROR(3314, rs_.Call("Update"));
  EXPECT_EQ(rs_.Get("EditMode").AsInteger(), 2);
  Field("name").Put("Value", "Eve");
  rs_.Call("Update");
  EXPECT_EQ(Text("SELECT count(*) FROM people WHERE name = 'Eve'"), "1");
}

// name is VARCHAR(10). This value has ten characters but twenty UTF-8 bytes, so counting bytes
// would raise 3163 as in TextTooLong.
TEST_P(DaoEditCycleTest, TextLengthCountsCharactersNotBytes) {
  rs_.Call("Edit");
  Field("name").Put("Value", "ÄÖÜäöüßéèê");  // ten letters, twenty bytes
  rs_.Call("Update");
  EXPECT_EQ(Text("SELECT name FROM people WHERE id = 1"), "ÄÖÜäöüßéèê");
}

TEST_P(DaoEditCycleTest, DeleteLeavesNoCurrentRecordUntilTheNextMove) {
  // The test deletes Bob, the middle record.
  rs_.Put("AbsolutePosition", 1);
  rs_.Call("Delete");
  EXPECT_FALSE(rs_.Get("BOF").AsBoolean());
  EXPECT_FALSE(rs_.Get("EOF").AsBoolean());
  // After Delete the recordset still stands on the deleted row: neither BOF nor EOF,
  // AbsolutePosition -1. Reading a field or calling Edit raises 3167 until a move.
  EXPECT_EQ(rs_.Get("AbsolutePosition").AsInteger(), -1);
  EXPECT_DAO_ERROR(3167, Field("name").Get("Value"));
  EXPECT_DAO_ERROR(3167, rs_.Call("Edit"));
  EXPECT_EQ(rs_.Get("RecordCount").AsInteger(), 2);
  // From the deleted Bob, MoveNext reaches Cy. Cy is then deleted, MoveNext reaches EOF, and
  // MovePrevious returns to Ann, the only row left.
  rs_.Call("MoveNext");
  EXPECT_EQ(Field("name").Get("Value").AsString(), "Cy");
  rs_.Call("Delete");
  rs_.Call("MoveNext");
  EXPECT_TRUE(rs_.Get("EOF").AsBoolean());
  rs_.Call("MovePrevious");
  EXPECT_EQ(Field("name").Get("Value").AsString(), "Ann");
  EXPECT_EQ(Names(), "Ann");
}

TEST_P(DaoEditCycleTest, SecondConnectionChangeIsSeenAndNeverOverwritten) {
  rtl::Variant db2 = OpenDb();
  // rs2 is opened from a second database object, on a query rather than the table name.
  rtl::Variant rs2 = db2.Call("OpenRecordset", "SELECT id, city FROM people ORDER BY id", 2);
  // The dynaset holds keys only: a change by another connection shows on the next read.
  rs2.Call("MoveLast");
  // Sql writes outside the engine, so only a fresh read of the row can show Turin.
  Sql("UPDATE people SET city = 'Turin' WHERE id = 1");
  rs2.Call("MoveFirst");
  EXPECT_EQ(rs2.Get("Fields", "city").Get("Value").AsString(), "Turin");

  // rs_ starts its edit before rs2 writes Milan. rs_'s Update must then find the row changed and
  // refuse with 3197 instead of writing Naples over Milan.
  rs_.Call("Edit");
  rs2.Call("Edit");
  rs2.Get("Fields", "city").Put("Value", "Milan");
  rs2.Call("Update");
  Field("city").Put("Value", "Naples");
  std::string message;
  EXPECT_EQ(DaoError([&] { rs_.Call("Update"); }, &message), 3197);
  EXPECT_EQ(message, "Data has changed; operation stopped.");
  EXPECT_EQ(Text("SELECT city FROM people WHERE id = 1"), "Milan");
  // The edit stays with the user's value until the user gives it up.
  EXPECT_EQ(rs_.Get("EditMode").AsInteger(), 1);
  EXPECT_EQ(Field("city").Get("Value").AsString(), "Naples");
  rs_.Call("CancelUpdate");
  // A new Edit starts from the other user's values and succeeds.
  rs_.Call("Edit");
  EXPECT_EQ(Field("city").Get("Value").AsString(), "Milan");
  Field("age").Put("Value", 31);
  rs_.Call("Update");
  EXPECT_EQ(Text("SELECT city || age FROM people WHERE id = 1"), "Milan31");
}

TEST_P(DaoEditCycleTest, EditStartsFromTheShownRecordWithoutReadingItAgain) {
  // Another client holds the table so that no read of it could pass: Edit of the record
  // on show starts at once from what is shown, and Update writes once the lock is gone.
  // A server's stamp moves when any of its clients commits (other tests running at the
  // same time among them), and Edit then rightly reads: a few tries are allowed there.
  if (Server()) db_.Call("Execute", "SET lock_timeout = 500");  // a read that waits fails instead
  // error starts at -1 so the loop runs at least once. It stops at the first attempt where Edit
  // raises nothing. SQLite gets a single attempt.
  int error = -1;
  for (int attempt = 0; attempt < (Server() ? 5 : 1) && error != 0; ++attempt) {
    rs_.Call("MoveFirst");
    EXPECT_EQ(Field("city").Get("Value").AsString(), "Paris");
    sqlite3* other = nullptr;
    if (Server()) {
      // ACCESS EXCLUSIVE blocks even reads of people. With the 500 ms lock_timeout set above, a
      // read by db_ fails rather than waits.
      Sql("BEGIN; LOCK TABLE people IN ACCESS EXCLUSIVE MODE");
    } else {
      // A second sqlite3 handle on the same file takes BEGIN EXCLUSIVE before Edit runs.
      ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
      ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    // Both branches below release the lock before error is judged. A failed attempt therefore
    // leaves nothing held for the next try or for Update.
    error = DaoError([&] { rs_.Call("Edit"); });
    if (Server()) {
      Sql("ROLLBACK");
    } else {
      sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
      sqlite3_close(other);
    }
  }
  // ASSERT rather than EXPECT, because the steps below need the edit to be in progress.
  ASSERT_EQ(error, 0);
  EXPECT_EQ(Field("city").Get("Value").AsString(), "Paris");
  Field("city").Put("Value", "Lyon");
  rs_.Call("Update");
  EXPECT_EQ(Text("SELECT city FROM people WHERE id = 1"), "Lyon");
}

TEST_P(DaoEditCycleTest, AChangeAfterTheRecordShowedIsSeenAtEditOrMetAtUpdate) {
  // Another client changes the shown record just before Edit. Edit either starts from
  // the change, or from what showed, and then Update meets the conflict: either way
  // the other client's value is never written over unseen.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    rs_.Call("MoveFirst");
    const std::string shown = Field("age").Get("Value").AsString();
    // Each round writes a different value, 50 and then 51. This keeps theirs different from what
    // was shown even after round 0 left 31 or 50 in the table. In round 0, shown is "30" and
    // theirs is "50".
    const std::string theirs = std::to_string(50 + round);
    Sql("UPDATE people SET age = " + theirs + " WHERE id = 1");
    rs_.Call("Edit");
    const std::string atEdit = Field("age").Get("Value").AsString();
    Field("age").Put("Value", 31);
    const int error = DaoError([&] { rs_.Call("Update"); });
    // If Update succeeded, Edit must have read theirs. If Update refused with 3197, the edit
    // started from the shown value and the table must still hold theirs.
    if (error == 0) {
      EXPECT_EQ(atEdit, theirs);
      EXPECT_EQ(Text("SELECT age FROM people WHERE id = 1"), "31");
    } else {
      EXPECT_EQ(error, 3197);
      EXPECT_EQ(atEdit, shown);
      EXPECT_EQ(Text("SELECT age FROM people WHERE id = 1"), theirs);
      // Ends the refused edit so the next round's MoveFirst and Edit start from no pending edit.
      rs_.Call("CancelUpdate");
    }
  }
}

// A server's rows read ahead are reused for a short refresh interval, so another client's
// change is not seen on the very next move.
TEST_P(DaoEditCycleSqliteTest, ReadingRecordByRecordStillSeesEveryChange) {
  // 200 rows give the reader many rows ahead of the current one.
  Make("CREATE TABLE seq (id {KEY}, v INTEGER);"
       "WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < 200) "
       "INSERT INTO seq SELECT i, i FROM s;");
  rtl::Variant db = OpenDb();
  rtl::Variant reader = db.Call("OpenRecordset", "seq", 2);
  rtl::Variant writer = db.Call("OpenRecordset", "seq", 2);
  rtl::Variant v = reader.Get("Fields", "v");
  EXPECT_EQ(v.Get("Value").AsInteger(), 1);
  reader.Call("MoveNext");
  EXPECT_EQ(v.Get("Value").AsInteger(), 2);  // rows ahead are read now
  Sql("UPDATE seq SET v = -3 WHERE id = 3");  // another connection
  reader.Call("MoveNext");
  EXPECT_EQ(v.Get("Value").AsInteger(), -3);
  // AbsolutePosition counts from 0, so position 3 is the row with id 4, which the reader later
  // sees as -4.
  writer.Put("AbsolutePosition", 3);  // another recordset of the same database
  writer.Call("Edit");
  writer.Get("Fields", "v").Put("Value", -4);
  writer.Call("Update");
  reader.Call("MoveNext");
  EXPECT_EQ(v.Get("Value").AsInteger(), -4);
  // The writer moves to id 5 and deletes it. The reader then meets 3167 on that row, while id 6
  // still reads 6.
  writer.Call("MoveNext");
  writer.Call("Delete");
  reader.Call("MoveNext");
  EXPECT_DAO_ERROR(3167, v.Get("Value"));
  reader.Call("MoveNext");
  EXPECT_EQ(v.Get("Value").AsInteger(), 6);
  // Walking back from id 6: id 5 raises 3167, ids 4 and 3 show -4 and -3, and ids 2 and 1 their
  // own ids.
  for (int id = 5; id >= 1; --id) {
    reader.Call("MovePrevious");
    if (id == 5) {
      EXPECT_DAO_ERROR(3167, v.Get("Value"));
    } else {
      EXPECT_EQ(v.Get("Value").AsInteger(), id == 4 ? -4 : id == 3 ? -3 : id);
    }
  }
}

// A file locked by another connection; a server locks rows, not the database.
TEST_P(DaoEditCycleSqliteTest, LockedDatabaseRefusesTheUpdateAndKeepsTheEdit) {
  // The edit starts before the other connection takes its lock.
  rs_.Call("Edit");
  Field("city").Put("Value", "Bern");
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
  // BEGIN IMMEDIATE with an update of row 2 holds SQLite's write lock, so rs_'s Update of row 1 is
  // refused although it touches another row.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; UPDATE people SET age = 99 WHERE id = 2", nullptr, nullptr, nullptr), SQLITE_OK);
  std::string message;
  EXPECT_EQ(DaoError([&] { rs_.Call("Update"); }, &message), 3218);
  EXPECT_EQ(message, "Could not update; currently locked.");
  // The edit survives the refusal, so the same Update succeeds once the lock holder rolls back.
  // Row 2's 99 was never committed, so row 2 keeps 40.
  EXPECT_EQ(rs_.Get("EditMode").AsInteger(), 1);
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  rs_.Call("Update");
  EXPECT_EQ(Text("SELECT city || age FROM people WHERE id = 1"), "Bern30");
  EXPECT_EQ(Text("SELECT age FROM people WHERE id = 2"), "40");
}

TEST_P(DaoEditCycleTest, RequeryAndAppendOnlyDecideWhichRecordsShow) {
  // This row is added after rs_ opened, so the count stays 3 until Requery. Requery then moves
  // from the last record back to position 0.
  Sql("INSERT INTO people (id, name) VALUES (10, 'Tom')");
  EXPECT_EQ(rs_.Get("RecordCount").AsInteger(), 3);  // membership is fixed when opened
  rs_.Call("MoveLast");
  rs_.Call("Requery");
  EXPECT_EQ(rs_.Get("RecordCount").AsInteger(), 4);
  EXPECT_EQ(rs_.Get("AbsolutePosition").AsInteger(), 0);
  // Option 8 opens an append-only dynaset. It starts empty at EOF and shows only the rows it adds
  // itself, here one.
  rtl::Variant add = db_.Call("OpenRecordset", "people", 2, 8);
  EXPECT_EQ(add.Get("RecordCount").AsInteger(), 0);
  EXPECT_TRUE(add.Get("EOF").AsBoolean());
  add.Call("AddNew");
  add.Get("Fields", "name").Put("Value", "New");
  add.Call("Update");
  add.Call("MoveFirst");
  EXPECT_EQ(add.Get("RecordCount").AsInteger(), 1);
  EXPECT_EQ(add.Get("Fields", "name").Get("Value").AsString(), "New");
}

TEST_P(DaoEditCycleTest, ReadOnlyDatabaseRefusesEveryWrite) {
  // OpenDb(true) opens the database read-only. Each write path, Execute and CreateQueryDef
  // included, raises 3027. The table keeps its three rows and no view exists afterwards.
  rtl::Variant ro = OpenDb(true);
  rtl::Variant rs = ro.Call("OpenRecordset", "people", 2);
  EXPECT_FALSE(rs.Get("Updatable").AsBoolean());
  EXPECT_DAO_ERROR(3027, rs.Call("Edit"));
  EXPECT_DAO_ERROR(3027, rs.Call("AddNew"));
  EXPECT_DAO_ERROR(3027, rs.Call("Delete"));
  EXPECT_DAO_ERROR(3027, ro.Call("Execute", "DELETE FROM people"));
  EXPECT_DAO_ERROR(3027, ro.Call("CreateQueryDef", "q", "SELECT * FROM people"));
  EXPECT_EQ(Text("SELECT count(*) FROM people"), "3");
  EXPECT_EQ(Text(Server() ? "SELECT count(*) FROM pg_views WHERE schemaname = current_schema()"
                          : "SELECT count(*) FROM sqlite_master WHERE type = 'view'"),
            "0");
}

// The shared cases run on SQLite and PostgreSQL; the Sqlite subclass runs on SQLite alone.
INSTANTIATE_TEST_SUITE_P(Backends, DaoEditCycleTest, ::testing::Values(Store::kSqlite, Store::kPostgres), StoreName);
INSTANTIATE_TEST_SUITE_P(Backends, DaoEditCycleSqliteTest, ::testing::Values(Store::kSqlite), StoreName);

}  // namespace
}  // namespace daoengine::testing
