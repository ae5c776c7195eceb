// The rich-text document model: plain text, positions, inserting and deleting
// across paragraphs, and character and paragraph attributes of ranges.
#include <gtest/gtest.h>

#include "richtext_test_support.h"
#include "ui/richtext/rich_document.h"

namespace ui {
namespace {

// A format with only Bold set; every other attribute keeps its default.
TCharFormat Bold() {
  TCharFormat f;
  f.Bold = true;
  return f;
}

TCharFormat Named(const std::string& name) {
  TCharFormat f;
  f.Name = name;
  return f;
}

struct TextCase {
  const char* input;
  const char* text;
  int paragraphs;
};

// CR LF, a lone CR and LF each count as one break, so "c\n\rd" is two breaks with an empty
// paragraph between; Length counts code points, each break as one.
TEST(RichDocumentText, SetTextSplitsParagraphsAtEveryLineEnd) {
  const TextCase cases[] = {
      {"", "", 1},
      {"one", "one", 1},
      {"a\nb", "a\nb", 2},
      {"a\n", "a\n", 2},  // a trailing line end leaves an empty last paragraph
      {"\n\n", "\n\n", 3},
      {"a\r\nb\rc\n\rd", "a\nb\nc\n\nd", 5},
      {"tab\there", "tab\there", 1},
  };
  for (const auto& c : cases) {
    TRichDocument doc;
    doc.SetText(c.input);
    EXPECT_EQ(doc.GetText(), c.text) << c.input;
    EXPECT_EQ(doc.ParagraphCount(), c.paragraphs) << c.input;
    EXPECT_EQ(doc.Length(), utf8::Length(c.text)) << c.input;
  }
}

TEST(RichDocumentText, BadBytesAndControlCharactersAreCleanedNotKept) {
  TRichDocument doc;
  doc.SetText("a\x01" "b\xff" "c\x7f" "d\vE");
  // The line break survives as a line feed in the plain text; the rest is either
  // dropped (controls) or shown as U+FFFD (ill-formed UTF-8).
  EXPECT_EQ(doc.GetText(), "ab\xEF\xBF\xBD" "cd\nE");
  EXPECT_EQ(doc.ParagraphCount(), 1);
  // A vertical tab stays inside the paragraph's text; only GetText shows it as a line feed.
  EXPECT_EQ(doc.Paragraph(0).Text(), "ab\xEF\xBF\xBD" "cd\vE");
}

TEST(RichDocumentText, PositionsCountCodePointsAndParagraphBreaks) {
  TRichDocument doc;
  doc.SetText("caf\xC3\xA9\n\xE6\x9D\xB1\xE4\xBA\xAC!");  // "café\n東京!"
  // "café" is 4 positions, its break is position 4, and 東, 京 and ! take 5 to 7, giving 8; the
  // break belongs to the paragraph before it.
  EXPECT_EQ(doc.Length(), 8u);
  EXPECT_EQ(doc.ParagraphAt(4), 0);
  EXPECT_EQ(doc.ParagraphAt(5), 1);
  EXPECT_EQ(doc.ParagraphStart(1), 5u);
  EXPECT_EQ(doc.GetTextRange(3, 4), "\xC3\xA9\n\xE6\x9D\xB1\xE4\xBA\xAC");
  doc.InsertText(6, "-");
  EXPECT_EQ(doc.GetText(), "caf\xC3\xA9\n\xE6\x9D\xB1-\xE4\xBA\xAC!");
  doc.InsertText(1000, "?");  // past the end: clamped to the end
  EXPECT_EQ(doc.GetText(), "caf\xC3\xA9\n\xE6\x9D\xB1-\xE4\xBA\xAC!?");
}

// Each case deletes count characters at pos and then inserts at that same pos.
struct EditCase {
  const char* before;
  size_t pos;
  size_t count;  // characters deleted first
  const char* inserted;
  const char* after;
};

// In "ab\ncd\nef" the positions run a0 b1 \n2 c3 d4 \n5 e6; deleting 6 from 1 removes b through e,
// both breaks included, leaving "af".
TEST(RichDocumentEditing, DeleteAndInsertAcrossParagraphs) {
  const EditCase cases[] = {
      {"abc", 1, 1, "", "ac"},
      {"abc", 0, 0, "x", "xabc"},
      {"abc", 3, 0, "x", "abcx"},
      {"ab\ncd", 2, 1, "", "abcd"},             // the break itself
      {"ab\ncd\nef", 1, 6, "", "af"},           // two breaks at once
      {"ab\ncd", 1, 0, "1\n2\n3", "a1\n2\n3b\ncd"},
      {"ab", 1, 0, "\r\n", "a\nb"},
      {"ab\ncd", 0, 5, "", ""},
      {"ab\ncd", 4, 99, "", "ab\nc"},           // count clamped
      {"abc", 99, 1, "", "abc"},                // nothing to delete at the end
  };
  for (const auto& c : cases) {
    TRichDocument doc;
    doc.SetText(c.before);
    doc.DeleteText(c.pos, c.count);
    doc.InsertText(c.pos, c.inserted);
    EXPECT_EQ(doc.GetText(), c.after) << c.before << " at " << c.pos;
    EXPECT_EQ(doc.Length(), utf8::Length(c.after));
  }
}

// Inserted text without a format takes the format of the character before the caret, or at a
// paragraph start the first character's; equal neighbouring runs merge, so "start" and "plain"
// form one run and "bold" and "er" another.
TEST(RichDocumentEditing, TypedTextTakesTheAttributesBeforeTheCaret) {
  TRichDocument doc;
  doc.SetText("plain");
  doc.InsertText(5, "bold", Bold());
  doc.InsertText(9, "er");     // after a bold character: bold
  doc.InsertText(0, "start");  // at a paragraph start: the first character's
  EXPECT_EQ(doc.GetText(), "startplainbolder");
  ASSERT_EQ(doc.Paragraph(0).Runs.size(), 2u);
  EXPECT_EQ(doc.Paragraph(0).Runs[0].Text, "startplain");
  EXPECT_FALSE(doc.Paragraph(0).Runs[0].Format.Bold);
  EXPECT_EQ(doc.Paragraph(0).Runs[1].Text, "bolder");
  EXPECT_TRUE(doc.Paragraph(0).Runs[1].Format.Bold);
  // InsertionFormat(11) looks at the bold character 10, InsertionFormat(10) at the plain character
  // 9.
  EXPECT_TRUE(doc.InsertionFormat(11).Bold);
  EXPECT_FALSE(doc.InsertionFormat(10).Bold);
  EXPECT_FALSE(doc.CharFormatAt(9).Bold);
  EXPECT_TRUE(doc.CharFormatAt(10).Bold);
}

// A paragraph format applied over an empty range still reaches the paragraph holding that
// position; the paragraph made by the break copies its alignment and holds one empty run with the
// bold of the text before it.
TEST(RichDocumentEditing, EnterKeepsAttributesForTheNewEmptyParagraph) {
  TRichDocument doc;
  doc.SetText("ab");
  doc.ApplyCharFormat(0, 2, Bold(), caBold);
  TParaFormat centred;
  centred.Alignment = paCenter;
  doc.ApplyParaFormat(0, 0, centred, paaAlignment);
  doc.InsertText(2, "\n");
  ASSERT_EQ(doc.ParagraphCount(), 2);
  EXPECT_EQ(doc.Paragraph(1).Format.Alignment, paCenter);
  ASSERT_EQ(doc.Paragraph(1).Runs.size(), 1u);
  EXPECT_EQ(doc.Paragraph(1).Runs[0].Text, "");
  EXPECT_TRUE(doc.Paragraph(1).Runs[0].Format.Bold);  // typing there continues in bold
  EXPECT_TRUE(doc.InsertionFormat(3).Bold);
}

// Joining two paragraphs keeps the first one's format while any of its text remains; deleting all
// of it with its break leaves the second paragraph's format.
TEST(RichDocumentEditing, JoinedParagraphKeepsTheFirstFormatUnlessNothingOfItRemains) {
  TParaFormat right;
  right.Alignment = paRight;
  TRichDocument doc;
  doc.SetText("left\nright");
  doc.ApplyParaFormat(5, 0, right, paaAlignment);
  doc.DeleteText(4, 1);  // backspace at the start of "right"
  EXPECT_EQ(doc.GetText(), "leftright");
  EXPECT_EQ(doc.Paragraph(0).Format.Alignment, paLeft);

  doc.SetText("gone\nright");
  doc.ApplyParaFormat(5, 0, right, paaAlignment);
  doc.DeleteText(0, 5);  // the whole first line with its break
  EXPECT_EQ(doc.GetText(), "right");
  EXPECT_EQ(doc.Paragraph(0).Format.Alignment, paRight);
}

// Deleting everything leaves one empty paragraph whose run still carries the first character's
// font.
TEST(RichDocumentEditing, DeletingEverythingKeepsTheFirstCharacterAttributes) {
  TRichDocument doc;
  doc.SetText("abc\ndef");
  doc.ApplyCharFormat(0, 7, Named("Courier"), caName);
  doc.DeleteText(0, doc.Length());
  EXPECT_EQ(doc.GetText(), "");
  ASSERT_EQ(doc.ParagraphCount(), 1);
  EXPECT_EQ(doc.InsertionFormat(0).Name, "Courier");
}

// Unlike a plain insert at position 4, which would take the plain space before it, ReplaceText
// gives the new text the format of the text it replaces.
TEST(RichDocumentEditing, ReplaceTakesTheAttributesOfTheReplacedText) {
  TRichDocument doc;
  doc.SetText("one two");
  doc.ApplyCharFormat(4, 3, Bold(), caBold);
  doc.ReplaceText(4, 3, "three");
  EXPECT_EQ(doc.GetText(), "one three");
  EXPECT_TRUE(richtext_test::FormatOfText(doc, 0, "three").Bold);
  EXPECT_FALSE(richtext_test::FormatOfText(doc, 0, "one ").Bold);
}

// Positions 2..7 are c, d, e, f, the break and g; runs split at both ends of the range and only
// the bold attribute changes.
TEST(RichDocumentAttributes, ApplyChangesOnlyTheMaskedAttributesOfTheRange) {
  TRichDocument doc;
  doc.SetText("abcdef\nghi");
  doc.ApplyCharFormat(0, 10, Named("Courier"), caName);
  doc.ApplyCharFormat(2, 6, Bold(), caBold);  // "cdef", the break, "g"
  const auto& p0 = doc.Paragraph(0).Runs;
  ASSERT_EQ(p0.size(), 2u);
  EXPECT_EQ(p0[0].Text, "ab");
  EXPECT_FALSE(p0[0].Format.Bold);
  EXPECT_EQ(p0[1].Text, "cdef");
  EXPECT_TRUE(p0[1].Format.Bold);
  EXPECT_EQ(p0[1].Format.Name, "Courier");  // the mask kept the font
  const auto& p1 = doc.Paragraph(1).Runs;
  ASSERT_EQ(p1.size(), 2u);
  EXPECT_EQ(p1[0].Text, "g");
  EXPECT_TRUE(p1[0].Format.Bold);

  // Undoing the bold merges the runs back into one.
  doc.ApplyCharFormat(0, doc.Length(), TCharFormat{}, caBold);
  EXPECT_EQ(doc.Paragraph(0).Runs.size(), 1u);
  EXPECT_EQ(doc.Paragraph(1).Runs.size(), 1u);
}

// "a\n\nb\n" has four paragraphs, two of them empty; each empty paragraph's single run takes the
// format too.
TEST(RichDocumentAttributes, ApplyReachesEmptyParagraphsInTheRange) {
  TRichDocument doc;
  doc.SetText("a\n\nb\n");
  doc.ApplyCharFormat(0, doc.Length(), Bold(), caBold);
  for (int p = 0; p < doc.ParagraphCount(); ++p) {
    EXPECT_TRUE(doc.Paragraph(p).Runs.front().Format.Bold) << p;
  }
}

// GetCharFormat returns the mask of attributes that agree over the whole range: "ab" agrees on
// everything, "bc" differs in bold.
TEST(RichDocumentAttributes, GetCharFormatReportsWhichAttributesAreMixed) {
  TRichDocument doc;
  doc.SetText("abcd");
  doc.ApplyCharFormat(2, 2, Bold(), caBold);
  TCharFormat f;
  EXPECT_EQ(doc.GetCharFormat(0, 2, f), kAllCharAttributes);
  EXPECT_FALSE(f.Bold);
  EXPECT_EQ(doc.GetCharFormat(1, 2, f), kAllCharAttributes & ~caBold);
  EXPECT_EQ(doc.GetCharFormat(3, 0, f), kAllCharAttributes);  // an empty selection
  EXPECT_TRUE(f.Bold);

  doc.SetText("ab\ncd");
  doc.ApplyCharFormat(0, 2, Bold(), caBold);
  f = TCharFormat{};
  // A range holding only a break reports the format of the character before it.
  EXPECT_EQ(doc.GetCharFormat(2, 1, f), kAllCharAttributes);  // only the paragraph break
  EXPECT_TRUE(f.Bold);  // the last character's before the break
}

// Out-of-range sizes and indents are clamped to kMaxFontHalfPoints and ±kMaxIndentTwips.
TEST(RichDocumentAttributes, SizesAndIndentsAreKeptInRange) {
  TRichDocument doc;
  doc.SetText("x");
  TCharFormat huge;
  huge.SizeHalfPoints = 1000000;
  doc.ApplyCharFormat(0, 1, huge, caSize);
  EXPECT_EQ(doc.CharFormatAt(0).SizeHalfPoints, kMaxFontHalfPoints);
  TParaFormat wide;
  wide.LeftIndent = -5000000;
  doc.ApplyParaFormat(0, 1, wide, paaLeftIndent);
  EXPECT_EQ(doc.Paragraph(0).Format.LeftIndent, -kMaxIndentTwips);
}

TEST(RichDocumentAttributes, ParagraphRangeStopsBeforeTheParagraphAfterABreak) {
  TRichDocument doc;
  doc.SetText("one\ntwo\nthree");
  int first, last;
  // A range that ends on a break stays in the paragraph the break ends; reaching the t after it
  // adds paragraph 1.
  doc.ParagraphRange(0, 4, first, last);  // "one" and its break
  EXPECT_EQ(first, 0);
  EXPECT_EQ(last, 0);
  doc.ParagraphRange(2, 3, first, last);  // "e", the break, "t"
  EXPECT_EQ(last, 1);

  TParaFormat f;
  f.Alignment = paJustify;
  f.LeftIndent = 720;
  doc.ApplyParaFormat(2, 3, f, paaAlignment);
  EXPECT_EQ(doc.Paragraph(0).Format.Alignment, paJustify);
  EXPECT_EQ(doc.Paragraph(0).Format.LeftIndent, 0);  // not in the mask
  EXPECT_EQ(doc.Paragraph(1).Format.Alignment, paJustify);
  EXPECT_EQ(doc.Paragraph(2).Format.Alignment, paLeft);

  TParaFormat got;
  // Positions 0..7 cover "one\ntwo\n", both justified; position 8 is the t of the left-aligned
  // "three", which makes alignment mixed.
  EXPECT_EQ(doc.GetParaFormat(0, 8, got), kAllParaAttributes);
  EXPECT_EQ(doc.GetParaFormat(0, 9, got), kAllParaAttributes & ~paaAlignment);
}

// Both SetText and Clear give the text the default attributes.
TEST(RichDocumentAttributes, DefAttributesApplyToClearedAndPlainText) {
  TRichDocument doc;
  TCharFormat def = Named("DejaVu Sans");
  def.SizeHalfPoints = 20;
  doc.SetDefAttributes(def);
  doc.SetText("a\nb");
  EXPECT_EQ(doc.CharFormatAt(2), def);
  doc.Clear();
  EXPECT_EQ(doc.InsertionFormat(0), def);
}

// Assign drops empty runs and merges equal neighbours, so "a", "" and "b" become one bold "ab"
// beside "c"; an empty paragraph keeps only its first run, and one with no run gets a run in the
// default attributes.
TEST(RichDocumentModel, AssignBringsParagraphsIntoNormalForm) {
  TRichDocument doc;
  TRichParagraph p;
  p.Runs = {{"a", Bold()}, {"", TCharFormat{}}, {"b", Bold()}, {"c", TCharFormat{}}};
  TRichParagraph empty;
  empty.Runs = {{"", Named("First")}, {"", Named("Second")}};
  doc.Assign({p, empty, TRichParagraph{}});
  ASSERT_EQ(doc.ParagraphCount(), 3);
  ASSERT_EQ(doc.Paragraph(0).Runs.size(), 2u);
  EXPECT_EQ(doc.Paragraph(0).Runs[0].Text, "ab");
  ASSERT_EQ(doc.Paragraph(1).Runs.size(), 1u);
  EXPECT_EQ(doc.Paragraph(1).Runs[0].Format.Name, "First");
  ASSERT_EQ(doc.Paragraph(2).Runs.size(), 1u);  // a paragraph always has a run
  EXPECT_EQ(doc.Paragraph(2).Runs[0].Format, doc.DefAttributes());
}

}  // namespace
}  // namespace ui
