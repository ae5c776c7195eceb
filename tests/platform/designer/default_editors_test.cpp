// The default property editors: what the inspector shows, what it accepts, and that a
// refused text changes nothing.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "designer/default_editors.h"
#include "designer/registration.h"
#include "headless_fixture.h"
#include "ui/controls/application.h"
#include "ui/controls/button.h"
#include "ui/controls/form.h"
#include "ui/controls/screen.h"
#include "ui/text/custom_memo.h"
#include "widgets.h"
#include "support/step_driver.h"

namespace designer::testing {
namespace {

// Counts every Modified call so a test can compare the count before and after one SetValue: an
// accepted text must raise it by exactly one, a refused one must leave it alone. GetRoot returns
// the component given at construction; in the fixture that is the form that owns the widgets the
// Buddy test expects to be offered.
class TRecordingDesigner : public IFormDesigner {
 public:
  explicit TRecordingDesigner(ui::TComponent* root) : root_(root) {}
  void Modified() override { ++modified; }
  ui::TComponent* GetRoot() const override { return root_; }
  int modified = 0;

 private:
  ui::TComponent* root_;
};

class EditorsTest : public ::testing::Test {
 protected:
  // designer_ is declared after form_, so it is built second and holds the fixture's form as its
  // root. The widget is created with the form as its owner and is never deleted in this file.
  EditorsTest() : form_(nullptr), designer_(&form_) {
    form_.SetName("Form1");
    widget_ = new TWidget(&form_);
    widget_->SetName("Widget1");
  }

  // With no objects given, the editor targets the fixture's widget alone. The property is looked
  // up on the first object's class, so a call for several objects must put first an object whose
  // class has that property.
  std::unique_ptr<TPropertyEditor> EditorFor(const std::string& property, std::vector<ui::TPersistent*> objects = {}) {
    if (objects.empty()) objects.push_back(widget_);
    const ui::TPropInfo* prop = objects.front()->GetClassInfo().FindProperty(property);
    EXPECT_NE(prop, nullptr) << property;
    return CreatePropertyEditor(&designer_, std::move(objects), *prop);
  }

  // Collects what GetValues reports through its callback, in the order it is reported, so a test
  // can compare the whole list in one check.
  static std::vector<std::string> Values(TPropertyEditor& editor) {
    std::vector<std::string> values;
    editor.GetValues([&](const std::string& v) { values.push_back(v); });
    return values;
  }

