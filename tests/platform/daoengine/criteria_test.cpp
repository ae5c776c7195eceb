// FindFirst and its kin with DAO criteria: quotes, dates, wildcards, IN, BETWEEN,
// NULL tests, Boolean logic, letter case, and injection attempts that find nothing
// and change nothing; on every storage backend.
#include <functional>
#include <iterator>
#include <random>

#include "backend_fixture.h"

namespace daoengine::testing {
namespace {

// Table c has five rows, each built to test one criteria rule: a double quote and an apostrophe in
// names, 'Paris' against 'paris', a date with no time, NULLs in several columns, and upper-case
// non-ASCII text.
class DaoCriteriaTest : public BackendTest {
 protected:
  void SetUp() override {
    BackendTest::SetUp();
    if (IsSkipped()) return;
    // Score's double type is spelled differently by SQLite and the server, so it is chosen here.
    Make(std::string("CREATE TABLE c (id INTEGER PRIMARY KEY, \"Company Name\" TEXT, City TEXT, Since {TIME}, "
                     "Balance {MONEY}, Active BOOLEAN, Score ") +
         (Server() ? "DOUBLE PRECISION" : "DOUBLE") +
         ");"
         "INSERT INTO c VALUES (1, 'O\"Brien', 'Paris', '2020-01-15 00:00:00', 5, TRUE, 1.5);"
         "INSERT INTO c VALUES (2, 'Smith & Co', 'paris', '2020-01-31 00:00:00', 12.5, FALSE, 2);"
         "INSERT INTO c VALUES (3, 'Smythe', 'Berlin', '2020-02-01', NULL, TRUE, NULL);"
         "INSERT INTO c VALUES (4, 'O''Hara', 'Zürich', '2021-06-30 12:00:00', 10, NULL, 3.25);"
         "INSERT INTO c VALUES (5, 'ÉCOLE', 'Åre', NULL, 0.5, FALSE, -1);");
    db_ = OpenDb();
  }
  // Ids of all records matching criteria, found by FindFirst/FindNext over a dynaset or snapshot.
  std::string Matches(const std::string& criteria, int type = 2) {
    // ORDER BY id makes the expected id list come out in a fixed order, and a new recordset per
    // call starts each search from a clean state.
    rtl::Variant rs = db_.Call("OpenRecordset", "SELECT * FROM c ORDER BY id", type);
    std::string ids;
    rs.Call("FindFirst", criteria);
    while (!rs.Get("NoMatch").AsBoolean()) {
      // Ids are joined with commas, so matches on records 1 and 2 give "1,2", and no match gives
      // "".
      ids += (ids.empty() ? "" : ",") + rs.Get("Fields", "id").Get("Value").AsString();
      rs.Call("FindNext", criteria);
    }
    return ids;
  }
  rtl::Variant db_;
};

// Cases of the SQLite backend alone, each saying what the server does otherwise.
class DaoCriteriaSqliteTest : public DaoCriteriaTest {};

struct Case {
  const char* criteria;
  const char* ids;  // matches in order; empty for none
};

// Each criteria string is run against both a dynaset and a snapshot. Worked examples: AND binds
// tighter than OR, so "City = 'Paris' OR City = 'Berlin' AND Balance > 6" gives 1,2, because
// Berlin's NULL balance fails. "#1/31/2020#" is read month first. In DAO patterns # stands for a
// digit, and % is a literal character with no wildcard meaning. A NULL Balance satisfies neither
// BETWEEN nor NOT BETWEEN.
const Case kCases[] = {
    {R"([Company Name] = "O""Brien")", "1"},
    {R"([Company Name] = 'O''Hara')", "4"},
    {R"([company name] = "smith & co")", "2"},
    {"City = 'PARIS'", "1,2"},
    {"City <> 'Paris'", "3,4,5"},
    {"City = 'zürich'", "4"},
    {"City = 'åre'", "5"},
    {"[Company Name] = 'école'", "5"},
    {"Since >= #2020-01-31#", "2,3,4"},
    {"Since < #1/31/2020#", "1"},
    {"Since = #2020-02-01#", "3"},
    {"Since BETWEEN #2020-01-01# AND #2020-01-31#", "1,2"},
    {"Balance BETWEEN 1 AND 10", "1,4"},
    {"Balance NOT BETWEEN 1 AND 10", "2,5"},
    {"Balance > 10.25", "2"},
    {"Balance = '12.5'", "2"},
    {"[Company Name] LIKE \"Sm*\"", "2,3"},
    {"[Company Name] LIKE 'sm?th*'", "2,3"},
    {"[Company Name] LIKE 'smi#*'", ""},
    {"[Company Name] LIKE 'sm?th'", ""},
    {"[Company Name] LIKE 'S[mn]y*'", "3"},
    {"[Company Name] NOT LIKE '*O*'", "3"},
    {"[Company Name] LIKE '*&*'", "2"},
    {"Balance IS NULL", "3"},
    {"Score IS NOT NULL AND Balance IS NOT NULL", "1,2,4,5"},
    {"City IN ('Berlin', 'åre', 'nowhere')", "3,5"},
    {"id NOT IN (1, 2, 3)", "4,5"},
    {"Active = True", "1,3"},
    {"Active = False", "2,5"},
    {"NOT Active", "2,5"},
    {"Active", "1,3"},
    {"(City = 'Paris' OR City = 'Berlin') AND NOT Balance > 6", "1"},
    {"City = 'Paris' OR City = 'Berlin' AND Balance > 6", "1,2"},
    {"Score < 0", "5"},
    {"Score = -1", "5"},
    {"id >= 4", "4,5"},
    {"City = Null", ""},
    {"True", "1,2,3,4,5"},
    {"id > 3 OR 0", "4,5"},
    // Injection attempts: the text is data, never SQL.
    {R"(City = "x"" OR 1=1 --")", ""},
    {"City = 'x'' OR ''1''=''1'", ""},
    {"City = 'Paris''; DROP TABLE c; --'", ""},
    {"[Company Name] LIKE '%'", ""},
};

TEST_P(DaoCriteriaTest, TableOfCriteria) {
  // 2 opens a dynaset and 4 a snapshot.
  for (int type : {2, 4}) {
    for (const auto& c : kCases) {
      SCOPED_TRACE(std::string(c.criteria) + (type == 2 ? " (dynaset)" : " (snapshot)"));
      EXPECT_EQ(Matches(c.criteria, type), c.ids);
    }
  }
  // The count is still 5 after the injection cases, so no DROP or DELETE text reached the
  // database.
  EXPECT_EQ(Text("SELECT count(*) FROM c"), "5");
}

TEST_P(DaoCriteriaTest, FindLastAndFindPreviousWalkBackwards) {
  rtl::Variant rs = db_.Call("OpenRecordset", "c", 2);
  // Opened without ORDER BY, the table lists its records in id order. The cities with an i are
  // Paris, paris, Berlin and Zürich, so FindLast stops on 4 and FindPrevious on 3.
  rs.Call("FindLast", "City LIKE '*i*'");
  EXPECT_EQ(rs.Get("Fields", "id").Get("Value").AsInteger(), 4);
  rs.Call("FindPrevious", "City LIKE '*i*'");
  EXPECT_EQ(rs.Get("Fields", "id").Get("Value").AsInteger(), 3);
  rs.Call("FindPrevious", "City = 'Nowhere'");
  EXPECT_TRUE(rs.Get("NoMatch").AsBoolean());
  EXPECT_EQ(rs.Get("Fields", "id").Get("Value").AsInteger(), 3);  // no match leaves the record current
}

TEST_P(DaoCriteriaTest, BadCriteriaRaiseDaoErrorsAndChangeNothing) {
  struct Bad {
    const char* criteria;
    int error;
    const char* message;
  } bad[] = {
      {R"(x" OR 1=1 --)", 3077, "Syntax error in expression 'x\" OR 1=1 --'."},
      {"City = 'Paris", 3077, nullptr},
      {"City = ", 3077, nullptr},
      {"", 3077, nullptr},
      {"City == 'a'", 3077, nullptr},
      {"(City = 'a'", 3077, nullptr},
      {"City = 'a'; DELETE FROM c", 3077, nullptr},
      {"Since > #2020-13-45#", 3077, nullptr},
      {"Nope = 1", 3070, "The database engine does not recognize 'Nope' as a valid field name or expression."},
      {"[id]) OR (1=1", 3077, nullptr},
      {"Balance = 'abc'", 3464, "Data type mismatch in criteria expression."},
      {"Since = 'soon'", 3464, nullptr},
  };
  rtl::Variant rs = db_.Call("OpenRecordset", "c", 2);
  // The record is moved away from the first one so the check after each failure can show that a
  // refused criteria string left the position alone.
  rs.Put("AbsolutePosition", 2);
  for (const auto& b : bad) {
    SCOPED_TRACE(b.criteria);
    std::string message;
    // DaoError gives 0 when the call succeeds and otherwise the DAO error number, and it fills
    // message with the error text.
    EXPECT_EQ(DaoError([&] { rs.Call("FindFirst", b.criteria); }, &message), b.error);
    if (b.message) {
      EXPECT_EQ(message, b.message);
    }
    EXPECT_EQ(rs.Get("AbsolutePosition").AsInteger(), 2);
  }
  // The cities joined in id order prove that no row was deleted or changed. The server uses
  // string_agg and SQLite uses group_concat over an ordered subquery.
  EXPECT_EQ(Text(Server() ? "SELECT count(*) || string_agg(City, ',' ORDER BY id) FROM c"
                          : "SELECT count(*) || group_concat(City) FROM (SELECT City FROM c ORDER BY id)"),
            "5Paris,paris,Berlin,Zürich,Åre");
}

// A date or text field standing alone as a condition fails the server's type check (3075),
// where SQLite reads it as true.
TEST_P(DaoCriteriaSqliteTest, RandomTextNeverEscapesTheParser) {
  // Texts built from criteria pieces and stray characters: each one either finds
  // records or raises one of the criteria errors; none reaches SQL as text.
  const char* pieces[] = {"City", "[Company Name]", "Since", "Balance", " = ", " <> ", " < ", " >= ", "'Paris'",
                          "\"x\"\"y\"", "#2020-01-31#", "#1/2/2020#", "12", "-3.5", " AND ", " OR ", "NOT ", " LIKE ",
                          "'S*'", " IN (", ", ", ")", "(", " BETWEEN ", " IS ", "NULL", "True", ";", "--", "'",
                          "\"", "#", "[", "]", "*", "?", "\\", "DROP TABLE c", "1=1", "\xC3\xA9", "\xFF"};
  // A fixed seed makes every run test the same 3000 texts.
  std::mt19937 rng(7);
  std::uniform_int_distribution<size_t> pick(0, std::size(pieces) - 1), len(1, 9);
  rtl::Variant rs = db_.Call("OpenRecordset", "c", 2);
  int found = 0, refused = 0;
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    // Each text is 1 to 9 pieces long. For example, "City", " = " and "'Paris'" make valid
    // criteria, while a lone "'" makes a syntax error.
    for (size_t k = len(rng); k > 0; --k) text += pieces[pick(rng)];
    int err = DaoError([&] { rs.Call("FindFirst", text); });
    if (err == 0) ++found;
    else ++refused;
    // Only the syntax (3077), unknown-name (3070) and type-mismatch (3464) errors are allowed; any
    // other number fails the test at once.
    ASSERT_TRUE(err == 0 || err == 3077 || err == 3070 || err == 3464) << text << " gave " << err;
  }
  // Both outcomes must occur, so the generated texts test both the matching path and the refusing
  // path.
  EXPECT_GT(found, 0);
  EXPECT_GT(refused, 0);
  // Still five rows, even though "DROP TABLE c" is one of the pieces.
  EXPECT_EQ(Text("SELECT count(*) FROM c"), "5");
}

// Repeats a piece n times.
std::string Times(const std::string& piece, int n) {
  std::string out;
  out.reserve(piece.size() * static_cast<size_t>(n));
  // A count of 0 gives an empty string.
  for (int i = 0; i < n; ++i) out += piece;
  return out;
}

// A chain of n terms joined by op, each term made from its index.
std::string Chain(int n, const char* op, const std::function<std::string(int)>& term) {
  std::string out;
  // The operator goes only between terms, so Chain(3, " OR ", t) gives "t(0) OR t(1) OR t(2)".
  for (int i = 0; i < n; ++i) out += (i ? op : "") + term(i);
  return out;
}

TEST_P(DaoCriteriaTest, LongChainsWorkAndDeepNestingIsRefused) {
  // Rows below test this depth and one level past it, for parentheses and for NOTs.
  const int deepest = 16;  // the nesting the engine accepts
  // For example, nested(2, "(", "x") gives "((x))".
  auto nested = [](int levels, const std::string& open, const std::string& inner) {
    return Times(open, levels) + inner + Times(")", levels);
  };
  // Each row either fails with its error or finds its ids. For example, in "20,000 different OR
  // terms" the terms test even ids 0 to 39998, so only records 2 and 4 match. In "1,000 OR chains
  // under AND" only ids 1 and 2 satisfy every term "(id = k OR id < 3)", while one more chain is
  // refused with 3360.
  struct Row {
    const char* name;
    std::string criteria;
    int error;         // 0: the criteria work
    const char* ids;  // the matches when they work
  } rows[] = {
      {"100,000 nested parentheses", nested(100000, "(", "City = 'Paris'"), 3077, ""},
      {"100,000 NOTs", Times("NOT ", 100000) + "City = 'Paris'", 3077, ""},
      {"100,000 open parentheses", Times("(", 100000), 3077, ""},
      {"NOT and parentheses 100,000 deep", nested(50000, "NOT (", "Active"), 3077, ""},
      {"the deepest parentheses", nested(deepest, "(", "City = 'Berlin'"), 0, "3"},
      {"one level deeper", nested(deepest + 1, "(", "City = 'Berlin'"), 3077, ""},
      {"the deepest NOTs", Times("NOT ", deepest) + "City = 'Berlin'", 0, "3"},
      {"one NOT deeper", Times("NOT ", deepest + 1) + "City = 'Berlin'", 3077, ""},
      {"the deepest alternation", nested(deepest / 2, "id = 0 OR Score > 0 AND NOT (", "id = 2"), 0, "2"},
      {"the deepest OR under AND", nested(deepest, "id > 1 AND (id = 0 OR ", "id = 2"), 0, "2"},
      {"100 OR terms", Chain(100, " OR ", [](int) { return std::string("id = 3"); }), 0, "3"},
      {"300 different OR terms", Chain(300, " OR ", [](int i) { return "id = " + std::to_string(1000 - i); }) + " OR id = 4",
       0, "4"},
      {"300 different AND terms", Chain(300, " AND ", [](int i) { return "id <> " + std::to_string(1000 - i); }), 0,
       "1,2,3,4,5"},
      {"50,000 OR terms", Chain(50000, " OR ", [](int) { return std::string("City = 'Berlin'"); }), 0, "3"},
      {"20,000 different OR terms", Chain(20000, " OR ", [](int i) { return "id = " + std::to_string(i * 2); }), 0,
       "2,4"},
      {"50,000 AND terms", Chain(50000, " AND ", [](int) { return std::string("Balance > 6"); }), 0, "2,4"},
      {"1,001 OR chains under AND",
       Chain(1001, " AND ", [](int i) { return "(id = " + std::to_string(i % 3 + 1) + " OR id < 3)"; }), 3360, ""},
      {"1,000 OR chains under AND",
       Chain(1000, " AND ", [](int i) { return "(id = " + std::to_string(i % 3 + 1) + " OR id < 3)"; }), 0, "1,2"},
      {"a long chain inside the deepest nesting",
       nested(deepest, "(", Chain(5000, " OR ", [](int i) { return "id = " + std::to_string(i + 5); })), 0, "5"},
  };
  rtl::Variant rs = db_.Call("OpenRecordset", "c", 2);
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    // The position is set before and checked after, so a refused criteria string must leave the
    // current record unchanged.
    if (r.error) {
      rs.Put("AbsolutePosition", 1);
      EXPECT_EQ(DaoError([&] { rs.Call("FindFirst", r.criteria); }), r.error);
      EXPECT_EQ(rs.Get("AbsolutePosition").AsInteger(), 1);
    } else {
      std::string ids;
      // Working criteria go through Matches, so FindNext must also handle the long text. Wrapping
      // the call in DaoError turns an unexpected error into a failed comparison instead of a
      // thrown error.
      EXPECT_EQ(DaoError([&] { ids = Matches(r.criteria); }), 0);
      EXPECT_EQ(ids, r.ids);
    }
  }
}

