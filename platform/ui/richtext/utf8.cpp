// UTF-8 encoding and decoding for the rich-text model.
#include "ui/richtext/utf8.h"

namespace ui::utf8 {

// Code points below 0x80 take one byte, and each larger range adds a byte. For example, U+00E9
// becomes 0xC3 0xA9.
void Append(std::string& out, char32_t cp) {
  if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = kReplacementChar;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Requires pos < text.size(), because byte(pos) is read before any check.
char32_t Decode(std::string_view text, size_t& pos) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(pos);
  if (lead < 0x80) {
    ++pos;
    return lead;
  }
  int extra;
  char32_t cp;
  char32_t minimum;
  // The lead bytes 0xC0, 0xC1 and 0xF5 to 0xFF are rejected here, since they could only start
  // overlong forms or values past U+10FFFF.
  if (lead >= 0xC2 && lead <= 0xDF) {
    extra = 1, cp = lead & 0x1F, minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    extra = 2, cp = lead & 0x0F, minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    extra = 3, cp = lead & 0x07, minimum = 0x10000;
  } else {
    ++pos;
    return kReplacementChar;
  }
  // A sequence cut short by the end of text yields U+FFFD and advances only by its lead byte.
  if (pos + extra >= text.size()) {
    ++pos;
    return kReplacementChar;
  }
  for (int i = 1; i <= extra; ++i) {
    const unsigned char b = byte(pos + i);
    if ((b & 0xC0) != 0x80) {
      ++pos;
      return kReplacementChar;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  // minimum catches overlong forms. For example, E0 80 80 decodes to 0, which is below 0x800, so
  // it becomes U+FFFD.
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++pos;
    return kReplacementChar;
  }
  pos += extra + 1;
  return cp;
}

bool IsValid(std::string_view text) {
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t start = pos;
    const char32_t cp = Decode(text, pos);
    // A genuine U+FFFD in the text takes three bytes; a replacement for bad input one.
    if (cp == kReplacementChar && pos - start != 3) return false;
  }
  return true;
}

// Valid text is copied unchanged. Otherwise each byte that Decode rejects becomes its own
// three-byte U+FFFD.
std::string Sanitize(std::string_view text) {
  if (IsValid(text)) return std::string(text);
  std::string out;
  out.reserve(text.size() + 8);
  for (size_t pos = 0; pos < text.size();) Append(out, Decode(text, pos));
  return out;
}

// Each rejected byte counts as one code point, just as Decode advances past it.
size_t Length(std::string_view text) {
  size_t count = 0;
  for (size_t pos = 0; pos < text.size(); ++count) Decode(text, pos);
  return count;
}

// The count stops at the end of text, so an index past the last code point gives text.size().
size_t ByteOffset(std::string_view text, size_t cpIndex) {
  size_t pos = 0;
  for (size_t i = 0; i < cpIndex && pos < text.size(); ++i) Decode(text, pos);
  return pos;
}

}  // namespace ui::utf8
