// The text encoding and the converter: exact text, syntax errors with positions,
// conversion without registered classes.
#include <gtest/gtest.h>

#include "ui/streaming/form_convert.h"
#include "ui/core/value_text.h"

namespace {

// Converts the whole byte vector back to text.
std::string ToText(const std::vector<uint8_t>& b) { return ui::BinaryFormToText(b); }

// The input must already be in the converter's exact layout, because both checks compare for
// equality. Text to binary to text must give the same string, and converting that text again must
// give the same bytes.
TEST(FormConvert, TextOfEveryValueKindRoundTripsWithoutClasses) {
  // Classes unknown to this process: conversion is syntactic.
  const std::string text =
      "object Form1: TUnknownForm\n"
      "  Left = -8\n"
      "  Big = 4294967296\n"
      "  Caption = 'It''s'#13#10'ok'\n"
      "  Ratio = 0.1\n"
      "  Scale = 2.5s\n"
      "  Price = 12.3456c\n"
      "  Stamp = 45000.5d\n"
      "  Visible = False\n"
      "  Shown = True\n"
      "  Ref = nil\n"
      "  Align = alClient\n"
      "  Other = Form2.Table1\n"
      "  Options = [dgEditing, dgTitles]\n"
      "  Empty = []\n"
      "  Font.Name = 'Arial'\n"
      "  Hints.Strings = (\n"
      "    'First'\n"
      "    'Prior')\n"
      "  Nested = (\n"
      "    1\n"
      "    (\n"
      "      'a')\n"
      "    ())\n"
      "  Columns = <\n"
      "    item\n"
      "      Title = 'Name'\n"
      "    end\n"
      "    item [3]\n"
      "    end>\n"
      "  NoItems = <>\n"
      "  Data = {\n"
      "    0A0B0C}\n"
      "  Unicode = 'caf'#233' '#8364\n"
      "  inline Frame1: TFrame1\n"
      "  end\n"
      "  inherited Panel1: TPanel [2]\n"
      "    object TTimer\n"
      "    end\n"
      "  end\n"
      "end\n";
  // The class names in the text are not registered, so this succeeds only if conversion never
  // looks classes up.
  std::vector<uint8_t> binary = ui::TextFormToBinary(text);
  EXPECT_EQ(ToText(binary), text);
  EXPECT_EQ(ui::TextFormToBinary(ToText(binary)), binary);
}

TEST(FormConvert, LongStringsAndBinaryDataAreSplitIntoShortLines) {
  // The expected output cuts 150 characters into 64 + 64 + 22 and joins the pieces with "' +".
  std::string longText(150, 'x');
  // Bytes 0..69 print 32 per line: two lines of 64 hex digits, then 40..45 on the last line.
  std::vector<uint8_t> data(70);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i);
  std::string text = "object A: TA\n  S = '" + longText + "'\n  D = {";
  static const char hex[] = "0123456789ABCDEF";
  // Writes each byte as two uppercase hex digits, high nibble first.
  for (uint8_t b : data) text += std::string{hex[b >> 4], hex[b & 15]};
  text += "}\nend\n";
  std::string out = ToText(ui::TextFormToBinary(text));
  EXPECT_EQ(out,
            "object A: TA\n"
            "  S = '" + std::string(64, 'x') + "' +\n"
            "    '" + std::string(64, 'x') + "' +\n"
            "    '" + std::string(22, 'x') + "'\n"
            "  D = {\n"
            "    000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F\n"
            "    202122232425262728292A2B2C2D2E2F303132333435363738393A3B3C3D3E3F\n"
            "    404142434445}\n"
            "end\n");
}

