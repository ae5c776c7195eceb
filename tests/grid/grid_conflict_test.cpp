// The grid when another process changes the record the user is editing: right after
// the save meets the change, the row shows the other user's value in the cells the
// user left alone and the typed cell as typed; Yes writes both.
#include <gtest/gtest.h>

#include <string>

#include "GridTestSupport.h"
#include "engine/DaoConst.h"
#include "support/commands.h"
#include "ui/controls/application.h"
#include "ui/controls/window_system.h"

namespace korvane::test {
namespace {

class GridConflict : public GridFixture {
 protected:
  void SetUp() override {
    Place(1);
    ExecSql(db, "CREATE TABLE Pets(Id INTEGER PRIMARY KEY, Name TEXT, City TEXT);"
                "INSERT INTO Pets VALUES(1, 'Rex', 'Paris'), (2, 'Tom', 'Rome');");
    control->SetActive(false);
    control->SetRecordSource("Pets");
    control->SetActive(true);
    control->OnError = [this](rtl::TObject*, int dataErr, int& response) {
      errors.push_back(dataErr);
      response = erIgnoreError;
    };
    ui::ProcessPendingMessages();
  }
  void OtherProcess(const std::string& sql) {
    int status = 0;
    const std::string out = Sqlite3(db, sql, status);
    ASSERT_EQ(status, 0) << sql << "\n" << out;
  }
  std::string Cell(int col) { return grid->GetCellData(col, 1).AsString(); }
  std::vector<int> errors;
};

TEST_F(GridConflict, TheUntouchedCellShowsTheOtherUsersValueAndTheTypedCellItsText) {
  ASSERT_EQ(Cell(3), "Paris");
  ClickCell(2, 1);
  Type("Max");
  ASSERT_EQ(control->GetEditMode(), dbEditInProgress);
  OtherProcess("UPDATE Pets SET Name = 'Bella', City = 'Lyon' WHERE Id = 1");
  control->GetButton(btUpdate)->Click();
  ui::ProcessPendingMessages();
  ASSERT_EQ(errors, std::vector<int>{3197});
  EXPECT_EQ(control->GetEditMode(), dbEditInProgress);
  EXPECT_EQ(Cell(2), "Max");
  EXPECT_EQ(Cell(3), "Lyon");
  const TDAOBufferedDataLink& link = *grid->GetDataLink();
  EXPECT_EQ(link.GetCellValue(1).AsString(), "Max");
  EXPECT_EQ(link.GetCellValue(2).AsString(), "Lyon");

  errors.clear();
  ui::Application->QueueModalAnswer(ui::mrYes);
  control->GetButton(btUpdate)->Click();
  ui::ProcessPendingMessages();
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(QueryValue(db, "SELECT Name || '|' || City FROM Pets WHERE Id = 1"), "Max|Lyon");
  EXPECT_EQ(Cell(2), "Max");
  EXPECT_EQ(Cell(3), "Lyon");
}

}  // namespace
}  // namespace korvane::test
