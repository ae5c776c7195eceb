// The rich edit: documents from real writers load with their text and runs, our
// saved form reloads with every run, the formatting shortcuts, attributes,
// paragraph format, plain-text streams, malformed input, formatted undo, protected
// text and the rich edit's events.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "text_test_support.h"
#include "ui/controls/window_internal.h"
#include "ui/graphics/canvas.h"
#include "ui/richtext/rich_text_error.h"
#include "ui/richtext/utf8.h"
#include "ui/text/rich_edit.h"
#include "support/fixtures.h"

namespace ui::testing {
namespace {

// RTF fixtures live in the "rtf" folder under the shared fixture directory.
std::filesystem::path RtfDir() { return korvane::testsupport::FixtureDir() / "rtf"; }

// Binary mode keeps the bytes and line endings unchanged; a file that cannot be opened is reported
// and yields an empty string.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in.good()) << "cannot open " << path;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Rewinds after writing so the load starts at the first byte rather than after the written data.
void LoadString(TRichEdit& edit, const std::string& bytes) {
  rtl::TMemoryStream s;
  s.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
  s.SetPosition(0);
  edit.RichLines()->LoadFromStream(s);
}

// Copies exactly Size() bytes from the stream's memory, so the result holds what the save wrote.
std::string SaveString(const TRichEdit& edit) {
  rtl::TMemoryStream s;
  edit.RichLines()->SaveToStream(s);
  return std::string(reinterpret_cast<const char*>(s.Memory()), static_cast<size_t>(s.Size()));
}

// Fixture with a 380x200 rich edit whose change events are counted into changes_.
class RichEditTest : public TextControlTest {
 protected:
  void SetUp() override {
    TextControlTest::SetUp();
    rich_ = Add(new TRichEdit(form_), 10, 10, 380, 200);
    CountChanges(rich_);
  }
  // Selects the first occurrence of text in the whole text; "word: [red]" selects
  // the "red" that follows "word: ".
  void SelectText(const std::string& pattern) {
    // For "word: [red]", inner is "red", text is "word: red" and skip is 6, so the search is for
    // the whole phrase and the selection starts six characters in.
    std::string text = pattern;
    std::string inner = pattern;
    size_t skip = 0;
    if (size_t open = pattern.find('['); open != std::string::npos) {
      // The pattern is expected to have its ']' after its '['.
      size_t close = pattern.find(']');
      inner = pattern.substr(open + 1, close - open - 1);
      text = pattern.substr(0, open) + inner + pattern.substr(close + 1);
      skip = utf8::Length(pattern.substr(0, open));
    }
    // find gives a byte offset, but SelStart and SelLength count characters, so the prefix and
    // inner text are converted with utf8::Length.
    std::string all = rich_->GetText();
    size_t byte = all.find(text);
    // ASSERT in a void helper ends only the helper; the calling test keeps running.
    ASSERT_NE(byte, std::string::npos) << text;
    size_t start = utf8::Length(std::string_view(all).substr(0, byte)) + skip;
    rich_->SetSelStart(static_cast<int>(start));
    rich_->SetSelLength(static_cast<int>(utf8::Length(inner)));
  }
  TRichEdit* rich_ = nullptr;
};

// Each a.rtf is paired with a.expected.txt. A paragraph takes at least one layout line, loading
// puts the caret at 0 and leaves Modified false, and the final count stops an empty folder from
// passing.
TEST_F(RichEditTest, EveryFixtureLoadsWithItsTextAndIsLaidOut) {
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(RtfDir())) {
    if (entry.path().extension() != ".rtf") continue;
    std::filesystem::path expected = entry.path();
    expected.replace_extension(".expected.txt");
    rtl::TFileStream file(entry.path().string(), rtl::fmOpenRead);
    rich_->RichLines()->LoadFromStream(file);
    EXPECT_EQ(rich_->GetText(), ReadFile(expected)) << entry.path();
    EXPECT_GE(rich_->ViewLayout().LineCount(), rich_->Document().ParagraphCount()) << entry.path();
    EXPECT_EQ(rich_->SelStart(), 0);
    EXPECT_FALSE(rich_->Modified());
    ++files;
  }
  EXPECT_GE(files, 2) << "no RTF fixtures in " << RtfDir();
}

// One expected run from a fixture: font and size are checked only when given, style and colour
// always.
struct RunCase {
  const char* file;
  const char* text;
  std::optional<std::string> font;
  std::optional<int> size;
  TFontStyles style;
  TColor color;  // clWindowText: automatic
};

// The runs are grouped by file, so each file is loaded once and loaded remembers which one is
// showing.
TEST_F(RichEditTest, FixtureRunsShowThroughSelAttributes) {
  const RunCase runs[] = {
      {"pandoc_sample.rtf", "Sample heading", "Helvetica", 18, {fsBold}, clWindowText},
      {"pandoc_sample.rtf", "bold words", "Helvetica", 12, {fsBold}, clWindowText},
      {"pandoc_sample.rtf", "italic words", "Helvetica", 12, {fsItalic}, clWindowText},
      {"pandoc_sample.rtf", "bold italic", {}, {}, {fsBold, fsItalic}, clWindowText},
      {"pandoc_sample.rtf", "code", "Courier", 12, {}, clWindowText},
      {"pandoc_sample.rtf", "word: [red]", {}, {}, {}, clRed},
      {"lo_sample.rtf", "Centred Title", "Liberation Serif", 16, {fsBold}, clWindowText},
      {"lo_sample.rtf", "underlined", "Liberation Sans", 11, {fsUnderline}, clWindowText},
      {"lo_sample.rtf", "blue", "Liberation Sans", 11, {}, clBlue},
      {"lo_sample.rtf", "Serif 14pt", "Liberation Serif", 14, {}, clWindowText},
  };
  std::string loaded;
  for (const auto& r : runs) {
    if (loaded != r.file) {
      LoadString(*rich_, ReadFile(RtfDir() / r.file));
      loaded = r.file;
    }
    SelectText(r.text);
    TTextAttributes& a = *rich_->SelAttributes();
    if (r.font) {
      EXPECT_EQ(a.Name(), *r.font) << r.text;
    }
    if (r.size) {
      EXPECT_EQ(a.Size(), *r.size) << r.text;
    }
    EXPECT_EQ(a.Style(), r.style) << r.text;
    EXPECT_EQ(a.Color(), r.color) << r.text;
    // The caBold bit means bold is the same across the whole selection, which holds when the
    // selection lies inside one run.
    EXPECT_TRUE(a.ConsistentAttributes() & caBold) << r.text;
  }
  LoadString(*rich_, ReadFile(RtfDir() / "lo_sample.rtf"));
  SelectText("Centred");
  EXPECT_EQ(rich_->Paragraph()->Alignment(), taCenter);
  LoadString(*rich_, ReadFile(RtfDir() / "pandoc_sample.rtf"));
  SelectText("first item");
  // 360 twips / 15 twips per unit = 24, and the first line's negative indent makes it hang.
  EXPECT_EQ(rich_->Paragraph()->LeftIndent(), 24);    // 360 twips
  EXPECT_EQ(rich_->Paragraph()->FirstIndent(), -24);  // hanging
}

// Save then reload into a second control, and compare runs and paragraph format one paragraph at a
// time.
TEST_F(RichEditTest, SavedAndReloadedKeepsEveryRun) {
  for (const char* name : {"pandoc_sample.rtf", "lo_sample.rtf"}) {
    LoadString(*rich_, ReadFile(RtfDir() / name));
    std::vector<TRichParagraph> before = rich_->Document().Paragraphs();
    std::string saved = SaveString(*rich_);
    // rfind with position 0 only matches at the start, so this is a starts-with test for the RTF
    // header.
    ASSERT_EQ(saved.rfind("{\\rtf1", 0), 0u) << name;
    auto* other = new TRichEdit(form_);
    other->SetParent(form_);
    LoadString(*other, saved);
    ASSERT_EQ(other->Document().ParagraphCount(), static_cast<int>(before.size())) << name;
    for (size_t i = 0; i < before.size(); ++i) {
      EXPECT_EQ(other->Document().Paragraph(static_cast<int>(i)).Runs, before[i].Runs) << name << " paragraph " << i;
      EXPECT_EQ(other->Document().Paragraph(static_cast<int>(i)).Format, before[i].Format)
          << name << " paragraph " << i;
    }
    // The second control is deleted inside the loop so only one extra control exists at a time.
    delete other;
  }
}

// Formatting set by Ctrl+B and SelAttributes must survive save and reload, and untouched text
// keeps the automatic colour clWindowText.
TEST_F(RichEditTest, EditedFormattingSurvivesSaveAndReload) {
  Type("plain bold red");
  SelectText("bold");
  Ctrl('B');
  SelectText("red");
  rich_->SelAttributes()->SetColor(clRed);
  std::string saved = SaveString(*rich_);
  // Clearing first makes the checks below see only what the reload brought back.
  rich_->Clear();
  LoadString(*rich_, saved);
  EXPECT_EQ(rich_->GetText(), "plain bold red");
  SelectText("bold");
  EXPECT_EQ(rich_->SelAttributes()->Style(), TFontStyles{fsBold});
  SelectText("red");
  EXPECT_EQ(rich_->SelAttributes()->Color(), clRed);
  EXPECT_EQ(rich_->SelAttributes()->Style(), TFontStyles{});
  SelectText("plain");
  EXPECT_EQ(rich_->SelAttributes()->Color(), clWindowText);
}

TEST_F(RichEditTest, CtrlBIUToggleTheSelectionsStyle) {
  Type("one two three");
  SelectText("two");
  int changes = changes_;
  Ctrl('B');
  EXPECT_EQ(rich_->SelAttributes()->Style(), TFontStyles{fsBold});
  Ctrl('I');
  Ctrl('U');
  EXPECT_EQ(rich_->SelAttributes()->Style(), (TFontStyles{fsBold, fsItalic, fsUnderline}));
  EXPECT_EQ(rich_->GetText(), "one two three");  // Ctrl+I typed no Tab
  EXPECT_EQ(changes_, changes + 3);             // formatting is a change
  Ctrl('B');
  EXPECT_EQ(rich_->SelAttributes()->Style(), (TFontStyles{fsItalic, fsUnderline}));
  SelectText("one");
  EXPECT_EQ(rich_->SelAttributes()->Style(), TFontStyles{});
  SelectText("three");
  EXPECT_EQ(rich_->SelAttributes()->Style(), TFontStyles{});
  // Without a selection the style applies to what is typed next.
  Press(VK_END);
  Ctrl('B');
  Type("!!");
  SelectText("!!");
  EXPECT_EQ(rich_->SelAttributes()->Style(), TFontStyles{fsBold});
  SelectText("three");
  EXPECT_EQ(rich_->SelAttributes()->Style(), TFontStyles{});
}

// Read-only blocks formatting but not copying.
TEST_F(RichEditTest, ReadOnlyRefusesTheFormattingShortcuts) {
  Type("word");
  rich_->SelectAll();
  rich_->SetReadOnly(true);
  Ctrl('B');
  EXPECT_EQ(rich_->SelAttributes()->Style(), TFontStyles{});
  Ctrl('C');
  EXPECT_EQ(Clipboard()->AsText(), "word");
}

// The deleted span "p bold t" crosses plain, bold and plain runs, leaving "kee" + "ext"; undo must
// restore the runs as well as the text.
TEST_F(RichEditTest, UndoBringsBackDeletedTextWithItsFormatting) {
  Type("keep bold text");
  SelectText("bold ");
  Ctrl('B');
  SelectText("p bold t");
  Press(VK_DELETE);
  EXPECT_EQ(rich_->GetText(), "keeext");
  Ctrl('Z');
  EXPECT_EQ(rich_->GetText(), "keep bold text");
  SelectText("bold");
  EXPECT_EQ(rich_->SelAttributes()->Style(), TFontStyles{fsBold});
  SelectText("text");
  EXPECT_EQ(rich_->SelAttributes()->Style(), TFontStyles{});
}

// Selecting from 2 for 6 in "first\nsecond" takes "rst\nse" and merges the two paragraphs; undo
// must restore the break and the first paragraph's centred format.
TEST_F(RichEditTest, UndoAcrossParagraphsRestoresTheirFormat) {
  Type("first");
  Press(VK_RETURN);
  Type("second");
  rich_->SetSelStart(0);
  rich_->Paragraph()->SetAlignment(taCenter);
  rich_->SetSelStart(2);
  rich_->SetSelLength(6);  // "rst\nse"
  Press(VK_DELETE);
  EXPECT_EQ(rich_->Document().ParagraphCount(), 1);
  Ctrl('Z');
  ASSERT_EQ(rich_->Document().ParagraphCount(), 2);
  EXPECT_EQ(rich_->GetText(), "first\nsecond");
  EXPECT_EQ(rich_->Document().Paragraph(0).Format.Alignment, paCenter);
  EXPECT_EQ(rich_->Document().Paragraph(1).Format.Alignment, paLeft);
}

// In PlainText mode the stream bytes are the text even when they look like RTF, and saving writes
// them back unchanged.
TEST_F(RichEditTest, PlainTextStreamsReadAndWriteTheTextAsIs) {
  rich_->SetPlainText(true);
  LoadString(*rich_, "{\\rtf1 not read as RTF}\nline two\n");
  EXPECT_EQ(rich_->GetText(), "{\\rtf1 not read as RTF}\nline two\n");
  EXPECT_EQ(rich_->Lines()->Count(), 2);
  EXPECT_EQ(SaveString(*rich_), "{\\rtf1 not read as RTF}\nline two\n");
  // After PlainText is turned off, the same text is saved as RTF.
  rich_->SetPlainText(false);
  EXPECT_EQ(SaveString(*rich_).rfind("{\\rtf1", 0), 0u);
}

// A missing header, an unclosed group and 2000 nested groups must each throw ERichTextError with a
// byte-offset message, leaving the text as it was and raising no change.
TEST_F(RichEditTest, MalformedRtfRaisesAClearErrorAndKeepsTheText) {
  rich_->SetText("kept");
  // Reset after SetText so only changes from the failed loads would count.
  changes_ = 0;
  const std::string tooDeep = "{\\rtf1 " + std::string(2000, '{');
  for (const std::string& bad : {std::string("not rtf at all"), std::string("{\\rtf1 {\\b unclosed"), tooDeep}) {
    try {
      LoadString(*rich_, bad);
      ADD_FAILURE() << "no error for " << bad.substr(0, 20);
    } catch (const ERichTextError& e) {
      EXPECT_EQ(std::string(e.what()).rfind("RTF error at byte offset ", 0), 0u) << e.what();
    }
    EXPECT_EQ(rich_->GetText(), "kept") << bad.substr(0, 20);
  }
  EXPECT_EQ(changes_, 0);
}

// A left indent of 30 moves the caret rectangle by exactly 30, so indent and caret coordinates use
// the same unit.
TEST_F(RichEditTest, ParagraphAttributesLayOutTheParagraph) {
  Type("line");
  int left = rich_->ViewLayout().CaretRect(0).Left;
  rich_->Paragraph()->SetLeftIndent(30);
  EXPECT_EQ(rich_->ViewLayout().CaretRect(0).Left, left + 30);
  rich_->Paragraph()->SetLeftIndent(0);
  rich_->Paragraph()->SetAlignment(taRightJustify);
  EXPECT_GT(rich_->ViewLayout().CaretRect(0).Left, rich_->ClientWidth() / 2);
  // taRightJustify set through Paragraph is stored in the document as paRight.
  EXPECT_EQ(rich_->Document().Paragraph(0).Format.Alignment, paRight);
}

// DefAttributes follow the control's font name and apply to text set by code; TFont::Assign from
// SelAttributes copies name, colour and style.
TEST_F(RichEditTest, DefAttributesFollowTheFontAndApplyToTextSetByCode) {
  rich_->Font()->SetName("Courier New");
  EXPECT_EQ(rich_->DefAttributes()->Name(), "Courier New");
  rich_->DefAttributes()->SetColor(clGreen);
  rich_->DefAttributes()->SetSize(14);
  rich_->SetText("set by code");
  rich_->SelectAll();
  EXPECT_EQ(rich_->SelAttributes()->Color(), clGreen);
  EXPECT_EQ(rich_->SelAttributes()->Size(), 14);
  TFont font;
  rich_->SelAttributes()->SetStyle({fsItalic});
  font.Assign(*rich_->SelAttributes());
  EXPECT_EQ(font.GetName(), "Courier New");
  EXPECT_EQ(font.GetColor(), clGreen);
  EXPECT_EQ(font.GetStyle(), TFontStyles{fsItalic});
}

// The copied attributes are independent of the control, and assigning them back restores every
// field, including the style cleared after SetStyle bold.
TEST_F(RichEditTest, ASavedCopyOfTheDefaultAttributesPutsThemBack) {
  rich_->DefAttributes()->SetColor(clNavy);
  rich_->DefAttributes()->SetSize(15);
  TTextAttributes saved;
  saved.Assign(*rich_->DefAttributes());
  rich_->DefAttributes()->SetColor(clRed);
  rich_->DefAttributes()->SetStyle({fsBold});
  EXPECT_EQ(saved.Color(), clNavy);  // the copy does not follow the control
  rich_->DefAttributes()->Assign(saved);
  EXPECT_EQ(rich_->DefAttributes()->Color(), clNavy);
  EXPECT_EQ(rich_->DefAttributes()->Size(), 15);
  EXPECT_EQ(rich_->DefAttributes()->Style(), TFontStyles{});
  Type("typed");
  rich_->SelectAll();
  EXPECT_EQ(rich_->SelAttributes()->Color(), clNavy);
}

// Typing over and deleting the protected "ock" each ask OnProtectChange once and are refused;
// editing unprotected text never asks, and once it is allowed "ock" becomes "x".
TEST_F(RichEditTest, ProtectedTextAsksOnProtectChange) {
  Type("free locked free");
  SelectText("locked");
  rich_->SelAttributes()->SetProtected(true);
  int asked = 0;
  bool allow = false;
  rich_->OnProtectChange = [&](rtl::TObject*, int, int, bool& allowChange) {
    ++asked;
    allowChange = allow;
  };
  SelectText("ock");
  Type("x");
  Press(VK_DELETE);
  EXPECT_EQ(rich_->GetText(), "free locked free");
  EXPECT_EQ(asked, 2);
  // The first "free" in the text is the unprotected first word.
  SelectText("free");
  Type("FREE");
  EXPECT_EQ(rich_->GetText(), "FREE locked free");
  EXPECT_EQ(asked, 2);
  allow = true;
  SelectText("ock");
  Type("x");
  EXPECT_EQ(rich_->GetText(), "FREE lxed free");
}

// Typing "a" raises one selection change and one resize request. Enter, "b", Left and Ctrl+Home
// raise four more selection changes, and the second line makes the requested height grow.
TEST_F(RichEditTest, SelectionChangeAndResizeRequestEvents) {
  int selections = 0;
  rich_->OnSelectionChange = [&](rtl::TObject*) { ++selections; };
  TRect requested;
  int requests = 0;
  rich_->OnResizeRequest = [&](rtl::TObject*, TRect r) {
    ++requests;
    requested = r;
  };
  Type("a");
  EXPECT_EQ(selections, 1);
  EXPECT_EQ(requests, 1);
  int oneLine = requested.Height();
  Press(VK_RETURN);
  Type("b");
  EXPECT_GT(requested.Height(), oneLine);
  Press(VK_LEFT);
  Press(VK_HOME, host::hsCtrl);
  EXPECT_EQ(selections, 5);
}

// Destroying the control with its text on the clipboard asks OnSaveClipboard, passing 6 for
// "copied"; answering false removes CF_TEXT.
TEST_F(RichEditTest, OnSaveClipboardDecidesWhetherCopiedTextOutlivesTheControl) {
  Type("copied");
  rich_->SelectAll();
  Ctrl('C');
  int numChars = 0;
  rich_->OnSaveClipboard = [&](rtl::TObject*, int, int chars, bool& save) {
    numChars = chars;
    save = false;
  };
  delete rich_;
  // The control is gone, so the fixture pointer is cleared.
  rich_ = nullptr;
  EXPECT_EQ(numChars, 6);
  EXPECT_FALSE(Clipboard()->HasFormat(CF_TEXT));
}

// \fs48 is 24 points, and colour table entry 1 is red because the entry before the first ';' is
// empty.
TEST_F(RichEditTest, ColouredRunsAreDrawnInTheirColour) {
  LoadString(*rich_, "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}\\fs48 black {\\cf1 RED} black\\par}");
  // Handling pending messages lets the control paint before pixels are read.
  ProcessPendingMessages();
  HWND top = form_->WindowHandle();
  TCanvas c(top->HostWindow()->Surface());
  TPoint o = rich_->ClientToScreen({0, 0});
  TPoint w = WindowScreenOrigin(top);
  int red = 0;
  // Scans 300x60 pixels from the control's client origin, moving screen points into surface
  // coordinates by subtracting the window's screen origin.
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 300; ++x)
      if (c.GetPixel(o.X - w.X + x, o.Y - w.Y + y) == clRed) ++red;
  EXPECT_GT(red, 20);
}

}  // namespace
}  // namespace ui::testing