TEST(FormConvert, TextSyntaxErrorsNameLineAndColumn) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"", "Line 1, column 1: 'object' expected but end of text found"},
      {"obj A: TA\nend\n", "Line 1, column 1: 'object' expected but 'obj' found"},
      {"object A: TA\n  X = 1\n", "Line 3, column 1: 'end' expected but end of text found"},
      {"object A: TA\n  X 1\nend\n", "Line 2, column 5: '=' expected but number 1 found"},
      {"object A: TA\n  X = [a b]\nend\n", "Line 2, column 10: ']' expected but 'b' found"},
      {"object A: TA\n  X = [a,]\nend\n", "Line 2, column 10: Set member expected but ']' found"},
      {"object A: TA\n  X = <thing end>\nend\n", "Line 2, column 8: 'item' expected but 'thing' found"},
      {"object A: TA\n  X = {0G}\nend\n", "Line 2, column 8: Invalid binary data"},
      {"object A: TA\n  X = 'a' + 1\nend\n", "Line 2, column 13: String expected but number 1 found"},
      {"object A: TA\n  X = 1.23456c\nend\n", "Line 2, column 7: '1.23456' is not a valid currency value"},
      {"object A: TA\nend\nend\n", "Line 3, column 1: End of text expected but 'end' found"},
      {"object A: TA\n  object B: TB\n  X = 1\nend\n", "Line 5, column 1: 'end' expected but end of text found"},
  };
  // SCOPED_TRACE labels each failure with the input text that produced it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      ui::TextFormToBinary(c.text);
      ADD_FAILURE() << "accepted";
    } catch (const ui::EFormTextError& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
  // 500 nested parentheses must be rejected with the converter's own syntax error.
  std::string deep = "object A: TA\n  X = " + std::string(500, '(') + std::string(500, ')') + "\nend\n";
  EXPECT_THROW(ui::TextFormToBinary(deep), ui::EFormTextError);
}

TEST(FormConvert, BinaryErrorsNameTheOffset) {
  auto bin = [](std::initializer_list<uint8_t> tail) {
    // The common head is the 4-byte signature, the length-prefixed class name "TA" and the
    // length-prefixed name "A". That is 9 bytes, so each tail starts at offset 9. For example, the
    // unknown tag 42 sits at 9 + 2 = 11.
    std::vector<uint8_t> b = {'T', 'P', 'F', '0', 2, 'T', 'A', 1, 'A'};
    b.insert(b.end(), tail);
    return b;
  };
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* message;
  } cases[] = {
      {"truncated name", bin({5, 'L', 'e'}), "Offset 9: Unexpected end of form stream"},
      {"unknown tag", bin({1, 'X', 42, 0, 0}), "Offset 11: Invalid value type 42"},
      {"bad property name", bin({2, 'X', ' ', 2, 1, 0, 0}), "Offset 9: Invalid property name 'X '"},
      {"bad identifier", bin({1, 'X', 7, 1, '-', 0, 0}), "Offset 12: Invalid identifier '-'"},
      {"list end missing", bin({1, 'X', 1, 2, 1}), "Offset 12: Unexpected end of form stream"},
      {"huge binary length", bin({1, 'X', 10, 0xFF, 0xFF, 0xFF, 0x7F, 1, 2}), "Offset 11: Unexpected end of form stream"},
      {"collection item without list", bin({1, 'X', 14, 6, 0, 0, 0}), "Offset 12: List expected in collection item"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      ui::BinaryFormToText(c.bytes);
      ADD_FAILURE() << "accepted";
    } catch (const ui::EFormBinaryError& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
  // Input shorter than the signature gives rtl::EReadError, which need not carry an offset.
  EXPECT_THROW(ui::BinaryFormToText(std::vector<uint8_t>{'T', 'P', 'F'}), rtl::EReadError);
}

TEST(FormConvert, StreamsAreLeftAfterTheForm) {
  // The same form is written twice in a row to test that reading stops exactly at the end of the
  // first.
  std::vector<uint8_t> one = ui::TextFormToBinary("object A: TA\nend\n");
  rtl::TMemoryStream in;
  in.WriteBuffer(one.data(), static_cast<int64_t>(one.size()));
  in.WriteBuffer(one.data(), static_cast<int64_t>(one.size()));
  in.SetPosition(0);
  rtl::TMemoryStream out;
  ui::ObjectBinaryToText(in, out);
  // The stream position must equal the length of one form, so the next call starts at the second
  // copy.
  EXPECT_EQ(in.Position(), static_cast<int64_t>(one.size()));
  // The second conversion appends to the same output stream, giving both texts one after the
  // other.
  ui::ObjectBinaryToText(in, out);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.Memory()), static_cast<size_t>(out.Size())),
            "object A: TA\nend\nobject A: TA\nend\n");
}

}  // namespace
