// Names and the catalogue on both stores: the schema a server connect text names,
// names the schema kept in mixed case by quoting them, query definitions created by two
// clients at once, and key-mapped dynasets of a read-only database inside a transaction.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "backend_fixture.h"
#include "daoengine/pg_backend.h"
#include "rtl/automation.h"

namespace daoengine::testing {
namespace {

// Bracketed names take the catalogue's spelling; names it does not know are read as
// before; names it holds in several spellings and none exactly are refused.
TEST(ServerSqlText, BracketedNamesTakeTheCataloguesSpelling) {
  const std::vector<std::string> stored = {"MixedCase", "Order Lines", "Pair", "pair", "say \"hi\""};
  NameLookup lookup = [&](const std::string& written) { return MeantName(stored, written); };
  struct Case {
    const char* sql;
    const char* server;
  } cases[] = {
      {"SELECT [mixedcase].x FROM [MIXEDCASE]", "SELECT \"MixedCase\".x FROM \"MixedCase\""},
      {"SELECT * FROM [order lines] WHERE [Unknown] = 1", "SELECT * FROM \"Order Lines\" WHERE \"unknown\" = 1"},
      {"SELECT * FROM [Pair], [pair], [SAY \"HI\"]", "SELECT * FROM \"Pair\", \"pair\", \"say \"\"hi\"\"\""},
      {"SELECT a[1], ARRAY[2] FROM [Other Name]", "SELECT a[1], ARRAY[2] FROM \"Other Name\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql);
    EXPECT_EQ(PgTranslate(c.sql, nullptr, lookup), c.server);
  }
  try {
    PgTranslate("SELECT * FROM [PAIR]", nullptr, lookup);
    ADD_FAILURE() << "an ambiguous name was accepted";
  } catch (const StorageError& e) {
    EXPECT_EQ(e.kind(), StorageError::kAmbiguousName);
    EXPECT_NE(std::string(e.what()).find("'Pair' and 'pair'"), std::string::npos) << e.what();
  }
}

class ServerSchemaTest : public BackendTest {};

// A schema the connect text names must exist: opening says so, naming the schema with
// the server's words, and leaves nothing behind on the server.
TEST_P(ServerSchemaTest, AMissingSchemaIsAConnectErrorNamingIt) {
  const TestServer& s = TestServer::Get();
  const std::string base = "ODBC;DRIVER={PostgreSQL Unicode};SERVER=" + s.host + ";PORT=" + s.port + ";UID=" + s.user;
  struct Case {
    std::string searchPath;
    const char* named;  // what the message must name
  } cases[] = {
      {"korvane_no_such_schema", "schema \"korvane_no_such_schema\" does not exist"},
      {"korvane_no_such_schema," + schema_, "schema \"korvane_no_such_schema\" does not exist"},
      {"\"$user\",korvane_no_such_schema", "schema \"korvane_no_such_schema\" does not exist"},
      {"", "search path '' names no schema"},
  };
  engine_ = Engine();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.searchPath);
    std::string message;
    EXPECT_EQ(DaoError([&] { engine_.Call("OpenDatabase", "korvane", false, false, base + ";options={-c search_path=" + c.searchPath + "}"); },
                       &message),
              3151);
    EXPECT_NE(message.find(c.named), std::string::npos) << message;
  }
  EXPECT_EQ(Text("SELECT count(*) FROM pg_namespace WHERE nspname = 'korvane_no_such_schema'"), "0");
  EXPECT_EQ(Text("SELECT count(*) FROM pg_class WHERE relname ILIKE 'msys%' AND relpersistence <> 't'"), "0");
  // A schema the user may not use is no working schema either: the server's refusal.
  const std::string role = "korvane_np_" + schema_;
  Sql("CREATE ROLE " + role + " LOGIN PASSWORD 'np-secret'");
  struct DropRole {
    PGconn* pg;
    std::string role;
    ~DropRole() { PQclear(PQexec(pg, ("DROP ROLE IF EXISTS " + role).c_str())); }
  } dropRole{pg_, role};
  std::string message;
  EXPECT_EQ(DaoError([&] {
              engine_.Call("OpenDatabase", "korvane", false, false,
                           "ODBC;DRIVER={PostgreSQL Unicode};SERVER=" + s.host + ";PORT=" + s.port + ";UID=" + role +
                               ";PWD=np-secret;options={-c search_path=" + schema_ + "}");
            },
                     &message),
            3151);
  EXPECT_NE(message.find("permission denied for schema " + schema_), std::string::npos) << message;
  EXPECT_EQ(message.find("np-secret"), std::string::npos) << message;
  // The schema named first when it exists is the one used.
  Sql("CREATE TABLE only_here (id SERIAL PRIMARY KEY, v TEXT); INSERT INTO only_here (v) VALUES ('here')");
  rtl::Variant db = engine_.Call("OpenDatabase", "korvane", false, false, base + ";options={-c search_path=" + schema_ + ",public}");
  EXPECT_EQ(db.Call("OpenRecordset", "only_here").Get("Fields", "v").Get("Value").AsString(), "here");
}

INSTANTIATE_TEST_SUITE_P(Backends, ServerSchemaTest, ::testing::Values(Store::kPostgres), StoreName);

class MixedCaseNamesTest : public BackendTest {};

// Names the schema quoted in mixed case are found however a program writes them.
TEST_P(MixedCaseNamesTest, QuotedMixedCaseNamesAreFoundWhateverTheCase) {
  Make("CREATE TABLE \"MixedCase\" (\"OrderNo\" {KEY}, \"Item Name\" TEXT, qty INTEGER);"
       "INSERT INTO \"MixedCase\" (\"Item Name\", qty) VALUES ('bolt', 3), ('nut', 5);");
  rtl::Variant db = OpenDb();
  for (const char* source : {"MixedCase", "mixedcase", "[MixedCase]", "[MIXEDCASE]",
                             "SELECT [OrderNo], [item name], [QTY] FROM [mixedCase] ORDER BY [ORDERNO]"}) {
    SCOPED_TRACE(source);
    rtl::Variant rs = db.Call("OpenRecordset", source, 2);
    EXPECT_EQ(rs.Get("Fields", "orderno").Get("Value").AsInteger(), 1);
    EXPECT_EQ(rs.Get("Fields", "ITEM NAME").Get("Value").AsString(), "bolt");
    rs.Call("FindFirst", "[ORDERNO] = 2 AND [Item Name] = 'NUT'");
    EXPECT_FALSE(rs.Get("NoMatch").AsBoolean());
    EXPECT_EQ(rs.Get("Fields", "Qty").Get("Value").AsInteger(), 5);
  }
  // Written back through a query over the table, and read through a stored query.
  rtl::Variant rs = db.Call("OpenRecordset", "SELECT [orderno], [ITEM NAME] FROM [mixedcase] WHERE [OrderNo] = 2", 2);
  rs.Call("Edit");
  rs.Get("Fields", "Item Name").Put("Value", "washer");
  rs.Call("Update");
  EXPECT_EQ(Text("SELECT \"Item Name\" FROM \"MixedCase\" WHERE \"OrderNo\" = 2"), "washer");
  db.Call("CreateQueryDef", "FirstNo", "SELECT [Item Name] FROM [MIXEDCASE] WHERE [orderNO] = 1");
  EXPECT_EQ(db.Call("OpenRecordset", "FIRSTNO").Get("Fields", "item name").Get("Value").AsString(), "bolt");
  // A join's fields of one name spelled alike are one name: the first answers, any case.
  rtl::Variant join = db.Call("OpenRecordset", "SELECT a.qty, b.qty FROM [MixedCase] a JOIN [MixedCase] b ON b.[OrderNo] = a.[orderno] + 1", 4);
  EXPECT_EQ(join.Get("Fields", "QTY").Get("Value").AsInteger(), 3);
  EXPECT_EQ(join.Get("Fields").Get("Item", "qty").Get("Value").AsInteger(), 3);
  join.Call("FindFirst", "QTY = 3");
  EXPECT_FALSE(join.Get("NoMatch").AsBoolean());
  // A name that is not there is still reported as missing.
  EXPECT_DAO_ERROR(3078, db.Call("OpenRecordset", "MixedCases"));
}

INSTANTIATE_TEST_SUITE_P(Backends, MixedCaseNamesTest, ::testing::Values(Store::kSqlite, Store::kPostgres), StoreName);

// The server alone keeps names differing only in case apart.
class ServerCaseTest : public BackendTest {};

// Two server names that differ only in case: the one written exactly is meant; a name
// matching neither exactly is refused, naming both.
TEST_P(ServerCaseTest, NamesDifferingOnlyInCaseAreTakenExactlyOrRefused) {
  Make("CREATE TABLE \"Pair\" (id {KEY}, \"Code\" TEXT, code TEXT);"
       "CREATE TABLE pair (id {KEY}, v TEXT);"
       "INSERT INTO \"Pair\" (\"Code\", code) VALUES ('upper', 'lower');"
       "INSERT INTO pair (v) VALUES ('folded');");
  rtl::Variant db = OpenDb();
  EXPECT_EQ(db.Call("OpenRecordset", "Pair").Get("Fields", "Code").Get("Value").AsString(), "upper");
  EXPECT_EQ(db.Call("OpenRecordset", "pair").Get("Fields", "v").Get("Value").AsString(), "folded");
  rtl::Variant fields = db.Call("OpenRecordset", "Pair").Get("Fields");
  EXPECT_EQ(fields.Get("Item", "code").Get("Value").AsString(), "lower");
  EXPECT_EQ(fields.Get("Item", "ID").Get("Value").AsInteger(), 1);
  EXPECT_DAO_ERROR(3265, fields.Get("Item", "CODE"));
  rtl::Variant rs = db.Call("OpenRecordset", "Pair", 2);
  rs.Call("FindFirst", "[code] = 'lower' AND Code = 'upper'");
  EXPECT_FALSE(rs.Get("NoMatch").AsBoolean());
  EXPECT_DAO_ERROR(3070, rs.Call("FindFirst", "[CODE] = 'lower'"));
  rtl::Variant tables = db.Get("TableDefs");
  EXPECT_EQ(tables.Get("Item", "Pair").Get("Fields").Get("Count").AsInteger(), 3);
  EXPECT_EQ(tables.Get("Item", "pair").Get("Fields").Get("Count").AsInteger(), 2);
  EXPECT_DAO_ERROR(3265, tables.Get("Item", "PAIR"));
  EXPECT_EQ(db.Call("OpenRecordset", "SELECT [Code] AS x FROM [Pair]").Get("Fields", "x").Get("Value").AsString(), "upper");
  EXPECT_EQ(db.Call("OpenRecordset", "SELECT [code] AS x FROM [Pair]").Get("Fields", "x").Get("Value").AsString(), "lower");
  EXPECT_EQ(db.Call("OpenRecordset", "SELECT v FROM [pair]").Get("Fields", "v").Get("Value").AsString(), "folded");
  // A column is looked for among the columns of the tables the statement names: another
  // table's spelling neither hides this one's nor makes it ambiguous.
  Sql("CREATE TABLE \"People\" (id SERIAL PRIMARY KEY, \"Name\" TEXT); CREATE TABLE pets (id SERIAL PRIMARY KEY, name TEXT);"
      "INSERT INTO \"People\" (\"Name\") VALUES ('Ann'); INSERT INTO pets (name) VALUES ('Rex');");
  EXPECT_EQ(db.Call("OpenRecordset", "SELECT [name] FROM [people]").Get("Fields", 0).Get("Value").AsString(), "Ann");
  EXPECT_EQ(db.Call("OpenRecordset", "SELECT [NAME] FROM [PETS]").Get("Fields", 0).Get("Value").AsString(), "Rex");
  // Over both tables, the two spellings are both candidates: exact ones pick, others are refused.
  EXPECT_EQ(db.Call("OpenRecordset", "SELECT p.[Name] || q.[name] AS both FROM [People] p, pets q").Get("Fields", 0).Get("Value").AsString(),
            "AnnRex");
  EXPECT_DAO_ERROR(3146, db.Call("OpenRecordset", "SELECT p.[NAME] FROM [People] p, pets q"));
  for (const char* source : {"PAIR", "[PAIR]", "SELECT * FROM [PAIR]", "SELECT [CODE] FROM [Pair]"}) {
    SCOPED_TRACE(source);
    std::string message;
    EXPECT_EQ(DaoError([&] { db.Call("OpenRecordset", source); }, &message), 3146);
    const bool column = std::string(source).find("CODE") != std::string::npos;
    EXPECT_NE(message.find(column ? "'Code'" : "'Pair'"), std::string::npos) << message;
    EXPECT_NE(message.find(column ? "'code'" : "'pair'"), std::string::npos) << message;
  }
  EXPECT_EQ(Text("SELECT count(*) FROM \"Pair\""), "1");
}

INSTANTIATE_TEST_SUITE_P(Backends, ServerCaseTest, ::testing::Values(Store::kPostgres), StoreName);

class SchemaOnBothTest : public BackendTest {};

// Several programs create a query definition under names differing only in case at the
// same moment: one of them gets it, the others DAO's "already exists", and the one kept
// is the one its creator was told about.
TEST_P(SchemaOnBothTest, QueryDefinitionsCreatedAtOnceDifferOnlyInCaseOneWins) {
  Make("CREATE TABLE t (id {KEY}, v INTEGER); INSERT INTO t (v) VALUES (7);");
  OpenDb().Call("CreateQueryDef", "Warm", "SELECT id FROM t WHERE v = :v");  // the stored-query table exists
  constexpr int kClients = 3;
  const char* const kinds[] = {"SELECT id, %d AS who FROM t", "SELECT id, %d AS who FROM t WHERE v = :v"};
  int round = 0;
  for (const char* kind : kinds) {
    for (int r = 0; r < 4; ++r, ++round) {
      SCOPED_TRACE(std::string(kind) + " round " + std::to_string(r));
      const std::string stem = "race" + std::to_string(round);
      int ready[2], go[2];
      ASSERT_EQ(pipe(ready), 0);
      ASSERT_EQ(pipe(go), 0);
      std::vector<pid_t> pids;
      for (int i = 0; i < kClients; ++i) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
          int code = 30;
          try {
            rtl::Variant eng = Engine();
            rtl::Variant db = eng.Call("OpenDatabase", DatabaseName(), false, false, Connect());
            std::string name = stem;
            name[static_cast<size_t>(i)] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[static_cast<size_t>(i)])));
            char sql[120];
            std::snprintf(sql, sizeof sql, kind, i);
            char c = 'r';
            if (write(ready[1], &c, 1) != 1 || read(go[0], &c, 1) != 1) _exit(31);
            int err = DaoError([&] { db.Call("CreateQueryDef", name, std::string(sql)); });
            code = err == 0 ? 0 : err == 3012 ? 12 : 20;
          } catch (...) {
            code = 32;
          }
          _exit(code);
        }
        pids.push_back(pid);
      }
      close(ready[1]);
      close(go[0]);
      char c = 0;
      for (int i = 0; i < kClients; ++i) ASSERT_EQ(read(ready[0], &c, 1), 1);
      std::string all(kClients, 'g');
      ASSERT_EQ(write(go[1], all.data(), all.size()), static_cast<ssize_t>(all.size()));
      std::vector<int> codes;
      for (pid_t pid : pids) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        codes.push_back(WEXITSTATUS(status));
      }
      close(ready[0]);
      close(go[1]);
      ASSERT_EQ(std::count(codes.begin(), codes.end(), 0), 1) << ::testing::PrintToString(codes);
      EXPECT_EQ(std::count(codes.begin(), codes.end(), 12), kClients - 1) << ::testing::PrintToString(codes);
      const int winner = static_cast<int>(std::find(codes.begin(), codes.end(), 0) - codes.begin());
      // Exactly one definition of the name, holding the winner's text.
      rtl::Variant db = OpenDb();
      int found = 0;
      std::string sql;
      rtl::Variant defs = db.Get("QueryDefs");
      for (int i = 0; i < defs.Get("Count").AsInteger(); ++i) {
        rtl::Variant q = defs.Get("Item", i);
        if (rtl::SameText(q.Get("Name").AsString(), stem)) {
          ++found;
          sql = q.Get("SQL").AsString();
        }
      }
      EXPECT_EQ(found, 1);
      EXPECT_NE(sql.find(std::to_string(winner) + " AS who"), std::string::npos) << sql;
    }
  }
  // Refusals take back the whole write: the name stays free, the next creation works.
  rtl::Variant db = OpenDb();
  EXPECT_DAO_ERROR(3012, db.Call("CreateQueryDef", "WARM", "SELECT 1 AS lost"));
  std::string message;
  EXPECT_EQ(DaoError([&] { db.Call("CreateQueryDef", "Broken", "SELECT * FROM no_such_table"); }, &message), 3078);
  EXPECT_NE(message.find("no_such_table"), std::string::npos) << message;
  for (const char* name : {"Broken", "Warm"}) {
    SCOPED_TRACE(name);
    rtl::Variant defs = db.Get("QueryDefs");
    int same = 0;
    for (int i = 0; i < defs.Get("Count").AsInteger(); ++i) same += defs.Get("Item", i).Get("Name").AsString() == name;
    EXPECT_EQ(same, name[0] == 'W' ? 1 : 0);
  }
  db.Call("CreateQueryDef", "Broken", "SELECT id FROM t");
  EXPECT_EQ(db.Call("OpenRecordset", "broken").Get("Fields", "id").Get("Value").AsInteger(), 1);
}

