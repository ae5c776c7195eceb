// Declared-type mapping and value conversions between DAO fields and SQLite storage.
#include "daoengine/field_types.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "daoengine/dao_errors.h"
#include "daoengine/text_compare.h"
#include "rtl/guid.h"

namespace daoengine {

namespace {

// Uppercases byte by byte, so keywords such as "TRUE" or "yes" compare regardless of case.
std::string Upper(std::string_view s) {
  std::string r(s);
  for (auto& c : r) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return r;
}

// "NVARCHAR ( 40 )" -> name "NVARCHAR", first number 40 (or -1).
void SplitDeclared(std::string_view declared, std::string& name, int& length) {
  // Example: " varchar  ( 40 )" gives name "VARCHAR" and length 40; runs of spaces inside the name
  // become one, so "long   integer" matches "LONG INTEGER".
  length = -1;
  size_t paren = declared.find('(');
  std::string_view head = declared.substr(0, paren);
  std::string collapsed;
  bool space = false;
  for (char c : head) {
    if (std::isspace(static_cast<unsigned char>(c))) {
      // A space is remembered only after some text and written only before the next non-space,
      // which drops leading and trailing spaces.
      space = !collapsed.empty();
    } else {
      if (space) collapsed += ' ';
      space = false;
      collapsed += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
  }
  name = collapsed;
  if (paren != std::string_view::npos) {
    size_t i = paren + 1;
    while (i < declared.size() && std::isspace(static_cast<unsigned char>(declared[i]))) ++i;
    int v = 0;
    auto r = std::from_chars(declared.data() + i, declared.data() + declared.size(), v);
    // Only a positive number counts: "(0)", "(-5)" or "(MAX)" leave length at -1, and "(10,2)"
    // gives 10.
    if (r.ec == std::errc() && v > 0) length = v;
  }
}

struct NamedType {
  const char* name;
  int type;
};

// Matched against the whole collapsed name from SplitDeclared by a linear scan; names not listed
// fall to SQLite's affinity rules in DaoTypeFromDeclared.
constexpr NamedType kNamedTypes[] = {
    {"BOOLEAN", dbBoolean}, {"BIT", dbBoolean}, {"BOOL", dbBoolean}, {"YESNO", dbBoolean},
    {"LOGICAL", dbBoolean}, {"BYTE", dbByte}, {"TINYINT", dbByte}, {"SMALLINT", dbInteger},
    {"SHORT", dbInteger}, {"INTEGER2", dbInteger}, {"INT2", dbInteger}, {"LONG", dbLong},
    {"INTEGER", dbLong}, {"INT", dbLong}, {"INTEGER4", dbLong}, {"INT4", dbLong},
    {"LONG INTEGER", dbLong}, {"COUNTER", dbLong}, {"AUTOINCREMENT", dbLong},
    {"CURRENCY", dbCurrency}, {"MONEY", dbCurrency}, {"SINGLE", dbSingle}, {"REAL", dbSingle},
    {"FLOAT4", dbSingle}, {"IEEESINGLE", dbSingle}, {"DOUBLE", dbDouble},
    {"DOUBLE PRECISION", dbDouble}, {"FLOAT", dbDouble}, {"FLOAT8", dbDouble},
    {"IEEEDOUBLE", dbDouble}, {"NUMBER", dbDouble}, {"DATETIME", dbDate}, {"DATE", dbDate},
    {"TIME", dbDate}, {"TIMESTAMP", dbDate}, {"TEXT", dbText}, {"VARCHAR", dbText},
    {"CHAR", dbText}, {"NVARCHAR", dbText}, {"NCHAR", dbText}, {"CHARACTER", dbText},
    {"VARYING CHARACTER", dbText}, {"NATIVE CHARACTER", dbText}, {"STRING", dbText},
    {"ALPHANUMERIC", dbText}, {"LONGBINARY", dbLongBinary}, {"BLOB", dbLongBinary},
    {"OLEOBJECT", dbLongBinary}, {"IMAGE", dbLongBinary}, {"GENERAL", dbLongBinary},
    {"BINARY", dbLongBinary}, {"VARBINARY", dbLongBinary}, {"MEMO", dbMemo},
    {"LONGTEXT", dbMemo}, {"NOTE", dbMemo}, {"LONGCHAR", dbMemo}, {"CLOB", dbMemo},
    {"NTEXT", dbMemo}, {"MEDIUMTEXT", dbMemo}, {"GUID", dbGUID}, {"UNIQUEIDENTIFIER", dbGUID},
};

rtl::Variant Text(std::string s) { return rtl::Variant::OleStr(std::move(s)); }

// The shortest text that reads back as the same double, e.g. 0.1 gives "0.1" rather than its full
// binary expansion.
std::string NumberText(double d) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, d);
  return std::string(buf, r.ptr);
}

// Written so NaN fails the range test too (every comparison with NaN is false); the upper bound is
// exclusive because 2^63 does not fit an int64_t. 3.0 gives 3; 3.5 gives false.
bool IntegralDouble(double d, int64_t& out) {
  if (!(d >= -9.2233720368547758e18 && d < 9.2233720368547758e18)) return false;
  auto i = static_cast<int64_t>(d);
  if (static_cast<double>(i) != d) return false;
  out = i;
  return true;
}

// The narrowest variant the declared type allows: 200 in a dbByte field gives a byte, 300 there
// gives a 32-bit integer, and 5e9 in any field gives a 64-bit one.
rtl::Variant IntegerFor(int64_t v, int type) {
  if (type == dbByte && v >= 0 && v <= 255) return rtl::Variant(static_cast<uint8_t>(v));
  if (type == dbInteger && v >= INT16_MIN && v <= INT16_MAX) return rtl::Variant(static_cast<int16_t>(v));
  if (v >= INT32_MIN && v <= INT32_MAX) return rtl::Variant(static_cast<int32_t>(v));
  return rtl::Variant(v);
}

// Advances i over exactly count digits; false on short text or a non-digit, with i left at the
// failing place.
bool ParseDigits(std::string_view s, size_t& i, int count, int& out) {
  out = 0;
  for (int k = 0; k < count; ++k, ++i) {
    if (i >= s.size() || !std::isdigit(static_cast<unsigned char>(s[i]))) return false;
    out = out * 10 + (s[i] - '0');
  }
  return true;
}

// Decimal text to currency without going through binary floating point.
bool ParseDecimalCurrency(std::string_view s, rtl::Currency& out) {
  // Example "-12.34567": digits build v = 123456 with frac 4, the fifth place is dropped (not
  // rounded), giving scaled -123456. "12" scales up to 120000. Exponents, spaces, a second point,
  // or a bare sign return false.
  size_t i = 0;
  bool neg = false;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) neg = s[i++] == '-';
  int64_t v = 0;
  int frac = -1;
  bool digits = false;
  for (; i < s.size(); ++i) {
    char c = s[i];
    if (c == '.' && frac < 0) {
      frac = 0;
    } else if (std::isdigit(static_cast<unsigned char>(c))) {
      digits = true;
      if (frac >= 4) continue;  // beyond currency's precision
      // Checked before multiplying, so too many digits return false instead of wrapping.
      if (v > (INT64_MAX - (c - '0')) / 10) return false;
      v = v * 10 + (c - '0');
      if (frac >= 0) ++frac;
    } else {
      return false;
    }
  }
  if (!digits) return false;
  for (int f = frac < 0 ? 0 : frac; f < 4; ++f) {
    if (v > INT64_MAX / 10) return false;
    v *= 10;
  }
  out.scaled = neg ? -v : v;
  return true;
}

