// Dates, FormatSettings and the text conversions of numbers, currency and dates.
#include <langinfo.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "rtl/classes.h"
#include "rtl/variant.h"

namespace rtl {

namespace {
// Days from 0001-01-01 to 1899-12-30 in the proleptic Gregorian calendar.
constexpr int64_t kDelta = 693594;

// Gregorian leap rule: every fourth year, except century years not divisible by 400, so 1900 is a
// common year and 2000 is a leap year.
bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
// Expects a month from 1 to 12, because the table is indexed by month minus one. February gains a
// day in leap years.
int DaysInMonth(int y, int m) {
  static const int d[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : d[m - 1];
}
// Serial day count with 0001-01-01 as day 1: the days of all whole years before y (365 each plus
// the leap days), then the full months of y, then d. For 1899-12-30 this is 693230 + 334 + 30 =
// 693594, exactly kDelta, which is why that date encodes as 0.
int64_t DaysFromCivil(int y, int m, int d) {
  int64_t n = 0;
  int64_t yy = y - 1;
  n = yy * 365 + yy / 4 - yy / 100 + yy / 400;
  for (int i = 1; i < m; ++i) n += DaysInMonth(y, i);
  return n + d;  // day 1 of year 1 is 1
}
// Inverse of DaysFromCivil. It peels off 400-year cycles of 146097 days, centuries of 36524,
// four-year blocks of 1461 and single years of 365, then walks the months. The century and year
// quotients are capped at 3 so the extra leap day at a cycle's end stays in its last year.
// Example: n = 693594 gives 4, 2, 24 and 2 with 363 days left, so year 1899, and 363 - 334 leaves
// December 30.
void CivilFromDays(int64_t n, int& y, int& m, int& d) {
  // n: days since 0001-01-01 counting that day as 1.
  int64_t days = n - 1;
  int64_t y400 = days / 146097;
  days %= 146097;
  int64_t y100 = std::min<int64_t>(days / 36524, 3);
  days -= y100 * 36524;
  int64_t y4 = days / 1461;
  days %= 1461;
  int64_t y1 = std::min<int64_t>(days / 365, 3);
  days -= y1 * 365;
  y = static_cast<int>(y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1);
  m = 1;
  while (days >= DaysInMonth(y, m)) {
    days -= DaysInMonth(y, m);
    ++m;
  }
  d = static_cast<int>(days) + 1;
}
}  // namespace

bool IsValidDate(int year, int month, int day) {
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month);
}

DateTime EncodeDate(int year, int month, int day) {
  // Results count days from 1899-12-30, so that date is 0.0 and 1900-01-01 is 2.0.
  if (!IsValidDate(year, month, day)) throw EConvertError("Invalid argument to date encode");
  return DateTime{static_cast<double>(DaysFromCivil(year, month, day) - kDelta)};
}

DateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int ms) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || ms < 0 || ms > 999)
    throw EConvertError("Invalid argument to time encode");
  // The time becomes a fraction of an 86,400,000 ms day; 18:00 gives 0.75.
  double t = (hour * 3600000.0 + minute * 60000.0 + second * 1000.0 + ms) / 86400000.0;
  double d = EncodeDate(year, month, day).value;
  // Negative dates carry the time as a positive fraction away from zero.
  return DateTime{d >= 0 ? d + t : d - t};
}

// Splits the value into whole days, truncated toward zero, and the absolute fraction. This mirrors
// EncodeDateTime's sign rule, so -1.5 decodes as 1899-12-29 12:00.
void DecodeDateTime(DateTime dt, int& year, int& month, int& day, int& hour, int& minute, int& second,
                    int& ms) {
  double v = dt.value;
  double whole = std::trunc(v);
  double frac = std::fabs(v - whole);
  int64_t msAll = static_cast<int64_t>(std::llround(frac * 86400000.0));
  // Rounding to the nearest millisecond can reach a full day, as with a fraction of 0.9999999999.
  // The carry moves the day one step further from zero and sets the time to 00:00:00.000.
  if (msAll >= 86400000) {
    msAll -= 86400000;
    whole += v >= 0 ? 1 : -1;
  }
  CivilFromDays(static_cast<int64_t>(whole) + kDelta, year, month, day);
  hour = static_cast<int>(msAll / 3600000);
  minute = static_cast<int>(msAll / 60000 % 60);
  second = static_cast<int>(msAll / 1000 % 60);
  ms = static_cast<int>(msAll % 1000);
}

