// GUID parsing and formatting.
#include "rtl/guid.h"

#include <cstdio>

#include "rtl/exceptions.h"

namespace rtl {

namespace {
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

// Accepts 38 characters with braces or 36 without. The dashes must sit at 8, 13, 18 and 23, and
// every other pair of characters must be hex, giving exactly 16 bytes.
bool GUID::TryParse(std::string_view t, GUID& out) {
  if (t.size() == 38) {
    if (t.front() != '{' || t.back() != '}') return false;
    t = t.substr(1, 36);
  }
  if (t.size() != 36 || t[8] != '-' || t[13] != '-' || t[18] != '-' || t[23] != '-') return false;
  uint8_t bytes[16];
  int n = 0;
  for (size_t i = 0; i < t.size();) {
    if (t[i] == '-') {
      ++i;
      continue;
    }
    int hi = HexValue(t[i]), lo = HexValue(t[i + 1]);
    if (hi < 0 || lo < 0) return false;
    bytes[n++] = static_cast<uint8_t>(hi * 16 + lo);
    i += 2;
  }
  if (n != 16) return false;
  // The first three groups are read big-endian into d1, d2 and d3. The last eight bytes go into d4
  // in text order, so ToString prints them back unchanged.
  out.d1 = (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) | bytes[3];
  out.d2 = static_cast<uint16_t>((bytes[4] << 8) | bytes[5]);
  out.d3 = static_cast<uint16_t>((bytes[6] << 8) | bytes[7]);
  for (int i = 0; i < 8; ++i) out.d4[i] = bytes[8 + i];
  return true;
}

GUID GUID::Parse(std::string_view text) {
  GUID g;
  if (!TryParse(text, g)) throw EConvertError("'" + std::string(text) + "' is not a valid GUID value");
  return g;
}

std::string GUID::ToString() const {
  char buf[40];
  std::snprintf(buf, sizeof buf, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", d1, d2, d3, d4[0], d4[1],
                d4[2], d4[3], d4[4], d4[5], d4[6], d4[7]);
  return buf;
}

// True only when every field is zero, the state of a default-constructed GUID.
bool GUID::IsNull() const { return *this == GUID{}; }

}  // namespace rtl
