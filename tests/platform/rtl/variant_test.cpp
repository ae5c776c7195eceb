// Variant conversions, comparisons and arrays.
#include <gtest/gtest.h>

#include "rtl/automation.h"
#include "rtl/variant.h"

using namespace rtl;

namespace {

// Tests for the rtl Variant type: text conversion under controlled format settings, exact currency
// arithmetic, date serial numbers, the equality rules between kinds, copy and move over every kind
// of value, and multi-dimensional and byte arrays. The VariantText fixture saves the process-wide
// default FormatSettings, pins a known date and time format, and restores the saved copy in
// TearDown, so no test leaks its settings into another. Describe and EveryKind feed the copy and
// move test: EveryKind builds one value of each kind, and Describe turns a value into a string of
// its kind and content so two values can be compared as text.
struct TextCase {
  Variant value;
  std::string text;
};

class VariantText : public ::testing::Test {
 protected:
  void SetUp() override {
    // The copy is taken before anything changes, because TearDown assigns it back through the same
    // reference.
    saved_ = DefaultFormatSettings();
    FormatSettings& fs = DefaultFormatSettings();
    // The settings are reset to default-constructed values first, so fields not set below, such as
    // the decimal separator, take their defaults and not whatever an earlier test left.
    fs = FormatSettings{};
    fs.shortDateFormat = "yyyy-mm-dd";
    fs.dateSeparator = '-';
    fs.longTimeFormat = "hh:nn:ss";
  }
  void TearDown() override { DefaultFormatSettings() = saved_; }
  FormatSettings saved_;
};

TEST_F(VariantText, ToTextTable) {
  // Doubles print with 15 significant digits (1/3 gives 0.333333333333333) and switch to an
  // exponent for large or small magnitudes. Currency is scaled by 10000, so 12345 prints as 1.2345
  // and 990000 as 99, without trailing zeros. A DateTime of 0.5 has a zero date part, so only the
  // time prints.
  const TextCase cases[] = {
      {Variant(true), "True"},
      {Variant(false), "False"},
      {Variant(static_cast<uint8_t>(200)), "200"},
      {Variant(static_cast<int16_t>(-32768)), "-32768"},
      {Variant(2147483647), "2147483647"},
      {Variant(int64_t{-9000000000}), "-9000000000"},
      {Variant(0.5), "0.5"},
      {Variant(1.0 / 3.0), "0.333333333333333"},
      {Variant(1e20), "1E20"},
      {Variant(2.5e-7), "2.5E-7"},
      {Variant(Currency::FromScaled(12345)), "1.2345"},
      {Variant(Currency::FromScaled(-5000)), "-0.5"},
      {Variant(Currency::FromScaled(990000)), "99"},
      {Variant(EncodeDate(2020, 1, 31)), "2020-01-31"},
      {Variant(EncodeDateTime(2021, 1, 1, 13, 5, 9)), "2021-01-01 13:05:09"},
      {Variant(DateTime{0.5}), "12:00:00"},
      {Variant("abc"), "abc"},
      {Variant::OleStr("wide"), "wide"},
  };
  // The type name streamed after a failure shows which row of the table failed.
  for (const auto& c : cases) EXPECT_EQ(c.value.AsString(), c.text) << VarTypeName(c.value.Type());
}

TEST_F(VariantText, DecimalSeparatorFollowsSettings) {
  // A local FormatSettings passed explicitly is used in place of the fixture's default, so only
  // its comma separator applies: scaled 15000 is 1.5 and prints as "1,5", and a '.' in the input
  // is then refused.
  FormatSettings fs;
  fs.decimalSeparator = ',';
  EXPECT_EQ(Variant(1.25).AsString(fs), "1,25");
  EXPECT_EQ(Variant(Currency::FromScaled(15000)).AsString(fs), "1,5");
  EXPECT_DOUBLE_EQ(StrToFloat("3,75", fs), 3.75);
  EXPECT_THROW(StrToFloat("3.75", fs), EConvertError);
}

TEST_F(VariantText, NullAndEmptyHaveNoText) {
  // Empty and Null both give an empty string through VarToStr, but AsString on Null throws, and
  // the error message names both the source type and the target type.
  EXPECT_EQ(VarToStr(Variant()), "");
  EXPECT_EQ(VarToStr(Variant::Null()), "");
  EXPECT_THROW(Variant::Null().AsString(), EVariantError);
  try {
    Variant::Null().AsInteger();
    FAIL();
  } catch (const EVariantError& e) {
    EXPECT_EQ(e.Message(), "Could not convert variant of type (Null) into type (Integer)");
  }
}

TEST_F(VariantText, FromTextConversions) {
  EXPECT_EQ(Variant("42").AsInteger(), 42);
  // Spaces around the digits are accepted.
  EXPECT_EQ(Variant(" 7 ").AsInt64(), 7);
  EXPECT_DOUBLE_EQ(Variant("2.5").AsDouble(), 2.5);
  EXPECT_TRUE(Variant("True").AsBoolean());
  EXPECT_FALSE(Variant("false").AsBoolean());
  // Text is parsed into currency scaled by 10000: 12.3456 becomes 123456.
  EXPECT_EQ(Variant("12.3456").AsCurrency().scaled, 123456);
  EXPECT_EQ(Variant("2020-01-31").AsDate(), EncodeDate(2020, 1, 31));
  EXPECT_THROW(Variant("abc").AsInteger(), EVariantError);
  // Text that does not parse as a whole number is refused with EVariantError.
  EXPECT_THROW(Variant("1e400x").AsDouble(), EVariantError);
}

TEST(Variant, CurrencyIsExact) {
  // 0.1 + 0.2 in currency is exactly 0.3, unlike doubles.
  Currency a = StrToCurr("0.1"), b = StrToCurr("0.2");
  // Currency stores an int64 count of ten-thousandths. INT64_MAX is therefore
  // 922337203685477.5807, and -1.23456 is -12345.6 ten-thousandths, which rounds to -12346.
  EXPECT_EQ(Currency::FromScaled(a.scaled + b.scaled), StrToCurr("0.3"));
  EXPECT_EQ(StrToCurr("922337203685477.5807").scaled, INT64_MAX);
  EXPECT_EQ(StrToCurr("-1.23456").scaled, -12346);  // fifth digit rounds
  // Conversion to an integer rounds half to even: 25000 is 2.5 and gives 2, while 35000 is 3.5 and
  // gives 4.
  EXPECT_EQ(Variant(Currency::FromScaled(25000)).AsInteger(), 2);   // 2.5 -> 2 (half to even)
  EXPECT_EQ(Variant(Currency::FromScaled(35000)).AsInteger(), 4);   // 3.5 -> 4
  EXPECT_EQ(Variant(7).AsCurrency().scaled, 70000);
}

TEST(Variant, DateRoundTrips) {
  struct Case {
    int y, m, d, h, mi, s;
    // The serial counts days from 1899-12-30, which is 0, so 1900-01-01 is 2. The fraction adds
    // time forward from midnight even when the serial is negative: 1899-12-29 06:00 is -1 - 0.25 =
    // -1.25.
    double serial;
  } cases[] = {
      {1899, 12, 30, 0, 0, 0, 0.0},     {1900, 1, 1, 0, 0, 0, 2.0},
      {2000, 2, 29, 0, 0, 0, 36585.0},  {1899, 12, 29, 6, 0, 0, -1.25},
      {2020, 1, 31, 18, 0, 0, 43861.75}, {9999, 12, 31, 0, 0, 0, 2958465.0},
      {1, 1, 1, 0, 0, 0, -693593.0},
  };
  for (const auto& c : cases) {
    DateTime dt = EncodeDateTime(c.y, c.m, c.d, c.h, c.mi, c.s);
    EXPECT_DOUBLE_EQ(dt.value, c.serial) << c.y << "-" << c.m << "-" << c.d;
    // ms is filled by DecodeDateTime but not compared, because the cases carry no milliseconds.
    int y, m, d, h, mi, s, ms;
    DecodeDateTime(dt, y, m, d, h, mi, s, ms);
    EXPECT_EQ(std::make_tuple(y, m, d, h, mi, s), std::make_tuple(c.y, c.m, c.d, c.h, c.mi, c.s));
  }
  // 2021 is not a leap year, so February 29 is refused.
  EXPECT_THROW(EncodeDate(2021, 2, 29), EConvertError);
}

TEST(Variant, EqualityRules) {
  // Null equals only Null. It is not equal to Empty or to 0, and Empty is not equal to an empty
  // string.
  EXPECT_TRUE(Variant::Null() == Variant::Null());
  EXPECT_FALSE(Variant::Null() == Variant());
  EXPECT_FALSE(Variant::Null() == Variant(0));
  EXPECT_FALSE(Variant() == Variant(""));
  // Numbers compare by value across kinds: 5, 5.0, int64 5 and currency 50000 (5.0000) are all
  // equal.
  EXPECT_TRUE(Variant(5) == Variant(5.0));
  EXPECT_TRUE(Variant(int64_t{5}) == Variant(Currency::FromScaled(50000)));
  EXPECT_TRUE(Variant(static_cast<uint8_t>(3)) == Variant(static_cast<int16_t>(3)));
  EXPECT_FALSE(Variant(5) == Variant(5.5));
  EXPECT_TRUE(Variant("abc") == Variant::OleStr("abc"));
  EXPECT_FALSE(Variant("abc") == Variant("ABC"));  // strings compare exactly
  EXPECT_TRUE(Variant("12") == Variant(12));       // a numeric text compares as a number
  // Comparing text that is not numeric with a number throws from the comparison itself; the (void)
  // cast only discards the result.
  EXPECT_THROW((void)(Variant("abc") == Variant(12)), EVariantError);
  EXPECT_TRUE(Variant(true) == Variant(true));
  // VarCompare returns -1 or 1 here for less and greater, and strings order by their text.
  EXPECT_EQ(VarCompare(Variant(1), Variant(2)), -1);
  EXPECT_EQ(VarCompare(Variant("b"), Variant("a")), 1);
}

TEST(Variant, KindsAreDistinguished) {
  EXPECT_TRUE(Variant("x").IsString());
  EXPECT_TRUE(Variant::OleStr("x").IsString());
  EXPECT_EQ(Variant::OleStr("x").Type(), varOleStr);
  EXPECT_EQ(Variant("x").Type(), varString);
  EXPECT_TRUE(Variant().IsEmpty());
  EXPECT_TRUE(Variant::Null().IsNull());
  // Boolean is not counted as numeric, while currency is.
  EXPECT_FALSE(Variant(true).IsNumeric());
  EXPECT_TRUE(Variant(Currency{}).IsNumeric());
}

// One value of every kind, each told apart by its description (kind and value).
class Probe : public DispatchObject<Probe> {
 public:
  // The member table is empty: Probe exists only to give the copy test an IDispatch whose
  // reference count can be checked.
  static const MemberTable<Probe>& Members() {
    static const auto t = MemberTable<Probe>();
    return t;
  }
};

std::string Describe(const Variant& v) {
  std::string d = VarTypeName(v.Type()) + ":";
  // A dispatch value is described by its pointer, so two descriptions match only when both refer
  // to the same object.
  if (v.IsDispatch()) return d + std::to_string(reinterpret_cast<uintptr_t>(v.DispatchPointer()));
  if (v.Type() == (varArray | varByte)) return d + std::string(v.Bytes().begin(), v.Bytes().end());
  // An array is described by its first and last elements, described in turn, so a nested array
  // element is checked through its own content.
  if (v.IsArray()) return d + Describe(v.At(v.ArrayLowBound(1))) + "," + Describe(v.At(v.ArrayHighBound(1)));
  if (v.IsEmptyOrNull() || v.Type() == varError) return d;
  return d + v.AsString();
}

std::vector<Variant> EveryKind(IDispatch* probe) {
  // The nested array holds a long string and an integer, so copying the list copies a string owned
  // by an element of an array.
  Variant list = Variant::Array({VarArrayBound{1, 2}});
  list.SetAt(1, Variant("first element, longer than a short string's own room"));
  list.SetAt(2, Variant(7));
  const uint8_t bytes[] = {'b', 'y', 't', 'e', 's'};
  // The two strings differ in length, so both a short string and a long one are covered, along
  // with an Error value, a float, a date and the probe as IDispatch.
  return {Variant(), Variant::Null(), Variant(static_cast<int16_t>(-3)), Variant(int32_t{70000}),
          Variant(int64_t{1} << 40), Variant(2.5f), Variant(-0.125), Variant(Currency::FromScaled(12345)),
          Variant(EncodeDate(2024, 2, 29)), Variant::Error(DISP_E_PARAMNOTFOUND), Variant(true),
          Variant(static_cast<uint8_t>(200)), Variant("short"),
          Variant("a string well past the length kept inside the object"), Variant::OleStr("ole text"),
          Variant(probe), Variant::ByteArray(bytes), list};
}

TEST(Variant, CopyAndMoveKeepEveryKind) {
  // The probe is reached by holder and by the dispatch entry in the list of kinds, and the final
  // count checks that every copy made in the loops has released its reference.
  auto* probe = new Probe;
  Variant holder(static_cast<IDispatch*>(probe));  // the reference the checks start from
  const std::vector<Variant> kinds = EveryKind(probe);
  for (const Variant& from : kinds) {
    const std::string want = Describe(from);
    Variant copied(from);
    EXPECT_EQ(Describe(copied), want);
    Variant moved(std::move(copied));
    EXPECT_EQ(Describe(moved), want);
    // A move leaves its source Empty.
    EXPECT_TRUE(copied.IsEmpty()) << want;  // NOLINT: a moved-from variant is Empty
    Variant& alias = moved;
    // The alias makes this a move of the variant onto itself, which must leave its value as it
    // was.
    moved = std::move(alias);
    EXPECT_EQ(Describe(moved), want) << "moved onto itself";
    moved = static_cast<const Variant&>(alias);
    EXPECT_EQ(Describe(moved), want) << "copied onto itself";
    // Assigned over a value of every kind, by copy and by move.
    for (const Variant& over : kinds) {
      // Each kind is assigned over each kind, by copy and by move, so every pair of old and new
      // kinds is covered.
      Variant target(over);
      target = from;
      EXPECT_EQ(Describe(target), want) << "copied over " << Describe(over);
      Variant source(from);
      Variant target2(over);
      target2 = std::move(source);
      EXPECT_EQ(Describe(target2), want) << "moved over " << Describe(over);
      EXPECT_TRUE(source.IsEmpty());  // NOLINT
      // What the target held before is gone: its string does not show through.
      if (!from.IsString()) {
        // After a value that is not a string is assigned over a string, StringRef must be empty,
        // so none of the old text can still be read.
        EXPECT_TRUE(target.StringRef().empty()) << Describe(over);
      }
    }
  }
  // Every copy made above has let its reference go again.
  EXPECT_EQ(probe->RefCount(), 2u);  // holder and the list of kinds
}

TEST(VariantArray, TwoDimensionalBounds) {
  // GetRows shape: [field, row].
  Variant a = Variant::Array({{0, 2}, {0, 29}});
  EXPECT_EQ(a.ArrayDimCount(), 2);
  EXPECT_EQ(a.ArrayLowBound(1), 0);
  EXPECT_EQ(a.ArrayHighBound(1), 2);
  EXPECT_EQ(a.ArrayHighBound(2), 29);
  a.SetAt(2, 29, Variant("last"));
  a.SetAt(0, 0, Variant(1));
  EXPECT_EQ(a.At(2, 29).AsString(), "last");
  EXPECT_EQ(a.At(0, 0).AsInteger(), 1);
  // Elements that were never set read as Empty.
  EXPECT_TRUE(a.At(1, 5).IsEmpty());
  EXPECT_THROW(a.At(3, 0), EVariantError);
  EXPECT_THROW(a.At(0, 30), EVariantError);
  // Asking for the bounds of a dimension the array lacks throws, just as an index outside the
  // bounds does.
  EXPECT_THROW(a.ArrayLowBound(3), EVariantError);

  // Copies are independent values.
  Variant b = a;
  b.SetAt(0, 0, Variant(99));
  // The copy is independent: changing b leaves a unchanged, and the two no longer compare equal.
  EXPECT_EQ(a.At(0, 0).AsInteger(), 1);
  EXPECT_FALSE(a == b);

  // Shrinking the row dimension keeps what fits.
  a.Redim(9);
  // Redim sets the high bound of the last dimension, here from 29 to 9, which leaves 10 rows.
  EXPECT_EQ(a.ArrayHighBound(2), 9);
  EXPECT_EQ(a.At(0, 0).AsInteger(), 1);
}

TEST(VariantArray, TakesOverReadyElementsInStorageOrder) {
  // Two fields by three rows with a lower bound of 1 on the rows: the row index runs fastest.
  std::vector<Variant> items;
  for (int f = 0; f < 2; ++f)
    for (int r = 1; r <= 3; ++r) items.emplace_back("f" + std::to_string(f) + "r" + std::to_string(r));
  // The element count must equal the product of the dimension sizes, here 2 x 3 = 6. With the row
  // index running fastest, the element for field f and row r is at f*3 + (r-1).
  Variant a = Variant::ArrayOf({{0, 1}, {1, 3}}, std::move(items));
  EXPECT_EQ(a.Type(), varArray | varVariant);
  EXPECT_EQ(a.ArrayLowBound(2), 1);
  EXPECT_EQ(a.ArrayHighBound(2), 3);
  for (int f = 0; f < 2; ++f)
    for (int r = 1; r <= 3; ++r) EXPECT_EQ(a.At(f, r).AsString(), "f" + std::to_string(f) + "r" + std::to_string(r));
  // Row 0 lies below the row dimension's lower bound of 1.
  EXPECT_THROW(a.At(0, 0), EVariantError);
  // An empty row range takes no elements; a count that does not match the bounds is refused.
  EXPECT_EQ(Variant::ArrayOf({{0, 7}, {0, -1}}, {}).ArrayHighBound(2), -1);
  // 5 or 7 elements do not match the 6 that the bounds require.
  EXPECT_THROW(Variant::ArrayOf({{0, 1}, {0, 2}}, std::vector<Variant>(5)), EVariantError);
  EXPECT_THROW(Variant::ArrayOf({{0, 1}, {0, 2}}, std::vector<Variant>(7)), EVariantError);
  // A low bound above high + 1 gives a negative size and is refused.
  EXPECT_THROW(Variant::ArrayOf({{2, 0}}, {}), EVariantError);
}

TEST(VariantArray, ByteArraysKeepLowerBound) {
  const uint8_t data[] = {1, 2, 3, 250};
  // The second argument is the lower bound, so four bytes from 1 give a high bound of 4, and
  // ByteAt indexes by array index: ByteAt(4) is the last byte.
  Variant a = Variant::ByteArray(data, 1);
  EXPECT_EQ(a.Type(), varArray | varByte);
  EXPECT_EQ(a.ArrayLowBound(1), 1);
  EXPECT_EQ(a.ArrayHighBound(1), 4);
  EXPECT_EQ(a.ByteAt(4), 250);
  EXPECT_EQ(a.AsBytes(), std::vector<uint8_t>(data, data + 4));
  // An empty byte array with a lower bound of 0 reports a high bound of -1.
  Variant empty = Variant::ByteArray({}, 0);
  EXPECT_EQ(empty.ArrayHighBound(1), -1);
  EXPECT_TRUE(empty.Bytes().empty());
  // Bytes on a value that is not an array throws.
  EXPECT_THROW(Variant(5).Bytes(), EVariantError);
}

}  // namespace
