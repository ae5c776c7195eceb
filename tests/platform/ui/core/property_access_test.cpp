// Generic property access by dotted path, as variants and as form-file text.
#include <gtest/gtest.h>

#include "ui/core/class_builder.h"
#include "ui/core/component.h"
#include "ui/core/property_access.h"

namespace {

enum TMood { mdCalm, mdBusy, mdOff };
enum TFlagBit { fbA, fbB, fbC };
// These tables map each ordinal to the name used in property text; index 0 is the first enum
// member.
const ui::TEnumInfo MoodInfo("TMood", {"mdCalm", "mdBusy", "mdOff"});
const ui::TEnumInfo FlagInfo("TFlagBit", {"fbA", "fbB", "fbC"});
// Pairs integer values with identifiers, so Color text can be written as a name.
const ui::TIdentMap ColorNames{{0xFF, "clRed"}, {-16777201, "clBtnFace"}};

// A nested persistent object exposed as Pen; its properties are reached by dotted paths such as
// Pen.Name.
class TPen : public ui::TPersistent {
  KORVANE_PUBLISHED
 public:
  std::string name = "Sans";
  int width = 1;
};

// Has one field for each kind of property that the text and variant conversions must handle.
class TThing : public ui::TComponent {
  KORVANE_PUBLISHED
 public:
  using TComponent::TComponent;
  int16_t small = 0;
  int64_t big = 0;
  bool on = false;
  TMood mood = mdCalm;
  ui::TSet<TFlagBit> flags;
  std::string text;
  char accel = 'a';
  double ratio = 0;
  float scale = 0;
  rtl::Currency price;
  rtl::DateTime stamp;
  int color = 0;
  TPen pen;
  rtl::TStringList lines;
  TThing* buddy = nullptr;
  ui::TNotifyEvent OnPoke;
  void Poked(rtl::TObject*) {}
  void TwoArgs(rtl::TObject*, int) {}
  // Because it has only a getter, the Fixed property built from it is read-only.
  int fixed() const { return 7; }
};

const ui::TClassInfo& TPen::ClassInfo() {
  static const ui::TClassInfo info = ui::TClassBuilder<TPen>("TPen", &TPersistent::ClassInfo())
                                         .Property("Name", &TPen::name, &TPen::name)
                                         .Property("Width", &TPen::width, &TPen::width)
                                         .Build();
  return info;
}

// Pen and Lines are registered with getters that return pointers and no setter, so they are
// reached as nested objects. Fixed is likewise getter-only. Idents attaches ColorNames to Color
// alone.
const ui::TClassInfo& TThing::ClassInfo() {
  static const ui::TClassInfo info =
      ui::TClassBuilder<TThing>("TThing", &TComponent::ClassInfo())
          .Property("Small", &TThing::small, &TThing::small)
          .Property("Big", &TThing::big, &TThing::big)
          .Property("On", &TThing::on, &TThing::on)
          .Enum("Mood", MoodInfo, &TThing::mood, &TThing::mood)
          .Set("Flags", FlagInfo, &TThing::flags, &TThing::flags)
          .Property("Text", &TThing::text, &TThing::text)
          .Property("Accel", &TThing::accel, &TThing::accel)
          .Property("Ratio", &TThing::ratio, &TThing::ratio)
          .Property("Scale", &TThing::scale, &TThing::scale)
          .Property("Price", &TThing::price, &TThing::price)
          .Property("Stamp", &TThing::stamp, &TThing::stamp)
          .Property("Color", &TThing::color, &TThing::color).Idents(ColorNames)
          .Property("Pen", [](const TThing& t) { return &t.pen; })
          .Property("Lines", [](const TThing& t) { return &t.lines; })
          .Property("Buddy", &TThing::buddy, &TThing::buddy)
          .Event("OnPoke", &TThing::OnPoke)
          .Property("Fixed", &TThing::fixed)
          .Method("Poked", &TThing::Poked)
          .Method("TwoArgs", &TThing::TwoArgs)
          .Build();
  return info;
}

// One text round trip: expected is null when the canonical form equals the input.
struct TextCase {
  const char* path;
  const char* text;      // set, then read back
  const char* expected;  // the text read back (null: same as text)
};

TEST(PropertyText, SetAndReadBackEveryKind) {
  TThing form(nullptr);
  form.SetName("Form1");
  auto* t = new TThing(&form);
  t->SetName("Thing1");
  auto* other = new TThing(&form);
  other->SetName("Other");
  // The cases show the text being put into canonical form. Hex $FF reads as 255. Enum names match
  // in any case. Sets come back in declaration order. Joined string pieces merge. A whole float
  // gains ".0". 255 becomes clRed, while 17, which has no name, stays a number. Paths and
  // component names match in any case.
  const TextCase cases[] = {
      {"Small", "-32768", nullptr},
      {"Big", "9223372036854775807", nullptr},
      {"Big", "$FF", "255"},
      {"On", "true", "True"},
      {"Mood", "MDBUSY", "mdBusy"},
      {"Flags", "[fbC, fbA]", "[fbA, fbC]"},
      {"Flags", "[]", nullptr},
      {"Text", "'It''s' + ' ok'#13#10", "'It''s ok'#13#10"},
      {"Text", "'caf'#233", "'caf'#233"},
      {"Accel", "'&'", nullptr},
      {"Ratio", "0.1", nullptr},
      {"Ratio", "-2", "-2.0"},
      {"Ratio", "1.5E300", "1.5E+300"},
      {"Scale", "0.1s", nullptr},
      {"Price", "12.3456c", nullptr},
      {"Price", "-0.5", "-0.5c"},
      {"Stamp", "45000.25d", nullptr},
      {"Color", "clBtnFace", nullptr},
      {"Color", "255", "clRed"},
      {"Color", "17", nullptr},
      {"Pen.Name", "'Serif'", nullptr},
      {"pen.width", "3", nullptr},
      {"Lines", "('a' 'b''c')", nullptr},
      {"Buddy", "Other", nullptr},
      {"Buddy", "nil", nullptr},
      {"Buddy", "form1", "Form1"},
      {"OnPoke", "Poked", nullptr},
      {"OnPoke", "nil", nullptr},
  };
  // Each case sets the value and then reads the same path back, so every case also checks the path
  // lookup.
  for (const TextCase& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " = " + c.text);
    ui::SetPropertyText(*t, c.path, c.text);
    EXPECT_EQ(ui::GetPropertyText(*t, c.path), c.expected ? c.expected : c.text);
  }
  // Character code 233 is stored as two UTF-8 bytes.
  EXPECT_EQ(t->text, "caf\xC3\xA9");
  // The scaled value keeps four decimal places: -0.5 gives -5000.
  EXPECT_EQ(t->price.scaled, -5000);
  // The list text ('a' 'b''c') holds two entries, the second being b'c.
  EXPECT_EQ(t->lines.Count(), 2);
}

