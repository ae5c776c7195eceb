// Row values from a server's binary result format: the same values the text format
// gives once the engine has read them, without the server writing numbers and dates as
// text nor the engine parsing them back.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "daoengine/pg_backend.h"
#include "rtl/variant.h"

namespace daoengine {

namespace {

using namespace pgtype;

constexpr int64_t kMicrosPerDay = 86400000000;
constexpr int64_t kDaysFrom1970To2000 = 10957;

uint64_t BigEndian(const char* p, size_t n) {
  uint64_t v = 0;
  for (size_t i = 0; i < n; ++i) v = (v << 8) | static_cast<unsigned char>(p[i]);
  return v;
}

int64_t SignedBigEndian(const char* p, size_t n) {
  uint64_t v = BigEndian(p, n);
  if (n < 8 && (v >> (n * 8 - 1)) != 0) v |= ~uint64_t{0} << (n * 8);  // sign-extended
  return static_cast<int64_t>(v);
}

// The proleptic Gregorian date of a day number counted from 1970-01-01.
void CivilFromDays(int64_t z, int64_t& y, int& m, int& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = yoe + era * 400 + (m <= 2);
}

// A date and a time of day as the server writes them in ISO style: four-digit years
// at least, " BC" for years before 1, fractions of a second without trailing zeros.
std::string ServerText(int64_t days, int64_t micros, bool withDate, bool withTime) {
  std::string out;
  char buf[64];
  int64_t y = 0;
  int m = 0, d = 0;
  if (withDate) {
    CivilFromDays(days + kDaysFrom1970To2000, y, m, d);
    std::snprintf(buf, sizeof buf, "%04lld-%02d-%02d", static_cast<long long>(y > 0 ? y : 1 - y), m, d);
    out = buf;
  }
  if (withTime) {
    const int64_t secs = micros / 1000000, frac = micros % 1000000;
    std::snprintf(buf, sizeof buf, "%s%02lld:%02lld:%02lld", withDate ? " " : "", static_cast<long long>(secs / 3600),
                  static_cast<long long>(secs / 60 % 60), static_cast<long long>(secs % 60));
    out += buf;
    if (frac) {
      std::snprintf(buf, sizeof buf, ".%06lld", static_cast<long long>(frac));
      std::string f = buf;
      while (f.back() == '0') f.pop_back();
      out += f;
    }
  }
  if (withDate && y <= 0) out += " BC";
  return out;
}

// What the engine reads from the server's text for a date and time: the date when it
// is one a field holds (years 1 to 9999, hours below 24), else the text itself.
rtl::Variant DateTimeValue(int64_t days, int64_t micros, bool withDate, bool withTime) {
  int64_t y = 1899;
  int m = 12, d = 30;
  if (withDate) CivilFromDays(days + kDaysFrom1970To2000, y, m, d);
  const int64_t secs = micros / 1000000;
  if (y >= 1 && y <= 9999 && secs < 86400 && rtl::IsValidDate(static_cast<int>(y), m, d))
    return rtl::Variant(rtl::EncodeDateTime(static_cast<int>(y), m, d, static_cast<int>(secs / 3600),
                                            static_cast<int>(secs / 60 % 60), static_cast<int>(secs % 60),
                                            static_cast<int>(micros % 1000000 / 1000)));
  return rtl::Variant(ServerText(days, micros, withDate, withTime));
}

// A timestamp: microseconds from 2000-01-01 00:00 (in UTC for the zoned kind).
rtl::Variant TimestampValue(int64_t t) {
  if (t == INT64_MAX) return rtl::Variant(std::string("infinity"));
  if (t == INT64_MIN) return rtl::Variant(std::string("-infinity"));
  int64_t days = t / kMicrosPerDay, micros = t % kMicrosPerDay;
  if (micros < 0) {
    micros += kMicrosPerDay;
    --days;
  }
  return DateTimeValue(days, micros, true, true);
}

// A numeric as the server writes it: base-10000 digits from the weight's place down,
// as many decimals as the value's scale.
std::string NumericText(const char* v, size_t n) {
  if (n < 8) return {};
  const auto ndigits = static_cast<int>(SignedBigEndian(v, 2));
  const auto weight = static_cast<int>(SignedBigEndian(v + 2, 2));
  const auto sign = static_cast<uint16_t>(BigEndian(v + 4, 2));
  const auto dscale = static_cast<int>(BigEndian(v + 6, 2));
  if (sign == 0xC000) return "NaN";
  if (sign == 0xD000) return "Infinity";
  if (sign == 0xF000) return "-Infinity";
  auto digit = [&](int i) {
    return i >= 0 && i < ndigits && 8 + 2 * static_cast<size_t>(i) + 2 <= n ? static_cast<int>(SignedBigEndian(v + 8 + 2 * i, 2))
                                                                            : 0;
  };
  std::string out = sign == 0x4000 ? "-" : "";
  char buf[8];
  if (weight < 0) out += '0';
  for (int i = 0; i <= weight; ++i) {
    std::snprintf(buf, sizeof buf, i == 0 ? "%d" : "%04d", digit(i));
    out += buf;
  }
  if (dscale > 0) {
    out += '.';
    const size_t point = out.size();
    for (int i = weight + 1; static_cast<int>(out.size() - point) < dscale; ++i) {
      std::snprintf(buf, sizeof buf, "%04d", digit(i));
      out += buf;
    }
    out.resize(point + static_cast<size_t>(dscale));
  }
  return out;
}

// Money in hundredths (the session's monetary locale is C), as the digits, sign and
// point of its text.
std::string MoneyText(int64_t cents) {
  const bool negative = cents < 0;
  const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(cents) : static_cast<uint64_t>(cents);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%s%llu.%02llu", negative ? "-" : "", static_cast<unsigned long long>(magnitude / 100),
                static_cast<unsigned long long>(magnitude % 100));
  return buf;
}

}  // namespace