// Takes the first non-empty value of LC_ALL, LC_TIME and LANG. Only the separators and the short
// date format come from the locale; the other fields keep their FormatSettings defaults.
FormatSettings FormatSettingsFromEnvironment() {
  FormatSettings fs;
  const char* names[] = {"LC_ALL", "LC_TIME", "LANG"};
  std::string loc;
  for (const char* n : names) {
    const char* v = std::getenv(n);
    if (v && *v) {
      loc = v;
      break;
    }
  }
  if (loc.empty() || loc == "C" || loc == "POSIX" || loc.rfind("C.", 0) == 0) {
    // No locale chosen: unambiguous ISO dates.
    fs.shortDateFormat = "yyyy-mm-dd";
    fs.dateSeparator = '-';
    fs.longTimeFormat = "hh:nn:ss";
    return fs;
  }
  // An unknown locale name makes newlocale fail, and the settings then fall back to the same ISO
  // forms as the C locale.
  locale_t l = newlocale(LC_ALL_MASK, loc.c_str(), static_cast<locale_t>(0));
  if (!l) {
    fs.shortDateFormat = "yyyy-mm-dd";
    fs.dateSeparator = '-';
    fs.longTimeFormat = "hh:nn:ss";
    return fs;
  }
  const char* dec = nl_langinfo_l(RADIXCHAR, l);
  // The char field can hold only a single-byte radix character, so a multi-byte one leaves the
  // default.
  if (dec && dec[0] && !dec[1]) fs.decimalSeparator = dec[0];
  const char* th = nl_langinfo_l(THOUSEP, l);
  // Without a usable single-byte thousands separator, this picks '.' when the decimal separator is
  // ',' and ',' otherwise.
  fs.thousandSeparator = th && th[0] && !th[1] ? th[0] : (fs.decimalSeparator == ',' ? '.' : ',');
  // Translate the C date format (%m/%d/%y, %d.%m.%Y ...) into our tokens.
  const char* dfmt = nl_langinfo_l(D_FMT, l);
  std::string out;
  // Conversions without a token here, such as %b, are dropped. Each literal non-alphanumeric
  // character overwrites dateSeparator, so the last one wins: "%d.%m.%Y" yields "dd.mm.yyyy" with
  // '.'.
  for (const char* p = dfmt; p && *p; ++p) {
    if (*p == '%' && p[1]) {
      ++p;
      switch (*p) {
        case 'd': case 'e': out += "dd"; break;
        case 'm': out += "mm"; break;
        case 'y': out += "yy"; break;
        case 'Y': out += "yyyy"; break;
        case 'F': out += "yyyy-mm-dd"; break;
        case 'D': out += "mm/dd/yy"; break;
        default: break;
      }
    } else {
      out += *p;
      if (!std::isalnum(static_cast<unsigned char>(*p))) fs.dateSeparator = *p;
    }
  }
  if (!out.empty()) fs.shortDateFormat = out;
  // The strings from nl_langinfo_l belong to the locale, so it is freed only after the loop has
  // copied them.
  freelocale(l);
  return fs;
}

FormatSettings& DefaultFormatSettings() {
  // Built once, on the first call, from the environment. The reference is writable, so a change
  // made through it is seen by every later caller.
  static FormatSettings fs = FormatSettingsFromEnvironment();
  return fs;
}

std::string FloatToStr(double v, const FormatSettings& fs) {
  if (std::isnan(v)) return "NAN";
  if (std::isinf(v)) return v > 0 ? "INF" : "-INF";
  // Fifteen significant digits as the platform's general format; exponent only when needed.
  char buf[64];
  // %G uses exponent form only when the exponent is below -4 or at least the precision of 15. So
  // 1e14 prints in full and 1e15 as 1E+15.
  std::snprintf(buf, sizeof buf, "%.15G", v);
  std::string s = buf;
  // snprintf writes the C locale's '.'; honour the chosen separator.
  for (auto& c : s)
    if (c == '.') c = fs.decimalSeparator;
  // Example: "1E+20" becomes "1E20" and "1E-05" becomes "1E-5"; at least one exponent digit is
  // kept.
  auto e = s.find('E');
  if (e != std::string::npos) {
    // Normalise "1E+020" style exponents to "1E20" / "1E-5".
    std::string mant = s.substr(0, e), ex = s.substr(e + 1);
    bool neg = !ex.empty() && ex[0] == '-';
    if (!ex.empty() && (ex[0] == '+' || ex[0] == '-')) ex.erase(0, 1);
    while (ex.size() > 1 && ex[0] == '0') ex.erase(0, 1);
    s = mant + "E" + (neg ? "-" : "") + ex;
  }
  return s;
}

