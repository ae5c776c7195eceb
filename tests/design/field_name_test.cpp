// The field name editors: DataFieldName lists the fields of the control's data
// control, a lookup control's KeyFieldName and ListFieldName those of its list
// control; failures appear in a message box and never in the inspector.
#include <gtest/gtest.h>

#include "DesignTestSupport.h"
#include "controls/DAOEdit.h"
#include "data/DAOData.h"
#include "design/fnmeprop.h"
#include "engine/Dao.h"
#include "lookup/daolkup.h"
#include "support/package_fixtures.h"
#include "ui/controls/application.h"
#include "ui/controls/dialogs.h"

namespace korvane::test {
namespace {

using designer::paMultiSelect;
using designer::paSortList;
using designer::paValueList;
using designer::TPropertyAttributes;

// People(Id, Name) and Picks(Id, PersonId, PickedOn), the lookup's list and data.
std::filesystem::path MakeFieldsDb(const TempDir& dir) {
  // Picks gives the data field list Id, PersonId, PickedOn in that column order, which the tests
  // below expect; its one row refers to PersonId 2.
  auto db = MakePeopleDb(dir, 3, "fields.db");
  ExecSql(db, "CREATE TABLE Picks(Id INTEGER PRIMARY KEY, PersonId INTEGER, PickedOn DATETIME);"
              "INSERT INTO Picks VALUES(1, 2, '2024-05-01');");
  return db;
}

// A data control over a source and an edit bound to it, with the editor of the
// edit's DataFieldName.
struct BoundEdit {
  // The control is made in the initializer list, then the edit is bound to it, and the editor is
  // made last so that it sees the edit already bound to its data control.
  BoundEdit(const std::filesystem::path& db, const std::string& source) : control(MakeDataControl(db, source)) {
    edit.SetDataControl(control.get());
    editor = MakeEditor<TDataFieldNameProperty>({&edit}, "DataFieldName");
  }
  // Declared before edit and editor, so it is destroyed after both of them, and they never outlive
  // the control they point at.
  std::unique_ptr<TDAOData> control;
  TDAOEdit edit{nullptr};
  std::unique_ptr<TDataFieldNameProperty> editor;
};

class FieldNameTest : public DesignerWindowTest {
 protected:
  void SetUp() override {
    DesignerWindowTest::SetUp();
    db_ = MakeFieldsDb(dir_);
    // The message box count is a running total across tests, so BoxesShown subtracts the value
    // taken here to count only this test's boxes.
    boxesBefore_ = ui::LastMessageBox().Count;
  }
  int BoxesShown() const { return ui::LastMessageBox().Count - boxesBefore_; }

