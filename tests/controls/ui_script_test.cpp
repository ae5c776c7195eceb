// A UI script over a form file with the field-bound controls on the sample database's
// Employee table: navigate, type into the edit, toggle the check box, choose a radio
// button, save with the navigator, then the database file checked with sqlite3.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "support/package_fixtures.h"

namespace korvane::test {
namespace {

// The form of the test (and of the committed screenshot) over db.
std::string FieldControlsForm(const std::filesystem::path& db) {
  return "object Form1: TForm\n"
         "  Left = 0\n  Top = 0\n  Width = 420\n  Height = 330\n"
         "  Caption = 'Employees'\n"
         "  object DAOData1: TDAOData\n"
         "    Left = 8\n    Top = 8\n    Width = 240\n    Height = 25\n"
         "    Active = True\n"
         "    DatabaseName = " + FormQuote(db.string()) + "\n"
         "    RecordSource = 'Employee'\n"
         "  end\n"
         "  object EditLastName: TDAOEdit\n"
         "    Left = 8\n    Top = 44\n    Width = 180\n    Height = 24\n"
         "    DataControl = DAOData1\n    DataFieldName = 'LastName'\n    ReadOnly = False\n"
         "  end\n"
         "  object LabelFirstName: TDAOLabel\n"
         "    Left = 200\n    Top = 48\n    Width = 180\n    Height = 16\n"
         "    DataFieldName = 'FirstName'\n    DataControl = DAOData1\n"
         "  end\n"
         "  object CheckActive: TDAOCheckBox\n"
         "    Left = 8\n    Top = 78\n    Width = 180\n    Height = 20\n"
         "    Caption = 'Active'\n"
         "    DataControl = DAOData1\n    DataFieldName = 'Active'\n"
         "  end\n"
         "  object PanelTitle: TDAOPanel\n"
         "    Left = 200\n    Top = 74\n    Width = 200\n    Height = 28\n"
         "    DataFieldName = 'Title'\n    DataControl = DAOData1\n"
         "  end\n"
         "  object RadioCountry: TDAORadioGroup\n"
         "    Left = 8\n    Top = 108\n    Width = 180\n    Height = 80\n"
         "    Caption = 'Country'\n"
         "    Items.Strings = (\n      'Canada'\n      'USA')\n"
         "    DataControl = DAOData1\n    DataFieldName = 'Country'\n"
         "  end\n"
         "  object MemoAddress: TDAOMemo\n"
         "    Left = 200\n    Top = 112\n    Width = 200\n    Height = 76\n"
         "    DataControl = DAOData1\n    DataFieldName = 'Address'\n    ReadOnly = False\n"
         "  end\n"
         "end\n";
}

TEST(FieldControlsScript, EditCheckAndRadioSavedThroughTheNavigator) {
  TempDir dir;
  const auto db = CopyChinook(dir);
  ExecSql(db, "ALTER TABLE Employee ADD COLUMN Active BOOLEAN NOT NULL DEFAULT 1");
  const auto form = dir.Path() / "employees.txt";
  const auto script = dir.Path() / "edit.script";
  const auto shot = dir.Path() / "shot.png";
  std::ofstream(form) << FieldControlsForm(db);
  // Navigator buttons are 30 pixels wide: Next at 75, Update at 195.
  std::ofstream(script) << "expect EditLastName.Text = 'Adams'\n"
                           "click DAOData1 75 12\n"
                           "expect LabelFirstName.Caption = 'Nancy'\n"
                           "expect PanelTitle.Caption = 'Sales Manager'\n"
                           "click EditLastName 170 12\n"
                           "key EditLastName End\n"
                           "type EditLastName \"son\"\n"
                           "click CheckActive 8 10\n"
                           "click RadioCountry 30 58\n"
                           "screenshot " + shot.string() + "\n"
                           "click DAOData1 195 12\n"
                           "expect EditLastName.Text = 'Edwardsson'\n"
                           "quit\n";
  int status = 0;
  const std::string out = RunFormScript(KORVANE_RUN, form, script, status);
  ASSERT_EQ(status, 0) << out;
  EXPECT_TRUE(std::filesystem::exists(shot));
  if (const char* keep = std::getenv("KORVANE_KEEP_SCREENSHOT")) std::filesystem::copy_file(shot, keep,
      std::filesystem::copy_options::overwrite_existing);

  EXPECT_EQ(Sqlite3(db, "SELECT LastName, Active, Country, Address FROM Employee WHERE EmployeeId = 2;", status),
            "Edwardsson|0|USA|825 8 Ave SW\n");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(Sqlite3(db,
                    "SELECT LastName, Active, Country FROM Employee WHERE EmployeeId <> 2 "
                    "AND (Active <> 1 OR LastName LIKE '%son%son');",
                    status),
            "");
}

// Two users of one file in one form: each data control has its own connection. The
// first user's save meets the second user's change; the script answers the error,
// sees the typed text still in the edit, saves it again on purpose for one record
// and gives it up with Cancel for the other.
std::string TwoUsersForm(const std::filesystem::path& db) {
  std::string form = "object Form1: TForm\n  Left = 0\n  Top = 0\n  Width = 520\n  Height = 200\n";
  for (int user = 1; user <= 2; ++user) {
    const std::string n = std::to_string(user);
    const std::string left = std::to_string(8 + (user - 1) * 256);
    form += "  object DAOData" + n + ": TDAOData\n    Left = " + left +
            "\n    Top = 8\n    Width = 240\n    Height = 25\n    Active = True\n"
            "    DatabaseName = " + FormQuote(db.string()) + "\n    RecordSource = 'People'\n  end\n"
            "  object EditName" + n + ": TDAOEdit\n    Left = " + left +
            "\n    Top = 44\n    Width = 180\n    Height = 24\n"
            "    DataControl = DAOData" + n + "\n    DataFieldName = 'Name'\n    ReadOnly = False\n  end\n";
  }
  return form + "end\n";
}

TEST(FieldControlsScript, AConflictKeepsTheTypedTextUntilSavedAgainOrCancelled) {
  TempDir dir;
  const auto db = dir.Path() / "people.db";
  ExecSql(db, "CREATE TABLE People(Id INTEGER PRIMARY KEY, Name TEXT);"
              "INSERT INTO People VALUES(1, 'Ann'), (2, 'Bob');");
  const auto form = dir.Path() / "two_users.txt";
  const auto script = dir.Path() / "conflict.script";
  std::ofstream(form) << TwoUsersForm(db);
  // Navigator buttons are 30 pixels wide: Next at 75, Update at 195, Cancel at 225.
  std::ofstream(script) << "click EditName1 170 12\nkey EditName1 End\ntype EditName1 \"ie\"\n"
                           "click EditName2 170 12\nkey EditName2 End\ntype EditName2 \"-Marie\"\n"
                           "click DAOData2 195 12\n"
                           "expect EditName2.Text = 'Ann-Marie'\n"
                           // The first user's save meets the change and is refused.
                           "click DAOData1 195 12\nanswer OK\n"
                           "expect EditName1.Text = 'Annie'\n"
                           // Saved again: the user is asked; No reports the conflict again,
                           // Yes writes the typed text over the other.
                           "click DAOData1 195 12\nanswer No\nanswer OK\n"
                           "expect EditName1.Text = 'Annie'\n"
                           "click DAOData1 195 12\nanswer Yes\n"
                           "expect EditName1.Text = 'Annie'\n"
                           // Record 2: the first user gives the typed text up.
                           "click DAOData1 75 12\nclick DAOData2 75 12\n"
                           "click EditName1 170 12\nkey EditName1 End\ntype EditName1 \"by\"\n"
                           "click EditName2 170 12\nkey EditName2 End\ntype EditName2 \"bie\"\n"
                           "click DAOData2 195 12\n"
                           "click DAOData1 195 12\nanswer OK\n"
                           "expect EditName1.Text = 'Bobby'\n"
                           "click DAOData1 225 12\n"
                           "expect EditName1.Text = 'Bobbie'\n"
                           "quit\n";
  int status = 0;
  const std::string out = RunFormScript(KORVANE_RUN, form, script, status);
  ASSERT_EQ(status, 0) << out;
  EXPECT_EQ(Sqlite3(db, "SELECT group_concat(Id || '=' || Name, ' ') FROM People;", status), "1=Annie 2=Bobbie\n");
  EXPECT_EQ(status, 0);
}

// A script that types into bound edit boxes and quits without saving: quitting saves
// what was typed as a navigator Update would; when that save fails the program says
// why and ends with a non-zero status, and nothing half-saved reaches the table.
TEST(FieldControlsScript, QuitSavesWhatWasTypedOrFailsLoudly) {
  struct Case {
    const char* name;
    const char* script;     // after the form opened on the first record
    int status;             // expected exit status
    const char* rows;       // the table afterwards
    const char* message;    // expected on standard error ("" for none)
  };
  // Navigator buttons are 30 pixels wide: Insert at 135.
  const Case cases[] = {
      {"typed then quit",
       "click EditName 170 12\nkey EditName End\ntype EditName \"ie\"\nquit\n", 0, "1|Annie|3\n", ""},
      {"typed without quit", "click EditCount 170 12\nkey EditCount End\ntype EditCount \"0\"\n", 0,
       "1|Ann|30\n", ""},
      {"required value left out",
       "click DAOData1 135 12\nclick EditCount 10 12\ntype EditCount \"5\"\nquit\n", 1, "1|Ann|3\n",
       "cannot contain a Null value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const auto db = dir.Path() / "needs.db";
    ExecSql(db, "CREATE TABLE Needs(Id INTEGER PRIMARY KEY, Name TEXT NOT NULL, Count LONG NOT NULL);"
                "INSERT INTO Needs VALUES(1, 'Ann', 3);");
    const auto form = dir.Path() / "needs.txt";
    const auto script = dir.Path() / "type.script";
    std::ofstream(form) << "object Form1: TForm\n"
                           "  Left = 0\n  Top = 0\n  Width = 320\n  Height = 160\n"
                           "  object DAOData1: TDAOData\n"
                           "    Left = 8\n    Top = 8\n    Width = 240\n    Height = 25\n"
                           "    Active = True\n"
                           "    DatabaseName = " + FormQuote(db.string()) + "\n"
                           "    RecordSource = 'Needs'\n"
                           "  end\n"
                           "  object EditName: TDAOEdit\n"
                           "    Left = 8\n    Top = 44\n    Width = 180\n    Height = 24\n"
                           "    DataControl = DAOData1\n    DataFieldName = 'Name'\n    ReadOnly = False\n"
                           "  end\n"
                           "  object EditCount: TDAOEdit\n"
                           "    Left = 8\n    Top = 76\n    Width = 180\n    Height = 24\n"
                           "    DataControl = DAOData1\n    DataFieldName = 'Count'\n    ReadOnly = False\n"
                           "  end\n"
                           "end\n";
    std::ofstream(script) << c.script;
    int status = 0;
    const std::string out = RunFormScript(KORVANE_RUN, form, script, status);
    ASSERT_TRUE(WIFEXITED(status)) << out;
    EXPECT_EQ(WEXITSTATUS(status), c.status) << out;
    if (*c.message) {
      EXPECT_NE(out.find(c.message), std::string::npos) << out;
    }
    int sqlStatus = 0;
    EXPECT_EQ(Sqlite3(db, "SELECT Id, Name, Count FROM Needs ORDER BY Id;", sqlStatus), c.rows);
  }
}

}  // namespace
}  // namespace korvane::test
