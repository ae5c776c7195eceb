// The RTF writer: what it writes reads back to the same paragraphs and runs, and
// its bytes are the plain 7-bit RTF other readers expect.
#include <gtest/gtest.h>

#include <string>

#include "richtext_test_support.h"
#include "ui/richtext/rtf_reader.h"
#include "ui/richtext/rtf_writer.h"

namespace ui {
namespace {

TCharFormat Format(const std::string& name, int halfPoints) {
  TCharFormat f;
  f.Name = name;
  f.SizeHalfPoints = halfPoints;
  return f;
}

// A document with every attribute the model has, in several combinations.
TRichDocument EveryAttribute() {
  TRichDocument doc;
  TCharFormat def = Format("DejaVu Sans", 20);
  doc.SetDefAttributes(def);

  std::vector<TRichParagraph> paragraphs;
  TRichParagraph p;
  p.Format = {paCenter, 0, 0, 0, nsNone};
  TCharFormat bold = Format("Liberation Serif", 32);
  bold.Bold = true;
  TCharFormat mixed = Format("Liberation Sans", 23);  // an odd half-point size
  mixed.Italic = mixed.Underline = mixed.StrikeOut = mixed.Protected = true;
  mixed.Color = TRgbColor{1, 2, 3};
  mixed.Highlight = TRgbColor{255, 255, 0};
  TCharFormat colored = def;
  colored.Color = TRgbColor{255, 255, 0};  // the same colour as a highlight elsewhere
  p.Runs = {{"Title ", bold}, {"with {braces} and \\ backslash", mixed}, {" plain", def}};
  paragraphs.push_back(p);

  p.Format = {paRight, 720, 360, -240, nsNone};
  p.Runs = {{"Gr\xC3\xB6\xC3\x9F" "e \xE2\x82\xAC \xE6\x9D\xB1\xE4\xBA\xAC \xEF\xBC\x88 \xF0\x9F\x98\x8A",
             colored},
            {"\ttab\vline", Format("\xD0\x90rial; Cyr", 24)}};  // non-ASCII and ';' in a font name
  paragraphs.push_back(p);

  p.Format = {paJustify, 360, 0, -360, nsBullet};
  p.Runs = {{"bulleted", def}};
  paragraphs.push_back(p);

  p.Format = {paLeft, 0, 0, 0, nsNone};
  TCharFormat emptyBold = Format("", 40);  // no font name: the control's own
  emptyBold.Bold = true;
  p.Runs = {{"", emptyBold}};  // an empty paragraph keeps its attributes
  paragraphs.push_back(p);

  p.Format = {paCenter, 0, 0, 0, nsBullet};
  p.Runs = {{"", Format("Liberation Sans", 18)}};  // and so does the last one
  paragraphs.push_back(p);
  doc.Assign(paragraphs);
  return doc;
}

TEST(RtfWriter, EveryRunAndParagraphAttributeSurvivesAReload) {
  const TRichDocument doc = EveryAttribute();
  const std::string rtf = WriteRtf(doc);
  TRichDocument again;
  LoadRtf(again, rtf);
  EXPECT_EQ(again.GetText(), doc.GetText());
  ASSERT_EQ(again.ParagraphCount(), doc.ParagraphCount()) << rtf;
  for (int p = 0; p < doc.ParagraphCount(); ++p) {
    const TRichParagraph& expected = doc.Paragraph(p);
    // The font table cannot hold ';' in a name; everything else must be equal.
    TRichParagraph adjusted = expected;
    for (auto& run : adjusted.Runs) std::erase(run.Format.Name, ';');
    EXPECT_EQ(again.Paragraph(p), adjusted) << "paragraph " << p << "\n" << rtf;
  }
}

TEST(RtfWriter, SharedDocumentsSurviveAWriteAndAReload) {
  for (const char* name : {"pandoc_sample.rtf", "lo_sample.rtf"}) {
    TRichDocument doc;
    LoadRtf(doc, richtext_test::ReadFile(richtext_test::RtfFixtureDir() / name));
    TRichDocument again;
    LoadRtf(again, WriteRtf(doc));
    EXPECT_EQ(again.Paragraphs(), doc.Paragraphs()) << name;
  }
}

TEST(RtfWriter, WritesSevenBitRtfWithUnicodeEscapesAndFallbacks) {
  TRichDocument doc;
  doc.SetDefAttributes(Format("Arial", 24));
  doc.SetText("\xE2\x82\xAC \xC3\xA9 \xE6\x9D\xB1 \xEF\xBC\x88 \xF0\x9F\x98\x8A {x}");
  const std::string rtf = WriteRtf(doc);
  EXPECT_TRUE(rtf.starts_with("{\\rtf1\\ansi\\ansicpg1252\\deff0")) << rtf;
  EXPECT_NE(rtf.find("{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("\\u8364\\'80"), std::string::npos) << rtf;    // cp1252 fallback byte
  EXPECT_NE(rtf.find("\\u233\\'e9"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("\\u26481?"), std::string::npos) << rtf;       // no cp1252 byte: "?"
  EXPECT_NE(rtf.find("\\u-248?"), std::string::npos) << rtf;        // above 32767: negative
  EXPECT_NE(rtf.find("\\u-10179?\\u-8694?"), std::string::npos) << rtf;  // surrogate pair
  EXPECT_NE(rtf.find("\\{x\\}"), std::string::npos) << rtf;
  for (unsigned char c : rtf) {
    EXPECT_TRUE(c < 0x80) << "byte " << +c << " in " << rtf;
  }
  EXPECT_EQ(rtf.back(), '\n');
  EXPECT_EQ(rtf[rtf.size() - 2], '}');
}

TEST(RtfWriter, EmptyDocumentIsValidRtf) {
  const TRichDocument empty;
  TRichDocument again;
  again.SetText("something");
  LoadRtf(again, WriteRtf(empty));
  EXPECT_EQ(again.GetText(), "");
  EXPECT_EQ(again.Paragraphs(), empty.Paragraphs());
}

}  // namespace
}  // namespace ui
