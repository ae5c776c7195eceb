// UI scripts over a master/detail form run by korvane-run: the albums' navigator
// moves and the tracks (a query with its own WHERE and ORDER BY, linked by
// MasterControl) follow; a track added and saved takes the album's key; a track's
// unsaved edit is saved before the album moves, and a save that fails keeps the album
// where it is; forms whose links are refused. The database file is then checked with
// the sqlite3 command.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "DataTestSupport.h"

namespace korvane::test {
namespace {

// The form: albums with their navigator and title, the album's tracks in an edit and
// a grid. masterOfAlbums names a MasterControl for the albums (for the refused forms).
std::string AlbumsForm(const std::string& masterOfAlbums = {}) {
  std::string form =
      "object Form1: TForm\n"
      "  Left = 0\n  Top = 0\n  Width = 520\n  Height = 360\n"
      "  object DAOAlbums: TDAOData\n"
      "    Left = 8\n    Top = 8\n    Width = 240\n    Height = 25\n"
      "    DatabaseName = 'albums.db'\n"
      "    RecordSource = 'Album'\n";
  if (!masterOfAlbums.empty()) form += "    MasterControl = " + masterOfAlbums + "\n    MasterFieldNames = 'AlbumId'\n";
  form +=
      "    Active = True\n"
      "  end\n"
      "  object DAOTracks: TDAOData\n"
      "    Left = 8\n    Top = 72\n    Width = 240\n    Height = 25\n"
      "    DatabaseName = 'albums.db'\n"
      "    RecordSource = 'SELECT TrackId, AlbumId, Name FROM Track WHERE Name <> ''hidden'' ORDER BY Name'\n"
      "    MasterControl = DAOAlbums\n"
      "    MasterFieldNames = 'AlbumId'\n"
      "    Active = True\n"
      "  end\n"
      "  object EditTitle: TDAOEdit\n"
      "    Left = 8\n    Top = 40\n    Width = 200\n    Height = 21\n"
      "    DataControl = DAOAlbums\n    DataFieldName = 'Title'\n"
      "  end\n"
      "  object EditName: TDAOEdit\n"
      "    Left = 8\n    Top = 104\n    Width = 200\n    Height = 21\n"
      "    DataControl = DAOTracks\n    DataFieldName = 'Name'\n"
      "  end\n"
      "  object GridTracks: TDAOGrid\n"
      "    Left = 8\n    Top = 136\n    Width = 400\n    Height = 180\n"
      "    DataControl = DAOTracks\n"
      "  end\n"
      "end\n";
  return form;
}

class MasterDetailScript : public ::testing::Test {
 protected:
  void SetUp() override {
    db = dir.Path() / "albums.db";
    ExecSql(db,
            "CREATE TABLE Album (AlbumId INTEGER PRIMARY KEY, Title TEXT NOT NULL);"
            "INSERT INTO Album VALUES (1, 'First'), (2, 'Second'), (3, 'Third'), (4, 'Empty');"
            "CREATE TABLE Track (TrackId INTEGER PRIMARY KEY, AlbumId INTEGER, Name TEXT NOT NULL CHECK (Name <> ''));"
            "INSERT INTO Track VALUES (1, 1, 'a2'), (2, 1, 'a1'), (3, 2, 'b1'), (4, 3, 'c1'),"
            " (5, 2, 'b2'), (6, 1, 'a3'), (7, 3, 'hidden'), (8, NULL, 'loose');");
  }
  // Runs the form with the script from the test's folder; standard error in err.
  int Run(const std::string& form, const std::string& script, std::string& err) {
    std::ofstream(dir.Path() / "albums.kfm") << form;
    std::ofstream(dir.Path() / "run.script") << script;
    int status = 0;
    RunCommand("cd " + ShellQuote(dir.Path().string()) + " && " + ShellQuote(KORVANE_RUN) +
                   " --host=headless --script=run.script albums.kfm > out.txt 2> err.txt",
               status);
    std::ifstream in(dir.Path() / "err.txt");
    err.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return status;
  }
  std::string Sqlite(const std::string& sql) {
    int status = 0;
    return Sqlite3(db, sql, status);
  }
  TempDir dir;
  std::filesystem::path db;
};

TEST_F(MasterDetailScript, TracksFollowTheAlbumsAndAreAddedAndSavedWithTheAlbumsKey) {
  // Navigator buttons are 30 pixels wide: First 15, Prior 45, Next 75, Last 105,
  // Insert 135, Delete 165, Update 195, Cancel 225. The grid has a title row.
  const std::string script =
      "expect EditTitle.Text = 'First'\n"
      "expect EditName.Text = 'a1'\n"
      "expect GridTracks.RowCount = 4\n"
      "click DAOAlbums 75 12\n"
      "expect EditTitle.Text = 'Second'\n"
      "expect EditName.Text = 'b1'\n"
      "expect GridTracks.RowCount = 3\n"
      "click DAOAlbums 75 12\n"
      "expect EditName.Text = 'c1'\n"
      "expect GridTracks.RowCount = 2\n"
      "click DAOAlbums 105 12\n"
      "expect EditTitle.Text = 'Empty'\n"
      "expect EditName.Text = ''\n"
      "click DAOAlbums 45 12\n"
      "expect EditTitle.Text = 'Third'\n"
      // A new track of the third album, typed and saved with the tracks' Update.
      "click DAOTracks 135 12\n"
      "click EditName 10 10\n"
      "type EditName \"c0\"\n"
      "click DAOTracks 195 12\n"
      "expect GridTracks.RowCount = 3\n"
      // An edit of a track left unsaved: moving the album saves it.
      "click DAOTracks 15 12\n"
      "expect EditName.Text = 'c1'\n"
      "click EditName 10 10\n"
      "key EditName End\n"
      "type EditName \" live\"\n"
      "click DAOAlbums 45 12\n"
      "expect EditTitle.Text = 'Second'\n"
      "expect EditName.Text = 'b1'\n"
      "click DAOAlbums 75 12\n"
      "expect EditName.Text = 'c0'\n"
      "expect GridTracks.RowCount = 3\n"
      "quit\n";
  std::string err;
  ASSERT_EQ(Run(AlbumsForm(), script, err), 0) << err;
  EXPECT_EQ(Sqlite("SELECT TrackId, AlbumId, Name FROM Track WHERE TrackId >= 4 ORDER BY TrackId;"),
            "4|3|c1 live\n5|2|b2\n6|1|a3\n7|3|hidden\n8||loose\n9|3|c0\n");
}

TEST_F(MasterDetailScript, AFailedTrackSaveKeepsTheAlbumAndTheTypedText) {
  const std::string script =
      // The track's name emptied: the engine refuses to save it, so the album stays.
      "click EditName 10 10\n"
      "key EditName End\n"
      "key EditName Backspace\n"
      "key EditName Backspace\n"
      "click DAOAlbums 75 12\n"
      "answer OK\n"
      "expect EditTitle.Text = 'First'\n"
      "expect EditName.Text = ''\n"
      "type EditName \"a1!\"\n"
      "click DAOAlbums 75 12\n"
      "expect EditTitle.Text = 'Second'\n"
      // While the album is being added no track can be added.
      "click DAOAlbums 135 12\n"
      "expect GridTracks.RowCount = 2\n"
      "click DAOTracks 135 12\n"
      "answer OK\n"
      "expect GridTracks.RowCount = 2\n"
      "click DAOAlbums 225 12\n"
      "expect EditTitle.Text = 'Empty'\n"
      "quit\n";
  std::string err;
  ASSERT_EQ(Run(AlbumsForm(), script, err), 0) << err;
  EXPECT_EQ(Sqlite("SELECT Name FROM Track WHERE TrackId = 2; SELECT COUNT(*) FROM Track; SELECT COUNT(*) FROM Album;"),
            "a1!\n8\n4\n");
}

TEST_F(MasterDetailScript, FormsWhoseLinksComeBackToThemselvesAreRefused) {
  struct Case {
    const char* master;
    const char* message;
  };
  const Case cases[] = {
      {"DAOAlbums", "A DAOData control cannot be its own MasterControl."},
      {"DAOTracks", "Cannot set MasterControl: the chain of master controls would come back to this DAOData control."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.master);
    std::string err;
    EXPECT_NE(Run(AlbumsForm(c.master), "quit\n", err), 0);
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
  }
  EXPECT_EQ(Sqlite("SELECT COUNT(*) FROM Track;"), "8\n");
}

}  // namespace
}  // namespace korvane::test
