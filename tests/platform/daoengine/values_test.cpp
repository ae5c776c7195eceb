// Field types from declared column types, values round-tripping through fields,
// values written by other SQLite tools, GetRows windows and chunked long values (these
// two on every storage backend).
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <numeric>

#include "backend_fixture.h"

namespace daoengine::testing {
namespace {

// One row of every declared type an SQLite file can hold.
constexpr const char* kSqliteTypes =
    "CREATE TABLE v (id INTEGER PRIMARY KEY, b BOOLEAN, y BYTE, s SMALLINT, l LONG, c CURRENCY, "
    "r REAL, d DOUBLE, t DATETIME, x VARCHAR(20), bin LONGBINARY, m MEMO, g GUID, n NUMERIC(10,2), "
    "u, w WEIRDTYPE, big BIGINT, txt TEXT);"
    "INSERT INTO v (id) VALUES (1);";

// The types of an SQLite file: declared types, loose values, storage classes.
class DaoValuesTest : public EngineTest {
 protected:
  // Each test gets its own fresh types.db with the single row id 1 and every other column Null,
  // and keeps one recordset on table v open in rs_ for the helpers below.
  void SetUp() override {
    EngineTest::SetUp();
    path_ = MakeDatabase("types.db", kSqliteTypes);
    db_ = Open(path_);
    rs_ = db_.Call("OpenRecordset", "v", 2);
  }
  // A fresh lookup on every call, so a helper result always reflects the recordset's current row
  // and edit state.
  rtl::Variant Field(const char* name) { return rs_.Get("Fields", name); }
  std::string path_;
  rtl::Variant db_, rs_;
};

// Refused numbers, row windows and long values on every backend; the server's table has
// the columns these use.
class DaoValuesBackendTest : public BackendTest {
 protected:
  void SetUp() override {
    BackendTest::SetUp();
    // A skipped backend leaves db_ and rs_ unset, so no test body may rely on them after the skip.
    if (IsSkipped()) return;
    // On the server only the columns the backend tests touch exist; the SQLite backend reuses the
    // full kSqliteTypes schema.
    Make(Server() ? "CREATE TABLE v (id {KEY}, b BOOLEAN, c {MONEY}, r REAL, d DOUBLE PRECISION, t {TIME}, l INTEGER, "
                    "x VARCHAR(20), bin {BIN}, m TEXT, n NUMERIC(10,2), u {BIN}); INSERT INTO v (id) VALUES (1);"
                  : kSqliteTypes);
    db_ = OpenDb();
    rs_ = db_.Call("OpenRecordset", "v", 2);
  }
  rtl::Variant Field(const char* name) { return rs_.Get("Fields", name); }
  // The stored bytes of bin, in upper-case hex.
  std::string Hex(const std::string& where) {
    // SQLite's hex() already prints upper case, while PostgreSQL's encode(..., 'hex') prints lower
    // case, hence the upper() so both backends give the same text for one stored value.
    return Text((Server() ? "SELECT upper(encode(bin, 'hex')) FROM v WHERE " : "SELECT hex(bin) FROM v WHERE ") + where);
  }
  rtl::Variant db_, rs_;
};

// Each declared type maps to a type code and size: a column with no type (u) gets the same code
// and size as LONGBINARY, NUMERIC and the unknown WEIRDTYPE fall to the DOUBLE pair, and BIGINT to
// the LONG pair.
TEST_F(DaoValuesTest, DeclaredTypesGiveDaoTypeCodesAndSizes) {
  struct {
    const char* field;
    int type;
    int size;
  } expected[] = {{"id", 4, 4},  {"b", 1, 1},    {"y", 2, 1},   {"s", 3, 2},   {"l", 4, 4},    {"c", 5, 8},
                  {"r", 6, 4},   {"d", 7, 8},    {"t", 8, 8},   {"x", 10, 20}, {"bin", 11, 0}, {"m", 12, 0},
                  {"g", 15, 16}, {"n", 7, 8},    {"u", 11, 0},  {"w", 7, 8},   {"big", 4, 4},  {"txt", 10, 255}};
  // 18 is the number of columns in kSqliteTypes, so valid ordinals run 0 to 17.
  EXPECT_EQ(rs_.Get("Fields").Get("Count").AsInteger(), 18);
  for (const auto& e : expected) {
    SCOPED_TRACE(e.field);
    EXPECT_EQ(Field(e.field).Get("Type").AsInteger(), e.type);
    EXPECT_EQ(Field(e.field).Get("Size").AsInteger(), e.size);
    EXPECT_EQ(Field(e.field).Get("Name").AsString(), e.field);
  }
  EXPECT_EQ(rs_.Get("Fields", "BIN").Get("Name").AsString(), "bin");  // names ignore letter case
  // Ordinals are zero-based in declaration order: id 0, b 1, y 2, s 3, l 4, c 5, r 6, d 7, t 8, x
  // 9.
  EXPECT_EQ(rs_.Get("Fields", 9).Get("Name").AsString(), "x");
  EXPECT_DAO_ERROR(3265, rs_.Get("Fields", "nope"));
  // 18 is one past the last ordinal.
  EXPECT_DAO_ERROR(3265, rs_.Get("Fields", 18));
  EXPECT_DAO_ERROR(3265, rs_.Get("Fields", -1));
}

// Every field is written in one Edit/Update, then checked twice: as other tools see the file
// through QueryText, and as a second recordset reads it back.
TEST_F(DaoValuesTest, ValuesRoundTripAndStayReadableByOtherTools) {
  rtl::DateTime when = rtl::EncodeDateTime(2021, 3, 4, 5, 6, 7);
  rs_.Call("Edit");
  Field("b").Put("Value", true);
  Field("y").Put("Value", 200);
  Field("s").Put("Value", -32768);
  // 5000000000 is above the 32-bit range, so a LONG column still has to keep a 64-bit integer; it
  // is read back with AsInt64.
  Field("l").Put("Value", int64_t{5000000000});
  Field("c").Put("Value", rtl::Currency::FromScaled(123456789012345));  // 12,345,678,901.2345
  Field("r").Put("Value", 1.5f);
  Field("d").Put("Value", 0.1);
  Field("t").Put("Value", when);
  Field("x").Put("Value", "héllo");
  Field("bin").Put("Value", rtl::Variant::ByteArray(std::vector<uint8_t>{0, 1, 255}));
  // 70000 characters is long enough to exercise long-value handling; FieldSize is checked against
  // this length below.
  Field("m").Put("Value", std::string(70000, 'm'));
  // Written in lower case; both the stored text and the value read back are the upper-case form.
  Field("g").Put("Value", "{6f9619ff-8b86-d011-b42d-00c04fc964ff}");
  rs_.Call("Update");

  // Other tools see plain storage: the boolean as 1, the date as 'YYYY-MM-DD hh:mm:ss' text, the
  // GUID as braced upper-case text, and the bytes as a blob.
  EXPECT_EQ(QueryText(path_, "SELECT b || '|' || y || '|' || s || '|' || t || '|' || x || '|' || g || '|' || hex(bin) FROM v"),
            "1|200|-32768|2021-03-04 05:06:07|héllo|{6F9619FF-8B86-D011-B42D-00C04FC964FF}|0001FF");
  // Currency lands as REAL here because 12345678901.2345 is held by a double closely enough to
  // read back exact; CurrencyIsExactOverItsWholeRange covers the values that are stored otherwise.
  EXPECT_EQ(QueryText(path_, "SELECT typeof(c) || typeof(t) || typeof(bin) FROM v"), "realtextblob");

  // A second recordset reads from the file rather than from anything rs_ still holds.
  rtl::Variant rs = db_.Call("OpenRecordset", "v", 2);
  auto f = [&](const char* n) { return rs.Get("Fields", n).Get("Value"); };
  EXPECT_EQ(f("b").Type(), rtl::varBoolean);
  EXPECT_TRUE(f("b").AsBoolean());
  EXPECT_EQ(f("y").AsInteger(), 200);
  EXPECT_EQ(f("s").AsInteger(), -32768);
  EXPECT_EQ(f("l").AsInt64(), 5000000000);
  EXPECT_EQ(f("c").Type(), rtl::varCurrency);
  EXPECT_EQ(f("c").AsCurrency().scaled, 123456789012345);
  EXPECT_EQ(f("r").Type(), rtl::varSingle);
  EXPECT_EQ(f("d").AsDouble(), 0.1);
  EXPECT_EQ(f("t").Type(), rtl::varDate);
  EXPECT_EQ(f("t").AsDate().value, when.value);
  EXPECT_EQ(f("x").AsString(), "héllo");
  EXPECT_EQ(f("bin").AsBytes(), (std::vector<uint8_t>{0, 1, 255}));
  EXPECT_EQ(f("m").AsString().size(), 70000u);
  EXPECT_EQ(f("g").AsString(), "{6F9619FF-8B86-D011-B42D-00C04FC964FF}");
  // u was never written, so it stays Null.
  EXPECT_TRUE(f("u").IsNull());
  EXPECT_EQ(rs.Get("Fields", "m").Get("FieldSize").AsInteger(), 70000);
}

// Values are written with raw SQL, so each column holds a storage class its declared type would
// not produce; Requery makes rs_ read them again.
TEST_F(DaoValuesTest, ValuesWrittenByOtherToolsReadSensibly) {
  RunSql(path_,
         "UPDATE v SET b = 'yes', s = 'n/a', r = 0.1, t = '2020-05-06', c = 0.99, n = 0.99, x = 42, "
         "d = '3.5', l = 2.0, g = x'00112233445566778899AABBCCDDEEFF', big = 9007199254740993");
  auto f = [&](const char* n) { return rs_.Get("Fields", n).Get("Value"); };
  rs_.Call("Requery");
  EXPECT_TRUE(f("b").AsBoolean());
  EXPECT_EQ(f("s").AsString(), "n/a");                    // text in a number column stays text
  // 0.1 has no exact single-precision form, so a REAL column hands back a double rather than
  // rounding to a single.
  EXPECT_EQ(f("r").Type(), rtl::varDouble);               // a REAL that is no single keeps its precision
  EXPECT_EQ(f("r").AsDouble(), 0.1);
  EXPECT_EQ(f("t").AsDate().value, rtl::EncodeDate(2020, 5, 6).value);
  // 0.99 in ten-thousandths is 9900.
  EXPECT_EQ(f("c").AsCurrency().scaled, 9900);
  EXPECT_EQ(f("n").AsDouble(), 0.99);
  // The integer 42 in a VARCHAR column reads as the text "42", and the text '3.5' in a DOUBLE
  // column stays text.
  EXPECT_EQ(f("x").AsString(), "42");
  EXPECT_EQ(f("d").AsString(), "3.5");
  EXPECT_EQ(f("l").AsInteger(), 2);
  // A 16-byte blob in a GUID column is shown as a braced, hyphenated, upper-case GUID.
  EXPECT_EQ(f("g").AsString(), "{00112233-4455-6677-8899-AABBCCDDEEFF}");
  // 9007199254740993 is 2^53 + 1, which no double holds, so this passes only if the integer is
  // kept as an integer from storage to the Variant.
  EXPECT_EQ(f("big").AsInt64(), 9007199254740993);
}

// One column holding a different kind in each row, read in windows small enough that
// every read lands values of another kind in the slots the last read filled, and then
// record by record.
TEST_F(DaoValuesTest, ColumnsOfMixedKindsReadRightWindowAfterWindow) {
  // Rows 2, 5, 6 and 7 put a number, invalid date text (day 30 of February, hour 24), an integer
  // and free text where other rows hold ordinary text and dates.
  RunSql(path_,
         "CREATE TABLE mix (id INTEGER PRIMARY KEY, x VARCHAR(40), t DATETIME);"
         "INSERT INTO mix VALUES (1, 'a text longer than sixteen bytes', '2020-09-13 12:26:40'),"
         " (2, 42, '2020-02-30 10:00:00'), (3, 'short', '2021-01-01'), (4, NULL, '2020-09-13T12:26:40'),"
         " (5, 2.5, '2020-09-13 24:00:00'), (6, 'another text longer than sixteen', 1600000000),"
         " (7, '', 'not a date at all, and long'), (8, 'x', '1999-12-31 23:59:59');");
  struct Row {
    const char* x;  // nullptr: Null
    rtl::Variant t;
  };
  // Expected values given as strings are text that does not parse as a date and must come back
  // unchanged; the rest must come back as dates.
  const Row rows[] = {{"a text longer than sixteen bytes", rtl::EncodeDateTime(2020, 9, 13, 12, 26, 40)},
                      {"42", rtl::Variant("2020-02-30 10:00:00")},
                      {"short", rtl::EncodeDate(2021, 1, 1)},
                      {nullptr, rtl::EncodeDateTime(2020, 9, 13, 12, 26, 40)},
                      {"2.5", rtl::Variant("2020-09-13 24:00:00")},
                      {"another text longer than sixteen", rtl::DateTime{25569.0 + 1600000000.0 / 86400.0}},
                      {"", rtl::Variant("not a date at all, and long")},
                      {"x", rtl::EncodeDateTime(1999, 12, 31, 23, 59, 59)}};
  // r counts rows across windows, so a window that starts mid-table still checks against the right
  // expected row.
  auto check = [&](size_t r, const rtl::Variant& x, const rtl::Variant& t) {
    SCOPED_TRACE(r + 1);
    if (rows[r].x) {
      EXPECT_EQ(x.AsString(), rows[r].x);
    } else {
      EXPECT_TRUE(x.IsNull());
    }
    if (rows[r].t.IsString()) {
      EXPECT_TRUE(t.IsString());
      EXPECT_EQ(t.AsString(), rows[r].t.AsString());
    } else {
      EXPECT_EQ(t.Type(), rtl::varDate);
      EXPECT_EQ(t.AsDate().value, rows[r].t.AsDate().value);
    }
  };
  rtl::Variant rs = db_.Call("OpenRecordset", "mix", 2);
  // With 8 rows, windows of 3 give 3+3+2, of 2 give 2+2+2+2, and of 5 give 5+3, so each pass
  // overlays different slots with values of other kinds.
  for (int window : {3, 2, 5}) {
    SCOPED_TRACE(window);
    rs.Call("MoveFirst");
    size_t r = 0;
    while (!rs.Get("EOF").AsBoolean()) {
      rtl::Variant got = rs.Call("GetRows", window);
      // Column 0 is id; dimension 2 of the array runs over rows, so its high bound is the row
      // count minus one.
      for (int k = 0; k <= got.ArrayHighBound(2); ++k, ++r) check(r, got.At(1, k), got.At(2, k));
    }
    // Every row must be seen exactly once before EOF, whatever the window size.
    EXPECT_EQ(r, std::size(rows));
  }
  // The same rows read one record at a time must agree with the windows.
  rs.Call("MoveFirst");
  for (size_t r = 0; r < std::size(rows); ++r, rs.Call("MoveNext"))
    check(r, rs.Get("Fields", 1).Get("Value"), rs.Get("Fields", 2).Get("Value"));
  EXPECT_TRUE(rs.Get("EOF").AsBoolean());
}

// Updates setting different sets of fields in turn, more sets than are remembered,
// each write their own fields and leave the others as they were.
TEST_F(DaoValuesTest, UpdatesOfChangingSetsOfFieldsWriteOnlyTheirOwn) {
  // Twelve sets mixing l, d, x and s, several of them repeated or in a different order, so each
  // Update writes a different set of columns than the one before.
  const std::vector<std::vector<const char*>> sets = {{"l"},      {"d"},      {"x"},      {"l", "d"}, {"d", "x"},
                                                      {"l", "x"}, {"s"},      {"l", "s"}, {"x", "s"}, {"l", "d", "x", "s"},
                                                      {"l"},      {"x", "d"}};
  // An Empty entry marks a field never written yet, which must still read as Null.
  std::map<std::string, rtl::Variant> expected = {
      {"l", rtl::Variant()}, {"d", rtl::Variant()}, {"x", rtl::Variant()}, {"s", rtl::Variant()}};
  for (size_t k = 0; k < sets.size(); ++k) {
    SCOPED_TRACE(k);
    rs_.Call("Edit");
    for (const char* f : sets[k]) {
      // The value depends on k so every write differs: for k = 3 and set {l, d}, l gets 31 and d
      // gets 3.5.
      rtl::Variant v = std::string(f) == "x"   ? rtl::Variant("text " + std::to_string(k))
                       : std::string(f) == "d" ? rtl::Variant(k + 0.5)
                                               : rtl::Variant(static_cast<int32_t>(k * 10 + 1));
      rs_.Get("Fields", f).Put("Value", v);
      expected[f] = v;
    }
    rs_.Call("Update");
    // A fresh recordset after each Update shows what reached the file, including fields this
    // update left alone.
    rtl::Variant fresh = db_.Call("OpenRecordset", "v", 2);
    for (const auto& [f, v] : expected) {
      rtl::Variant got = fresh.Get("Fields", f).Get("Value");
      if (v.IsEmpty()) {
        EXPECT_TRUE(got.IsNull()) << f;
      } else {
        // Compared as text so the integer, double and string columns need only one comparison.
        EXPECT_EQ(got.AsString(), v.AsString()) << f;
      }
    }
  }
}

// Fields(key) by number of any kind and by name; numbers outside the fields are "Item
// not found in this collection."
TEST_F(DaoValuesTest, FieldsTakeNumbersOfEveryKindAndNames) {
  // Taken from the collection rather than hard-coded, so count - 1 names the last field and count
  // is the first ordinal past the end.
  const int count = rs_.Get("Fields").Get("Count").AsInteger();
  struct {
    rtl::Variant key;
    const char* name;  // nullptr: error 3265
  } cases[] = {{rtl::Variant(int32_t{0}), "id"},       {rtl::Variant(int16_t{1}), "b"},
               {rtl::Variant(int64_t{2}), "y"},        {rtl::Variant(3.0), "s"},
               {rtl::Variant("X"), "x"},               {rtl::Variant(int32_t{count - 1}), "txt"},
               {rtl::Variant(int32_t{-1}), nullptr},   {rtl::Variant(int32_t{count}), nullptr},
               {rtl::Variant(int16_t{-2}), nullptr},   {rtl::Variant("nosuch"), nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key.AsString());
    if (c.name) {
      EXPECT_EQ(rs_.Get("Fields", c.key).Get("Name").AsString(), c.name);
      // The Item method must resolve the same key the same way as the default-member access above.
      EXPECT_EQ(rs_.Get("Fields").Get("Item", c.key).Get("Name").AsString(), c.name);
    } else {
      EXPECT_DAO_ERROR(3265, rs_.Get("Fields", c.key));
    }
  }
}

// A REAL column written with a double must not round it to single precision: the stored value
// still equals 0.1 in SQL.
TEST_F(DaoValuesTest, SingleFieldsKeepEveryDigitWritten) {
  rs_.Call("Edit");
  Field("r").Put("Value", 0.1);
  rs_.Call("Update");
  EXPECT_EQ(QueryText(path_, "SELECT r = 0.1 FROM v"), "1");
  EXPECT_EQ(Field("r").Get("Value").AsDouble(), 0.1);
  rs_.Call("Edit");
  // 1e300 is beyond any single's range, so the field refuses it with error 3421.
  EXPECT_DAO_ERROR(3421, Field("r").Put("Value", 1e300));
}

// Each row writes one currency value and checks the storage class other tools see, their printed
// value, and an exact read back both through an SQL recordset and after Requery.
TEST_F(DaoValuesTest, CurrencyIsExactOverItsWholeRange) {
  struct Row {
    int64_t scaled;       // the value in ten-thousandths
    const char* stored;   // typeof() of the stored value
    const char* asText;   // what other tools print for printf('%.4f', c)
  } rows[] = {
      {INT64_MAX, "blob", nullptr},                    // 922,337,203,685,477.5807
      {INT64_MIN, "real", "-922337203685477.6000"},   // -922,337,203,685,477.5808: its double reads back as the
                                                       // nearest ten-thousandth within the range
      {INT64_MAX - 5807, "integer", "922337203685477.0000"},
      {INT64_MIN + 5808, "integer", "-922337203685477.0000"},  // the lowest whole value
      {9999999999999999, "real", "999999999999.9999"},  // 999,999,999,999.9999
      {-9999999999999999, "real", "-999999999999.9999"},
      {9007199254740993, "blob", nullptr},             // 900,719,925,474.0993: no double holds it
      {2251799813685249, "real", "225179981368.5249"},
      {123456789012345, "real", "12345678901.2345"},
      {1, "real", "0.0001"},
      {-1, "real", "-0.0001"},
      {125000, "real", "12.5000"},
      {1000000, "integer", "100.0000"},
      {0, "integer", "0.0000"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.scaled);
    rs_.Call("Edit");
    Field("c").Put("Value", rtl::Currency::FromScaled(r.scaled));
    rs_.Call("Update");
    EXPECT_EQ(QueryText(path_, "SELECT typeof(c) FROM v"), r.stored);
    if (r.asText) {
      EXPECT_EQ(QueryText(path_, "SELECT printf('%.4f', c) FROM v"), r.asText);
    } else {
      // Other tools still read the number in arithmetic, as closely as a double can.
      double expected = static_cast<double>(r.scaled) / 10000.0;
      EXPECT_EQ(QueryText(path_, "SELECT abs(c + 0 - (" + std::to_string(expected) + ")) < 1 FROM v"), "1");
    }
    rtl::Variant again = db_.Call("OpenRecordset", "SELECT c FROM v", 4);
    EXPECT_EQ(again.Get("Fields", 0).Get("Value").Type(), rtl::varCurrency);
    EXPECT_EQ(again.Get("Fields", 0).Get("Value").AsCurrency().scaled, r.scaled);
    rs_.Call("Requery");
    EXPECT_EQ(Field("c").Get("Value").AsCurrency().scaled, r.scaled);
  }
  // Text written to the field keeps every digit too.
  rs_.Call("Edit");
  // Parsing text must keep all nineteen digits, giving exactly -INT64_MAX ten-thousandths rather
  // than a rounded double.
  Field("c").Put("Value", "-922337203685477.5807");
  rs_.Call("Update");
  EXPECT_EQ(Field("c").Get("Value").AsCurrency().scaled, -INT64_MAX);
  // Values other tools wrote as REAL read as the amount they stand for.
  RunSql(path_, "UPDATE v SET c = 0.1 + 0.2");
  rs_.Call("Requery");
  EXPECT_EQ(Field("c").Get("Value").AsCurrency().scaled, 3000);
  // 999999999999.9999 is not exact as a double, but reads back as the 9999999999999999
  // ten-thousandths it stands for.
  RunSql(path_, "UPDATE v SET c = 999999999999.9999");
  rs_.Call("Requery");
  EXPECT_EQ(Field("c").Get("Value").AsCurrency().scaled, 9999999999999999);
}

// Known values are stored first, so after every refused write the final query can show that no NaN
// or infinity reached storage and the earlier values survived.
TEST_P(DaoValuesBackendTest, NotANumberAndInfinitiesAreRefused) {
  rs_.Call("Edit");
  Field("d").Put("Value", 2.5);
  Field("r").Put("Value", 1.5);
  Field("c").Put("Value", 7);
  Field("t").Put("Value", rtl::EncodeDate(2020, 1, 2));
  Field("l").Put("Value", 3);
  Field("b").Put("Value", true);
  Field("x").Put("Value", "kept");
  rs_.Call("Update");
  const double nan = std::nan(""), inf = std::numeric_limits<double>::infinity();
  struct Row {
    const char* field;
    rtl::Variant value;
  } rows[] = {
      {"d", rtl::Variant(nan)},          {"d", rtl::Variant(inf)},
      {"d", rtl::Variant(-inf)},         {"d", rtl::Variant(std::nanf(""))},
      {"d", rtl::Variant("1e999")},      {"r", rtl::Variant(nan)},
      {"r", rtl::Variant(inf)},          {"c", rtl::Variant(nan)},
      {"c", rtl::Variant(-inf)},         {"t", rtl::Variant(nan)},
      {"t", rtl::Variant(rtl::DateTime{inf})}, {"l", rtl::Variant(nan)},
      {"b", rtl::Variant(nan)},          {"x", rtl::Variant(nan)},
      {"n", rtl::Variant(nan)},          {"u", rtl::Variant(nan)},
  };
  for (const auto& r : rows) {
    // Strings are traced as 0.0 because AsDouble would try to convert them.
    SCOPED_TRACE(std::string(r.field) + " = " + std::to_string(r.value.IsString() ? 0.0 : r.value.AsDouble()));
    rs_.Call("Edit");
    EXPECT_DAO_ERROR(3421, Field(r.field).Put("Value", r.value));
    // Update after a refused Put still has to succeed, and it must write the old values rather
    // than any part of the refused one.
    rs_.Call("Update");
  }
  // The server query casts currency to float8 and the boolean to int so both backends print the
  // same line; coalesce and ifnull turn the Null n and u into 'null'.
  EXPECT_EQ(Text(Server() ? "SELECT d || '|' || r || '|' || c::float8 || '|' || t || '|' || l || '|' || b::int || '|' || "
                            "x || '|' || coalesce(n::text, 'null') || '|' || coalesce(u::text, 'null') FROM v"
                          : "SELECT d || '|' || r || '|' || c || '|' || t || '|' || l || '|' || b || '|' || x || '|' || "
                            "ifnull(n, 'null') || '|' || ifnull(u, 'null') FROM v"),
            "2.5|1.5|7|2020-01-02 00:00:00|3|1|kept|null|null");
}

// 100 rows, read both from the table in id order and from a query in descending id order with the
// columns swapped.
TEST_P(DaoValuesBackendTest, GetRowsReturnsWindowsAndMovesPastThem) {
  Make("CREATE TABLE r (id {KEY}, name TEXT);"
       "WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < 100) "
       "INSERT INTO r SELECT i, 'n' || i FROM s;");
  rtl::Variant db = OpenDb();
  for (const char* source : {"r", "SELECT name, id FROM r ORDER BY id DESC"}) {
    SCOPED_TRACE(source);
    rtl::Variant rs = db.Call("OpenRecordset", source, 2);
    bool desc = std::string(source) != "r";
    int idCol = desc ? 1 : 0;
    struct {
      int start, ask, got, after;  // after: AbsolutePosition afterwards, -1 at EOF
    } windows[] = {{0, 30, 30, 30}, {90, 30, 10, -1}, {99, 1, 1, -1}, {50, 1, 1, 51}, {0, 1000, 100, -1}};
    for (const auto& w : windows) {
      rs.Put("AbsolutePosition", w.start);
      rtl::Variant rows = rs.Call("GetRows", w.ask);
      EXPECT_EQ(rows.ArrayLowBound(1), 0);
      EXPECT_EQ(rows.ArrayHighBound(1), 1);
      EXPECT_EQ(rows.ArrayHighBound(2), w.got - 1);
      for (int r = 0; r < w.got; ++r) {
        // Ascending, position p holds id p + 1; descending, it holds 100 - p, so start 90 begins
        // at id 10.
        int id = desc ? 100 - (w.start + r) : w.start + r + 1;
        ASSERT_EQ(rows.At(idCol, r).AsInteger(), id);
        ASSERT_EQ(rows.At(1 - idCol, r).AsString(), "n" + std::to_string(id));
      }
      EXPECT_EQ(rs.Get("AbsolutePosition").AsInteger(), w.after);
      EXPECT_EQ(rs.Get("EOF").AsBoolean(), w.after == -1);
    }
    // The last window left the recordset at EOF, where GetRows fails with 3021.
    EXPECT_DAO_ERROR(3021, rs.Call("GetRows", 5));  // at EOF
    rs.Call("MoveFirst");
    // A zero count and a count that is no number both fail with 3001.
    EXPECT_DAO_ERROR(3001, rs.Call("GetRows", 0));
    EXPECT_DAO_ERROR(3001, rs.Call("GetRows", "many"));
  }
}

// A row another connection deleted after the keys were taken comes back as Nulls in its
// place, its neighbours in theirs, in a window larger than one storage read.
TEST_P(DaoValuesBackendTest, GetRowsShowsAGoneRowAsNulls) {
  Make("CREATE TABLE g (id {KEY}, name TEXT);"
       "WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < 1200) "
       "INSERT INTO g SELECT i, 'n' || i FROM s;");
  rtl::Variant db = OpenDb();
  rtl::Variant rs = db.Call("OpenRecordset", "g", 2);
  // MoveLast then MoveFirst walks the whole recordset before the delete, so the recordset already
  // knows rows 2 and 700 when they disappear.
  rs.Call("MoveLast");
  rs.Call("MoveFirst");
  Sql("DELETE FROM g WHERE id IN (2, 700)");
  // Position 1 is the second row, so the window covers ids 2 to 1001 and includes both deleted
  // rows.
  rs.Put("AbsolutePosition", 1);
  rtl::Variant rows = rs.Call("GetRows", 1000);
  // The window keeps its full 1000 rows: deleted rows are not dropped and do not shift their
  // neighbours.
  ASSERT_EQ(rows.ArrayHighBound(2), 999);
  for (int r = 0; r < 1000; ++r) {
    const int id = r + 2;
    SCOPED_TRACE(id);
    if (id == 2 || id == 700) {
      EXPECT_TRUE(rows.At(0, r).IsNull());
      EXPECT_TRUE(rows.At(1, r).IsNull());
    } else {
      ASSERT_EQ(rows.At(0, r).AsInteger(), id);
      ASSERT_EQ(rows.At(1, r).AsString(), "n" + std::to_string(id));
    }
  }
}

TEST_P(DaoValuesBackendTest, ChunksRoundTripAtEverySize) {
  // Sizes 0, 1, exactly one 32768-byte chunk, one byte over, and several chunks.
  for (int size : {0, 1, 32768, 32769, 100000}) {
    SCOPED_TRACE(size);
    std::vector<uint8_t> data(static_cast<size_t>(size));
    // The byte pattern mixes in size, so data from an earlier size left in the field would not
    // match.
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>((i * 7 + size) & 0xFF);
    // Write the way the binary field stream does: empty the field, append 32768-byte chunks
    // after a first chunk of size mod 32768.
    rs_.Call("Edit");
    Field("bin").Put("Value", "");
    // For 32769 the first chunk is 1 byte then 32768; for 100000 it is 1696 then three of 32768;
    // for 32768 and 0 the first chunk is the whole value, so size 0 appends nothing.
    size_t first = size % 32768 == 0 ? std::min<size_t>(32768, data.size()) : size % 32768;
    size_t offset = 0;
    while (offset < data.size()) {
      size_t n = offset == 0 ? first : 32768;
      Field("bin").Call("AppendChunk", rtl::Variant::ByteArray(std::span<const uint8_t>(data.data() + offset, n), 1));
      offset += n;
    }
    rs_.Call("Update");
    rs_.Call("Requery");
    EXPECT_EQ(Field("bin").Get("FieldSize").AsInteger(), size);
    std::vector<uint8_t> back;
    // Reads back in 32768-byte chunks; none may be longer than asked, and together they must give
    // every byte in order.
    for (int off = 0; off < size; off += 32768) {
      rtl::Variant chunk = Field("bin").Call("GetChunk", off, 32768);
      auto bytes = chunk.AsBytes();
      EXPECT_LE(bytes.size(), 32768u);
      back.insert(back.end(), bytes.begin(), bytes.end());
    }
    EXPECT_EQ(back, data);
    // The stored length confirms nothing was padded or truncated on disk.
    EXPECT_EQ(Text("SELECT length(bin) FROM v"), std::to_string(size));
  }
  // An offset past the end gives an empty chunk rather than an error; a negative offset gives
  // 3001.
  EXPECT_EQ(Field("bin").Call("GetChunk", 200000, 10).AsBytes().size(), 0u);
  EXPECT_DAO_ERROR(3001, Field("bin").Call("GetChunk", -1, 10));
  // No Edit or AddNew is pending after the loop's last Update, so AppendChunk fails with 3020.
  EXPECT_DAO_ERROR(3020, Field("bin").Call("AppendChunk", rtl::Variant::ByteArray(std::vector<uint8_t>{1})));
}

TEST_P(DaoValuesBackendTest, MemoChunksAppendText) {
  rs_.Call("Edit");
  // Memo chunks are text; "déf" holds a two-byte UTF-8 character.
  Field("m").Call("AppendChunk", "abc");
  Field("m").Call("AppendChunk", "déf");
  rs_.Call("Update");
  EXPECT_EQ(Text("SELECT m FROM v"), "abcdéf");
  // GetChunk offsets and lengths count bytes: offset 3 skips "abc", and 3 bytes are "d" plus the
  // two bytes of "é".
  EXPECT_EQ(Field("m").Call("GetChunk", 3, 3).AsString(), "dé");
}

// A field holding a value: the first chunk after Edit or AddNew replaces it, the later
// ones append; a new edit starts over.
TEST_P(DaoValuesBackendTest, FirstChunkAfterEditOrAddNewReplacesTheValueAndLaterOnesAppend) {
  struct Case {
    const char* start;  // "Edit" or "AddNew"
    const char* field;
    std::vector<std::string> chunks;
    std::string expected;
  };
  const Case cases[] = {
      {"Edit", "m", {"new"}, "new"},
      {"Edit", "m", {"ab", "cd", "ef"}, "abcdef"},
      {"Edit", "bin", {"\x01\x02"}, "\x01\x02"},
      {"Edit", "bin", {"\x01", "\x02\x03"}, "\x01\x02\x03"},
      {"AddNew", "m", {"x", "y"}, "xy"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.start) + " " + c.field + " " + c.expected);
    // Each case starts on row 1 and first stores an old value, so every case begins with something
    // the first chunk must replace.
    rs_.Call("MoveFirst");
    // An old value the first chunk must replace.
    rs_.Call("Edit");
    Field("m").Put("Value", "old text");
    Field("bin").Put("Value", rtl::Variant::ByteArray(std::vector<uint8_t>{9, 9, 9}));
    rs_.Call("Update");
    rs_.Call(c.start);
    // After AddNew the memo holds a value set by Put; the first chunk must replace that too,
    // giving "xy", not "defaultxy".
    if (std::string(c.start) == "AddNew") Field("m").Put("Value", "default");
    for (const std::string& chunk : c.chunks) {
      if (std::string(c.field) == "bin") {
        Field("bin").Call("AppendChunk", rtl::Variant::ByteArray(std::vector<uint8_t>(chunk.begin(), chunk.end())));
      } else {
        Field("m").Call("AppendChunk", chunk);
      }
    }
    rs_.Call("Update");
    // AddNew rows are found as the highest id; edits always change row 1.
    const std::string last = std::string(c.start) == "AddNew" ? "(SELECT max(id) FROM v)" : "1";
    if (std::string(c.field) == "bin") {
      std::string hex;
      // Builds the upper-case hex Hex() returns: bytes 0x01 0x02 become "0102".
      for (unsigned char ch : c.expected) {
        static const char digits[] = "0123456789ABCDEF";
        hex += digits[ch >> 4];
        hex += digits[ch & 15];
      }
      EXPECT_EQ(Hex("id = " + last), hex);
    } else {
      EXPECT_EQ(Text("SELECT m FROM v WHERE id = " + last), c.expected);
    }
  }
}

// Every DaoValuesBackendTest test runs once against SQLite and once against PostgreSQL.
INSTANTIATE_TEST_SUITE_P(Backends, DaoValuesBackendTest, ::testing::Values(Store::kSqlite, Store::kPostgres), StoreName);

}  // namespace
}  // namespace daoengine::testing
