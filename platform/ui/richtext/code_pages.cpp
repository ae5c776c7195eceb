// Code-page decoding for the RTF reader and fallback encoding for the writer.
#include "ui/richtext/code_pages.h"

#include <iconv.h>

#include <cerrno>
#include <cstdint>

#include "ui/richtext/code_page_tables.h"
#include "ui/richtext/utf8.h"

namespace ui::codepage {

namespace {

const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

// iconv names of the multi-byte pages RTF documents use.
const char* IconvName(int codePage) {
  switch (codePage) {
    case 932: return "CP932";
    case 936: return "CP936";
    case 949: return "CP949";
    case 950: return "CP950";
    case 1361: return "JOHAB";
    default: return nullptr;
  }
}

}  // namespace

int FromCharset(int charset) {
  switch (charset) {
    case 0:    // ANSI
    case 1:    // default
      return 0;
    case 2:    // symbol: the font draws the bytes; read them as Windows-1252
      return 1252;
    case 77: return 10000;   // Mac Roman
    case 128: return 932;    // Shift JIS
    case 129: return 949;    // Hangul
    case 130: return 1361;   // Johab
    case 134: return 936;    // GB2312
    case 136: return 950;    // Big5
    case 161: return 1253;   // Greek
    case 162: return 1254;   // Turkish
    case 163: return 1258;   // Vietnamese
    case 177: return 1255;   // Hebrew
    case 178: return 1256;   // Arabic
    case 186: return 1257;   // Baltic
    case 204: return 1251;   // Cyrillic
    case 222: return 874;    // Thai
    case 238: return 1250;   // Eastern European
    case 254: return 437;    // PC 437
    case 255: return 850;    // OEM
    default: return -1;
  }
}

TDecoder::~TDecoder() {
  for (auto& [page, handle] : converters_) {
    if (handle) iconv_close(static_cast<iconv_t>(handle));
  }
}

void* TDecoder::Converter(int codePage) {
  auto it = converters_.find(codePage);
  if (it != converters_.end()) return it->second;
  void* handle = nullptr;
  if (const char* name = IconvName(codePage)) {
    iconv_t cd = iconv_open("UTF-32LE", name);
    if (cd != kNoConverter) handle = cd;
  }
  converters_.emplace(codePage, handle);
  return handle;
}

bool TDecoder::Supports(int codePage) {
  return SingleByteTable(codePage) != nullptr || Converter(codePage) != nullptr;
}

void TDecoder::Decode(int codePage, std::string_view bytes, std::u32string& out) {
  if (const char16_t* table = SingleByteTable(codePage)) {
    for (unsigned char b : bytes) out += b < 0x80 ? char32_t{b} : char32_t{table[b - 0x80]};
    return;
  }
  void* handle = Converter(codePage);
  if (!handle) {
    for (unsigned char b : bytes) out += b < 0x80 ? char32_t{b} : utf8::kReplacementChar;
    return;
  }
  iconv_t cd = static_cast<iconv_t>(handle);
  iconv(cd, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
  std::string input(bytes);
  char* in = input.data();
  size_t inLeft = input.size();
  while (inLeft > 0) {
    char buffer[256];
    char* outPtr = buffer;
    size_t outLeft = sizeof buffer;
    const size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    const int error = errno;
    const size_t produced = sizeof buffer - outLeft;
    for (size_t i = 0; i + 4 <= produced; i += 4) {
      const auto* u = reinterpret_cast<const unsigned char*>(buffer + i);
      out += static_cast<char32_t>(u[0] | (u[1] << 8) | (u[2] << 16) | (uint32_t{u[3]} << 24));
    }
    if (rc != static_cast<size_t>(-1)) continue;
    if (error == E2BIG) continue;
    // An ill-formed or truncated sequence: replace one byte and go on.
    out += utf8::kReplacementChar;
    ++in;
    --inLeft;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
}

int EncodeByte(int codePage, char32_t cp) {
  if (cp < 0x80) return static_cast<int>(cp);
  const char16_t* table = SingleByteTable(codePage);
  if (!table || cp == utf8::kReplacementChar) return -1;
  for (int i = 0; i < 128; ++i) {
    if (table[i] == cp) return 0x80 + i;
  }
  return -1;
}

}  // namespace ui::codepage
