// Small text helpers the standard controls share: UTF-8 encoding of a typed
// character, prefix matching without regard to letter case, and captions with '&'
// accelerator marks.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace rtl {
class TStrings;
}

namespace ui {

// The incremental search of lists: typed characters build a prefix (a pause of more
// than a second starts a new one) and the first item from current on that starts
// with it is found; the same letter typed again steps to the next item starting with
// it. Returns the item found, or -1.
struct TTypedSearch {
  std::string prefix;
  uint32_t lastTick = 0;
  int Find(const rtl::TStrings& items, int current, char32_t ch, uint32_t now);
};

// The UTF-8 bytes of a code point.
std::string EncodeUtf8(char32_t ch);
// text begins with prefix, letter case ignored (ASCII and Latin-1 letters).
bool StartsWithText(std::string_view text, std::string_view prefix);
// The caption without its accelerator marks ("&Edit" -> "Edit", "a&&b" -> "a&b").
std::string StripAccelChars(std::string_view caption);

}  // namespace ui
