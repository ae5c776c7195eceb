// Table and query definitions, named queries, SQL sources and action SQL, on every
// storage backend.
#include "backend_fixture.h"
#include "rtl/automation.h"

namespace daoengine::testing {
namespace {

class DaoCatalogueTest : public BackendTest {
 protected:
  void SetUp() override {
    BackendTest::SetUp();
    if (IsSkipped()) return;
    // Orders gets generated ids 1 to 3 with totals 50, 150 and 250, and BigOrders holds the two
    // above 100; Orders is spelled out rather than through {KEY} because SQLite's AUTOINCREMENT
    // makes the sqlite_sequence table the listing below expects.
    Make(std::string("CREATE TABLE Orders (id ") + (Server() ? "SERIAL PRIMARY KEY" : "INTEGER PRIMARY KEY AUTOINCREMENT") +
         ", customer TEXT, total DOUBLE PRECISION);"
         "CREATE TABLE \"Order Lines\" (orderId INTEGER, line INTEGER, item TEXT, PRIMARY KEY (orderId, line));"
         "CREATE TABLE kv (k TEXT PRIMARY KEY, v TEXT)" + (Server() ? "" : " WITHOUT ROWID") + ";"
         "CREATE VIEW BigOrders AS SELECT * FROM Orders WHERE total > 100;"
         "INSERT INTO Orders (customer, total) VALUES ('a', 50), ('b', 150), ('c', 250);"
         "INSERT INTO \"Order Lines\" VALUES (1, 1, 'pen'), (1, 2, 'ink'), (2, 1, 'pad');"
         "INSERT INTO kv VALUES ('x', '1'), ('y', '2');");
    db_ = OpenDb();
  }
  rtl::Variant db_;
};

// Cases of the SQLite backend alone: tables without rowids keyed through a numbered key
// map (a server opens tables without an integer key read-only) and SQLite's own messages.
class DaoCatalogueSqliteTest : public DaoCatalogueTest {};

TEST_P(DaoCatalogueTest, TableDefsMarkSystemTables) {
  rtl::Variant defs = db_.Get("TableDefs");
  std::string names;
  for (int i = 0; i < defs.Get("Count").AsInteger(); ++i) {
    rtl::Variant d = defs.Get("Item", i);
    // 0x80000002 is DAO's system-object attribute; any of its bits set marks the name with "*".
    bool system = (static_cast<uint32_t>(d.Get("Attributes").AsInteger()) & 0x80000002u) != 0;
    names += d.Get("Name").AsString() + (system ? "*" : "") + ";";
  }
  // A server folds the unquoted names it is given to lower case.
  EXPECT_EQ(names, Server() ? "kv;Order Lines;orders;" : "kv;Order Lines;Orders;sqlite_sequence*;");
  EXPECT_EQ(db_.Get("TableDefs", "orders").Get("Fields").Get("Count").AsInteger(), 3);
  // 7 is DAO's Double, the type DOUBLE PRECISION reads as.
  EXPECT_EQ(db_.Get("TableDefs", "Orders").Get("Fields", "total").Get("Type").AsInteger(), 7);
  EXPECT_DAO_ERROR(3265, db_.Get("TableDefs", "Nope"));
  // The view BigOrders is no table def, so index 3 on the server or 4 in SQLite is one past the
  // last table and fails with 3265 like an unknown name.
  EXPECT_DAO_ERROR(3265, db_.Get("TableDefs").Get("Item", Server() ? 3 : 4));
}

TEST_P(DaoCatalogueTest, NamedQueriesAreViewsOrParameterQueries) {
  // A query without parameters is stored as a view, which the catalogue query below finds under
  // the exact name Cheap.
  rtl::Variant q = db_.Call("CreateQueryDef", "Cheap", "SELECT * FROM Orders WHERE total < 100");
  EXPECT_EQ(q.Get("Parameters").Get("Count").AsInteger(), 0);
  rtl::Variant p = db_.Call("CreateQueryDef", "ByCustomer", "SELECT * FROM Orders WHERE customer = :who");
  // A :name placeholder makes one parameter, listed without its colon.
  EXPECT_EQ(p.Get("Parameters").Get("Count").AsInteger(), 1);
  EXPECT_EQ(p.Get("Parameters", 0).Get("Name").AsString(), "who");
  EXPECT_EQ(Text(Server() ? "SELECT count(*) FROM pg_views WHERE schemaname = current_schema() AND viewname = 'Cheap'"
                          : "SELECT count(*) FROM sqlite_master WHERE type = 'view' AND name = 'Cheap'"),
            "1");

  // A name used twice is one parameter; a server's casts (::) are no parameters.
  const char* twice = Server() ? "SELECT item FROM [Order Lines] WHERE item = :what OR line::text = @line OR item > :what"
                               : "SELECT item FROM [Order Lines] WHERE item = :what OR line = @line OR item > :what";
  rtl::Variant t = db_.Call("CreateQueryDef", "Twice", twice);
  // Parameters are listed in order of first appearance: what, then line.
  ASSERT_EQ(t.Get("Parameters").Get("Count").AsInteger(), 2);
  EXPECT_EQ(t.Get("Parameters", 0).Get("Name").AsString(), "what");
  EXPECT_EQ(t.Get("Parameters", 1).Get("Name").AsString(), "line");

  // The definitions are stored: another connection lists them.
  db_.Call("Close");
  // Closing and clearing the engine makes OpenDb connect anew, so the definitions below come from
  // storage.
  engine_.Clear();
  db_ = OpenDb();
  rtl::Variant defs = db_.Get("QueryDefs");
  // BigOrders plus the three made above, in name order; BigOrders is compared with SameText
  // because a server folds the view's name to lower case, and its SQL is compared only in SQLite.
  ASSERT_EQ(defs.Get("Count").AsInteger(), 4);
  EXPECT_TRUE(rtl::SameText(defs.Get("Item", 0).Get("Name").AsString(), "BigOrders"));
  if (!Server()) {
    EXPECT_EQ(defs.Get("Item", 0).Get("SQL").AsString(), "SELECT * FROM Orders WHERE total > 100");
  }
  EXPECT_EQ(defs.Get("Item", 1).Get("Name").AsString(), "ByCustomer");
  EXPECT_EQ(defs.Get("Item", 1).Get("SQL").AsString(), "SELECT * FROM Orders WHERE customer = :who");
  EXPECT_EQ(defs.Get("Item", 1).Get("Parameters", 0).Get("Name").AsString(), "who");
  EXPECT_EQ(defs.Get("Item", 2).Get("Name").AsString(), "Cheap");
  EXPECT_EQ(defs.Get("Item", 3).Get("Name").AsString(), "Twice");
  EXPECT_EQ(defs.Get("Item", 3).Get("Parameters").Get("Count").AsInteger(), 2);
  // A view's text, as storage keeps it, opens again.
  EXPECT_EQ(db_.Call("OpenRecordset", defs.Get("Item", 0).Get("SQL").AsString()).Get("RecordCount").AsInteger(), 2);
  // The engine's catalogue table is a system table.
  rtl::Variant cat = db_.Get("TableDefs", "korvane_querydefs");
  // The same system attribute as in the TableDefs test marks the engine's own catalogue table.
  EXPECT_NE(static_cast<uint32_t>(cat.Get("Attributes").AsInteger()) & 0x80000002u, 0u);

  // Cheap (total under 100) holds order a alone; a parameter query opened with no values is 3061,
  // too few parameters, and "twice" finds Twice whatever its case.
  EXPECT_EQ(db_.Call("OpenRecordset", "Cheap").Get("RecordCount").AsInteger(), 1);
  EXPECT_DAO_ERROR(3061, db_.Call("OpenRecordset", "ByCustomer"));
  EXPECT_DAO_ERROR(3061, db_.Call("OpenRecordset", "twice"));
  // Names clash without regard to case and with tables as well as queries (3012); 3125 refuses a
  // name containing ']' and 3075 a statement that does not parse.
  EXPECT_DAO_ERROR(3012, db_.Call("CreateQueryDef", "cheap", "SELECT 1"));
  EXPECT_DAO_ERROR(3012, db_.Call("CreateQueryDef", "BYCUSTOMER", "SELECT 2"));
  EXPECT_DAO_ERROR(3012, db_.Call("CreateQueryDef", "orders", "SELECT 1"));
  EXPECT_DAO_ERROR(3125, db_.Call("CreateQueryDef", "a]b", "SELECT 1"));
  EXPECT_DAO_ERROR(3075, db_.Call("CreateQueryDef", "Broken", "SELEC * FROM Orders"));
  // Still four: no refused CreateQueryDef left a definition behind.
  EXPECT_EQ(db_.Get("QueryDefs").Get("Count").AsInteger(), 4);
}

TEST_P(DaoCatalogueTest, SourcesDecideUpdatability) {
  struct {
    const char* source;
    int type;
    bool updatable;
    int count;
    bool keyMap = false;  // keyed through a numbered key map or a rowid: SQLite alone
  } cases[] = {
      {"Orders", 1, true, 3},
      {"[Order Lines]", 2, true, 3, true},
      {"Order Lines", 4, false, 3},
      {"kv", 2, true, 2, true},  // no rowid: keyed by its primary key
      {"kv", 4, false, 2},
      {"SELECT item FROM [Order Lines] WHERE line = 2", 2, true, 1, true},
      {"SELECT [customer] FROM [Orders] WHERE [Total] > 100 ORDER BY [ID]", 2, true, 2},
      {"SELECT o.[customer], [Order Lines].item FROM [orders] AS o, [Order Lines] WHERE [Order Lines].line = 2", 2, false, 3},
      {"SELECT k, v FROM kv", 2, true, 2},  // SQL over a table without rowids: keyed as the table is
      {"SELECT DISTINCT k, v FROM kv", 2, false, 2},
      {"BigOrders", 2, false, 2},
      {"SELECT customer, total FROM Orders WHERE total > 60 ORDER BY total DESC", 2, true, 2},
      {"select o.customer from Orders o", 2, true, 3},
      {"SELECT customer, total * 2 AS double FROM Orders", 2, false, 3},
      {"SELECT count(*) FROM Orders", 2, false, 1},
      {"SELECT * FROM Orders, kv", 2, false, 6},
      {"SELECT * FROM Orders UNION SELECT * FROM Orders", 2, false, 3},
      {"SELECT * FROM BigOrders", 2, false, 2},
      {"SELECT customer FROM Orders;", 2, true, 3},
  };
  // Cases that need a numbered key map or a rowid are SQLite's alone and skipped on the server.
  for (const auto& c : cases) {
    if (c.keyMap && Server()) continue;
    SCOPED_TRACE(c.source);
    rtl::Variant rs = db_.Call("OpenRecordset", c.source, c.type);
    // Joins, DISTINCT, computed columns, aggregates, UNION and views give read-only sets, while a
    // single keyed table, aliased or bracketed, stays updatable and a trailing semicolon is
    // accepted.
    EXPECT_EQ(rs.Get("Updatable").AsBoolean(), c.updatable);
    EXPECT_EQ(rs.Get("RecordCount").AsInteger(), c.count);
    // Name is the source text exactly as given, brackets and all.
    EXPECT_EQ(rs.Get("Name").AsString(), c.source);
  }
  rtl::Variant rs = db_.Call("OpenRecordset", "SELECT customer AS who, total FROM Orders WHERE total > 60 ORDER BY total DESC");
  // Totals above 60 in descending order put c (250) first; the alias who writes back to customer.
  EXPECT_EQ(rs.Get("Fields", "who").Get("Value").AsString(), "c");
  rs.Call("Edit");
  rs.Get("Fields", "who").Put("Value", "z");
  rs.Call("Update");
  EXPECT_EQ(Text("SELECT customer FROM Orders WHERE total = 250"), "z");
  rs.Call("AddNew");
  rs.Get("Fields", "who").Put("Value", "n");
  rs.Get("Fields", "total").Put("Value", 5);
  rs.Call("Update");  // added records stay in the dynaset though they miss its WHERE
  EXPECT_EQ(rs.Get("RecordCount").AsInteger(), 3);
  rtl::Variant copy = db_.Call("OpenRecordset", "SELECT customer, total * 2 AS twice FROM Orders ORDER BY id");
  // The computed column makes the set read-only, so Edit is 3027, a read-only object.
  EXPECT_DAO_ERROR(3027, copy.Call("Edit"));
  // twice of order 1 is 50 * 2 = 100, typed 7, Double.
  EXPECT_EQ(copy.Get("Fields", "twice").Get("Type").AsInteger(), 7);
  EXPECT_EQ(copy.Get("Fields", "twice").Get("Value").AsDouble(), 100.0);
}

TEST_P(DaoCatalogueSqliteTest, TablesWithoutRowidsAreKeyedByTheirPrimaryKey) {
  Sql("CREATE TABLE pairs (a TEXT, b INTEGER, note TEXT, PRIMARY KEY (a, b)) WITHOUT ROWID;"
                "INSERT INTO pairs VALUES ('y', 1, 'one'), ('x', 2, 'two'), ('x', 1, 'three');");
  rtl::Variant rs = db_.Call("OpenRecordset", "pairs", 2);
  auto text = [&](const char* f) { return rs.Get("Fields", f).Get("Value").AsString(); };
  EXPECT_EQ(text("note"), "three");  // primary key order: (x,1), (x,2), (y,1)
  // MoveNext reaches (x, 2, 'two'); changing b changes its key, so this update must find the row
  // by the old key and the next edit by the new one.
  rs.Call("MoveNext");
  rs.Call("Edit");
  rs.Get("Fields", "note").Put("Value", "deux");
  rs.Get("Fields", "b").Put("Value", 20);  // a new primary key value
  rs.Call("Update");
  EXPECT_EQ(Text("SELECT note FROM pairs WHERE a = 'x' AND b = 20"), "deux");
  EXPECT_EQ(text("b"), "20");
  rs.Call("Edit");
  rs.Get("Fields", "note").Put("Value", "again");
  rs.Call("Update");
  EXPECT_EQ(Text("SELECT note FROM pairs WHERE a = 'x' AND b = 20"), "again");
  rs.Call("AddNew");
  rs.Get("Fields", "a").Put("Value", "z");
  rs.Get("Fields", "b").Put("Value", 9);
  rs.Get("Fields", "note").Put("Value", "new");
  rs.Call("Update");
  // 'Z' finds 'z': criteria compare without case.
  rs.Call("FindFirst", "a = 'Z'");
  ASSERT_FALSE(rs.Get("NoMatch").AsBoolean());
  EXPECT_EQ(text("note"), "new");
  rs.Call("FindFirst", "note = 'one'");
  // Deletes (y, 1); what remains in key order is three, again, new.
  rs.Call("Delete");
  EXPECT_EQ(Text("SELECT group_concat(note, ',') FROM (SELECT note FROM pairs ORDER BY a, b)"), "three,again,new");
  rs.Call("MoveFirst");
  // Asking for 10 rows returns the three there are: high bound 2, and At(2, 2) is note of the
  // third row.
  rtl::Variant rows = rs.Call("GetRows", 10);
  EXPECT_EQ(rows.ArrayHighBound(2), 2);
  EXPECT_EQ(rows.At(2, 2).AsString(), "new");
  rs.Call("AddNew");
  rs.Get("Fields", "a").Put("Value", "x");
  rs.Get("Fields", "b").Put("Value", 1);
  // (x, 1) exists already; CancelUpdate drops the buffer and Requery shows the three stored rows.
  EXPECT_DAO_ERROR(3022, rs.Call("Update"));  // that key exists
  rs.Call("CancelUpdate");
  rs.Call("Requery");
  EXPECT_EQ(rs.Get("RecordCount").AsInteger(), 3);
}

TEST_P(DaoCatalogueSqliteTest, AColumnNamedRowidDoesNotConfuseTheKeys) {
  // A column named rowid hides SQLite's own rowid, so the rows cannot be keyed by that name.
  Sql("CREATE TABLE odd (rowid TEXT, v INTEGER); INSERT INTO odd VALUES ('b', 1), ('a', 2);");
  for (const char* source : {"odd", "SELECT rowid, v FROM odd"}) {
    SCOPED_TRACE(source);
    rtl::Variant rs = db_.Call("OpenRecordset", source, 2);
    EXPECT_TRUE(rs.Get("Updatable").AsBoolean());
    // The last row is ('a', 2); each of the two sources adds 10 to its v, so it ends at 22 while
    // ('b', 1) is untouched, as "b1,a22" below shows.
    rs.Call("MoveLast");
    EXPECT_EQ(rs.Get("Fields", "rowid").Get("Value").AsString(), "a");
    rs.Call("Edit");
    rs.Get("Fields", "v").Put("Value", rs.Get("Fields", "v").Get("Value").AsInteger() + 10);
    rs.Call("Update");
  }
  EXPECT_EQ(Text("SELECT group_concat(rowid || v) FROM odd"), "b1,a22");
}

TEST_P(DaoCatalogueTest, BadSourcesAndSqlAreReportedWithTheirText) {
  std::string message;
  // The 3078 message carries the missing name; the same code comes from a missing table inside
  // SQL.
  EXPECT_EQ(DaoError([&] { db_.Call("OpenRecordset", "Nowhere"); }, &message), 3078);
  EXPECT_EQ(message, "The database engine cannot find the input table or query 'Nowhere'. Make sure it exists and that "
                     "its name is spelled correctly.");
  EXPECT_EQ(DaoError([&] { db_.Call("OpenRecordset", "SELECT * FROM Nowhere"); }, &message), 3078);
  // 3070 is an unknown column; 3075 is a syntax error whose message starts with the engine's
  // sentence and, in SQLite, ends with SQLite's own text.
  EXPECT_EQ(DaoError([&] { db_.Call("OpenRecordset", "SELECT nope FROM Orders"); }, &message), 3070);
  EXPECT_EQ(DaoError([&] { db_.Call("OpenRecordset", "SELECT * FROM Orders WHERE"); }, &message), 3075);
  EXPECT_EQ(message.rfind("Syntax error in query expression 'SELECT * FROM Orders WHERE'. ", 0), 0u) << message;
  if (!Server()) {
    EXPECT_EQ(message, "Syntax error in query expression 'SELECT * FROM Orders WHERE'. incomplete input.");
  }
  // Type 1, a table, cannot be opened on SQL: 3219, an invalid operation.
  EXPECT_DAO_ERROR(3219, db_.Call("OpenRecordset", "SELECT * FROM Orders", 1));
  // A second statement after the first is refused as a syntax error, and the count below shows the
  // DELETE never ran.
  EXPECT_DAO_ERROR(3075, db_.Call("OpenRecordset", "SELECT 1; DELETE FROM Orders"));
  EXPECT_EQ(Text("SELECT count(*) FROM Orders"), "3");
}

TEST_P(DaoCatalogueTest, ExecuteRunsActionSqlOnly) {
  db_.Call("Execute", "UPDATE Orders SET total = total + 1 WHERE total > 100");
  // Totals 150 and 250 are above 100, so two rows change and the sum is 50 + 151 + 251 = 452;
  // SQLite prints its REAL sum as "452.0".
  EXPECT_EQ(db_.Get("RecordsAffected").AsInteger(), 2);
  EXPECT_EQ(Text("SELECT sum(total) FROM Orders"), Server() ? "452" : "452.0");
  // A SELECT is no action query (3065); a ? placeholder left without a value is 3061, a missing
  // table 3078, and id 1 already exists, 3022.
  EXPECT_DAO_ERROR(3065, db_.Call("Execute", "SELECT * FROM Orders"));
  EXPECT_DAO_ERROR(3061, db_.Call("Execute", "DELETE FROM Orders WHERE id = ?"));
  EXPECT_DAO_ERROR(3078, db_.Call("Execute", "DELETE FROM Nowhere"));
  EXPECT_DAO_ERROR(3022, db_.Call("Execute", "INSERT INTO Orders (id) VALUES (1)"));
  // None of the refused statements changed a row.
  EXPECT_EQ(Text("SELECT count(*) FROM Orders"), "3");
}

INSTANTIATE_TEST_SUITE_P(Backends, DaoCatalogueTest, ::testing::Values(Store::kSqlite, Store::kPostgres), StoreName);
// The SQLite-only cases are instantiated for kSqlite alone.
INSTANTIATE_TEST_SUITE_P(Backends, DaoCatalogueSqliteTest, ::testing::Values(Store::kSqlite), StoreName);

}  // namespace
}  // namespace daoengine::testing
