// The data control's lifecycle: defaults, guarded setters, activation and
// deactivation with their events and notifications, failures while opening, the
// notification table's rules, refreshing and destruction.
#include <gtest/gtest.h>

#include <functional>

#include "DataTestSupport.h"
#include "engine/Dao.h"
#include "engine/DaoConst.h"
#include "engine/DaoWS.h"

namespace korvane::test {
namespace {

using Seq = std::vector<std::string>;

using Lifecycle = PeopleControlTest;

// A control with no owner and no database shows every default without being opened.
TEST_F(Lifecycle, NewControlHasTheDocumentedDefaults) {
  TDAOData fresh(nullptr);
  EXPECT_FALSE(fresh.GetActive());
  EXPECT_EQ(fresh.GetBOFAction(), 0);
  EXPECT_EQ(fresh.GetEOFAction(), 0);
  EXPECT_TRUE(fresh.GetConfirmDelete());
  EXPECT_EQ(fresh.GetConnect(), "");
  EXPECT_EQ(fresh.GetDatabaseName(), "");
  EXPECT_FALSE(fresh.GetExclusive());
  EXPECT_EQ(fresh.GetOptions(), 32);
  EXPECT_FALSE(fresh.GetReadOnly());
  EXPECT_EQ(fresh.GetRecordsetType(), 2);
  EXPECT_EQ(fresh.GetRecordSource(), "");
  EXPECT_EQ(fresh.GetVisibleButtons(), kAllDAODataBtns);
  EXPECT_EQ(fresh.GetDAOWorkspace(), nullptr);
  EXPECT_FALSE(fresh.GetInternalDispatch());
  EXPECT_TRUE(fresh.GetControlsEnabled());
  // A control gets no recordset until it is active.
  EXPECT_TRUE(fresh.GetRecordset().IsNull());
  // The version comes from the shared DBEngine, so it follows whichever engine the test program's
  // environment registered.
  EXPECT_EQ(fresh.GetEngineVersion(), DBEngine.Get("Version").AsString());
  EXPECT_EQ(fresh.GetFocusedButton(), btFirst);
  EXPECT_EQ(fresh.GetHints()->Count(), 0);
  // A control gets its dispatch entry at construction; the entry stays inactive until the control
  // is opened.
  ASSERT_NE(fresh.GetDispatchEntry(), nullptr);
  EXPECT_FALSE(fresh.GetDispatchEntry()->LinkActive);
}

// One guarded property: how to set it to a new value and to its current one.
struct GuardedCase {
  // Used as the test-name suffix and by PrintTo.
  const char* name;
  // Must write a value that differs from the fixture's current one, or the final EXPECT_NE fails.
  std::function<void(TDAOData&)> setOther;
  // Must write a value equal to the current one. That is no change, so it has to be accepted while
  // active.
  std::function<void(TDAOData&)> setSame;
  // Renders the value as text so that properties of every type compare the same way.
  std::function<std::string(const TDAOData&)> read;
  // The exact text the refusal must carry.
  const char* message;
};

// Lets googletest print a failing case by its name rather than as raw bytes.
void PrintTo(const GuardedCase& c, std::ostream* os) { *os << c.name; }

// Each case runs on a fresh copy of the Lifecycle fixture and its control.
class GuardedSetter : public Lifecycle, public ::testing::WithParamInterface<GuardedCase> {};

TEST_P(GuardedSetter, RefusesAChangeWhileActiveAndKeepsTheOldValue) {
  const auto& c = GetParam();
  control->SetActive(true);
  const std::string before = c.read(*control);
  EXPECT_NO_THROW(c.setSame(*control));
  try {
    c.setOther(*control);
    FAIL() << "no error";
  } catch (const EKorvaneError& e) {
    EXPECT_EQ(e.Message(), c.message);
  }
  // The refused change must not have been half-applied.
  EXPECT_EQ(c.read(*control), before);
  control->SetActive(false);
  // Once inactive, the same change is accepted.
  c.setOther(*control);
  EXPECT_NE(c.read(*control), before);
}

// The setSame values for Exclusive, Options, ReadOnly, RecordsetType and RecordSource are fixed
// (false, 32, false, dbOpenDynaset, "People"). They must equal the fixture control's settings;
// changing the fixture without changing them turns those cases into failures.
const GuardedCase kGuarded[] = {
    {"Connect", [](TDAOData& d) { d.SetConnect(";pwd=x"); }, [](TDAOData& d) { d.SetConnect(d.GetConnect()); },
     [](const TDAOData& d) { return d.GetConnect(); }, "Cannot change Connect property while DAOData control is Active."},
    {"DatabaseName", [](TDAOData& d) { d.SetDatabaseName("other.db"); },
     [](TDAOData& d) { d.SetDatabaseName(d.GetDatabaseName()); }, [](const TDAOData& d) { return d.GetDatabaseName(); },
     "Cannot change DatabaseName property while DAOData control is Active."},
    {"Exclusive", [](TDAOData& d) { d.SetExclusive(true); }, [](TDAOData& d) { d.SetExclusive(false); },
     [](const TDAOData& d) { return std::to_string(d.GetExclusive()); },
     "Cannot change Exclusive property while DAOData control is Active."},
    {"Options", [](TDAOData& d) { d.SetOptions(0); }, [](TDAOData& d) { d.SetOptions(32); },
     [](const TDAOData& d) { return std::to_string(d.GetOptions()); },
     "Cannot change Options property while DAOData control is Active."},
    {"ReadOnly", [](TDAOData& d) { d.SetReadOnly(true); }, [](TDAOData& d) { d.SetReadOnly(false); },
     [](const TDAOData& d) { return std::to_string(d.GetReadOnly()); },
     "Cannot change ReadOnly property while DAOData control is Active."},
    {"RecordsetType", [](TDAOData& d) { d.SetRecordsetType(dbOpenSnapshot); },
     [](TDAOData& d) { d.SetRecordsetType(dbOpenDynaset); },
     [](const TDAOData& d) { return std::to_string(d.GetRecordsetType()); },
     "Cannot change RecordsetType property while DAOData control is Active."},
    {"RecordSource", [](TDAOData& d) { d.SetRecordSource("Empty"); },
     [](TDAOData& d) { d.SetRecordSource("People"); }, [](const TDAOData& d) { return d.GetRecordSource(); },
     "Cannot change RecordSource property while DAOData control is Active."},
};

// Names each instance after its property, so the suffixes are Connect, DatabaseName and so on.
INSTANTIATE_TEST_SUITE_P(Properties, GuardedSetter, ::testing::ValuesIn(kGuarded),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Lifecycle, ConnectIsStoredTrimmedButComparedUntrimmed) {
  // Leading and trailing spaces are trimmed on storing: "  ;LANGID=0x0409  " is kept as
  // ";LANGID=0x0409".
  control->SetConnect("  ;LANGID=0x0409  ");
  EXPECT_EQ(control->GetConnect(), ";LANGID=0x0409");
  control->SetConnect("");
  control->SetActive(true);
  // "" equals the stored "", so it is no change and is accepted while active.
  EXPECT_NO_THROW(control->SetConnect(""));
  // " " differs from "" before trimming, so it counts as a change and is refused, even though it
  // would trim to "".
  EXPECT_THROW(control->SetConnect(" "), EKorvaneError);
  EXPECT_EQ(control->GetConnect(), "");
}

// These setters have no guard, so they take effect while the control is active.
TEST_F(Lifecycle, UnguardedSettingsChangeWhileActive) {
  control->SetActive(true);
  control->SetConfirmDelete(false);
  control->SetBOFAction(1);
  control->SetEOFAction(1);
  control->SetAbout("x");
  EXPECT_FALSE(control->GetConfirmDelete());
  EXPECT_EQ(control->GetBOFAction(), 1);
  EXPECT_EQ(control->GetEOFAction(), 1);
}

TEST_F(Lifecycle, ActivationRaisesOnActivateThenTellsEveryLink) {
  RecordingLink a("A", log);
  RecordingLink b("B", log);
  a.SetDAOData(control.get());
  b.SetDAOData(control.get());
  control->OnActivate = [&](rtl::TObject*) { log.Add("OnActivate"); };
  control->OnReposition = [&](rtl::TObject*) { log.Add("OnReposition"); };
  control->SetActive(true);
  // OnActivate comes first. Then every link gets ActiveChanged in the order it was bound, then
  // every link gets RecordPositionChanged, and OnReposition comes last.
  EXPECT_EQ(log.entries, (Seq{"OnActivate", "A.ActiveChanged", "A:OnActiveChanged", "B.ActiveChanged",
                              "B:OnActiveChanged", "A.RecordPositionChanged", "A:OnRecordPositionChanged",
                              "B.RecordPositionChanged", "B:OnRecordPositionChanged", "OnReposition"}));
  EXPECT_TRUE(control->GetActive());
  EXPECT_TRUE(control->GetDispatchEntry()->LinkActive);
  EXPECT_FALSE(control->GetInternalDispatch());
  EXPECT_FALSE(control->GetEmpty());
  // Opening leaves the control on the first record.
  EXPECT_EQ(CurrentId(*control), 1);
  // The recordset was visited to the end: its count is exact.
  control->SetInternalDispatch(true);
  EXPECT_EQ(control->GetRecordset().Get("RecordCount").AsInteger(), 3);
  control->SetInternalDispatch(false);
  a.SetDAOData(nullptr);
  b.SetDAOData(nullptr);
}

TEST_F(Lifecycle, EmptyRecordsetOpensEmptyAndStillSendsBothNotifications) {
  control->SetRecordSource("Empty");
  RecordingLink a("A", log);
  a.SetDAOData(control.get());
  control->SetActive(true);
  EXPECT_TRUE(control->GetEmpty());
  // No OnReposition entry appears because this test assigns no handler. The empty recordset still
  // sends both link notifications.
  EXPECT_EQ(log.entries, (Seq{"A.ActiveChanged", "A:OnActiveChanged", "A.RecordPositionChanged",
                              "A:OnRecordPositionChanged"}));
  a.SetDAOData(nullptr);
}

TEST_F(Lifecycle, DeactivationSavesThePendingEditAndTellsTheLinks) {
  RecordingLink a("A", log);
  a.SetDAOData(control.get());
  control->SetActive(true);
  // The link starts an edit, so deactivation has a pending change to deal with.
  ASSERT_TRUE(a.Edit());
  control->SetInternalDispatch(true);
  control->GetRecordset().Get("Fields", "Name").Put("Value", "Saved");
  control->SetInternalDispatch(false);
  // Assigned after opening, and the log cleared after it, so only the deactivation sequence is
  // recorded.
  control->OnDeactivate = [&](rtl::TObject*) { log.Add("OnDeactivate"); };
  log.Clear();
  control->SetActive(false);
  // OnDeactivate runs first. UpdateData then asks the links for their values before the save, and
  // the links hear the values, edit-mode and active changes in that order.
  EXPECT_EQ(log.entries, (Seq{"OnDeactivate", "A.UpdateData", "A:OnUpdateData", "A.RecordValuesChanged",
                              "A:OnRecordValuesChanged", "A.EditModeChanged", "A:OnEditModeChanged",
                              "A.ActiveChanged", "A:OnActiveChanged"}));
  EXPECT_FALSE(control->GetActive());
  EXPECT_TRUE(control->GetEmpty());
  EXPECT_FALSE(control->GetDispatchEntry()->LinkActive);
  EXPECT_TRUE(control->GetRecordset().IsNull());
  // The pending edit was written to the file before the recordset was closed.
  EXPECT_EQ(QueryRows(db, "SELECT Name FROM People WHERE Id = 1"), (Seq{"Saved"}));
  a.SetDAOData(nullptr);
}

TEST_F(Lifecycle, MissingDatabaseFailsAndLeavesTheControlInactive) {
  control->SetDatabaseName((dir.Path() / "missing.db").string());
  RecordingLink a("A", log);
  a.SetDAOData(control.get());
  // The engine's error passes through, and the control stays inactive.
  EXPECT_THROW(control->SetActive(true), rtl::EOleException);
  EXPECT_FALSE(control->GetActive());
  EXPECT_FALSE(control->GetInternalDispatch());
  // No link heard anything, because notifications are sent only after a successful opening.
  EXPECT_TRUE(log.entries.empty()) << log.Text();
  // Opening does not create a database file that is missing.
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "missing.db"));
  a.SetDAOData(nullptr);
}

