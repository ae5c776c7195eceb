// Byte-to-Unicode tables of the single-byte code pages the RTF reader and writer know.
#pragma once

namespace ui::codepage {

// The 128 code points of bytes 0x80-0xFF in codePage, or null for a code page
// without a table here (multi-byte pages go through iconv instead).
const char16_t* SingleByteTable(int codePage);

}  // namespace ui::codepage
