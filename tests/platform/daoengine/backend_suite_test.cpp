// The engine's behaviour on every storage backend: one set of cases run against the
// embedded SQLite file and against a PostgreSQL server. Names as DAO users write them
// (Clients, ClientNo) must find the server's folded lower-case names.
#include "backend_fixture.h"

namespace daoengine::testing {
namespace {

// Every case starts from Clients, four rows whose fourth leaves Balance, Active and Joined null,
// plus the keyless Notes table, with db_ opened on them.
class BackendSuite : public BackendTest {
 protected:
  void SetUp() override {
    BackendTest::SetUp();
    // A skipped SetUp still returns here, so nothing is made when there is no server.
    if (IsSkipped()) return;
    Make(
        "CREATE TABLE Clients (ClientNo {KEY}, Name VARCHAR(40) NOT NULL, City TEXT, Balance {MONEY}, "
        "Active BOOLEAN, Joined {TIME}, Photo {BIN}, Score INTEGER UNIQUE);"
        "INSERT INTO Clients (ClientNo, Name, City, Balance, Active, Joined, Score) VALUES "
        "(1, 'Ann', 'Paris', 10.5, TRUE, '2020-01-15 10:30:00', 10),"
        "(2, 'bob', 'Rome', 0, FALSE, '2021-06-01 00:00:00', 20),"
        "(3, 'Cyd', NULL, 99.25, TRUE, '2019-12-31 23:59:59', 30),"
        "(4, 'Dee', 'Oslo', NULL, NULL, NULL, 40);"
        "CREATE TABLE Notes (Body TEXT, Tag TEXT);"
        "INSERT INTO Notes VALUES ('one', 'a'), ('two', 'b');");
    db_ = OpenDb();
  }
  // Type 2 opens a dynaset; the cases also use 1 for a table and 4 for a snapshot, as DAO numbers
  // them.
  rtl::Variant Open(const char* source, int type = 2) { return db_.Call("OpenRecordset", source, type); }
  // Walks from the first record to EOF joining the name field with commas, so the recordset is
  // left at EOF.
  static std::string Names(rtl::Variant rs) {
    std::string out;
    rs.Call("MoveFirst");
    while (!rs.Get("EOF").AsBoolean()) {
      out += (out.empty() ? "" : ",") + rs.Get("Fields", "name").Get("Value").AsString();
      rs.Call("MoveNext");
    }
    return out;
  }
  rtl::Variant db_;
};

TEST_P(BackendSuite, CatalogueListsTablesWithDaoTypes) {
  rtl::Variant td = db_.Get("TableDefs", "clients");
  // DAO type numbers: 4 Long, 10 Text, 5 Currency, 1 Boolean, 8 Date, 11 Long Binary; table and
  // field names match in any case.
  EXPECT_EQ(td.Get("Fields", "ClientNo").Get("Type").AsInteger(), 4);
  EXPECT_EQ(td.Get("Fields", "NAME").Get("Type").AsInteger(), 10);
  EXPECT_EQ(td.Get("Fields", "name").Get("Size").AsInteger(), 40);
  EXPECT_EQ(td.Get("Fields", "balance").Get("Type").AsInteger(), 5);
  EXPECT_EQ(td.Get("Fields", "active").Get("Type").AsInteger(), 1);
  EXPECT_EQ(td.Get("Fields", "joined").Get("Type").AsInteger(), 8);
  EXPECT_EQ(td.Get("Fields", "photo").Get("Type").AsInteger(), 11);
  // 3265 is an item missing from a collection, while opening the same unknown name as a source is
  // 3078, the missing input table.
  EXPECT_DAO_ERROR(3265, db_.Get("TableDefs", "NoSuchTable"));
  EXPECT_DAO_ERROR(3078, Open("NoSuchTable"));
}

TEST_P(BackendSuite, NavigatesWithPositionsCountsAndRows) {
  rtl::Variant rs = Open("Clients");
  EXPECT_EQ(Names(rs), "Ann,bob,Cyd,Dee");
  // MoveLast comes first so that RecordCount counts every row.
  rs.Call("MoveLast");
  EXPECT_EQ(rs.Get("RecordCount").AsInteger(), 4);
  // AbsolutePosition counts from 0: position 2 is the third row, ClientNo 3, and MovePrevious goes
  // to position 1.
  rs.Put("AbsolutePosition", 2);
  EXPECT_EQ(rs.Get("Fields", "ClientNo").Get("Value").AsInteger(), 3);
  rs.Call("MovePrevious");
  EXPECT_EQ(rs.Get("AbsolutePosition").AsInteger(), 1);
  rs.Call("MoveFirst");
  // GetRows returns fields by rows, At(field, row): At(1, 1) is Name of the second row and At(0,
  // 2) ClientNo of the third; three rows give a high bound of 2 in dimension 2.
  rtl::Variant rows = rs.Call("GetRows", 3);
  EXPECT_EQ(rows.ArrayHighBound(2), 2);
  EXPECT_EQ(rows.At(1, 1).AsString(), "bob");
  EXPECT_EQ(rows.At(0, 2).AsInteger(), 3);
  // Fetching three rows leaves the current record just after them, at position 3 (Dee); one more
  // move reaches EOF, and moving past EOF is 3021, no current record.
  EXPECT_EQ(rs.Get("AbsolutePosition").AsInteger(), 3);
  rs.Call("MoveNext");
  EXPECT_TRUE(rs.Get("EOF").AsBoolean());
  EXPECT_DAO_ERROR(3021, rs.Call("MoveNext"));
}

TEST_P(BackendSuite, ValuesReadAsTheirDaoTypes) {
  rtl::Variant rs = Open("clients");
  EXPECT_TRUE(rs.Get("Fields", "active").Get("Value").AsBoolean());
  EXPECT_EQ(rs.Get("Fields", "balance").Get("Value").Type(), rtl::varCurrency);
  EXPECT_DOUBLE_EQ(rs.Get("Fields", "balance").Get("Value").AsDouble(), 10.5);
  EXPECT_EQ(rs.Get("Fields", "joined").Get("Value").Type(), rtl::varDate);
  // The time of day is the fraction of the value: 10:30 is 10.5 / 24 = 0.4375 of a day.
  EXPECT_NEAR(rs.Get("Fields", "joined").Get("Value").AsDouble(), 43845.4375, 1e-6);  // 2020-01-15 10:30
  // The last row, Dee, has null Balance and Active, which read as Null variants rather than 0 or
  // False.
  rs.Call("MoveLast");
  EXPECT_TRUE(rs.Get("Fields", "balance").Get("Value").IsNull());
  EXPECT_TRUE(rs.Get("Fields", "active").Get("Value").IsNull());
}

// Criteria and the record they find, for each kind of comparison.
struct Find {
  const char* criteria;
  const char* found;  // name found first, "" for NoMatch
};

// A separate fixture gives these cases their own instantiation and test names.
class BackendFindTest : public BackendSuite {};

TEST_P(BackendFindTest, FindFirstRunsCriteriaOnStorage) {
  // Names compare without case ('BOB', 'oslo'), LIKE takes * and [ab] as patterns, dates go
  // between #, and Cyd's null City never equals 'oslo', so Dee is found there.
  const Find cases[] = {
      {"Name = 'BOB'", "bob"},             {"name LIKE 'c*'", "Cyd"},         {"City Is Null", "Cyd"},
      {"Balance > 50", "Cyd"},             {"Active = False", "bob"},         {"Joined < #2020-01-01#", "Cyd"},
      {"Name > 'c' AND City = 'oslo'", "Dee"}, {"Score IN (30, 40)", "Cyd"},  {"Name = 'nobody'", ""},
      {"Name LIKE '[ab]*'", "Ann"},        {"Score BETWEEN 15 AND 25", "bob"},
  };
  rtl::Variant rs = Open("Clients");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.criteria);
    // Each case starts from the first record, so the found name is the first match in record
    // order.
    rs.Call("MoveFirst");
    rs.Call("FindFirst", c.criteria);
    // NoMatch must be true exactly when the case's found name is empty.
    EXPECT_EQ(rs.Get("NoMatch").AsBoolean(), *c.found == '\0');
    if (*c.found) {
      EXPECT_EQ(rs.Get("Fields", "name").Get("Value").AsString(), c.found);
    }
  }
  // Ann and Cyd are active and Dee's Active is null, so the last match is Cyd; 3070 below is a
  // field name the criteria use but the table lacks.
  rs.Call("FindLast", "Active = True");
  EXPECT_EQ(rs.Get("Fields", "name").Get("Value").AsString(), "Cyd");
  EXPECT_DAO_ERROR(3070, rs.Call("FindFirst", "Nonsense = 1"));
}

