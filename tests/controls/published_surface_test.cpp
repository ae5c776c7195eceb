// The published surface of the edit, memo, rich edit, check box, radio group, label and
// panel: names (with the odd spellings), what is not published, declared defaults, the
// field name stored before the data control, and a stored form read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "controls/DAOCheck.h"
#include "controls/DAOEdit.h"
#include "controls/DAOLabel.h"
#include "controls/DAOMemo.h"
#include "controls/DAOPanel.h"
#include "controls/DAORadio.h"
#include "controls/DAORich.h"
#include "rtl/classes.h"
#include "support/package_fixtures.h"
#include "ui/controls/form.h"
#include "ui/core/class_info.h"
#include "ui/streaming/form_file.h"

namespace korvane::test {
namespace {

// Names are kept in the order Properties() yields them, and the field-name-before-data-control
// test depends on that order.
std::vector<std::string> PublishedNames(const ui::TClassInfo& info) {
  std::vector<std::string> names;
  for (const auto* p : info.Properties()) names.push_back(p->name);
  return names;
}

// The comparison is case-sensitive, so "Dragmode" and "DragMode" count as different names. The
// cases below rely on that to require one spelling and forbid the other.
bool Has(const std::vector<std::string>& names, const std::string& name) {
  for (const auto& n : names) {
    if (n == name) return true;  // exact spelling
  }
  return false;
}

TEST(PublishedSurface, NamesAndHiddenProperties) {
  struct Case {
    const ui::TClassInfo* info;
    std::vector<std::string> present;
    std::vector<std::string> absent;
  };
  // Each case lists names that must be published and names that must not be. The edit, memo and
  // rich edit publish "Dragmode" and hide "DragMode", and the check box hides Checked and State.
  const Case cases[] = {
      {&TDAOEdit::ClassInfo(),
       {"DataControl", "DataFieldName", "ReadOnly", "AutoSelect", "AutoSize", "Dragmode", "PasswordChar", "OnChange"},
       {"Text", "DragMode"}},
      {&TDAOMemo::ClassInfo(),
       {"DataControl", "DataFieldName", "ReadOnly", "Dragmode", "ScrollBars", "WantTabs", "WordWrap"},
       {"Text", "Lines", "DragMode"}},
      {&TDAORichEdit::ClassInfo(),
       {"DataControl", "DataFieldName", "ReadOnly", "Dragmode", "PlainText", "HideScrollBars", "OnProtectChange"},
       {"Lines", "DragMode", "DragCursor", "WantReturns"}},
      {&TDAOCheckBox::ClassInfo(),
       {"DataControl", "DataFieldName", "ReadOnly", "ValueChecked", "ValueUnchecked", "AllowGrayed", "Caption"},
       {"Checked", "State"}},
      {&TDAORadioGroup::ClassInfo(),
       {"DataControl", "DataFieldName", "ReadOnly", "Items", "Values", "OnChange", "Columns"},
       {"ItemIndex"}},
      {&TDAOLabel::ClassInfo(), {"DataControl", "DataFieldName", "Transparent", "AutoSize"}, {"Caption"}},
      {&TDAOPanel::ClassInfo(), {"DataControl", "DataFieldName", "BevelOuter", "OnEnter"}, {"Caption"}},
  };
  for (const auto& c : cases) {
    auto names = PublishedNames(*c.info);
    for (const auto& n : c.present) EXPECT_TRUE(Has(names, n)) << c.info->Name() << "." << n;
    for (const auto& n : c.absent) EXPECT_FALSE(Has(names, n)) << c.info->Name() << "." << n;
  }
}

TEST(PublishedSurface, DeclaredDefaults) {
  struct Case {
    const ui::TClassInfo* info;
    const char* prop;
    bool hasDefault;
    rtl::Variant value;
  };
  // ReadOnly has no declared default on the edit, memo and rich edit, while the check box and
  // radio group declare false. A case with hasDefault false leaves its value empty and never
  // compares it.
  const Case cases[] = {
      {&TDAOEdit::ClassInfo(), "ReadOnly", false, {}},
      {&TDAOEdit::ClassInfo(), "AutoSize", true, rtl::Variant(false)},
      {&TDAOEdit::ClassInfo(), "AutoSelect", true, rtl::Variant(true)},
      {&TDAOEdit::ClassInfo(), "TabStop", true, rtl::Variant(true)},
      {&TDAOMemo::ClassInfo(), "ReadOnly", false, {}},
      {&TDAORichEdit::ClassInfo(), "ReadOnly", false, {}},
      {&TDAORichEdit::ClassInfo(), "PlainText", true, rtl::Variant(false)},
      {&TDAOCheckBox::ClassInfo(), "ReadOnly", true, rtl::Variant(false)},
      {&TDAOCheckBox::ClassInfo(), "ParentColor", true, rtl::Variant(true)},
      {&TDAORadioGroup::ClassInfo(), "ReadOnly", true, rtl::Variant(false)},
      {&TDAORadioGroup::ClassInfo(), "TabStop", true, rtl::Variant(false)},
      {&TDAOLabel::ClassInfo(), "AutoSize", true, rtl::Variant(false)},
      {&TDAOPanel::ClassInfo(), "TabStop", true, rtl::Variant(false)},
  };
  for (const auto& c : cases) {
    const auto* p = c.info->FindProperty(c.prop);
    ASSERT_NE(p, nullptr) << c.info->Name() << "." << c.prop;
    EXPECT_EQ(p->hasDefault, c.hasDefault) << c.info->Name() << "." << c.prop;
    if (c.hasDefault) {
      // Values are compared by their string form, so true and false are checked through AsString.
      EXPECT_EQ(p->defaultValue.AsString(), c.value.AsString()) << c.info->Name() << "." << c.prop;
    }
  }
}

TEST(PublishedSurface, LabelAndPanelStoreTheFieldNameBeforeTheDataControl) {
  for (const auto* info : {&TDAOLabel::ClassInfo(), &TDAOPanel::ClassInfo()}) {
    auto names = PublishedNames(*info);
    auto field = std::find(names.begin(), names.end(), "DataFieldName");
    auto control = std::find(names.begin(), names.end(), "DataControl");
    ASSERT_TRUE(field != names.end() && control != names.end());
    // Iterator distances from begin give each name's position in the table.
    EXPECT_LT(field - names.begin(), control - names.begin()) << info->Name();
  }
}

TEST(PublishedSurface, StoredFormKeepsTheDesignersSettings) {
  TempDir dir;
  auto db = MakeAllTypesDb(dir);
  // Label1 lists DataFieldName before DataControl, the order the label's table stores them in.
  std::string text =
      "object Form1: TForm\n"
      "  object DAOData1: TDAOData\n"
      "    Active = True\n"
      "    DatabaseName = '" + db.string() + "'\n"
      "    RecordSource = 'AllTypes'\n"
      "  end\n"
      "  object Edit1: TDAOEdit\n"
      "    AutoSize = True\n"
      "    DataControl = DAOData1\n"
      "    DataFieldName = 'Name'\n"
      "    Dragmode = dmAutomatic\n"
      "    ReadOnly = True\n"
      "  end\n"
      "  object Check1: TDAOCheckBox\n"
      "    DataControl = DAOData1\n"
      "    DataFieldName = 'Name'\n"
      "    ValueChecked = 'Alpha;A'\n"
      "    ValueUnchecked = 'Beta'\n"
      "  end\n"
      "  object Label1: TDAOLabel\n"
      "    DataFieldName = 'Name'\n"
      "    DataControl = DAOData1\n"
      "  end\n"
      "end\n";
  rtl::TMemoryStream in;
  // The text is written into a memory stream and rewound, so the reader starts at the first byte.
  in.WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
  in.SetPosition(0);
  // The unique_ptr owns the form that was read, and the named components are found through it.
  std::unique_ptr<ui::TComponent> form(ui::ReadComponentFromStream(in));
  auto* edit = dynamic_cast<TDAOEdit*>(form->FindComponent("Edit1"));
  auto* check = dynamic_cast<TDAOCheckBox*>(form->FindComponent("Check1"));
  auto* label = dynamic_cast<TDAOLabel*>(form->FindComponent("Label1"));
  ASSERT_TRUE(edit && check && label);
  EXPECT_TRUE(edit->AutoSize());
  EXPECT_EQ(edit->DragMode(), ui::dmAutomatic);
  EXPECT_TRUE(edit->GetReadOnly());
  EXPECT_TRUE(edit->ui::TCustomEdit::ReadOnly());
  // Active = True in the text opens the data control while reading, so the edit already shows
  // record 1's "Alpha".
  EXPECT_EQ(edit->GetText(), "Alpha");
  // With the field value Alpha, ValueChecked 'Alpha;A' puts the box in cbChecked.
  EXPECT_EQ(check->State(), ui::cbChecked);
  EXPECT_EQ(label->Caption(), "Alpha");

  rtl::TMemoryStream out;
  ui::WriteComponentToStream(form.get(), out, ui::TFormFormat::Text);
  // The written bytes are copied out by the stream's size, since the stream's memory is not
  // treated as terminated text.
  std::string written(reinterpret_cast<const char*>(out.Memory()), static_cast<size_t>(out.Size()));
  EXPECT_NE(written.find("AutoSize = True"), std::string::npos) << written;
  EXPECT_NE(written.find("Dragmode = dmAutomatic"), std::string::npos) << written;
  EXPECT_NE(written.find("ValueChecked = 'Alpha;A'"), std::string::npos) << written;
  // ReadOnly has no declared default: the edit stores it even when false.
  edit->SetReadOnly(false);
  rtl::TMemoryStream again;
  ui::WriteComponentToStream(form.get(), again, ui::TFormFormat::Text);
  std::string second(reinterpret_cast<const char*>(again.Memory()), static_cast<size_t>(again.Size()));
  EXPECT_NE(second.find("ReadOnly = False"), std::string::npos) << second;
  // Text is not written for the edit, in line with it being absent from the edit's published
  // names.
  EXPECT_EQ(second.find("Text = "), std::string::npos) << second;
}

}  // namespace
}  // namespace korvane::test