// Each rejected text throws EPropertyError with a message naming the property. Parse errors give
// the line and column where the problem starts, and the field keeps its old value.
TEST(PropertyText, RejectsTextThatDoesNotFitAndKeepsTheValue) {
  TThing form(nullptr);
  auto* t = new TThing(&form);
  t->small = 5;
  t->mood = mdBusy;
  const struct {
    const char* path;
    const char* text;
    const char* message;
  } cases[] = {
      {"Small", "32768", "32768 is out of range for property Small"},
      {"Small", "'x'", "Invalid value 'x' for property Small: Line 1, column 1: Integer expected but string found"},
      {"Small", "5 6", "Invalid value 5 6 for property Small: Line 1, column 3: Unexpected number 6 after the value"},
      {"Mood", "mdHappy", "Invalid value mdHappy for property Mood: Line 1, column 1: mdHappy is not a member of TMood"},
      {"Flags", "[fbA fbB]", "Invalid value [fbA fbB] for property Flags: Line 1, column 6: ']' expected but 'fbB' found"},
      {"On", "1", "Invalid value 1 for property On: Line 1, column 1: True or False expected but number 1 found"},
      {"Text", "'open", "Invalid value 'open for property Text: Line 1, column 1: Unterminated string"},
      {"Accel", "'ab'", "Property Accel needs exactly one character"},
      {"Price", "1.23456", "Invalid value 1.23456 for property Price: '1.23456' is not a valid currency value"},
      {"Buddy", "Ghost", "Component Ghost not found for property Buddy"},
      {"OnPoke", "Ghost", "Method Ghost not found for event OnPoke"},
      {"OnPoke", "TwoArgs", "Method TwoArgs does not fit event OnPoke"},
      {"Fixed", "8", "Property Fixed is read-only"},
      {"Nope", "1", "Property Nope does not exist in TThing"},
      {"Pen.Nope", "1", "Property Nope does not exist in TPen"},
      {"Small.X", "1", "Property Small has no nested properties"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    try {
      ui::SetPropertyText(*t, c.path, c.text);
      ADD_FAILURE() << "accepted";
    } catch (const ui::EPropertyError& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
  // Both fields still hold the values set before the failed attempts.
  EXPECT_EQ(t->small, 5);
  EXPECT_EQ(t->mood, mdBusy);
}

TEST(PropertyValue, VariantsInAndOut) {
  TThing form(nullptr);
  form.SetName("Form1");
  auto* t = new TThing(&form);
  // An enum accepts either a member name or an ordinal; 3 is out of range for the three members
  // 0..2.
  ui::SetPropertyValue(*t, "Mood", rtl::Variant("mdOff"));
  EXPECT_EQ(t->mood, mdOff);
  ui::SetPropertyValue(*t, "Mood", rtl::Variant(int32_t{1}));
  EXPECT_EQ(ui::GetPropertyValue(*t, "Mood").AsInteger(), 1);
  EXPECT_THROW(ui::SetPropertyValue(*t, "Mood", rtl::Variant(int32_t{3})), ui::EPropertyError);
  // A set variant is a bit mask: 5 is bits 0 and 2, so fbA and fbC. 8 is bit 3, past fbC, and is
  // rejected.
  ui::SetPropertyValue(*t, "Flags", rtl::Variant(int64_t{5}));
  EXPECT_TRUE(t->flags.Contains(fbC));
  EXPECT_THROW(ui::SetPropertyValue(*t, "Flags", rtl::Variant(int64_t{8})), ui::EPropertyError);
  // A component is set and read as its name, and Null clears the reference.
  ui::SetPropertyValue(*t, "Buddy", rtl::Variant("Form1"));
  EXPECT_EQ(t->buddy, &form);
  EXPECT_EQ(ui::GetPropertyValue(*t, "Buddy").AsString(), "Form1");
  ui::SetPropertyValue(*t, "Buddy", rtl::Variant::Null());
  EXPECT_TRUE(ui::GetPropertyValue(*t, "Buddy").IsNull());
  // Newline-separated text with a trailing newline gives two lines, not three.
  ui::SetPropertyValue(*t, "Lines", rtl::Variant("x\ny\n"));
  EXPECT_EQ(t->lines.Count(), 2);
  EXPECT_EQ(ui::GetPropertyValue(*t, "Text").AsString(), "");
  // Pen is a nested object, so it has no variant form.
  EXPECT_THROW(ui::GetPropertyValue(*t, "Pen"), ui::EPropertyError);
}

}  // namespace
