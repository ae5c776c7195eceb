// Lexer and value formatting for the text syntax of form files.
#include "ui/core/value_text.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "ui/core/type_info.h"

namespace ui {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
// `c | 0x20` lowercases 'A'-'F', so 'B' gives 11; this is only meaningful for characters
// IsHexDigit accepts.
int HexValue(char c) { return IsDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10; }
bool IsIdentStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsIdentChar(char c) { return IsIdentStart(c) || IsDigit(c); }

// Decodes one UTF-8 sequence at s[i]; returns its length, or 0 when the bytes are not
// valid UTF-8 (overlong forms and surrogates included).
size_t DecodeUtf8(std::string_view s, size_t i, uint32_t& cp) {
  // Requires i < s.size(); callers loop while i is inside the text.
  auto b = static_cast<unsigned char>(s[i]);
  size_t len;
  uint32_t min;
  if (b < 0x80) {
    cp = b;
    return 1;
  } else if ((b & 0xE0) == 0xC0) {
    // The lead byte fixes the length and its payload bits; for C3 A9, cp starts as 0x03 and
    // becomes (0x03 << 6) | 0x29 = 0xE9.
    len = 2, cp = b & 0x1F, min = 0x80;
  } else if ((b & 0xF0) == 0xE0) {
    len = 3, cp = b & 0x0F, min = 0x800;
  } else if ((b & 0xF8) == 0xF0) {
    len = 4, cp = b & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text counts as invalid.
  if (i + len > s.size()) return 0;
  for (size_t k = 1; k < len; ++k) {
    auto c = static_cast<unsigned char>(s[i + k]);
    if ((c & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (c & 0x3F);
  }
  // The minimum rejects overlong forms: C0 80 decodes to 0, below 0x80, so it returns 0.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

void AppendCode(std::string& out, uint32_t cp) {
  // Code points above the 16-bit range are written as surrogate pairs, which is what
  // other readers of the format understand.
  if (cp > 0xFFFF) {
    // For U+1F600, v = 0xF600, giving #55357 (0xD83D) then #56832 (0xDE00).
    uint32_t v = cp - 0x10000;
    out += '#' + std::to_string(0xD800 + (v >> 10));
    out += '#' + std::to_string(0xDC00 + (v & 0x3FF));
  } else {
    out += '#' + std::to_string(cp);
  }
}

}  // namespace

// For 0xE9 this appends C3 A9; for 0x41 the single byte 'A'.
void AppendUtf8(std::string& out, uint32_t cp) {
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

std::string ToValidUtf8(std::string_view s) {
  std::string out;
  size_t i = 0;
  bool changed = false;
  while (i < s.size()) {
    uint32_t cp;
    size_t len = DecodeUtf8(s, i, cp);
    if (len == 0) {
      // The output is built only from the first bad byte on: the valid prefix is copied once here,
      // and valid input is returned as a plain copy of s.
      if (!changed) out.assign(s.substr(0, i));
      changed = true;
      // The stray byte becomes the Latin-1 character of its value, so a lone 0xE9 turns into C3
      // A9.
      AppendUtf8(out, static_cast<unsigned char>(s[i]));
      ++i;
      continue;
    }
    if (changed) out.append(s.substr(i, len));
    i += len;
  }
  return changed ? out : std::string(s);
}

bool HasNonAscii(std::string_view s) {
  for (char c : s) {
    if (static_cast<unsigned char>(c) >= 0x80) return true;
  }
  return false;
}

// Quotes open and close as printable and non-printable characters alternate: "a", tab, "b" gives
// 'a'#9'b'.
std::string QuoteFormString(std::string_view s) {
  if (s.empty()) return "''";
  std::string out;
  bool inQuotes = false;
  size_t i = 0;
  while (i < s.size()) {
    uint32_t cp;
    size_t len = DecodeUtf8(s, i, cp);
    if (len == 0) {
      // An invalid byte is written as its value (0xFF gives #255), which the lexer reads back as
      // code point 255.
      cp = static_cast<unsigned char>(s[i]);
      len = 1;
    }
    bool printable = cp >= 32 && cp < 127;
    if (printable != inQuotes) {
      out += '\'';
      inQuotes = printable;
    }
    if (printable) {
      out += static_cast<char>(cp);
      if (cp == '\'') out += '\'';
    } else {
      AppendCode(out, cp);
    }
    i += len;
  }
  if (inQuotes) out += '\'';
  return out;
}

// Characters are counted as code points (an invalid byte counts as one), so a piece never splits a
// UTF-8 sequence; five characters with maxPiece 2 give pieces of 2, 2 and 1, each quoted on its
// own.
std::vector<std::string> QuoteFormStringPieces(std::string_view s, size_t maxPiece) {
  std::vector<std::string> pieces;
  if (s.empty() || maxPiece == 0) {
    pieces.push_back(QuoteFormString(s));
    return pieces;
  }
  size_t start = 0, i = 0, count = 0;
  while (i < s.size()) {
    uint32_t cp;
    size_t len = DecodeUtf8(s, i, cp);
    i += len ? len : 1;
    if (++count == maxPiece) {
      pieces.push_back(QuoteFormString(s.substr(start, i - start)));
      start = i;
      count = 0;
    }
  }
  // When the length is an exact multiple of maxPiece, the loop has already pushed every piece.
  if (start < s.size()) pieces.push_back(QuoteFormString(s.substr(start)));
  return pieces;
}

namespace {
// to_chars writes a lowercase exponent ("1e+300"), turned into "1E+300".
std::string FinishFloatText(const char* buf, size_t n) {
  std::string s(buf, n);
  for (char& c : s) {
    if (c == 'e') c = 'E';
  }
  // Adding ".0" to integral text such as "1" keeps the value a Float token when the lexer reads it
  // back.
  if (s.find_first_of(".E") == std::string::npos) s += ".0";
  return s;
}
}  // namespace

std::string FormatFormFloat(double v) {
  if (std::isnan(v)) return "NaN";
  // 1E9999 is out of range for a double, so ParseFormFloat turns it back into infinity.
  if (std::isinf(v)) return v > 0 ? "1E9999" : "-1E9999";
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return FinishFloatText(buf, static_cast<size_t>(r.ptr - buf));
}

// The float overload gives the shortest digits for a float, so 0.1f is written "0.1" rather than
// the digits of its double widening.
std::string FormatFormSingle(float v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "1E9999" : "-1E9999";
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return FinishFloatText(buf, static_cast<size_t>(r.ptr - buf));
}

double ParseFormFloat(std::string_view text) {
  if (SameText(text, "NaN")) return std::numeric_limits<double>::quiet_NaN();
  std::string_view t = text;
  // from_chars does not accept a leading '+', so it is dropped here.
  if (!t.empty() && t[0] == '+') t.remove_prefix(1);
  double v = 0;
  auto r = std::from_chars(t.data(), t.data() + t.size(), v);
  // The whole text must be consumed: "1.5x" and the empty text both raise.
  if (r.ptr != t.data() + t.size() || t.empty() || (r.ec != std::errc() && r.ec != std::errc::result_out_of_range)) {
    throw rtl::EConvertError("'" + std::string(text) + "' is not a valid floating point value");
  }
  // from_chars leaves v unchanged on overflow, so the result is chosen from the text: "1E-9999"
  // gives 0.0, "-1E9999" gives negative infinity.
  if (r.ec == std::errc::result_out_of_range) {
    bool negative = t[0] == '-';
    size_t e = t.find_first_of("eE");
    bool tiny = e != std::string_view::npos && e + 1 < t.size() && t[e + 1] == '-';
    if (tiny) return negative ? -0.0 : 0.0;
    return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
  }
  return v;
}

// The result is the value times 10000: "12.34" pushes 1, 2, 3, 4 (1234, decimals 2), then two
// zeros, giving 123400.
int64_t ParseFormCurrency(std::string_view text) {
  auto fail = [&]() -> int64_t {
    throw rtl::EConvertError("'" + std::string(text) + "' is not a valid currency value");
  };
  std::string_view t = text;
  bool negative = false;
  if (!t.empty() && (t[0] == '-' || t[0] == '+')) {
    negative = t[0] == '-';
    t.remove_prefix(1);
  }
  uint64_t scaled = 0;
  int decimals = -1;
  bool anyDigit = false;
  auto push = [&](unsigned digit) {
    // The overflow built-ins keep the accumulation exact; fail() throws rather than returning.
    if (__builtin_mul_overflow(scaled, uint64_t{10}, &scaled) || __builtin_add_overflow(scaled, digit, &scaled)) fail();
  };
  for (char c : t) {
    // Only the first '.' starts the decimals; a second one is a non-digit and fails. "1." gives
    // 10000 and ".5" gives 5000.
    if (c == '.' && decimals < 0) {
      decimals = 0;
      continue;
    }
    if (!IsDigit(c)) return fail();
    anyDigit = true;
    if (decimals >= 0) {
      if (decimals == 4) {
        // Digits beyond the fourth decimal are allowed only as zeros: "1.00000" passes, "1.00001"
        // fails.
        if (c != '0') return fail();  // more than four significant decimals
        continue;
      }
      ++decimals;
    }
    push(static_cast<unsigned>(c - '0'));
  }
  if (!anyDigit) return fail();
  for (int d = decimals < 0 ? 0 : decimals; d < 4; ++d) push(0);
  // A negative value may reach 2^63 in magnitude, which is the minimum int64_t.
  uint64_t limit = static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) + (negative ? 1 : 0);
  if (scaled > limit) return fail();
  // Negating in unsigned arithmetic reaches the minimum int64_t without signed overflow.
  return negative ? static_cast<int64_t>(uint64_t{0} - scaled) : static_cast<int64_t>(scaled);
}

std::string FormatFormCurrency(int64_t scaled) {
  bool negative = scaled < 0;
  // Unsigned negation keeps the minimum int64_t representable as a magnitude.
  auto mag = negative ? static_cast<uint64_t>(0) - static_cast<uint64_t>(scaled) : static_cast<uint64_t>(scaled);
  std::string s = std::to_string(mag / 10000);
  uint64_t frac = mag % 10000;
  std::string f = std::to_string(frac);
  // The fraction is padded to four digits and trailing zeros trimmed down to one digit: 123400
  // gives "12.34", 0 gives "0.0", -5000 gives "-0.5".
  f.insert(0, 4 - f.size(), '0');
  while (f.size() > 1 && f.back() == '0') f.pop_back();
  return (negative ? "-" : "") + s + "." + f;
}

// The first token is read at once, so Kind() is valid right after construction and a bad first
// token raises from the constructor.
TTextLexer::TTextLexer(std::string_view text) : src_(text) { Next(); }

char TTextLexer::Peek(size_t ahead) const {
  return pos_ + ahead < src_.size() ? src_[pos_ + ahead] : '\0';
}

// Only white-space skipping calls Advance, so only it tracks lines; tokens advance pos_ directly
// because none of them can contain a newline.
void TTextLexer::Advance() {
  if (pos_ < src_.size() && src_[pos_] == '\n') {
    ++curLine_;
    lineStart_ = pos_ + 1;
  }
  ++pos_;
}

bool TTextLexer::IsSymbol(std::string_view name) const {
  return kind_ == TTextToken::Symbol && SameText(text_, name);
}

// The reported place is the current token's start, not the scan position.
void TTextLexer::Error(const std::string& message) const { throw EFormTextError(message, line_, column_); }

std::string TTextLexer::Describe() const {
  switch (kind_) {
    case TTextToken::End: return "end of text";
    case TTextToken::String: return "string";
    case TTextToken::Integer:
    case TTextToken::Float: return "number " + text_;
    default: return "'" + text_ + "'";
  }
}

void TTextLexer::Expect(char c, const char* what) {
  // For example "')' expected but end of text found".
  if (!IsChar(c)) Error(std::string(what ? what : std::string("'") + c + "'") + " expected but " + Describe() + " found");
}

std::string TTextLexer::ExpectSymbol(const char* what) {
  if (kind_ != TTextToken::Symbol) Error(std::string(what) + " expected but " + Describe() + " found");
  return text_;
}

void TTextLexer::Next() {
  while (pos_ < src_.size()) {
    char c = src_[pos_];
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      Advance();
    } else {
      break;
    }
  }
  // Position and line are recorded before scanning, so errors raised inside ScanNumber or
  // ScanString point at the token's start.
  start_ = pos_;
  line_ = curLine_;
  column_ = static_cast<int>(pos_ - lineStart_) + 1;
  text_.clear();
  suffix_ = 0;
  int_ = 0;
  if (pos_ >= src_.size()) {
    kind_ = TTextToken::End;
    return;
  }
  char c = src_[pos_];
  if (IsIdentStart(c)) {
    while (IsIdentChar(Peek())) text_ += src_[pos_++];
    kind_ = TTextToken::Symbol;
  } else if (IsDigit(c) || c == '$' || (c == '-' && (IsDigit(Peek(1)) || Peek(1) == '$'))) {
    ScanNumber();
  } else if (c == '\'' || c == '#') {
    ScanString();
  } else if (std::strchr("=:.,()[]<>{}+", c) != nullptr && c != '\0') {
    text_ = c;
    ++pos_;
    kind_ = TTextToken::Char;
  } else {
    // Printable characters are shown quoted, control bytes as #N (byte 1 gives "#1").
    Error("Invalid character " + (static_cast<unsigned char>(c) >= 32 && c != 127 ? std::string("'") + c + "'" : "#" + std::to_string(static_cast<unsigned char>(c))));
  }
}

void TTextLexer::ScanNumber() {
  bool negative = false;
  if (Peek() == '-') {
    negative = true;
    text_ += src_[pos_++];
  }
  // Hex numbers take up to 16 digits as a 64-bit pattern, so $FFFFFFFFFFFFFFFF gives -1; "-$10"
  // gives -16, and the text is set to the decimal form.
  if (Peek() == '$') {
    ++pos_;
    uint64_t v = 0;
    int digits = 0;
    while (IsHexDigit(Peek())) {
      if (++digits > 16) Error("Hexadecimal number too long");
      v = (v << 4) | static_cast<uint64_t>(HexValue(src_[pos_++]));
    }
    if (digits == 0) Error("Invalid hexadecimal number");
    if (IsIdentChar(Peek())) Error("Invalid number");
    int_ = static_cast<int64_t>(negative ? uint64_t{0} - v : v);
    text_ = std::to_string(int_);
    kind_ = TTextToken::Integer;
    return;
  }
  while (IsDigit(Peek())) text_ += src_[pos_++];
  bool isFloat = false;
  // A '.' belongs to the number only before a digit, so "1." is Integer 1 followed by Char '.'.
  if (Peek() == '.' && IsDigit(Peek(1))) {
    isFloat = true;
    text_ += src_[pos_++];
    while (IsDigit(Peek())) text_ += src_[pos_++];
  }
  if ((Peek() == 'e' || Peek() == 'E') &&
      (IsDigit(Peek(1)) || ((Peek(1) == '+' || Peek(1) == '-') && IsDigit(Peek(2))))) {
    isFloat = true;
    text_ += 'E';
    ++pos_;
    if (Peek() == '+' || Peek() == '-') text_ += src_[pos_++];
    while (IsDigit(Peek())) text_ += src_[pos_++];
  }
  // `| 0x20` folds 'S', 'C' and 'D'; the suffix is left out of the text but makes even "12c" a
  // Float token.
  char s = static_cast<char>(Peek() | 0x20);
  if ((s == 's' || s == 'c' || s == 'd') && !IsIdentChar(Peek(1))) {
    suffix_ = s;
    isFloat = true;
    ++pos_;
  }
  // A letter or digit right after a number raises, as in "12px".
  if (IsIdentChar(Peek())) Error("Invalid number");
  if (isFloat) {
    kind_ = TTextToken::Float;
    return;
  }
  kind_ = TTextToken::Integer;
  // The '-' is already in text_, so "-9223372036854775808" fits, while larger decimal magnitudes
  // raise.
  auto r = std::from_chars(text_.data(), text_.data() + text_.size(), int_);
  if (r.ec != std::errc()) Error("Integer " + text_ + " out of range");
}

void TTextLexer::ScanString() {
  // Quoted pieces and #codes written with nothing between them form one String token, as in
  // 'It''s'#13#10'ok'.
  uint32_t pendingHigh = 0;  // a high surrogate waiting for its low half
  auto flushHigh = [&]() {
    if (pendingHigh) Error("Invalid character code #" + std::to_string(pendingHigh));
  };
  while (Peek() == '\'' || Peek() == '#') {
    if (Peek() == '\'') {
      flushHigh();
      ++pos_;
      std::string piece;
      for (;;) {
        // A quoted piece must end on its line; longer texts are split into pieces joined with +.
        if (pos_ >= src_.size() || src_[pos_] == '\n' || src_[pos_] == '\r') Error("Unterminated string");
        char c = src_[pos_++];
        if (c == '\'') {
          if (Peek() != '\'') break;
          ++pos_;
        }
        piece += c;
      }
      // Each quoted piece is repaired separately, so stray bytes in it are read as Latin-1.
      text_ += ToValidUtf8(piece);
    } else {
      ++pos_;
      uint64_t code = 0;
      int digits = 0;
      if (Peek() == '$') {
        ++pos_;
        while (IsHexDigit(Peek())) {
          code = code * 16 + static_cast<uint64_t>(HexValue(src_[pos_++]));
          // The digit cap stops the loop before code can overflow uint64_t.
          if (++digits > 8) break;
        }
      } else {
        while (IsDigit(Peek())) {
          code = code * 10 + static_cast<uint64_t>(src_[pos_++] - '0');
          if (++digits > 9) break;
        }
      }
      if (digits == 0 || code > 0x10FFFF) Error("Invalid character code");
      auto cp = static_cast<uint32_t>(code);
      // A high surrogate is held until the next #code; a quoted piece, a non-surrogate code or the
      // end of the run in between raises.
      if (cp >= 0xD800 && cp <= 0xDBFF) {
        flushHigh();
        pendingHigh = cp;
        continue;
      }
      if (cp >= 0xDC00 && cp <= 0xDFFF) {
        if (!pendingHigh) Error("Invalid character code #" + std::to_string(cp));
        // #55357#56832 gives (0x3D << 10) + 0x200 + 0x10000 = 0x1F600.
        cp = 0x10000 + ((pendingHigh - 0xD800) << 10) + (cp - 0xDC00);
        pendingHigh = 0;
      } else {
        flushHigh();
      }
      AppendUtf8(text_, cp);
    }
  }
  flushHigh();
  kind_ = TTextToken::String;
}

// Called with '{' as the current token and pos_ just past it; the hex is scanned directly instead
// of through Next.
std::vector<uint8_t> TTextLexer::ReadHexBinary() {
  std::vector<uint8_t> out;
  for (;;) {
    while (pos_ < src_.size() && (src_[pos_] == ' ' || src_[pos_] == '\t' || src_[pos_] == '\r' || src_[pos_] == '\n')) {
      Advance();
    }
    if (pos_ >= src_.size()) {
      // Error reports line_ and column_, which still point at the '{', so they are moved to the
      // failing place first.
      line_ = curLine_;
      column_ = static_cast<int>(pos_ - lineStart_) + 1;
      Error("Unterminated binary data");
    }
    if (src_[pos_] == '}') break;
    if (!IsHexDigit(Peek()) || !IsHexDigit(Peek(1))) {
      line_ = curLine_;
      column_ = static_cast<int>(pos_ - lineStart_) + 1;
      Error("Invalid binary data");
    }
    // Each byte is one pair of hex digits ("0A" gives 10), so an odd digit count raises.
    out.push_back(static_cast<uint8_t>(HexValue(src_[pos_]) * 16 + HexValue(src_[pos_ + 1])));
    pos_ += 2;
  }
  // Next reads the '}' as a Char token, leaving it as the current token.
  Next();  // the closing brace
  return out;
}

}  // namespace ui
