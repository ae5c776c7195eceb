// The RTF reader: the shared documents from real writers (text and formatting
// runs), escapes and code pages, destinations, and malformed input.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "richtext_test_support.h"
#include "ui/richtext/rtf_reader.h"

namespace ui {
namespace {

using richtext_test::FormatOfText;
using richtext_test::ReadFile;
using richtext_test::RtfFixtureDir;

// LoadRtf's exceptions pass straight through to the caller, which the error tests below rely on to
// catch ERichTextError.
TRichDocument Load(std::string_view rtf, const TRtfReadOptions& options = {}) {
  TRichDocument doc;
  LoadRtf(doc, rtf, options);
  return doc;
}

// If ReadFile cannot open the fixture, it adds a failure and returns empty text, and Load then
// throws because the input does not start with {\rtf (see the "empty" malformed case).
TRichDocument LoadFixture(const char* name) {
  return Load(ReadFile(RtfFixtureDir() / name));
}

// ---- documents written by real RTF writers --------------------------------

TEST(RtfReaderFixtures, EveryDocumentReadsAsItsExpectedPlainText) {
  // Counts the documents actually compared, so a folder with no .rtf files fails the final check
  // instead of passing with nothing tested.
  int checked = 0;
  for (const auto& entry : std::filesystem::directory_iterator(RtfFixtureDir())) {
    // Only .rtf files are inputs; their .expected.txt companions and any other files in the folder
    // are passed over.
    if (entry.path().extension() != ".rtf") continue;
    std::filesystem::path expected = entry.path();
    // replace_extension swaps only the last extension, so "x.rtf" pairs with "x.expected.txt".
    expected.replace_extension(".expected.txt");
    ASSERT_TRUE(std::filesystem::exists(expected)) << expected;
    const TRichDocument doc = Load(ReadFile(entry.path()));
    // The comparison is byte for byte, so the expected file must match GetText exactly, including
    // its line ends and any trailing newline.
    EXPECT_EQ(doc.GetText(), ReadFile(expected)) << entry.path();
    ++checked;
  }
  // Fewer than two compared documents fails the test, even when every one of them matched.
  EXPECT_GE(checked, 2) << "no RTF fixtures found in " << RtfFixtureDir();
}

// One row of the run table below. A row names a stretch of text in one paragraph of one fixture
// and gives the attributes it must have. An empty optional skips that check. Rows are filled
// positionally, so their values must follow this field order.
struct RunExpectation {
  const char* file;
  int paragraph;
  const char* text;  // the run, or a stretch inside it; "context [run]" picks one
  std::optional<std::string> font;
  std::optional<int> halfPoints;
  std::optional<bool> bold;
  std::optional<bool> italic;
  std::optional<bool> underline;
  // color demands an exact RGB value, and automaticColor demands that no colour be stored at all.
  // A row with neither, like ", then ", leaves colour unchecked.
  std::optional<TRgbColor> color;  // checked when set
  bool automaticColor = false;     // checked when true
};

// Compared against TCharFormat::Color as whole RGB triples, so a near-red such as {254, 0, 0}
// would fail.
constexpr TRgbColor kRed{255, 0, 0};
constexpr TRgbColor kBlue{0, 0, 255};

TEST(RtfReaderFixtures, FormattingRunsOfTheManifestSurvive) {
  const std::string serif = "Liberation Serif";
  const std::string sans = "Liberation Sans";
  // Each row is file, paragraph, text, font, halfPoints, bold, italic, underline, color,
  // automaticColor. For example, the "word: [red]" row checks only the three characters "red" that
  // follow "word: ": bold must be false and the colour must be kRed. Sizes are in half points, so
  // 36 is an 18-point heading.
  const RunExpectation runs[] = {
      {"pandoc_sample.rtf", 0, "Sample heading", "Helvetica", 36, true, false, false, {}, true},
      {"pandoc_sample.rtf", 1, "Plain text, then ", "Helvetica", 24, false, false, false, {}, true},
      {"pandoc_sample.rtf", 1, "bold words", "Helvetica", 24, true, false, false, {}, true},
      {"pandoc_sample.rtf", 1, ", then ", {}, {}, false, false, {}, {}, false},
      {"pandoc_sample.rtf", 1, "italic words", "Helvetica", 24, false, true, false, {}, true},
      {"pandoc_sample.rtf", 1, "bold italic", {}, {}, true, true, false, {}, false},
      {"pandoc_sample.rtf", 1, "code", "Courier", 24, false, false, false, {}, true},
      {"pandoc_sample.rtf", 2, "word: [red]", {}, {}, false, {}, {}, kRed, false},
      {"pandoc_sample.rtf", 2, " in the middle.", {}, {}, {}, {}, {}, {}, true},
      {"pandoc_sample.rtf", 3, "Non-ASCII: Gr\xC3\xB6\xC3\x9F" "e caf\xC3\xA9 na\xC3\xAFve "
       "\xE2\x80\x93 \xE2\x82\xAC \xE6\x9D\xB1\xE4\xBA\xAC", "Helvetica", 24, false, false, false, {},
       true},
      {"pandoc_sample.rtf", 5, "with [bold]", {}, {}, true, {}, {}, {}, false},
      {"pandoc_sample.rtf", 5, "second item with ", {}, {}, false, {}, {}, {}, false},
      {"lo_sample.rtf", 0, "Centred Title", serif, 32, true, false, false, {}, true},
      {"lo_sample.rtf", 1, "Plain, ", sans, 22, false, false, false, {}, true},
      {"lo_sample.rtf", 1, "Plain, [bold]", sans, 22, true, false, false, {}, true},
      {"lo_sample.rtf", 1, "italic", sans, 22, false, true, false, {}, true},
      {"lo_sample.rtf", 1, "underlined", sans, 22, false, false, true, {}, true},
      {"lo_sample.rtf", 1, "underlined, [red]", sans, 22, false, false, false, kRed, false},
      {"lo_sample.rtf", 1, " and ", sans, 22, false, false, false, {}, true},
      {"lo_sample.rtf", 1, "blue", sans, 22, false, false, false, kBlue, false},
      // The CJK characters sit in their own \dbch group with \af4 and \afs28.
      {"lo_sample.rtf", 2, "Serif 14pt: Gr\xC3\xB6\xC3\x9F" "e caf\xC3\xA9 na\xC3\xAFve "
       "\xE2\x80\x93 \xE2\x82\xAC \xE6\x9D\xB1\xE4\xBA\xAC", serif, 28, false, false, false, {},
       true},
  };
  // Every row reloads its fixture, so no row can see a document changed by another.
  for (const auto& r : runs) {
    // SCOPED_TRACE labels every failure inside this iteration with the row's file, paragraph and
    // text, since rows otherwise fail with identical messages.
    SCOPED_TRACE(std::string(r.file) + " paragraph " + std::to_string(r.paragraph) + " \"" +
                 r.text + "\"");
    const TRichDocument doc = LoadFixture(r.file);
    // FormatOfText also fails the row if the attributes differ anywhere in the stretch. A text
    // that spans two runs therefore fails even when each checked attribute would match.
    const TCharFormat f = FormatOfText(doc, r.paragraph, r.text);
    if (r.font) {
      EXPECT_EQ(f.Name, *r.font);
    }
    if (r.halfPoints) {
      EXPECT_EQ(f.SizeHalfPoints, *r.halfPoints);
    }
    if (r.bold) {
      EXPECT_EQ(f.Bold, *r.bold);
    }
    if (r.italic) {
      EXPECT_EQ(f.Italic, *r.italic);
    }
    if (r.underline) {
      EXPECT_EQ(f.Underline, *r.underline);
    }
    if (r.color) {
      // The comparison is optional against optional, so a run with no colour fails against a row
      // that expects one.
      EXPECT_EQ(f.Color, r.color);
    }
    if (r.automaticColor) {
      // Automatic colour is represented as an empty Color, not as any particular RGB value.
      EXPECT_FALSE(f.Color.has_value());
    }
  }
}

TEST(RtfReaderFixtures, ParagraphFormatsOfTheManifestSurvive) {
  const TRichDocument pandoc = LoadFixture("pandoc_sample.rtf");
  // A mismatch in count stops the test here, before Paragraph(p) below could index past the end.
  ASSERT_EQ(pandoc.ParagraphCount(), 10);  // nine paragraphs and the empty one after the last \par
  // The heading and the body paragraphs read with an entirely default paragraph format.
  for (int p = 0; p < 4; ++p) {
    EXPECT_EQ(pandoc.Paragraph(p).Format, TParaFormat{}) << p;
  }
  // Paragraphs 4 to 8 are list items with a hanging indent. LeftIndent 360 plus FirstIndent -360
  // puts the first line at 0 and the lines after it at 360.
  for (int p = 4; p < 9; ++p) {
    const TParaFormat& f = pandoc.Paragraph(p).Format;
    EXPECT_EQ(f.LeftIndent, 360) << p;
    EXPECT_EQ(f.FirstIndent, -360) << p;
    EXPECT_EQ(f.Numbering, nsNone) << p;  // pandoc writes the bullet as text
  }

  const TRichDocument lo = LoadFixture("lo_sample.rtf");
  // Paragraph 3 is not checked for alignment below; only the count covers it.
  ASSERT_EQ(lo.ParagraphCount(), 4);
  EXPECT_EQ(lo.Paragraph(0).Format.Alignment, paCenter);
  EXPECT_EQ(lo.Paragraph(1).Format.Alignment, paLeft);
  EXPECT_EQ(lo.Paragraph(2).Format.Alignment, paLeft);
}

// ---- escapes, code pages, symbols ------------------------------------------

struct SnippetCase {
  const char* name;
  const char* rtf;
  const char* text;
};

TEST(RtfReaderText, EscapesAndCodePages) {
  const SnippetCase cases[] = {
      {"hex escape, default Windows-1252", "{\\rtf1\\ansi caf\\'e9 \\'80}", "caf\xC3\xA9 \xE2\x82\xAC"},
      {"raw 8-bit byte", "{\\rtf1\\ansi caf\xE9}", "caf\xC3\xA9"},
      {"unicode with fallback", "{\\rtf1 \\u8364?x}", "\xE2\x82\xAC" "x"},
      {"fallback as hex escape", "{\\rtf1 \\u233\\'e9x}", "\xC3\xA9x"},
      {"uc2 skips two", "{\\rtf1\\uc2 \\u8364\\'80\\'80x}", "\xE2\x82\xAC" "x"},
      {"uc0 skips none", "{\\rtf1\\uc0 \\u233 x}", "\xC3\xA9x"},
      {"uc is scoped to its group", "{\\rtf1 {\\uc2\\u233 ab}\\u233 ab}", "\xC3\xA9\xC3\xA9" "b"},
      {"a fallback control word counts once", "{\\rtf1 \\u8364\\tab x}", "\xE2\x82\xAC" "x"},
      {"skipping stops at a brace", "{\\rtf1 \\u233{x}y}", "\xC3\xA9xy"},
      {"negative value above 32767", "{\\rtf1 \\u-248?}", "\xEF\xBC\x88"},  // U+FF08
      {"surrogate pair, negative", "{\\rtf1 \\u-10179?\\u-8694?}", "\xF0\x9F\x98\x8A"},
      {"surrogate pair, positive", "{\\rtf1 \\u55357?\\u56842?}", "\xF0\x9F\x98\x8A"},
      {"lone high surrogate", "{\\rtf1 \\u-10179?x}", "\xEF\xBF\xBDx"},
      {"lone low surrogate", "{\\rtf1 \\u-8694?x}", "\xEF\xBF\xBDx"},
      {"ansicpg1251", "{\\rtf1\\ansi\\ansicpg1251 \\'cf\\'f0\\'e8\\'e2\\'e5\\'f2}",
       "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"},
      {"ansicpg1250", "{\\rtf1\\ansi\\ansicpg1250 \\'9a\\'e8}", "\xC5\xA1\xC4\x8D"},
      {"ansicpg1253", "{\\rtf1\\ansi\\ansicpg1253 \\'e1}", "\xCE\xB1"},
      {"ansicpg874", "{\\rtf1\\ansi\\ansicpg874 \\'a1}", "\xE0\xB8\x81"},
      {"font charset overrides the document page",
       "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset204 Arial Cyr;}}"
       "\\'e0{\\f1 \\'e0}}",
       "\xC3\xA0\xD0\xB0"},
      {"double-byte code page", "{\\rtf1\\ansi\\ansicpg932 \\'82\\'a0}", "\xE3\x81\x82"},
      {"mac", "{\\rtf1\\mac \\'8e}", "\xC3\xA9"},
      {"unknown code page keeps Windows-1252", "{\\rtf1\\ansi\\ansicpg9999 \\'e9}", "\xC3\xA9"},
      {"control symbols", "{\\rtf1 a\\~b\\_c\\-d\\{\\}\\\\}", "a\xC2\xA0" "b\xE2\x80\x91" "cd{}\\"},
      {"symbol words",
       "{\\rtf1 \\emdash\\endash\\lquote\\rquote\\ldblquote\\rdblquote\\bullet\\tab x}",
       "\xE2\x80\x94\xE2\x80\x93\xE2\x80\x98\xE2\x80\x99\xE2\x80\x9C\xE2\x80\x9D\xE2\x80\xA2\tx"},
      {"line break", "{\\rtf1 a\\line b}", "a\nb"},
      {"space after a control word is its delimiter", "{\\rtf1 \\b  two\\b0}", " two"},
      {"CR and LF are not text", "{\\rtf1 a\r\nb\nc}", "abc"},
      {"raw tab", "{\\rtf1 a\tb}", "a\tb"},
      {"backslash newline is a paragraph", "{\\rtf1 a\\\nb}", "a\nb"},
  };
  // Each case parses its own document; the case name tags any mismatch.
  for (const auto& c : cases) {
    EXPECT_EQ(Load(c.rtf).GetText(), c.text) << c.name;
  }
}

TEST(RtfReaderText, DestinationsAreSkippedOrReducedToTheirText) {
  // Each row contrasts what is kept with what is dropped. \* destinations and known non-text
  // destinations vanish. An unknown destination without \* keeps its text. A field keeps only its
  // \fldrslt, and \v text is dropped until \v0. In the table row, \cell becomes a tab and \row a
  // paragraph break. Reading stops at the brace that closes the outer group, so trailing text and
  // an extra '}' are not errors.
  const SnippetCase cases[] = {
      {"field result", "{\\rtf1 see {\\field{\\*\\fldinst HYPERLINK \"http://x\"}{\\fldrslt {\\ul link}}}.}",
       "see link."},
      {"field code without star", "{\\rtf1 {\\field{\\fldinst PAGE}{\\fldrslt 3}}}", "3"},
      {"ignorable unknown", "{\\rtf1 a{\\*\\unknowndest hidden}b}", "ab"},
      {"unknown destination keeps its text", "{\\rtf1 a{\\unknowndest shown}b}", "ashownb"},
      {"picture with binary data", "{\\rtf1 a{\\pict\\wmetafile8\\bin4 {\\}x}b}", "ab"},
      {"picture as hex", "{\\rtf1 a{\\pict\\pngblip 89504e47}b}", "ab"},
      {"header, footer, info, stylesheet",
       "{\\rtf1{\\info{\\title T}}{\\stylesheet{\\s0 Normal;}}{\\header H}{\\footer F}body}",
       "body"},
      {"footnote", "{\\rtf1 word{\\super\\chftn}{\\footnote\\pard note}.}", "word."},
      {"object result", "{\\rtf1 {\\object\\objemb{\\*\\objdata 0102}{\\result shown}}}", "shown"},
      {"unicode part of upr", "{\\rtf1 {\\upr{ansi}{\\*\\ud{uni}}}}", "uni"},
      {"hidden text", "{\\rtf1 a{\\v hidden}b\\v c\\v0 d}", "abd"},
      {"numbered list text is kept", "{\\rtf1 {\\listtext 1.\\tab}one\\par}", "1.\tone\n"},
      {"pntext number is kept", "{\\rtf1 {\\pntext\\f0 2)\\tab}two}", "2)\ttwo"},
      {"table cells", "{\\rtf1 \\trowd\\cellx100\\cellx200\\intbl a\\cell b\\cell\\row after}",
       "a\tb\nafter"},
      {"text after the closing brace", "{\\rtf1 a}trailing{\\b junk}", "a"},
      {"extra closing brace", "{\\rtf1 a}}", "a"},
      {"white space before the document", "\r\n {\\rtf1 a}", "a"},
  };
  // Each case parses its own document; the case name tags any mismatch.
  for (const auto& c : cases) {
    EXPECT_EQ(Load(c.rtf).GetText(), c.text) << c.name;
  }
}

TEST(RtfReaderText, BulletedParagraphsKeepTheBulletAsNumbering) {
  // Word 97 and later: \listtext with a Symbol bullet; Word 95: \pn\pnlvlblt.
  const TRichDocument doc = Load(
      "{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 Symbol;}}"
      "{\\listtext\\pard\\plain\\f1 \\'b7\\tab}\\ls1\\li720\\fi-360 first\\par"
      "\\pard{\\*\\pn\\pnlvlblt\\pnf1{\\pntxtb\\'b7}}second\\par"
      "\\pard plain}");
  // The bullet character and tab inside this \listtext do not reach the text. This differs from
  // the "1.\tab" listtext kept in the destinations test. Only the bullet is turned into numbering
  // instead.
  EXPECT_EQ(doc.GetText(), "first\nsecond\nplain");
  EXPECT_EQ(doc.Paragraph(0).Format.Numbering, nsBullet);
  EXPECT_EQ(doc.Paragraph(0).Format.LeftIndent, 720);
  EXPECT_EQ(doc.Paragraph(1).Format.Numbering, nsBullet);
  // The third paragraph's \pard clears the numbering the second one had.
  EXPECT_EQ(doc.Paragraph(2).Format.Numbering, nsNone);
}

TEST(RtfReaderAttributes, CharacterWordsTurnOnAndOff) {
  const TRichDocument doc = Load(
      "{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1 Courier New;}}"
      "{\\colortbl;\\red10\\green20\\blue30;\\red200\\green100\\blue0;}"
      "\\b\\i\\ul\\strike\\protect A\\b0\\i0\\ulnone\\strike0\\protect0 B"
      "\\ulwave C\\ul0 D\\f1\\fs23 E\\plain F\\cf1\\highlight2 G\\cf0\\highlight0 H\\cb2 I}");
  const auto at = [&](size_t pos) { return doc.CharFormatAt(pos); };
  EXPECT_TRUE(at(0).Bold && at(0).Italic && at(0).Underline && at(0).StrikeOut && at(0).Protected);
  EXPECT_FALSE(at(1).Bold || at(1).Italic || at(1).Underline || at(1).StrikeOut ||
               at(1).Protected);
  EXPECT_TRUE(at(2).Underline);
  EXPECT_FALSE(at(3).Underline);
  EXPECT_EQ(at(4).Name, "Courier New");
  EXPECT_EQ(at(4).SizeHalfPoints, 23);
  EXPECT_EQ(at(5).Name, "Arial");
  EXPECT_EQ(at(5).SizeHalfPoints, kDefaultFontHalfPoints);
  // The colour table starts with an empty entry, so \cf1 picks the first listed colour and
  // \highlight2 the second.
  EXPECT_EQ(at(6).Color, (TRgbColor{10, 20, 30}));
  EXPECT_EQ(at(6).Highlight, (TRgbColor{200, 100, 0}));
  // \cf0 and \highlight0 select the empty first entry, which reads as no colour rather than a
  // value.
  EXPECT_FALSE(at(7).Color.has_value());
  EXPECT_FALSE(at(7).Highlight.has_value());
  // \cb2 sets Highlight from colour entry 2, the same field \highlight uses.
  EXPECT_EQ(at(8).Highlight, (TRgbColor{200, 100, 0}));
}

TEST(RtfReaderAttributes, ParagraphWordsAndTheirScope) {
  const TRichDocument doc = Load(
      "{\\rtf1 \\qc\\li100\\ri200\\fi-50 one\\par"
      "\\qr two\\par"
      "\\pard\\qj three\\par"
      "{\\pard\\ql\\li300 four\\par}"
      "five}");
  ASSERT_EQ(doc.ParagraphCount(), 5);
  // \par does not reset paragraph words: the indents set for "one" carry into "two", where only
  // \qr changes the alignment.
  EXPECT_EQ(doc.Paragraph(0).Format, (TParaFormat{paCenter, 100, 200, -50, nsNone}));
  EXPECT_EQ(doc.Paragraph(1).Format, (TParaFormat{paRight, 100, 200, -50, nsNone}));
  // \pard resets the indents to 0 before \qj applies.
  EXPECT_EQ(doc.Paragraph(2).Format, (TParaFormat{paJustify, 0, 0, 0, nsNone}));
  // Inside the group, \pard\ql\li300 sets the format for "four" only.
  EXPECT_EQ(doc.Paragraph(3).Format, (TParaFormat{paLeft, 300, 0, 0, nsNone}));
  // The group ended: its \pard no longer applies.
  EXPECT_EQ(doc.Paragraph(4).Format, (TParaFormat{paJustify, 0, 0, 0, nsNone}));
}

TEST(RtfReaderAttributes, AbsurdNumbersAreKeptInRange) {
  const TRichDocument doc = Load(
      "{\\rtf1{\\colortbl;\\red999\\green-5\\blue2147483647;}"
      "\\fs0 a\\fs99999 b\\cf99 c\\f42 d\\cf1 e\\li9999999999 f\\uc2147483647\\u65 skipped}");
  EXPECT_EQ(doc.GetText(), "abcdefA");  // a fallback count past the group skips to its end
  EXPECT_EQ(doc.CharFormatAt(0).SizeHalfPoints, kMinFontHalfPoints);
  EXPECT_EQ(doc.CharFormatAt(1).SizeHalfPoints, kMaxFontHalfPoints);
  EXPECT_FALSE(doc.CharFormatAt(2).Color.has_value());  // no such colour entry
  // With no font table, an unknown \f number leaves the name empty instead of raising an error.
  EXPECT_EQ(doc.CharFormatAt(3).Name, "");               // no font table at all
  EXPECT_EQ(doc.CharFormatAt(4).Color, (TRgbColor{255, 0, 255}));
  EXPECT_EQ(doc.Paragraph(0).Format.LeftIndent, kMaxIndentTwips);
}

TEST(RtfReaderAttributes, UnknownFontFallsBackToTheDefaultFont) {
  // \deff1 makes Times the default. Both "a", before any \f, and "b", under the unknown \f7, take
  // it; only \f0 gives Arial.
  const TRichDocument doc = Load("{\\rtf1\\deff1{\\fonttbl\\f0\\fswiss Arial;\\f1 Times;}a\\f7 b\\f0 c}");
  EXPECT_EQ(doc.CharFormatAt(0).Name, "Times");
  EXPECT_EQ(doc.CharFormatAt(1).Name, "Times");
  EXPECT_EQ(doc.CharFormatAt(2).Name, "Arial");
}

TEST(RtfReaderAttributes, FontNamesInTheirOwnCodePage) {
  const TRichDocument doc = Load(
      "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset128 \\'82\\'6c\\'82\\'72 \\'96\\'be\\'92\\'a9;}"
      "{\\f1 \\u1044?ejaVu{\\*\\falt Other};}{\\f2 \\u-10179?\\u-8694?Pair;}{\\f3 \\u-10179?Lone;}}"
      "\\f0 a\\f1 b\\f2 c\\f3 d}");
  EXPECT_EQ(doc.CharFormatAt(0).Name, "\xEF\xBC\xAD\xEF\xBC\xB3 \xE6\x98\x8E\xE6\x9C\x9D");  // ＭＳ 明朝
  EXPECT_EQ(doc.CharFormatAt(1).Name, "\xD0\x94" "ejaVu");
  EXPECT_EQ(doc.CharFormatAt(2).Name, "\xF0\x9F\x98\x8A" "Pair");
  EXPECT_EQ(doc.CharFormatAt(3).Name, "\xEF\xBF\xBD" "Lone");
}

TEST(RtfReaderAttributes, EmptyParagraphsKeepTheirAttributes) {
  // The group's \par ends paragraph 1 while bold at size 40. The \i after the last \par applies to
  // the empty final paragraph.
  const TRichDocument doc = Load("{\\rtf1 a\\par{\\b\\fs40\\par}\\i}");
  ASSERT_EQ(doc.ParagraphCount(), 3);
  // An empty paragraph still holds one run, Runs[0], which carries its attributes.
  EXPECT_TRUE(doc.Paragraph(1).Runs[0].Format.Bold);
  EXPECT_EQ(doc.Paragraph(1).Runs[0].Format.SizeHalfPoints, 40);
  EXPECT_TRUE(doc.Paragraph(2).Runs[0].Format.Italic);  // the state at the document's end
}

// The shape of a word processor's output: theme fonts, panose numbers, list
// tables, revision and style tables, info, footnote separators, theme data.
constexpr const char* kWordProcessorRtf = R"rtf({\rtf1\adeflang1025\ansi\ansicpg1252\uc1\adeff31507\deff0\stshfdbch31505\stshfloch31506\deflang1033
{\fonttbl{\f0\fbidi \froman\fcharset0\fprq2{\*\panose 02020603050405020304}Times New Roman;}
{\f3\fbidi \froman\fcharset2\fprq2{\*\panose 05050102010706020507}Symbol;}
{\flomajor\f31500\fbidi \froman\fcharset0\fprq2{\*\panose 02020603050405020304}Times New Roman;}
{\f39\fbidi \froman\fcharset238\fprq2 Times New Roman CE;}}
{\colortbl;\red0\green0\blue0;\red0\green0\blue255;\red255\green0\blue0;}
{\*\defchp \f31506\fs22 }{\*\defpap \ql \li0\ri0\sa160\sl259\slmult1\widctlpar\rin0\lin0\itap0 }
\noqfpromote {\stylesheet{\ql \li0\ri0\sa160\widctlpar\rtlch\fcs1 \af31507\afs22 \ltrch\fcs0 \f31506\fs22\lang1033 \snext0 \sqformat Normal;}{\*\cs10 \additive \ssemihidden Default Paragraph Font;}}
{\*\listtable{\list\listtemplateid-1{\listlevel\levelnfc23\leveljc0\levelstartat1{\leveltext\leveltemplateid67698689\'01\u-3913 ?;}{\levelnumbers;}\f3\fbias0 \fi-360\li720\lin720 }{\listname ;}\listid1}}
{\*\listoverridetable{\listoverride\listid1\listoverridecount0\ls1}}
{\*\rsidtbl \rsid123\rsid456}{\*\mmathPr\mmathFont34\mbrkBin0}{\info{\author A}{\operator A}{\creatim\yr2024\mo1\dy2\hr3\min4}{\version2}}{\*\xmlnstbl {\xmlns1 http://schemas.microsoft.com/office/word/2003/wordml}}
\paperw12240\paperh15840\margl1440\margr1440\gutter0\ltrsect
\widowctrl\ftnbj\aenddoc{\*\ftnsep \ltrpar \pard\plain \ltrpar\ql \li0\ri0\widctlpar\rin0\lin0\itap0 {\rtlch\fcs1 \af31507 \ltrch\fcs0 \insrsid123 \chftnsep
\par }}
\ltrpar \sectd \ltrsect\linex0\endnhere\sectdefaultcl\sftnbj {\*\pnseclvl1\pnucrm\pnstart1\pnindent720\pnhang {\pntxta .}}
\pard\plain \ltrpar\qc \li0\ri0\sa160\sl259\slmult1\widctlpar\rin0\lin0\itap0\pararsid123 \rtlch\fcs1 \af31507\afs22\alang1025 \ltrch\fcs0 \f31506\fs22\lang1033 {\rtlch\fcs1 \ab\af31507 \ltrch\fcs0 \b\insrsid123 Word title}{\rtlch\fcs1 \af31507 \ltrch\fcs0 \insrsid123
\par }\pard \ltrpar\ql \fi-360\li720\ri0\sa160\widctlpar\ls1\rin0\lin720\itap0\pararsid123 {\listtext\pard\plain\ltrpar \rtlch\fcs1 \af31507\afs22 \ltrch\fcs0 \f3\fs22\insrsid123 \loch\af3\dbch\af31505\hich\f3 \'b7\tab}{\rtlch\fcs1 \af31507 \ltrch\fcs0 \cf3\fs22\insrsid123 \hich\af31506\dbch\af31505\loch\f31506 Red item}{\rtlch\fcs1 \af31507 \ltrch\fcs0 \fs22\insrsid123
\par }{\*\themedata 504b030414000600}{\*\colorschememapping 3c3f786d6c}{\*\latentstyles\lsdstimax376\lsdlockeddef0 {\lsdlockedexcept \lsdqformat1 \lsdpriority0 \lsdlocked0 Normal;}}{\*\datastore 01050000}})rtf";

TEST(RtfReaderText, WordProcessorHeadersLeaveOnlyTheBody) {
  const TRichDocument doc = Load(kWordProcessorRtf);
  // The final \par ends "Red item" with a newline and leaves an empty last paragraph. The font,
  // style, list, info and theme tables contribute no text.
  EXPECT_EQ(doc.GetText(), "Word title\nRed item\n");
  EXPECT_EQ(doc.Paragraph(0).Format.Alignment, paCenter);
  const TCharFormat title = doc.CharFormatAt(0);
  EXPECT_TRUE(title.Bold);
  // \fs22 from the paragraph's \plain state is 11 points; the title's group changes only \b.
  EXPECT_EQ(title.SizeHalfPoints, 22);
  EXPECT_EQ(title.Name, "Times New Roman");  // the theme font is not in the table: \deff0
  // \ql with \fi-360\li720 gives the indents. \ls1 marks it as a list, and the bullet in its
  // \listtext makes the numbering nsBullet.
  EXPECT_EQ(doc.Paragraph(1).Format, (TParaFormat{paLeft, 720, 0, -360, nsBullet}));
  const TCharFormat item = doc.CharFormatAt(doc.ParagraphStart(1));
  // \cf3 is the third listed colour after the empty first entry, {255, 0, 0}.
  EXPECT_EQ(item.Color, (TRgbColor{255, 0, 0}));
  // The title's \b ended with its group, so the item is not bold.
  EXPECT_FALSE(item.Bold);
}

// ---- malformed input --------------------------------------------------------

struct MalformedCase {
  const char* name;
  std::string rtf;
  // The whole message is compared, byte offset included, so both the wording and the position must
  // match exactly.
  std::string message;
};

TEST(RtfReaderErrors, MalformedInputRaisesAClearError) {
  // Offsets, traced: "{\rtf1 abc" is 10 bytes, so the truncation is reported at 10, its end. In
  // "unbalanced", 17 bytes end with the outer group and two bare '{' still open, which makes 3. In
  // "nesting too deep", the 1000 braces sit at offsets 7 to 1006 inside the outer group, so the
  // one at 1006 is level 1001. A negative \bin length is reported as running past the end.
  const MalformedCase cases[] = {
      {"empty", "", "RTF error at byte offset 0: the document does not start with {\\rtf"},
      {"plain text", "hello", "RTF error at byte offset 0: the document does not start with {\\rtf"},
      {"truncated", "{\\rtf1 abc",
       "RTF error at byte offset 10: the document ends inside 1 unclosed group(s)"},
      {"unbalanced", "{\\rtf1 {\\b abc}{{",
       "RTF error at byte offset 17: the document ends inside 3 unclosed group(s)"},
      {"trailing backslash", "{\\rtf1 abc\\",
       "RTF error at byte offset 10: the document ends after a backslash"},
      {"short hex", "{\\rtf1 \\'4", "RTF error at byte offset 7: \\' is not followed by two hex digits"},
      {"bad hex", "{\\rtf1 \\'zz}", "RTF error at byte offset 7: \\' is not followed by two hex digits"},
      {"long number", "{\\rtf1 \\fs12345678901 x}",
       "RTF error at byte offset 7: numeric parameter of \\fs has more than 10 digits"},
      {"long word", "{\\rtf1 \\" + std::string(33, 'a') + " x}",
       "RTF error at byte offset 7: control word longer than 32 letters"},
      {"binary past the end", "{\\rtf1 {\\pict\\bin100 abc}}",
       "RTF error at byte offset 13: \\bin100 runs past the end of the document"},
      {"negative binary length", "{\\rtf1 \\bin-5 abc}",
       "RTF error at byte offset 7: \\bin-5 runs past the end of the document"},
      {"nesting too deep", "{\\rtf1 " + std::string(1000, '{') + std::string(1001, '}'),
       "RTF error at byte offset 1006: groups nested deeper than 1000"},
  };
  // A case that loads without throwing is recorded by ADD_FAILURE, and the loop goes on to the
  // remaining cases.
  for (const auto& c : cases) {
    try {
      Load(c.rtf);
      ADD_FAILURE() << c.name << ": no error";
    } catch (const ERichTextError& e) {
      EXPECT_EQ(e.Message(), c.message) << c.name;
      EXPECT_STREQ(e.ClassName(), "ERichTextError");
    }
  }
}

TEST(RtfReaderErrors, DeepButAllowedNestingReadsWithoutRecursion) {
  // 998 inner groups plus the outer one make 999 levels, one under the 1000 limit; 999 closing
  // braces close them all.
  const std::string rtf = "{\\rtf1 " + std::string(998, '{') + "deep" + std::string(999, '}');
  EXPECT_EQ(Load(rtf).GetText(), "deep");
}

TEST(RtfReaderErrors, AFailedLoadLeavesTheDocumentAsItWas) {
  TRichDocument doc;
  doc.SetText("keep me");
  // The load throws partway through, and the old text must remain afterwards, so LoadRtf changes
  // doc only once reading succeeds.
  EXPECT_THROW(LoadRtf(doc, "{\\rtf1 \\b replaced"), ERichTextError);
  EXPECT_EQ(doc.GetText(), "keep me");
  // This passes only if the error for non-RTF input can be caught as rtl::Exception.
  EXPECT_THROW(LoadRtf(doc, "not rtf"), rtl::Exception);
  EXPECT_EQ(doc.GetText(), "keep me");
}

TEST(RtfReaderErrors, TruncatedDocumentsCanBeReadAsFarAsTheyGo) {
  TRtfReadOptions options;
  options.AcceptTruncated = true;
  // The input ends with two groups still open; AcceptTruncated reads them as if they were closed.
  const TRichDocument doc = Load("{\\rtf1 one\\par {\\b two", options);
  EXPECT_EQ(doc.GetText(), "one\ntwo");
  // "one" takes offsets 0 to 2 and the paragraph break 3, so offset 4 is the "t" of the bold
  // "two".
  EXPECT_TRUE(doc.CharFormatAt(4).Bold);
  // A lexical error is still an error.
  EXPECT_THROW(Load("{\\rtf1 \\'q", options), ERichTextError);
}

}  // namespace
}  // namespace ui
