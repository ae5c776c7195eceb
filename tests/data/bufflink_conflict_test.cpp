// The buffered data link when the data control's save meets another process's change
// of the record: the cells it did not hold a value for show the other user's values,
// a cell still pending (written under SuppressEdit, not yet sent) keeps its value.
#include <gtest/gtest.h>

#include <string>

#include "DataTestSupport.h"
#include "data/bufflink.h"
#include "engine/DaoConst.h"
#include "support/commands.h"

namespace korvane::test {
namespace {

TEST(BufferedLinkConflict, PendingCellsStayAndTheOthersShowTheOtherUsersValues) {
  TempDir dir;
  const auto db = dir.Path() / "pets.db";
  ExecSql(db, "CREATE TABLE Pets(Id INTEGER PRIMARY KEY, Name TEXT, City TEXT, Age INTEGER);"
              "INSERT INTO Pets VALUES(1, 'Rex', 'Paris', 3), (2, 'Tom', 'Rome', 5);");
  auto control = MakeDataControl(db, "Pets");
  std::vector<int> errors;
  control->OnError = [&errors](rtl::TObject*, int dataErr, int& response) {
    errors.push_back(dataErr);
    response = erIgnoreError;
  };
  TDAOBufferedDataLink cells;
  cells.SetDAOData(control.get());
  int cellRefreshes = 0;
  cells.OnRecordValuesChanged = [&cellRefreshes](rtl::TObject*) { ++cellRefreshes; };
  // A field link that writes Name when the data control saves.
  TDAOFieldDataLink name;
  name.SetFieldName("Name");
  name.OnUpdateData = [&name](rtl::TObject*) { name.GetField().Put("Value", rtl::Variant("Max")); };
  name.SetDAOData(control.get());
  control->SetActive(true);
  cells.SetRequestedWindowRowCount(5);

  ASSERT_TRUE(name.Edit());
  cells.SetSuppressEdit(true);
  cells.SetCellValue(2, rtl::Variant("Oslo"));  // City, pending only
  cells.SetSuppressEdit(false);
  ASSERT_TRUE(cells.GetColumnDirty(2));
  int status = 0;
  const std::string out =
      Sqlite3(db, "UPDATE Pets SET Name = 'Bella', City = 'Lyon', Age = 7 WHERE Id = 1", status);
  ASSERT_EQ(status, 0) << out;

  control->GetButton(btUpdate)->Click();
  ASSERT_EQ(errors, std::vector<int>{3197});
  EXPECT_EQ(control->GetEditMode(), dbEditInProgress);
  EXPECT_EQ(cellRefreshes, 1);
  EXPECT_EQ(cells.GetCellValue(1).AsString(), "Max");   // the other link's typed value
  EXPECT_EQ(cells.GetCellValue(2).AsString(), "Oslo");  // still pending
  EXPECT_TRUE(cells.GetColumnDirty(2));
  EXPECT_EQ(cells.GetCellValue(3).AsInteger(), 7);      // the other user's
  EXPECT_EQ(QueryValue(db, "SELECT Name || '|' || City || '|' || Age FROM Pets WHERE Id = 1"), "Bella|Lyon|7");
  control->GetButton(btCancel)->Click();
}

}  // namespace
}  // namespace korvane::test
