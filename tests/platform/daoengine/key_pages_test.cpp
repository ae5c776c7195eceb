// A dynaset over a table in key order collects its keys a page at a time: it opens
// with the first page only, yet every position, count, bookmark, find and edit works
// as when every key is there.
#include <functional>

#include <tuple>

#include "backend_fixture.h"
#include "daoengine/database.h"
#include "daoengine/recordset.h"

namespace daoengine::testing {
namespace {

// Each id from 1 to 3000 appears once; with 8-byte keys, a quarter of this count is 6000 bytes,
// which is under 750 keys.
constexpr int kRows = 3000;

// Builds table t with ids 1 to 3000 in key order and v = id * 10, so each id both names a record
// and gives its zero-based position plus one.
class DaoKeyPagesTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    path_ = MakeDatabase("pages.db",
                         "CREATE TABLE t (id INTEGER PRIMARY KEY, v INTEGER);"
                         "WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < " +
                             std::to_string(kRows) + ") INSERT INTO t SELECT i, i * 10 FROM s;");
  }
  std::string path_;
};

TEST_F(DaoKeyPagesTest, OpensWithTheFirstPageAndCountsExactly) {
  auto db = Database::Open(path_, {});
  auto rs = db->OpenRecordset("t", dbOpenDynaset);
  EXPECT_EQ(rs->GetValue(0).AsInteger(), 1);
  // Fewer than 6000 bytes of keys shows that only the first page is held after opening.
  EXPECT_LT(rs->KeyMemoryBytes(), kRows * sizeof(int64_t) / 4);  // not every key yet
  // The count comes back exact while the key memory stays under the same bound, so counting does
  // not pull in the remaining pages.
  EXPECT_EQ(rs->RecordCount(), kRows);                            // counted, not collected
  EXPECT_LT(rs->KeyMemoryBytes(), kRows * sizeof(int64_t) / 4);
  rs->MoveLast();
  EXPECT_EQ(rs->GetValue(0).AsInteger(), kRows);
  // MoveLast has to collect every key: 3000 keys at 8 bytes each is 24000 bytes.
  EXPECT_EQ(rs->KeyMemoryBytes(), kRows * sizeof(int64_t));
  // A table not in key order still collects every key at once.
  std::string other = MakeDatabase("named.db",
                                   "CREATE TABLE n (code TEXT PRIMARY KEY, v INTEGER);"
                                   "INSERT INTO n VALUES ('b', 2), ('a', 1), ('c', 3);");
  auto db2 = Database::Open(other, {});
  auto named = db2->OpenRecordset("n", dbOpenDynaset);
  // "a" comes first even though it was inserted second, so the table's key order is followed.
  EXPECT_EQ(named->GetValue(0).AsString(), "a");
  // With a text key the table is not in key order, so all 3 keys are held at once: 3 × 8 = 24
  // bytes.
  EXPECT_EQ(named->KeyMemoryBytes(), 3 * sizeof(int64_t));
}

// Each case works on a freshly opened dynaset (only its first page collected) and
// answers the id of the record it ends on, or a number it reads.
struct PagedCase {
  const char* name;
  // Gets the recordset and its database, and returns one number; several results are packed into
  // it by decimal place.
  std::function<int64_t(rtl::Variant& rs, rtl::Variant& db)> run;
  int64_t expected;
};

// On every backend: the same table made there.
class DaoKeyPagesCaseTest : public BackendTestBase,
                            public ::testing::WithParamInterface<std::tuple<PagedCase, Store>> {
 protected:
  void SetUp() override {
    store_ = std::get<1>(GetParam());
    BackendTestBase::SetUp();
    // A skipped store makes no table.
    if (IsSkipped()) return;
    Make("CREATE TABLE t (id {KEY}, v INTEGER);"
         "WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < " +
         std::to_string(kRows) + ") INSERT INTO t SELECT i, i * 10 FROM s;");
  }
};

// Reads the id of the current record through the late-bound Fields collection.
int64_t Id(rtl::Variant& rs) { return rs.Get("Fields", "id").Get("Value").AsInteger(); }