TEST_P(BackendSuite, EditAddNewAndDeleteWriteStorage) {
  rtl::Variant rs = Open("Clients");
  // Edit works on the first record, Ann; Text reads through the direct connection, so the checks
  // see storage, not the recordset's buffer.
  rs.Call("Edit");
  rs.Get("Fields", "City").Put("Value", "Lyon");
  rs.Get("Fields", "Balance").Put("Value", 12.75);
  rs.Call("Update");
  EXPECT_EQ(Text("SELECT city FROM clients WHERE clientno = 1"), "Lyon");
  rs.Call("AddNew");
  rs.Get("Fields", "Name").Put("Value", "Eve");
  rs.Get("Fields", "Photo").Put("Value", rtl::Variant::ByteArray(std::vector<uint8_t>{0, 1, 2, 255}));
  rs.Call("Update");
  // Update after AddNew leaves the current record where it was; LastModified is the added row's
  // bookmark, so this moves onto it.
  rs.Put("Bookmark", rs.Get("LastModified"));
  EXPECT_EQ(rs.Get("Fields", "ClientNo").Get("Value").AsInteger(), 5);  // filled in by storage
  EXPECT_EQ(rs.Get("Fields", "Photo").Get("Value").Bytes().size(), 4u);
  EXPECT_EQ(Text("SELECT name FROM clients WHERE clientno = 5"), "Eve");
  rs.Call("MoveFirst");
  // Delete leaves no current record: reading a field of the deleted row is 3167.
  rs.Call("Delete");
  EXPECT_EQ(Text("SELECT count(*) FROM clients WHERE clientno = 1"), "0");
  EXPECT_DAO_ERROR(3167, rs.Get("Fields", "Name").Get("Value"));
}

