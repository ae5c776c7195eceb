// A UI script over a form file: a data control over the sample database's
// InvoiceLine table, driven by clicks on its navigator in the form runner, then the
// database file checked with the sqlite3 command.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "DataTestSupport.h"

namespace korvane::test {
namespace {

TEST(UiScript, NavigatorClicksOverTheSampleDatabase) {
  TempDir dir;
  const auto db = CopyChinook(dir);
  const auto form = dir.Path() / "invoice_lines.txt";
  const auto script = dir.Path() / "navigate.script";
  std::ofstream(form) << "object Form1: TForm\n"
                         "  Left = 0\n"
                         "  Top = 0\n"
                         "  Width = 320\n"
                         "  Height = 120\n"
                         "  object DAOData1: TDAOData\n"
                         "    Left = 8\n"
                         "    Top = 8\n"
                         "    Width = 240\n"
                         "    Height = 25\n"
                         "    Active = True\n"
                         "    DatabaseName = "
                      << FormQuote(db.string())
                      << "\n"
                         "    RecordSource = 'InvoiceLine'\n"
                         "  end\n"
                         "  object Probe1: TPositionProbe\n"
                         "    DAOData = DAOData1\n"
                         "  end\n"
                         "end\n";
  // Buttons are 30 pixels wide: First 15, Prior 45, Next 75, Last 105, Insert 135,
  // Delete 165, Update 195, Cancel 225.
  std::ofstream(script) << "click DAOData1 75 12\n"
                           "click DAOData1 75 12\n"
                           "click DAOData1 75 12\n"
                           "expect Probe1.RecordPosition = 3\n"
                           "click DAOData1 105 12\n"
                           "expect Probe1.RecordPosition = 2239\n"
                           "click DAOData1 45 12\n"
                           "expect Probe1.RecordPosition = 2238\n"
                           "click DAOData1 135 12\n"
                           "expect Probe1.EditMode = 2\n"
                           "click DAOData1 225 12\n"
                           "expect Probe1.EditMode = 0\n"
                           "expect Probe1.RecordPosition = 2239\n"
                           "click DAOData1 165 12\n"
                           "answer No\n"
                           "expect Probe1.RecordPosition = 2239\n"
                           "click DAOData1 165 12\n"
                           "answer Yes\n"
                           "expect Probe1.RecordPosition = 2238\n"
                           "print Probe1.Moves\n"
                           "quit\n";
  int status = 0;
  const std::string out = RunFormScript(KORVANE_DATA_FORM_RUNNER, form, script, status);
  ASSERT_EQ(status, 0) << out;

  // The last line (2240) is gone; everything else is as it was.
  EXPECT_EQ(Sqlite3(db, "SELECT COUNT(*), MIN(InvoiceLineId), MAX(InvoiceLineId) FROM InvoiceLine;", status),
            "2239|1|2239\n");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(Sqlite3(db, "SELECT InvoiceId, TrackId, UnitPrice, Quantity FROM InvoiceLine WHERE InvoiceLineId = 2239;",
                    status),
            "411|3163|0.99|1\n");
  EXPECT_EQ(Sqlite3(db, "SELECT COUNT(*) FROM Invoice; SELECT COUNT(*) FROM Track;", status), "412\n3503\n");
}

}  // namespace
}  // namespace korvane::test
