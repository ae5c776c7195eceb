// Published members of the data unit beyond the data control's own: the panel's
// OnResize that the data control publishes again (read from a form, fired on a
// resize, written back), the field link's read-only Field, and the empty strings
// that a saved data control does not store.
#include <gtest/gtest.h>

#include "DataTestSupport.h"
#include "data/DAOData.h"
#include "data/DAODataLink.h"
#include "rtl/classes.h"
#include "ui/controls/control_registration.h"
#include "ui/controls/form.h"
#include "ui/controls/panel.h"
#include "ui/controls/window_system.h"
#include "ui/core/class_info.h"
#include "ui/core/property_access.h"
#include "ui/streaming/form_file.h"

namespace korvane::test {
namespace {

// Writes the text into a memory stream, rewinds it and reads a component tree from it; the caller
// owns the result. With ignoreHandlers the handler names are kept without code to bind them to.
std::unique_ptr<ui::TComponent> ReadText(const std::string& text) {
  rtl::TMemoryStream s;
  s.WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
  s.SetPosition(0);
  ui::TFormReadOptions options;
  options.ignoreHandlers = true;  // the form runs without its code, as korvane-run does
  return std::unique_ptr<ui::TComponent>(ui::ReadComponentFromStream(s, nullptr, options));
}

// Serializes the component tree in text form and copies exactly Size bytes out of the stream's
// memory.
std::string WriteText(ui::TComponent* root) {
  rtl::TMemoryStream s;
  ui::WriteComponentToStream(root, s, ui::TFormFormat::Text);
  return std::string(reinterpret_cast<const char*>(s.Memory()), static_cast<size_t>(s.Size()));
}

// The classes must be registered so the class names in the text resolve. The same check runs for
// both classes, and both must cast to TCustomPanel.
TEST(PublishedMembers, OnResizeOfTheDataControlAndThePanelIsReadFiredAndWritten) {
  ui::RegisterControlClasses();
  for (const char* cls : {"TDAOData", "TPanel"}) {
    SCOPED_TRACE(cls);
    const std::string text = std::string("object Form1: TForm\n  Width = 400\n  Height = 200\n  object Panel1: ") + cls +
                             "\n    Left = 8\n    Top = 8\n    Width = 240\n    Height = 25\n"
                             "    OnResize = Panel1Resize\n  end\nend\n";
    std::unique_ptr<ui::TComponent> form;
    ASSERT_NO_THROW(form = ReadText(text));
    auto* panel = dynamic_cast<ui::TCustomPanel*>(form->FindComponent("Panel1"));
    ASSERT_NE(panel, nullptr);
    // The handler name read from the text survives even though no code was bound to it, and
    // writing the form stores it again.
    EXPECT_EQ(panel->OnResize.MethodName(), "Panel1Resize");
    EXPECT_NE(WriteText(form.get()).find("OnResize = Panel1Resize"), std::string::npos);
    auto* shown = dynamic_cast<ui::TForm*>(form.get());
    ASSERT_NE(shown, nullptr);
    shown->Show();  // sizes are reported to windows that exist
    ui::ProcessPendingMessages();
    int resized = 0;
    panel->OnResize = [&](rtl::TObject* sender) {
      EXPECT_EQ(sender, panel);
      ++resized;
    };
    panel->SetBounds(8, 8, 300, 25);
    // A resize may notify more than once, so only at least one call is required.
    EXPECT_GE(resized, 1);
    const int after = resized;
    panel->SetBounds(20, 20, 300, 25);  // a move is no resize
    EXPECT_EQ(resized, after);
  }
}

// Field is published as a read-only Variant. It is Null, shown as "Null", until the link is
// attached to an open recordset, and then it becomes a field object shown as "(object)". Setting
// it by text raises EPropertyError.
TEST(PublishedMembers, TheFieldLinkPublishesItsFieldReadOnly) {
  TempDir dir;
  auto db = MakePeopleDb(dir, 3);
  auto form = std::make_unique<ui::TForm>(nullptr);
  auto* data = new TDAOData(form.get());
  data->SetName("DAOData1");
  data->SetDatabaseName(db.string());
  data->SetRecordSource("People");
  TDAOFieldDataLink link;
  const ui::TPropInfo* field = TDAOFieldDataLink::ClassInfo().FindProperty("Field");
  ASSERT_NE(field, nullptr);
  EXPECT_TRUE(field->published);
  EXPECT_FALSE(field->IsWritable());
  EXPECT_EQ(field->kind, ui::TPropKind::Variant);
  EXPECT_TRUE(ui::GetPropertyValue(link, "Field").IsNull());
  EXPECT_EQ(ui::GetPropertyText(link, "Field"), "Null");
  EXPECT_THROW(ui::SetPropertyText(link, "Field", "'x'"), ui::EPropertyError);
  link.SetFieldName("Name");
  link.SetDAOData(data);
  data->SetActive(true);
  rtl::Variant f = ui::GetPropertyValue(link, "Field");
  ASSERT_TRUE(f.IsDispatch());
  EXPECT_EQ(f.Get("Name").AsString(), "Name");
  EXPECT_EQ(ui::GetPropertyText(link, "Field"), "(object)");
  link.SetDAOData(nullptr);
}

// A fresh data control writes neither About nor Connect, since both are empty. Once Connect has a
// value, it is stored in quotes.
TEST(PublishedMembers, EmptyStringsAreNotStored) {
  ui::RegisterControlClasses();
  auto form = std::make_unique<ui::TForm>(nullptr);
  form->SetName("Form1");
  auto* data = new TDAOData(form.get());
  data->SetName("DAOData1");
  data->SetParent(form.get());
  std::string text = WriteText(form.get());
  ASSERT_NE(text.find("object DAOData1: TDAOData"), std::string::npos) << text;
  EXPECT_EQ(text.find("About"), std::string::npos) << text;
  EXPECT_EQ(text.find("Connect"), std::string::npos) << text;
  data->SetConnect("Text;");
  text = WriteText(form.get());
  EXPECT_NE(text.find("Connect = 'Text;'"), std::string::npos) << text;
}

}  // namespace
}  // namespace korvane::test