TEST_P(BackendSuite, RefusedWritesLoseNothing) {
  rtl::Variant rs = Open("Clients");
  rs.Call("AddNew");
  rs.Get("Fields", "City").Put("Value", "Nowhere");
  // After the refused Update the record is still being added (EditMode 2) with its values kept, so
  // Name and Score can be filled in and tried again.
  EXPECT_DAO_ERROR(3314, rs.Call("Update"));  // Name is required
  EXPECT_EQ(rs.Get("EditMode").AsInteger(), 2);
  rs.Get("Fields", "Name").Put("Value", "Fay");
  rs.Get("Fields", "Score").Put("Value", 10);
  // Score 10 is Ann's, so UNIQUE refuses it with 3022, a duplicate, and City still holds its
  // value.
  EXPECT_DAO_ERROR(3022, rs.Call("Update"));  // Score is unique
  EXPECT_EQ(rs.Get("Fields", "City").Get("Value").AsString(), "Nowhere");
  rs.Get("Fields", "Score").Put("Value", 50);
  rs.Call("Update");
  EXPECT_EQ(Text("SELECT count(*) FROM clients"), "5");
}

TEST_P(BackendSuite, ChangeByAnotherClientSinceEditGives3197AndOverwritesNothing) {
  rtl::Variant rs = Open("Clients");
  rs.Call("Edit");
  rs.Get("Fields", "City").Put("Value", "Mine");
  // Another client changes the row between Edit and Update; Update then fails with 3197 and the
  // stored 'Theirs' stays.
  Sql("UPDATE clients SET city = 'Theirs' WHERE clientno = 1");
  EXPECT_DAO_ERROR(3197, rs.Call("Update"));
  EXPECT_EQ(Text("SELECT city FROM clients WHERE clientno = 1"), "Theirs");
  rs.Call("CancelUpdate");
  rs.Call("Edit");  // from the stored record
  // Now the row is deleted under the edit; either error is accepted, but Update must not bring the
  // row back.
  Sql("DELETE FROM clients WHERE clientno = 1");
  rs.Get("Fields", "City").Put("Value", "Mine");
  int err = DaoError([&] { rs.Call("Update"); });
  EXPECT_TRUE(err == 3197 || err == 3167) << err;
  EXPECT_EQ(Text("SELECT count(*) FROM clients WHERE clientno = 1"), "0");
}

TEST_P(BackendSuite, AnotherClientsInsertAppearsAfterRequery) {
  rtl::Variant rs = Open("Clients");
  rs.Call("MoveLast");
  EXPECT_EQ(rs.Get("RecordCount").AsInteger(), 4);
  // Inserted without ClientNo by another client; the recordset shows it only after Requery, as the
  // last of five rows.
  Sql("INSERT INTO clients (name, score) VALUES ('Gus', 70)");
  rs.Call("Requery");
  rs.Call("MoveLast");
  EXPECT_EQ(rs.Get("RecordCount").AsInteger(), 5);
  EXPECT_EQ(rs.Get("Fields", "name").Get("Value").AsString(), "Gus");
}

