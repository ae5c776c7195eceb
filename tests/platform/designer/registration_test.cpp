// Editor registrations and their lookup, palette pages, modules and the inspector's
// property list for one or several selected components.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "designer/default_editors.h"
#include "designer/registration.h"
#include "widgets.h"

namespace designer::testing {
namespace {

// Editors that only differ by the name the registry knows them under.
class TMarkedProperty : public TStringProperty {
 public:
  using TStringProperty::TStringProperty;
  // Because paMultiSelect is missing here, GetComponentProperties drops any property that uses
  // this editor when several components are selected.
  TPropertyAttributes GetAttributes() const override { return {paValueList}; }  // not multi-select
};

// Each call yields an editor class record that carries the given name, so a lookup's winner can be
// told apart by name alone.
TPropertyEditorClass Marked(const std::string& name) { return EditorClassOf<TMarkedProperty>(name); }

// Returns "(default)" when FindPropertyEditorClass finds no registration, meaning the built-in
// editor for the property's kind applies.
std::string EditorNameFor(const ui::TClassInfo& cls, const std::string& property, const rtl::TObject* instance) {
  const ui::TPropInfo* prop = cls.FindProperty(property);
  EXPECT_NE(prop, nullptr) << property;
  const TPropertyEditorClass* editor = FindPropertyEditorClass(cls, *prop, instance);
  return editor ? editor->name : "(default)";
}

class RegistrationTest : public ::testing::Test {
 protected:
  // The module's bitmap loader returns the bytes of whatever name it is asked for. The palette
  // test therefore sees the exact name passed to it, "TFANCYWIDGET".
  void SetUp() override { module_ = BeginRegistration("Test module", [](std::string_view name) {
      return std::vector<uint8_t>(name.begin(), name.end());  // the name as its "bitmap"
    }); }
  // The registration is closed, then the module is unregistered, so the editors and palette
  // entries a test adds are removed before the next test starts.
  void TearDown() override {
    EndRegistration();
    UnregisterModule(module_);
  }
  int module_ = 0;
};

// Worked cases: Gadget.Caption matches only the registration for any class. Widget.Caption picks
// the named entry over the whole-class one. Fancy.Caption picks FancyString2, because a more
// derived class outranks a property name. Of the two identical TFancyWidget entries, the later one
// wins. Fancy.Width inherits WidgetWidth. Colour is an integer too, but the Width-named entry does
// not apply to it.
TEST_F(RegistrationTest, TheMostDerivedClassThenTheNamedThenTheLaterRegistrationWins) {
  RegisterPropertyEditor(TPropertyType::String(), nullptr, "", Marked("AnyString"));
  RegisterPropertyEditor(TPropertyType::String(), &TWidget::ClassInfo(), "", Marked("WidgetString"));
  RegisterPropertyEditor(TPropertyType::String(), &TWidget::ClassInfo(), "Caption", Marked("WidgetCaption"));
  RegisterPropertyEditor(TPropertyType::String(), &TFancyWidget::ClassInfo(), "", Marked("FancyString1"));
  RegisterPropertyEditor(TPropertyType::String(), &TFancyWidget::ClassInfo(), "", Marked("FancyString2"));
  RegisterPropertyEditor(TPropertyType::Integer(), &TWidget::ClassInfo(), "Width", Marked("WidgetWidth"));
  RegisterPropertyEditor(TPropertyType::Class("TStringList"), &TWidget::ClassInfo(), "", Marked("WidgetLines"));
  // No test class has a property of this class type, so this entry must match none of the cases
  // below.
  RegisterPropertyEditor(TPropertyType::Class("TDAOColumns"), nullptr, "", Marked("Columns"));
  TWidget widget(nullptr);
  TFancyWidget fancy(nullptr);
  TGadget gadget(nullptr);
  struct Case {
    const ui::TClassInfo& cls;
    const rtl::TObject* instance;
    const char* property;
    const char* editor;
  };
  const Case cases[] = {
      {TGadget::ClassInfo(), &gadget, "Caption", "AnyString"},
      {TWidget::ClassInfo(), &widget, "Caption", "WidgetCaption"},
      {TWidget::ClassInfo(), &widget, "Name", "WidgetString"},
      {TFancyWidget::ClassInfo(), &fancy, "Motto", "FancyString2"},
      {TFancyWidget::ClassInfo(), &fancy, "Caption", "FancyString2"},  // more derived beats named
      {TWidget::ClassInfo(), &widget, "Width", "WidgetWidth"},
      {TFancyWidget::ClassInfo(), &fancy, "Width", "WidgetWidth"},
      {TWidget::ClassInfo(), &widget, "Colour", "(default)"},        // named for another property
      {TWidget::ClassInfo(), &widget, "Lines", "WidgetLines"},
      {TWidget::ClassInfo(), &widget, "Shade", "(default)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cls.Name() + "." + c.property);
    EXPECT_EQ(EditorNameFor(c.cls, c.property, c.instance), c.editor);
  }
  // What CreatePropertyEditor makes follows the same choice, and initializes it.
  auto editor = CreatePropertyEditor(nullptr, {&widget}, *TWidget::ClassInfo().FindProperty("Caption"));
  EXPECT_NE(dynamic_cast<TMarkedProperty*>(editor.get()), nullptr);
}

// Registering the same page twice appends to it, and TWidget's second listing adds no new entry.
// Every entry records the open module. A class never registered has an empty bitmap, and a class
// that is not a component is refused.
TEST_F(RegistrationTest, PalettePagesKeepRegistrationOrderAndBitmapsComeFromTheModule) {
  RegisterComponents("Test page", {&TWidget::ClassInfo(), &TGadget::ClassInfo()});
  RegisterComponents("Test page", {&TFancyWidget::ClassInfo(), &TWidget::ClassInfo()});
  std::vector<std::string> names;
  for (const TPalettePage& page : PalettePages()) {
    if (page.name != "Test page") continue;
    for (const TPaletteEntry& e : page.entries) {
      names.push_back(e.componentClass->Name());
      EXPECT_EQ(e.module, module_);
    }
  }
  EXPECT_EQ(names, (std::vector<std::string>{"TWidget", "TGadget", "TFancyWidget"}));
  std::vector<uint8_t> bitmap = PaletteBitmap(TFancyWidget::ClassInfo());
  EXPECT_EQ(std::string(bitmap.begin(), bitmap.end()), "TFANCYWIDGET");
  EXPECT_TRUE(PaletteBitmap(ui::TComponent::ClassInfo()).empty());
  EXPECT_THROW(RegisterComponents("Test page", {&ui::TPersistent::ClassInfo()}), EPropertyError);
}

// Plain TEST, not the fixture, so it opens and closes its own modules. The TGadget page is
// registered outside any module and is left in place. Unregistering First removes its Caption
// editor and its TWidget entry, but keeps "Shared page" while Second's TFancyWidget entry is on
// it. Unregistering Second then removes both of its pages.
TEST(RegistrationModules, UnregisteringAModuleTakesBackOnlyItsOwnRegistrations) {
  // The designer's own registration, outside any module, stays.
  RegisterComponents("Designer test own", {&TGadget::ClassInfo()});
  int first = BeginRegistration("First");
  RegisterComponents("Shared page", {&TWidget::ClassInfo()});
  RegisterPropertyEditor(TPropertyType::String(), &TWidget::ClassInfo(), "Caption", Marked("FirstCaption"));
  EndRegistration();
  int second = BeginRegistration("Second");
  RegisterComponents("Shared page", {&TFancyWidget::ClassInfo()});
  RegisterComponents("Second only", {&TFancyWidget::ClassInfo()});
  EndRegistration();

  auto pageNames = [] {
    std::vector<std::string> names;
    for (const TPalettePage& p : PalettePages()) names.push_back(p.name);
    return names;
  };
  TWidget widget(nullptr);
  EXPECT_EQ(EditorNameFor(TWidget::ClassInfo(), "Caption", &widget), "FirstCaption");
  UnregisterModule(first);
  EXPECT_EQ(EditorNameFor(TWidget::ClassInfo(), "Caption", &widget), "(default)");
  auto names = pageNames();
  EXPECT_NE(std::find(names.begin(), names.end(), "Shared page"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "Designer test own"), names.end());
  for (const TPalettePage& p : PalettePages()) {
    if (p.name == "Shared page") {
      ASSERT_EQ(p.entries.size(), 1u);
      EXPECT_EQ(p.entries[0].componentClass, &TFancyWidget::ClassInfo());
    }
  }
  UnregisterModule(second);
  names = pageNames();
  EXPECT_EQ(std::find(names.begin(), names.end(), "Shared page"), names.end());
  EXPECT_EQ(std::find(names.begin(), names.end(), "Second only"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "Designer test own"), names.end());
}

// Passes no designer; only the names of the editors returned are kept, in the order
// GetComponentProperties gives them.
std::vector<std::string> PropertyNames(const std::vector<ui::TPersistent*>& selection) {
  std::vector<std::string> names;
  for (const auto& editor : GetComponentProperties(nullptr, selection)) names.push_back(editor->GetName());
  return names;
}

// One widget lists every property of TWidget's class info in its order. Several components drop
// Name. Mixing TWidget with TFancyWidget keeps TWidget's list, since the widget has no Motto. The
// single-select Caption editor is removed again at TearDown with the fixture's module. TWidget and
// TGadget share only Tag.
TEST_F(RegistrationTest, TheInspectorListsWhatTheSelectionHasInCommon) {
  TWidget a(nullptr);
  TWidget b(nullptr);
  TFancyWidget fancy(nullptr);
  TGadget gadget(nullptr);
  std::vector<std::string> all;
  for (const ui::TPropInfo* p : TWidget::ClassInfo().Properties()) all.push_back(p->name);
  EXPECT_EQ(PropertyNames({&a}), all);

  // Several components: no Name (names are unique), and only multi-select editors.
  std::vector<std::string> shared;
  for (const std::string& n : all) {
    if (n != "Name") shared.push_back(n);
  }
  EXPECT_EQ(PropertyNames({&a, &b}), shared);
  EXPECT_EQ(PropertyNames({&a, &fancy}), shared);
  RegisterPropertyEditor(TPropertyType::String(), &TWidget::ClassInfo(), "Caption", Marked("SingleOnly"));
  std::vector<std::string> withoutCaption;
  for (const std::string& n : shared) {
    if (n != "Caption") withoutCaption.push_back(n);
  }
  EXPECT_EQ(PropertyNames({&a, &b}), withoutCaption);
  // Two classes that each declare a Caption share only what their common ancestor has.
  EXPECT_EQ(PropertyNames({&a, &gadget}), (std::vector<std::string>{"Tag"}));

  // An edit through the common editor reaches every selected object.
  auto editors = GetComponentProperties(nullptr, {&a, &fancy});
  for (auto& e : editors) {
    if (e->GetName() == "Width") e->SetValue("31");
  }
  EXPECT_EQ(a.width, 31);
  EXPECT_EQ(fancy.width, 31);
}

}  // namespace
}  // namespace designer::testing
