// Code pages of RTF text: mapping the \fcharset numbers to code pages, decoding
// bytes of a code page to Unicode (own tables for the single-byte pages, glibc's
// iconv for the double-byte East Asian pages) and encoding for the writer's
// fallback characters.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace ui::codepage {

// The code page RTF assumes when a document names none (\ansi without \ansicpg).
constexpr int kDefaultAnsi = 1252;

// Code page of an RTF/Windows character set number (\fcharset), 0 when the
// character set means "the document's code page" (ANSI, default), and
// -1 for a character set this reader does not know.
int FromCharset(int charset);

// Decodes byte strings of one code page to code points. Converters of the
// multi-byte pages are opened on first use and kept until destruction.
class TDecoder {
 public:
  TDecoder() = default;
  ~TDecoder();
  TDecoder(const TDecoder&) = delete;
  TDecoder& operator=(const TDecoder&) = delete;

  // True when bytes of codePage can be decoded (a table or an iconv converter).
  bool Supports(int codePage);
  // Appends the code points of bytes to out. Bytes the page does not define, and
  // all bytes of an unsupported page past ASCII, become U+FFFD.
  void Decode(int codePage, std::string_view bytes, std::u32string& out);

 private:
  void* Converter(int codePage);  // iconv_t, or null when glibc has none
  std::map<int, void*> converters_;
};

// The byte that stands for cp in the single-byte codePage, or -1 when it has none.
int EncodeByte(int codePage, char32_t cp);

}  // namespace ui::codepage
