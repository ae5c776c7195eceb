// The PostgreSQL backend's own cases: connect text, the login, names folded by the
// server, tables without a key, and faults (server down, connection lost, wrong
// password, unknown database, statement timeout), plus a conflict between two processes.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <thread>

#include "backend_fixture.h"
#include "daoengine/class_factory.h"
#include "daoengine/connect_text.h"
#include "daoengine/pg_backend.h"
#include "daoengine/workgroup.h"
#include "rtl/comobj.h"

#ifndef KORVANE_PG_CLUSTER_SCRIPT
// Fallback so the file still compiles when the build gives no cluster script path.
#define KORVANE_PG_CLUSTER_SCRIPT ""
#endif

namespace daoengine::testing {
namespace {

// Two input forms reach the same libpq keywords. In the ODBC form, braces let a semicolon sit
// inside the password. In the libpq form after "ODBC;", blank-separated pairs are read, and single
// quotes let a value hold a blank.
TEST(ServerConnectText, OdbcAndLibpqFormsGiveLibpqKeywords) {
  ServerConnect c = ParseServerConnect("ODBC;DRIVER={PostgreSQL Unicode};SERVER=db.local;PORT=5433;DATABASE=Shop;UID=ann;PWD={se;cret}");
  EXPECT_TRUE(c.server);
  EXPECT_TRUE(IsPostgresDriver(c.driver));
  EXPECT_EQ(c.Keyword("host"), "db.local");
  EXPECT_EQ(c.Keyword("port"), "5433");
  EXPECT_EQ(c.Keyword("dbname"), "Shop");
  EXPECT_EQ(c.Keyword("user"), "ann");
  EXPECT_EQ(c.Keyword("password"), "se;cret");
  // shown is the text kept for display: it must hold no part of the password, while other options
  // such as UID stay as written.
  EXPECT_EQ(c.shown.find("cret"), std::string::npos) << c.shown;
  EXPECT_NE(c.shown.find("UID=ann"), std::string::npos) << c.shown;

  // No DRIVER is given here, so only the keywords are checked, not the driver.
  ServerConnect l = ParseServerConnect("ODBC;host=127.0.0.1 dbname=shop password='a b' user=bob");
  EXPECT_EQ(l.Keyword("host"), "127.0.0.1");
  EXPECT_EQ(l.Keyword("password"), "a b");
  EXPECT_EQ(l.shown.find("a b"), std::string::npos) << l.shown;

  // Text with no server keyword, including the empty string, parses but is not a server
  // connection.
  EXPECT_FALSE(ParseServerConnect(";PWD=x").server);
  EXPECT_FALSE(ParseServerConnect("").server);
  EXPECT_FALSE(IsPostgresDriver("SQL Server"));
}

// Each bad text is refused with invalid_argument, and its message must not carry the password.
// This holds even in the third case, where the password comes after the part that lacks '='.
TEST(ServerConnectText, FaultsAreNamedWithoutThePassword) {
  const char* bad[] = {"ODBC;SERVER=x;NOSUCHOPTION=1", "ODBC;SERVER=x;PWD={open", "ODBC;SERVER=x;lonely;PWD=hunter2"};
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    try {
      ParseServerConnect(text);
      ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& e) {
      EXPECT_EQ(std::string(e.what()).find("hunter2"), std::string::npos);
    }
  }
  // The password entry is removed together with its separator, and the other entries keep their
  // order.
  EXPECT_EQ(ConnectWithoutPassword("ODBC;UID=a;PWD=hunter2;PORT=1"), "ODBC;UID=a;PORT=1");
  EXPECT_EQ(ConnectWithoutPassword("ODBC;user=a password=hunter2 port=1"), "ODBC;user=a port=1");
  // A password with blanks is taken out whole, in either form.
  EXPECT_EQ(ConnectWithoutPassword("ODBC;UID=a;PWD=correct horse;PORT=1"), "ODBC;UID=a;PORT=1");
  // With no entry before or after it, only the leading separator is left.
  EXPECT_EQ(ConnectWithoutPassword(";PWD=correct horse"), ";");
  EXPECT_EQ(ConnectWithoutPassword("ODBC;user=a password='correct horse' port=1"), "ODBC;user=a port=1");
}

// PgTranslate turns ?, ?N, :name and @name into $N placeholders and fills names with one entry per
// placeholder ("" when positional). A repeated :who reuses $1. Bracketed names become
// double-quoted, and an embedded quote is doubled. Casts, slices, string literals, quoted names
// and ARRAY[...] stay as they are. [ID] comes out lower-case while [Order Lines] keeps its case.
TEST(ServerSqlText, ParametersAndBracketedNamesAsTheServerReadsThem) {
  struct Case {
    const char* sql;
    const char* server;
    std::vector<std::string> names;
  } cases[] = {
      {"SELECT * FROM t WHERE a = ? AND b = ?", "SELECT * FROM t WHERE a = $1 AND b = $2", {"", ""}},
      {"SELECT * FROM t WHERE a = ?2 OR b = ?1", "SELECT * FROM t WHERE a = $2 OR b = $1", {"", ""}},
      {"SELECT * FROM t WHERE a = :who OR b = @min OR c = :who", "SELECT * FROM t WHERE a = $1 OR b = $2 OR c = $1",
       {"who", "min"}},
      {"SELECT a::text, '?:x', a[lo:hi] FROM t WHERE b = :x", "SELECT a::text, '?:x', a[lo:hi] FROM t WHERE b = $1", {"x"}},
      {"SELECT [Order Lines].item, [ID] FROM [Order Lines]", "SELECT \"Order Lines\".item, \"id\" FROM \"Order Lines\"", {}},
      {"SELECT \"[x]\", a[1], ARRAY[1, 2], '[y]' FROM t WHERE k = ANY(?1::bigint[])",
       "SELECT \"[x]\", a[1], ARRAY[1, 2], '[y]' FROM t WHERE k = ANY($1::bigint[])", {""}},
      {"SELECT [a\"b] FROM t", "SELECT \"a\"\"b\" FROM t", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql);
    std::vector<std::string> names;
    EXPECT_EQ(PgTranslate(c.sql, &names), c.server);
    EXPECT_EQ(names, c.names);
  }
}

// Cases that need a live PostgreSQL server. Connect, Make, Text, Sql and DaoError come from
// BackendTest.
class PostgresServerTest : public BackendTest {
 protected:
  // The server's own connect text with one option added or replaced.
  std::string ConnectWith(const std::string& extra) const { return Connect() + ";" + extra; }
  // Creates engine_ on first use, then returns the DAO error number that OpenDatabase raises and
  // fills message; the test then inspects the server's wording.
  int OpenError(const std::string& database, const std::string& connect, std::string* message) {
    if (engine_.IsEmpty()) engine_ = Engine();
    return DaoError([&] { engine_.Call("OpenDatabase", database, false, false, connect); }, message);
  }
};

// Unquoted names are folded to lower case by the server, as the pg_class check shows. The engine
// must still find the table as CLIENTS and its fields in any case. FindFirst compares text without
// regard to case, so 'ann' finds 'Ann'.
TEST_P(PostgresServerTest, NamesMatchWhateverTheirCase) {
  Make("CREATE TABLE Clients (ClientNo {KEY}, FullName TEXT); INSERT INTO Clients (FullName) VALUES ('Ann');");
  EXPECT_EQ(Text("SELECT relname FROM pg_class WHERE relname ILIKE 'clients' AND relkind = 'r'"), "clients");
  rtl::Variant db = OpenDb();
  rtl::Variant rs = db.Call("OpenRecordset", "CLIENTS", 2);
  EXPECT_EQ(rs.Get("Fields", "FullName").Get("Value").AsString(), "Ann");
  // The {KEY} column gave the first inserted row the number 1.
  EXPECT_EQ(rs.Get("Fields", "clientno").Get("Value").AsInteger(), 1);
  rs.Call("FindFirst", "FULLNAME = 'ann'");
  EXPECT_FALSE(rs.Get("NoMatch").AsBoolean());
}

// A table without a primary key has nothing that names one of its rows; a table keyed
// by anything else (several columns here) is updatable.
TEST_P(PostgresServerTest, TablesWithoutAPrimaryKeyOpenReadOnly) {
  Make("CREATE TABLE loose (a TEXT, b INTEGER); INSERT INTO loose VALUES ('x', 1);"
       "CREATE TABLE pairs (a TEXT, b INTEGER, PRIMARY KEY (a, b)); INSERT INTO pairs VALUES ('y', 2);"
       "CREATE VIEW loose_view AS SELECT a FROM loose;");
  rtl::Variant db = OpenDb();
  // Both the keyless table and the view over it open read-only, still show their one-character
  // value, and refuse Edit and AddNew with 3027.
  for (const char* name : {"loose", "loose_view"}) {
    SCOPED_TRACE(name);
    rtl::Variant rs = db.Call("OpenRecordset", name);
    EXPECT_FALSE(rs.Get("Updatable").AsBoolean());
    EXPECT_EQ(rs.Get("Fields", "a").Get("Value").AsString().size(), 1u);
    EXPECT_DAO_ERROR(3027, rs.Call("Edit"));
    EXPECT_DAO_ERROR(3027, rs.Call("AddNew"));
  }
  // The refused calls left the single row in place.
  EXPECT_EQ(Text("SELECT count(*) FROM loose"), "1");
  EXPECT_TRUE(db.Call("OpenRecordset", "pairs").Get("Updatable").AsBoolean());
  // A read-only session still makes its private copy of such a table.
  EXPECT_EQ(OpenDb(true).Call("OpenRecordset", "loose").Get("Fields", "a").Get("Value").AsString(), "x");
}

// Each column type must be reported as the listed type number.
TEST_P(PostgresServerTest, TypesMapToDaoTypes) {
  Make("CREATE TABLE kinds (id BIGSERIAL PRIMARY KEY, s SMALLINT, n NUMERIC(12,2), m MONEY, d DOUBLE PRECISION, "
       "r REAL, b BOOLEAN, v VARCHAR(12), t TEXT, dt DATE, ts TIMESTAMPTZ, bin BYTEA, g UUID,"
       " idn INTEGER GENERATED ALWAYS AS IDENTITY);"
       "INSERT INTO kinds (s, n, m, d, r, b, v, t, dt, ts, bin, g) VALUES (3, 1234.56, 7.25, 1.5, 2.5, TRUE, 'v', 't', "
       "'2024-02-29', '2024-02-29 12:00:00+00', '\\x00ff', 'a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11');");
  rtl::Variant db = OpenDb();
  rtl::Variant rs = db.Call("OpenRecordset", "kinds");
  struct Expect {
    const char* field;
    int type;
  };
  // MONEY and NUMERIC share one type number, DATE and TIMESTAMPTZ share another, and VARCHAR and
  // TEXT share a third.
  for (auto e : {Expect{"id", 4}, Expect{"s", 3}, Expect{"n", 5}, Expect{"m", 5}, Expect{"d", 7}, Expect{"r", 6},
                 Expect{"b", 1}, Expect{"v", 10}, Expect{"t", 10}, Expect{"dt", 8}, Expect{"ts", 8}, Expect{"bin", 11},
                 Expect{"g", 15}}) {
    EXPECT_EQ(rs.Get("Fields", e.field).Get("Type").AsInteger(), e.type) << e.field;
  }
  // VARCHAR(12)'s declared length becomes the field's Size.
  EXPECT_EQ(rs.Get("Fields", "v").Get("Size").AsInteger(), 12);
  EXPECT_DOUBLE_EQ(rs.Get("Fields", "n").Get("Value").AsDouble(), 1234.56);
  EXPECT_DOUBLE_EQ(rs.Get("Fields", "m").Get("Value").AsDouble(), 7.25);
  // Timestamps come back as day numbers counted from 1899-12-30: 2024-02-29 is day 45351, and noon
  // adds 0.5.
  EXPECT_NEAR(rs.Get("Fields", "ts").Get("Value").AsDouble(), 45351.5, 1e-6);
  // A UUID is read back in upper case inside braces.
  EXPECT_EQ(rs.Get("Fields", "g").Get("Value").AsString(), "{A0EEBC99-9C0B-4EF8-BB6D-6BB9BD380A11}");
  EXPECT_EQ(rs.Get("Fields", "bin").Get("Value").Bytes().size(), 2u);
  // Writing every kind back and reading it from the server.
  rs.Call("AddNew");
  // Currency{123456} is 12.3456 held in ten-thousandths; NUMERIC(12,2) keeps two places, giving
  // the 12.35 checked below.
  rs.Get("Fields", "n").Put("Value", rtl::Variant(rtl::Currency{123456}));
  rs.Get("Fields", "b").Put("Value", false);
  // In the same day count, 45000.0 is 2023-03-15.
  rs.Get("Fields", "dt").Put("Value", rtl::Variant(rtl::DateTime{45000.0}));
  // A braced, lower-case GUID is stored as the plain UUID.
  rs.Get("Fields", "g").Put("Value", "{a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a12}");
  rs.Get("Fields", "bin").Put("Value", rtl::Variant::ByteArray(std::vector<uint8_t>{1, 2, 3}));
  rs.Call("Update");
  // The added row is id 2. The server also gives idn, generated always as identity, the value 2
  // without the engine writing it.
  EXPECT_EQ(Text("SELECT n || '|' || b || '|' || dt || '|' || g || '|' || encode(bin, 'hex') || '|' || idn FROM kinds WHERE id = 2"),
            "12.35|false|2023-03-15|a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a12|010203|2");
}

TEST_P(PostgresServerTest, WrongPasswordAndUnknownDatabaseAreConnectErrors) {
  std::string message;
  // Each connect failure comes back as 3151 and carries the server's message, but never the
  // password taken from the connect text.
  EXPECT_EQ(OpenError("korvane", ConnectWith("PWD=not-the-password"), &message), 3151);
  EXPECT_NE(message.find("password authentication failed"), std::string::npos) << message;
  EXPECT_EQ(message.find("not-the-password"), std::string::npos) << message;
  EXPECT_EQ(OpenError("no_such_database", Connect(), &message), 3151);
  EXPECT_NE(message.find("does not exist"), std::string::npos) << message;
  EXPECT_EQ(OpenError("korvane", "ODBC;DRIVER=SQL Server;SERVER=x", &message), 3170);
  // Port 1 with timeout=2 fails quickly, and the message names the host it tried.
  EXPECT_EQ(OpenError("korvane", "ODBC;SERVER=127.0.0.1;PORT=1;timeout=2", &message), 3151);  // nothing listens
  EXPECT_NE(message.find("127.0.0.1"), std::string::npos) << message;
}

// The workspace's login reaches the server: with libpq's environment holding no password,
// a workspace logged in as the server's user opens the database, a wrong one cannot.
TEST_P(PostgresServerTest, TheWorkspaceLoginIsPassedToTheServer) {
  const TestServer& server = TestServer::Get();
  const std::string file = dir_ + "/office.kwg";
  // The workgroup holds the server's user under its real password, plus a user the server does not
  // know.
  workgroup::CreateWorkgroupFile(file, "");
  workgroup::AddUser(file, server.user, server.password);
  workgroup::AddUser(file, "mallory", "guess");
  // With PGPASSWORD removed and PGPASSFILE pointing at a file the test never creates, libpq has
  // only the password the engine passes. Restore puts PGPASSWORD back on every exit from the test.
  unsetenv("PGPASSWORD");
  struct Restore {
    std::string password;
    ~Restore() { setenv("PGPASSWORD", password.c_str(), 1); }
  } restore{server.password};
  setenv("PGPASSFILE", (dir_ + "/none").c_str(), 1);
  engine_ = Engine();
  engine_.Put("SystemDB", file);
  const std::string connect = "ODBC;DRIVER=PostgreSQL;SERVER=" + server.host + ";PORT=" + server.port;
  // This workspace's user and password are what the engine hands to the server.
  rtl::Variant ws = engine_.Call("CreateWorkspace", "w", server.user, server.password);
  rtl::Variant db = ws.Call("OpenDatabase", "korvane", false, false, connect);
  // current_user is read only after the server accepted the workspace's login.
  EXPECT_FALSE(db.Call("OpenRecordset", "SELECT current_user AS u", 4).Get("Fields", "u").Get("Value").IsNull());
  std::string message;
  rtl::Variant other = engine_.Call("CreateWorkspace", "m", "mallory", "guess");
  // mallory passes the workgroup but not the server, so the open fails with 3151, and the message
  // must not hold the workgroup password.
  EXPECT_EQ(DaoError([&] { other.Call("OpenDatabase", "korvane", false, false, connect); }, &message), 3151);
  EXPECT_EQ(message.find("guess"), std::string::npos) << message;
  // The default workspace (admin) passes nothing: libpq finds no password either.
  EXPECT_EQ(DaoError([&] { engine_.Call("OpenDatabase", "korvane", false, false, connect + ";UID=" + server.user); }), 3151);
  unsetenv("PGPASSFILE");
}

// An ODBC workspace's login is the server's to check: the user needs no account in the
// workgroup file; a wrong password is the server's refusal, never shown; a database file
// opened in such a workspace still meets the workgroup file.
TEST_P(PostgresServerTest, TheServerChecksTheLoginOfAnOdbcWorkspace) {
  const TestServer& server = TestServer::Get();
  const std::string file = dir_ + "/office.kwg";
  // The workgroup's admin gets the password adm-pass; the server's user gets no account.
  workgroup::CreateWorkgroupFile(file, "adm-pass");
  unsetenv("PGPASSWORD");
  struct Restore {
    std::string password;
    // Unlike the previous test, this Restore also clears PGPASSFILE.
    ~Restore() {
      setenv("PGPASSWORD", password.c_str(), 1);
      unsetenv("PGPASSFILE");
    }
  } restore{server.password};
  setenv("PGPASSFILE", (dir_ + "/none").c_str(), 1);
  engine_ = Engine();
  engine_.Put("SystemDB", file);
  const std::string connect = "ODBC;DRIVER=PostgreSQL;SERVER=" + server.host + ";PORT=" + server.port;

  // Without a type argument the workspace checks its login against the workgroup, which lacks this
  // user, so it fails with 3029. With 1 the login is left for the server to check.
  EXPECT_DAO_ERROR(3029, engine_.Call("CreateWorkspace", "jet", server.user, server.password));
  rtl::Variant ws = engine_.Call("CreateWorkspace", "w", server.user, server.password, 1);
  rtl::Variant db = ws.Call("OpenDatabase", "korvane", false, false, connect);
  EXPECT_EQ(db.Call("OpenRecordset", "SELECT current_user AS u", 4).Get("Fields", "u").Get("Value").AsString(), server.user);
  // A password written into the connect text is used, and kept nowhere.
  rtl::Variant direct = engine_.Call("CreateWorkspace", "d", "nobody", "", 1);
  rtl::Variant withPwd = direct.Call("OpenDatabase", "korvane", false, false,
                                     connect + ";UID=" + server.user + ";PWD=" + server.password);
  // Connect keeps UID but holds no trace of the password.
  EXPECT_EQ(withPwd.Get("Connect").AsString().find(server.password), std::string::npos) << withPwd.Get("Connect").AsString();
  EXPECT_NE(withPwd.Get("Connect").AsString().find("UID=" + server.user), std::string::npos);

  // The prefix makes a password that always differs from the real one.
  const std::string wrong = "Wrong-" + server.password;
  rtl::Variant refused = engine_.Call("CreateWorkspace", "x", server.user, wrong, 1);
  std::string message;
  EXPECT_EQ(DaoError([&] { refused.Call("OpenDatabase", "korvane", false, false, connect); }, &message), 3151);
  EXPECT_NE(message.find("password authentication failed"), std::string::npos) << message;
  EXPECT_EQ(message.find(wrong), std::string::npos) << message;

  // Files: the workgroup decides, when the file is opened.
  const std::string path = MakeDatabase("local.db", "CREATE TABLE t (id INTEGER PRIMARY KEY); INSERT INTO t VALUES (1);");
  // The server accepted this login, but a database file is checked against the workgroup, where
  // the user has no account.
  EXPECT_DAO_ERROR(3029, ws.Call("OpenDatabase", path, false, false, ""));
  // admin with the workgroup's password opens the file even in a workspace created with type 1.
  rtl::Variant admin = engine_.Call("CreateWorkspace", "a", "admin", "adm-pass", 1);
  EXPECT_EQ(admin.Call("OpenDatabase", path, false, false, "").Call("OpenRecordset", "t").Get("RecordCount").AsInteger(), 1);
  // A workspace type of 3 is refused with 3001.
  EXPECT_DAO_ERROR(3001, engine_.Call("CreateWorkspace", "bad", "admin", "adm-pass", 3));
}

TEST_P(PostgresServerTest, StatementTimeoutIsReportedAndTheDatabaseStaysUsable) {
  Make("CREATE TABLE t (id {KEY}, v INTEGER); INSERT INTO t (v) VALUES (1);");
  if (engine_.IsEmpty()) engine_ = Engine();
  // The appended text sets statement_timeout to 200 ms for this connection, so pg_sleep(3) is
  // cancelled long before it ends.
  rtl::Variant db = engine_.Call("OpenDatabase", "korvane", false, false,
                                 Connect() + " -c statement_timeout=200");
  std::string message;
  // The cancelled query gives 3234 with the server's wording; the same database object then still
  // opens t.
  EXPECT_EQ(DaoError([&] { db.Call("OpenRecordset", "SELECT 1 AS slept FROM pg_sleep(3)", 4); }, &message), 3234);
  EXPECT_NE(message.find("statement timeout"), std::string::npos) << message;
  rtl::Variant rs = db.Call("OpenRecordset", "t");
  EXPECT_EQ(rs.Get("Fields", "v").Get("Value").AsInteger(), 1);
}

TEST_P(PostgresServerTest, ConnectionLostIsReportedAndReopeningWorks) {
  Make("CREATE TABLE t (id {KEY}, v INTEGER); INSERT INTO t (v) VALUES (1), (2);");
  if (engine_.IsEmpty()) engine_ = Engine();
  // A name built from this test's schema_ lets the pg_stat_activity query below end only this
  // engine's session.
  const std::string tag = "korvane_lost_" + schema_;
  const std::string connect = Connect() + ";application_name=" + tag;
  rtl::Variant db = engine_.Call("OpenDatabase", "korvane", false, false, connect);
  rtl::Variant rs = db.Call("OpenRecordset", "t");
  rs.Call("Edit");
  rs.Get("Fields", "v").Put("Value", 10);
  // The engine's server session is ended while the Edit is still pending.
  Sql("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE application_name = '" + tag + "'");
  std::string message;
  // Update and any later move or read report 3146, and the row keeps its old v.
  EXPECT_EQ(DaoError([&] { rs.Call("Update"); }, &message), 3146);
  EXPECT_FALSE(message.empty());
  // The move and the field read share one lambda, so either one may be the call that raises.
  EXPECT_EQ(DaoError([&] { rs.Call("MoveNext"); rs.Get("Fields", "v").Get("Value"); }), 3146);
  EXPECT_EQ(Text("SELECT v FROM t WHERE id = 1"), "1");  // nothing half-written
  db.Call("Close");
  // After Close, a new OpenDatabase with the same text connects again.
  rtl::Variant again = engine_.Call("OpenDatabase", "korvane", false, false, connect);
  EXPECT_EQ(again.Call("OpenRecordset", "t").Get("RecordCount").AsInteger() >= 1, true);
}

// Rows read ahead are reused only until the server is asked again whether anyone
// wrote, a fraction of a second later: another client's committed change then shows
// when moving record by record, without Requery.
TEST_P(PostgresServerTest, AnotherClientsCommittedChangeShowsWhenMovingOn) {
  Make("CREATE TABLE t (id SERIAL PRIMARY KEY, name TEXT);"
       "INSERT INTO t (name) SELECT 'n' || i FROM generate_series(1, 50) AS i;");
  rtl::Variant rs = OpenDb().Call("OpenRecordset", "t", 2);
  rtl::Variant name = rs.Get("Fields", "name");
  // On record 2, whose value n2 was read from the server.
  rs.Call("MoveNext");
  EXPECT_EQ(name.Get("Value").AsString(), "n2");
  // The change is committed outside the recordset's own session.
  Sql("UPDATE t SET name = 'changed' WHERE id IN (3, 4)");
  // The pause lets the reuse interval pass, so the next move asks the server again.
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  rs.Call("MoveNext");
  EXPECT_EQ(name.Get("Value").AsString(), "changed");
  // Nobody writes now: the rows stay as read, and the record after shows its change too.
  rs.Call("MoveNext");
  EXPECT_EQ(name.Get("Value").AsString(), "changed");
  rs.Call("MoveNext");
  // Record 5 was never changed.
  EXPECT_EQ(name.Get("Value").AsString(), "n5");
}

// Two processes edit the same record: the one that updates second gets 3197 and
// overwrites nothing.
TEST_P(PostgresServerTest, ConflictBetweenTwoProcessesGives3197) {
  Make("CREATE TABLE t (id {KEY}, v TEXT); INSERT INTO t (v) VALUES ('start');");
  // Two pipes order the processes. The child signals after starting its Edit and then waits. The
  // parent starts its own Edit before answering, so both edits overlap, and the child updates
  // first.
  int toChild[2], toParent[2];
  ASSERT_EQ(pipe(toChild), 0);
  ASSERT_EQ(pipe(toParent), 0);
  // The child leaves with _exit, so it never runs the rest of this test or the copied process's
  // teardown.
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // The other program: edits, tells the parent, waits, then updates first.
    int code = 1;
    try {
      // The child builds its own engine and connection instead of using objects copied from the
      // parent.
      rtl::Variant eng = Engine();
      rtl::Variant db = eng.Call("OpenDatabase", "korvane", false, false, Connect());
      rtl::Variant rs = db.Call("OpenRecordset", "t");
      rs.Call("Edit");
      rs.Get("Fields", "v").Put("Value", "child");
      char c = 'e';
      // Exit code 2 means a pipe failure, 3 an exception and 0 a successful Update; the parent
      // requires 0.
      if (write(toParent[1], &c, 1) != 1 || read(toChild[0], &c, 1) != 1) _exit(2);
      rs.Call("Update");
      code = 0;
    } catch (...) {
      code = 3;
    }
    _exit(code);
  }
  // Each process closes the pipe ends it does not use.
  close(toChild[0]);
  close(toParent[1]);
  rtl::Variant db = OpenDb();
  rtl::Variant rs = db.Call("OpenRecordset", "t");
  rs.Call("Edit");
  rs.Get("Fields", "v").Put("Value", "parent");
  char c = 0;
  // The parent's edit is already open before it releases the child.
  ASSERT_EQ(read(toParent[0], &c, 1), 1);
  ASSERT_EQ(write(toChild[1], &c, 1), 1);
  int status = 0;
  // Waiting for the child to exit ensures its Update finished before the parent's.
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // The parent's Update fails with 3197, and the child's value stays in the table.
  EXPECT_DAO_ERROR(3197, rs.Call("Update"));
  EXPECT_EQ(Text("SELECT v FROM t"), "child");
  close(toChild[1]);
  close(toParent[0]);
}

