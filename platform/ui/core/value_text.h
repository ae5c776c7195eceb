// The text syntax of form files for single values, shared by the text form converter
// and by the generic property access of scripts: a lexer for the tokens, and the
// formatting of strings, numbers and binary data.
//
//   integer   -12  $FF            float   1.5  2.0E10  1.5s (single)  12.34c (currency)  45000.5d (date)
//   string    'It''s'#13#10'ok'   (#N is a Unicode code point; pieces joined by + across lines)
//   names     btFirst  True  False  nil  Form1.Edit1
//   set       [dgEditing, dgTitles]      list  ( 1 2 'x' )      binary  { 0A0B }
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "rtl/exceptions.h"

namespace ui {

// A syntax error in form text, with the place where it was found (1-based).
class EFormTextError : public rtl::EReadError {
 public:
  EFormTextError(const std::string& message, int line, int column)
      : rtl::EReadError("Line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + message),
        line_(line),
        column_(column) {}
  int Line() const { return line_; }
  int Column() const { return column_; }
  const char* ClassName() const override { return "EFormTextError"; }

 private:
  int line_;
  int column_;
};

enum class TTextToken {
  End,
  Symbol,   // identifier (dots are separate tokens)
  Integer,  // intValue
  Float,    // floatText, floatSuffix
  String,   // text holds the UTF-8 value of one run of quoted pieces and #N codes
  Char,     // one punctuation character in text: = : . , ( ) [ ] < > { } +
};

class TTextLexer {
 public:
  explicit TTextLexer(std::string_view text);
  // Moves to the next token.
  void Next();

  TTextToken Kind() const { return kind_; }
  const std::string& Text() const { return text_; }
  int64_t IntValue() const { return int_; }
  // The number as written (without suffix); parse it with the suffix's meaning.
  const std::string& FloatText() const { return text_; }
  char FloatSuffix() const { return suffix_; }  // 0, 's', 'c' or 'd'
  bool IsChar(char c) const { return kind_ == TTextToken::Char && text_.size() == 1 && text_[0] == c; }
  bool IsSymbol(std::string_view name) const;  // case-insensitive
  int Line() const { return line_; }
  int Column() const { return column_; }
  // Offset of the current token in the text.
  size_t Offset() const { return start_; }

  // After a '{' token: reads hex digit pairs (white space allowed between pairs) up
  // to the closing '}', which becomes the current token.
  std::vector<uint8_t> ReadHexBinary();

  [[noreturn]] void Error(const std::string& message) const;
  // Raises "<what> expected" unless the current token is the character c.
  void Expect(char c, const char* what = nullptr);
  std::string ExpectSymbol(const char* what);
  // A description of the current token for messages ("'abc'", "end of text").
  std::string Describe() const;

 private:
  char Peek(size_t ahead = 0) const;
  void Advance();
  void ScanNumber();
  void ScanString();

  std::string_view src_;
  size_t pos_ = 0;
  int curLine_ = 1;
  size_t lineStart_ = 0;
  TTextToken kind_ = TTextToken::End;
  std::string text_;
  int64_t int_ = 0;
  char suffix_ = 0;
  int line_ = 1;
  int column_ = 1;
  size_t start_ = 0;
};

// 'text' with '' for quotes; control characters and non-ASCII code points as #N.
// Invalid UTF-8 bytes are written as their byte values.
std::string QuoteFormString(std::string_view utf8);
// Splits a string into quoted pieces of at most about maxPiece characters each, for
// text written across lines joined with +.
std::vector<std::string> QuoteFormStringPieces(std::string_view utf8, size_t maxPiece);
// The shortest text that reads back as the same double, always with a '.' or an
// exponent ("1.0", "0.1", "1.5E300"); "NAN", "INF", "-INF" for the special values.
std::string FormatFormFloat(double v);
std::string FormatFormSingle(float v);
// Parses FormatFormFloat's output (and any decimal number); raises rtl::EConvertError.
double ParseFormFloat(std::string_view text);
// Currency from decimal text with up to four decimals, exactly; raises rtl::EConvertError.
int64_t ParseFormCurrency(std::string_view text);
std::string FormatFormCurrency(int64_t scaled);
// Appends the UTF-8 encoding of a code point.
void AppendUtf8(std::string& out, uint32_t codePoint);
// s itself when it is valid UTF-8; otherwise each byte that is not part of a valid
// sequence is taken as the Latin-1 character of that value (older form files).
std::string ToValidUtf8(std::string_view s);
// True when s holds bytes outside ASCII.
bool HasNonAscii(std::string_view s);

}  // namespace ui