// A read-only database keeps its key maps (temporary tables) inside a workspace
// transaction, and still refuses every write there.
TEST_P(SchemaOnBothTest, AReadOnlyDatabaseOpensKeyMappedDynasetsInsideATransaction) {
  Make(std::string("CREATE TABLE pairs (a TEXT NOT NULL, b INTEGER NOT NULL, v TEXT, PRIMARY KEY (a, b))") +
       (Server() ? "" : " WITHOUT ROWID") + "; INSERT INTO pairs VALUES ('x', 1, 'one'), ('x', 2, 'two'), ('y', 1, 'three');");
  rtl::Variant ro = OpenDb(true);
  rtl::Variant ws = engine_.Get("Workspaces", 0);
  for (const char* end : {"CommitTrans", "Rollback"}) {
    SCOPED_TRACE(end);
    ws.Call("BeginTrans");
    rtl::Variant rs = ro.Call("OpenRecordset", "pairs", 2);
    rs.Call("MoveLast");
    EXPECT_EQ(rs.Get("RecordCount").AsInteger(), 3);
    EXPECT_EQ(rs.Get("Fields", "v").Get("Value").AsString(), "three");
    rs.Call("FindFirst", "b = 2");
    EXPECT_EQ(rs.Get("Fields", "v").Get("Value").AsString(), "two");
    rtl::Variant q = ro.Call("OpenRecordset", "SELECT a, b, v FROM pairs WHERE b = 1 ORDER BY a DESC", 2);
    EXPECT_EQ(q.Get("Fields", "v").Get("Value").AsString(), "three");
    q.Call("MoveNext");
    EXPECT_EQ(q.Get("Fields", "v").Get("Value").AsString(), "one");
    EXPECT_DAO_ERROR(3027, rs.Call("Edit"));
    EXPECT_DAO_ERROR(3027, ro.Call("Execute", "UPDATE pairs SET v = 'lost'"));
    ws.Call(end);
    EXPECT_EQ(rs.Get("Fields", "v").Get("Value").AsString(), "two");
  }
  EXPECT_EQ(Text(Server() ? "SELECT string_agg(v, ',' ORDER BY a, b) FROM pairs"
                        : "SELECT group_concat(v) FROM (SELECT v FROM pairs ORDER BY a, b)"),
            "one,two,three");
}

INSTANTIATE_TEST_SUITE_P(Backends, SchemaOnBothTest, ::testing::Values(Store::kSqlite, Store::kPostgres), StoreName);

}  // namespace
}  // namespace daoengine::testing
