// Logins against the workgroup file: the built-in admin without a file, Argon2id
// hashes in the file, wrong logins, and the korvane-workgroup tool.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "daoengine/workgroup.h"
#include "engine_fixture.h"

namespace daoengine::testing {
namespace {

class DaoWorkgroupTest : public EngineTest {
 protected:
  // Reads the whole file as raw bytes, so tests can search it for text that must not be stored.
  std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

TEST_F(DaoWorkgroupTest, WithoutAWorkgroupFileOnlyAdminWithoutPasswordLogsIn) {
  rtl::Variant e = Engine();
  // An empty SystemDB means no workgroup file is in use.
  EXPECT_EQ(e.Get("SystemDB").AsString(), "");
  rtl::Variant ws = e.Call("CreateWorkspace", "Work", "Admin", "");
  EXPECT_EQ(ws.Get("Name").AsString(), "Work");
  EXPECT_EQ(ws.Get("UserName").AsString(), "Admin");
  std::string message;
  // With no workgroup file, the built-in admin with an empty password is the only login: a
  // password or any other name gives 3029, with the message checked here.
  EXPECT_EQ(DaoError([&] { e.Call("CreateWorkspace", "w", "admin", "x"); }, &message), 3029);
  EXPECT_EQ(message, "Not a valid account name or password.");
  EXPECT_DAO_ERROR(3029, e.Call("CreateWorkspace", "w", "bob", ""));
  EXPECT_EQ(e.Get("Workspaces", 0).Get("Name").AsString(), "#Default Workspace#");
}

TEST_F(DaoWorkgroupTest, LoginsCheckTheHashesOfTheWorkgroupFile) {
  // dir_ comes from the fixture, so each test writes its workgroup files apart from other tests.
  std::string file = dir_ + "/system.kwg";
  workgroup::CreateWorkgroupFile(file, "adm-pass");
  workgroup::AddUser(file, "Carol", "correct horse");
  std::string text = FileText(file);
  // The file holds only hashes, never the passwords themselves.
  EXPECT_EQ(text.find("correct horse"), std::string::npos);
  EXPECT_EQ(text.find("adm-pass"), std::string::npos);
  EXPECT_NE(text.find("$argon2id$"), std::string::npos);

  // The variable is read when the engine is created: SystemDB still names the file after it is
  // unset.
  setenv("KORVANE_SYSTEMDB", file.c_str(), 1);
  rtl::Variant e = Engine();
  unsetenv("KORVANE_SYSTEMDB");
  EXPECT_EQ(e.Get("SystemDB").AsString(), file);
  // The name is matched without regard to case and reported as typed, "carol" rather than "Carol".
  EXPECT_EQ(e.Call("CreateWorkspace", "w", "carol", "correct horse").Get("UserName").AsString(), "carol");
  // Passwords are compared exactly, so a change of case fails.
  EXPECT_DAO_ERROR(3029, e.Call("CreateWorkspace", "w", "Carol", "Correct horse"));
  EXPECT_DAO_ERROR(3029, e.Call("CreateWorkspace", "w", "Dave", "correct horse"));
  EXPECT_DAO_ERROR(3029, e.Call("CreateWorkspace", "w", "admin", ""));
  // The default workspace logs in as admin with an empty password, which this file refuses.
  std::string db = MakeDatabase("x.db", "CREATE TABLE t (a)");
  // OpenDatabase on the engine goes through the default workspace.
  EXPECT_DAO_ERROR(3029, e.Call("OpenDatabase", db, false, false, ""));
  rtl::Variant ws = e.Call("CreateWorkspace", "w", "admin", "adm-pass");
  EXPECT_NO_THROW(ws.Call("OpenDatabase", db, false, false, ""));
  EXPECT_EQ(ws.Get("Databases").Get("Count").AsInteger(), 0);  // the database above was released

  workgroup::SetPassword(file, "carol", "battery staple");
  EXPECT_DAO_ERROR(3029, e.Call("CreateWorkspace", "w", "carol", "correct horse"));
  EXPECT_NO_THROW(e.Call("CreateWorkspace", "w", "carol", "battery staple"));
  // Removal also matches names without regard to case.
  workgroup::RemoveUser(file, "CAROL");
  EXPECT_DAO_ERROR(3029, e.Call("CreateWorkspace", "w", "carol", "battery staple"));

  e.Put("SystemDB", dir_ + "/missing.kwg");
  // A SystemDB that is missing, or that is a database without the workgroup tables, fails with
  // 3028 rather than 3029.
  EXPECT_DAO_ERROR(3028, e.Call("CreateWorkspace", "w", "admin", "adm-pass"));
  e.Put("SystemDB", db);  // a database that is no workgroup file
  EXPECT_DAO_ERROR(3028, e.Call("CreateWorkspace", "w", "admin", "adm-pass"));
}

TEST_F(DaoWorkgroupTest, ManagementRefusesBadRequests) {
  std::string file = dir_ + "/w.kwg";
  // An empty admin password is accepted when creating the file.
  workgroup::CreateWorkgroupFile(file, "");
  EXPECT_THROW(workgroup::CreateWorkgroupFile(file, "x"), workgroup::WorkgroupError);
  // "ADMIN" clashes with the admin account created with the file, since names ignore case.
  EXPECT_THROW(workgroup::AddUser(file, "ADMIN", "x"), workgroup::WorkgroupError);
  EXPECT_THROW(workgroup::AddUser(file, "", "x"), workgroup::WorkgroupError);
  EXPECT_THROW(workgroup::RemoveUser(file, "nobody"), workgroup::WorkgroupError);
  EXPECT_THROW(workgroup::SetPassword(file, "nobody", "x"), workgroup::WorkgroupError);
  EXPECT_THROW(workgroup::AddUser(dir_ + "/none.kwg", "u", "x"), workgroup::WorkgroupError);
  // None of the refused requests above left a user behind.
  EXPECT_EQ(workgroup::ListUsers(file), std::vector<std::string>{"admin"});
}

TEST_F(DaoWorkgroupTest, DamagedWorkgroupFilesRefuseLoginsWithoutCrashing) {
  std::string pristine = dir_ + "/pristine.kwg";
  workgroup::CreateWorkgroupFile(pristine, "adm-pass");
  workgroup::AddUser(pristine, "carol", "carol-pass");
  // Another tool may have rebuilt the table without its NOT NULL rule.
  const std::string loose =
      "CREATE TABLE old AS SELECT * FROM users; DROP TABLE users;"
      "CREATE TABLE users (name TEXT PRIMARY KEY COLLATE NOCASE, password_hash TEXT);"
      "INSERT INTO users SELECT * FROM old; DROP TABLE old;";
  // A well-formed hash with very low cost parameters that is not the hash of the admin's password.
  const std::string cheap = "'$argon2id$v=19$m=8,t=1,p=1$c2FsdHNhbHQ$aGFzaA'";
  struct Row {
    const char* name;
    std::string sql;  // run on a copy of the file; empty when damage does the harm
    int damageAt;     // bytes from here on are overwritten; -1 for none
    int error;        // the admin's login
  } rows[] = {
      {"Null hash", loose + "UPDATE users SET password_hash = NULL WHERE name = 'admin'", -1, 3029},
      {"empty hash", "UPDATE users SET password_hash = '' WHERE name = 'admin'", -1, 3029},
      {"text that is no hash", "UPDATE users SET password_hash = 'adm-pass' WHERE name = 'admin'", -1, 3029},
      {"bytes for a hash", "UPDATE users SET password_hash = X'00FF24' WHERE name = 'admin'", -1, 3029},
      {"number for a hash", "UPDATE users SET password_hash = 12345 WHERE name = 'admin'", -1, 3029},
      {"a hash costing 4 TiB",
       "UPDATE users SET password_hash = replace(password_hash, '$m=', '$m=4294967295') WHERE name = 'admin'", -1,
       3029},
      {"a hash costing 4 billion passes",
       "UPDATE users SET password_hash = replace(password_hash, ',t=', ',t=4294967295') WHERE name = 'admin'", -1,
       3029},
      {"a hash that does not match its text", "UPDATE users SET password_hash = " + cheap + " WHERE name = 'admin'",
       -1, 3029},
      {"a Null name beside the account", loose + "INSERT INTO users VALUES (NULL, NULL)", -1, 0},
      {"no users table", "DROP TABLE users", -1, 3028},
      {"users table of another shape", "DROP TABLE users; CREATE TABLE users (id INTEGER)", -1, 3028},
      {"table pages overwritten", "", 4096, 3028},
      {"header overwritten", "", 0, 3028},
      {"cut short", "", -2, 3028},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    // The row's index in rows gives each case its own file, copied from the pristine one.
    std::string file = dir_ + "/damaged-" + std::to_string(&r - rows) + ".kwg";
    std::filesystem::copy_file(pristine, file);
    if (!r.sql.empty()) RunSql(file, r.sql);
    if (r.damageAt >= 0) {
      // Writes 4096 bytes of 0x5A from damageAt: offset 0 hits the file header, 4096 the page
      // after it.
      Overwrite(file, r.damageAt, 4096, '\x5A');
    } else if (r.damageAt == -2) {
      // Truncating to 700 bytes leaves less than one full page.
      std::filesystem::resize_file(file, 700);
    }
    rtl::Variant e = Engine();
    e.Put("SystemDB", file);
    EXPECT_EQ(DaoError([&] { e.Call("CreateWorkspace", "w", "admin", "adm-pass"); }), r.error);
    // When the admin's login succeeds, an empty password must still fail with 3029.
    EXPECT_DAO_ERROR(r.error == 0 ? 3029 : r.error, e.Call("CreateWorkspace", "w", "admin", ""));
    // ListUsers on a damaged file may throw WorkgroupError but nothing else.
    EXPECT_NO_THROW(try { workgroup::ListUsers(file); } catch (const workgroup::WorkgroupError&) {});
  }
}

#ifdef KORVANE_WORKGROUP_TOOL
// The tool is run through the shell with the password piped to its standard input; only its exit
// code is checked, and the file is then checked through the workgroup functions.
TEST_F(DaoWorkgroupTest, ToolCreatesFilesAndManagesUsers) {
  std::string file = dir_ + "/tool.kwg";
  auto run = [&](const std::string& args, const std::string& input) {
    // printf adds a newline after the input so the tool reads one full line; all output is
    // discarded.
    std::string cmd = "printf '%s\\n' '" + input + "' | " KORVANE_WORKGROUP_TOOL " " + args + " >/dev/null 2>&1";
    return std::system(cmd.c_str());
  };
  EXPECT_EQ(run("create " + file, "first-secret"), 0);
  EXPECT_EQ(run("add " + file + " eve", "eve-secret"), 0);
  // Adding an existing user, creating over an existing file and an unknown command must all exit
  // non-zero.
  EXPECT_NE(run("add " + file + " eve", "again"), 0);
  EXPECT_NE(run("create " + file, "x"), 0);
  EXPECT_NE(run("frobnicate " + file, ""), 0);
  EXPECT_NO_THROW(workgroup::CheckLogin(file, "admin", "first-secret"));
  EXPECT_NO_THROW(workgroup::CheckLogin(file, "eve", "eve-secret"));
  EXPECT_EQ(run("passwd " + file + " eve", "new-secret"), 0);
  EXPECT_DAO_ERROR(3029, workgroup::CheckLogin(file, "eve", "eve-secret"));
  EXPECT_NO_THROW(workgroup::CheckLogin(file, "eve", "new-secret"));
  EXPECT_EQ(run("remove " + file + " eve", ""), 0);
  EXPECT_EQ(workgroup::ListUsers(file), std::vector<std::string>{"admin"});
  // The tool, like the library, writes no password text into the file.
  EXPECT_EQ(FileText(file).find("first-secret"), std::string::npos);
}
#endif

}  // namespace
}  // namespace daoengine::testing
