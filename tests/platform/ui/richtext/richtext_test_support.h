// Helpers shared by the rich-text tests: fixture files, readable printing of the
// model's values in failure messages, and the attributes of a stretch of text.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>

#include "ui/richtext/rich_document.h"
#include "ui/richtext/utf8.h"
#include "support/fixtures.h"

namespace ui {

inline void PrintTo(const TCharFormat& f, std::ostream* os) {
  *os << "{'" << f.Name << "' " << f.SizeHalfPoints << "hp" << (f.Bold ? " b" : "")
      << (f.Italic ? " i" : "") << (f.Underline ? " ul" : "") << (f.StrikeOut ? " strike" : "")
      << (f.Protected ? " protect" : "");
  if (f.Color) *os << " cf(" << +f.Color->R << "," << +f.Color->G << "," << +f.Color->B << ")";
  if (f.Highlight) {
    *os << " hl(" << +f.Highlight->R << "," << +f.Highlight->G << "," << +f.Highlight->B << ")";
  }
  *os << "}";
}

inline void PrintTo(const TParaFormat& f, std::ostream* os) {
  *os << "{align " << f.Alignment << " li " << f.LeftIndent << " ri " << f.RightIndent << " fi "
      << f.FirstIndent << (f.Numbering == nsBullet ? " bullet" : "") << "}";
}

inline void PrintTo(const TRichParagraph& p, std::ostream* os) {
  PrintTo(p.Format, os);
  for (const auto& run : p.Runs) {
    *os << " [\"" << run.Text << "\" ";
    PrintTo(run.Format, os);
    *os << "]";
  }
  *os << "\n";
}

}  // namespace ui

namespace richtext_test {

// The folder of the RTF fixtures.
inline std::filesystem::path RtfFixtureDir() { return korvane::testsupport::FixtureDir() / "rtf"; }

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in.good()) << "cannot open " << path;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Where the first occurrence of text is in paragraph p: its position and length in
// characters. "word: [red]" names the "red" that follows "word: ".
inline std::pair<size_t, size_t> Find(const ui::TRichDocument& doc, int p, std::string_view text) {
  std::string_view context = text;
  size_t before = 0;
  const size_t open = text.find('[');
  const size_t close = text.find(']');
  std::string whole(text);
  if (open != std::string_view::npos && close != std::string_view::npos && open < close) {
    whole = std::string(text.substr(0, open)) + std::string(text.substr(open + 1, close - open - 1)) +
            std::string(text.substr(close + 1));
    before = ui::utf8::Length(text.substr(0, open));
    context = text.substr(open + 1, close - open - 1);
  }
  const std::string paraText = doc.Paragraph(p).Text();
  const size_t byte = paraText.find(whole);
  EXPECT_NE(byte, std::string::npos) << "\"" << whole << "\" not in paragraph " << p << ": \""
                                     << paraText << "\"";
  if (byte == std::string::npos) return {0, 0};
  const size_t start = doc.ParagraphStart(p) +
                       ui::utf8::Length(std::string_view(paraText).substr(0, byte)) + before;
  return {start, ui::utf8::Length(context)};
}

// The attributes of every character of a stretch of text (see Find); adds a
// failure when they are not the same for all its characters.
inline ui::TCharFormat FormatOfText(const ui::TRichDocument& doc, int p, std::string_view text) {
  ui::TCharFormat format;
  const auto [start, length] = Find(doc, p, text);
  const ui::TCharAttributes shared = doc.GetCharFormat(start, length, format);
  EXPECT_EQ(shared, ui::kAllCharAttributes) << "mixed attributes in \"" << text << "\"";
  return format;
}

}  // namespace richtext_test
