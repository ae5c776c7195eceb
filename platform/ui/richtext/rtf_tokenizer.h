// Splits RTF bytes into tokens: group braces, control words with their numeric
// parameter, control symbols, \'hh escapes, runs of plain text and \bin data.
// Malformed lexical input (a control word or number too long to be real, a bad
// hex escape, \bin data past the end) raises ERichTextError with its byte offset.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace ui {

enum class TRtfTokenKind {
  GroupStart,     // {
  GroupEnd,       // }
  ControlWord,    // \word or \wordN; Word, HasParam, Param
  ControlSymbol,  // \ followed by one non-letter; Symbol
  HexByte,        // \'hh; Byte
  Text,           // plain bytes without braces, backslashes, CR or LF; Data
  Binary,         // the N bytes after \binN; Data
  End,            // end of input
};

struct TRtfToken {
  TRtfTokenKind Kind = TRtfTokenKind::End;
  size_t Offset = 0;           // byte offset of the token's first byte
  std::string_view Word;       // ControlWord
  bool HasParam = false;       // ControlWord
  int32_t Param = 0;           // ControlWord; clamped to the int32 range
  char Symbol = 0;             // ControlSymbol
  unsigned char Byte = 0;      // HexByte
  std::string_view Data;       // Text, Binary
};

class TRtfTokenizer {
 public:
  // Longest control word RTF allows, and most digits a parameter may have.
  static constexpr size_t kMaxWordLength = 32;
  static constexpr size_t kMaxParamDigits = 10;

  explicit TRtfTokenizer(std::string_view input) : input_(input) {}
  TRtfToken Next();
  size_t Offset() const { return pos_; }

 private:
  TRtfToken ReadControl(size_t start);
  std::string_view input_;
  size_t pos_ = 0;
};

}  // namespace ui
