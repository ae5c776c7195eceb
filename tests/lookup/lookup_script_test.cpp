// UI scripts over form files: an Album form with a lookup combo box for the artist,
// whose script drops the list down, types to search, accepts with Enter (or gives up
// with Escape) and saves with the navigator; and lookups over an empty list. The
// database file is then checked with the sqlite3 command.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/package_fixtures.h"

namespace korvane::test {
namespace {

// The form text of an active data control over source of db, at the form's left edge.
std::string DataControlText(const std::string& name, int top, const std::filesystem::path& db,
                            const std::string& source) {
  return "  object " + name + ": TDAOData\n"
         "    Left = 8\n"
         "    Top = " + std::to_string(top) + "\n"
         "    Width = 240\n"
         "    Height = 25\n"
         "    Active = True\n"
         "    DatabaseName = " + FormQuote(db.string()) + "\n"
         "    RecordSource = " + FormQuote(source) + "\n"
         "  end\n";
}

void WriteAlbumForm(const std::filesystem::path& form, const std::filesystem::path& db) {
  std::ofstream(form) << "object AlbumForm: TForm\n"
                         "  Left = 0\n"
                         "  Top = 0\n"
                         "  Width = 360\n"
                         "  Height = 260\n"
                         "  Caption = 'Album'\n"
                      << DataControlText("DAOData1", 8, db, "Album") << DataControlText("ArtistData", 200, db, "Artist")
                      << "  object ArtistCombo: TDAOLookupComboBox\n"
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

// A script over the album form and album 1 after it (AlbumId|Title|ArtistId); every
// other album and every artist stay as they were.
struct AlbumScriptCase {
  const char* name;
  const char* script;
  const char* album1;
};

class LookupAlbumScript : public ::testing::TestWithParam<AlbumScriptCase> {};

TEST_P(LookupAlbumScript, SavesTheArtistTheComboHolds) {
  const AlbumScriptCase& c = GetParam();
  TempDir dir;
  const auto db = CopyChinook(dir);
  const auto form = dir.Path() / "album.txt";
  const auto script = dir.Path() / "album.script";
  WriteAlbumForm(form, db);
  std::ofstream(script) << c.script;
  int status = 0;
  const std::string out = RunFormScript(KORVANE_LOOKUP_FORM_RUNNER, form, script, status);
  ASSERT_EQ(status, 0) << out;

  EXPECT_EQ(Sqlite3(db, "SELECT AlbumId, Title, ArtistId FROM Album WHERE AlbumId = 1;", status), c.album1);
  EXPECT_EQ(status, 0);
  const std::string others = "SELECT COUNT(*), SUM(ArtistId) FROM Album WHERE AlbumId <> 1;";
  EXPECT_EQ(Sqlite3(db, others, status), Sqlite3(ChinookDatabase(), others, status));
  EXPECT_EQ(Sqlite3(db, "SELECT COUNT(*) FROM Artist;", status), "275\n");
}

// Update is the seventh navigator button: 30 pixels each, its centre at 195.
INSTANTIATE_TEST_SUITE_P(
    LookupScript, LookupAlbumScript,
    ::testing::Values(
        // Album 1 now belongs to Ben Harper (171).
        AlbumScriptCase{"ChooseAnArtistAndSaveTheAlbum",
                        "expect ArtistCombo.KeyFieldName = 'ArtistId'\n"
                        "click ArtistCombo 10 8\n"
                        "type ArtistCombo \"ben\"\n"
                        "key ArtistCombo Enter\n"
                        "click DAOData1 195 12\n"
                        "quit\n",
                        "1|For Those About To Rock We Salute You|171\n"},
        AlbumScriptCase{"EscapeLeavesTheAlbumAsItWas",
                        "click ArtistCombo 10 8\n"
                        "type ArtistCombo \"ben\"\n"
                        "key ArtistCombo Escape\n"
                        "click DAOData1 195 12\n"
                        "quit\n",
                        "1|For Those About To Rock We Salute You|1\n"}),
    [](const auto& info) { return std::string(info.param.name); });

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
                      << DataControlText("DAOData1", 8, db, "Album")
                      << DataControlText("NoArtists", 170, db, "SELECT ArtistId, Name FROM Artist WHERE ArtistId < 0")
                      << "  object ArtistList: TDAOLookupListBox\n"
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
  const std::string output = RunFormScript(KORVANE_LOOKUP_FORM_RUNNER, form, script, status);
  ASSERT_EQ(status, 0) << output;
  EXPECT_EQ(output.find("No current record"), std::string::npos) << output;
  EXPECT_TRUE(std::filesystem::exists(shot));
  // The album keeps its artist.
  EXPECT_EQ(Sqlite3(db, "SELECT ArtistId FROM Album WHERE AlbumId = 1;", status), "1\n");
}

}  // namespace
}  // namespace korvane::test