[[noreturn]] void ConversionError() { RaiseDaoError(kTypeConversion); }

// A currency value as exact decimal text with a point: "-12.5", "922337203685477.5807".
std::string CurrencyDecimalText(rtl::Currency c) {
  // The magnitude goes through unsigned arithmetic so the most negative value negates without
  // overflow. Example: scaled -125000 gives whole part "-12" and fraction "5".
  uint64_t magnitude = c.scaled < 0 ? 0 - static_cast<uint64_t>(c.scaled) : static_cast<uint64_t>(c.scaled);
  std::string out = (c.scaled < 0 ? "-" : "") + std::to_string(magnitude / 10000);
  // Adding 10000 and dropping the leading 1 pads the remainder to four digits: remainder 50 gives
  // "0050", trimmed to "005".
  std::string fraction = std::to_string(10000 + magnitude % 10000).substr(1);
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  return fraction.empty() ? out : out + "." + fraction;
}

// The currency value a stored REAL stands for. The shortest text that reads back as the
// double names the decimal it was made from whenever that decimal has at most four places;
// other doubles (sums computed by other tools) round to the nearest ten-thousandth.
bool CurrencyFromReal(double d, rtl::Currency& out) {
  char buf[64];
  // Fixed format without a precision yields the shortest fixed text that reads back as d: 0.1
  // gives "0.1", scaled 1000; 1.0/3 gives more than four places and takes the rounding path below,
  // scaled 3333.
  auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed);
  if (r.ec == std::errc()) {
    std::string_view shortest(buf, static_cast<size_t>(r.ptr - buf));
    size_t point = shortest.find('.');
    // No point means a whole number, which also counts as few places; a huge double such as 1e20
    // overflows ParseDecimalCurrency and then fails the range test below.
    bool fewPlaces = point == std::string_view::npos || shortest.size() - point - 1 <= 4;
    if (fewPlaces && ParseDecimalCurrency(shortest, out)) return true;
  }
  // Rounds to the nearest ten-thousandth; NaN and values outside int64_t fail the range test.
  double scaled = std::nearbyint(d * 10000.0);
  if (!(scaled >= -9.2233720368547758e18 && scaled < 9.2233720368547758e18)) return false;
  out.scaled = static_cast<int64_t>(scaled);
  return true;
}

