// Workspace transactions through the late-bound surface: BeginTrans, CommitTrans and
// Rollback over every kind of write, nesting, databases joining a transaction, DAO's
// errors for misuse, and a transaction that SQL text began; on every storage backend.
#include <tuple>

#include "backend_fixture.h"

namespace daoengine::testing {
namespace {

// A ledger table and the default workspace; store_ is set by the parameterised fixtures below.
class DaoLedgerTest : public BackendTestBase {
 protected:
  void SetUp() override {
    BackendTestBase::SetUp();
    if (IsSkipped()) return;
    Make("CREATE TABLE ledger (id {KEY}, name TEXT NOT NULL, amount INTEGER);"
         "INSERT INTO ledger VALUES (1, 'rent', 100);"
         "INSERT INTO ledger VALUES (2, 'food', 50);"
         "INSERT INTO ledger VALUES (3, 'fuel', 30);");
    engine_ = Engine();
    ws_ = engine_.Get("Workspaces", 0);
    db_ = ws_.Call("OpenDatabase", DatabaseName(), false, false, Connect());
    rs_ = db_.Call("OpenRecordset", "ledger", 2);
  }
  // The table as stored, seen by another connection.
  std::string Stored() {
    return Text(Server() ? "SELECT string_agg(id || name || amount, ',' ORDER BY id) FROM ledger"
                         : "SELECT group_concat(id || name || amount, ',') FROM (SELECT * FROM ledger ORDER BY id)");
  }
  void SetAmount(const rtl::Variant& rs, int position, int amount) {
    rs.Put("AbsolutePosition", position);
    rs.Call("Edit");
    rs.Get("Fields", "amount").Put("Value", amount);
    rs.Call("Update");
  }

  rtl::Variant ws_, db_, rs_;
};

class DaoTransactionTest : public DaoLedgerTest, public ::testing::WithParamInterface<Store> {
 protected:
  void SetUp() override {
    store_ = GetParam();
    DaoLedgerTest::SetUp();
  }
};

// Every kind of write inside one transaction, then the end of the transaction.
struct Ending {
  const char* name;
  const char* call;      // CommitTrans or Rollback
  const char* expected;  // the table afterwards
};

class DaoTransactionEndTest : public DaoLedgerTest, public ::testing::WithParamInterface<std::tuple<Ending, Store>> {
 protected:
  void SetUp() override {
    store_ = std::get<1>(GetParam());
    DaoLedgerTest::SetUp();
  }
  const Ending& End() const { return std::get<0>(GetParam()); }
};

TEST_P(DaoTransactionEndTest, EndsEveryWriteSinceBeginTrans) {
  const std::string before = Stored();
  ws_.Call("BeginTrans");
  SetAmount(rs_, 0, 101);
  SetAmount(rs_, 0, 102);  // the same record twice
  rs_.Call("AddNew");
  rs_.Get("Fields", "name").Put("Value", "gift");
  rs_.Get("Fields", "amount").Put("Value", 7);
  rs_.Call("Update");
  rs_.Put("AbsolutePosition", 1);
  rs_.Call("Delete");
  db_.Call("Execute", "UPDATE ledger SET amount = amount + 1 WHERE id = 3");
  // Nothing is stored for others until the transaction ends.
  EXPECT_EQ(Stored(), before);
  ws_.Call(End().call);
  EXPECT_EQ(Stored(), End().expected);
  // Updates after the transaction are stored at once again.
  SetAmount(rs_, 0, 200);
  EXPECT_EQ(Text("SELECT amount FROM ledger WHERE id = 1"), "200");
}

INSTANTIATE_TEST_SUITE_P(Endings, DaoTransactionEndTest,
                         ::testing::Combine(::testing::Values(Ending{"Commit", "CommitTrans", "1rent102,3fuel31,4gift7"},
                                                              Ending{"Rollback", "Rollback", "1rent100,2food50,3fuel30"}),
                                            ::testing::Values(Store::kSqlite, Store::kPostgres)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) == Store::kSqlite ? "_Sqlite" : "_Postgres");
                         });

TEST_P(DaoTransactionTest, RolledBackRecordsetShowsTheStoredValues) {
  rtl::Variant amount = rs_.Get("Fields", "amount");
  EXPECT_EQ(amount.Get("Value").AsInteger(), 100);  // read before the transaction
  ws_.Call("BeginTrans");
  SetAmount(rs_, 0, 1);
  EXPECT_EQ(amount.Get("Value").AsInteger(), 1);
  rs_.Call("MoveNext");
  rs_.Call("MovePrevious");
  EXPECT_EQ(amount.Get("Value").AsInteger(), 1);  // inside, the recordset sees its own write
  ws_.Call("Rollback");
  EXPECT_EQ(amount.Get("Value").AsInteger(), 100);
  rs_.Call("MoveNext");
  EXPECT_EQ(amount.Get("Value").AsInteger(), 50);
}

