// The package's designer registration, as the designer sees it: load libkorvane.so
// with the platform's package loader, call its registration entry point, read the
// palette and ask for the editors; unloading the package takes it all back.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "designer/registration.h"
#include "rtl/dispatch.h"
#include "rtl/packages.h"
#include "ui/core/component.h"
#include "ui/graphics/bmp_codec.h"

namespace {

// The palette page is compared against this array in order, so a reordering here must match the
// registration.
const char* const kPaletteClasses[] = {
    "TDAOData",     "TDaoWorkspace", "TDAOCheckBox",      "TDAOEdit",           "TDAOLabel",    "TDAOMemo",
    "TDAOImage",    "TDAOPanel",     "TDAOListBox",       "TDAOComboBox",       "TDAORadioGroup", "TDAORichEdit",
    "TDAOCalendar", "TDAOGrid",      "TDAOLookupListBox", "TDAOLookupComboBox",
};

// One row: a palette class, one of its properties, and the editor class name expected to serve it.
struct EditorCase {
  const char* componentClass;
  const char* property;
  const char* editor;
};

// Which editor serves which property of which palette class.
const EditorCase kEditors[] = {
    {"TDAOData", "About", "TDAOAboutProperty"},
    {"TDAOData", "BOFAction", "TBOFActionProperty"},
    {"TDAOData", "EOFAction", "TEOFActionProperty"},
    {"TDAOData", "RecordsetType", "TRecordsetTypeProperty"},
    {"TDAOData", "DatabaseName", "TDatabaseNameProperty"},
    {"TDAOData", "Connect", "TDAOConnectProperty"},
    {"TDAOData", "RecordSource", "TDAORecordsourceProperty"},
    {"TDAOCheckBox", "DataFieldName", "TDataFieldNameProperty"},
    {"TDAOEdit", "DataFieldName", "TDataFieldNameProperty"},
    {"TDAOLabel", "DataFieldName", "TDataFieldNameProperty"},
    {"TDAOMemo", "DataFieldName", "TDataFieldNameProperty"},
    {"TDAOImage", "DataFieldName", "TDataFieldNameProperty"},
    {"TDAOPanel", "DataFieldName", "TDataFieldNameProperty"},
    {"TDAOListBox", "DataFieldName", "TDataFieldNameProperty"},
    {"TDAOComboBox", "DataFieldName", "TDataFieldNameProperty"},
    {"TDAORadioGroup", "DataFieldName", "TDataFieldNameProperty"},
    {"TDAORichEdit", "DataFieldName", "TDataFieldNameProperty"},
    {"TDAOCalendar", "DataFieldName", "TDataFieldNameProperty"},
    {"TDAOGrid", "Columns", "TDAOColumnsPropertyEditor"},
    {"TDAOLookupListBox", "DataFieldName", "TDataFieldNameProperty"},
    {"TDAOLookupListBox", "KeyFieldName", "TListFieldNameProperty"},
    {"TDAOLookupListBox", "ListFieldName", "TListFieldNameProperty"},
    {"TDAOLookupComboBox", "DataFieldName", "TDataFieldNameProperty"},
    {"TDAOLookupComboBox", "KeyFieldName", "TListFieldNameProperty"},
    {"TDAOLookupComboBox", "ListFieldName", "TListFieldNameProperty"},
};

// The named page of the palette as it stands, if there is one.
std::optional<designer::TPalettePage> FindPage(const std::string& name) {
  // The page is returned by value, so the caller holds a copy that later registrations or an
  // unload do not change.
  for (auto& p : designer::PalettePages()) {
    if (p.name == name) return p;
  }
  return std::nullopt;
}

class PackageRegistration : public ::testing::Test {
 protected:
  void SetUp() override {
    // The dispatch procedure is saved before loading, so a test can check that registering
    // replaces it and unloading restores it.
    defaultDispatch_ = rtl::VarDispProc;
    module_ = rtl::LoadPackage(KORVANE_PACKAGE_PATH);
    ASSERT_NE(module_, nullptr);
    // The entry point is found by symbol name in the loaded module; without it the test stops
    // here.
    registerPackage_ = reinterpret_cast<void (*)()>(dlsym(module_, "KorvanePackageRegister"));
    ASSERT_NE(registerPackage_, nullptr) << "the package has no registration entry point";
  }
  void TearDown() override {
    // Unload sets module_ to null, so a test that already unloaded is not unloaded a second time
    // here.
    if (module_) rtl::UnloadPackage(module_);
  }
  void Unload() {
    rtl::UnloadPackage(module_);
    module_ = nullptr;
  }
  // Looks the class up on the "Korvane" page by name and returns nullptr if the page or class is
  // absent, so it only finds anything after registerPackage_ has run.
  const ui::TClassInfo* PaletteClass(const std::string& name) {
    std::optional<designer::TPalettePage> page = FindPage("Korvane");
    if (!page) return nullptr;
    for (const auto& e : page->entries) {
      if (e.componentClass->Name() == name) return e.componentClass;
    }
    return nullptr;
  }

