// Parsing of numbers and dates with explicit settings.
#include <gtest/gtest.h>

#include "rtl/variant.h"

using namespace rtl;

TEST(Formatting, DatesFollowTheShortDateFormat) {
  FormatSettings us;  // m/d/yyyy
  FormatSettings de;
  de.shortDateFormat = "dd.mm.yyyy";
  de.dateSeparator = '.';
  // This is March 4. The default settings write month and day without leading zeros, while "dd"
  // and "mm" pad to two digits.
  DateTime d = EncodeDate(2020, 3, 4);
  EXPECT_EQ(DateToStr(d, us), "3/4/2020");
  EXPECT_EQ(DateToStr(d, de), "04.03.2020");
  EXPECT_EQ(StrToDateTime("3/4/2020", us), d);
  EXPECT_EQ(StrToDateTime("04.03.2020", de), d);
  // ISO text is understood whatever the settings.
  EXPECT_EQ(StrToDateTime("2020-03-04", de), d);
  // Midnight adds no time part, so this equals the bare date.
  EXPECT_EQ(StrToDateTime("2021-01-01 00:00:00", us), EncodeDate(2021, 1, 1));
  EXPECT_EQ(StrToDateTime("2021-01-01T10:30:00", us), EncodeDateTime(2021, 1, 1, 10, 30, 0));
}

TEST(Formatting, BadTextIsRefusedWithTheValueInTheMessage) {
  // The rejects are empty text, month 13, day 31 read as a month under m/d, hour 25, and four date
  // parts.
  const char* bad[] = {"", "2020-13-01", "31/31/2020", "abc", "2020-01-01 25:00", "1/2/3/4"};
  for (const char* s : bad) {
    DateTime d;
    EXPECT_FALSE(TryStrToDateTime(s, d)) << s;
  }
  try {
    StrToFloat("1.2.3");
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "'1.2.3' is not a valid floating point value");
  }
  // Twenty nines exceed the largest 64-bit signed value.
  EXPECT_THROW(StrToInt64("99999999999999999999"), EConvertError);
  // A leading '$' marks hexadecimal: FF is 255.
  EXPECT_EQ(StrToInt64("$FF"), 255);
}
