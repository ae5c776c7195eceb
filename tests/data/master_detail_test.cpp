// The master/detail link of the data control: a detail following its master's moves,
// requeries, adds and deactivation over a table and over a query with its own WHERE
// and ORDER BY; new detail records taking the master's key; a pending detail edit
// saved before the master moves, and the master's move failing when that save fails;
// refused links; a master destroyed first; values with quotes and SQL in them.
#include <gtest/gtest.h>

#include <functional>

#include "DataTestSupport.h"
#include "engine/Dao.h"
#include "engine/DaoConst.h"

namespace korvane::test {
namespace {

// Fixture over a fresh Album/Track database: the master reads Album, and the detail reads Track
// linked on AlbumId. Neither is active until a test activates it, and each test activates the
// master first. By album the tracks are 1,2,6; 3,5; 4,7; and none for album 4. Track 8 has a NULL
// AlbumId, so it only shows while the detail is unlinked.
class MasterDetail : public ::testing::Test {
 protected:
  void SetUp() override {
    db = dir.Path() / "albums.db";
    ExecSql(db,
            "CREATE TABLE Album (AlbumId INTEGER PRIMARY KEY, Title TEXT NOT NULL);"
            "INSERT INTO Album VALUES (1, 'First'), (2, 'Second'), (3, 'Third'), (4, 'Empty');"
            "CREATE TABLE Track (TrackId INTEGER PRIMARY KEY, AlbumId INTEGER, Name TEXT NOT NULL);"
            "INSERT INTO Track VALUES (1, 1, 'a1'), (2, 1, 'a2'), (3, 2, 'b1'), (4, 3, 'c1'),"
            " (5, 2, 'b2'), (6, 1, 'a3'), (7, 3, 'skip'), (8, NULL, 'loose');");
    master = MakeDataControl(db, "Album");
    detail = MakeDataControl(db, "Track");
    // Only MasterFieldNames is set here; tests that leave DetailFieldNames empty rely on Track
    // having a column of the same name, AlbumId.
    detail->SetMasterControl(master.get());
    detail->SetMasterFieldNames("AlbumId");
  }
  // The detail is released while its master still exists; destroying the master first is the case
  // tested in AMasterDestroyedFirstLeavesTheDetailUnlinked.
  void TearDown() override {
    detail.reset();
    master.reset();
  }
  // The detail's records by TrackId, in its order, read without moving it for good.
  std::string Tracks(TDAOData& control, const char* key = "TrackId") {
    // With the switch on, the recordset calls below go straight to the recordset, with no
    // notifications or end corrections, so reading the list does not look like a user moving the
    // control.
    control.SetInternalDispatch(true);
    std::string ids;
    try {
      rtl::Variant rs = control.GetRecordset();
      rtl::Variant mark = rtl::Variant::Null();
      // A bookmark is taken only when there is a current record, so mark stays Null on an empty
      // recordset or at BOF/EOF and no position is restored.
      if (rs.Get("RecordCount").AsInteger() > 0 && !rs.Get("EOF").AsBoolean() && !rs.Get("BOF").AsBoolean())
        mark = rs.Get("Bookmark");
      if (rs.Get("RecordCount").AsInteger() > 0) {
        rs.Call("MoveFirst");
        while (!rs.Get("EOF").AsBoolean()) {
          // Joins the key column's values with commas, e.g. "1,2,6" for album 1; with no records
          // the result stays empty.
          ids += (ids.empty() ? "" : ",") + rs.Get("Fields", key).Get("Value").AsString();
          rs.Call("MoveNext");
        }
      }
      // Returning to the bookmark leaves the control on the record it was on, so later Field and
      // CurrentId checks are not disturbed by the listing.
      if (!mark.IsNull()) rs.Put("Bookmark", mark);
    } catch (...) {
      // The switch is turned off before rethrowing, so a failed read does not leave the control
      // bypassing interception for the rest of the test.
      control.SetInternalDispatch(false);
      throw;
    }
    control.SetInternalDispatch(false);
    return ids;
  }
  rtl::Variant Field(TDAOData& control, const char* name) {
    control.SetInternalDispatch(true);
    rtl::Variant v = control.GetRecordset().Get("Fields", name).Get("Value");
    control.SetInternalDispatch(false);
    return v;
  }
  // The value lands in the current record's buffer; callers first put the recordset into Edit or
  // AddNew.
  void Put(TDAOData& control, const char* name, const rtl::Variant& value) {
    control.SetInternalDispatch(true);
    control.GetRecordset().Get("Fields", name).Put("Value", value);
    control.SetInternalDispatch(false);
  }
  TempDir dir;
  std::filesystem::path db;
  std::unique_ptr<TDAOData> master;
  std::unique_ptr<TDAOData> detail;
};

TEST_F(MasterDetail, TheDetailFollowsEveryMoveOfItsMaster) {
  master->SetActive(true);
  detail->SetActive(true);
  struct Step {
    const char* what;
    std::function<void()> act;
    const char* tracks;
  };
  // Each step's expected tracks follow the master's album: First gives 1,2,6, Second 3,5, Third
  // 4,7, and Empty gives "". FindFirst lands on 'Second'.
  const Step steps[] = {
      {"opened", [] {}, "1,2,6"},
      {"Next", [this] { master->BtnClick(btNext); }, "3,5"},
      {"Next", [this] { master->BtnClick(btNext); }, "4,7"},
      {"Last", [this] { master->BtnClick(btLast); }, ""},
      {"Prior", [this] { master->BtnClick(btPrior); }, "4,7"},
      {"First", [this] { master->BtnClick(btFirst); }, "1,2,6"},
      {"FindFirst", [this] { master->GetRecordset().Call("FindFirst", "Title = 'Second'"); }, "3,5"},
      {"Requery after another program added a track",
       [this] {
         // Tracks 9 (album 1) and 10 (album 4) are inserted behind the controls' backs. The
         // master's Requery goes back to album 1, and the detail, reloaded, now shows 9 as well.
         ExecSql(db, "INSERT INTO Track VALUES (9, 1, 'a4'), (10, 4, 'd1')");
         master->GetRecordset().Call("Requery");
       },
       "1,2,6,9"},
      {"Add", [this] { master->BtnClick(btAdd); }, ""},
      // Adding went to the last album first; cancelling stays there.
      {"Cancel", [this] { master->BtnClick(btCancel); }, "10"},
      {"master inactive", [this] { master->SetActive(false); }, ""},
      {"master active", [this] { master->SetActive(true); }, "1,2,6,9"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.act();
    EXPECT_TRUE(detail->GetActive());
    EXPECT_EQ(Tracks(*detail), s.tracks);
    // GetEmpty must agree with the list, and the detail stays active even when its master is
    // adding, inactive or on an album without tracks.
    EXPECT_EQ(detail->GetEmpty(), std::string(s.tracks).empty());
  }
}

TEST_F(MasterDetail, AQueryKeepsItsOwnConditionAndOrderAndNamesItsOwnFields) {
  // The alias Disc is why DetailFieldNames must be set. The query's WHERE drops 'skip', and its
  // ORDER BY Name DESC orders album 1 as a3, a2, a1, which gives 6,2,1. Album 3 keeps only track
  // 4.
  detail->SetRecordSource("SELECT TrackId, AlbumId AS Disc, Name FROM Track WHERE Name <> 'skip' ORDER BY Name DESC");
  detail->SetDetailFieldNames("Disc");
  master->SetActive(true);
  detail->SetActive(true);
  EXPECT_EQ(Tracks(*detail), "6,2,1");
  master->BtnClick(btNext);
  EXPECT_EQ(Tracks(*detail), "5,3");
  master->BtnClick(btNext);
  EXPECT_EQ(Tracks(*detail), "4");
}

TEST_F(MasterDetail, ARecordAddedToTheDetailTakesTheMastersKeyAndIsSaved) {
  master->SetActive(true);
  detail->SetActive(true);
  master->BtnClick(btNext);
  // The detail's Add fills AlbumId from the master's current album (2) before any value is typed.
  detail->BtnClick(btAdd);
  EXPECT_EQ(detail->GetEditMode(), dbEditAdd);
  EXPECT_EQ(Field(*detail, "AlbumId").AsInteger(), 2);
  Put(*detail, "Name", "b3");
  detail->BtnClick(btUpdate);
  EXPECT_EQ(QueryRows(db, "SELECT TrackId, AlbumId, Name FROM Track WHERE Name = 'b3'"),
            std::vector<std::string>{"9|2|b3"});
  EXPECT_EQ(Tracks(*detail), "3,5,9");
}

TEST_F(MasterDetail, APendingDetailEditIsSavedBeforeTheMasterMoves) {
  master->SetActive(true);
  detail->SetActive(true);
  // The detail is on track 1, the first of album 1. Its change is never saved explicitly; the
  // master's Next must save it before refiltering.
  detail->GetRecordset().Call("Edit");
  Put(*detail, "Name", "a1 (live)");
  master->BtnClick(btNext);
  EXPECT_EQ(QueryRows(db, "SELECT Name FROM Track WHERE TrackId = 1"), std::vector<std::string>{"a1 (live)"});
  EXPECT_EQ(detail->GetEditMode(), dbEditNone);
  EXPECT_EQ(Tracks(*detail), "3,5");
}

TEST_F(MasterDetail, AFailedDetailSaveFailsTheMastersMoveAndKeepsTheEdit) {
  master->SetActive(true);
  detail->SetActive(true);
  // The detail moves to track 2 in album 1's order 1,2,6. A Null Name breaks Track's NOT NULL
  // rule, so each save attempt fails.
  detail->BtnClick(btNext);
  detail->GetRecordset().Call("Edit");
  Put(*detail, "Name", rtl::Variant::Null());
  // Each way the master can leave its record.
  const std::vector<std::pair<const char*, std::function<void()>>> moves = {
      {"Next", [&] { master->BtnClick(btNext); }},
      {"Add", [&] { master->BtnClick(btAdd); }},
      {"Requery", [&] { master->GetRecordset().Call("Requery"); }},
      {"deactivate", [&] { master->SetActive(false); }},
  };
  for (const auto& [what, move] : moves) {
    SCOPED_TRACE(what);
    try {
      move();
      FAIL() << "the master moved";
    } catch (const rtl::EOleException& e) {
      // The DAO error code is checked along with a message that names the failing field.
      EXPECT_EQ(e.ErrorCode(), 3314);
      EXPECT_NE(std::string(e.what()).find("Track.Name"), std::string::npos) << e.what();
    }
    // After each refused move, the master is still active, not adding, and on album 1. The detail
    // still edits track 2 with its Null value.
    EXPECT_TRUE(master->GetActive());
    EXPECT_EQ(master->GetEditMode(), dbEditNone);
    EXPECT_EQ(Field(*master, "AlbumId").AsInteger(), 1);
    EXPECT_EQ(detail->GetEditMode(), dbEditInProgress);
    EXPECT_EQ(Field(*detail, "TrackId").AsInteger(), 2);
    EXPECT_TRUE(Field(*detail, "Name").IsNull());
  }
  // None of the four attempts wrote anything to the file.
  EXPECT_EQ(QueryRows(db, "SELECT Name FROM Track WHERE TrackId = 2"), std::vector<std::string>{"a2"});
  // Once the edit can be saved the master moves.
  Put(*detail, "Name", "a2 fixed");
  // The same move succeeds once the value is valid, and the save happens on the way.
  master->BtnClick(btNext);
  EXPECT_EQ(Field(*master, "AlbumId").AsInteger(), 2);
  EXPECT_EQ(QueryRows(db, "SELECT Name FROM Track WHERE TrackId = 2"), std::vector<std::string>{"a2 fixed"});
}

TEST_F(MasterDetail, NoRecordCanBeAddedWhileTheMasterHasNone) {
  master->SetActive(true);
  detail->SetActive(true);
  // After Add, the master has no current record, so the detail has no key to give new records.
  master->BtnClick(btAdd);
  // Both the navigator button and a direct AddNew on the recordset are refused with the same
  // message, and the edit mode stays dbEditNone.
  for (auto add : {std::function<void()>([&] { detail->BtnClick(btAdd); }),
                   std::function<void()>([&] { detail->GetRecordset().Call("AddNew"); })}) {
    try {
      add();
      FAIL() << "added";
    } catch (const EKorvaneError& e) {
      EXPECT_EQ(e.Message(), kMasterNoCurrentRecord);
    }
    EXPECT_EQ(detail->GetEditMode(), dbEditNone);
  }
  master->BtnClick(btCancel);
  EXPECT_NO_THROW(detail->BtnClick(btAdd));
  // Cancelling the master's add leaves it on album 4, the last one (as in the cancel step of the
  // first test), and the detail's new record takes that key.
  EXPECT_EQ(Field(*detail, "AlbumId").AsInteger(), 4);
  detail->BtnClick(btCancel);
}

TEST_F(MasterDetail, AMasterNamingItselfOrACircleIsRefused) {
  // third is a detail of the detail, which makes the chain third → detail → master. Linking the
  // master under detail or third, or the detail under third, would close a circle.
  auto third = MakeDataControl(db, "Track");
  third->SetMasterControl(detail.get());
  third->SetMasterFieldNames("TrackId");
  struct Case {
    TDAOData* control;
    TDAOData* master;
    const char* message;
  };
  const Case cases[] = {
      {master.get(), master.get(), kMasterIsItself},
      {master.get(), detail.get(), kMasterCircle},
      {master.get(), third.get(), kMasterCircle},
      {detail.get(), third.get(), kMasterCircle},
  };
  for (const Case& c : cases) {
    // Each refusal must leave the control's previous master in place.
    TDAOData* before = c.control->GetMasterControl();
    try {
      c.control->SetMasterControl(c.master);
      FAIL() << "accepted";
    } catch (const EKorvaneError& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
    EXPECT_EQ(c.control->GetMasterControl(), before);
  }
  // third is released while its own master, the detail, still exists.
  third.reset();
}

TEST_F(MasterDetail, FieldNamesThatDoNotFitAreRefusedAndTheLinkStays) {
  // Two detail names against one master name are refused at activation, and the control stays
  // inactive.
  detail->SetDetailFieldNames("AlbumId;Name");
  try {
    detail->SetActive(true);
    FAIL() << "activated";
  } catch (const EKorvaneError& e) {
    EXPECT_EQ(e.Message(), kMasterFieldCount);
  }
  EXPECT_FALSE(detail->GetActive());
  detail->SetDetailFieldNames("");
  master->SetActive(true);
  detail->SetActive(true);
  master->BtnClick(btNext);
  // While active: the wrong count, then names no recordset has.
  struct Case {
    std::function<void()> change;
    int daoError;  // 0: the package's own message
  };
  // The count mismatch is caught by the package itself (daoError 0). The unknown names fail inside
  // DAO with the codes listed.
  const Case cases[] = {
      {[&] { detail->SetDetailFieldNames("AlbumId;Name"); }, 0},
      {[&] { detail->SetDetailFieldNames("Nope"); }, 3070},
      {[&] { detail->SetMasterFieldNames("Nope"); }, 3265},
  };
  for (const Case& c : cases) {
    try {
      c.change();
      FAIL() << "accepted";
    } catch (const rtl::EOleException& e) {
      EXPECT_EQ(e.ErrorCode(), c.daoError) << e.what();
    } catch (const EKorvaneError& e) {
      EXPECT_EQ(c.daoError, 0);
      EXPECT_EQ(e.Message(), kMasterFieldCount);
    }
    // After each refusal the old names are still set and the detail still shows album 2's tracks,
    // 3 and 5.
    EXPECT_EQ(detail->GetMasterFieldNames(), "AlbumId");
    EXPECT_EQ(detail->GetDetailFieldNames(), "");
    EXPECT_EQ(Tracks(*detail), "3,5");
  }
}

TEST_F(MasterDetail, LinkingAndUnlinkingWhileActive) {
  master->SetActive(true);
  // Unlinked, the detail shows every track, including loose track 8.
  detail->SetMasterControl(nullptr);
  detail->SetActive(true);
  EXPECT_EQ(Tracks(*detail), "1,2,3,4,5,6,7,8");
  master->BtnClick(btNext);
  // Linking while active refilters at once to the master's current album, 2. Clearing
  // MasterFieldNames unlinks it again.
  detail->SetMasterControl(master.get());
  EXPECT_EQ(Tracks(*detail), "3,5");
  detail->SetMasterFieldNames("");
  EXPECT_EQ(Tracks(*detail), "1,2,3,4,5,6,7,8");
}

TEST_F(MasterDetail, AMasterDestroyedFirstLeavesTheDetailUnlinked) {
  master->SetActive(true);
  detail->SetActive(true);
  EXPECT_EQ(Tracks(*detail), "1,2,6");
  // The master is destroyed first. The detail's MasterControl becomes null, and the detail stays
  // active and unfiltered.
  master.reset();
  EXPECT_EQ(detail->GetMasterControl(), nullptr);
  EXPECT_TRUE(detail->GetActive());
  EXPECT_EQ(Tracks(*detail), "1,2,3,4,5,6,7,8");
  detail->BtnClick(btNext);
  // Unlinked, the detail moves in table order, so Next goes from track 1 to 2.
  EXPECT_EQ(Field(*detail, "TrackId").AsInteger(), 2);
}

TEST_F(MasterDetail, AValueWithQuotesAndSqlMatchesItselfAndNothingElse) {
  ExecSql(db,
          "CREATE TABLE Cust (Code TEXT PRIMARY KEY);"
          "INSERT INTO Cust VALUES ('O''Brien\"; DROP TABLE Track; --'), ('x'' OR ''1''=''1'), ('O''Brien');"
          "CREATE TABLE Ord (OrdId INTEGER PRIMARY KEY, CustCode TEXT);"
          "INSERT INTO Ord VALUES (1, 'O''Brien'), (2, 'O''Brien\"; DROP TABLE Track; --'), (3, 'x'' OR ''1''=''1'),"
          " (4, 'O''Brien\"'), (5, 'x'), (6, 'O''Brien\"; DROP TABLE Track; --');");
  // Customers come in rowid order: the code with quotes and SQL, then 'x'' OR ''1''=''1', then
  // O'Brien.
  auto customers = MakeDataControl(db, "SELECT Code FROM Cust ORDER BY rowid");
  auto orders = MakeDataControl(db, "Ord");
  orders->SetMasterControl(customers.get());
  orders->SetMasterFieldNames("Code");
  orders->SetDetailFieldNames("CustCode");
  customers->SetActive(true);
  orders->SetActive(true);
  // Only orders 2 and 6 hold the first code exactly. Order 4, which holds just its leading part,
  // is not matched.
  EXPECT_EQ(Tracks(*orders, "OrdId"), "2,6");
  customers->BtnClick(btNext);
  // The second code matches order 3 alone, not order 5 ('x'). The third matches order 1 alone.
  EXPECT_EQ(Tracks(*orders, "OrdId"), "3");
  customers->BtnClick(btNext);
  EXPECT_EQ(Tracks(*orders, "OrdId"), "1");
  orders->SetActive(false);
  customers->SetActive(false);
  // Track still has its 8 rows, so none of the values ran as SQL.
  EXPECT_EQ(QueryRows(db, "SELECT COUNT(*) FROM Track"), std::vector<std::string>{"8"});
}

}  // namespace
}  // namespace korvane::test