TEST_P(DaoKeyPagesCaseTest, BehavesAsWithEveryKey) {
  rtl::Variant db = OpenDb();
  // Type 2 is a dynaset, so only its first page is collected when the case starts.
  rtl::Variant rs = db.Call("OpenRecordset", "t", 2);
  const PagedCase& c = std::get<0>(GetParam());
  EXPECT_EQ(c.run(rs, db), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DaoKeyPagesCaseTest,
    ::testing::Combine(::testing::Values(
        PagedCase{"RecordCount", [](rtl::Variant& rs, rtl::Variant&) { return rs.Get("RecordCount").AsInteger(); }, kRows},
        PagedCase{"AbsolutePositionFarAhead",
                  [](rtl::Variant& rs, rtl::Variant&) {
                    // Positions are zero-based, so position 2500 is the record with id 2501, which
                    // lies well past the first page.
                    rs.Put("AbsolutePosition", 2500);
                    return Id(rs);
                  },
                  2501},
        PagedCase{"MoveFarAhead",
                  [](rtl::Variant& rs, rtl::Variant&) {
                    // Moving 1999 from id 1 lands on id 2000.
                    rs.Call("Move", 1999);
                    return Id(rs);
                  },
                  2000},
        PagedCase{"MovePastTheEnd",
                  [](rtl::Variant& rs, rtl::Variant&) {
                    rs.Call("Move", kRows + 5);
                    // EOF is returned as 0 or 1.
                    return int64_t{rs.Get("EOF").AsBoolean()};
                  },
                  1},
        PagedCase{"PercentPosition",
                  [](rtl::Variant& rs, rtl::Variant&) {
                    rs.Put("PercentPosition", 50.0);
                    // 50 percent of 3000 is zero-based position 1500, which is id 1501; the
                    // percent read back is packed below it: 1501 × 1000 + 50.
                    return Id(rs) * 1000 + static_cast<int64_t>(rs.Get("PercentPosition").AsDouble());
                  },
                  1501 * 1000 + 50},
        PagedCase{"BookmarkOfALaterRecord",
                  [](rtl::Variant& rs, rtl::Variant& db) {
                    rtl::Variant other = db.Call("OpenRecordset", "t", 2);
                    other.Call("MoveLast");
                    other.Call("MovePrevious");
                    // A bookmark taken on a second dynaset over the same table (id 2999) must
                    // place this one, even though this one has not collected that key yet.
                    rs.Put("Bookmark", other.Get("Bookmark"));
                    return Id(rs);
                  },
                  kRows - 1},
        PagedCase{"FindFirst",
                  [](rtl::Variant& rs, rtl::Variant&) {
                    // v = 29000 is held only by id 2900.
                    rs.Call("FindFirst", "v = 29000");
                    return Id(rs);
                  },
                  2900},
        PagedCase{"FindLastFromTheStart",
                  [](rtl::Variant& rs, rtl::Variant&) {
                    // Ids 1 to 4 have v below 50; FindLast starts from the far end, so every page
                    // is involved.
                    rs.Call("FindLast", "v < 50");
                    return Id(rs);
                  },
                  4},
        PagedCase{"GetRowsAcrossPages",
                  [](rtl::Variant& rs, rtl::Variant&) {
                    rs.Put("AbsolutePosition", 100);
                    // From position 100 (id 101), 2900 rows remain, fewer than the 5000 asked for.
                    // The high bound of dimension 2 is 2899, and field 0 of the last row is id
                    // 3000, giving 2900 × 10000 + 3000.
                    rtl::Variant rows = rs.Call("GetRows", 5000);
                    return int64_t{rows.ArrayHighBound(2) + 1} * 10000 + rows.At(0, rows.ArrayHighBound(2)).AsInteger();
                  },
                  int64_t{kRows - 100} * 10000 + kRows},
        PagedCase{"ScanByMoveNext",
                  [](rtl::Variant& rs, rtl::Variant&) {
                    int64_t n = 0, sum = 0;
                    while (!rs.Get("EOF").AsBoolean()) {
                      ++n;
                      sum += Id(rs);
                      rs.Call("MoveNext");
                    }
                    // Packs the count and the sum of ids: 3000 rows and 3000 × 3001 / 2 = 4501500.
                    return n * 100000000 + sum;
                  },
                  int64_t{kRows} * 100000000 + int64_t{kRows} * (kRows + 1) / 2},
        PagedCase{"AddNewAppearsOnceAtTheEnd",
                  [](rtl::Variant& rs, rtl::Variant&) {
                    rs.Call("AddNew");
                    rs.Get("Fields", "v").Put("Value", 7);
                    rs.Call("Update");
                    rs.Call("MoveLast");
                    int64_t last = Id(rs);
                    rs.Call("MovePrevious");
                    // The new record gets id 3001 and is counted once (3001 records); the record
                    // before it is id 3000, which adds 1.
                    return rs.Get("RecordCount").AsInteger() * 100000 + last * 10 + (Id(rs) == kRows);
                  },
                  int64_t{kRows + 1} * 100000 + (kRows + 1) * 10 + 1},
        PagedCase{"DeleteBeforeTheRestIsCollected",
                  [](rtl::Variant& rs, rtl::Variant&) {
                    rs.Call("Delete");
                    int64_t count = rs.Get("RecordCount").AsInteger();
                    rs.Call("MoveLast");
                    // The count read right after Delete and the count read after MoveLast collects
                    // the rest must both be 2999.
                    return count * 10000 + rs.Get("RecordCount").AsInteger();
                  },
                  int64_t{kRows - 1} * 10000 + kRows - 1},
        PagedCase{"RowsAddedByOthersBeforeTheirPage",
                  [](rtl::Variant& rs, rtl::Variant& db) {
                    // The insert goes through the database after the dynaset opened, so key 5000
                    // lies in a page not yet collected; MoveLast must land on it, and the count
                    // becomes 3001.
                    db.Call("Execute", "INSERT INTO t (id, v) VALUES (5000, 1)");
                    rs.Call("MoveLast");
                    return Id(rs) * 10000 + rs.Get("RecordCount").AsInteger();
                  },
                  int64_t{5000} * 10000 + kRows + 1}),
                       ::testing::Values(Store::kSqlite, Store::kPostgres)),
    [](const auto& info) {
      // The test name joins the case name and the store, for example RecordCount_Sqlite.
      return std::string(std::get<0>(info.param).name) +
             (std::get<1>(info.param) == Store::kSqlite ? "_Sqlite" : "_Postgres");
    });

}  // namespace
}  // namespace daoengine::testing
