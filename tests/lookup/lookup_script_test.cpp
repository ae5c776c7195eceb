// A UI script over a form file: an Album form with a lookup combo box for the artist.
// The script drops the list down, types to search, accepts with Enter and saves with
// the navigator; the database file is then checked with the sqlite3 command.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "DataTestSupport.h"
#include "support/fixtures.h"

namespace korvane::test {
namespace {

std::string RunCommand(const std::string& command, int& status) {
  std::string out;
  FILE* p = ::popen(command.c_str(), "r");
  if (!p) {
    status = -1;
    return out;
  }
  std::array<char, 512> buf{};
  while (std::fgets(buf.data(), static_cast<int>(buf.size()), p)) out += buf.data();
  status = ::pclose(p);
  return out;
}

std::string ShellQuote(const std::string& s) {
  std::string out = "'";
  for (char c : s) {
    if (c == '\'')
      out += "'\\''";
    else
      out += c;
  }
  return out + "'";
}

std::string FormQuote(const std::string& s) {
  std::string out = "'";
  for (char c : s) {
    out += c;
    if (c == '\'') out += '\'';
  }
  return out + "'";
}

void WriteAlbumForm(const std::filesystem::path& form, const std::filesystem::path& db) {
  std::ofstream(form) << "object AlbumForm: TForm\n"
                         "  Left = 0\n"
                         "  Top = 0\n"
                         "  Width = 360\n"
                         "  Height = 260\n"
                         "  Caption = 'Album'\n"
                         "  object DAOData1: TDAOData\n"
                         "    Left = 8\n"
                         "    Top = 8\n"
                         "    Width = 240\n"
                         "    Height = 25\n"
                         "    Active = True\n"
                         "    DatabaseName = "
                      << FormQuote(db.string())
                      << "\n"
                         "    RecordSource = 'Album'\n"
                         "  end\n"
                         "  object ArtistData: TDAOData\n"
                         "    Left = 8\n"
                         "    Top = 200\n"
                         "    Width = 240\n"
                         "    Height = 25\n"
                         "    Active = True\n"
                         "    DatabaseName = "
                      << FormQuote(db.string())
                      << "\n"
                         "    RecordSource = 'Artist'\n"
                         "  end\n"
                         "  object ArtistCombo: TDAOLookupComboBox\n"
                         "    Left = 90\n"
                         "    Top = 40\n"
                         "    Width = 180\n"
                         "    DataControl = DAOData1\n"
                         "    DataFieldName = 'ArtistId'\n"
                         "    KeyFieldName = 'ArtistId'\n"
                         "    ListControl = ArtistData\n"
                         "    ListFieldName = 'Name'\n"
                         "    ListMaxBufferSize = 64\n"
                         "    TabOrder = 0\n"
                         "  end\n"
                         "end\n";
}

TEST(LookupScript, ChooseAnArtistAndSaveTheAlbum) {
  TempDir dir;
  const auto db = CopyChinook(dir);
  const auto form = dir.Path() / "album.txt";
  const auto script = dir.Path() / "choose.script";
  WriteAlbumForm(form, db);
  // Update is the seventh navigator button: 30 pixels each, its centre at 195.
  std::ofstream(script) << "expect ArtistCombo.KeyFieldName = 'ArtistId'\n"
                           "click ArtistCombo 10 8\n"
                           "type ArtistCombo \"ben\"\n"
                           "key ArtistCombo Enter\n"
                           "click DAOData1 195 12\n"
                           "quit\n";
  int status = 0;
  const std::string out =
      RunCommand(std::string(KORVANE_LOOKUP_FORM_RUNNER) + " " + ShellQuote(form.string()) +
                     " --host=headless --script=" + ShellQuote(script.string()) + " 2>&1",
                 status);
  ASSERT_EQ(status, 0) << out;

  const std::string sqlite = "sqlite3 " + ShellQuote(db.string()) + " ";
  // Album 1 now belongs to Ben Harper (171); nothing else changed.
  EXPECT_EQ(RunCommand(sqlite + ShellQuote("SELECT AlbumId, Title, ArtistId FROM Album WHERE AlbumId = 1;"), status),
            "1|For Those About To Rock We Salute You|171\n");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(RunCommand(sqlite + ShellQuote("SELECT COUNT(*), SUM(ArtistId) FROM Album WHERE AlbumId <> 1;"), status),
            RunCommand("sqlite3 " +
                           ShellQuote(testsupport::ChinookDatabase().string()) +
                           " " + ShellQuote("SELECT COUNT(*), SUM(ArtistId) FROM Album WHERE AlbumId <> 1;"),
                       status));
  EXPECT_EQ(RunCommand(sqlite + ShellQuote("SELECT COUNT(*) FROM Artist;"), status), "275\n");
}

TEST(LookupScript, EscapeLeavesTheAlbumAsItWas) {
  TempDir dir;
  const auto db = CopyChinook(dir);
  const auto form = dir.Path() / "album.txt";
  const auto script = dir.Path() / "cancel.script";
  WriteAlbumForm(form, db);
  std::ofstream(script) << "click ArtistCombo 10 8\n"
                           "type ArtistCombo \"ben\"\n"
                           "key ArtistCombo Escape\n"
                           "click DAOData1 195 12\n"
                           "quit\n";
  int status = 0;
  const std::string out =
      RunCommand(std::string(KORVANE_LOOKUP_FORM_RUNNER) + " " + ShellQuote(form.string()) +
                     " --host=headless --script=" + ShellQuote(script.string()) + " 2>&1",
                 status);
  ASSERT_EQ(status, 0) << out;
  EXPECT_EQ(RunCommand("sqlite3 " + ShellQuote(db.string()) + " " +
                           ShellQuote("SELECT ArtistId FROM Album WHERE AlbumId = 1;"),
                       status),
            "1\n");
}

// Lookups over an artist list with no rows: a click, Down and End in the list box and
// Down in the dropped combo list are no errors (a message box would take the focus,
// and the script's next command would not find its control).
TEST(LookupScript, AnEmptyListIsANormalState) {
  TempDir dir;
  const auto db = CopyChinook(dir);
  const auto form = dir.Path() / "empty.txt";
  const auto script = dir.Path() / "empty.script";
  const char* out = std::getenv("KORVANE_LOOKUP_EMPTY_SCREENSHOT");
  const std::string shot = out && *out ? out : (dir.Path() / "lookup_empty_list.png").string();
  std::ofstream(form) << "object EmptyListForm: TForm\n"
                         "  Width = 360\n"
                         "  Height = 230\n"
                         "  Caption = 'Album'\n"
                         "  object DAOData1: TDAOData\n"
                         "    Left = 8\n"
                         "    Top = 8\n"
                         "    Width = 240\n"
                         "    Height = 25\n"
                         "    Active = True\n"
                         "    DatabaseName = "
                      << FormQuote(db.string())
                      << "\n"
                         "    RecordSource = 'Album'\n"
                         "  end\n"
                         "  object NoArtists: TDAOData\n"
                         "    Left = 8\n"
                         "    Top = 170\n"
                         "    Width = 240\n"
                         "    Height = 25\n"
                         "    Active = True\n"
                         "    DatabaseName = "
                      << FormQuote(db.string())
                      << "\n"
                         "    RecordSource = 'SELECT ArtistId, Name FROM Artist WHERE ArtistId < 0'\n"
                         "  end\n"
                         "  object ArtistList: TDAOLookupListBox\n"
                         "    Left = 8\n"
                         "    Top = 40\n"
                         "    Width = 160\n"
                         "    DataControl = DAOData1\n"
                         "    DataFieldName = 'ArtistId'\n"
                         "    KeyFieldName = 'ArtistId'\n"
                         "    ListControl = NoArtists\n"
                         "    ListFieldName = 'Name'\n"
                         "    TabOrder = 0\n"
                         "  end\n"
                         "  object ArtistCombo: TDAOLookupComboBox\n"
                         "    Left = 180\n"
                         "    Top = 40\n"
                         "    Width = 160\n"
                         "    DataControl = DAOData1\n"
                         "    DataFieldName = 'ArtistId'\n"
                         "    KeyFieldName = 'ArtistId'\n"
                         "    ListControl = NoArtists\n"
                         "    ListFieldName = 'Name'\n"
                         "    TabOrder = 1\n"
                         "  end\n"
                         "end\n";
  std::ofstream(script) << "click ArtistList 20 5\n"
                           "key ArtistList Down\n"
                           "key ArtistList End\n"
                           "expect ArtistList.KeyFieldName = 'ArtistId'\n"
                           "screenshot "
                        << ShellQuote(shot)
                        << "\n"
                           "click ArtistCombo 10 8\n"
                           "key ArtistCombo Down\n"
                           "key ArtistCombo Enter\n"
                           "expect ArtistCombo.KeyFieldName = 'ArtistId'\n"
                           "click DAOData1 195 12\n"
                           "quit\n";
  int status = 0;
  const std::string output =
      RunCommand(std::string(KORVANE_LOOKUP_FORM_RUNNER) + " " + ShellQuote(form.string()) +
                     " --host=headless --script=" + ShellQuote(script.string()) + " 2>&1",
                 status);
  ASSERT_EQ(status, 0) << output;
  EXPECT_EQ(output.find("No current record"), std::string::npos) << output;
  EXPECT_TRUE(std::filesystem::exists(shot));
  // The album keeps its artist.
  EXPECT_EQ(RunCommand("sqlite3 " + ShellQuote(db.string()) + " " +
                           ShellQuote("SELECT ArtistId FROM Album WHERE AlbumId = 1;"),
                       status),
            "1\n");
}

}  // namespace
}  // namespace korvane::test