TEST_F(Lifecycle, BadRecordSourceFailsAtRunTimeAndClosesTheDatabase) {
  control->SetRecordSource("NoSuchTable");
  EXPECT_THROW(control->SetActive(true), rtl::EOleException);
  EXPECT_FALSE(control->GetActive());
  EXPECT_FALSE(control->GetInternalDispatch());
  // A failed opening of the record source closes the database again, so the next SetActive starts
  // clean.
  EXPECT_TRUE(control->GetDatabase().IsNull());
  // The control can open once the source is right.
  control->SetRecordSource("People");
  control->SetActive(true);
  EXPECT_TRUE(control->GetActive());
}

// With controls disabled, links still get ActiveChanged and OnReposition still fires, but
// RecordPositionChanged is held back.
TEST_F(Lifecycle, ActiveChangedAndOnRepositionIgnoreDisabledControls) {
  RecordingLink a("A", log);
  a.SetDAOData(control.get());
  control->OnReposition = [&](rtl::TObject*) { log.Add("OnReposition"); };
  control->DisableControls();
  control->SetActive(true);
  EXPECT_EQ(log.entries, (Seq{"A.ActiveChanged", "A:OnActiveChanged", "OnReposition"}));
  a.SetDAOData(nullptr);
}

TEST_F(Lifecycle, RefreshDataReopensTheRecordset) {
  RecordingLink a("A", log);
  a.SetDAOData(control.get());
  control->SetActive(true);
  control->BtnClick(btLast);
  ExecSql(db, "INSERT INTO People VALUES(4, 'P4')");
  log.Clear();
  control->RefreshData();
  // RefreshData closes and reopens the recordset: one ActiveChanged pair for closing, one for
  // opening, then one position change.
  EXPECT_EQ(log.entries, (Seq{"A.ActiveChanged", "A:OnActiveChanged", "A.ActiveChanged", "A:OnActiveChanged",
                              "A.RecordPositionChanged", "A:OnRecordPositionChanged"}));
  // After the refresh the control is back on the first record, although it was on the last one
  // before.
  EXPECT_EQ(CurrentId(*control), 1);
  control->SetInternalDispatch(true);
  // The reopened recordset includes the row inserted after the first opening.
  EXPECT_EQ(control->GetRecordset().Get("RecordCount").AsInteger(), 4);
  control->SetInternalDispatch(false);
  a.SetDAOData(nullptr);
}

