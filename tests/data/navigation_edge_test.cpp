// Navigation and editing at the edges: both ends of the recordset, deleting the only
// record, deleting while adding, validation that cancels or refuses, disabled
// controls, late-bound calls from application code with and without InternalDispatch,
// two data controls side by side, and the interception's own rules.
#include <gtest/gtest.h>

#include "DataTestSupport.h"
#include "engine/Dao.h"
#include "engine/DaoConst.h"

namespace korvane::test {
namespace {

// Keeps link entries prefixed "L." (prefix removed) and entries without ':' such as
// "OnReposition"; other entries with a ':' are dropped. For example, "L.RecordAdded" becomes
// "RecordAdded".
std::vector<std::string> Notifications(const EventLog& log) {
  std::vector<std::string> out;
  for (const auto& e : log.entries) {
    if (e.rfind("L.", 0) == 0) {
      out.push_back(e.substr(2));
    } else if (e.find(':') == std::string::npos) {
      out.push_back(e);
    }
  }
  return out;
}
using Seq = std::vector<std::string>;

class Navigation : public ::testing::Test {
 protected:
  // Delete confirmation is turned off so deleting does not ask. The link is attached before
  // activation. OnValidate is removed after the events are hooked, so validation does nothing
  // unless a test sets its own, and the log is cleared so tests see only their own steps.
  void Open(int rows, const std::string& table = "People") {
    db = MakePeopleDb(dir, rows);
    control = MakeDataControl(db, table);
    control->SetConfirmDelete(false);
    link.SetDAOData(control.get());
    control->SetActive(true);
    RecordControlEvents(*control, log);
    control->OnValidate = nullptr;
    log.Clear();
  }
  // Detaches the link from the control before the fixture's members are destroyed.
  void TearDown() override { link.SetDAOData(nullptr); }
  // Reads DAO's EditMode with the switch on, so the read causes no notification.
  int EditMode() {
    control->SetInternalDispatch(true);
    int m = control->GetRecordset().Get("EditMode").AsInteger();
    control->SetInternalDispatch(false);
    return m;
  }
  void WriteName(const char* name) {
    control->SetInternalDispatch(true);
    control->GetRecordset().Get("Fields", "Name").Put("Value", name);
    control->SetInternalDispatch(false);
  }