TEST_P(DaoTransactionTest, NestedLevelsCommitIntoTheOuterOneOrRollBackAlone) {
  ws_.Call("BeginTrans");
  SetAmount(rs_, 0, 1);
  ws_.Call("BeginTrans");
  SetAmount(rs_, 1, 2);
  ws_.Call("Rollback");  // only the inner level's write goes
  ws_.Call("BeginTrans");
  SetAmount(rs_, 2, 3);
  ws_.Call("CommitTrans");  // into the outer level: still not stored
  EXPECT_EQ(Stored(), "1rent100,2food50,3fuel30");
  ws_.Call("CommitTrans");
  EXPECT_EQ(Stored(), "1rent1,2food50,3fuel3");

  ws_.Call("BeginTrans");
  SetAmount(rs_, 0, 10);
  ws_.Call("BeginTrans");
  SetAmount(rs_, 1, 20);
  ws_.Call("CommitTrans");
  ws_.Call("Rollback");  // the outer level takes the committed inner one with it
  EXPECT_EQ(Stored(), "1rent1,2food50,3fuel3");
}

TEST_P(DaoTransactionTest, MisuseRaisesDaoErrors) {
  std::string message;
  EXPECT_EQ(DaoError([&] { ws_.Call("CommitTrans"); }, &message), 3034);
  EXPECT_EQ(message, "You tried to commit or roll back a transaction without first beginning a transaction.");
  EXPECT_DAO_ERROR(3034, ws_.Call("Rollback"));
  for (int level = 1; level <= 5; ++level) ws_.Call("BeginTrans");
  EXPECT_EQ(DaoError([&] { ws_.Call("BeginTrans"); }, &message), 3003);
  EXPECT_EQ(message, "Could not start transaction; too many transactions already nested.");
  for (int level = 5; level >= 1; --level) ws_.Call("CommitTrans");
  EXPECT_DAO_ERROR(3034, ws_.Call("CommitTrans"));
}

TEST_P(DaoTransactionTest, SpansEveryDatabaseOfTheWorkspaceAndOnlyThat) {
  // The other database holds its own table (on a server: a second session of the same one).
  Make("CREATE TABLE t (id INTEGER PRIMARY KEY, v INTEGER); INSERT INTO t VALUES (1, 0);");
  rtl::Variant outside = Engine().Call("OpenDatabase", DatabaseName(), false, false, Connect());  // another engine's workspace
  ws_.Call("BeginTrans");
  // A database opened inside the transaction joins it.
  rtl::Variant joined = ws_.Call("OpenDatabase", DatabaseName(), false, false, Connect());
  joined.Call("Execute", "UPDATE t SET v = 1");
  SetAmount(rs_, 0, 5);
  ws_.Call("Rollback");
  EXPECT_EQ(Text("SELECT v FROM t"), "0");
  EXPECT_EQ(Stored(), "1rent100,2food50,3fuel30");
  // Another engine's workspace is not part of it.
  ws_.Call("BeginTrans");
  outside.Call("Execute", "UPDATE t SET v = 2");
  ws_.Call("Rollback");
  EXPECT_EQ(Text("SELECT v FROM t"), "2");
}

TEST_P(DaoTransactionTest, EngineTransactionsAreThoseOfTheDefaultWorkspace) {
  engine_.Call("BeginTrans");
  SetAmount(rs_, 1, 9);
  EXPECT_EQ(Stored(), "1rent100,2food50,3fuel30");
  ws_.Call("Rollback");  // ws_ is the default workspace
  EXPECT_EQ(Stored(), "1rent100,2food50,3fuel30");
  EXPECT_DAO_ERROR(3034, engine_.Call("Rollback"));
  engine_.Call("BeginTrans");
  SetAmount(rs_, 1, 9);
  engine_.Call("CommitTrans", 1);
  EXPECT_EQ(Stored(), "1rent100,2food9,3fuel30");
}

TEST_P(DaoTransactionTest, ClosingTheWorkspaceRollsBack) {
  ws_.Call("BeginTrans");
  SetAmount(rs_, 0, 5);
  ws_.Call("Close");
  EXPECT_EQ(Stored(), "1rent100,2food50,3fuel30");
}

TEST_P(DaoTransactionTest, ACopyMadeInsideSurvivesTheRollback) {
  ws_.Call("BeginTrans");
  rtl::Variant copy = db_.Call("OpenRecordset", "SELECT name, amount * 2 AS twice FROM ledger ORDER BY id", 4);
  SetAmount(rs_, 0, 5);
  ws_.Call("Rollback");
  copy.Call("MoveLast");
  EXPECT_EQ(copy.Get("Fields", "twice").Get("Value").AsInteger(), 60);
  EXPECT_EQ(copy.Get("RecordCount").AsInteger(), 3);
}

TEST_P(DaoTransactionTest, UpdateJoinsATransactionThatSqlBegan) {
  db_.Call("Execute", "BEGIN");
  SetAmount(rs_, 0, 7);
  rs_.Call("AddNew");
  rs_.Get("Fields", "name").Put("Value", "tax");
  rs_.Call("Update");
  rs_.Put("AbsolutePosition", 2);
  rs_.Call("Delete");
  db_.Call("Execute", "ROLLBACK");
  EXPECT_EQ(Stored(), "1rent100,2food50,3fuel30");
}

INSTANTIATE_TEST_SUITE_P(Backends, DaoTransactionTest, ::testing::Values(Store::kSqlite, Store::kPostgres), StoreName);

}  // namespace
}  // namespace daoengine::testing
