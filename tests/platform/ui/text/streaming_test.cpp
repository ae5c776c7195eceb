// The text controls in form files: published properties with their defaults (only
// what differs is stored), Lines as strings, and reading the form back.
#include <memory>
#include <string>

#include "text_test_support.h"
#include "ui/core/class_registry.h"
#include "ui/streaming/form_file.h"
#include "ui/text/custom_memo.h"
#include "ui/text/rich_edit.h"
#include "ui/text/text_controls.h"

namespace ui::testing {
namespace {

// Registers the text control classes and TForm so that reading a form file can create them by
// class name.
class TextStreamingTest : public TextControlTest {
 protected:
  void SetUp() override {
    TextControlTest::SetUp();
    RegisterTextControls();
    RegisterClass(TForm::ClassInfo());
  }
  // Writes the component tree in the text form format and returns the bytes as written.
  std::string WriteText(TComponent* root) {
    rtl::TMemoryStream s;
    WriteComponentToStream(root, s, TFormFormat::Text);
    return std::string(reinterpret_cast<const char*>(s.Memory()), static_cast<size_t>(s.Size()));
  }
};

// A new edit, memo and rich edit store none of these properties; after each is changed it must
// appear, and the form must read back with the changed values.
TEST_F(TextStreamingTest, DefaultsAreNotStoredAndChangesAre) {
  auto* edit = new TEdit(form_);
  edit->SetName("Edit1");
  edit->SetParent(form_);
  auto* memo = new TMemo(form_);
  memo->SetName("Memo1");
  memo->SetParent(form_);
  auto* rich = new TRichEdit(form_);
  rich->SetName("RichEdit1");
  rich->SetParent(form_);
  std::string plain = WriteText(form_);
  // Matching "Name =" keeps a name from matching inside a longer property name.
  for (const char* name : {"AutoSelect", "AutoSize", "BorderStyle", "CharCase", "HideSelection", "MaxLength",
                           "PasswordChar", "ReadOnly", "ScrollBars", "WantReturns", "WantTabs", "WordWrap",
                           "Alignment", "PlainText", "HideScrollBars", "TabStop"})
    EXPECT_EQ(plain.find(std::string(name) + " ="), std::string::npos) << name << " stored at its default:\n" << plain;
  EXPECT_NE(plain.find("object Edit1: TEdit"), std::string::npos) << plain;

  // CharCase upper case turns "hello" into the stored 'HELLO'.
  edit->SetText("hello");
  edit->SetMaxLength(10);
  edit->SetPasswordChar('*');
  edit->SetCharCase(ecUpperCase);
  edit->SetAutoSelect(false);
  edit->SetReadOnly(true);
  memo->Lines()->Add("first");
  memo->Lines()->Add("second");
  memo->SetScrollBars(ssVertical);
  memo->SetWordWrap(false);
  memo->SetWantTabs(true);
  memo->SetAlignment(taCenter);
  rich->SetPlainText(true);
  rich->SetHideScrollBars(false);
  rich->Lines()->Add("rich line");
  std::string text = WriteText(form_);
  for (const char* stored : {"Text = 'HELLO'", "MaxLength = 10", "PasswordChar = '*'", "CharCase = ecUpperCase",
                             "AutoSelect = False", "ReadOnly = True", "ScrollBars = ssVertical",
                             "WordWrap = False", "WantTabs = True", "Alignment = taCenter", "PlainText = True",
                             "HideScrollBars = False", "Lines.Strings = ("})
    EXPECT_NE(text.find(stored), std::string::npos) << stored << " missing:\n" << text;

  // The written text is read back as a new root, owned here by unique_ptr, and its controls are
  // found by the names given above.
  rtl::TMemoryStream in;
  in.WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
  in.SetPosition(0);
  std::unique_ptr<TComponent> root(ReadComponentFromStream(in));
  auto* e = dynamic_cast<TEdit*>(root->FindComponent("Edit1"));
  auto* m = dynamic_cast<TMemo*>(root->FindComponent("Memo1"));
  auto* r = dynamic_cast<TRichEdit*>(root->FindComponent("RichEdit1"));
  ASSERT_TRUE(e && m && r);
  EXPECT_EQ(e->GetText(), "HELLO");
  EXPECT_EQ(e->MaxLength(), 10);
  EXPECT_EQ(e->PasswordChar(), '*');
  EXPECT_EQ(e->CharCase(), ecUpperCase);
  EXPECT_FALSE(e->AutoSelect());
  EXPECT_TRUE(e->ReadOnly());
  EXPECT_EQ(m->Lines()->GetText(), "first\nsecond\n");
  EXPECT_EQ(m->ScrollBars(), ssVertical);
  EXPECT_FALSE(m->WordWrap());
  EXPECT_TRUE(m->WantTabs());
  EXPECT_EQ(m->Alignment(), taCenter);
  EXPECT_TRUE(r->PlainText());
  EXPECT_FALSE(r->HideScrollBars());
  EXPECT_EQ(r->Lines()->GetText(), "rich line\n");
}

// Checks the class info directly: each published property has a default, and VarCompare returning
// 0 means it equals the listed value.
TEST_F(TextStreamingTest, PublishedPropertiesAndTheirDefaults) {
  struct Expect {
    const TClassInfo& info;
    const char* property;
    rtl::Variant value;
  };
  const Expect expects[] = {
      {TEdit::ClassInfo(), "AutoSelect", rtl::Variant(true)},
      {TEdit::ClassInfo(), "AutoSize", rtl::Variant(true)},
      {TEdit::ClassInfo(), "BorderStyle", rtl::Variant(int32_t{bsSingle})},
      {TEdit::ClassInfo(), "CharCase", rtl::Variant(int32_t{ecNormal})},
      {TEdit::ClassInfo(), "Color", rtl::Variant(int64_t{clWindow})},
      {TEdit::ClassInfo(), "MaxLength", rtl::Variant(int64_t{0})},
      {TEdit::ClassInfo(), "ParentColor", rtl::Variant(false)},
      {TEdit::ClassInfo(), "TabStop", rtl::Variant(true)},
      {TMemo::ClassInfo(), "Alignment", rtl::Variant(int32_t{taLeftJustify})},
      {TMemo::ClassInfo(), "ScrollBars", rtl::Variant(int32_t{ssNone})},
      {TMemo::ClassInfo(), "WantTabs", rtl::Variant(false)},
      {TMemo::ClassInfo(), "WantReturns", rtl::Variant(true)},
      {TMemo::ClassInfo(), "WordWrap", rtl::Variant(true)},
      {TRichEdit::ClassInfo(), "HideScrollBars", rtl::Variant(true)},
      {TRichEdit::ClassInfo(), "HideSelection", rtl::Variant(true)},
      {TRichEdit::ClassInfo(), "PlainText", rtl::Variant(false)},
  };
  for (const auto& x : expects) {
    const TPropInfo* p = x.info.FindProperty(x.property);
    ASSERT_NE(p, nullptr) << x.info.Name() << "." << x.property;
    EXPECT_TRUE(p->hasDefault) << x.property;
    EXPECT_EQ(rtl::VarCompare(p->defaultValue, x.value), 0) << x.info.Name() << "." << x.property;
  }
  for (const char* event : {"OnChange", "OnKeyPress", "OnEnter", "OnExit"})
    EXPECT_NE(TEdit::ClassInfo().FindProperty(event), nullptr) << event;
  for (const char* event : {"OnSelectionChange", "OnProtectChange", "OnResizeRequest", "OnSaveClipboard"})
    EXPECT_NE(TRichEdit::ClassInfo().FindProperty(event), nullptr) << event;
  // Text is checked on both classes so that only TEdit publishes it.
  EXPECT_EQ(TCustomEdit::ClassInfo().FindProperty("Text"), nullptr);  // only TEdit publishes it
  EXPECT_NE(TEdit::ClassInfo().FindProperty("Text"), nullptr);
  // A single-line edit publishes no Lines.
  EXPECT_EQ(TEdit::ClassInfo().FindProperty("Lines"), nullptr);
}

}  // namespace
}  // namespace ui::testing