TEST_P(DaoCriteriaTest, FindOnALargeTableUsesTheKeysNearTheCurrentRecord) {
  Make("CREATE TABLE big (id INTEGER PRIMARY KEY, v INTEGER);"
       "WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < 30000) "
       "INSERT INTO big SELECT i, i % 7 FROM s;");
  rtl::Variant db = OpenDb();
  // Table big has 30,000 rows with v = id % 7, read in descending id order.
  rtl::Variant rs = db.Call("OpenRecordset", "SELECT * FROM big ORDER BY id DESC", 2);
  rs.Call("FindFirst", "v = 3");  // 4,286 matches: few enough to collect
  // The highest id with remainder 3 is 29998 (29998 = 7 × 4285 + 3).
  EXPECT_EQ(rs.Get("Fields", "id").Get("Value").AsInteger(), 29998);
  rs.Call("FindNext", "v <> 3");  // 25,714 matches: tested batch by batch along the keys
  // The search moves forward from 29998, and 29997 has remainder 2, so it is the next match.
  EXPECT_EQ(rs.Get("Fields", "id").Get("Value").AsInteger(), 29997);
  rs.Call("FindNext", "v = 3 AND id < 29990");
  // 29991 also has remainder 3 but fails id < 29990, so the search goes on to 29984.
  EXPECT_EQ(rs.Get("Fields", "id").Get("Value").AsInteger(), 29984);
  rs.Call("FindLast", "v <> 0");
  // In descending order the last record is id 1, and 1 % 7 = 1 passes v <> 0.
  EXPECT_EQ(rs.Get("Fields", "id").Get("Value").AsInteger(), 1);
}

INSTANTIATE_TEST_SUITE_P(Backends, DaoCriteriaTest, ::testing::Values(Store::kSqlite, Store::kPostgres), StoreName);
// This suite holds the SQLite-only cases.
INSTANTIATE_TEST_SUITE_P(Backends, DaoCriteriaSqliteTest, ::testing::Values(Store::kSqlite), StoreName);

}  // namespace
}  // namespace daoengine::testing