  ui::TComponent form_;
  TRecordingDesigner designer_;
  TWidget* widget_;
};

struct AcceptCase {
  const char* property;
  const char* text;
  const char* shown;
};

// Each row gives the text typed and the text the editor must show afterwards. For example, " -7 "
// is trimmed and shown as -7. "shdark" is matched without regard to case. "2" is taken as the
// third ordinal, shNone. A set typed without brackets is shown with them. Caption keeps its spaces
// exactly. "#9" is a character code. "255" is shown by its name from ColourNames, while "12" has
// no name and stays a number. Even the empty texts count as one modification.
TEST_F(EditorsTest, EachKindShowsWhatItAccepted) {
  const AcceptCase cases[] = {
      {"Width", "42", "42"},
      {"Width", " -7 ", "-7"},
      {"Flag", "true", "True"},
      {"Flag", "False", "False"},
      {"Shade", "shdark", "shDark"},
      {"Shade", "2", "shNone"},
      {"Sides", "sdTop, sdRight", "[sdTop, sdRight]"},
      {"Sides", "[]", "[]"},
      {"Caption", " two  words ", " two  words "},
      {"Caption", "", ""},
      {"Accel", "z", "z"},
      {"Accel", "#9", "#9"},
      {"Ratio", "2.5", "2.5"},
      {"Price", "12.34", "12.34"},
      {"Colour", "clRed", "clRed"},
      {"Colour", "255", "clRed"},
      {"Colour", "12", "12"},
      {"OnPoke", "Widget1Poke", "Widget1Poke"},
      {"OnPoke", "", ""},
  };
  for (const AcceptCase& c : cases) {
    SCOPED_TRACE(std::string(c.property) + " <- '" + c.text + "'");
    auto editor = EditorFor(c.property);
    int before = designer_.modified;
    editor->SetValue(c.text);
    EXPECT_EQ(editor->GetValue(), c.shown);
    EXPECT_EQ(designer_.modified, before + 1);
  }
  // Only the last accepted row for each property is left in the widget. That is why these checks
  // see -7, shNone from "2", the tab from "#9" and the plain 12.
  EXPECT_EQ(widget_->width, -7);
  EXPECT_EQ(widget_->shade, shNone);
  EXPECT_EQ(widget_->accel, '\t');
  EXPECT_EQ(widget_->colour, 12);
}

// The text shown after a valid date must parse back to the same stored number, so the editor reads
// dates in the format it displays them in. A day that does not exist must throw and leave that
// number as it was.
TEST_F(EditorsTest, DatesRoundTripThroughTheUsersFormat) {
  auto editor = EditorFor("Stamp");
  editor->SetValue("2024-02-29");
  std::string shown = editor->GetValue();
  EXPECT_EQ(widget_->stamp.value, 45351.0);
  editor->SetValue(shown);  // what is shown is accepted back
  EXPECT_EQ(widget_->stamp.value, 45351.0);
  EXPECT_THROW(editor->SetValue("2024-02-30"), EPropertyError);
  EXPECT_EQ(widget_->stamp.value, 45351.0);
}

struct RefuseCase {
  const char* property;
  const char* text;
};

// Each case reads the shown text and the designer's count before it tries the text. Examples of
// refused input: "shMedium" is not in ShadeInfo, "7" is past the three ordinals, and "sdBack" is
// not a side. "#300" is a code above what a char holds, and "clBlue" is not in ColourNames. "1bad"
// is a name that starts with a digit. Fixed is registered with only a getter.
TEST_F(EditorsTest, RefusedTextRaisesAndKeepsTheValue) {
  const RefuseCase cases[] = {
      {"Width", "abc"}, {"Width", ""},         {"Width", "12x"},   {"Flag", "yes"},     {"Shade", "shMedium"},
      {"Shade", "7"},   {"Sides", "[sdBack]"}, {"Accel", "ab"},    {"Accel", "#300"},   {"Ratio", "x1"},
      {"Colour", "clBlue"}, {"OnPoke", "1bad"}, {"Fixed", "3"},
  };
  for (const RefuseCase& c : cases) {
    SCOPED_TRACE(std::string(c.property) + " <- '" + c.text + "'");
    auto editor = EditorFor(c.property);
    std::string before = editor->GetValue();
    int modified = designer_.modified;
    EXPECT_THROW(editor->SetValue(c.text), EPropertyError);
    EXPECT_EQ(editor->GetValue(), before);
    EXPECT_EQ(designer_.modified, modified);
  }
}

// Shade lists its names in declaration order, and Flag lists False before True. Colour offers the
// ColourNames entries in table order and carries no sort attribute. Lines gets a dialog editor
// that is read-only in place and shows its class name in parentheses. Name does not allow multiple
// selection, while Caption does and has no value list.
TEST_F(EditorsTest, ValueListsAndAttributesFollowTheKind) {
  auto shade = EditorFor("Shade");
  EXPECT_TRUE(shade->GetAttributes().Contains(paValueList));
  EXPECT_EQ(Values(*shade), (std::vector<std::string>{"shLight", "shDark", "shNone"}));
  auto flag = EditorFor("Flag");
  EXPECT_EQ(Values(*flag), (std::vector<std::string>{"False", "True"}));
  // Integers with named values offer the names, and still take other numbers.
  auto colour = EditorFor("Colour");
  EXPECT_TRUE(colour->GetAttributes().Contains(paValueList));
  EXPECT_FALSE(colour->GetAttributes().Contains(paSortList));
  EXPECT_EQ(Values(*colour), (std::vector<std::string>{"clRed", "clBtnFace"}));
  auto lines = EditorFor("Lines");
  EXPECT_NE(dynamic_cast<TStringListProperty*>(lines.get()), nullptr);
  EXPECT_TRUE(lines->GetAttributes().Contains(paDialog));
  EXPECT_TRUE(lines->GetAttributes().Contains(paReadOnly));
  EXPECT_EQ(lines->GetValue(), "(TStringList)");
  auto name = EditorFor("Name");
  EXPECT_EQ(name->GetValue(), "Widget1");
  EXPECT_FALSE(name->GetAttributes().Contains(paMultiSelect));
  auto caption = EditorFor("Caption");
  EXPECT_TRUE(caption->GetAttributes().Contains(paMultiSelect));
  EXPECT_FALSE(caption->GetAttributes().Contains(paValueList));
}

// The offered names are the form's components whose class is TWidget or derives from it, in
// creation order: the widget itself is included and TGadget is left out. Matching ignores case
// ("fancy1" finds Fancy1), but the shown value uses the stored name. A component of the wrong
// class or an unknown name throws and keeps the old reference. Empty text clears it to nullptr.
TEST_F(EditorsTest, ComponentReferencesOfferTheRootsComponentsOfTheRightClass) {
  auto* other = new TWidget(&form_);
  other->SetName("Widget2");
  auto* fancy = new TFancyWidget(&form_);
  fancy->SetName("Fancy1");
  auto* gadget = new TGadget(&form_);
  gadget->SetName("Gadget1");
  auto buddy = EditorFor("Buddy");
  EXPECT_EQ(Values(*buddy), (std::vector<std::string>{"Widget1", "Widget2", "Fancy1"}));
  buddy->SetValue("fancy1");
  EXPECT_EQ(widget_->buddy, fancy);
  EXPECT_EQ(buddy->GetValue(), "Fancy1");
  EXPECT_THROW(buddy->SetValue("Gadget1"), EPropertyError);
  EXPECT_THROW(buddy->SetValue("Nobody"), EPropertyError);
  EXPECT_EQ(widget_->buddy, fancy);
  buddy->SetValue("");
  EXPECT_EQ(widget_->buddy, nullptr);
}

// The two widths start different (the default 10 and 3), so AllEqual is false. One SetValue writes
// 64 to both objects and reports a single modification, not one per object.
TEST_F(EditorsTest, SeveralComponentsTakeOneValueWithOneModified) {
  auto* second = new TWidget(&form_);
  second->SetName("Widget2");
  second->width = 3;
  auto width = EditorFor("Width", {widget_, second});
  EXPECT_FALSE(width->AllEqual());
  int before = designer_.modified;
  width->SetValue("64");
  EXPECT_EQ(widget_->width, 64);
  EXPECT_EQ(second->width, 64);
  EXPECT_TRUE(width->AllEqual());
  EXPECT_EQ(designer_.modified, before + 1);
}

using TStepDriver = korvane::testsupport::TStepDriver;

// Installs the step driver as the application's driver before each test. Find searches by name on
// the screen's active form and returns nullptr when no form is active or when the component has
// another type.
class StringListEditorTest : public ui::testing::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    ui::Application->SetDriver(&driver_);
  }
  template <class T>
  static T* Find(const std::string& name) {
    ui::TCustomForm* dialog = ui::Screen->ActiveForm();
    return dialog ? dynamic_cast<T*>(dialog->FindComponent(name)) : nullptr;
  }
  TStepDriver driver_;
};

