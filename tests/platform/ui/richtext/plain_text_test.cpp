// The rich edit's plain-text form and loading and saving through streams.
#include <gtest/gtest.h>

#include <string>

#include "richtext_test_support.h"
#include "rtl/classes.h"
#include "ui/richtext/plain_text.h"
#include "ui/richtext/rich_text_stream.h"
#include "ui/richtext/rtf_writer.h"

namespace ui {
namespace {

// Bytes that are not valid UTF-8 are read as Windows-1252, so 0xE9 becomes é and 0x80 the euro
// sign; a byte order mark is dropped and CR LF becomes LF, and saving gives back the same UTF-8
// text.
TEST(PlainText, LoadsUtf8OrWindows1252AndSavesUtf8) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string text;
  } cases[] = {
      {"UTF-8", "caf\xC3\xA9\nline", "caf\xC3\xA9\nline"},
      {"byte order mark dropped", "\xEF\xBB\xBFx\r\ny", "x\ny"},
      {"Windows-1252 bytes", "caf\xE9 \x80", "caf\xC3\xA9 \xE2\x82\xAC"},
      {"empty", "", ""},
  };
  for (const auto& c : cases) {
    TRichDocument doc;
    LoadPlainText(doc, c.bytes);
    EXPECT_EQ(doc.GetText(), c.text) << c.name;
    EXPECT_EQ(SavePlainText(doc), c.text) << c.name;
  }
}

// Plain text keeps neither the bold nor the Arial of the RTF; reloading it gives every character
// the document's default attributes.
TEST(PlainText, SavingDropsFormattingAndLoadingUsesDefAttributes) {
  TRichDocument doc;
  TCharFormat def;
  def.Name = "DejaVu Sans Mono";
  doc.SetDefAttributes(def);
  LoadRtf(doc, "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\b one\\par two}");
  const std::string saved = SavePlainText(doc);
  EXPECT_EQ(saved, "one\ntwo");
  LoadPlainText(doc, saved);
  EXPECT_EQ(doc.GetText(), "one\ntwo");
  EXPECT_EQ(doc.CharFormatAt(0), def);
}

// The saved stream is exactly the text's bytes in plain form or WriteRtf's output otherwise; bold
// survives only the RTF round trip.
TEST(RichTextStream, RoundTripsInBothForms) {
  TRichDocument doc;
  doc.SetText("first\nsecond \xE2\x82\xAC");
  TCharFormat bold;
  bold.Bold = true;
  doc.ApplyCharFormat(0, 5, bold, caBold);
  for (const bool plain : {false, true}) {
    rtl::TMemoryStream stream;
    SaveRichTextToStream(doc, stream, plain);
    EXPECT_EQ(stream.Size(), static_cast<int64_t>(plain ? doc.GetText().size() : WriteRtf(doc).size()));
    stream.SetPosition(0);
    TRichDocument again;
    LoadRichTextFromStream(again, stream, plain);
    EXPECT_EQ(again.GetText(), doc.GetText()) << plain;
    EXPECT_EQ(again.CharFormatAt(0).Bold, !plain) << plain;
  }
}

// A failed RTF load raises ERichTextError and leaves the earlier text in place.
TEST(RichTextStream, BytesThatAreNotRtfRaiseAndLeaveTheDocument) {
  rtl::TMemoryStream stream;
  const std::string text = "just text";
  stream.WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
  stream.SetPosition(0);
  TRichDocument doc;
  doc.SetText("before");
  EXPECT_THROW(LoadRichTextFromStream(doc, stream, false), ERichTextError);
  EXPECT_EQ(doc.GetText(), "before");
}

}  // namespace
}  // namespace ui