std::string CurrToStr(Currency v, const FormatSettings& fs) {
  // Currency holds the value times 10000. Division truncates toward zero, so for -0.5 (scaled
  // -5000) whole is 0 and frac is -5000. The sign must then be restored by hand as "-0".
  int64_t whole = v.scaled / 10000;
  int64_t frac = v.scaled % 10000;
  bool neg = v.scaled < 0;
  if (frac < 0) frac = -frac;
  std::string s = (neg && whole == 0) ? "-0" : std::to_string(whole);
  if (frac) {
    char buf[8];
    // Four digits with leading zeros keep the place value, and trailing zeros are then cut, so
    // frac 500 prints as "05".
    std::snprintf(buf, sizeof buf, "%04lld", static_cast<long long>(frac));
    std::string f = buf;
    while (!f.empty() && f.back() == '0') f.pop_back();
    s += fs.decimalSeparator;
    s += f;
  }
  return s;
}

namespace {
// Walks shortDateFormat in runs of one letter, case-insensitive. One d or m prints unpadded and
// two or more with a leading zero. One or two y give the year modulo 100, three or more give four
// digits. A '/' becomes dateSeparator, and other runs are copied as written. So "d/m/yy" with '-'
// turns 1899-12-30 into "30-12-99".
std::string FormatDatePart(int y, int m, int d, const FormatSettings& fs) {
  std::string out;
  const std::string& f = fs.shortDateFormat;
  for (size_t i = 0; i < f.size();) {
    char c = static_cast<char>(std::tolower(static_cast<unsigned char>(f[i])));
    size_t n = 1;
    while (i + n < f.size() && std::tolower(static_cast<unsigned char>(f[i + n])) == c) ++n;
    char buf[16];
    if (c == 'd') {
      std::snprintf(buf, sizeof buf, n >= 2 ? "%02d" : "%d", d);
      out += buf;
    } else if (c == 'm') {
      std::snprintf(buf, sizeof buf, n >= 2 ? "%02d" : "%d", m);
      out += buf;
    } else if (c == 'y') {
      std::snprintf(buf, sizeof buf, n <= 2 ? "%02d" : "%04d", n <= 2 ? y % 100 : y);
      out += buf;
    } else if (c == '/') {
      out += fs.dateSeparator;
    } else {
      out.append(f, i, n);
    }
    i += n;
  }
  return out;
}

// Same run scheme as FormatDatePart, applied to longTimeFormat: h is hours, n minutes and s
// seconds, padded when the run has two or more letters. A ':' becomes timeSeparator, and
// milliseconds are never printed.
std::string FormatTimePart(int h, int mi, int s, const FormatSettings& fs) {
  std::string out;
  const std::string& f = fs.longTimeFormat;
  for (size_t i = 0; i < f.size();) {
    char c = static_cast<char>(std::tolower(static_cast<unsigned char>(f[i])));
    size_t n = 1;
    while (i + n < f.size() && std::tolower(static_cast<unsigned char>(f[i + n])) == c) ++n;
    char buf[16];
    int v = c == 'h' ? h : c == 'n' ? mi : c == 's' ? s : -1;
    if (v >= 0) {
      std::snprintf(buf, sizeof buf, n >= 2 ? "%02d" : "%d", v);
      out += buf;
    } else if (c == ':') {
      out += fs.timeSeparator;
    } else {
      out.append(f, i, n);
    }
    i += n;
  }
  return out;
}
}  // namespace

std::string DateToStr(DateTime v, const FormatSettings& fs) {
  int y, m, d, h, mi, s, ms;
  DecodeDateTime(v, y, m, d, h, mi, s, ms);
  return FormatDatePart(y, m, d, fs);
}

std::string TimeToStr(DateTime v, const FormatSettings& fs) {
  int y, m, d, h, mi, s, ms;
  DecodeDateTime(v, y, m, d, h, mi, s, ms);
  return FormatTimePart(h, mi, s, fs);
}