// The editor covers two widgets with different lines. The dialog must show only the first object's
// text. The step lists are expected to run while Edit's dialog is open. Cancel leaves both objects
// and the modification count untouched. OK copies the memo's text into every selected object and
// counts one modification.
TEST_F(StringListEditorTest, OkCopiesTheLinesCancelKeepsThem) {
  ui::TComponent form(nullptr);
  TRecordingDesigner designer(&form);
  auto* a = new TWidget(&form);
  auto* b = new TWidget(&form);
  a->lines.SetText("one\ntwo\n");
  b->lines.SetText("other\n");
  const ui::TPropInfo& prop = *TWidget::ClassInfo().FindProperty("Lines");
  auto editor = CreatePropertyEditor(&designer, {a, b}, prop);

  std::string shownCaption;
  std::string shownLines;
  driver_.steps = {[&] {
                     shownCaption = ui::Screen->ActiveForm()->Caption();
                     auto* memo = Find<ui::TMemo>("Lines");
                     ASSERT_NE(memo, nullptr);
                     shownLines = memo->Lines()->GetText();
                     memo->Lines()->SetText("alpha\nbeta\ngamma\n");
                   },
                   [&] { Find<ui::TButton>("btnCancel")->Click(); }};
  editor->Edit();
  EXPECT_EQ(shownCaption, "String List Editor");
  EXPECT_EQ(shownLines, "one\ntwo\n");
  EXPECT_EQ(a->lines.GetText(), "one\ntwo\n");
  EXPECT_EQ(designer.modified, 0);

  // Reset so that the second list of steps is taken from its beginning.
  driver_.next = 0;
  driver_.steps = {[&] { Find<ui::TMemo>("Lines")->Lines()->SetText("alpha\nbeta\n"); },
                   [&] { Find<ui::TButton>("btnOk")->Click(); }};
  editor->Edit();
  EXPECT_EQ(a->lines.GetText(), "alpha\nbeta\n");
  EXPECT_EQ(b->lines.GetText(), "alpha\nbeta\n");
  EXPECT_EQ(designer.modified, 1);
}

}  // namespace
}  // namespace designer::testing
