// Text helpers of the standard controls.
#include "ui/stdctrls/text_utils.h"

#include <algorithm>
#include <cctype>

#include "rtl/classes.h"

namespace ui {

// The byte count follows the code point's range: below 0x80 one byte, below 0x800 two, below
// 0x10000 three, otherwise four. For U+00E9, 0xE9>>6 = 3 gives 0xC3, and 0xE9&0x3F = 0x29 gives
// 0xA9.
std::string EncodeUtf8(char32_t ch) {
  std::string out;
  if (ch < 0x80) {
    out += static_cast<char>(ch);
  } else if (ch < 0x800) {
    out += static_cast<char>(0xC0 | (ch >> 6));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else if (ch < 0x10000) {
    out += static_cast<char>(0xE0 | (ch >> 12));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (ch >> 18));
    out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  }
  return out;
}

bool StartsWithText(std::string_view text, std::string_view prefix) {
  if (prefix.size() > text.size()) return false;
  // Only the first prefix.size() bytes of text are upper-cased and compared, and an empty prefix
  // matches every text.
  return rtl::UpperCase(text.substr(0, prefix.size())) == rtl::UpperCase(prefix);
}

int TTypedSearch::Find(const rtl::TStrings& items, int current, char32_t ch, uint32_t now) {
  if (ch < 32 || items.Count() == 0) return -1;
  if (now - lastTick > 1000) prefix.clear();
  lastTick = now;
  std::string typed = EncodeUtf8(ch);
  prefix += typed;
  std::string upperPrefix = rtl::UpperCase(prefix);
  std::string upperTyped = rtl::UpperCase(typed);
  // Checks whether the whole prefix is the typed character repeated. Typing 'b','b' gives "BB",
  // which is "B" twice, so only "b" is searched from the item after current, stepping through the
  // B items. Typing 'b','e' searches "be" from current itself, so the current item stays found
  // while it still matches.
  bool repeated = upperPrefix.size() % upperTyped.size() == 0;
  for (size_t i = 0; repeated && i < upperPrefix.size(); i += upperTyped.size())
    if (upperPrefix.compare(i, upperTyped.size(), upperTyped) != 0) repeated = false;
  std::string wanted = repeated ? typed : prefix;
  int start = repeated ? current + 1 : std::max(current, 0);
  for (int k = 0; k < items.Count(); ++k) {
    int i = (start + k) % items.Count();
    if (StartsWithText(items.Get(i), wanted)) return i;
  }
  return -1;
}

// An '&' followed by '&' yields one '&' and skips both. Any other '&' is dropped and the next
// character kept, and a trailing '&' vanishes.
std::string StripAccelChars(std::string_view caption) {
  std::string out;
  for (size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&') {
      if (i + 1 < caption.size() && caption[i + 1] == '&') out += '&';
      ++i;
      if (i < caption.size() && caption[i] != '&') out += caption[i];
      continue;
    }
    out += caption[i];
  }
  return out;
}

}  // namespace ui