// The stored form of a currency value: an integer when it is whole, else the double that
// reads back as exactly this value, so other tools read and compare a number. Beyond a
// double's precision (fractions of amounts above about 900 billion) no number holds the
// value: it is kept as the bytes of its decimal text, which the NUMERIC affinity of a
// currency column leaves alone (it would round text to a double) and which other tools
// still read as that number in arithmetic.
rtl::Variant StoredCurrency(rtl::Currency c) {
  // Whole amounts are stored as integers, e.g. scaled 1230000 as 123; FieldValueFromStorage
  // multiplies them back by 10000.
  if (c.scaled % 10000 == 0) return rtl::Variant(int64_t{c.scaled / 10000});
  // The double nearest the decimal (reading the text rounds once, correctly).
  std::string text = CurrencyDecimalText(c);
  double d = 0;
  std::from_chars(text.data(), text.data() + text.size(), d);
  rtl::Currency back;
  // The double is kept only when CurrencyFromReal turns it back into exactly c; otherwise the
  // text's bytes are stored, which the byte-array branch of FieldValueFromStorage parses back.
  if (CurrencyFromReal(d, back) && back == c) return rtl::Variant(d);
  return rtl::Variant::ByteArray(
      std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

}  // namespace

// Byte widths of the fixed-size types; 0 for text, memo, long binary and any unknown code.
int FixedSizeOf(int t) {
  switch (t) {
    case dbBoolean: return 1;
    case dbByte: return 1;
    case dbInteger: return 2;
    case dbLong: return 4;
    case dbCurrency: return 8;
    case dbSingle: return 4;
    case dbDouble: return 8;
    case dbDate: return 8;
    case dbGUID: return 16;
    default: return 0;
  }
}

// Examples: "varchar(40)" gives dbText, size 40, maxLength 40; "TEXT" gives dbText, size 255,
// maxLength 0; "BIGINT" matches no name but contains INT, so dbLong; "DECIMAL(10,2)" gives
// dbDouble, size 8; an empty declaration gives dbLongBinary.
int DaoTypeFromDeclared(std::string_view declared, int& size, int& maxLength) {
  std::string name;
  int length = -1;
  SplitDeclared(declared, name, length);
  int type = -1;
  for (const auto& t : kNamedTypes)
    if (name == t.name) type = t.type;
  if (type < 0) {
    // SQLite's affinity rules, in its order.
    if (name.find("INT") != std::string::npos) type = dbLong;
    else if (name.find("CHAR") != std::string::npos || name.find("CLOB") != std::string::npos ||
             name.find("TEXT") != std::string::npos) type = dbText;
    else if (name.find("BLOB") != std::string::npos || name.empty()) type = dbLongBinary;
    else type = dbDouble;  // REAL and NUMERIC affinity: stored as 8-byte numbers
  }
  // maxLength 0 means no length limit is enforced when storing; a text column without a declared
  // length reports size 255.
  maxLength = 0;
  if (type == dbText) {
    maxLength = length > 0 ? length : 0;
    size = length > 0 ? length : 255;
  } else {
    size = FixedSizeOf(type);
  }
  return type;
}

// The type of a column with no usable declaration, from the kind of a stored value: integer kinds
// as dbLong, reals as dbDouble, arrays as dbLongBinary, anything else, Null included, as dbText.
int DaoTypeFromStorage(const rtl::Variant& v) {
  switch (v.Type()) {
    case rtl::varInt64: case rtl::varInteger: case rtl::varSmallint: case rtl::varByte: return dbLong;
    case rtl::varDouble: case rtl::varSingle: return dbDouble;
    default:
      if (v.IsArray()) return dbLongBinary;
      return dbText;
  }
}

// Inverse of the Julian-day reading in FieldValueFromStorage: adds the fixed offset between the
// two day counts.
double JulianDayOf(rtl::DateTime d) { return d.value + 2415018.5; }

std::string DateToIsoText(rtl::DateTime d) {
  int y, mo, da, h, mi, s, ms;
  rtl::DecodeDateTime(d, y, mo, da, h, mi, s, ms);
  char buf[40];
  // Milliseconds are written only when non-zero, so whole-second values take exactly the form
  // ParseStoredDateTime reads at fixed places.
  if (ms != 0) {
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", y, mo, da, h, mi, s, ms);
  } else {
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", y, mo, da, h, mi, s);
  }
  return buf;
}

namespace {

// Two digits at s[i], or -1.
int TwoDigits(std::string_view s, size_t i) {
  // Unsigned subtraction makes any byte below '0' wrap to a large number, so one test below 10
  // rejects every non-digit; the caller guarantees s[i + 1] exists.
  const unsigned a = static_cast<unsigned char>(s[i]) - '0', b = static_cast<unsigned char>(s[i + 1]) - '0';
  return a < 10 && b < 10 ? static_cast<int>(a * 10 + b) : -1;
}

// The form SQLite's own date functions write, "yyyy-mm-dd hh:nn:ss", read field by
// field at fixed places; false when the text has any other form.
bool ParseStoredDateTime(std::string_view s, rtl::DateTime& out) {
  // The separators are checked at their fixed places before any digit is read, so text of any
  // other length or shape falls back to ParseIsoDate's general path.
  if (s.size() != 19 || s[4] != '-' || s[7] != '-' || s[10] != ' ' || s[13] != ':' || s[16] != ':') return false;
  const int c = TwoDigits(s, 0), y2 = TwoDigits(s, 2), mo = TwoDigits(s, 5), d = TwoDigits(s, 8);
  const int h = TwoDigits(s, 11), mi = TwoDigits(s, 14), sec = TwoDigits(s, 17);
  // Valid pairs are 0 to 99, so the OR of them all is negative exactly when some pair was -1.
  if ((c | y2 | mo | d | h | mi | sec) < 0) return false;
  const int y = c * 100 + y2;
  if (!rtl::IsValidDate(y, mo, d) || h > 23 || mi > 59 || sec > 59) return false;
  out = rtl::EncodeDateTime(y, mo, d, h, mi, sec, 0);
  return true;
}

}  // namespace

bool ParseIsoDate(std::string_view s, rtl::DateTime& out) {
  if (ParseStoredDateTime(s, out)) return true;
  size_t i = 0;
  // The defaults are day zero at midnight: a time-only text such as "13:45" gives that time on day
  // zero.
  int y = 1899, mo = 12, d = 30, h = 0, mi = 0, sec = 0, ms = 0;
  bool hasDate = false;
  // A date part is read only when dashes sit at places 4 and 7; a space or 'T' after it is
  // optional.
  if (s.size() >= 10 && s[4] == '-' && s[7] == '-') {
    if (!ParseDigits(s, i, 4, y) || s[i++] != '-' || !ParseDigits(s, i, 2, mo) || s[i++] != '-' ||
        !ParseDigits(s, i, 2, d))
      return false;
    if (!rtl::IsValidDate(y, mo, d)) return false;
    hasDate = true;
    if (i < s.size() && (s[i] == ' ' || s[i] == 'T')) ++i;
  }
  if (i < s.size()) {
    if (!ParseDigits(s, i, 2, h) || i >= s.size() || s[i++] != ':' || !ParseDigits(s, i, 2, mi)) return false;
    if (i < s.size() && s[i] == ':') {
      ++i;
      if (!ParseDigits(s, i, 2, sec)) return false;
      if (i < s.size() && s[i] == '.') {
        ++i;
        // Fraction digits weigh 100, 10, 1 and then 0: ".5" gives 500 ms, and ".123456" gives 123
        // because later digits add nothing.
        int scale = 100;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
          ms += (s[i] - '0') * scale;
          scale /= 10;
          ++i;
        }
      }
    }
    // A trailing 'Z' is accepted and ignored; no zone shift is applied.
    if (i < s.size() && s[i] == 'Z') ++i;
    // Any text left over, or an hour, minute or second out of range, rejects the whole string.
    if (i != s.size() || h > 23 || mi > 59 || sec > 59) return false;
  } else if (!hasDate) {
    return false;
  }
  out = rtl::EncodeDateTime(y, mo, d, h, mi, sec, ms);
  return true;
}

