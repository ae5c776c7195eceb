// The public Chinook sample database: its tables and types, a join that reads
// read-only, names with apostrophes found by criteria, and writes to a copy; on every
// storage backend.
#include "backend_fixture.h"
#include "rtl/automation.h"

namespace daoengine::testing {
namespace {

// Each test starts from a freshly built Chinook database and holds the open database in db_.
class DaoChinookTest : public BackendTest {
 protected:
  // The skip check comes before MakeChinook so that an unavailable backend builds nothing, and
  // MakeChinook must run before OpenDb so the tables exist when the database opens.
  void SetUp() override {
    BackendTest::SetUp();
    if (IsSkipped()) return;
    MakeChinook();
    db_ = OpenDb();
  }
  rtl::Variant db_;
};

TEST_P(DaoChinookTest, TablesAndCounts) {
  // The expected row count of each table, in the order TableDefs lists them, since index i is used
  // for both.
  struct {
    const char* table;
    int rows;
  } tables[] = {{"Album", 347},    {"Artist", 275}, {"Customer", 59}, {"Employee", 8},     {"Genre", 25},   {"Invoice", 412},
                {"InvoiceLine", 2240}, {"MediaType", 5}, {"Playlist", 18}, {"PlaylistTrack", 8715}, {"Track", 3503}};
  rtl::Variant defs = db_.Get("TableDefs");
  // Exactly 11 definitions, one per Chinook table, so the loop below can index both lists in step.
  ASSERT_EQ(defs.Get("Count").AsInteger(), 11);
  for (int i = 0; i < 11; ++i) {
    SCOPED_TRACE(tables[i].table);
    // A server folds the script's unquoted names to lower case.
    EXPECT_TRUE(rtl::SameText(defs.Get("Item", i).Get("Name").AsString(), tables[i].table))
        << defs.Get("Item", i).Get("Name").AsString();
    EXPECT_EQ(defs.Get("Item", i).Get("Attributes").AsInteger(), 0);
    // Type 2 opens a dynaset, as it does throughout these tests.
    rtl::Variant rs = db_.Call("OpenRecordset", tables[i].table, 2);
    // MoveLast first, so that RecordCount covers the whole table (for example 8715 for
    // PlaylistTrack) and not just the records reached so far.
    rs.Call("MoveLast");
    EXPECT_EQ(rs.Get("RecordCount").AsInteger(), tables[i].rows);
  }
}

TEST_P(DaoChinookTest, ColumnTypesMapToDaoTypes) {
  rtl::Variant inv = db_.Call("OpenRecordset", "Invoice", 2);
  auto f = [&](const char* n) { return inv.Get("Fields", n); };
  // Expects the DAO type numbers dbLong (4), dbDate (8) and dbText (10), with the text size taken
  // from the column's declared length.
  EXPECT_EQ(f("InvoiceId").Get("Type").AsInteger(), 4);
  EXPECT_EQ(f("InvoiceDate").Get("Type").AsInteger(), 8);
  EXPECT_EQ(f("BillingCity").Get("Type").AsInteger(), 10);
  EXPECT_EQ(f("BillingCity").Get("Size").AsInteger(), 40);
  // NUMERIC(10,2): SQLite keeps it as a double, a server as an exact number (Currency).
  EXPECT_EQ(f("Total").Get("Type").AsInteger(), Server() ? 5 : 7);
  EXPECT_TRUE(f("CustomerId").Get("Required").AsBoolean());
  EXPECT_FALSE(f("InvoiceId").Get("Required").AsBoolean());  // filled in by storage
  // The recordset opens on the first invoice, so these are that record's date and total.
  EXPECT_EQ(f("InvoiceDate").Get("Value").AsDate().value, rtl::EncodeDate(2021, 1, 1).value);
  EXPECT_EQ(f("Total").Get("Value").AsDouble(), 1.98);
  rtl::Variant track = db_.Call("OpenRecordset", "Track", 2);
  // Some tracks have no composer, and a NULL column must read back as Null rather than as an empty
  // string.
  track.Call("FindFirst", "Composer IS NULL");
  EXPECT_FALSE(track.Get("NoMatch").AsBoolean());
  EXPECT_TRUE(track.Get("Fields", "Composer").Get("Value").IsNull());
}

TEST_P(DaoChinookTest, JoinReadsButRefusesWrites) {
  rtl::Variant rs = db_.Call("OpenRecordset",
                             "SELECT Album.Title, Artist.Name FROM Album JOIN Artist ON Album.ArtistId = Artist.ArtistId "
                             "ORDER BY Album.AlbumId",
                             2);
  // The recordset joins two tables, so it is read-only.
  EXPECT_FALSE(rs.Get("Updatable").AsBoolean());
  // 347 is the Album count, so every album finds its artist in the inner join.
  EXPECT_EQ(rs.Get("RecordCount").AsInteger(), 347);
  EXPECT_EQ(rs.Get("Fields", "Title").Get("Value").AsString(), "For Those About To Rock We Salute You");
  EXPECT_EQ(rs.Get("Fields", "Name").Get("Value").AsString(), "AC/DC");
  // Both Edit and AddNew are refused with the read-only error 3027 instead of writing through the
  // join.
  EXPECT_DAO_ERROR(3027, rs.Call("Edit"));
  EXPECT_DAO_ERROR(3027, rs.Call("AddNew"));
}

TEST_P(DaoChinookTest, FindFirstOnNamesWithApostrophes) {
  rtl::Variant rs = db_.Call("OpenRecordset", "Artist", 2);
  // In a double-quoted literal the apostrophe needs no doubling.
  rs.Call("FindFirst", "Name = \"Guns N' Roses\"");
  ASSERT_FALSE(rs.Get("NoMatch").AsBoolean());
  EXPECT_EQ(rs.Get("Fields", "ArtistId").Get("Value").AsInteger(), 88);
  // In a single-quoted literal the apostrophe is doubled, and the all-lower-case text still finds
  // "Paul D'Ianno" because the comparison ignores letter case.
  rs.Call("FindFirst", "Name = 'paul d''ianno'");
  ASSERT_FALSE(rs.Get("NoMatch").AsBoolean());
  EXPECT_EQ(rs.Get("Fields", "Name").Get("Value").AsString(), "Paul D'Ianno");
  int count = 0;
  // The * wildcard matches any run of characters, so the FindFirst/FindNext loop counts the 9
  // artists whose name holds an apostrophe.
  rs.Call("FindFirst", "Name LIKE \"*'*\"");
  while (!rs.Get("NoMatch").AsBoolean()) {
    ++count;
    rs.Call("FindNext", "Name LIKE \"*'*\"");
  }
  EXPECT_EQ(count, 9);
  // Case folding still works when the name contains a non-ASCII letter.
  rs.Call("FindFirst", "Name = 'antônio carlos jobim'");
  EXPECT_FALSE(rs.Get("NoMatch").AsBoolean());
}

TEST_P(DaoChinookTest, EditsOnTheCopyReachTheFile) {
  rtl::Variant rs = db_.Call("OpenRecordset", "Artist", 2);
  rs.Call("AddNew");
  rs.Get("Fields", "Name").Put("Value", "Korvane Quartet");
  rs.Call("Update");
  // After Update the new record is not the current one; setting Bookmark to LastModified moves to
  // it.
  rs.Put("Bookmark", rs.Get("LastModified"));
  // The key is filled in by storage: 275 existing artists, so the new one gets 276.
  EXPECT_EQ(rs.Get("Fields", "ArtistId").Get("Value").AsInteger(), 276);
  EXPECT_EQ(Text("SELECT Name FROM Artist WHERE ArtistId = 276"), "Korvane Quartet");
  if (!Server()) {
    EXPECT_EQ(Text("PRAGMA integrity_check"), "ok");
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, DaoChinookTest, ::testing::Values(Store::kSqlite, Store::kPostgres), StoreName);

}  // namespace
}  // namespace daoengine::testing
