// The engine as an automation server: both class identifiers through the class
// registration file and in-process, Version, the interfaces answered, and the
// recordset dispatch identifiers the data control's interception relies on.
#include <algorithm>
#include <map>

#include "daoengine/automation_objects.h"
#include "daoengine/class_factory.h"
#include "daoengine/dispatch_ids.h"
#include "engine_fixture.h"
#include "rtl/comobj.h"

namespace daoengine::testing {
namespace {

// Adds nothing to EngineTest; it only groups these cases.
class DaoRegistrationTest : public EngineTest {};

TEST_F(DaoRegistrationTest, BothClassesLoadThroughTheRegistrationFile) {
  // Without the in-process registration and after a reload, both classes must load through the
  // file named by KORVANE_CLASS_REGISTRY. RegisterEngineClasses at the end puts the in-process
  // registration back for later tests.
  UnregisterEngineClasses();
  rtl::ReloadClassRegistry();
  ASSERT_NE(std::getenv("KORVANE_CLASS_REGISTRY"), nullptr);
  rtl::Variant e35(rtl::CreateComObject(CLSID_DBEngine35, IID_DBEngine35));
  rtl::Variant e30(rtl::CreateComObject(CLSID_DBEngine30, IID_DBEngine30));
  EXPECT_EQ(e35.Get("Version").AsString(), "3.5");
  EXPECT_EQ(e30.Get("Version").AsString(), "3.0");
  void* out = nullptr;
  // The 3.0 class does not answer the 3.5 interface, and the out pointer stays null.
  EXPECT_EQ(rtl::CoCreateInstance(CLSID_DBEngine30, IID_DBEngine35, &out), rtl::E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
  RegisterEngineClasses();
}

TEST_F(DaoRegistrationTest, EntryPointAnswersOnlyItsClasses) {
  void* out = nullptr;
  // An identifier that belongs to neither engine class gets CLASS_E_CLASSNOTAVAILABLE.
  EXPECT_EQ(KorvaneDllGetClassObject(rtl::GUID::Parse("{11111111-2222-3333-4444-555555555555}"), rtl::IID_IDispatch, &out),
            rtl::CLASS_E_CLASSNOTAVAILABLE);
  ASSERT_EQ(KorvaneDllGetClassObject(CLSID_DBEngine35, rtl::IID_IDispatch, &out), rtl::S_OK);
  rtl::DispatchPtr engine(static_cast<rtl::IDispatch*>(out), false);
  EXPECT_EQ(rtl::Variant(engine).Get("Version").AsString(), "3.5");
}

TEST_F(DaoRegistrationTest, RecordsetIdentifiersMatchTheInterceptionTable) {
  // These members share the same identifier in both versions; only Update, CancelUpdate and Move
  // differ by version.
  const std::map<std::string, int> common = {
      {"Bookmark", 102},   {"PercentPosition", 123}, {"AbsolutePosition", 124}, {"AddNew", 132},
      {"Close", 133},      {"Delete", 135},          {"Edit", 136},             {"FindFirst", 137},
      {"FindLast", 138},   {"FindNext", 139},        {"FindPrevious", 140},     {"MoveFirst", 141},
      {"MoveLast", 142},   {"MoveNext", 143},        {"MovePrevious", 144},     {"Requery", 145}};
  for (bool dao35 : {false, true}) {
    SCOPED_TRACE(dao35 ? "3.5" : "3.0");
    auto ids = RecordsetMemberIds(dao35 ? EngineVersion::Dao35 : EngineVersion::Dao30);
    std::map<std::string, int> byName(ids.begin(), ids.end());
    for (const auto& [name, id] : common) EXPECT_EQ(byName[name], id) << name;
    EXPECT_EQ(byName["Update"], dao35 ? 168 : 146);
    EXPECT_EQ(byName["CancelUpdate"], dao35 ? 167 : 131);
    EXPECT_EQ(byName["Move"], dao35 ? 169 : 149);
    // Every other member stays outside the identifiers the interception knows, and no two share one.
    std::vector<int> seen;
    for (const auto& [name, id] : ids) {
      bool known = common.count(name) || name == "Update" || name == "CancelUpdate" || name == "Move";
      bool reserved = std::find(dispid::kIntercepted.begin(), dispid::kIntercepted.end(), id) != dispid::kIntercepted.end();
      EXPECT_EQ(known, reserved) << name << " " << id;
      EXPECT_EQ(std::count(seen.begin(), seen.end(), id), 0) << name;
      seen.push_back(id);
    }
  }
  // The late-bound lookup gives the same identifiers.
  std::string p = MakeDatabase("ids.db", "CREATE TABLE t (a)");
  rtl::Variant rs = Engine(true).Call("OpenDatabase", p, false, false, "").Call("OpenRecordset", "t");
  std::vector<rtl::DispId> got;
  rtl::IDispatch* target = rtl::DispatchOf(rs);
  // Name lookup ignores case. UPDATE resolving to 168, the 3.5 number, shows that this recordset
  // answers as 3.5.
  ASSERT_EQ(target->GetIDsOfNames(rtl::IID_NULL, {"movenext"}, 0, got), rtl::S_OK);
  EXPECT_EQ(got[0], 143);
  ASSERT_EQ(target->GetIDsOfNames(rtl::IID_NULL, {"UPDATE"}, 0, got), rtl::S_OK);
  EXPECT_EQ(got[0], 168);
}

TEST_F(DaoRegistrationTest, ObjectsAreReleasedWithTheirLastReference) {
  // Every object made in the block must be released once its Variants leave scope, bringing the
  // live count back to its earlier value.
  long before = rtl::LiveAutomationObjects();
  {
    std::string p = MakeDatabase("rel.db", "CREATE TABLE t (a); INSERT INTO t VALUES (1);");
    rtl::Variant e = Engine();
    rtl::Variant rs = e.Call("OpenDatabase", p, false, false, "").Call("OpenRecordset", "t");
    rtl::Variant f = rs.Get("Fields", 0);
    EXPECT_EQ(f.Get("Value").AsInteger(), 1);
    EXPECT_GT(rtl::LiveAutomationObjects(), before);
  }
  EXPECT_EQ(rtl::LiveAutomationObjects(), before);
}

}  // namespace
}  // namespace daoengine::testing