// Strict equality of stored forms: an integer 5 and a double 5.0 differ, and doubles compare bit
// for bit, so 0.0 and -0.0 differ while two identical NaNs match.
bool SameStoredValue(const rtl::Variant& a, const rtl::Variant& b) {
  if (a.Type() != b.Type()) return false;
  switch (a.Type()) {
    case rtl::varNull: case rtl::varEmpty: return true;
    case rtl::varInt64: return a.AsInt64() == b.AsInt64();
    case rtl::varDouble: case rtl::varDate: {  // dates as a server's binary rows give them
      double x = a.AsDouble(), y = b.AsDouble();
      return std::memcmp(&x, &y, sizeof x) == 0;
    }
    default:
      if (a.IsArray()) {
        auto x = a.Bytes(), y = b.Bytes();
        return x.size() == y.size() && std::equal(x.begin(), x.end(), y.begin());
      }
      return a.StringRef() == b.StringRef();
  }
}

// Each case reads the stored kinds that fit the declared type and breaks out for the rest, which
// then come back in their own form below.
rtl::Variant FieldValueFromStorage(const rtl::Variant& v, const FieldDef& f) {
  const rtl::VarType vt = v.Type();
  if (vt == rtl::varNull || vt == rtl::varEmpty) return rtl::Variant::Null();
  const bool isInt = vt == rtl::varInt64;
  const bool isReal = vt == rtl::varDouble;
  const bool isText = vt == rtl::varString;
  switch (f.type) {
    case dbBoolean:
      if (isInt || isReal) return rtl::Variant(v.AsDouble() != 0);
      if (isText) {
        std::string u = Upper(v.StringRef());
        // Text "-1" counts as true; text such as "maybe" falls through and comes back as text.
        if (u == "TRUE" || u == "YES" || u == "1" || u == "-1") return rtl::Variant(true);
        if (u == "FALSE" || u == "NO" || u == "0") return rtl::Variant(false);
      }
      break;
    case dbByte: case dbInteger: case dbLong: {
      if (isInt) return IntegerFor(v.AsInt64(), f.type);
      int64_t i;
      // A real 3.0 reads as integer 3; 3.5 stays a double rather than being truncated.
      if (isReal && IntegralDouble(v.AsDouble(), i)) return IntegerFor(i, f.type);
      if (isReal) return rtl::Variant(v.AsDouble());
      break;
    }
    case dbCurrency: {
      if (isInt) {
        int64_t i = v.AsInt64();
        // Whole units scale by 10000; beyond what that holds it breaks out and the integer comes
        // back as a 64-bit integer.
        if (i <= INT64_MAX / 10000 && i >= INT64_MIN / 10000) return rtl::Variant(rtl::Currency{i * 10000});
        break;
      }
      rtl::Currency c;
      if (isReal) {
        if (CurrencyFromReal(v.AsDouble(), c)) return rtl::Variant(c);
        return rtl::Variant(v.AsDouble());
      }
      if (isText && ParseDecimalCurrency(v.StringRef(), c)) return rtl::Variant(c);
      // The byte-array form is the one StoredCurrency writes when no double holds the value
      // exactly.
      if (v.Type() == (rtl::varArray | rtl::varByte)) {
        auto b = v.Bytes();
        if (ParseDecimalCurrency(std::string_view(reinterpret_cast<const char*>(b.data()), b.size()), c))
          return rtl::Variant(c);
      }
      break;
    }
    case dbSingle: {
      if (isInt || isReal) {
        // A single only when nothing is lost; other values stored by other tools keep
        // their full precision as doubles.
        double d = v.AsDouble();
        auto fl = static_cast<float>(d);
        // 0.5 reads back as a single; 0.1, stored as a double, does not equal any float and stays
        // a double.
        if (static_cast<double>(fl) == d) return rtl::Variant(fl);
        return rtl::Variant(d);
      }
      break;
    }
    case dbDouble:
      if (isInt || isReal) return rtl::Variant(v.AsDouble());
      break;
    case dbDate: {
      rtl::DateTime d;
      if (isText && ParseIsoDate(v.StringRef(), d)) return rtl::Variant(d);
      // A real is read as a Julian day and an integer as seconds since the Unix epoch, 25569 being
      // that epoch's day number.
      if (isReal) return rtl::Variant(rtl::DateTime{v.AsDouble() - 2415018.5});       // Julian day
      if (isInt) return rtl::Variant(rtl::DateTime{25569.0 + static_cast<double>(v.AsInt64()) / 86400.0});  // Unix time
      break;
    }
    case dbText: case dbMemo: case dbGUID:
      if (isText) return Text(v.StringRef());
      if (isInt) return Text(std::to_string(v.AsInt64()));
      if (isReal) return Text(NumberText(v.AsDouble()));
      // Sixteen bytes read as a GUID, the first three groups taken most significant byte first.
      if (f.type == dbGUID && v.IsArray() && v.Bytes().size() == 16) {
        auto b = v.Bytes();
        rtl::GUID g;
        g.d1 = (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | b[3];
        g.d2 = static_cast<uint16_t>((b[4] << 8) | b[5]);
        g.d3 = static_cast<uint16_t>((b[6] << 8) | b[7]);
        std::memcpy(g.d4, b.data() + 8, 8);
        return Text(g.ToString());
      }
      break;
    case dbLongBinary:
      if (isText) {
        const auto& s = v.StringRef();
        return rtl::Variant::ByteArray(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(s.data()), s.size()));
      }
      break;
    default:
      break;
  }
  // Whatever does not fit the declared type comes back in its own form.
  if (isText) return Text(v.StringRef());
  if (isInt) return IntegerFor(v.AsInt64(), dbLong);
  return v;
}

