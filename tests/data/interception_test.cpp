// The interception routine and the identifier table: installation and removal with
// the unit, the version-dependent identifiers 167-169, and calls on other objects.
#include <gtest/gtest.h>

#include "DataTestSupport.h"
#include "engine/Dao.h"
#include "rtl/automation.h"

namespace korvane::test {
namespace {

using Seq = std::vector<std::string>;

// An automation object whose members carry the recordset identifiers that depend
// on the engine version; it records which of them were really invoked.
class VersionedMembers : public rtl::DispatchObject<VersionedMembers> {
 public:
  static const rtl::MemberTable<VersionedMembers>& Members() {
    static const auto t = rtl::MemberTable<VersionedMembers>()
                              .Method("CancelUpdate35", 167, [](VersionedMembers& o, rtl::Args&) { return o.Hit(167); })
                              .Method("Update35", 168, [](VersionedMembers& o, rtl::Args&) { return o.Hit(168); })
                              .Method("Move35", 169, [](VersionedMembers& o, rtl::Args&) { return o.Hit(169); });
    return t;
  }
  rtl::Variant Hit(int id) {
    invoked.push_back(id);
    return rtl::Variant(int32_t{id});
  }
  std::vector<int> invoked;
};

class Interception : public PeopleControlTest {
 protected:
  void SetUp() override {
    PeopleControlTest::SetUp();
    link.SetDAOData(control.get());
    control->SetActive(true);
    control->OnReposition = [this](rtl::TObject*) { log.Add("OnReposition"); };
    log.Clear();
  }
  void TearDown() override { link.SetDAOData(nullptr); }
  // Hands a call of the named member of target to the control, as the routine does
  // for its recordset.
  rtl::Variant Notify(rtl::IDispatch* target, const char* member) {
    rtl::CallDesc desc;
    desc.kind = rtl::DISPATCH_METHOD;
    desc.name = member;
    std::vector<rtl::Variant> params;
    rtl::Variant result(int32_t{-7});
    control->RecordsetNotification(target, desc, rtl::ResolveDispIds(target, desc), params, &result);
    return result;
  }

  RecordingLink link{"L", log};
};

TEST_F(Interception, RoutineIsInstalledForTheWholeProcess) {
  EXPECT_EQ(rtl::VarDispProc, &DAODataVarDispProc);
  ASSERT_NE(RecordsetDispatchLinks(), nullptr);
}

TEST_F(Interception, VersionDependentIdentifiersFollowTheEngineVersion) {
  const bool dao35 = control->GetEngineVersion() == "3.5";
  rtl::DispatchPtr target(new VersionedMembers);
  auto* members = static_cast<VersionedMembers*>(target.get());

  // 167: CancelUpdate on 3.5 (nothing to cancel, the call is replaced); a plain call on 3.0.
  rtl::Variant r = Notify(target.get(), "CancelUpdate35");
  EXPECT_EQ(r.AsInteger(), dao35 ? -7 : 167);
  // 168: Update on 3.5 (nothing pending, replaced); a plain call on 3.0.
  r = Notify(target.get(), "Update35");
  EXPECT_EQ(r.AsInteger(), dao35 ? -7 : 168);
  EXPECT_TRUE(log.entries.empty()) << log.Text();
  // 169: Move on 3.5, made between saving and correcting the position; a plain call on 3.0.
  r = Notify(target.get(), "Move35");
  EXPECT_EQ(r.AsInteger(), 169);
  const Seq expectedLog =
      dao35 ? Seq{"L.RecordPositionChanged", "L:OnRecordPositionChanged", "OnReposition"} : Seq{};
  EXPECT_EQ(log.entries, expectedLog) << log.Text();
  const std::vector<int> expectedCalls = dao35 ? std::vector<int>{169} : std::vector<int>{167, 168, 169};
  EXPECT_EQ(members->invoked, expectedCalls);
}

TEST_F(Interception, CallsOnOtherObjectsPassThrough) {
  // The database and a field are not the recordset: nothing is intercepted.
  EXPECT_EQ(control->GetDatabase().Get("Name").AsString(), db.string());
  control->SetInternalDispatch(true);
  rtl::Variant field = control->GetRecordset().Get("Fields", "Name");
  control->SetInternalDispatch(false);
  EXPECT_EQ(field.Get("Value").AsString(), "P1");
  EXPECT_TRUE(log.entries.empty()) << log.Text();
}

TEST_F(Interception, InactiveControlsRecordsetIsNoLongerIntercepted) {
  rtl::Variant rs = control->GetRecordset();
  control->SetActive(false);
  log.Clear();
  // The closed recordset answers DAO's own error; the control sees nothing.
  EXPECT_THROW(rs.Call("MoveNext"), rtl::EOleException);
  EXPECT_TRUE(log.entries.empty()) << log.Text();
}

TEST(InterceptionUnit, FinalizationRestoresTheSavedRoutine) {
  DAODataFinalization();
  EXPECT_EQ(rtl::VarDispProc, &rtl::DefaultVarDispProc);
  EXPECT_EQ(RecordsetDispatchLinks(), nullptr);
  DAODataInitialization();
  EXPECT_EQ(rtl::VarDispProc, &DAODataVarDispProc);
}

}  // namespace
}  // namespace korvane::test