TEST_F(Lifecycle, ReadOnlyDatabaseRefusesEdits) {
  control->SetReadOnly(true);
  control->SetActive(true);
  // The engine refuses Edit on a read-only database; the switch is off again afterwards.
  EXPECT_THROW(control->GetRecordset().Call("Edit"), rtl::EOleException);
  EXPECT_FALSE(control->GetInternalDispatch());
}

TEST_F(Lifecycle, DestroyedControlLeavesNoRegistryEntry) {
  // Each living control adds one entry to the registry, and its destructor removes it.
  const int before = RecordsetDispatchLinks()->Count();
  {
    TDAOData extra(nullptr);
    EXPECT_EQ(RecordsetDispatchLinks()->Count(), before + 1);
  }
  EXPECT_EQ(RecordsetDispatchLinks()->Count(), before);
}

// ------------------------------------------------------------- design time

TEST_F(Lifecycle, DesignTimeOpensAReadOnlySnapshotWhateverTheSettings) {
  // At design time the control ignores the type, options and exclusive settings set here.
  control->SetDesigning(true);
  control->SetRecordsetType(dbOpenDynaset);
  control->SetOptions(0);
  control->SetExclusive(true);
  control->SetActive(true);
  ASSERT_TRUE(control->GetActive());
  control->SetInternalDispatch(true);
  EXPECT_EQ(control->GetRecordset().Get("Type").AsInteger(), dbOpenSnapshot);
  EXPECT_FALSE(control->GetRecordset().Get("Updatable").AsBoolean());
  control->SetInternalDispatch(false);
  // Not exclusive: a second control opens the same file.
  auto other = MakeDataControl(db, "People");
  // Opening a second control on the same file succeeds.
  other->SetActive(true);
  EXPECT_TRUE(other->GetActive());
}

