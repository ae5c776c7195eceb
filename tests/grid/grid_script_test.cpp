// A UI script over a form file: a grid and its data control over the sample
// database's Track table in the form runner. The script pages down, selects a row
// with the mouse, types a new name into the cell and presses the navigator's Update
// while the editor is still open; the database file is then checked with the
// sqlite3 command.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include "support/package_fixtures.h"


namespace korvane::test {
namespace {

TEST(GridScript, EditACellOfTheTrackTableAndSaveWithTheNavigator) {
  TempDir dir;
  const auto db = CopyChinook(dir);
  const auto form = dir.Path() / "tracks.txt";
  const auto script = dir.Path() / "edit.script";
  // The grid shows a title row and 15 whole rows of 18 pixels above its horizontal
  // scroll bar.
  std::ofstream(form) << "object Form1: TForm\n"
                         "  Left = 0\n"
                         "  Top = 0\n"
                         "  Width = 640\n"
                         "  Height = 400\n"
                         "  object DAOData1: TDAOData\n"
                         "    Left = 8\n"
                         "    Top = 8\n"
                         "    Width = 240\n"
                         "    Height = 25\n"
                         "    Active = True\n"
                         "    DatabaseName = "
                      << FormQuote(db.string())
                      << "\n"
                         "    RecordSource = 'Track'\n"
                         "  end\n"
                         "  object DAOGrid1: TDAOGrid\n"
                         "    Left = 8\n"
                         "    Top = 40\n"
                         "    Width = 600\n"
                         "    Height = 316\n"
                         "    DataControl = DAOData1\n"
                         "  end\n"
                         "  object Probe1: TPositionProbe\n"
                         "    DAOData = DAOData1\n"
                         "  end\n"
                         "end\n";
  // Two pages of 14 rows, then a click on the third row shown (grid row 17, position
  // 16) in the Name column; typing opens the editor, Update saves what it holds.
  std::ofstream(script) << "key DAOGrid1 PageDown\n"
                           "key DAOGrid1 PageDown\n"
                           "print Probe1.RecordPosition\n"
                           "click DAOGrid1 100 62\n"
                           "print Probe1.RecordPosition\n"
                           "type DAOGrid1 \"Edited Track\"\n"
                           "expect Probe1.EditMode = 1\n"
                           "click DAOData1 195 12\n"
                           "expect Probe1.EditMode = 0\n"
                           "quit\n";
  int status = 0;
  const std::string out = RunFormScript(KORVANE_GRID_FORM_RUNNER, form, script, status);
  ASSERT_EQ(status, 0) << out;
  EXPECT_NE(out.find("28\n16\n"), std::string::npos) << out;

  EXPECT_EQ(Sqlite3(db, "SELECT TrackId, Name FROM Track WHERE Name = 'Edited Track';", status), "17|Edited Track\n");
  EXPECT_EQ(Sqlite3(db, "SELECT COUNT(*), SUM(Milliseconds) FROM Track;", status), "3503|1378778040\n");
  EXPECT_EQ(Sqlite3(db, "SELECT Name FROM Track WHERE TrackId IN (16, 18) ORDER BY TrackId;", status),
            "Dog Eat Dog\nBad Boy Boogie\n");
}

}  // namespace
}  // namespace korvane::test
