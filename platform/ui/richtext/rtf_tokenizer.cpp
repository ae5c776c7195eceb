// RTF tokenizer.
#include "ui/richtext/rtf_tokenizer.h"

#include <string>

#include "ui/richtext/rich_text_error.h"

namespace ui {

namespace {

// Only ASCII letters count, so a control word ends at the first byte that is not one: a digit,
// '-', a space or any byte from 0x80 up.
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Gives 0 to 15 for a hex digit in either case and -1 for anything else, so callers test for a
// negative result. For example, 'b' gives 11.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// Each call returns one token and moves pos_ past it. At the end of input it returns the default
// token, whose Kind is End and whose Offset is the input's size. A Text token holds every byte up
// to the next brace, backslash, CR or LF, so it is never empty, and its Data is a view into
// input_.
TRtfToken TRtfTokenizer::Next() {
  // CR and LF between tokens carry no meaning in RTF.
  while (pos_ < input_.size() && (input_[pos_] == '\r' || input_[pos_] == '\n')) ++pos_;
  TRtfToken token;
  token.Offset = pos_;
  if (pos_ >= input_.size()) return token;
  switch (input_[pos_]) {
    case '{':
      ++pos_;
      token.Kind = TRtfTokenKind::GroupStart;
      return token;
    case '}':
      ++pos_;
      token.Kind = TRtfTokenKind::GroupEnd;
      return token;
    case '\\':
      // The post-increment passes the backslash's own offset as start and leaves pos_ on the byte
      // after the backslash, which ReadControl expects.
      return ReadControl(pos_++);
    default:
      break;
  }
  const size_t start = pos_;
  while (pos_ < input_.size()) {
    const char c = input_[pos_];
    if (c == '{' || c == '}' || c == '\\' || c == '\r' || c == '\n') break;
    ++pos_;
  }
  token.Kind = TRtfTokenKind::Text;
  token.Data = input_.substr(start, pos_ - start);
  return token;
}

// Expects pos_ just past the backslash at offset start. A non-letter after it makes a one-byte
// control symbol or a \'hh escape; letters make a control word.
TRtfToken TRtfTokenizer::ReadControl(size_t start) {
  TRtfToken token;
  token.Offset = start;
  if (pos_ >= input_.size()) throw ERichTextError("the document ends after a backslash", start);
  const char first = input_[pos_];
  if (!IsLetter(first)) {
    ++pos_;
    if (first == '\'') {
      // Each digit is bounds-checked on its own, so "\'e" at the end of the input raises an error.
      // "\'e9" gives 14 * 16 + 9 = 233.
      const int high = pos_ < input_.size() ? HexValue(input_[pos_]) : -1;
      const int low = pos_ + 1 < input_.size() ? HexValue(input_[pos_ + 1]) : -1;
      if (high < 0 || low < 0) throw ERichTextError("\\' is not followed by two hex digits", start);
      pos_ += 2;
      token.Kind = TRtfTokenKind::HexByte;
      token.Byte = static_cast<unsigned char>(high * 16 + low);
      return token;
    }
    token.Kind = TRtfTokenKind::ControlSymbol;
    token.Symbol = first;
    return token;
  }
  const size_t wordStart = pos_;
  while (pos_ < input_.size() && IsLetter(input_[pos_])) ++pos_;
  // The whole run of letters is scanned first, so the error's offset is the backslash, not the
  // point where the limit was passed.
  if (pos_ - wordStart > kMaxWordLength) {
    throw ERichTextError("control word longer than " + std::to_string(kMaxWordLength) + " letters",
                         start);
  }
  token.Kind = TRtfTokenKind::ControlWord;
  token.Word = input_.substr(wordStart, pos_ - wordStart);
  bool negative = false;
  // A '-' counts as a sign only when a digit follows it. In "\li-x" the '-' is left for the next
  // Text token.
  if (pos_ + 1 < input_.size() && input_[pos_] == '-' && IsDigit(input_[pos_ + 1])) {
    negative = true;
    ++pos_;
  }
  if (pos_ < input_.size() && IsDigit(input_[pos_])) {
    const size_t digitsStart = pos_;
    int64_t value = 0;
    while (pos_ < input_.size() && IsDigit(input_[pos_])) {
      // At most kMaxParamDigits digits are read, and 9999999999 still fits int64_t, so value
      // cannot overflow before the clamp. For example, \fs9999999999 gives Param INT32_MAX.
      if (pos_ - digitsStart >= kMaxParamDigits) {
        throw ERichTextError("numeric parameter of \\" + std::string(token.Word) +
                                 " has more than " + std::to_string(kMaxParamDigits) + " digits",
                             start);
      }
      value = value * 10 + (input_[pos_] - '0');
      ++pos_;
    }
    if (negative) value = -value;
    if (value > INT32_MAX) value = INT32_MAX;
    if (value < INT32_MIN) value = INT32_MIN;
    token.HasParam = true;
    token.Param = static_cast<int32_t>(value);
  }
  // One space after a control word is its delimiter, not text.
  if (pos_ < input_.size() && input_[pos_] == ' ') ++pos_;
  // Only \bin with a parameter turns into a Binary token, whose Data is the next Param bytes taken
  // as they are, braces and backslashes included. input_.size() - pos_ cannot wrap because pos_
  // never passes the end.
  if (token.Word == "bin" && token.HasParam) {
    if (token.Param < 0 || static_cast<size_t>(token.Param) > input_.size() - pos_) {
      throw ERichTextError("\\bin" + std::to_string(token.Param) +
                               " runs past the end of the document",
                           start);
    }
    token.Kind = TRtfTokenKind::Binary;
    token.Data = input_.substr(pos_, static_cast<size_t>(token.Param));
    pos_ += static_cast<size_t>(token.Param);
  }
  return token;
}

}  // namespace ui