rtl::Variant FieldValueFromStorage(rtl::Variant&& v, const FieldDef& f) {
  // The stored kinds that match their field's type, as a table's own rows hold them,
  // go the short way; a date's text stays where it was read, whose storage the next
  // read reuses.
  switch (v.Type()) {
    case rtl::varString:
      if (f.type == dbText || f.type == dbMemo) return Text(std::move(v.StringRef()));
      // The text is only read here, not moved, so v keeps its string storage.
      if (f.type == dbDate) {
        rtl::DateTime d;
        if (ParseIsoDate(v.StringRef(), d)) return rtl::Variant(d);
      }
      break;
    case rtl::varInt64:
      if (f.type == dbLong || f.type == dbInteger || f.type == dbByte) return IntegerFor(v.AsInt64(), f.type);
      break;
    case rtl::varDouble:
      if (f.type == dbDouble) return std::move(v);
      break;
    default:
      if (v.IsArray() && f.type == dbLongBinary) return std::move(v);
      break;
  }
  // Every other pairing takes the general overload, with v still holding its value.
  return FieldValueFromStorage(static_cast<const rtl::Variant&>(v), f);
}

rtl::Variant StorageValueFromField(const rtl::Variant& value, const FieldDef& f) {
  const rtl::VarType vt = value.Type();
  if (vt == rtl::varNull || vt == rtl::varEmpty) return rtl::Variant::Null();
  // Objects, error values, arrays other than bytes, and byte arrays for non-binary fields all
  // raise kTypeConversion before any conversion.
  if (vt == rtl::varDispatch || vt == rtl::varError) ConversionError();
  const bool bytes = vt == (rtl::varArray | rtl::varByte);
  if (value.IsArray() && !bytes) ConversionError();
  if (bytes && f.type != dbLongBinary) ConversionError();
  // NaN and the infinities have no stored form (SQLite would keep NaN as Null).
  if ((vt == rtl::varSingle || vt == rtl::varDouble || vt == rtl::varDate) && !std::isfinite(value.AsDouble()))
    ConversionError();
  // Conversion failures from the variant's As methods are turned into kTypeConversion.
  try {
    switch (f.type) {
      case dbBoolean: {
        if (value.IsString()) {
          std::string u = Upper(value.StringRef());
          // "YES"/"ON" and "NO"/"OFF" are read here; other text goes through AsBoolean, and true
          // is stored as 1.
          if (u == "YES" || u == "ON") return rtl::Variant(int64_t{1});
          if (u == "NO" || u == "OFF") return rtl::Variant(int64_t{0});
        }
        return rtl::Variant(int64_t{value.AsBoolean() ? 1 : 0});
      }
      case dbByte: case dbInteger: case dbLong: {
        // A boolean stored in a number field becomes -1 or 0, unlike a boolean field's 1 or 0.
        if (vt == rtl::varBoolean) return rtl::Variant(int64_t{value.AsBoolean() ? -1 : 0});
        int64_t i = value.AsInt64();
        // Range checks for the narrow types only; dbLong takes any 64-bit value.
        if (f.type == dbByte && (i < 0 || i > 255)) ConversionError();
        if (f.type == dbInteger && (i < INT16_MIN || i > INT16_MAX)) ConversionError();
        return rtl::Variant(i);
      }
      case dbCurrency: {
        rtl::Currency c;
        // Decimal text is parsed exactly first, so "0.1" becomes scaled 1000 without passing
        // through a double; other values go through AsCurrency.
        if (value.IsString() && ParseDecimalCurrency(value.StringRef(), c)) {
        } else {
          c = value.AsCurrency();
        }
        return StoredCurrency(c);
      }
      case dbSingle: {
        // SQLite stores 8-byte numbers: keep the value as given rather than round it to
        // a single, so nothing is lost (it reads back as a single when it is one).
        double d = value.AsDouble();
        // Values beyond a float's range are rejected even though the stored form is an 8-byte
        // number.
        if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) ConversionError();
        return rtl::Variant(d);
      }
      case dbDouble: {
        double d = value.AsDouble();  // text such as "1e999" reads as infinite
        if (!std::isfinite(d)) ConversionError();
        return rtl::Variant(d);
      }
      case dbDate: {
        if (value.IsString()) {
          rtl::DateTime d;
          // Parsed text is rewritten in the stored form, so a 'T' separator or a trailing 'Z'
          // never reaches storage.
          if (ParseIsoDate(value.StringRef(), d)) return rtl::Variant(DateToIsoText(d));
        }
        return rtl::Variant(DateToIsoText(value.AsDate()));
      }
      case dbGUID: {
        rtl::GUID g;
        // Only text that parses as a GUID is accepted, and it is stored in ToString's form.
        if (!value.IsString() || !rtl::GUID::TryParse(value.StringRef(), g)) ConversionError();
        return rtl::Variant(g.ToString());
      }
      case dbLongBinary:
        // Text is stored as its raw bytes.
        if (bytes) return rtl::Variant::ByteArray(value.Bytes());
        if (value.IsString()) {
          const auto& s = value.StringRef();
          return rtl::Variant::ByteArray(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(s.data()), s.size()));
        }
        // ConversionError never returns, so control cannot fall into the text case below.
        ConversionError();
      default: {  // text and memo
        std::string s = value.AsString();
        // The limit counts UTF-8 characters, not bytes; maxLength 0 means no limit.
        if (f.maxLength > 0 && Utf8Length(s) > static_cast<size_t>(f.maxLength)) RaiseDaoError(kFieldTooSmall);
        return rtl::Variant(std::move(s));
      }
    }
  } catch (const rtl::EVariantError&) {
    ConversionError();
  } catch (const rtl::EConvertError&) {
    ConversionError();
  }
}

}  // namespace daoengine
