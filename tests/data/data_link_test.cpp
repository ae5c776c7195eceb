// The data-link protocol: attachment, the field link's binding by name, the
// edit-started flag deciding who takes part in UpdateData and CancelUpdate, Edit on
// empty recordsets, AddNew on an inactive link, and the read-only rule.
#include <gtest/gtest.h>

#include "DataTestSupport.h"
#include "engine/Dao.h"
#include "engine/DaoConst.h"

namespace korvane::test {
namespace {

using Seq = std::vector<std::string>;

using DataLink = PeopleControlTest;

// Attaching to a control that is already active brings the new link up to date with one
// ActiveChanged and one RecordPositionChanged, each logged as a dot entry and then a colon entry.
// The link that was already attached gets nothing. Detaching sends B a single ActiveChanged,
// clears its control and leaves one link on the control.
TEST_F(DataLink, AttachingToAnActiveControlSendsActiveChangedThenPositionToThatLinkOnly) {
  RecordingLink first("A", log);
  first.SetDAOData(control.get());
  control->SetActive(true);
  // The log is cleared after activation so that only the events caused by attaching the second
  // link are compared.
  log.Clear();
  RecordingLink second("B", log);
  second.SetDAOData(control.get());
  EXPECT_EQ(log.entries, (Seq{"B.ActiveChanged", "B:OnActiveChanged", "B.RecordPositionChanged",
                              "B:OnRecordPositionChanged"}));
  log.Clear();
  second.SetDAOData(nullptr);
  EXPECT_EQ(log.entries, (Seq{"B.ActiveChanged", "B:OnActiveChanged"}));
  EXPECT_EQ(second.GetDAOData(), nullptr);
  EXPECT_EQ(control->LinkCount(), 1);
  first.SetDAOData(nullptr);
}

// With the control inactive, neither attaching nor detaching logs any entry, so the attach
// notifications depend on the control being active.
TEST_F(DataLink, AttachingToAnInactiveControlSendsNothing) {
  RecordingLink link("A", log);
  link.SetDAOData(control.get());
  link.SetDAOData(nullptr);
  EXPECT_TRUE(log.entries.empty()) << log.Text();
}

// Setting the same control again is not skipped. The first ActiveChanged pair comes from the
// detach, and the second pair plus RecordPositionChanged come from the new attach. The count of 1
// shows the link is not registered twice.
TEST_F(DataLink, SettingTheSameControlAgainDetachesAndReattaches) {
  RecordingLink link("A", log);
  link.SetDAOData(control.get());
  control->SetActive(true);
  log.Clear();
  link.SetDAOData(control.get());
  EXPECT_EQ(log.entries, (Seq{"A.ActiveChanged", "A:OnActiveChanged", "A.ActiveChanged", "A:OnActiveChanged",
                              "A.RecordPositionChanged", "A:OnRecordPositionChanged"}));
  EXPECT_EQ(control->LinkCount(), 1);
  link.SetDAOData(nullptr);
}

// A link with no control answers every query with a default: inactive, not read-only, empty, a
// null recordset, and false from Edit.
TEST_F(DataLink, DetachedLinkAnswersSafely) {
  TDAODataLink link;
  EXPECT_FALSE(link.GetActive());
  EXPECT_FALSE(link.GetInternalDispatch());
  EXPECT_TRUE(link.GetRecordset().IsNull());
  EXPECT_FALSE(link.GetReadOnly());
  EXPECT_TRUE(link.GetIsEmpty());
  EXPECT_FALSE(link.Edit());
  // This call must return without throwing, because there is no control to change.
  link.SetInternalDispatch(true);  // nothing to switch
}

// The link is attached, but the control was never activated, so AddNew throws and the message must
// match this exact text.
TEST_F(DataLink, AddNewOnAnInactiveLinkFailsWithTheLinkMessage) {
  TDAODataLink link;
  link.SetDAOData(control.get());
  try {
    link.AddNew();
    FAIL() << "no error";
  } catch (const EKorvaneError& e) {
    EXPECT_EQ(e.Message(), "DAODataLink not active");
  }
  // After the throw, the control's internal dispatch flag is still false.
  EXPECT_FALSE(control->GetInternalDispatch());
  link.SetDAOData(nullptr);
}

// E and silent both start an edit, while W only watches. silent has no handlers, so it never logs,
// yet its edit-started flag is still checked before and after the update.
TEST_F(DataLink, UpdateDataAndCancelUpdateReachOnlyLinksThatStartedAnEdit) {
  RecordingLink editing("E", log);
  RecordingLink watching("W", log);
  TDAODataLink silent;  // no handlers at all
  editing.SetDAOData(control.get());
  watching.SetDAOData(control.get());
  silent.SetDAOData(control.get());
  control->SetActive(true);
  ASSERT_TRUE(editing.Edit());
  ASSERT_TRUE(silent.Edit());
  EXPECT_TRUE(silent.GetEditStarted());
  log.Clear();
  // The expected log shows that UpdateData reaches W only as a dot entry, with no handler entry,
  // while E gets both. RecordValuesChanged and EditModeChanged then reach both logging links with
  // their handler entries.
  control->BtnClick(btUpdate);
  EXPECT_EQ(log.entries,
            (Seq{"E.UpdateData", "E:OnUpdateData", "W.UpdateData", "E.RecordValuesChanged",
                 "E:OnRecordValuesChanged", "W.RecordValuesChanged", "W:OnRecordValuesChanged",
                 "E.EditModeChanged", "E:OnEditModeChanged", "W.EditModeChanged", "W:OnEditModeChanged"}))
      << log.Text();
  // The update clears the edit-started flag on every link that had set it, including silent.
  EXPECT_FALSE(editing.GetEditStarted());
  EXPECT_FALSE(silent.GetEditStarted());

  // This time only E starts an edit. The cancel follows the same rule as the update: W's
  // CancelUpdate dot entry is not followed by its handler entry.
  ASSERT_TRUE(editing.Edit());
  log.Clear();
  control->BtnClick(btCancel);
  EXPECT_EQ(log.entries[0], "E.CancelUpdate");
  EXPECT_EQ(log.entries[1], "E:OnCancelUpdate");
  EXPECT_EQ(log.entries[2], "W.CancelUpdate");
  // Only the first four entries are pinned down; the entries after them are not compared here.
  EXPECT_NE(log.entries[3], "W:OnCancelUpdate");
  editing.SetDAOData(nullptr);
  watching.SetDAOData(nullptr);
  silent.SetDAOData(nullptr);
}

// The record source "Empty" gives a recordset with no records, so Edit is refused and the flag
// stays clear. After the Add button, the same call succeeds.
TEST_F(DataLink, EditOnAnEmptyRecordsetIsRefusedExceptWhileAdding) {
  control->SetRecordSource("Empty");
  RecordingLink link("A", log);
  link.SetDAOData(control.get());
  control->SetActive(true);
  EXPECT_FALSE(link.Edit());
  EXPECT_FALSE(link.GetEditStarted());
  control->BtnClick(btAdd);
  EXPECT_TRUE(link.Edit());
  EXPECT_TRUE(link.GetEditStarted());
  EXPECT_FALSE(control->GetInternalDispatch());
  link.SetDAOData(nullptr);
}

// The first Edit broadcasts one EditModeChanged to both links. The second Edit, made while the
// recordset is already in edit mode, adds no entries.
TEST_F(DataLink, EditStartsTheRecordsetEditOnce) {
  RecordingLink a("A", log);
  RecordingLink b("B", log);
  a.SetDAOData(control.get());
  b.SetDAOData(control.get());
  control->SetActive(true);
  log.Clear();
  ASSERT_TRUE(a.Edit());
  ASSERT_TRUE(b.Edit());  // already editing: no second EditModeChanged
  EXPECT_EQ(log.entries, (Seq{"A.EditModeChanged", "A:OnEditModeChanged", "B.EditModeChanged",
                              "B:OnEditModeChanged"}));
  EXPECT_EQ(control->GetEditMode(), dbEditInProgress);
  a.SetDAOData(nullptr);
  b.SetDAOData(nullptr);
}

// Reset sends RecordValuesChanged to the link it is called on.
TEST_F(DataLink, ResetRaisesRecordValuesChanged) {
  RecordingLink link("A", log);
  link.SetDAOData(control.get());
  control->SetActive(true);
  log.Clear();
  link.Reset();
  EXPECT_EQ(log.entries, (Seq{"A.RecordValuesChanged", "A:OnRecordValuesChanged"}));
  link.SetDAOData(nullptr);
}

// name becomes the test-name suffix, and expected is the read-only answer once the control is
// active.
struct ReadOnlyCase {
  const char* name;
  bool readOnly;
  int options;
  int recordsetType;
  bool expected;
};

class LinkReadOnly : public DataLink, public ::testing::WithParamInterface<ReadOnlyCase> {};

TEST_P(LinkReadOnly, FollowsTheControlsSettings) {
  const auto& c = GetParam();
  TDAODataLink link;
  link.SetDAOData(control.get());
  control->SetReadOnly(c.readOnly);
  control->SetOptions(c.options);
  control->SetRecordsetType(c.recordsetType);
  // Before activation the link reports not read-only, whatever the settings.
  EXPECT_FALSE(link.GetReadOnly());  // inactive: never read-only
  control->SetActive(true);
  EXPECT_EQ(link.GetReadOnly(), c.expected);
  link.SetDAOData(nullptr);
}

// Each case changes one setting from Writable: the read-only flag, dbReadOnly OR'd into options,
// or a snapshot recordset type. Any one of them alone makes the link read-only.
INSTANTIATE_TEST_SUITE_P(Settings, LinkReadOnly,
                         ::testing::Values(ReadOnlyCase{"Writable", false, 32, dbOpenDynaset, false},
                                           ReadOnlyCase{"ReadOnlyDatabase", true, 32, dbOpenDynaset, true},
                                           ReadOnlyCase{"ReadOnlyOption", false, 32 | dbReadOnly, dbOpenDynaset, true},
                                           ReadOnlyCase{"Snapshot", false, 32, dbOpenSnapshot, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------- field links

TEST_F(DataLink, FieldLinkWithoutAFieldNameNeverBecomesActive) {
  // Without a field name the link never binds, so activation and navigation log nothing and the
  // value stays null.
  RecordingFieldLink link("F", log);
  link.SetDAOData(control.get());
  control->SetActive(true);
  control->BtnClick(btNext);
  EXPECT_FALSE(link.GetActive());
  EXPECT_TRUE(log.entries.empty()) << log.Text();
  EXPECT_TRUE(link.GetFieldValue().IsNull());
  link.SetDAOData(nullptr);
}

// RecordingFieldLink logs only handler entries. The two position entries come from activation
// landing on P1 and from the Last button moving to P3.
TEST_F(DataLink, FieldLinkReadsItsFieldAndFollowsTheRecord) {
  RecordingFieldLink link("F", log);
  link.SetFieldName("Name");
  link.SetDAOData(control.get());
  EXPECT_TRUE(link.GetFieldValue().IsNull());
  control->SetActive(true);
  EXPECT_TRUE(link.GetActive());
  EXPECT_EQ(link.GetFieldValue().AsString(), "P1");
  control->BtnClick(btLast);
  EXPECT_EQ(link.GetFieldValue().AsString(), "P3");
  EXPECT_EQ(log.entries, (Seq{"F:OnActiveChanged", "F:OnRecordPositionChanged", "F:OnRecordPositionChanged"}));
  log.Clear();
  // Deactivating the control unbinds the field as well as deactivating the link.
  control->SetActive(false);
  EXPECT_FALSE(link.GetActive());
  EXPECT_TRUE(link.GetField().IsNull());
  EXPECT_EQ(log.entries, (Seq{"F:OnActiveChanged"}));
  link.SetDAOData(nullptr);
}

// Setting an identical name does nothing. "NAME" differs only in case but still rebinds: it
// unbinds, binds again and moves to the current record. The value P1 shows that the lookup still
// finds the Name field.
TEST_F(DataLink, FieldNameChangesRebindOnlyForDifferentText) {
  RecordingFieldLink link("F", log);
  link.SetFieldName("Name");
  link.SetDAOData(control.get());
  control->SetActive(true);
  log.Clear();
  link.SetFieldName("Name");
  EXPECT_TRUE(log.entries.empty()) << log.Text();
  link.SetFieldName("NAME");
  EXPECT_EQ(log.entries, (Seq{"F:OnActiveChanged", "F:OnActiveChanged", "F:OnRecordPositionChanged"}));
  EXPECT_EQ(link.GetFieldName(), "NAME");
  EXPECT_EQ(link.GetFieldValue().AsString(), "P1");
  log.Clear();
  // An empty name unbinds the link, giving one ActiveChanged.
  link.SetFieldName("");
  EXPECT_FALSE(link.GetActive());
  EXPECT_EQ(log.entries, (Seq{"F:OnActiveChanged"}));
  link.SetDAOData(nullptr);
}

// An unknown field name throws EOleException and leaves no trace: the link is inactive, the
// dispatch flag is false and nothing is logged.
TEST_F(DataLink, FieldLinkToAMissingFieldFailsAndStaysInactive) {
  RecordingFieldLink link("F", log);
  link.SetDAOData(control.get());
  control->SetActive(true);
  EXPECT_THROW(link.SetFieldName("NoSuchField"), rtl::EOleException);
  EXPECT_FALSE(link.GetActive());
  EXPECT_FALSE(control->GetInternalDispatch());
  EXPECT_TRUE(log.entries.empty()) << log.Text();
  link.SetDAOData(nullptr);
}

// The unbound link's Edit returns false, and its Reset and the cancel broadcast log nothing, so
// only F's entries appear.
TEST_F(DataLink, FieldLinkIgnoresNotificationsWhileNotBound) {
  RecordingFieldLink bound("F", log);
  RecordingFieldLink unbound("U", log);
  bound.SetFieldName("Name");
  bound.SetDAOData(control.get());
  unbound.SetDAOData(control.get());
  control->SetActive(true);
  ASSERT_TRUE(bound.Edit());
  ASSERT_FALSE(unbound.Edit());
  log.Clear();
  control->BtnClick(btCancel);
  EXPECT_EQ(log.entries, (Seq{"F:OnCancelUpdate", "F:OnEditModeChanged", "F:OnRecordPositionChanged"}));
  log.Clear();
  bound.Reset();
  unbound.Reset();
  EXPECT_EQ(log.entries, (Seq{"F:OnRecordValuesChanged"}));
  bound.SetDAOData(nullptr);
  unbound.SetDAOData(nullptr);
}

// On an empty recordset a named field link is still active, but its value is null.
TEST_F(DataLink, FieldValueIsNullOnAnEmptyRecordset) {
  control->SetRecordSource("Empty");
  TDAOFieldDataLink link;
  link.SetFieldName("Name");
  link.SetDAOData(control.get());
  control->SetActive(true);
  EXPECT_TRUE(link.GetActive());
  EXPECT_TRUE(link.GetFieldValue().IsNull());
  link.SetDAOData(nullptr);
}

// Resetting the pointer destroys the control. The control detaches its link first, sending one
// ActiveChanged and clearing the link's control pointer.
TEST_F(DataLink, DestroyedControlDetachesItsLinks) {
  RecordingLink link("A", log);
  link.SetDAOData(control.get());
  control->SetActive(true);
  log.Clear();
  control.reset();
  EXPECT_EQ(link.GetDAOData(), nullptr);
  EXPECT_EQ(log.entries, (Seq{"A.ActiveChanged", "A:OnActiveChanged"}));
}

// Leaving the inner scope destroys the link, and the control's link count drops back to 0.
TEST_F(DataLink, DestroyedLinkLeavesItsControl) {
  {
    RecordingLink link("A", log);
    link.SetDAOData(control.get());
    EXPECT_EQ(control->LinkCount(), 1);
  }
  EXPECT_EQ(control->LinkCount(), 0);
}

}  // namespace
}  // namespace korvane::test
