// The text syntax of form-file values: tokens, string quoting, numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ui/core/value_text.h"

namespace {

using ui::TTextToken;

// The lexer is already on the first token after construction, and each Next() moves one token on.
// The expected list is compared pair by pair, so a dropped or split token shifts every later
// check. Newlines and spaces are skipped. A leading minus joins the integer ("-8"). A $-prefixed
// hex literal comes back as decimal text. A float's trailing letter is kept out of Text().
// Adjacent quoted pieces and #codes merge into one String token, with the doubled quote reduced to
// one.
TEST(TextLexer, TokensOfAFormLine) {
  ui::TTextLexer lex("object A1: TFoo\n  Left = -8 Big = $7FFFFFFFFFFFFFFF F = 1.5E-3s 'a''b'#65#$42 + [x, y] { }\n");
  struct Tok {
    TTextToken kind;
    const char* text;
  } expected[] = {
      {TTextToken::Symbol, "object"}, {TTextToken::Symbol, "A1"},   {TTextToken::Char, ":"},
      {TTextToken::Symbol, "TFoo"},   {TTextToken::Symbol, "Left"}, {TTextToken::Char, "="},
      {TTextToken::Integer, "-8"},    {TTextToken::Symbol, "Big"},  {TTextToken::Char, "="},
      {TTextToken::Integer, "9223372036854775807"},                 {TTextToken::Symbol, "F"},
      {TTextToken::Char, "="},        {TTextToken::Float, "1.5E-3"}, {TTextToken::String, "a'bAB"},
      {TTextToken::Char, "+"},        {TTextToken::Char, "["},      {TTextToken::Symbol, "x"},
      {TTextToken::Char, ","},        {TTextToken::Symbol, "y"},    {TTextToken::Char, "]"},
      {TTextToken::Char, "{"},        {TTextToken::Char, "}"},      {TTextToken::End, ""},
  };
  // Next() is called once more after End is matched, so advancing past End must not throw.
  for (const Tok& t : expected) {
    SCOPED_TRACE(t.text);
    EXPECT_EQ(lex.Kind(), t.kind);
    EXPECT_EQ(lex.Text(), t.text);
    // "1.5E-3s" shows the suffix letter is held apart from the number's text and read through
    // FloatSuffix().
    if (lex.Kind() == TTextToken::Float) {
      EXPECT_EQ(lex.FloatSuffix(), 's');
    }
    lex.Next();
  }
  EXPECT_EQ(lex.Line(), 3);
}

TEST(TextLexer, ErrorsCarryLineAndColumn) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"x = 'abc\n'", "Line 1, column 5: Unterminated string"},
      {"\n  12abc", "Line 2, column 3: Invalid number"},
      {"99999999999999999999", "Line 1, column 1: Integer 99999999999999999999 out of range"},
      {"#1114112", "Line 1, column 1: Invalid character code"},
      {"#56320", "Line 1, column 1: Invalid character code #56320"},
      {"#55357'x'", "Line 1, column 1: Invalid character code #55357"},
      {"a ; b", "Line 1, column 3: Invalid character ';'"},
  };
  // An error may come from the constructor or from any later Next(), so the whole input is lexed
  // to End inside the try. Reaching End without an exception counts as a failure.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      ui::TTextLexer lex(c.text);
      while (lex.Kind() != TTextToken::End) lex.Next();
      ADD_FAILURE() << "accepted";
    } catch (const ui::EFormTextError& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
}

// ReadHexBinary is called while on '{'. It reads digit pairs across spaces and line breaks and
// stops with '}' as the current token, which the caller must step past. An odd digit count or a
// missing '}' throws.
TEST(TextLexer, HexBinaryBlocks) {
  ui::TTextLexer lex("{ 0A0b\n  FF } end");
  ASSERT_TRUE(lex.IsChar('{'));
  EXPECT_EQ(lex.ReadHexBinary(), (std::vector<uint8_t>{0x0A, 0x0B, 0xFF}));
  ASSERT_TRUE(lex.IsChar('}'));
  lex.Next();
  // The source says "end", so symbol matching ignores case.
  EXPECT_TRUE(lex.IsSymbol("END"));
  ui::TTextLexer bad("{ 0A0 }");
  EXPECT_THROW(bad.ReadHexBinary(), ui::EFormTextError);
  ui::TTextLexer open("{ 0A");
  EXPECT_THROW(open.ReadHexBinary(), ui::EFormTextError);
}