  rtl::TVarDispProc defaultDispatch_ = nullptr;
  rtl::HModule module_ = nullptr;
  void (*registerPackage_)() = nullptr;
};

// The page must not exist before registering. Afterwards every entry comes from the same module as
// the first and has a 24 by 24, 4-bit bitmap. A second registration leaves the count at sixteen.
TEST_F(PackageRegistration, ThePalettePageListsTheSixteenClassesInOrderWithTheirBitmaps) {
  ASSERT_FALSE(FindPage("Korvane").has_value());
  registerPackage_();
  std::optional<designer::TPalettePage> page = FindPage("Korvane");
  ASSERT_TRUE(page.has_value());
  std::vector<std::string> names;
  for (const auto& e : page->entries) names.push_back(e.componentClass->Name());
  EXPECT_EQ(names, std::vector<std::string>(std::begin(kPaletteClasses), std::end(kPaletteClasses)));
  for (const auto& e : page->entries) {
    EXPECT_EQ(e.module, page->entries.front().module);
    EXPECT_TRUE(e.componentClass->IsComponentClass());
    std::vector<uint8_t> bmp = designer::PaletteBitmap(*e.componentClass);
    ASSERT_FALSE(bmp.empty()) << e.componentClass->Name();
    ui::TBmpImage image = ui::DecodeBmp(bmp.data(), bmp.size());
    EXPECT_EQ(image.width, 24) << e.componentClass->Name();
    EXPECT_EQ(image.height, 24) << e.componentClass->Name();
    EXPECT_EQ(image.bitsPerPixel, 4) << e.componentClass->Name();
  }
  // Registering again adds nothing.
  registerPackage_();
  EXPECT_EQ(FindPage("Korvane")->entries.size(), std::size(kPaletteClasses));
}

// For each row, a fresh instance is made. The editor class is looked up by class, property and
// instance, then an editor is created for that instance. The type name is searched for the class
// name as a substring, since typeid names may carry extra characters.
TEST_F(PackageRegistration, EveryRegisteredEditorAnswersForItsProperty) {
  registerPackage_();
  for (const EditorCase& c : kEditors) {
    SCOPED_TRACE(std::string(c.componentClass) + "." + c.property);
    const ui::TClassInfo* cls = PaletteClass(c.componentClass);
    ASSERT_NE(cls, nullptr);
    std::unique_ptr<ui::TComponent> instance(cls->CreateComponent(nullptr));
    const ui::TPropInfo* prop = cls->FindProperty(c.property);
    ASSERT_NE(prop, nullptr);
    const designer::TPropertyEditorClass* found = designer::FindPropertyEditorClass(*cls, *prop, instance.get());
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->name, c.editor);
    std::unique_ptr<designer::TPropertyEditor> editor =
        designer::CreatePropertyEditor(nullptr, {instance.get()}, *prop);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->GetComponent(0), instance.get());
    // The editor made is of the registered class (its type name holds the class name).
    const std::type_info& made = typeid(*editor);
    EXPECT_NE(std::string(made.name()).find(c.editor), std::string::npos) << made.name();
  }
}