bool PgBinaryReadable(Oid type) {
  switch (type) {
    case kBool: case kBytea: case kInt8: case kInt2: case kInt4: case kText: case kOid: case kFloat4: case kFloat8:
    case kBpchar: case kVarchar: case kDate: case kTime: case kTimestamp: case kTimestampTz: case kUuid: case kMoney:
    case kNumeric:
      return true;
    default:
      return false;
  }
}

int64_t PgBinaryInteger(const PGresult* res, int row, int col) {
  const char* v = PQgetvalue(res, row, col);
  const auto n = static_cast<size_t>(PQgetlength(res, row, col));
  switch (PQftype(res, col)) {
    case kInt2: case kInt4: case kInt8: return SignedBigEndian(v, n);
    case kOid: return static_cast<int64_t>(BigEndian(v, n));
    default: {
      // Keys of other types are read as their text form is: the leading digits.
      int64_t out = 0;
      std::from_chars(v, v + n, out);
      return out;
    }
  }
}

rtl::Variant PgBinaryValue(const PGresult* res, int row, int col) {
  if (PQgetisnull(res, row, col)) return rtl::Variant::Null();
  const char* v = PQgetvalue(res, row, col);
  const auto n = static_cast<size_t>(PQgetlength(res, row, col));
  switch (PQftype(res, col)) {
    case kInt2: case kInt4: case kInt8: case kOid: return rtl::Variant(PgBinaryInteger(res, row, col));
    case kFloat4: {
      auto bits = static_cast<uint32_t>(BigEndian(v, 4));
      float f;
      std::memcpy(&f, &bits, sizeof f);
      // As the text form gives it: the double nearest the float's shortest decimal (0.1,
      // not 0.100000001490116), so a single keeps the digits written to it.
      char buf[32];
      auto written = std::to_chars(buf, buf + sizeof buf, f);
      double d = 0;
      std::from_chars(buf, written.ptr, d);
      return rtl::Variant(d);
    }
    case kFloat8: {
      uint64_t bits = BigEndian(v, 8);
      double d;
      std::memcpy(&d, &bits, sizeof d);
      return rtl::Variant(d);
    }
    case kBool: return rtl::Variant(int64_t{v[0] != 0 ? 1 : 0});
    case kBytea:
      return rtl::Variant::ByteArray(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(v), n));
    case kUuid: {
      static constexpr char kHex[] = "0123456789ABCDEF";
      std::string g = "{";
      for (size_t i = 0; i < n; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) g += '-';
        g += kHex[static_cast<unsigned char>(v[i]) >> 4];
        g += kHex[static_cast<unsigned char>(v[i]) & 15];
      }
      return rtl::Variant(g + "}");
    }
    case kDate: {
      const int64_t days = SignedBigEndian(v, 4);
      if (days == INT32_MAX) return rtl::Variant(std::string("infinity"));
      if (days == INT32_MIN) return rtl::Variant(std::string("-infinity"));
      return DateTimeValue(days, 0, true, false);
    }
    case kTime: return DateTimeValue(0, SignedBigEndian(v, 8), false, true);
    case kNumeric: return rtl::Variant(NumericText(v, n));
    case kMoney: return rtl::Variant(MoneyText(SignedBigEndian(v, 8)));
    case kTimestamp: case kTimestampTz: return TimestampValue(SignedBigEndian(v, 8));
    default: return rtl::Variant(std::string(v, n));
  }
}

}  // namespace daoengine
