// RequeryWhere: a recordset requeried down to the records whose named fields equal
// given values, over tables, updatable queries with their own WHERE and ORDER BY,
// and read-only copies; values with quotes and SQL in them are parameters; on every
// storage backend.
#include "backend_fixture.h"

namespace daoengine::testing {
namespace {

class DaoRequeryWhereTest : public BackendTest {
 protected:
  void SetUp() override {
    BackendTest::SetUp();
    if (IsSkipped()) return;
    Make("CREATE TABLE Cust (Code TEXT PRIMARY KEY, Name TEXT);"
         "CREATE TABLE Ord (id {KEY}, Code TEXT, Part INTEGER, Qty INTEGER);"
         "INSERT INTO Ord VALUES (1, 'A', 1, 5), (2, 'B', 1, 7), (3, 'A', 2, 1), (4, 'A', 1, 9),"
         " (5, 'O''Brien\"; DROP TABLE Cust; --', 1, 2), (6, 'O''Brien', 1, 3),"
         " (7, 'x'' OR ''1''=''1', 1, 4), (8, NULL, 1, 6), (9, 'o''brien\"; drop table cust; --', 1, 8);");
    db_ = OpenDb();
  }
  // The ids of the recordset's records, in its order.
  static std::string Ids(rtl::Variant& rs) {
    std::string ids;
    if (rs.Get("RecordCount").AsInteger() == 0) return ids;
    rs.Call("MoveFirst");
    while (!rs.Get("EOF").AsBoolean()) {
      ids += (ids.empty() ? "" : ",") + rs.Get("Fields", "id").Get("Value").AsString();
      rs.Call("MoveNext");
    }
    return ids;
  }
  static rtl::Variant List(std::initializer_list<rtl::Variant> items) {
    rtl::Variant a = rtl::Variant::Array({{0, static_cast<int>(items.size()) - 1}});
    int i = 0;
    for (const auto& v : items) a.SetAt(i++, v);
    return a;
  }
  rtl::Variant db_;
};

TEST_P(DaoRequeryWhereTest, KeepsTheSourcesOrderAndItsOwnConditionsForEveryKindOfSource) {
  struct Case {
    const char* source;
    int type;
    const char* restricted;  // Code = 'A'
    const char* both;        // Code = 'A' AND Part = 1
    bool updatable;
  };
  const Case cases[] = {
      {"Ord", 2, "1,3,4", "1,4", true},
      {"SELECT * FROM Ord WHERE Qty > 1 ORDER BY Qty DESC", 2, "4,1", "4,1", true},
      {"SELECT * FROM Ord ORDER BY id DESC", 4, "4,3,1", "4,1", false},
      {"SELECT id, Code, Part, Qty * 2 AS Twice FROM Ord ORDER BY Twice", 2, "3,1,4", "1,4", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    rtl::Variant rs = db_.Call("OpenRecordset", c.source, c.type);
    const std::string all = Ids(rs);
    rs.Call("RequeryWhere", List({"Code"}), List({"A"}));
    EXPECT_EQ(Ids(rs), c.restricted);
    EXPECT_EQ(rs.Get("RecordCount").AsInteger(), static_cast<int>(std::string(c.restricted).size() + 1) / 2);
    EXPECT_EQ(rs.Get("Updatable").AsBoolean(), c.updatable);
    rs.Call("RequeryWhere", List({"code", "PART"}), List({"a", 1}));
    EXPECT_EQ(Ids(rs), c.both);
    // A plain Requery keeps the restriction; no names lift it.
    rs.Call("Requery");
    EXPECT_EQ(Ids(rs), c.both);
    rs.Call("RequeryWhere");
    EXPECT_EQ(Ids(rs), all);
  }
}

TEST_P(DaoRequeryWhereTest, AValueWithQuotesAndSqlMatchesItselfAndNothingElse) {
  rtl::Variant rs = db_.Call("OpenRecordset", "Ord", 2);
  struct Case {
    const char* value;
    const char* ids;
  };
  // Text compares without regard to letter case, as everywhere in the engine.
  const Case cases[] = {
      {"O'Brien\"; DROP TABLE Cust; --", "5,9"},
      {"O'Brien", "6"},
      {"x' OR '1'='1", "7"},
      {"' OR 1=1 --", ""},
      {"O''Brien", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    rs.Call("RequeryWhere", "Code", c.value);
    EXPECT_EQ(Ids(rs), c.ids);
  }
  // Null matches nothing, not even the record whose code is Null.
  rs.Call("RequeryWhere", "Code", rtl::Variant::Null());
  EXPECT_EQ(Ids(rs), "");
  EXPECT_TRUE(rs.Get("EOF").AsBoolean());
  EXPECT_EQ(Text("SELECT COUNT(*) FROM Cust"), "0");
  EXPECT_EQ(Text("SELECT COUNT(*) FROM Ord"), "9");
}

TEST_P(DaoRequeryWhereTest, RecordsAddedAndChangedStayUntilTheNextRequery) {
  rtl::Variant rs = db_.Call("OpenRecordset", "Ord", 2);
  rs.Call("RequeryWhere", "Code", "B");
  EXPECT_EQ(Ids(rs), "2");
  rs.Call("AddNew");
  rs.Get("Fields", "Code").Put("Value", "B");
  rs.Get("Fields", "Qty").Put("Value", 11);
  rs.Call("Update");
  EXPECT_EQ(Ids(rs), "2,10");
  rs.Call("MoveFirst");
  rs.Call("Edit");
  rs.Get("Fields", "Code").Put("Value", "C");
  rs.Call("Update");
  EXPECT_EQ(Ids(rs), "2,10");
  rs.Call("Requery");
  EXPECT_EQ(Ids(rs), "10");
  EXPECT_EQ(Text("SELECT Code || Qty FROM Ord WHERE id = 10"), "B11");
}

TEST_P(DaoRequeryWhereTest, BadArgumentsRaiseDaoErrorsAndKeepTheRecords) {
  rtl::Variant rs = db_.Call("OpenRecordset", "Ord", 2);
  rs.Call("RequeryWhere", "Code", "A");
  rs.Call("MoveLast");
  std::string message;
  EXPECT_EQ(DaoError([&] { rs.Call("RequeryWhere", "Nope", "A"); }, &message), 3070);
  EXPECT_NE(message.find("Nope"), std::string::npos) << message;
  EXPECT_DAO_ERROR(3464, rs.Call("RequeryWhere", "Part", "not a number"));
  EXPECT_DAO_ERROR(3001, rs.Call("RequeryWhere", List({"Code", "Part"}), List({"A"})));
  EXPECT_DAO_ERROR(3001, rs.Call("RequeryWhere", List({1}), List({"A"})));
  // The restriction and the current record are those before the refused calls.
  EXPECT_EQ(rs.Get("Fields", "id").Get("Value").AsInteger(), 4);
  EXPECT_EQ(Ids(rs), "1,3,4");
  rs.Call("Close");
  EXPECT_DAO_ERROR(3420, rs.Call("RequeryWhere", "Code", "A"));
}

INSTANTIATE_TEST_SUITE_P(Backends, DaoRequeryWhereTest, ::testing::Values(Store::kSqlite, Store::kPostgres), StoreName);

}  // namespace
}  // namespace daoengine::testing
