// Class and interface identifiers (GUIDs) with their braced text form.
#pragma once

#include <compare>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace rtl {

struct GUID {
  uint32_t d1 = 0;
  uint16_t d2 = 0;
  uint16_t d3 = 0;
  uint8_t d4[8] = {};

  // Parses "{00000010-0000-0010-8000-00AA006D2EA4}" (braces optional, any letter case).
  // Raises EConvertError "'text' is not a valid GUID value" on anything else.
  static GUID Parse(std::string_view text);
  static bool TryParse(std::string_view text, GUID& out);
  // Upper-case braced form.
  std::string ToString() const;
  bool IsNull() const;
  friend bool operator==(const GUID&, const GUID&) = default;
  friend auto operator<=>(const GUID&, const GUID&) = default;
};

}  // namespace rtl

template <>
struct std::hash<rtl::GUID> {
  size_t operator()(const rtl::GUID& g) const noexcept {
    uint64_t a = (uint64_t(g.d1) << 32) | (uint64_t(g.d2) << 16) | g.d3, b = 0;
    for (int i = 0; i < 8; ++i) b = (b << 8) | g.d4[i];
    return std::hash<uint64_t>()(a * 1000003u ^ b);
  }
};
