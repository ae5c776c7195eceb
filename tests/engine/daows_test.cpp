// The workspace component over the real engine: defaults, the DAO workspace named
// after the component, guarded login settings, failing logins, deactivation that
// cascades to its data controls, and destruction that detaches them.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "data/DAOData.h"
#include "engine/Dao.h"
#include "engine/DaoWS.h"
#include "support/databases.h"
#include "support/package_environment.h"
#include "ui/controls/application.h"

namespace korvane {
namespace {

using testsupport::ExecSql;
using testsupport::QueryValue;
using testsupport::TempDir;

// Registers the package environment for every test in this binary. The pointer is kept only so
// that the call runs during static initialisation.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new testsupport::PackageEnvironment);

// Counts ActiveChanged notifications.
class CountingLink : public TDAODataLink {
 public:
  // Counts each notification, then defers to the base so the link keeps its normal behaviour.
  void ActiveChanged() override {
    ++activeChanged;
    TDAODataLink::ActiveChanged();
  }
  int activeChanged = 0;
};

class Workspace : public ::testing::Test {
 protected:
  // Each test gets a new database file in its own temporary directory, with table T holding the
  // single row (1, 'a'). The transaction tests compare against that 'a'.
  void SetUp() override {
    db = dir.Path() / "ws.db";
    ExecSql(db, "CREATE TABLE T(Id INTEGER PRIMARY KEY, Name TEXT); INSERT INTO T VALUES(1, 'a');");
  }
  // Builds an inactive control on table T of the test database and attaches it to ws. Attaching
  // also lists it in the workspace, as DataControlCount shows.
  std::unique_ptr<TDAOData> Control(TDaoWorkspace& ws) {
    auto c = std::make_unique<TDAOData>(nullptr);
    c->SetDatabaseName(db.string());
    c->SetRecordSource("T");
    c->SetDAOWorkspace(&ws);
    return c;
  }
  TempDir dir;
  std::filesystem::path db;
};

TEST_F(Workspace, NewWorkspaceLogsInAsAdminUnderItsOwnName) {
  TDaoWorkspace ws(nullptr);
  ws.SetName("Sales");
  EXPECT_EQ(ws.GetUser(), "admin");
  EXPECT_EQ(ws.GetPassword(), "");
  EXPECT_FALSE(ws.GetActive());
  // The component does not carry csInheritable.
  EXPECT_FALSE(ws.ComponentStyle().Contains(ui::csInheritable));
  ws.SetActive(true);
  EXPECT_TRUE(ws.GetActive());
  // The workspace object takes the component's Name and logs in with the default user.
  EXPECT_EQ(ws.GetWorkspace().Get("Name").AsString(), "Sales");
  EXPECT_EQ(ws.GetWorkspace().Get("UserName").AsString(), "admin");
  ws.SetActive(false);
  // Deactivating releases the workspace object, which leaves a null Variant.
  EXPECT_TRUE(ws.GetWorkspace().IsNull());
}

struct LoginSetting {
  const char* name;
  // Pointers to member let one test body drive both the User and the Password setters.
  void (TDaoWorkspace::*set)(const std::string&);
  const std::string& (TDaoWorkspace::*get)() const;
  const char* message;
};

class GuardedLogin : public Workspace, public ::testing::WithParamInterface<LoginSetting> {};

TEST_P(GuardedLogin, RefusedWhileActiveUnlessUnchanged) {
  const auto& c = GetParam();
  TDaoWorkspace ws(nullptr);
  ws.SetActive(true);
  // Setting the current value again is accepted while active; only a real change is refused.
  const std::string before = (ws.*c.get)();
  EXPECT_NO_THROW((ws.*c.set)(before));
  try {
    (ws.*c.set)("other");
    FAIL() << "no error";
  } catch (const EKorvaneError& e) {
    EXPECT_EQ(e.Message(), c.message);
  }
  // The refused change leaves the old value in place.
  EXPECT_EQ((ws.*c.get)(), before);
  ws.SetActive(false);
  (ws.*c.set)("other");
  EXPECT_EQ((ws.*c.get)(), "other");
}

INSTANTIATE_TEST_SUITE_P(
    Settings, GuardedLogin,
    ::testing::Values(LoginSetting{"User", &TDaoWorkspace::SetUser, &TDaoWorkspace::GetUser,
                                   "Cannot change User property while DAOWorkspace control is Active."},
                      LoginSetting{"Password", &TDaoWorkspace::SetPassword, &TDaoWorkspace::GetPassword,
                                   "Cannot change Password property while DAOWorkspace control is Active."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Workspace, FailedLoginLeavesTheWorkspaceInactive) {
  TDaoWorkspace ws(nullptr);
  ws.SetPassword("wrong");
  // The default user with a wrong password fails the login. The exception comes out of SetActive,
  // and the workspace stays closed.
  EXPECT_THROW(ws.SetActive(true), rtl::EOleException);
  EXPECT_FALSE(ws.GetActive());
  EXPECT_TRUE(ws.GetWorkspace().IsNull());
  // The data control refuses to open through it.
  auto control = Control(ws);
  // With the workspace closed, opening the control raises the package error instead of activating
  // it.
  EXPECT_THROW(control->SetActive(true), EKorvaneError);
  control->SetDAOWorkspace(nullptr);
}

// A workspace whose data controls all name a server leaves the login to the server:
// a user the workgroup knows nothing of logs in; one file among them brings the
// workgroup's refusal back.
TEST_F(Workspace, ServerDataControlsLeaveTheLoginToTheServer) {
  TDaoWorkspace ws(nullptr);
  ws.SetUser("maria");
  ws.SetPassword("server-secret");
  auto onServer = Control(ws);
  // The connect string puts this control on a server. With every control of the workspace on a
  // server, the login skips the workgroup check, so a user the workgroup lacks still logs in.
  onServer->SetConnect("ODBC;DRIVER=PostgreSQL;SERVER=127.0.0.1;PORT=1;DATABASE=shop");
  ws.SetActive(true);
  EXPECT_TRUE(ws.GetActive());
  EXPECT_EQ(ws.GetWorkspace().Get("UserName").AsString(), "maria");
  ws.SetActive(false);

  // A second control without a connect string uses the database file, so the next login goes
  // through the workgroup and fails for this user.
  auto onFile = Control(ws);
  try {
    ws.SetActive(true);
    ADD_FAILURE() << "a file's workspace logged in without a workgroup account";
  } catch (const rtl::EOleException& e) {
    // The test expects this specific engine error code for the refused login.
    EXPECT_EQ(e.ErrorCode(), 3029);
  }
  EXPECT_FALSE(ws.GetActive());
  onFile->SetDAOWorkspace(nullptr);
  onServer->SetDAOWorkspace(nullptr);
}

TEST_F(Workspace, DeactivationCascadesToItsDataControls) {
  TDaoWorkspace ws(nullptr);
  ws.SetActive(true);
  auto first = Control(ws);
  auto second = Control(ws);
  CountingLink a, b;
  a.SetDAOData(first.get());
  b.SetDAOData(second.get());
  first->SetActive(true);
  second->SetActive(true);
  // Reset after opening, so the counts reflect only the notifications that deactivation causes.
  a.activeChanged = b.activeChanged = 0;
  ws.SetActive(false);
  EXPECT_FALSE(ws.GetActive());
  EXPECT_FALSE(first->GetActive());
  EXPECT_FALSE(second->GetActive());
  // Exactly one notification per control, because the cascade closes each control once.
  EXPECT_EQ(a.activeChanged, 1);
  EXPECT_EQ(b.activeChanged, 1);
  // Deactivation closes the controls but leaves them attached to the workspace.
  EXPECT_EQ(first->GetDAOWorkspace(), &ws);
  a.SetDAOData(nullptr);
  b.SetDAOData(nullptr);
  first->SetDAOWorkspace(nullptr);
  second->SetDAOWorkspace(nullptr);
}

TEST_F(Workspace, DeactivationClosesTheWorkspaceEvenWhenAControlFails) {
  TDaoWorkspace ws(nullptr);
  ws.SetActive(true);
  auto first = Control(ws);
  auto second = Control(ws);
  first->SetActive(true);
  second->SetActive(true);
  // The first control's deactivation handler throws. The workspace still ends closed, and the
  // error reaches the caller.
  first->OnDeactivate = [](rtl::TObject*) { throw EKorvaneError("refused"); };
  EXPECT_THROW(ws.SetActive(false), EKorvaneError);
  EXPECT_FALSE(ws.GetActive());
  EXPECT_TRUE(ws.GetWorkspace().IsNull());
  // Controls after the failing one are not visited.
  EXPECT_TRUE(second->GetActive());
  first->OnDeactivate = nullptr;
}

TEST_F(Workspace, DestroyingAnActiveWorkspaceDetachesItsControls) {
  auto ws = std::make_unique<TDaoWorkspace>(nullptr);
  ws->SetActive(true);
  auto first = Control(*ws);
  auto second = Control(*ws);
  first->SetActive(true);
  second->SetActive(true);
  // Destroying the active workspace closes every control and clears each one's workspace pointer,
  // so no control keeps pointing at the destroyed workspace.
  ws.reset();
  EXPECT_FALSE(first->GetActive());
  EXPECT_FALSE(second->GetActive());
  EXPECT_EQ(first->GetDAOWorkspace(), nullptr);
  EXPECT_EQ(second->GetDAOWorkspace(), nullptr);
}

// A workspace destroyed while a control cannot go (its pending edit cannot be saved,
// its validation raises) does not throw: the failure is shown through the
// application, and the control is taken down and detached regardless.
TEST_F(Workspace, DestroyingReportsAControlThatCannotGoAndDetachesItAnyway) {
  // Name is NOT NULL, so a record added without a Name cannot be saved.
  ExecSql(db, "CREATE TABLE R(Id INTEGER PRIMARY KEY, Name TEXT NOT NULL);");
  struct Case {
    const char* name;
    const char* source;
    std::function<void(TDAOData&)> arrange;
  };
  // Each case leaves the control unable to close cleanly: either a pending add whose save breaks
  // the constraint, or an edit whose validation handler throws.
  const Case cases[] = {
      {"pending add without its required value", "R", [](TDAOData& c) { c.BtnClick(btAdd); }},
      {"validation that raises", "T",
       [](TDAOData& c) {
         c.OnValidate = [](rtl::TObject*) { throw EKorvaneError("not valid"); };
         c.GetRecordset().Call("Edit");
       }},
  };
  std::vector<std::string> shown;
  // Failures reported through the application land here instead of propagating, so the test can
  // count them.
  ui::Application->OnException = [&](rtl::TObject*, const std::exception& e) { shown.push_back(e.what()); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    shown.clear();
    auto ws = std::make_unique<TDaoWorkspace>(nullptr);
    ws->SetActive(true);
    auto control = Control(*ws);
    // A second, healthy control shows that one control's failure does not stop the others from
    // being closed and detached.
    auto healthy = Control(*ws);
    control->SetRecordSource(c.source);
    control->SetActive(true);
    healthy->SetActive(true);
    c.arrange(*control);
    EXPECT_NO_THROW(ws.reset());
    // Exactly one report is expected: the failing control's error, and none for the healthy
    // control.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_FALSE(control->GetActive());
    EXPECT_FALSE(healthy->GetActive());
    EXPECT_EQ(control->GetDAOWorkspace(), nullptr);
    EXPECT_EQ(healthy->GetDAOWorkspace(), nullptr);
    // The control lives on and opens again on its own.
    control->OnValidate = nullptr;
    control->SetActive(true);
    EXPECT_TRUE(control->GetActive());
  }
  ui::Application->OnException = nullptr;
}

TEST_F(Workspace, ListsOnlyDataControlsAndEachOnce) {
  TDaoWorkspace ws(nullptr);
  TDaoWorkspace notAControl(nullptr);
  // A component that is not a data control is ignored.
  ws.AddDataControl(&notAControl);
  EXPECT_EQ(ws.DataControlCount(), 0);
  auto control = Control(ws);
  // Control() already listed this control, so adding it again still leaves a count of one.
  ws.AddDataControl(control.get());
  EXPECT_EQ(ws.DataControlCount(), 1);
  // Detaching the control removes it from the list.
  control->SetDAOWorkspace(nullptr);
  EXPECT_EQ(ws.DataControlCount(), 0);
}

TEST_F(Workspace, DestroyedControlLeavesTheList) {
  TDaoWorkspace ws(nullptr);
  {
    auto control = Control(ws);
    EXPECT_EQ(ws.DataControlCount(), 1);
  }
  // The control's destruction takes it off the list.
  EXPECT_EQ(ws.DataControlCount(), 0);
}

TEST_F(Workspace, StreamedActiveWaitsForLoaded) {
  TDaoWorkspace ws(nullptr);
  // While loading, SetActive only records the request, and Loaded carries it out.
  ws.SetStreamingState(ui::csLoading, true);
  ws.SetActive(true);
  EXPECT_FALSE(ws.GetActive());
  ws.Loaded();
  EXPECT_TRUE(ws.GetActive());
  ws.Loaded();  // a second Loaded changes nothing
  EXPECT_TRUE(ws.GetActive());
}

// The stored Name of record 1 and the number of rows, seen by another connection.
std::string StoredNames(const std::filesystem::path& db) {
  // Reads through a separate connection, joining every Name in Id order with commas; a committed
  // change plus an added row gives "changed,added". coalesce turns an empty table into an empty
  // string.
  return QueryValue(db, "SELECT coalesce(group_concat(Name, ','), '') FROM (SELECT Name FROM T ORDER BY Id)");
}

struct TransactionEnd {
  const char* name;
  // Points to either CommitTrans or Rollback, which the test calls after the writes.
  void (TDaoWorkspace::*end)();
  const char* stored;  // the names stored afterwards
  int recordCount;     // what the control's recordset counts afterwards
  const char* shown;   // the name the control's current record shows afterwards (the added
                       // one after a commit; the first after the refresh of a rollback)
};

class WorkspaceTransaction : public Workspace, public ::testing::WithParamInterface<TransactionEnd> {};

TEST_P(WorkspaceTransaction, UpdatesThroughTheControlsJoinIt) {
  const auto& c = GetParam();
  TDaoWorkspace ws(nullptr);
  ws.SetActive(true);
  auto control = Control(ws);
  CountingLink link;
  link.SetDAOData(control.get());
  control->SetActive(true);
  ws.BeginTrans();
  // The writes go through the control's recordset after BeginTrans, so they join the workspace's
  // transaction.
  rtl::Variant rs = control->GetRecordset();
  rs.Call("Edit");
  rs.Get("Fields", "Name").Put("Value", "changed");
  rs.Call("Update");
  rs.Call("AddNew");
  rs.Get("Fields", "Name").Put("Value", "added");
  rs.Call("Update");
  EXPECT_EQ(StoredNames(db), "a");  // not stored before the transaction ends
  link.activeChanged = 0;
  (ws.*c.end)();
  EXPECT_EQ(StoredNames(db), c.stored);
  rs = control->GetRecordset();
  // A commit keeps both rows (2); a rollback leaves only the original row (1).
  EXPECT_EQ(rs.Get("RecordCount").AsInteger(), c.recordCount);
  EXPECT_EQ(rs.Get("Fields", "Name").Get("Value").AsString(), c.shown);
  // Neither ending of the transaction closes the control.
  EXPECT_TRUE(control->GetActive());
  link.SetDAOData(nullptr);
  control->SetActive(false);
  control->SetDAOWorkspace(nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Endings, WorkspaceTransaction,
    ::testing::Values(TransactionEnd{"Commit", &TDaoWorkspace::CommitTrans, "changed,added", 2, "added"},
                      TransactionEnd{"Rollback", &TDaoWorkspace::Rollback, "a", 1, "a"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Workspace, RollbackRefreshesEveryActiveControl) {
  TDaoWorkspace ws(nullptr);
  ws.SetActive(true);
  auto first = Control(ws);
  auto second = Control(ws);
  auto idle = Control(ws);
  CountingLink a, b, c;
  a.SetDAOData(first.get());
  b.SetDAOData(second.get());
  c.SetDAOData(idle.get());
  first->SetActive(true);
  second->SetActive(true);
  ws.BeginTrans();
  rtl::Variant rs = first->GetRecordset();
  rs.Call("Edit");
  rs.Get("Fields", "Name").Put("Value", "first");
  rs.Call("Update");
  // The second control reads the first one's write: both are in the one transaction.
  rtl::Variant other = second->GetRecordset();
  // Requery makes the second control read again, and it sees the uncommitted write because both
  // controls share the transaction.
  other.Call("Requery");
  EXPECT_EQ(other.Get("Fields", "Name").Get("Value").AsString(), "first");
  a.activeChanged = b.activeChanged = c.activeChanged = 0;
  ws.Rollback();
  EXPECT_EQ(second->GetRecordset().Get("Fields", "Name").Get("Value").AsString(), "a");
  EXPECT_EQ(first->GetRecordset().Get("Fields", "Name").Get("Value").AsString(), "a");
  EXPECT_EQ(a.activeChanged, 2);  // closed and opened again
  EXPECT_EQ(b.activeChanged, 2);
  EXPECT_EQ(c.activeChanged, 0);  // an inactive control stays as it is
  EXPECT_FALSE(idle->GetActive());
  for (CountingLink* l : {&a, &b, &c}) l->SetDAOData(nullptr);
  for (auto* control : {first.get(), second.get(), idle.get()}) {
    control->SetActive(false);
    control->SetDAOWorkspace(nullptr);
  }
}

TEST_F(Workspace, TransactionsNeedAnActiveWorkspace) {
  TDaoWorkspace ws(nullptr);
  // Each transaction call on an inactive workspace raises the same package error.
  for (void (TDaoWorkspace::*call)() : {&TDaoWorkspace::BeginTrans, &TDaoWorkspace::CommitTrans, &TDaoWorkspace::Rollback}) {
    try {
      (ws.*call)();
      ADD_FAILURE() << "no error";
    } catch (const EKorvaneError& e) {
      EXPECT_EQ(e.Message(), "Cannot use transactions while DAOWorkspace control is inactive.");
    }
  }
  ws.SetActive(true);
  // Once the workspace is active, its own check passes, and the engine's error for committing
  // without a begun transaction comes through as an OLE exception.
  EXPECT_THROW(ws.CommitTrans(), rtl::EOleException);  // DAO's 3034: none begun
}

TEST_F(Workspace, PasswordIsNeverStoredButStillRead) {
  // Looks up the published property through the class metadata, as a stream writer would.
  const ui::TPropInfo* prop = TDaoWorkspace::ClassInfo().FindProperty("Password");
  ASSERT_NE(prop, nullptr);
  TDaoWorkspace ws(nullptr);
  ws.SetPassword("secret");
  // The property reports not stored even though it has a value, so the password is never written
  // out.
  EXPECT_FALSE(prop->IsStored(ws));
  ASSERT_TRUE(prop->IsWritable());
  // It stays writable through the property, so a stream that carries a password can still set it.
  prop->setValue(ws, rtl::Variant("read"));
  EXPECT_EQ(ws.GetPassword(), "read");
  // Unlike Password, User is stored.
  EXPECT_TRUE(TDaoWorkspace::ClassInfo().FindProperty("User")->IsStored(ws));
}

}  // namespace
}  // namespace korvane
