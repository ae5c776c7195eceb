// Dynasets over tables keyed by something other than one integer column: composite and
// text primary keys on both backends, uuid keys and keys the server fills in, optimistic
// and conflicts on such rows.
#include <chrono>
#include <thread>

#include "backend_fixture.h"

namespace daoengine::testing {
namespace {

// Edit, one field set, Update.
void Change(rtl::Variant rs, const char* field, const rtl::Variant& value) {
  rs.Call("Edit");
  rs.Get("Fields", field).Put("Value", value);
  rs.Call("Update");
}

// AddNew, the fields set, Update; the added record made current.
void Add(rtl::Variant rs, std::initializer_list<std::pair<const char*, rtl::Variant>> values) {
  rs.Call("AddNew");
  for (const auto& [field, value] : values) rs.Get("Fields", field).Put("Value", value);
  rs.Call("Update");
  rs.Put("Bookmark", rs.Get("LastModified"));
}

class TableKeysTest : public BackendTest {
 protected:
  void SetUp() override {
    BackendTest::SetUp();
    if (IsSkipped()) return;
    Make(
        "CREATE TABLE Lines (OrderNo INTEGER, LineNo INTEGER, Item TEXT, Qty INTEGER, PRIMARY KEY (OrderNo, LineNo));"
        "INSERT INTO Lines VALUES (2, 1, 'pen', 5), (1, 2, 'ink', 1), (1, 1, 'pad', 3), (2, 2, 'cap', 7);"
        "CREATE TABLE Codes (Code VARCHAR(10) PRIMARY KEY, Label TEXT);"
        "INSERT INTO Codes VALUES ('b', 'Bee'), ('a', 'Ay'), ('c', 'Cee');");
    db_ = OpenDb();
  }
  rtl::Variant Open(const char* source) { return db_.Call("OpenRecordset", source, 2); }
  static rtl::Variant Value(rtl::Variant rs, const char* field) { return rs.Get("Fields", field).Get("Value"); }
  // Every row as "key:value" in recordset order.
  static std::string Rows(rtl::Variant rs, const char* a, const char* b, const char* c) {
    std::string out;
    rs.Call("MoveFirst");
    while (!rs.Get("EOF").AsBoolean()) {
      out += (out.empty() ? "" : ",") + Value(rs, a).AsString() + "." + Value(rs, b).AsString() + ":" + Value(rs, c).AsString();
      rs.Call("MoveNext");
    }
    return out;
  }
  rtl::Variant db_;
};

TEST_P(TableKeysTest, CompositeKeysGiveAnUpdatableDynasetInKeyOrder) {
  rtl::Variant rs = Open("Lines");
  EXPECT_TRUE(rs.Get("Updatable").AsBoolean());
  EXPECT_EQ(Rows(rs, "OrderNo", "LineNo", "Item"), "1.1:pad,1.2:ink,2.1:pen,2.2:cap");
  rs.Put("AbsolutePosition", 2);
  EXPECT_EQ(Value(rs, "Item").AsString(), "pen");
  rtl::Variant mark = rs.Get("Bookmark");
  rs.Call("MoveFirst");
  rs.Put("Bookmark", mark);
  EXPECT_EQ(Value(rs, "Item").AsString(), "pen");

  Change(rs, "Qty", 50);
  EXPECT_EQ(Text("SELECT qty FROM lines WHERE orderno = 2 AND lineno = 1"), "50");
  EXPECT_EQ(Text("SELECT sum(qty) FROM lines"), "61");  // no other row touched

  // A changed key part: the record keeps its place and can be edited again.
  Change(rs, "LineNo", 9);
  EXPECT_EQ(Value(rs, "LineNo").AsInteger(), 9);
  Change(rs, "Item", "nib");
  EXPECT_EQ(Text("SELECT item FROM lines WHERE orderno = 2 AND lineno = 9"), "nib");
  EXPECT_EQ(Text("SELECT count(*) FROM lines WHERE orderno = 2 AND lineno = 1"), "0");

  Add(rs, {{"OrderNo", 3}, {"LineNo", 1}, {"Item", "box"}});
  EXPECT_EQ(Value(rs, "Item").AsString(), "box");
  EXPECT_EQ(Text("SELECT item FROM lines WHERE orderno = 3 AND lineno = 1"), "box");

  rs.Call("MoveFirst");
  rs.Call("Delete");
  EXPECT_EQ(Text("SELECT count(*) FROM lines WHERE orderno = 1 AND lineno = 1"), "0");
  EXPECT_EQ(Text("SELECT count(*) FROM lines"), "4");
  rs.Call("Requery");
  EXPECT_EQ(Rows(rs, "OrderNo", "LineNo", "Item"), "1.2:ink,2.2:cap,2.9:nib,3.1:box");
}

// SQL text over one table selecting its key columns: updatable by that key, in the
// query's own order and filter.
TEST_P(TableKeysTest, AQueryOverOneCompositeKeyedTableIsUpdatableInItsOwnOrder) {
  rtl::Variant rs = Open("SELECT Item, Qty, LineNo, OrderNo FROM Lines WHERE Qty > 1 ORDER BY Item DESC");
  EXPECT_TRUE(rs.Get("Updatable").AsBoolean());
  EXPECT_EQ(Rows(rs, "OrderNo", "LineNo", "Item"), "2.1:pen,1.1:pad,2.2:cap");
  rs.Call("MoveFirst");
  rs.Call("MoveNext");
  Change(rs, "Qty", 30);
  EXPECT_EQ(Text("SELECT qty FROM lines WHERE orderno = 1 AND lineno = 1"), "30");
  EXPECT_EQ(Text("SELECT sum(qty) FROM lines"), "43");  // no other row touched

  Add(rs, {{"OrderNo", 3}, {"LineNo", 1}, {"Item", "box"}, {"Qty", 9}});
  EXPECT_EQ(Value(rs, "Item").AsString(), "box");
  EXPECT_EQ(Text("SELECT qty FROM lines WHERE orderno = 3 AND lineno = 1"), "9");

  rs.Call("MoveFirst");  // pen
  rs.Call("Delete");
  EXPECT_EQ(Text("SELECT count(*) FROM lines WHERE orderno = 2 AND lineno = 1"), "0");
  rs.Call("Requery");
  EXPECT_EQ(Rows(rs, "OrderNo", "LineNo", "Item"), "1.1:pad,2.2:cap,3.1:box");
}

TEST_P(TableKeysTest, TextKeysAreUpdatableAndFound) {
  rtl::Variant rs = Open("Codes");
  EXPECT_TRUE(rs.Get("Updatable").AsBoolean());
  EXPECT_EQ(Rows(rs, "Code", "Code", "Label"), "a.a:Ay,b.b:Bee,c.c:Cee");
  rs.Call("FindFirst", "Label = 'Cee'");
  EXPECT_FALSE(rs.Get("NoMatch").AsBoolean());
  rs.Call("Edit");
  rs.Get("Fields", "Code").Put("Value", "z");
  rs.Get("Fields", "Label").Put("Value", "Zed");
  rs.Call("Update");
  EXPECT_EQ(Text("SELECT label FROM codes WHERE code = 'z'"), "Zed");
  EXPECT_EQ(Text("SELECT count(*) FROM codes"), "3");
  // A key that is already taken is refused and loses nothing.
  rs.Call("MoveFirst");
  rs.Call("Edit");
  rs.Get("Fields", "Code").Put("Value", "b");
  EXPECT_DAO_ERROR(3022, rs.Call("Update"));
  EXPECT_EQ(Value(rs, "Code").AsString(), "b");
  EXPECT_EQ(Text("SELECT label FROM codes WHERE code = 'a'"), "Ay");
}

TEST_P(TableKeysTest, AnotherClientsChangeOrDeleteOfAKeyedRowIsAConflict) {
  rtl::Variant rs = Open("Lines");
  rs.Call("Edit");  // 1.1 pad
  rs.Get("Fields", "Item").Put("Value", "mine");
  Sql("UPDATE lines SET qty = 30 WHERE orderno = 1 AND lineno = 1");
  EXPECT_DAO_ERROR(3197, rs.Call("Update"));
  EXPECT_EQ(Text("SELECT item || qty FROM lines WHERE orderno = 1 AND lineno = 1"), "pad30");
  // The edit goes on with the user's value over the other client's record.
  EXPECT_EQ(Value(rs, "Item").AsString(), "mine");
  EXPECT_EQ(Value(rs, "Qty").AsInteger(), 30);
  rs.Call("Update");
  EXPECT_EQ(Text("SELECT item || qty FROM lines WHERE orderno = 1 AND lineno = 1"), "mine30");

  rs.Call("MoveNext");  // 1.2 ink
  rs.Call("Edit");
  rs.Get("Fields", "Item").Put("Value", "mine");
  Sql("DELETE FROM lines WHERE orderno = 1 AND lineno = 2");
  EXPECT_DAO_ERROR(3167, rs.Call("Update"));
  EXPECT_EQ(Text("SELECT count(*) FROM lines WHERE item = 'mine'"), "1");
  EXPECT_EQ(Text("SELECT count(*) FROM lines"), "3");
}

TEST_P(TableKeysTest, AnUpdateInsideATransactionIsUndoneWithIt) {
  rtl::Variant ws = engine_.Get("Workspaces", 0);
  rtl::Variant rs = Open("Codes");
  ws.Call("BeginTrans");
  Change(rs, "Label", "Changed");
  rs.Call("MoveNext");
  Change(rs, "Label", "Changed");
  ws.Call("Rollback");
  EXPECT_EQ(Text("SELECT count(*) FROM codes WHERE label = 'Changed'"), "0");
  ws.Call("BeginTrans");
  rs.Call("MoveFirst");
  Change(rs, "Label", "Kept");
  ws.Call("CommitTrans");
  EXPECT_EQ(Text("SELECT label FROM codes WHERE code = 'a'"), "Kept");
}

TEST_P(TableKeysTest, AReadOnlyDatabaseStillNavigatesKeyedTables) {
  rtl::Variant rs = OpenDb(true).Call("OpenRecordset", "Lines", 2);
  EXPECT_FALSE(rs.Get("Updatable").AsBoolean());
  EXPECT_EQ(Rows(rs, "OrderNo", "LineNo", "Item"), "1.1:pad,1.2:ink,2.1:pen,2.2:cap");
  rs.Call("MoveLast");
  EXPECT_EQ(rs.Get("RecordCount").AsInteger(), 4);
  EXPECT_DAO_ERROR(3027, rs.Call("Edit"));
}

INSTANTIATE_TEST_SUITE_P(Backends, TableKeysTest, ::testing::Values(Store::kSqlite, Store::kPostgres), StoreName);

// Keys only a server has: uuids and key parts it fills in itself.
class ServerKeysTest : public BackendTest {};

TEST_P(ServerKeysTest, KeysTheServerFillsInComeBackFromTheInsert) {
  Make(
      "CREATE TABLE tokens (id UUID PRIMARY KEY DEFAULT gen_random_uuid(), note TEXT);"
      "INSERT INTO tokens VALUES ('6f1c2a4e-0000-4000-8000-000000000001', 'first');"
      "CREATE TABLE parts (batch TEXT, seq SERIAL, name TEXT, PRIMARY KEY (batch, seq));"
      "INSERT INTO parts (batch, name) VALUES ('x', 'one');");
  rtl::Variant db = OpenDb();
  rtl::Variant tokens = db.Call("OpenRecordset", "Tokens", 2);
  EXPECT_TRUE(tokens.Get("Updatable").AsBoolean());
  Change(tokens, "note", "changed");
  EXPECT_EQ(Text("SELECT note FROM tokens WHERE id = '6f1c2a4e-0000-4000-8000-000000000001'"), "changed");
  tokens.Call("AddNew");
  tokens.Get("Fields", "note").Put("Value", "second");
  tokens.Call("Update");
  tokens.Put("Bookmark", tokens.Get("LastModified"));
  EXPECT_EQ(tokens.Get("Fields", "note").Get("Value").AsString(), "second");
  std::string id = tokens.Get("Fields", "id").Get("Value").AsString();
  ASSERT_EQ(id.size(), 38u) << id;
  EXPECT_EQ(Text("SELECT note FROM tokens WHERE id = '" + id.substr(1, 36) + "'"), "second");

  rtl::Variant parts = db.Call("OpenRecordset", "parts", 2);
  parts.Call("AddNew");
  parts.Get("Fields", "batch").Put("Value", "x");
  parts.Get("Fields", "name").Put("Value", "two");
  parts.Call("Update");
  parts.Put("Bookmark", parts.Get("LastModified"));
  EXPECT_EQ(parts.Get("Fields", "seq").Get("Value").AsInteger(), 2);
  EXPECT_EQ(parts.Get("Fields", "name").Get("Value").AsString(), "two");
  parts.Call("Delete");
  EXPECT_EQ(Text("SELECT string_agg(name, ',') FROM parts"), "one");
}

// Without a primary key, a unique index over NOT NULL columns keys the rows; one that
// allows Nulls, covers only some rows or indexes an expression does not.
TEST_P(ServerKeysTest, AUniqueIndexOverNotNullColumnsKeysATableWithoutPrimaryKey) {
  Make(
      "CREATE TABLE stock (shelf TEXT NOT NULL, bin INTEGER NOT NULL, item TEXT, qty INTEGER);"
      "CREATE UNIQUE INDEX stock_place ON stock (shelf, bin);"
      "CREATE UNIQUE INDEX stock_item ON stock (item);"
      "INSERT INTO stock VALUES ('b', 1, 'pen', 5), ('a', 2, 'ink', 1), ('a', 1, 'pad', 3);"
      "CREATE TABLE badges (no INTEGER NOT NULL UNIQUE, holder TEXT);"
      "INSERT INTO badges VALUES (20, 'Ann'), (10, 'Bob');"
      "CREATE TABLE loose (a INTEGER UNIQUE, b TEXT NOT NULL);"
      "CREATE UNIQUE INDEX loose_some ON loose (b) WHERE a > 0;"
      "CREATE UNIQUE INDEX loose_upper ON loose (upper(b));"
      "INSERT INTO loose VALUES (1, 'x');");
  rtl::Variant db = OpenDb();
  rtl::Variant stock = db.Call("OpenRecordset", "stock", 2);
  EXPECT_TRUE(stock.Get("Updatable").AsBoolean());
  std::string order;
  for (; !stock.Get("EOF").AsBoolean(); stock.Call("MoveNext"))
    order += stock.Get("Fields", "item").Get("Value").AsString() + " ";
  EXPECT_EQ(order, "pad ink pen ");  // in the key's order
  stock.Call("MoveFirst");
  stock.Call("MoveNext");
  Change(stock, "qty", 40);
  EXPECT_EQ(Text("SELECT string_agg(item || qty, ',' ORDER BY item) FROM stock"), "ink40,pad3,pen5");
  Add(stock, {{"shelf", "c"}, {"bin", 1}, {"item", "box"}});
  EXPECT_EQ(stock.Get("Fields", "item").Get("Value").AsString(), "box");
  stock.Call("Delete");
  EXPECT_EQ(Text("SELECT count(*) FROM stock"), "3");

  // One integer column: keyed as by an integer primary key.
  rtl::Variant badges = db.Call("OpenRecordset", "SELECT holder, no FROM badges", 2);
  EXPECT_TRUE(badges.Get("Updatable").AsBoolean());
  badges.Call("FindFirst", "no = 20");
  Change(badges, "holder", "Cy");
  EXPECT_EQ(Text("SELECT string_agg(no || holder, ',' ORDER BY no) FROM badges"), "10Bob,20Cy");

  rtl::Variant loose = db.Call("OpenRecordset", "loose", 2);
  EXPECT_FALSE(loose.Get("Updatable").AsBoolean());
  EXPECT_DAO_ERROR(3027, loose.Call("Edit"));
}

// An edit compares the stored row with what Edit read; values of every kind must
// compare equal to themselves, or an unchanged record would be a conflict.
TEST_P(ServerKeysTest, EditsOfRowsWithEveryKindOfValueAreNoConflict) {
  Make(
      "CREATE TABLE kinds (k TEXT PRIMARY KEY, b BOOLEAN, m MONEY, n NUMERIC(12,3), r REAL, d DOUBLE PRECISION, "
      "t TIMESTAMPTZ, day DATE, tm TIME, bin BYTEA, u UUID, j JSON, jb JSONB, pt POINT, note TEXT);"
      "INSERT INTO kinds VALUES ('a', TRUE, 12.34, 1.5, 0.1, 0.30000000000000004, '2024-02-29 23:59:59.123456+02', "
      "'2024-02-29', '12:34:56', '\\x00ff10', 'a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11', '{\"x\": [1, 2]}', "
      "'{\"y\": 1}', '(1,2)', 'old');"
      "CREATE TABLE odd (k INTEGER PRIMARY KEY, d DOUBLE PRECISION, r REAL, note TEXT);"
      "INSERT INTO odd VALUES (1, 'Infinity', '-Infinity', 'old'), (2, 'NaN', 'NaN', 'old');");
  rtl::Variant rs = OpenDb().Call("OpenRecordset", "kinds", 2);
  Change(rs, "note", "new");
  EXPECT_EQ(Text("SELECT note FROM kinds"), "new");
  // A change to a value the server compares only as text is still seen.
  rs.Call("Edit");
  rs.Get("Fields", "note").Put("Value", "newer");
  Sql("UPDATE kinds SET pt = '(3,4)'");
  EXPECT_DAO_ERROR(3197, rs.Call("Update"));
  EXPECT_EQ(Text("SELECT note FROM kinds"), "new");
  // Numbers without a finite value compare too.
  rtl::Variant odd = OpenDb().Call("OpenRecordset", "odd", 2);
  Change(odd, "note", "new");
  odd.Call("MoveNext");
  Change(odd, "note", "new");
  EXPECT_EQ(Text("SELECT string_agg(note, ',' ORDER BY k) FROM odd"), "new,new");
}

// Dates read in binary hold milliseconds: a row holding them is written when unchanged,
// a change another client made is a conflict, and one finer than a millisecond (which
// the record cannot show) is not.
TEST_P(ServerKeysTest, RowsHoldingDatesAreCheckedToWhatTheyShow) {
  Make("CREATE TABLE visits (id SERIAL PRIMARY KEY, at TIMESTAMP, day DATE, tm TIME, tz TIMESTAMPTZ, note TEXT);"
       "INSERT INTO visits (at, day, tm, tz, note) VALUES "
       "('2020-09-13 01:02:03.5', '2024-02-29', '13:45:10', '2021-01-01 10:00:00+00', 'old');");
  rtl::Variant rs = OpenDb().Call("OpenRecordset", "visits", 2);
  Change(rs, "note", "first");
  EXPECT_EQ(Text("SELECT note FROM visits"), "first");
  struct Case {
    const char* other;
    int error;
    const char* stored;
  } cases[] = {
      {"UPDATE visits SET at = at + interval '1 second'", 3197, "first"},
      {"UPDATE visits SET tm = '13:45:11'", 3197, "first"},
      {"UPDATE visits SET at = at + interval '1 microsecond'", 0, "mine"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.other);
    rs.Call("Edit");
    rs.Get("Fields", "note").Put("Value", "mine");
    Sql(c.other);
    EXPECT_EQ(DaoError([&] { rs.Call("Update"); }), c.error);
    EXPECT_EQ(Text("SELECT note FROM visits"), c.stored);
    if (c.error) rs.Call("CancelUpdate");
    Sql("UPDATE visits SET note = 'first'");
    rs.Call("Requery");
  }
}

// Another client holds the row with an uncommitted change while Update runs: Update
// waits for it, then writes only if that client rolled back.
TEST_P(ServerKeysTest, AnUpdateWaitingForAnotherClientsLockSeesWhatItCommitted) {
  Make("CREATE TABLE lines (orderno INTEGER, lineno INTEGER, item TEXT, PRIMARY KEY (orderno, lineno));"
       "INSERT INTO lines VALUES (1, 1, 'pad'), (1, 2, 'ink');");
  rtl::Variant rs = OpenDb().Call("OpenRecordset", "Lines", 2);
  struct Case {
    const char* end;
    int error;
    const char* stored;
  } cases[] = {{"COMMIT", 3197, "theirs"}, {"ROLLBACK", 0, "mine"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.end);
    rs.Call("Edit");
    rs.Get("Fields", "item").Put("Value", "mine");
    Sql("BEGIN; UPDATE lines SET item = 'theirs' WHERE orderno = 1 AND lineno = 1");
    std::thread other([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      Sql(c.end);
    });
    int error = DaoError([&] { rs.Call("Update"); });
    other.join();
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(Text("SELECT item FROM lines WHERE orderno = 1 AND lineno = 1"), c.stored);
    if (error) rs.Call("CancelUpdate");
    Sql("UPDATE lines SET item = 'pad' WHERE orderno = 1 AND lineno = 1");
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, ServerKeysTest, ::testing::Values(Store::kPostgres), StoreName);

}  // namespace
}  // namespace daoengine::testing