  TempDir dir_;
  std::filesystem::path db_;
  int boxesBefore_ = 0;
};

// An edit with no data control gives an empty list and shows no box. A list field editor on an
// edit, which has no list control, also gives nothing.
TEST_F(FieldNameTest, AControlWithoutADataControlOffersNothingQuietly) {
  TDAOEdit edit(nullptr);
  auto editor = MakeEditor<TDataFieldNameProperty>({&edit}, "DataFieldName");
  EXPECT_TRUE(ValuesOf(*editor).empty());
  // A component that has no ListControl at all.
  auto list = MakeEditor<TListFieldNameProperty>({&edit}, "DataFieldName");
  EXPECT_TRUE(ValuesOf(*list).empty());
  EXPECT_EQ(BoxesShown(), 0);
}

// The expected values follow the column order of Picks. After the listing, the control is left
// inactive and the database file closed, which ExpectClosed checks.
TEST_F(FieldNameTest, OffersTheDataControlsFieldsInFieldOrderAndClosesTheDatabase) {
  BoundEdit bound(db_, "Picks");
  EXPECT_EQ(ValuesOf(*bound.editor), (std::vector<std::string>{"Id", "PersonId", "PickedOn"}));
  EXPECT_EQ(bound.editor->GetAttributes(), (TPropertyAttributes{paValueList, paMultiSelect, paSortList}));
  EXPECT_EQ(BoxesShown(), 0);
  EXPECT_FALSE(bound.control->GetActive());
  ExpectClosed(db_);
}

TEST_F(FieldNameTest, ASQLSourceListsItsColumns) {
  BoundEdit bound(db_, "SELECT Name, Id AS Number FROM People");
  EXPECT_EQ(ValuesOf(*bound.editor), (std::vector<std::string>{"Name", "Number"}));
}

// Each case queues one mrOk answer for the modal box. The last check shows the box used that
// answer, so exactly one modal was shown per case. The missing-file case must not create the file,
// which is checked after the loop.
TEST_F(FieldNameTest, EngineErrorsAreShownInAMessageBox) {
  struct Case {
    std::filesystem::path database;
    std::string source;
    std::string message;
  };
  const Case cases[] = {
      {db_, "", "The database engine cannot find the input table or query ''. Make sure it exists and "
                "that its name is spelled correctly."},
      {db_, "Nowhere", "The database engine cannot find the input table or query 'Nowhere'. Make sure "
                       "it exists and that its name is spelled correctly."},
      {dir_.Path() / "missing.db", "People", "Could not find file '" + (dir_.Path() / "missing.db").string() + "'."},
  };
  for (const Case& c : cases) {
    BoundEdit bound(c.database, c.source);
    int before = ui::LastMessageBox().Count;
    ui::Application->QueueModalAnswer(ui::mrOk);
    std::vector<std::string> values;
    EXPECT_NO_THROW(values = ValuesOf(*bound.editor)) << c.source;
    EXPECT_TRUE(values.empty()) << c.source;
    EXPECT_EQ(ui::LastMessageBox().Count, before + 1) << c.source;
    EXPECT_EQ(ui::LastMessageBox().Text, c.message);
    EXPECT_FALSE(ui::Application->HasQueuedAnswer());
  }
  EXPECT_FALSE(std::filesystem::exists(dir_.Path() / "missing.db"));
}

// The callback throws on the second name. The editor shows the exception's text in one box, keeps
// the name it had already given, and still closes the database.
TEST_F(FieldNameTest, NamesOfferedBeforeAFailureStayInTheList) {
  BoundEdit bound(db_, "Picks");
  std::vector<std::string> values;
  ui::Application->QueueModalAnswer(ui::mrOk);
  // The inspector's list refuses the second name.
  bound.editor->GetValues([&](const std::string& name) {
    if (!values.empty()) throw rtl::Exception("The list is full");
    values.push_back(name);
  });
  EXPECT_EQ(values, (std::vector<std::string>{"Id"}));
  EXPECT_EQ(BoxesShown(), 1);
  EXPECT_EQ(ui::LastMessageBox().Text, "The list is full");
  ExpectClosed(db_);
}

// Both lookup kinds are checked. Key and shown fields come from the list control's People columns
// (Id, Name), while DataFieldName still comes from the data control's Picks columns.
TEST_F(FieldNameTest, ALookupControlsKeyAndShownFieldsComeFromItsListControl) {
  auto data = MakeDataControl(db_, "Picks");
  auto list = MakeDataControl(db_, "People");
  TDAOLookupListBox listBox(nullptr);
  TDAOLookupComboBox comboBox(nullptr);
  for (TDAOLookupControl* lookup : {static_cast<TDAOLookupControl*>(&listBox), static_cast<TDAOLookupControl*>(&comboBox)}) {
    lookup->SetDataControl(data.get());
    lookup->SetListControl(list.get());
    auto key = MakeEditor<TListFieldNameProperty>({lookup}, "KeyFieldName");
    auto shown = MakeEditor<TListFieldNameProperty>({lookup}, "ListFieldName");
    auto field = MakeEditor<TDataFieldNameProperty>({lookup}, "DataFieldName");
    EXPECT_EQ(ValuesOf(*key), (std::vector<std::string>{"Id", "Name"}));
    EXPECT_EQ(ValuesOf(*shown), (std::vector<std::string>{"Id", "Name"}));
    EXPECT_EQ(ValuesOf(*field), (std::vector<std::string>{"Id", "PersonId", "PickedOn"}));
    EXPECT_EQ(key->GetAttributes(), (TPropertyAttributes{paValueList, paMultiSelect, paSortList}));
  }
  EXPECT_EQ(BoxesShown(), 0);
}

// With a data control but no list control, the key list is empty and no message box is shown.
TEST_F(FieldNameTest, ALookupControlWithoutAListControlOffersNoKeyFields) {
  auto data = MakeDataControl(db_, "Picks");
  TDAOLookupListBox listBox(nullptr);
  listBox.SetDataControl(data.get());
  auto key = MakeEditor<TListFieldNameProperty>({&listBox}, "KeyFieldName");
  EXPECT_TRUE(ValuesOf(*key).empty());
  EXPECT_EQ(BoxesShown(), 0);
}

}  // namespace
}  // namespace korvane::test