std::string DateTimeToStr(DateTime v, const FormatSettings& fs) {
  int y, m, d, h, mi, s, ms;
  DecodeDateTime(v, y, m, d, h, mi, s, ms);
  // Milliseconds are left out of this test, so 00:00:00.250 counts as midnight and prints as a
  // bare date.
  bool hasTime = h || mi || s;
  // As the platform shows it: the date alone at midnight, the time alone on day zero.
  if (std::trunc(v.value) == 0 && hasTime) return FormatTimePart(h, mi, s, fs);
  std::string r = FormatDatePart(y, m, d, fs);
  if (hasTime) r += " " + FormatTimePart(h, mi, s, fs);
  return r;
}

// Parses the trimmed text as decimal, or as hexadecimal after a '$' or "0x" prefix. strtoll sets
// errno to ERANGE when the value does not fit in 64 bits. Any characters left after the number
// make the text invalid, so "12a" fails.
bool TryStrToInt64(std::string_view s, int64_t& out) {
  std::string t = Trim(s);
  if (t.empty()) return false;
  const char* p = t.c_str();
  char* end = nullptr;
  errno = 0;
  long long v;
  if (t[0] == '$') {
    v = std::strtoll(p + 1, &end, 16);
  } else if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
    v = std::strtoll(p + 2, &end, 16);
  } else {
    v = std::strtoll(p, &end, 10);
  }
  if (errno || !end || *end || end == p) return false;
  out = v;
  return true;
}

int64_t StrToInt64(std::string_view s) {
  int64_t v;
  if (!TryStrToInt64(s, v)) throw EConvertError("'" + std::string(s) + "' is not a valid integer value");
  return v;
}

bool TryStrToFloat(std::string_view s, double& out, const FormatSettings& fs) {
  std::string t = Trim(s);
  if (t.empty()) return false;
  // Only the chosen decimal separator counts; the C parser wants '.'.
  for (auto& c : t) {
    if (c == fs.decimalSeparator) c = '.';
    else if (c == '.' && fs.decimalSeparator != '.') return false;
  }
  // This character whitelist also keeps strtod from accepting inf, nan, hexadecimal floats or
  // inner blanks.
  for (char c : t)
    if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
      return false;
  char* end = nullptr;
  double v = std::strtod(t.c_str(), &end);
  if (!end || *end) return false;
  out = v;
  return true;
}

double StrToFloat(std::string_view s, const FormatSettings& fs) {
  double v;
  if (!TryStrToFloat(s, v, fs)) throw EConvertError("'" + std::string(s) + "' is not a valid floating point value");
  return v;
}

// Builds the whole part and up to four fractional digits as integers. Any character other than a
// digit or the first separator, such as an exponent or a second separator, sends the original text
// to TryStrToFloat and converts the double with Currency::FromDouble.
Currency StrToCurr(std::string_view s, const FormatSettings& fs) {
  std::string t = Trim(s);
  // Parse exactly in decimal so that no binary rounding creeps in.
  bool neg = false;
  size_t i = 0;
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) neg = t[i++] == '-';
  int64_t whole = 0, frac = 0;
  int fracDigits = 0;
  bool any = false, seenSep = false;
  for (; i < t.size(); ++i) {
    char c = t[i];
    if (c == fs.decimalSeparator && !seenSep) {
      seenSep = true;
      continue;
    }
    if (!std::isdigit(static_cast<unsigned char>(c))) {
      double d;
      if (TryStrToFloat(s, d, fs)) return Currency::FromDouble(d);
      throw EConvertError("'" + std::string(s) + "' is not a valid floating point value");
    }
    any = true;
    if (!seenSep) {
      whole = whole * 10 + (c - '0');
      // Checked after each digit so that the later whole * 10000 cannot overflow.
      if (whole > INT64_MAX / 10000) throw EConvertError("'" + std::string(s) + "' is out of range");
    } else if (fracDigits < 4) {
      frac = frac * 10 + (c - '0');
      ++fracDigits;
    } else if (fracDigits == 4) {
      // Round half away from zero on the fifth digit.
      if (c >= '5') ++frac;
      ++fracDigits;
    }
  }
  if (!any) throw EConvertError("'" + std::string(s) + "' is not a valid floating point value");
  while (fracDigits < 4) {
    frac *= 10;
    ++fracDigits;
  }
  uint64_t mag = static_cast<uint64_t>(whole) * 10000u + static_cast<uint64_t>(frac);
  // The negative range has one more value, so -922337203685477.5808 still maps to INT64_MIN, which
  // negation could not produce.
  if (mag > static_cast<uint64_t>(INT64_MAX) + (neg ? 1u : 0u))
    throw EConvertError("'" + std::string(s) + "' is out of range");
  if (neg) return Currency{mag == static_cast<uint64_t>(INT64_MAX) + 1u ? INT64_MIN : -static_cast<int64_t>(mag)};
  return Currency{static_cast<int64_t>(mag)};
}

