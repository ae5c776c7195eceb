// The system palette (classic 3-D desktop scheme) and the colour identifier table.
#include "ui/graphics/colors.h"

#include <array>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>

#include "rtl/exceptions.h"
#include "ui/core/type_info.h"

namespace ui {
namespace {

// The classic scheme, entry by entry (values 0x00BBGGRR).
constexpr std::array<TColor, COLOR_SYSTEM_COUNT> kClassicPalette = {
    RGB(192, 192, 192),  // COLOR_SCROLLBAR
    RGB(0, 128, 128),    // COLOR_BACKGROUND: the teal desktop
    RGB(0, 0, 128),      // COLOR_ACTIVECAPTION
    RGB(128, 128, 128),  // COLOR_INACTIVECAPTION
    RGB(192, 192, 192),  // COLOR_MENU
    RGB(255, 255, 255),  // COLOR_WINDOW
    RGB(0, 0, 0),        // COLOR_WINDOWFRAME
    RGB(0, 0, 0),        // COLOR_MENUTEXT
    RGB(0, 0, 0),        // COLOR_WINDOWTEXT
    RGB(255, 255, 255),  // COLOR_CAPTIONTEXT
    RGB(192, 192, 192),  // COLOR_ACTIVEBORDER
    RGB(192, 192, 192),  // COLOR_INACTIVEBORDER
    RGB(128, 128, 128),  // COLOR_APPWORKSPACE
    RGB(0, 0, 128),      // COLOR_HIGHLIGHT
    RGB(255, 255, 255),  // COLOR_HIGHLIGHTTEXT
    RGB(192, 192, 192),  // COLOR_BTNFACE
    RGB(128, 128, 128),  // COLOR_BTNSHADOW
    RGB(128, 128, 128),  // COLOR_GRAYTEXT
    RGB(0, 0, 0),        // COLOR_BTNTEXT
    RGB(192, 192, 192),  // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255),  // COLOR_BTNHIGHLIGHT
    RGB(0, 0, 0),        // COLOR_3DDKSHADOW
    RGB(192, 192, 192),  // COLOR_3DLIGHT
    RGB(0, 0, 0),        // COLOR_INFOTEXT
    RGB(255, 255, 225),  // COLOR_INFOBK
};

// A function-local static made on first use from the classic table; GetSysColor, SetSysColor and
// ResetSysColors all share it.
std::array<TColor, COLOR_SYSTEM_COUNT>& Palette() {
  static std::array<TColor, COLOR_SYSTEM_COUNT> palette = kClassicPalette;
  return palette;
}

// The named colours, plain colours first, then the system colours, as the designer
// lists them; one list feeds both tables below.
#define KORVANE_COLOR_NAMES(X) \
  X(clBlack) \
  X(clMaroon) \
  X(clGreen) \
  X(clOlive) \
  X(clNavy) \
  X(clPurple) \
  X(clTeal) \
  X(clGray) \
  X(clSilver) \
  X(clRed) \
  X(clLime) \
  X(clYellow) \
  X(clBlue) \
  X(clFuchsia) \
  X(clAqua) \
  X(clWhite) \
  X(clScrollBar) \
  X(clBackground) \
  X(clActiveCaption) \
  X(clInactiveCaption) \
  X(clMenu) \
  X(clWindow) \
  X(clWindowFrame) \
  X(clMenuText) \
  X(clWindowText) \
  X(clCaptionText) \
  X(clActiveBorder) \
  X(clInactiveBorder) \
  X(clAppWorkSpace) \
  X(clHighlight) \
  X(clHighlightText) \
  X(clBtnFace) \
  X(clBtnShadow) \
  X(clGrayText) \
  X(clBtnText) \
  X(clInactiveCaptionText) \
  X(clBtnHighlight) \
  X(cl3DDkShadow) \
  X(cl3DLight) \
  X(clInfoText) \
  X(clInfoBk) \
  X(clNone) \
  X(clDefault)

struct ColorName {
  TColor color;
  const char* name;
};

// Stringizing turns each listed name into {value, "name"}, and the same list builds kColorNames
// and ColorIdentMap, so the two keep one order and content.
#define KORVANE_COLOR_ENTRY(c) {c, #c},
constexpr ColorName kColorNames[] = {KORVANE_COLOR_NAMES(KORVANE_COLOR_ENTRY)};

}  // namespace

TColor GetSysColor(int index) {
  if (index < 0 || index >= COLOR_SYSTEM_COUNT) return clBlack;
  return Palette()[static_cast<size_t>(index)];
}

void SetSysColor(int index, TColor rgb) {
  if (index < 0 || index >= COLOR_SYSTEM_COUNT) return;
  // The top byte is masked off so a stored entry stays a plain colour.
  Palette()[static_cast<size_t>(index)] = rgb & 0xFFFFFF;
}

void ResetSysColors() { Palette() = kClassicPalette; }

// A negative value has the system bit set and its low byte is the index: clBtnFace, 0x8000000F,
// gives entry 15, RGB(192,192,192). Every other value is returned as it is.
TColor ColorToRGB(TColor color) {
  if (color < 0) return GetSysColor(color & 0xFF);
  return color;
}

bool ColorToIdent(TColor color, std::string& ident) {
  // A linear search where the first match wins; clLtGray and clDkGray are not listed, so silver
  // gives "clSilver".
  for (const ColorName& c : kColorNames) {
    if (c.color == color) {
      ident = c.name;
      return true;
    }
  }
  return false;
}

bool IdentToColor(std::string_view ident, TColor& color) {
  for (const ColorName& c : kColorNames) {
    if (SameText(ident, c.name)) {
      color = c.color;
      return true;
    }
  }
  return false;
}

std::string ColorToString(TColor color) {
  std::string ident;
  if (ColorToIdent(color, ident)) return ident;
  // Otherwise all 32 bits, most significant digit first: 0x00123456 becomes "$00123456".
  static const char kHex[] = "0123456789ABCDEF";
  std::string s = "$";
  auto u = static_cast<uint32_t>(color);
  for (int shift = 28; shift >= 0; shift -= 4) s += kHex[(u >> shift) & 0xF];
  return s;
}

TColor StringToColor(std::string_view text) {
  TColor color = 0;
  if (IdentToColor(text, color)) return color;
  std::string s(text);
  // Throws; it is typed to return TColor only so each "return fail();" compiles.
  auto fail = [&]() -> TColor {
    throw rtl::EConvertError("'" + s + "' is not a valid integer value");
  };
  if (s.empty()) return fail();
  bool negative = false;
  size_t pos = 0;
  if (s[0] == '-' || s[0] == '+') {
    negative = s[0] == '-';
    pos = 1;
  }
  int base = 10;
  if (pos < s.size() && s[pos] == '$') {
    base = 16;
    ++pos;
  } else if (pos + 1 < s.size() && s[pos] == '0' && (s[pos + 1] == 'x' || s[pos + 1] == 'X')) {
    base = 16;
    pos += 2;
  }
  if (pos >= s.size()) return fail();
  // Every remaining character is checked, so strtoull can neither skip leading spaces nor stop
  // early; "12a" and "$" alone both fail.
  for (size_t i = pos; i < s.size(); ++i) {
    char ch = s[i];
    bool ok = base == 16 ? std::isxdigit(static_cast<unsigned char>(ch)) != 0
                         : (ch >= '0' && ch <= '9');
    if (!ok) return fail();
  }
  errno = 0;
  unsigned long long v = std::strtoull(s.c_str() + pos, nullptr, base);
  // Hexadecimal values name the 32 bits directly ($80000005); decimal values must fit
  // a signed 32-bit integer.
  if (errno != 0) return fail();
  // A hexadecimal value may use all 32 bits, and a minus negates in two's complement: "-$1" gives
  // 0xFFFFFFFF, which is -1.
  if (base == 16) {
    if (v > 0xFFFFFFFFull) return fail();
    auto bits = static_cast<uint32_t>(v);
    if (negative) bits = 0u - bits;
    return static_cast<TColor>(bits);
  }
  long long signedValue = negative ? -static_cast<long long>(v) : static_cast<long long>(v);
  // v above 2^31 fails before the range test; "-2147483648" passes and "2147483648" fails.
  if (v > 0x80000000ull || signedValue > INT32_MAX || signedValue < INT32_MIN) return fail();
  return static_cast<TColor>(signedValue);
}

const TIdentMap& ColorIdentMap() {
  // Built once, on first call, from the same list as kColorNames.
  static const TIdentMap map = {KORVANE_COLOR_NAMES(KORVANE_COLOR_ENTRY)};
  return map;
}

void GetColorValues(const std::function<void(const std::string&)>& proc) {
  // Names come in list order, clNone and clDefault included.
  for (const ColorName& c : kColorNames) proc(c.name);
}

}  // namespace ui
