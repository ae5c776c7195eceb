// Small text helpers the standard controls share: UTF-8 encoding of a typed
// character, prefix matching without regard to letter case, and captions with '&'
// accelerator marks.
#pragma once

#include <string>
#include <string_view>

namespace ui {

// The UTF-8 bytes of a code point.
std::string EncodeUtf8(char32_t ch);
// text begins with prefix, letter case ignored (ASCII and Latin-1 letters).
bool StartsWithText(std::string_view text, std::string_view prefix);
// The caption without its accelerator marks ("&Edit" -> "Edit", "a&&b" -> "a&b").
std::string StripAccelChars(std::string_view caption);

}  // namespace ui