// Reads up to seven numbers of at most four digits each. The first blank or 'T' marks how many
// belong to the date, and every other character must be a separator. Text with a time separator
// but no blank, no date separator and no '-' is time only and keeps the day-zero date. So with ':'
// as timeSeparator, "12:00" yields 0.5.
bool TryStrToDateTime(std::string_view s, DateTime& out, const FormatSettings& fs) {
  std::string t = Trim(s);
  if (t.empty()) return false;
  int nums[7] = {0};
  int count = 0;
  std::vector<size_t> starts;
  size_t i = 0;
  // Split into numbers; remember where the date part ends (first blank or 'T').
  int dateNums = -1;
  while (i < t.size() && count < 7) {
    if (std::isdigit(static_cast<unsigned char>(t[i]))) {
      int v = 0, digits = 0;
      while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) {
        if (++digits > 4) return false;
        v = v * 10 + (t[i++] - '0');
      }
      nums[count++] = v;
      continue;
    }
    char c = t[i];
    if ((c == ' ' || c == 'T') && dateNums < 0) dateNums = count;
    else if (c != fs.dateSeparator && c != fs.timeSeparator && c != '-' && c != '/' && c != '.' && c != ':' &&
             c != ' ')
      return false;
    ++i;
  }
  if (i < t.size()) return false;
  if (dateNums < 0) dateNums = count;
  bool timeOnly = t.find(fs.timeSeparator) != std::string::npos && dateNums == count &&
                  t.find(fs.dateSeparator) == std::string::npos && t.find('-') == std::string::npos;
  int y = 1899, m = 12, d = 30, h = 0, mi = 0, sec = 0;
  int ti = 0;
  if (timeOnly) {
    dateNums = 0;
  } else {
    if (dateNums != 3) return false;
    // A first '-' at index 4 after a leading digit means ISO year-month-day, whatever the short
    // date format says.
    bool iso = t.size() > 4 && std::isdigit(static_cast<unsigned char>(t[0])) && t.find('-') == 4;
    if (iso) {
      y = nums[0], m = nums[1], d = nums[2];
    } else {
      // Order of d, m, y as the short date format gives them.
      std::string order;
      // Takes the first d, m and y of shortDateFormat, so "dd.mm.yyyy" gives "dmy". A format
      // lacking any of the three falls back to month-day-year.
      for (char c : fs.shortDateFormat) {
        char l = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if ((l == 'd' || l == 'm' || l == 'y') && order.find(l) == std::string::npos) order += l;
      }
      if (order.size() != 3) order = "mdy";
      for (int k = 0; k < 3; ++k) {
        if (order[k] == 'd') d = nums[k];
        if (order[k] == 'm') m = nums[k];
        if (order[k] == 'y') y = nums[k];
      }
      // Two-digit years pivot at 50: 49 becomes 2049 and 50 becomes 1950.
      if (y < 100) y += y < 50 ? 2000 : 1900;
    }
  }
  ti = dateNums;
  int tcount = count - ti;
  if (tcount > 0) h = nums[ti];
  if (tcount > 1) mi = nums[ti + 1];
  if (tcount > 2) sec = nums[ti + 2];
  // At most hour, minute, second and millisecond; milliseconds above 999 are clamped rather than
  // refused.
  if (tcount > 4) return false;
  // A time-only string needs at least an hour and a minute.
  if (timeOnly && tcount < 2) return false;
  if (!IsValidDate(y, m, d) || h > 23 || mi > 59 || sec > 59) return false;
  out = EncodeDateTime(y, m, d, h, mi, sec, tcount > 3 ? std::min(nums[ti + 3], 999) : 0);
  return true;
}

DateTime StrToDateTime(std::string_view s, const FormatSettings& fs) {
  DateTime d;
  if (!TryStrToDateTime(s, d, fs)) throw EConvertError("'" + std::string(s) + "' is not a valid date and time");
  return d;
}

}  // namespace rtl
