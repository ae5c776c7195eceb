// UTF-8 helpers for the rich-text model: appending a code point, decoding one
// code point, counting code points and turning code-point positions into byte
// offsets. Invalid bytes decode as U+FFFD so that no input is ever dropped silently.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ui::utf8 {

constexpr char32_t kReplacementChar = 0xFFFD;

// Appends the UTF-8 form of cp; surrogates and values past U+10FFFF become U+FFFD.
void Append(std::string& out, char32_t cp);

// Decodes the code point starting at text[pos] and advances pos past it. An
// ill-formed sequence yields U+FFFD and advances by one byte.
char32_t Decode(std::string_view text, size_t& pos);

// True when text is well-formed UTF-8 (no overlongs, surrogates or values past U+10FFFF).
bool IsValid(std::string_view text);

// text with every ill-formed sequence replaced by U+FFFD.
std::string Sanitize(std::string_view text);

// Number of code points in text.
size_t Length(std::string_view text);

// Byte offset of the code point with index cpIndex (text.size() when past the end).
size_t ByteOffset(std::string_view text, size_t cpIndex);

}  // namespace ui::utf8