// At design time an active workspace is not used, and the control still opens.
TEST_F(Lifecycle, DesignTimeIgnoresAnActiveWorkspace) {
  TDaoWorkspace ws(nullptr);
  ws.SetName("DesignWs");
  ws.SetActive(true);
  control->SetDAOWorkspace(&ws);
  control->SetDesigning(true);
  control->SetActive(true);
  EXPECT_TRUE(control->GetActive());
  control->SetActive(false);
  control->SetDAOWorkspace(nullptr);
}

TEST_F(Lifecycle, InactiveWorkspaceRefusesActivationAlsoAtDesignTime) {
  // Runs at run time and at design time. Each pass uses a fresh workspace and unbinds it at the
  // end, so the control never keeps a pointer to a destroyed workspace.
  for (bool designing : {false, true}) {
    TDaoWorkspace ws(nullptr);
    control->SetDAOWorkspace(&ws);
    control->SetDesigning(designing);
    try {
      control->SetActive(true);
      FAIL() << "no error";
    } catch (const EKorvaneError& e) {
      EXPECT_EQ(e.Message(), "Cannot set DAOData to active when the DAOWorkspace connected to is inactive.");
    }
    EXPECT_FALSE(control->GetActive());
    EXPECT_FALSE(control->GetInternalDispatch());
    control->SetDAOWorkspace(nullptr);
  }
}