// Only the PostgreSQL store runs these cases.
INSTANTIATE_TEST_SUITE_P(Backends, PostgresServerTest, ::testing::Values(Store::kPostgres), StoreName);

// A server stopped under an open recordset, on a cluster of the test's own.
TEST(PostgresStoppedServer, StoppedMidSessionIsReportedAndReopeningWorksWhenBack) {
  // The script is run with start, halt, resume or stop and the state file path; start writes
  // KEY=VALUE lines, read below for PORT, PASSWORD and ERROR.
  std::string script = KORVANE_PG_CLUSTER_SCRIPT;
  // mkdtemp fills in the XXXXXX in tmpl itself, so tmpl then names the created directory.
  char tmpl[] = "/tmp/korvane-pgstate-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  std::string state = std::string(tmpl) + "/state";
  ASSERT_EQ(std::system((script + " start " + state).c_str()), 0);
  std::map<std::string, std::string> kv;
  {
    std::ifstream in(state);
    // Lines without '=' are ignored, and a repeated key keeps its last value.
    for (std::string line; std::getline(in, line);)
      if (auto eq = line.find('='); eq != std::string::npos) kv[line.substr(0, eq)] = line.substr(eq + 1);
  }
  // Cleanup runs stop and removes the directory on every exit, a skip included; the result of stop
  // is ignored.
  struct Cleanup {
    std::string cmd, dir;
    ~Cleanup() {
      if (std::system(cmd.c_str()) != 0) {
      }
      rmdir(dir.c_str());
    }
  } cleanup{script + " stop " + state, tmpl};
  // Cleanup already exists at this point, so a skip still stops the cluster.
  if (kv.count("ERROR")) GTEST_SKIP() << "no server of the test's own: " << kv["ERROR"];
  setenv("PGPASSWORD", kv["PASSWORD"].c_str(), 1);
  // This test has no fixture, so it registers the classes and creates the engine itself.
  RegisterEngineClasses();
  rtl::Variant eng = rtl::Variant(rtl::CreateComObject(CLSID_DBEngine35, IID_DBEngine35));
  const std::string connect = "ODBC;DRIVER=PostgreSQL;SERVER=127.0.0.1;PORT=" + kv["PORT"] + ";UID=korvane";
  rtl::Variant db = eng.Call("OpenDatabase", "korvane", false, false, connect);
  db.Call("Execute", "CREATE TABLE t (id SERIAL PRIMARY KEY, v INTEGER)");
  db.Call("Execute", "INSERT INTO t (v) VALUES (1), (2), (3)");
  rtl::Variant rs = db.Call("OpenRecordset", "t");
  EXPECT_EQ(rs.Get("Fields", "v").Get("Value").AsInteger(), 1);
  // halt stops the server while db and rs stay open.
  ASSERT_EQ(std::system((script + " halt " + state).c_str()), 0);
  std::string message;
  // Rows already read may still show; anything that must reach the server reports it gone.
  EXPECT_EQ(DaoError([&] { rs.Call("Edit"); }, &message), 3146);
  EXPECT_FALSE(message.empty());
  EXPECT_EQ(DaoError([&] { rs.Call("Requery"); }, &message), 3146);
  // A new connection fails with 3151, like any connect failure, while the server is down.
  EXPECT_EQ(DaoError([&] { eng.Call("OpenDatabase", "korvane", false, false, connect); }, &message), 3151);
  // After resume, the old database is closed and a new one opened, and all three rows are still
  // there.
  ASSERT_EQ(std::system((script + " resume " + state).c_str()), 0);
  db.Call("Close");
  rtl::Variant again = eng.Call("OpenDatabase", "korvane", false, false, connect);
  rtl::Variant rs2 = again.Call("OpenRecordset", "t");
  // MoveLast makes RecordCount include every row.
  rs2.Call("MoveLast");
  EXPECT_EQ(rs2.Get("RecordCount").AsInteger(), 3);
}

}  // namespace
}  // namespace daoengine::testing
