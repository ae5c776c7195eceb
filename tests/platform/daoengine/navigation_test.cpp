// Navigation through the late-bound surface: BOF/EOF at both ends, Move beyond the
// ends, AbsolutePosition and PercentPosition writes, "No current record." errors, on
// every storage backend.
#include <tuple>
#include <vector>

#include "backend_fixture.h"

namespace daoengine::testing {
namespace {

struct Step {
  const char* op;     // member called (Put for AbsolutePosition/PercentPosition)
  double arg;         // argument of Move / the value put
  int error;          // DAO error expected from the call, 0 for none
  bool bof, eof;      // state afterwards
  int position;       // AbsolutePosition afterwards (-1: no current record)
};

struct NavigationCase {
  const char* name;
  int rows;
  std::vector<Step> steps;
};

// Parameterised by the engine's version (true: 3.5) and the backend.
class DaoNavigationTest : public BackendTestBase, public ::testing::WithParamInterface<std::tuple<bool, Store>> {
 protected:
  void SetUp() override {
    store_ = std::get<1>(GetParam());
    BackendTestBase::SetUp();
  }
  // A table of its own for each row count, in one database.
  rtl::Variant OpenTable(int rows) {
    std::string table = "nav" + std::to_string(rows);
    std::string sql = "CREATE TABLE " + table + " (id INTEGER PRIMARY KEY, name TEXT);";
    for (int i = 0; i < rows; ++i) sql += "INSERT INTO " + table + " (id, name) VALUES (" + std::to_string(i * 10 + 10) + ", 'r" + std::to_string(i) + "');";
    Make(sql);
    engine_ = Engine(std::get<0>(GetParam()));
    db_ = OpenDb();
    return db_.Call("OpenRecordset", table, 2);
  }
  rtl::Variant db_;
};

const NavigationCase kCases[] = {
    {"Empty", 0,
     {{"", 0, 0, true, true, -1},
      {"MoveFirst", 0, 3021, true, true, -1},
      {"MoveLast", 0, 3021, true, true, -1},
      {"MoveNext", 0, 3021, true, true, -1},
      {"MovePrevious", 0, 3021, true, true, -1},
      {"Move", 1, 3021, true, true, -1},
      {"AbsolutePosition", 0, 3001, true, true, -1},
      {"PercentPosition", 50, 3021, true, true, -1}}},
    {"OneRecord", 1,
     {{"", 0, 0, false, false, 0},
      {"MoveNext", 0, 0, false, true, -1},
      {"MoveNext", 0, 3021, false, true, -1},
      {"MovePrevious", 0, 0, false, false, 0},
      {"MovePrevious", 0, 0, true, false, -1},
      {"MovePrevious", 0, 3021, true, false, -1},
      {"Move", 1, 3021, true, false, -1},
      {"MoveNext", 0, 0, false, false, 0},
      {"Move", 5, 0, false, true, -1},
      {"MoveLast", 0, 0, false, false, 0},
      {"Move", -3, 0, true, false, -1},
      {"MoveFirst", 0, 0, false, false, 0},
      {"Move", 0, 0, false, false, 0}}},
    {"FiveRecords", 5,
     {{"MoveLast", 0, 0, false, false, 4},
      {"Move", -2, 0, false, false, 2},
      {"Move", 2, 0, false, false, 4},
      {"Move", 1, 0, false, true, -1},
      {"MovePrevious", 0, 0, false, false, 4},
      {"Move", -4, 0, false, false, 0},
      {"Move", -1, 0, true, false, -1},
      {"MoveNext", 0, 0, false, false, 0},
      {"Move", 1000000, 0, false, true, -1},
      {"MoveLast", 0, 0, false, false, 4},
      {"AbsolutePosition", 3, 0, false, false, 3},
      {"AbsolutePosition", 5, 3001, false, false, 3},
      {"AbsolutePosition", -1, 3001, false, false, 3},
      {"PercentPosition", 0, 0, false, false, 0},
      {"PercentPosition", 100, 0, false, false, 4},
      {"PercentPosition", 50, 0, false, false, 2},
      {"PercentPosition", 101, 3001, false, false, 2},
      {"PercentPosition", -0.5, 3001, false, false, 2}}},
};

TEST_P(DaoNavigationTest, StepsFollowDaoRules) {
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    rtl::Variant rs = OpenTable(c.rows);
    EXPECT_EQ(rs.Get("RecordCount").AsInteger(), c.rows);
    int i = 0;
    for (const Step& s : c.steps) {
      SCOPED_TRACE("step " + std::to_string(i++) + " " + s.op + " " + std::to_string(s.arg));
      int err = DaoError([&] {
        std::string op = s.op;
        if (op == "Move") rs.Call("Move", static_cast<int32_t>(s.arg));
        else if (op == "AbsolutePosition") rs.Put("AbsolutePosition", static_cast<int32_t>(s.arg));
        else if (op == "PercentPosition") rs.Put("PercentPosition", s.arg);
        else if (!op.empty()) rs.Call(op);
      });
      EXPECT_EQ(err, s.error);
      EXPECT_EQ(rs.Get("BOF").AsBoolean(), s.bof);
      EXPECT_EQ(rs.Get("EOF").AsBoolean(), s.eof);
      EXPECT_EQ(rs.Get("AbsolutePosition").AsInteger(), s.position);
      if (s.position >= 0) {
        EXPECT_EQ(rs.Get("Fields", "id").Get("Value").AsInteger(), s.position * 10 + 10);
      } else {
        EXPECT_DAO_ERROR(3021, rs.Get("Fields", "id").Get("Value"));
      }
    }
    rs.Call("Close");
    db_.Call("Close");
  }
}

TEST_P(DaoNavigationTest, PercentPositionReadsBackToTheSameRecord) {
  rtl::Variant rs = OpenTable(7);
  for (int p = 0; p < 7; ++p) {
    rs.Put("AbsolutePosition", p);
    double pct = rs.Get("PercentPosition").AsDouble();
    EXPECT_NEAR(pct, p * 100.0 / 7, 1e-9);
    rs.Call("MoveLast");
    rs.Put("PercentPosition", pct);
    EXPECT_EQ(rs.Get("AbsolutePosition").AsInteger(), p);
  }
}

TEST_P(DaoNavigationTest, BookmarksReturnToTheirRecord) {
  rtl::Variant rs = OpenTable(5);
  rs.Put("AbsolutePosition", 3);
  rtl::Variant mark = rs.Get("Bookmark");
  rs.Call("MoveFirst");
  rs.Put("Bookmark", mark);
  EXPECT_EQ(rs.Get("AbsolutePosition").AsInteger(), 3);
  EXPECT_DAO_ERROR(3159, rs.Put("Bookmark", rtl::Variant::ByteArray(std::vector<uint8_t>{1, 2, 3})));
  EXPECT_DAO_ERROR(3159, rs.Put("Bookmark", "text"));
  rs.Call("MoveLast");
  rs.Call("MoveNext");
  EXPECT_DAO_ERROR(3021, rs.Get("Bookmark"));
}

// A field object kept by the caller (as bound controls keep theirs) reads whichever
// record is current: after moves either way, during an edit, on a deleted record,
// after another connection changed the row (on SQLite), and not at all once the
// recordset closed.
TEST_P(DaoNavigationTest, HeldFieldReadsTheCurrentRecord) {
  rtl::Variant rs = OpenTable(5);
  rtl::Variant name = rs.Get("Fields", "name");
  rtl::Variant id = rs.Get("Fields", 0);
  EXPECT_EQ(name.DispatchPointer(), rs.Get("Fields", 1).DispatchPointer());  // one object per field
  std::vector<std::string> seen;
  while (!rs.Get("EOF").AsBoolean()) {
    seen.push_back(name.Get("Value").AsString() + "/" + id.Get("Value").AsString());
    rs.Call("MoveNext");
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"r0/10", "r1/20", "r2/30", "r3/40", "r4/50"}));
  EXPECT_DAO_ERROR(3021, name.Get("Value"));
  rs.Call("MovePrevious");
  EXPECT_EQ(name.Get("Value").AsString(), "r4");
  rs.Call("MovePrevious");
  EXPECT_EQ(name.Get("Value").AsString(), "r3");
  rs.Call("Edit");
  name.Put("Value", "edited");
  EXPECT_EQ(name.Get("Value").AsString(), "edited");
  EXPECT_EQ(rs.Get("Fields", "name").Get("Value").AsString(), "edited");
  rs.Call("CancelUpdate");
  EXPECT_EQ(name.Get("Value").AsString(), "r3");
  Sql("UPDATE nav5 SET name = 'changed' WHERE id = 30");
  rs.Call("MovePrevious");
  // A server backend reuses rows read ahead for a moment, so another client's change
  // shows there only later or after Requery.
  if (!Server()) {
    EXPECT_EQ(name.Get("Value").AsString(), "changed");
  }
  rs.Call("Delete");
  EXPECT_DAO_ERROR(3167, name.Get("Value"));
  rs.Call("MoveNext");
  EXPECT_EQ(name.Get("Value").AsString(), "r3");
  rs.Call("Close");
  EXPECT_DAO_ERROR(3420, name.Get("Value"));
}

INSTANTIATE_TEST_SUITE_P(Versions, DaoNavigationTest,
                         ::testing::Combine(::testing::Values(true, false), ::testing::Values(Store::kSqlite, Store::kPostgres)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param) ? "Dao35" : "Dao30") +
                                  (std::get<1>(info.param) == Store::kSqlite ? "_Sqlite" : "_Postgres");
                         });

}  // namespace
}  // namespace daoengine::testing
