// Wrapping long runs without a blank (base64 data, a long URL, a row of one
// character): the view layout cuts such runs into items of their own to stay
// linear, and the lines must break exactly where Pango breaks the uncut text.
#include <gtest/gtest.h>

#include <pango/pangocairo.h>

#include <string>
#include <vector>

#include "ui/graphics/text_layout.h"
#include "ui/richtext/utf8.h"
#include "ui/text/text_view_layout.h"

namespace ui::testing {
namespace {

std::string Repeat(const std::string& piece, size_t times) {
  std::string out;
  for (size_t i = 0; i < times; ++i) out += piece;
  return out;
}

// Line starts (code points) of text as Pango lays it out by itself, uncut.
std::vector<size_t> PangoLineStarts(const std::string& text, const PangoFontDescription* font, int width) {
  PangoLayout* layout = pango_layout_new(SharedTextContext());
  pango_layout_set_font_description(layout, font);
  pango_layout_set_single_paragraph_mode(layout, TRUE);
  pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
  pango_layout_set_width(layout, width * PANGO_SCALE);
  pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
  std::vector<size_t> starts;
  for (GSList* l = pango_layout_get_lines_readonly(layout); l; l = l->next) {
    auto* line = static_cast<PangoLayoutLine*>(l->data);
    starts.push_back(utf8::Length(std::string_view(text).substr(0, static_cast<size_t>(line->start_index))));
  }
  g_object_unref(layout);
  return starts;
}

struct LongRunCase {
  const char* name;
  std::string text;
};

void PrintTo(const LongRunCase& c, std::ostream* os) { *os << c.name; }

class LongRunLayoutTest : public ::testing::TestWithParam<LongRunCase> {};

TEST_P(LongRunLayoutTest, WrapsWhereTheUncutTextWraps) {
  const std::string& text = GetParam().text;
  PangoFontDescription* font = pango_font_description_from_string("Sans 10");
  constexpr int kWidth = 180;
  const std::vector<size_t> expected = PangoLineStarts(text, font, kWidth);

  TTextViewLayout layout;
  std::vector<TLayoutParagraph> paras(1);
  paras[0].text = text;
  layout.Build(std::move(paras), kWidth, kWidth, font);
  ASSERT_GT(expected.size(), 3u) << "the case must wrap several times";
  ASSERT_EQ(layout.LineCount(), static_cast<int>(expected.size()));
  for (int i = 0; i < layout.LineCount(); ++i) {
    EXPECT_EQ(layout.LineStart(i), expected[static_cast<size_t>(i)]) << "line " << i;
    // Each position maps back to the line that shows it.
    EXPECT_EQ(layout.LineOfPos(layout.LineStart(i)), i);
  }
  EXPECT_EQ(layout.Length(), utf8::Length(text));
  pango_font_description_free(font);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, LongRunLayoutTest,
    ::testing::Values(
        LongRunCase{"OneCharacter", std::string(3000, '#')},
        LongRunCase{"Base64", Repeat("QmFzZTY0IGRhdGEgd2l0aG91dCBibGFua3M+/", 80)},
        LongRunCase{"UrlThenWords", "https://example.org/" + std::string(1500, 'a') + Repeat(" some words", 40)},
        // Two-byte characters: positions are code points, not bytes.
        LongRunCase{"Accented", Repeat("\xC3\xA9", 1800)},
        // A combining accent on every letter: a cut never separates the two.
        LongRunCase{"CombiningMarks", Repeat("e\xCC\x81", 1200)},
        LongRunCase{"WordsOnly", Repeat("short words wrap as before ", 60)}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ui::testing