// On a new control, About is shown as "(About)" with an empty value, and RecordsetType shows "2 -
// dbOpenDynaset".
TEST_F(PackageRegistration, TheAboutEntryIsShownUnderItsOwnName) {
  registerPackage_();
  const ui::TClassInfo* cls = PaletteClass("TDAOData");
  ASSERT_NE(cls, nullptr);
  std::unique_ptr<ui::TComponent> control(cls->CreateComponent(nullptr));
  auto editor = designer::CreatePropertyEditor(nullptr, {control.get()}, *cls->FindProperty("About"));
  EXPECT_EQ(editor->GetName(), "(About)");
  EXPECT_EQ(editor->GetValue(), "");
  auto type = designer::CreatePropertyEditor(nullptr, {control.get()}, *cls->FindProperty("RecordsetType"));
  EXPECT_EQ(type->GetValue(), "2 - dbOpenDynaset");
}

// The names the inspector shows for a selection.
std::vector<std::string> InspectorNames(const std::vector<ui::TPersistent*>& selection) {
  std::vector<std::string> names;
  for (const auto& editor : designer::GetComponentProperties(nullptr, selection)) names.push_back(editor->GetName());
  return names;
}

bool Lists(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// For one control, About is listed under "(About)" and never under its own name. For two controls,
// only editors that accept several components stay, so (About), Connect and DatabaseName drop out.
TEST_F(PackageRegistration, TheInspectorKeepsOnlyMultiSelectEditorsForSeveralControls) {
  registerPackage_();
  const ui::TClassInfo* cls = PaletteClass("TDAOData");
  ASSERT_NE(cls, nullptr);
  std::unique_ptr<ui::TComponent> first(cls->CreateComponent(nullptr));
  std::unique_ptr<ui::TComponent> second(cls->CreateComponent(nullptr));
  std::vector<std::string> one = InspectorNames({first.get()});
  for (const char* name : {"(About)", "BOFAction", "Connect", "DatabaseName", "RecordSource", "RecordsetType"}) {
    EXPECT_TRUE(Lists(one, name)) << name;
  }
  EXPECT_FALSE(Lists(one, "About"));
  std::vector<std::string> both = InspectorNames({first.get(), second.get()});
  for (const char* name : {"BOFAction", "EOFAction", "RecordSource", "RecordsetType"}) {
    EXPECT_TRUE(Lists(both, name)) << name;
  }
  for (const char* name : {"(About)", "Connect", "DatabaseName"}) EXPECT_FALSE(Lists(both, name)) << name;
}

// Registering replaces VarDispProc, and unloading both removes the page and restores the saved
// procedure.
TEST_F(PackageRegistration, UnloadingThePackageTakesTheRegistrationsBack) {
  registerPackage_();
  ASSERT_TRUE(FindPage("Korvane").has_value());
  EXPECT_NE(rtl::VarDispProc, defaultDispatch_);
  Unload();
  EXPECT_FALSE(FindPage("Korvane").has_value());
  EXPECT_EQ(rtl::VarDispProc, defaultDispatch_);
  // Loaded again, the package registers afresh.
  module_ = rtl::LoadPackage(KORVANE_PACKAGE_PATH);
  auto again = reinterpret_cast<void (*)()>(dlsym(module_, "KorvanePackageRegister"));
  ASSERT_NE(again, nullptr);
  again();
  std::optional<designer::TPalettePage> page = FindPage("Korvane");
  ASSERT_TRUE(page.has_value());
  EXPECT_EQ(page->entries.size(), std::size(kPaletteClasses));
}

}  // namespace
