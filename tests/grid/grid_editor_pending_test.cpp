// The grid's cell editor keeps what the user typed: after navigator moves, on an empty
// table (the new record starts with the first character and the navigator sees it),
// through a resize during the edit, with an empty number cell (Null) and currency
// text, when the form closes, and when one of the row's cells holds a value its field
// refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GridTestSupport.h"
#include "engine/DaoConst.h"
#include "ui/controls/application.h"
#include "ui/controls/window_system.h"
#include "ui/stdctrls/inplace_edit.h"

namespace korvane::test {
namespace {

// Gathers every exception the application would show into shown, so each test can check that no
// message surfaced during an edit. Tests call Place to build a form over a table, drive the grid
// with ClickCell, Type and Key, then check the data control's edit mode, the navigator's buttons
// and the rows stored in the database. TearDown clears the handler before the base teardown
// because the lambda captures this fixture.
class GridEditorPending : public GridFixture {
 protected:
  void SetUp() override {
    ui::Application->OnException = [this](rtl::TObject*, const std::exception& e) { shown.push_back(e.what()); };
  }
  void TearDown() override {
    // Cleared first so the application never calls a handler that points at a fixture already
    // destroyed.
    ui::Application->OnException = nullptr;
    GridFixture::TearDown();
  }
  // A navigator button's enabled state, which the tests read as whether the control sees a pending
  // change.
  bool Enabled(TDAODataBtn b) const { return control->GetButton(b)->Enabled(); }
  std::vector<std::string> shown;  // messages shown through the application
};

TEST_F(GridEditorPending, TypedTextIsSavedByUpdateAfterNavigatorMoves) {
  struct Case {
    int records;
    std::vector<TDAODataBtn> moves;
  };
  // The query at the end takes grid row N to hold record Id N, so each move list ends on the first
  // record or the one next to it.
  const Case cases[] = {
      {10, {btLast, btFirst}},
      {100, {btLast, btFirst}},
      {100, {btLast, btPrior, btFirst, btNext}},
      {100, {btNext, btNext, btPrior}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.records);
    // Each case starts over: the old grid and form go, and the database file is removed so Place
    // builds a fresh table with this case's record count.
    if (grid) delete grid;
    grid = nullptr;
    form.reset();
    std::filesystem::remove(dir.Path() / "grid.db");
    Place(c.records);
    for (TDAODataBtn b : c.moves) control->BtnClick(b);
    ui::ProcessPendingMessages();
    // Two rows below the top row, so the edited record is not the first one visible.
    const int row = grid->TopRow() + 2;
    ClickCell(2, row);
    Type("Carol");
    EXPECT_TRUE(Enabled(btUpdate));
    EXPECT_EQ(control->GetEditMode(), dbEditInProgress);
    control->BtnClick(btUpdate);
    EXPECT_EQ(QueryRows(db, "SELECT Name FROM People WHERE Id = " + std::to_string(row) + ";"),
              std::vector<std::string>{"Carol"});
    // After the save nothing is pending, so Update is disabled again.
    EXPECT_FALSE(Enabled(btUpdate));
    EXPECT_EQ(grid->GetCellData(2, row).AsString(), "Carol");
  }
  EXPECT_TRUE(shown.empty());
}

TEST_F(GridEditorPending, EmptyTableStartsTheRecordWithTheFirstCharacterAndTheNavigatorSeesIt) {
  Place(0, "Empty");
  ClickCell(2, 1);
  // A click on the cell alone adds nothing.
  EXPECT_EQ(control->GetEditMode(), dbEditNone);
  // Without a record or typed text there is nothing for the navigator to save.
  EXPECT_FALSE(Enabled(btUpdate));
  Type("Ann");
  EXPECT_EQ(control->GetEditMode(), dbEditAdd);
  EXPECT_TRUE(Enabled(btUpdate));
  EXPECT_TRUE(Enabled(btCancel));
  // Down leaves the new record, saving it.
  Key(ui::VK_DOWN);
  EXPECT_EQ(QueryRows(db, "SELECT Name FROM Empty;"), std::vector<std::string>{"Ann"});
  EXPECT_EQ(control->GetEditMode(), dbEditNone);
  EXPECT_TRUE(shown.empty());
}

// F2 opens the editor without typing anything, so closing the form must not post an empty new
// record.
TEST_F(GridEditorPending, EmptyTableClosedWithTheEditorOpenAddsNoBlankRow) {
  Place(0, "Empty");
  ClickCell(2, 1);
  Key(ui::VK_F2);
  ASSERT_TRUE(grid->EditorMode());
  form->Close();
  EXPECT_EQ(QueryRows(db, "SELECT count(*) FROM Empty;"), std::vector<std::string>{"0"});
  EXPECT_TRUE(shown.empty());
}

TEST_F(GridEditorPending, TextTypedIntoTheGridIsSavedWhenTheFormCloses) {
  struct Case {
    const char* table;
    int records;
    int row;
    const char* query;
  };
  // One existing row, and an empty table where the typed text has to start a new record.
  const Case cases[] = {{"People", 10, 3, "SELECT Name FROM People WHERE Id = 3;"},
                        {"Empty", 0, 1, "SELECT Name FROM Empty;"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    if (grid) delete grid;
    grid = nullptr;
    form.reset();
    std::filesystem::remove(dir.Path() / "grid.db");
    Place(c.records, c.table);
    ClickCell(2, c.row);
    Type("Zoe");
    ASSERT_TRUE(grid->EditorMode());
    form->Close();
    EXPECT_EQ(QueryRows(db, c.query), std::vector<std::string>{"Zoe"});
  }
  EXPECT_TRUE(shown.empty());
}

TEST_F(GridEditorPending, ResizingDuringAnEditKeepsTheTypedValueAndLaterMovesWork) {
  Place(100);
  ClickCell(2, 3);
  Type("Carol");
  // The grid shrinks to 120 pixels and grows again; the edited cell must keep its text at each
  // height.
  for (int height : {400, 120, 300}) {
    grid->SetBounds(grid->Left(), grid->Top(), grid->Width(), height);
    ui::ProcessPendingMessages();
    EXPECT_EQ(grid->GetCellData(2, 3).AsString(), "Carol") << height;
  }
  // gtest evaluates the streamed message only on failure, when shown has an entry, so at(0) always
  // has something to read.
  EXPECT_TRUE(shown.empty()) << shown.at(0);
  EXPECT_EQ(control->GetEditMode(), dbEditInProgress);
  control->BtnClick(btUpdate);
  EXPECT_EQ(QueryRows(db, "SELECT Name FROM People WHERE Id = 3;"), std::vector<std::string>{"Carol"});
  // The window grown during the edit is in place now, and moves show the records.
  EXPECT_GE(grid->GetDataLink()->GetWindowRowCount(), grid->VisibleRowCount() + 2);
  // Next, Last, First, Next ends on the second record, which the check below expects as Id 2.
  for (TDAODataBtn b : {btNext, btLast, btFirst, btNext}) control->BtnClick(b);
  ui::ProcessPendingMessages();
  EXPECT_EQ(CurrentId(*control), 2);
  // Each visible row shows its stored name P<row>, except row 3, which now holds the saved Carol.
  for (int row = grid->TopRow(); row < grid->TopRow() + grid->VisibleRowCount(); ++row) {
    EXPECT_EQ(grid->GetCellData(2, row).AsString(), row == 3 ? "Carol" : "P" + std::to_string(row)) << row;
  }
  EXPECT_TRUE(shown.empty());
}

TEST_F(GridEditorPending, ClearedNumberCellSavesNullAndCurrencyTextIsConverted) {
  Place(5);
  ExecSql(db, "CREATE TABLE Prices(Id INTEGER PRIMARY KEY, Amount CURRENCY, Qty LONG);"
              "INSERT INTO Prices VALUES(1, 5, 3);");
  // The record source is switched only while the control is inactive.
  control->SetActive(false);
  control->SetRecordSource("Prices");
  control->SetActive(true);
  ui::ProcessPendingMessages();
  struct Case {
    int col;
    const char* typed;
    const char* stored;
  };
  // The cases run in order on the same row, for example "$1,234.50" typed into Amount is stored as
  // 1234.5. An empty text is entered by opening the editor with F2, selecting all and deleting.
  const Case cases[] = {{3, "", "NULL"}, {2, "$1,234.50", "1234.5"}, {2, "", "NULL"}, {3, "12", "12"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + " in column " + std::to_string(c.col));
    ClickCell(c.col, 1);
    if (*c.typed) {
      Type(c.typed);
    } else {
      Key(ui::VK_F2);
      ASSERT_TRUE(grid->EditorMode());
      grid->InplaceEditor()->SelectAll();
      Key(ui::VK_BACK);
    }
    control->BtnClick(btUpdate);
    EXPECT_TRUE(shown.empty()) << shown.at(0);
    EXPECT_EQ(control->GetEditMode(), dbEditNone);
    const char* column = c.col == 2 ? "Amount" : "Qty";
    // ifnull turns a Null into the text NULL so it compares with the case's stored string.
    EXPECT_EQ(QueryRows(db, std::string("SELECT ifnull(") + column + ", 'NULL') FROM Prices;"),
              std::vector<std::string>{c.stored});
  }
}

TEST_F(GridEditorPending, ARefusedCellKeepsTheRowsOtherTypedCellsForTheNextSave) {
  Place(5);
  // Name is TEXT(5), so the seven-letter Washers is refused on save while 30 and zinc are
  // acceptable.
  ExecSql(db, "CREATE TABLE Stock(Id INTEGER PRIMARY KEY, Name TEXT(5), Qty LONG, Note TEXT);"
              "INSERT INTO Stock VALUES(1, 'Bolt', 10, 'steel');");
  control->SetActive(false);
  control->SetRecordSource("Stock");
  control->SetActive(true);
  ui::ProcessPendingMessages();
  ClickCell(2, 1);
  Type("Washers");  // longer than the field takes
  ClickCell(3, 1);
  Type("30");
  ClickCell(4, 1);
  Type("zinc");
  EXPECT_THROW(control->BtnClick(btUpdate), rtl::Exception);  // the refusal reaches the caller
  EXPECT_EQ(control->GetEditMode(), dbEditInProgress);
  EXPECT_EQ(grid->GetCellData(2, 1).AsString(), "Washers");
  EXPECT_EQ(grid->GetCellData(3, 1).AsString(), "30");
  EXPECT_EQ(grid->GetCellData(4, 1).AsString(), "zinc");
  // The refusal left the whole row unwritten: the stored values are still the first ones.
  EXPECT_EQ(QueryRows(db, "SELECT Name, Qty, Note FROM Stock;"), std::vector<std::string>{"Bolt|10|steel"});
  ClickCell(2, 1);
  Key(ui::VK_F2);
  ASSERT_TRUE(grid->EditorMode());
  // Selecting all makes the typed Nut replace Washers; Nut fits, so the next save writes it
  // together with the 30 and zinc still pending.
  grid->InplaceEditor()->SelectAll();
  Type("Nut");
  control->BtnClick(btUpdate);
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(control->GetEditMode(), dbEditNone);
  EXPECT_EQ(QueryRows(db, "SELECT Name, Qty, Note FROM Stock;"), std::vector<std::string>{"Nut|30|zinc"});
}

}  // namespace
}  // namespace korvane::test