TEST_F(Lifecycle, WorkspaceCannotChangeWhileActive) {
  TDaoWorkspace ws(nullptr);
  control->SetActive(true);
  try {
    control->SetDAOWorkspace(&ws);
    FAIL() << "no error";
  } catch (const EKorvaneError& e) {
    EXPECT_EQ(e.Message(), "Cannot change DaoWorkspace property while DaoData control is active.");
  }
  // The refused change leaves the control unbound.
  EXPECT_EQ(control->GetDAOWorkspace(), nullptr);
  // The workspace was never bound, so it counts no control.
  EXPECT_EQ(ws.DataControlCount(), 0);
}

TEST_F(Lifecycle, ActiveWorkspaceOpensTheDatabaseInIt) {
  TDaoWorkspace ws(nullptr);
  ws.SetName("Login1");
  ws.SetActive(true);
  control->SetDAOWorkspace(&ws);
  // Binding alone registers the control with the workspace, before any opening.
  EXPECT_EQ(ws.DataControlCount(), 1);
  control->SetActive(true);
  // The database was opened inside this workspace.
  EXPECT_EQ(ws.GetWorkspace().Get("Databases").Get("Count").AsInteger(), 1);
  // Deactivated before unbinding, because changing the workspace while active is refused.
  control->SetActive(false);
  control->SetDAOWorkspace(nullptr);
  // Unbinding removes the control from the workspace's count.
  EXPECT_EQ(ws.DataControlCount(), 0);
}

}  // namespace
}  // namespace korvane::test