// Each value is quoted, and the quoted text is lexed back, so the two directions must agree.
// Printable runs go inside quotes with ' doubled. Control characters and non-ASCII characters go
// outside as #decimal codes. An empty value is '', and a code beyond 16 bits becomes two codes.
TEST(FormStrings, QuotingRoundTripsThroughTheLexer) {
  const struct {
    const char* value;
    const char* quoted;
  } cases[] = {
      {"", "''"},
      {"plain", "'plain'"},
      {"It's", "'It''s'"},
      {"a\r\nb", "'a'#13#10'b'"},
      {"\t", "#9"},
      {"caf\xC3\xA9", "'caf'#233"},
      {"\xE2\x82\xAC 5", "#8364' 5'"},
      {"\xF0\x9F\x98\x80", "#55357#56832"},  // beyond 16 bits: a surrogate pair
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.quoted);
    EXPECT_EQ(ui::QuoteFormString(c.value), c.quoted);
    ui::TTextLexer lex(c.quoted);
    EXPECT_EQ(lex.Kind(), TTextToken::String);
    EXPECT_EQ(lex.Text(), c.value);
  }
  // Bytes that are not UTF-8 (older ANSI form files) read as Latin-1 characters.
  ui::TTextLexer latin1("'caf\xE9'");
  // The lone byte \xE9 is not valid UTF-8, so it is taken as a Latin-1 code and re-encoded as two
  // UTF-8 bytes.
  EXPECT_EQ(latin1.Text(), "caf\xC3\xA9");
  // Only the invalid \xFF is converted; the valid sequence after it is left as it is.
  EXPECT_EQ(ui::ToValidUtf8("a\xFF\xC3\xA9"), "a\xC3\xBF\xC3\xA9");
  // 130 characters at 64 per piece give 64 + 64 + 2, so the limit counts the value's characters,
  // not the added quotes.
  auto pieces = ui::QuoteFormStringPieces(std::string(130, 'x'), 64);
  ASSERT_EQ(pieces.size(), 3u);
  EXPECT_EQ(pieces[2], "'xx'");
}

// Formatting then parsing must return the identical double, including 0.1, 1/3 and 5e-324.
TEST(FormNumbers, FloatsReadBackExactly) {
  const double values[] = {0.0, 1.0, -2.5, 0.1, 1.0 / 3, 1e300, 5e-324, -1e-20, 123456789.125};
  for (double v : values) {
    std::string s = ui::FormatFormFloat(v);
    SCOPED_TRACE(s);
    // The output always holds '.' or 'E' so that the lexer reads it as Float, not Integer; this is
    // why 1.0 is written "1.0".
    EXPECT_NE(s.find_first_of(".E"), std::string::npos);
    EXPECT_EQ(ui::ParseFormFloat(s), v);
    ui::TTextLexer lex(s);
    EXPECT_EQ(lex.Kind(), TTextToken::Float);
  }
  EXPECT_EQ(ui::FormatFormFloat(1.0), "1.0");
  // Large magnitudes switch to exponent form with an explicit sign.
  EXPECT_EQ(ui::FormatFormFloat(1e20), "1E+20");
  EXPECT_TRUE(std::isinf(ui::ParseFormFloat(ui::FormatFormFloat(std::numeric_limits<double>::infinity()))));
  EXPECT_TRUE(std::isnan(ui::ParseFormFloat(ui::FormatFormFloat(std::nan("")))));
  // Trailing characters make parsing fail rather than stop at a valid prefix.
  EXPECT_THROW(ui::ParseFormFloat("1.5x"), rtl::EConvertError);
}

// Currency is a signed 64-bit count of ten-thousandths: "12.3456" gives 123456 and "-0.5" gives
// -5000. Formatting drops trailing zeros but keeps one decimal, so "1.50000" becomes "1.5" and
// zero becomes "0.0".
TEST(FormNumbers, CurrencyIsExact) {
  const struct {
    const char* text;
    int64_t scaled;
    const char* formatted;
  } cases[] = {
      {"0", 0, "0.0"},
      {"12.3456", 123456, "12.3456"},
      {"-0.5", -5000, "-0.5"},
      {"922337203685477.5807", INT64_MAX, "922337203685477.5807"},
      {"-922337203685477.5808", INT64_MIN, "-922337203685477.5808"},
      {"1.50000", 15000, "1.5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ui::ParseFormCurrency(c.text), c.scaled);
    EXPECT_EQ(ui::FormatFormCurrency(c.scaled), c.formatted);
  }
  // The rejected inputs are an empty string, a lone sign, a fifth decimal digit (there is no
  // rounding), one past INT64_MAX, exponent notation and a doubled point.
  for (const char* bad : {"", "-", "1.23456", "922337203685477.5808", "1e5", "1..2"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(ui::ParseFormCurrency(bad), rtl::EConvertError);
  }
}

}  // namespace