TEST_P(BackendSuite, SnapshotsAndQueriesReadRows) {
  // Type 4, a snapshot, is read-only but reads the same rows.
  rtl::Variant snap = Open("Clients", 4);
  EXPECT_FALSE(snap.Get("Updatable").AsBoolean());
  EXPECT_EQ(Names(snap), "Ann,bob,Cyd,Dee");
  // Scores above 15 in descending order give Dee 40, Cyd 30, bob 20; Twice of Dee is 80.
  rtl::Variant q = Open("SELECT Name, Score * 2 AS Twice FROM Clients WHERE Score > 15 ORDER BY Score DESC");
  EXPECT_EQ(Names(q), "Dee,Cyd,bob");
  q.Call("MoveFirst");
  EXPECT_EQ(q.Get("Fields", "Twice").Get("Value").AsInteger(), 80);
  rtl::Variant one = Open("SELECT * FROM Clients WHERE City = 'Rome'");
  EXPECT_TRUE(one.Get("Updatable").AsBoolean());  // one table with its key: a dynaset
  one.Call("Edit");
  one.Get("Fields", "Score").Put("Value", 21);
  one.Call("Update");
  EXPECT_EQ(Text("SELECT score FROM clients WHERE clientno = 2"), "21");
}

TEST_P(BackendSuite, WorkspaceTransactionsNestAndRollBack) {
  rtl::Variant ws = engine_.Get("Workspaces", 0);
  rtl::Variant rs = Open("Clients");
  // Transactions nest: the inner Rollback takes back only the delete of bob and the outer commit
  // keeps the Outer city, so four rows remain.
  ws.Call("BeginTrans");
  rs.Call("Edit");
  rs.Get("Fields", "City").Put("Value", "Outer");
  rs.Call("Update");
  ws.Call("BeginTrans");
  rs.Call("MoveNext");
  rs.Call("Delete");
  ws.Call("Rollback");  // the inner level only
  ws.Call("CommitTrans");
  EXPECT_EQ(Text("SELECT city FROM clients WHERE clientno = 1"), "Outer");
  EXPECT_EQ(Text("SELECT count(*) FROM clients"), "4");
  ws.Call("BeginTrans");
  rs.Call("AddNew");
  rs.Get("Fields", "Name").Put("Value", "Temp");
  rs.Call("Update");
  // The added row goes with the rollback; with no transaction left open, CommitTrans is 3034.
  ws.Call("Rollback");
  EXPECT_EQ(Text("SELECT count(*) FROM clients"), "4");
  EXPECT_DAO_ERROR(3034, ws.Call("CommitTrans"));
}

// A statement refused inside a transaction takes back only itself: the writes before it
// are committed with the transaction (a server ends a transaction at its first failure).
TEST_P(BackendSuite, ARefusedStatementInsideATransactionLosesNoEarlierWrite) {
  rtl::Variant ws = engine_.Get("Workspaces", 0);
  rtl::Variant rs = Open("Clients");
  ws.Call("BeginTrans");
  rs.Call("Edit");
  rs.Get("Fields", "City").Put("Value", "Kept");
  rs.Call("Update");
  // Score 10 duplicates Ann's, so the statement fails with 3022 and leaves bob's score at 20, as
  // the last check shows.
  EXPECT_DAO_ERROR(3022, db_.Call("Execute", "UPDATE Clients SET Score = 10 WHERE ClientNo = 2"));
  // A failed open inside the transaction likewise leaves the transaction open.
  EXPECT_DAO_ERROR(3078, Open("NoSuchTable"));
  rs.Call("MoveNext");
  rs.Call("Edit");
  rs.Get("Fields", "City").Put("Value", "Also");
  rs.Call("Update");
  // Both edits, the one before the failures and the one after, are committed.
  ws.Call("CommitTrans");
  EXPECT_EQ(Text("SELECT city FROM clients WHERE clientno = 1"), "Kept");
  EXPECT_EQ(Text("SELECT city FROM clients WHERE clientno = 2"), "Also");
  EXPECT_EQ(Text("SELECT score FROM clients WHERE clientno = 2"), "20");
}

// Each case runs once per store, named Sqlite or Postgres through StoreName; the Postgres cases
// skip themselves when no server is running.
INSTANTIATE_TEST_SUITE_P(Backends, BackendSuite, ::testing::Values(Store::kSqlite, Store::kPostgres), StoreName);
INSTANTIATE_TEST_SUITE_P(Backends, BackendFindTest, ::testing::Values(Store::kSqlite, Store::kPostgres), StoreName);

}  // namespace
}  // namespace daoengine::testing
