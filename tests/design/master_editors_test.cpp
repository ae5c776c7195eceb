// The editors of the master/detail link: MasterControl offers the form's data
// controls that can be the master (not the control itself, not one that follows it);
// MasterFieldNames offers the master's fields, DetailFieldNames the control's own.
#include <gtest/gtest.h>

#include "DesignTestSupport.h"
#include "data/DAOData.h"
#include "design/MasterProp.h"
#include "support/package_fixtures.h"
#include "ui/controls/dialogs.h"
#include "ui/controls/form.h"

namespace korvane::test {
namespace {

using designer::paMultiSelect;
using designer::paSortList;
using designer::paValueList;
using designer::TPropertyAttributes;

// Three data controls share one database and are owned by the form; Notes reads the same source as
// Picks, so only the master links tell Picks and Notes apart.
class MasterEditorsTest : public DesignerWindowTest {
 protected:
  void SetUp() override {
    DesignerWindowTest::SetUp();
    db_ = MakePeopleDb(dir_, 2, "md.db");
    ExecSql(db_, "CREATE TABLE Picks(Id INTEGER PRIMARY KEY, PersonId INTEGER, PickedOn DATETIME);");
    form_ = std::make_unique<ui::TForm>(nullptr);
    form_->SetName("Form1");
    // Each control gets the form as its owner, so it is destroyed with the form and is never
    // deleted through the raw pointers kept below.
    auto add = [&](const char* name, const char* source) {
      auto* c = new TDAOData(form_.get());
      c->SetName(name);
      c->SetDatabaseName(db_.string());
      c->SetRecordSource(source);
      return c;
    };
    people_ = add("People", "People");
    picks_ = add("Picks", "Picks");
    notes_ = add("Notes", "Picks");
  }
  // Resetting the form destroys the three owned controls, leaving people_, picks_ and notes_
  // dangling; they are not used after this.
  void TearDown() override { form_.reset(); }

  TempDir dir_;
  std::filesystem::path db_;
  std::unique_ptr<ui::TForm> form_;
  TDAOData* people_ = nullptr;
  TDAOData* picks_ = nullptr;
  TDAOData* notes_ = nullptr;
};

// In the chain People to Picks to Notes, People is offered nothing because both others follow it.
// Picks can take only People, because Notes follows it. Notes can take either one. Values are
// sorted because their order is not part of the check.
TEST_F(MasterEditorsTest, MasterControlOffersTheDataControlsThatCanLeadThisOne) {
  // Notes follows Picks, which follows People.
  picks_->SetMasterControl(people_);
  notes_->SetMasterControl(picks_);
  struct Case {
    TDAOData* control;
    std::vector<std::string> offered;
  };
  const Case cases[] = {
      {people_, {}},
      {picks_, {"People"}},
      {notes_, {"People", "Picks"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control->Name());
    auto editor = MakeEditor<TMasterControlProperty>({c.control}, "MasterControl");
    auto values = ValuesOf(*editor);
    std::sort(values.begin(), values.end());
    EXPECT_EQ(values, c.offered);
  }
  // GetValue gives the current master's name, and SetValue with a name relinks the control to the
  // form's control of that name.
  auto editor = MakeEditor<TMasterControlProperty>({notes_}, "MasterControl");
  EXPECT_EQ(editor->GetValue(), "Picks");
  editor->SetValue("People");
  EXPECT_EQ(notes_->GetMasterControl(), people_);
}

// Master names come from People (Id, Name), and detail names from the control's own Picks columns.
// Listing them leaves Picks inactive.
TEST_F(MasterEditorsTest, TheNameListsOfferTheMastersAndTheControlsOwnFields) {
  picks_->SetMasterControl(people_);
  auto master = MakeEditor<TMasterFieldNamesProperty>({picks_}, "MasterFieldNames");
  auto detail = MakeEditor<TDetailFieldNamesProperty>({picks_}, "DetailFieldNames");
  EXPECT_EQ(ValuesOf(*master), (std::vector<std::string>{"Id", "Name"}));
  EXPECT_EQ(ValuesOf(*detail), (std::vector<std::string>{"Id", "PersonId", "PickedOn"}));
  EXPECT_EQ(master->GetAttributes(), (TPropertyAttributes{paValueList, paMultiSelect, paSortList}));
  EXPECT_EQ(detail->GetAttributes(), (TPropertyAttributes{paValueList, paMultiSelect, paSortList}));
  // Without a master there is nothing to offer for its fields.
  auto none = MakeEditor<TMasterFieldNamesProperty>({people_}, "MasterFieldNames");
  EXPECT_TRUE(ValuesOf(*none).empty());
  EXPECT_FALSE(picks_->GetActive());
}

}  // namespace
}  // namespace korvane::test