  EventLog log;  // outlives the control, whose handlers write into it
  TempDir dir;
  std::filesystem::path db;
  std::unique_ptr<TDAOData> control;
  // Named "L" so that its entries carry the "L." prefix Notifications strips.
  RecordingLink link{"L", log};
};

struct EndCase {
  const char* name;
  // setup reaches an end, action tries to move past it, and idAfter is the record expected
  // afterwards.
  TDAODataBtn setup;
  TDAODataBtn action;
  int idAfter;
};

class RecordsetEnds : public Navigation, public ::testing::WithParamInterface<EndCase> {};

// A move past either end is brought back onto the end record, with one position change and
// OnReposition, and leaves neither BOF nor EOF set.
TEST_P(RecordsetEnds, MovePastAnEndComesBackOntoIt) {
  Open(5);
  control->BtnClick(GetParam().setup);
  log.Clear();
  control->BtnClick(GetParam().action);
  EXPECT_EQ(CurrentId(*control), GetParam().idAfter);
  EXPECT_EQ(Notifications(log), (Seq{"RecordPositionChanged", "OnReposition"})) << log.Text();
  control->SetInternalDispatch(true);
  EXPECT_FALSE(control->GetRecordset().Get("BOF").AsBoolean());
  EXPECT_FALSE(control->GetRecordset().Get("EOF").AsBoolean());
  control->SetInternalDispatch(false);
}

// With five rows, Prior on the first stays on 1 and Next on the last stays on 5.
INSTANTIATE_TEST_SUITE_P(Ends, RecordsetEnds,
                         ::testing::Values(EndCase{"PriorOnFirst", btFirst, btPrior, 1},
                                           EndCase{"NextOnLast", btLast, btNext, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Navigation, DeletingTheOnlyRecordLeavesAnEmptyRecordset) {
  Open(1);
  control->BtnClick(btDelete);
  EXPECT_EQ(Notifications(log), (Seq{"CurrentRecordDeleted", "RecordPositionChanged", "OnReposition"}))
      << log.Text();
  EXPECT_TRUE(control->GetEmpty());
  EXPECT_TRUE(QueryRows(db, "SELECT Id FROM People").empty());
  // The switch is off again after the delete.
  EXPECT_FALSE(control->GetInternalDispatch());
}

TEST_F(Navigation, DeleteWhileAddingDiscardsTheNewRecordOnly) {
  Open(3);
  control->BtnClick(btAdd);
  log.Clear();
  // Delete during an add cancels the add; it does not remove a stored row. No OnReposition is
  // raised, and the control ends on record 3.
  control->BtnClick(btDelete);
  EXPECT_EQ(Notifications(log),
            (Seq{"CancelUpdate", "EditModeChanged", "CurrentRecordDeleted", "RecordPositionChanged"}))
      << log.Text();
  EXPECT_EQ(EditMode(), dbEditNone);
  EXPECT_EQ(QueryRows(db, "SELECT Id FROM People ORDER BY Id"), (Seq{"1", "2", "3"}));
  EXPECT_EQ(CurrentId(*control), 3);
}

TEST_F(Navigation, DeleteWhileEditingDropsTheLinksValuesFirst) {
  Open(3);
  // The link puts record 1 into edit, so Delete must cancel that edit before removing the record.
  // The control then lands on record 2.
  ASSERT_TRUE(link.Edit());
  log.Clear();
  control->BtnClick(btDelete);
  EXPECT_EQ(Notifications(log), (Seq{"CancelUpdate", "EditModeChanged", "CurrentRecordDeleted",
                                     "RecordPositionChanged", "OnReposition"}))
      << log.Text();
  EXPECT_EQ(QueryRows(db, "SELECT Id FROM People ORDER BY Id"), (Seq{"2", "3"}));
  EXPECT_EQ(CurrentId(*control), 2);
}

TEST_F(Navigation, SavedEditReachesTheDatabase) {
  Open(3);
  control->BtnClick(btNext);
  ASSERT_TRUE(link.Edit());
  WriteName("Changed");
  control->BtnClick(btUpdate);
  EXPECT_EQ(EditMode(), dbEditNone);
  EXPECT_EQ(QueryRows(db, "SELECT Name FROM People WHERE Id = 2"), (Seq{"Changed"}));
}

TEST_F(Navigation, ValidationThatCancelsSkipsTheUpdate) {
  Open(3);
  ASSERT_TRUE(link.Edit());
  WriteName("Changed");
  // The handler cancels during the save that Next triggers. Record 1 keeps P1, and the move to 2
  // still happens.
  control->OnValidate = [&](rtl::TObject*) {
    log.Add("OnValidate");
    control->GetRecordset().Call("CancelUpdate");
  };
  log.Clear();
  control->BtnClick(btNext);
  EXPECT_EQ(Notifications(log),
            (Seq{"UpdateData", "OnValidate", "CancelUpdate", "EditModeChanged", "RecordPositionChanged",
                 "RecordPositionChanged", "RecordPositionChanged", "OnReposition"}))
      << log.Text();
  EXPECT_EQ(QueryRows(db, "SELECT Name FROM People WHERE Id = 1"), (Seq{"P1"}));
  EXPECT_EQ(CurrentId(*control), 2);
}

TEST_F(Navigation, ValidationThatRaisesKeepsTheRecordInEdit) {
  Open(3);
  ASSERT_TRUE(link.Edit());
  WriteName("Refused");
  // A throwing OnValidate reaches the caller. The record stays in edit, the switch is off, the
  // file is unchanged and Update stays enabled.
  control->OnValidate = [](rtl::TObject*) { throw EKorvaneError("Name is not allowed"); };
  log.Clear();
  try {
    control->BtnClick(btUpdate);
    FAIL() << "the save went through";
  } catch (const EKorvaneError& e) {
    EXPECT_EQ(e.Message(), "Name is not allowed");
  }
  EXPECT_EQ(EditMode(), dbEditInProgress);
  EXPECT_FALSE(control->GetInternalDispatch());
  EXPECT_EQ(QueryRows(db, "SELECT Name FROM People WHERE Id = 1"), (Seq{"P1"}));
  // The buttons still follow the recordset after the refusal.
  EXPECT_TRUE(control->GetButton(btUpdate)->Enabled());
}

TEST_F(Navigation, InsertedRecordIsSavedAtTheEnd) {
  Open(2);
  control->BtnClick(btAdd);
  WriteName("New");
  // With two rows, the new record is saved as Id 3 and becomes current.
  control->BtnClick(btUpdate);
  EXPECT_EQ(CurrentId(*control), 3);
  EXPECT_EQ(QueryRows(db, "SELECT Id, Name FROM People ORDER BY Id"), (Seq{"1|P1", "2|P2", "3|New"}));
}

TEST_F(Navigation, DisabledControlsStillMoveAndRaiseOnReposition) {
  Open(3);
  // Disabled twice: the move still happens and OnReposition is raised, but the link gets no
  // notification.
  control->DisableControls();
  control->DisableControls();
  control->BtnClick(btNext);
  EXPECT_EQ(Notifications(log), (Seq{"OnReposition"})) << log.Text();
  EXPECT_EQ(CurrentId(*control), 2);
  log.Clear();
  // Here one EnableControls re-enables the controls, and the link is then told that the values
  // changed.
  control->EnableControls();
  EXPECT_TRUE(control->GetControlsEnabled());
  EXPECT_EQ(Notifications(log), (Seq{"RecordValuesChanged"})) << log.Text();
}

TEST_F(Navigation, ApplicationCallIsInterceptedUnlessInternalDispatchIsOn) {
  Open(4);
  rtl::Variant rs = control->GetRecordset();
  // A call made on the recordset by application code is intercepted, so links and OnReposition are
  // notified as with a button.
  rs.Call("MoveNext");
  EXPECT_EQ(Notifications(log), (Seq{"RecordPositionChanged", "OnReposition"})) << log.Text();
  EXPECT_EQ(CurrentId(*control), 2);

  log.Clear();
  // With the switch on, the same call moves the recordset (3) but notifies nothing.
  control->SetInternalDispatch(true);
  rs.Call("MoveNext");
  control->SetInternalDispatch(false);
  EXPECT_TRUE(log.entries.empty()) << log.Text();
  EXPECT_EQ(CurrentId(*control), 3);
}

TEST_F(Navigation, ApplicationMovePastTheEndIsCorrected) {
  Open(2);
  rtl::Variant rs = control->GetRecordset();
  rs.Call("MoveLast");
  // The move past the end is brought back to record 2, so EOF stays false.
  rs.Call("MoveNext");
  EXPECT_EQ(CurrentId(*control), 2);
  control->SetInternalDispatch(true);
  EXPECT_FALSE(rs.Get("EOF").AsBoolean());
  control->SetInternalDispatch(false);
}

TEST_F(Navigation, TwoActiveControlsNeverSeeEachOthersCalls) {
  Open(4);
  EventLog otherLog;
  auto other = MakeDataControl(db, "People");
  RecordingLink otherLink("M", otherLog);
  otherLink.SetDAOData(other.get());
  other->SetActive(true);
  other->OnReposition = [&](rtl::TObject*) { otherLog.Add("OnReposition"); };
  otherLog.Clear();

  // Each recordset's calls notify only its own control's links. Here the control goes to 4 and the
  // other to 2.
  control->GetRecordset().Call("MoveLast");
  other->GetRecordset().Call("MoveNext");

  EXPECT_EQ(Notifications(log), (Seq{"RecordPositionChanged", "OnReposition"})) << log.Text();
  // The other log also has its link's own "M:" handler entry, which is why it is compared in full.
  EXPECT_EQ(otherLog.entries, (Seq{"M.RecordPositionChanged", "M:OnRecordPositionChanged", "OnReposition"}))
      << otherLog.Text();
  EXPECT_EQ(CurrentId(*control), 4);
  EXPECT_EQ(CurrentId(*other), 2);
  otherLink.SetDAOData(nullptr);
}

TEST_F(Navigation, ReplacedCallLeavesTheResultSlotAsItWas) {
  Open(3);
  rtl::Variant rs = control->GetRecordset();
  rtl::IDispatch* target = rtl::DispatchOf(rs);
  rtl::CallDesc desc;
  desc.kind = rtl::DISPATCH_METHOD;
  desc.name = "Edit";
  std::vector<rtl::Variant> params;
  rtl::Variant result(int32_t{42});
  // The interception is called directly with an Edit descriptor and a preset result. It performs
  // the Edit itself, leaves the result slot at 42, and reports only EditModeChanged.
  control->RecordsetNotification(target, desc, rtl::ResolveDispIds(target, desc), params, &result);
  EXPECT_EQ(result.AsInteger(), 42);
  EXPECT_EQ(EditMode(), dbEditInProgress);
  EXPECT_EQ(Notifications(log), (Seq{"EditModeChanged"}));
}

TEST_F(Navigation, PassedThroughCallAnswersTheCaller) {
  Open(3);
  // Reading RecordCount passes through, answers 3 and notifies nothing.
  EXPECT_EQ(control->GetRecordset().Get("RecordCount").AsInteger(), 3);
  EXPECT_TRUE(log.entries.empty()) << log.Text();
}

TEST_F(Navigation, CloseOnTheRecordsetDeactivatesTheControl) {
  Open(3);
  // Close on the recordset deactivates the control, which reports ActiveChanged and disables its
  // navigator buttons.
  control->GetRecordset().Call("Close");
  EXPECT_FALSE(control->GetActive());
  EXPECT_EQ(Notifications(log), (Seq{"ActiveChanged"})) << log.Text();
  EXPECT_FALSE(control->GetButton(btFirst)->Enabled());
}

TEST_F(Navigation, UnknownMemberFailsWithTheMethodNotSupportedError) {
  Open(3);
  try {
    // An unknown member raises the automation "not supported" error and notifies nothing.
    control->GetRecordset().Call("Frobnicate");
    FAIL() << "no error";
  } catch (const rtl::EOleError& e) {
    EXPECT_EQ(e.Message(), "Method 'Frobnicate' not supported by automation object");
  }
  EXPECT_TRUE(log.entries.empty()) << log.Text();
}

TEST_F(Navigation, DaoErrorInAnInterceptedCallPropagatesAndLeavesTheSwitchOff) {
  Open(3);
  control->GetRecordset().Call("AddNew");
  log.Clear();
  // Name is required: saving the new record fails in DAO.
  EXPECT_THROW(control->GetRecordset().Call("Update"), rtl::EOleException);
  EXPECT_FALSE(control->GetInternalDispatch());
  EXPECT_EQ(EditMode(), dbEditAdd);
  EXPECT_EQ(QueryRows(db, "SELECT COUNT(*) FROM People"), (Seq{"3"}));
}

TEST_F(Navigation, LinkAddNewDoesNotSaveThePendingEditFirst) {
  Open(3);
  ASSERT_TRUE(link.Edit());
  WriteName("Unsaved");
  log.Clear();
  // The move to the last record goes straight to DAO: no UpdateData, no notification.
  link.AddNew();
  EXPECT_EQ(Notifications(log), (Seq{"RecordAdded", "RecordPositionChanged", "OnReposition", "EditModeChanged"}))
      << log.Text();
  EXPECT_EQ(EditMode(), dbEditAdd);
  EXPECT_FALSE(control->GetInternalDispatch());
  EXPECT_EQ(QueryRows(db, "SELECT Name FROM People WHERE Id = 1"), (Seq{"P1"}));
  control->BtnClick(btCancel);
}

TEST_F(Navigation, LinkAddNewOnAControlWithNothingPending) {
  Open(3);
  // With nothing pending, the link's AddNew gives the same notifications in the same order.
  link.AddNew();
  EXPECT_EQ(Notifications(log), (Seq{"RecordAdded", "RecordPositionChanged", "OnReposition", "EditModeChanged"}))
      << log.Text();
  EXPECT_EQ(EditMode(), dbEditAdd);
  EXPECT_FALSE(control->GetInternalDispatch());
}

}  // namespace
}  // namespace korvane::test
