// Reading stored rows: every kind of server value read exactly whichever form the server
// sends it in, and long walks through a table that read each row once in either
// direction on both stores.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <thread>

#include "backend_fixture.h"
#include "daoengine/backend.h"

namespace daoengine::testing {
namespace {

// A value with its kind and every bit of it, for exact comparison.
std::string Shown(const rtl::Variant& v) {
  char buf[64];
  switch (v.Type()) {
    case rtl::varNull: return "null";
    case rtl::varSingle: case rtl::varDouble: case rtl::varDate: case rtl::varCurrency:
      std::snprintf(buf, sizeof buf, "%d:%a", static_cast<int>(v.Type()), v.AsDouble());
      return buf;
    default:
      if (v.IsArray()) {
        std::string hex = "bytes:";
        for (uint8_t b : v.Bytes()) {
          std::snprintf(buf, sizeof buf, "%02x", b);
          hex += buf;
        }
        return hex;
      }
      return std::to_string(static_cast<int>(v.Type())) + ":" + v.AsString();
  }
}

std::string ShownDate(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
  return Shown(rtl::Variant(rtl::EncodeDateTime(y, mo, d, h, mi, s, ms)));
}

class PostgresReadTest : public BackendTest {};

constexpr const char* kColumns =
    "ts TIMESTAMP, tz TIMESTAMPTZ, d DATE, t TIME, r REAL, f DOUBLE PRECISION, s SMALLINT, i INTEGER, "
    "b BOOLEAN, g UUID, bin BYTEA, v VARCHAR(20), c CHAR(4), n NUMERIC(30,6), m MONEY";
constexpr const char* kRows =
    "('2020-09-13 01:02:03.456789', '2020-09-13 01:02:03.999+00', '2024-02-29', '13:45:10.5', 0.1, 0.1, -5, "
    "-2147483648, TRUE, 'a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11', '\\x00ff10', 'é ü', 'ab', "
    "12345678901234567890.000001, -92233720368547758.08),"
    "('infinity', '-infinity', '0044-03-15 BC', '24:00', 2.5, 1e-300, 32767, 7, FALSE, NULL, '\\x', '', NULL, 100000002.5, 0),"
    "('10000-01-01 00:00:00', '1800-01-01 06:30:00+00', 'infinity', '00:00:00.000001', 'NaN', '-Infinity', 0, 0, "
    "NULL, '00000000-0000-0000-0000-000000000000', NULL, NULL, 'abcd', -0.000100, 1234.5),"
    "('0001-12-31 23:59:59.5 BC', '0001-12-31 00:00:00+00 BC', '1899-12-30', '23:59:59.999999', 3.4028235e38, "
    "-0.0, NULL, NULL, TRUE, NULL, NULL, 'x', '', 'NaN', -0.01),"
    "(NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL)";

TEST_P(PostgresReadTest, EveryKindOfValueReadsAsItsTextForm) {
  // The same rows twice: an INTERVAL column makes the server send the second table's rows
  // as text, the first's come in binary form.
  Make(std::string("CREATE TABLE kinds (id {KEY}, ") + kColumns + "); CREATE TABLE kinds_text (id {KEY}, " + kColumns +
       ", x INTERVAL); INSERT INTO kinds (ts, tz, d, t, r, f, s, i, b, g, bin, v, c, n, m) VALUES " + kRows +
       "; INSERT INTO kinds_text (ts, tz, d, t, r, f, s, i, b, g, bin, v, c, n, m) VALUES " + kRows + ";");
  rtl::Variant db = OpenDb();
  rtl::Variant bin = db.Call("OpenRecordset", "kinds", 2);
  rtl::Variant text = db.Call("OpenRecordset", "kinds_text", 2);
  const char* fields[] = {"ts", "tz", "d", "t", "r", "f", "s", "i", "b", "g", "bin", "v", "c", "n", "m"};
  int rows = 0;
  for (; !bin.Get("EOF").AsBoolean(); ++rows) {
    ASSERT_FALSE(text.Get("EOF").AsBoolean());
    for (const char* f : fields) {
      SCOPED_TRACE(std::string(f) + " of row " + std::to_string(rows + 1));
      const std::string fromBinary = Shown(bin.Get("Fields", f).Get("Value"));
      EXPECT_EQ(fromBinary, Shown(text.Get("Fields", f).Get("Value")));
    }
    bin.Call("MoveNext");
    text.Call("MoveNext");
  }
  EXPECT_EQ(rows, 5);

  // What those values are, read one row at a time (as Edit reads the stored row).
  struct Case {
    int row;
    const char* field;
    std::string shown;
  };
  const Case cases[] = {
      {1, "ts", ShownDate(2020, 9, 13, 1, 2, 3, 456)},
      {1, "tz", ShownDate(2020, 9, 13, 1, 2, 3, 999)},
      {1, "d", ShownDate(2024, 2, 29)},
      {1, "t", ShownDate(1899, 12, 30, 13, 45, 10, 500)},
      {1, "r", "5:0x1.999999999999ap-4"},  // 0.1 as written, not the float's own binary value
      {1, "s", "2:-5"},
      {1, "i", "3:-2147483648"},
      {1, "b", "11:True"},
      {1, "g", "8:{A0EEBC99-9C0B-4EF8-BB6D-6BB9BD380A11}"},
      {1, "bin", "bytes:00ff10"},
      {1, "v", "8:é ü"},
      {1, "c", "8:ab  "},
      {2, "ts", "8:infinity"},
      {2, "tz", "8:-infinity"},
      {2, "d", "8:0044-03-15 BC"},
      {2, "t", "8:24:00:00"},
      {2, "r", "4:0x1.4p+1"},
      {2, "s", "2:32767"},
      {2, "g", "null"},
      {2, "bin", "bytes:"},
      {3, "ts", "8:10000-01-01 00:00:00"},
      {3, "tz", ShownDate(1800, 1, 1, 6, 30)},
      {3, "d", "8:infinity"},
      {3, "t", ShownDate(1899, 12, 30)},
      {3, "f", "5:-inf"},
      {3, "g", "8:{00000000-0000-0000-0000-000000000000}"},
      {4, "ts", "8:0001-12-31 23:59:59.5 BC"},
      {4, "tz", "8:0001-12-31 00:00:00 BC"},
      {4, "d", ShownDate(1899, 12, 30)},
      {4, "t", ShownDate(1899, 12, 30, 23, 59, 59, 999)},
      {4, "c", "8:    "},
      {1, "n", "8:12345678901234567890.000001"},  // beyond a currency's range: its text
      {1, "m", "8:-92233720368547758.08"},
      {2, "n", Shown(rtl::Variant(rtl::Currency{1000000025000}))},
      {3, "n", Shown(rtl::Variant(rtl::Currency{-1}))},
      {3, "m", Shown(rtl::Variant(rtl::Currency{12345000}))},
      {4, "n", "8:NaN"},
      {4, "m", Shown(rtl::Variant(rtl::Currency{-100}))},
      {5, "ts", "null"},
      {5, "bin", "null"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " of row " + std::to_string(c.row));
    bin.Put("AbsolutePosition", c.row - 1);
    EXPECT_EQ(Shown(bin.Get("Fields", c.field).Get("Value")), c.shown);
  }
  bin.Put("AbsolutePosition", 2);
  EXPECT_TRUE(std::isnan(bin.Get("Fields", "r").Get("Value").AsDouble()));

  // Rows read in binary form compare equal to themselves when written: no false conflict.
  bin.Call("MoveFirst");
  bin.Call("Edit");
  bin.Get("Fields", "v").Put("Value", "changed");
  bin.Call("Update");
  EXPECT_EQ(Text("SELECT v || '|' || ts || '|' || r FROM kinds WHERE id = 1"), "changed|2020-09-13 01:02:03.456789|0.1");
}

INSTANTIATE_TEST_SUITE_P(Backends, PostgresReadTest, ::testing::Values(Store::kPostgres), StoreName);

class LongWalkTest : public BackendTest {};

TEST_P(LongWalkTest, EveryRowIsReadOnceWhicheverWayTheWalkGoes) {
  // Far more rows than one read ahead: the reads grow as the walk goes on.
  constexpr int kRows = 20000;
  Make("CREATE TABLE walk (id {KEY}, n INTEGER, label VARCHAR(20)); WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL "
       "SELECT i + 1 FROM s WHERE i < " + std::to_string(kRows) +
       ") INSERT INTO walk (n, label) SELECT i, 'row ' || i FROM s;");
  rtl::Variant db = OpenDb();
  rtl::Variant rs = db.Call("OpenRecordset", "SELECT * FROM walk ORDER BY n", 2);
  rtl::Variant n = rs.Get("Fields", "n");
  rtl::Variant label = rs.Get("Fields", "label");
  int expected = 1;
  for (; !rs.Get("EOF").AsBoolean(); ++expected) {
    ASSERT_EQ(n.Get("Value").AsInteger(), expected);
    ASSERT_EQ(label.Get("Value").AsString(), "row " + std::to_string(expected));
    rs.Call("MoveNext");
  }
  EXPECT_EQ(expected, kRows + 1);
  rs.Call("MoveLast");
  for (expected = kRows; !rs.Get("BOF").AsBoolean(); --expected) {
    ASSERT_EQ(n.Get("Value").AsInteger(), expected);
    rs.Call("MovePrevious");
  }
  EXPECT_EQ(expected, 0);
  // A walk that starts again elsewhere reads from there.
  rs.Put("AbsolutePosition", 12345);
  for (expected = 12346; expected < 12346 + 600; ++expected) {
    ASSERT_EQ(label.Get("Value").AsString(), "row " + std::to_string(expected));
    rs.Call("MoveNext");
  }
}

TEST_P(LongWalkTest, RowsAskedForAheadAreAsFreshAsRowsReadWhenAskedFor) {
  // Storage may start reading rows on a hint that they will be asked for; whatever was
  // written meanwhile (through the same connection, or by another client once the change
  // stamp shows it) is in the rows FetchRows gives.
  Make("CREATE TABLE walk (id {KEY}, n INTEGER, label VARCHAR(20)); WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL "
       "SELECT i + 1 FROM s WHERE i < 100) INSERT INTO walk (n, label) SELECT i, 'row ' || i FROM s;");
  std::unique_ptr<Backend> be = Backend::Open(DatabaseName(), Connect(), OpenOptions{});
  RowSource source;
  source.table = "walk";
  source.columns = {"n", "label"};
  for (const TableInfo& t : be->Tables())
    if (t.name == "walk" && !t.keyColumn.empty()) source.keyColumn = t.keyColumn;
  std::vector<int64_t> first(50), second(50);
  for (int64_t k = 1; k <= 50; ++k) {
    first[static_cast<size_t>(k - 1)] = k;
    second[static_cast<size_t>(k - 1)] = k + 50;
  }
  std::vector<std::vector<rtl::Variant>> rows;
  std::vector<bool> found;
  auto read = [&](const std::vector<int64_t>& keys, int key) {
    be->FetchRows(source, keys, rows, found);
    EXPECT_TRUE(std::all_of(found.begin(), found.end(), [](bool f) { return f; }));
    return rows[static_cast<size_t>(key - keys.front())][1].AsString();
  };
  struct Case {
    const char* what;
    std::function<void()> meanwhile;
    const std::vector<int64_t>& asked;
    int key;
    const char* label;
  };
  const Case cases[] = {
      {"nothing", [] {}, first, 7, "row 7"},
      {"a write of its own",
       [&] {
         be->BeginWrite();
         be->UpdateRow(source, 10, {1}, {rtl::Variant(std::string("ours"))});
         be->Commit();
       },
       first, 10, "ours"},
      {"a statement of its own", [&] { be->Execute("UPDATE walk SET label = 'executed' WHERE n = 30"); }, first, 30,
       "executed"},
      {"another client's write",
       [&] {
         Sql("UPDATE walk SET label = 'theirs' WHERE n = 20");
         std::this_thread::sleep_for(std::chrono::milliseconds(150));  // beyond any reuse of rows read before
       },
       first, 20, "theirs"},
      {"other rows asked for", [] {}, second, 77, "row 77"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    be->ChangeStamp();
    be->FetchRowsAhead(source, first);
    c.meanwhile();
    be->ChangeStamp();
    EXPECT_EQ(read(c.asked, c.key), c.label);
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, LongWalkTest, ::testing::Values(Store::kSqlite, Store::kPostgres), StoreName);

}  // namespace
}  // namespace daoengine::testing
