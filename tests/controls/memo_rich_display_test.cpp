// The field-bound memo, rich edit, label and panel over a real data control: the memo
// against the edit box on memo and long binary fields, rich text surviving a save and
// a reload, every fixture RTF stored and reloaded, plain text cleared and saved, Null
// fields, and the display-only captions (ampersands, memo text, design-time names).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>

#include "controls/DAOEdit.h"
#include "controls/DAOLabel.h"
#include "controls/DAOMemo.h"
#include "controls/DAOPanel.h"
#include "controls/DAORich.h"
#include "engine/Dao.h"
#include "engine/DaoConst.h"
#include "rtl/classes.h"
#include "support/package_fixtures.h"
#include "ui/controls/messages.h"
#include "ui/controls/panel.h"
#include "ui/richtext/rich_text_error.h"

namespace korvane::test {
namespace {

// Sends each character as a WM_CHAR message through Perform, so the control's own key handling
// (filters, read-only checks, starting an edit) runs as if a user typed. The cast to unsigned char
// keeps bytes above 127 from turning into negative message values.
void TypeChars(ui::TControl& c, const std::string& chars) {
  for (char ch : chars) c.Perform(ui::WM_CHAR, static_cast<unsigned char>(ch));
}

// Each test gets a fresh AllTypes database in its own temporary folder and a data control over the
// AllTypes table. Tests bind their controls first and then call SetActive(true).
class TextControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db_ = MakeAllTypesDb(dir_);
    data_ = MakeDataControl(db_, "AllTypes");
  }
  // The memo and long binary columns in rich text, as the rich edit stores it.
  void NotesAsRichText() {
    // Only rows whose Notes is not Null are rewritten, so a Null row stays Null. The Null-field
    // test moves to record 2 after this call and expects empty text there.
    ExecSql(db_,
            "UPDATE AllTypes SET Notes = '{\\rtf1\\ansi Line one\\par}',"
            " Blob = CAST('{\\rtf1\\ansi Bytes\\par}' AS BLOB) WHERE Notes IS NOT NULL");
  }
  // Labels and panels are bound through SetDataField and SetDataSource, the other controls through
  // SetDataControl and SetDataFieldName, with the data control set before the field name. The if
  // constexpr choice is made at compile time, so each branch only has to compile for its own
  // classes. The control has no owner, and the returned pointer holds it; controls made in a test
  // body go before the fixture's data control does.
  template <class C>
  std::unique_ptr<C> Bound(const std::string& field) {
    auto c = std::make_unique<C>(nullptr);
    if constexpr (std::is_same_v<C, TDAOLabel> || std::is_same_v<C, TDAOPanel>) {
      c->SetDataField(field);
      c->SetDataSource(data_.get());
    } else {
      c->SetDataControl(data_.get());
      c->SetDataFieldName(field);
    }
    return c;
  }

  // Members are destroyed in reverse order, so the data control goes before the temporary folder
  // that holds its database is removed.
  TempDir dir_;
  std::filesystem::path db_;
  std::unique_ptr<TDAOData> data_;
  ui::TPanel parent_{nullptr};  // the rich edit loads only with a parent
};

TEST_F(TextControlsTest, MemoShowsAndEditsMemoFieldsWhereTheEditShowsAPlaceholder) {
  // char(10) is a line feed, so the memo splits the value into 2 lines.
  ExecSql(db_, "UPDATE AllTypes SET Notes = 'First line' || char(10) || 'Second line' WHERE Id = 1");
  auto memo = Bound<TDAOMemo>("Notes");
  auto edit = Bound<TDAOEdit>("Notes");
  auto blob = Bound<TDAOMemo>("Blob");
  data_->SetActive(true);
  EXPECT_EQ(memo->GetText(), "First line\nSecond line");
  EXPECT_EQ(memo->Lines()->Count(), 2);
  EXPECT_FALSE(memo->GetReadOnly());
  // On a memo field the edit box shows the placeholder and not the value, and it turns read-only.
  EXPECT_EQ(edit->GetText(), "<Memo>");
  EXPECT_TRUE(edit->GetReadOnly());
  EXPECT_EQ(blob->GetText(), "<Long Binary>");
  EXPECT_TRUE(blob->GetReadOnly());
  // The long binary memo is read-only, so the typed character is dropped and the placeholder
  // stays.
  TypeChars(*blob, "x");
  EXPECT_EQ(blob->GetText(), "<Long Binary>");
  memo->SetSelStart(static_cast<int>(memo->GetText().size()));
  // Enter arrives as '\r' but the saved text holds '\n', so "First line\nSecond line" becomes
  // "First line\nSecond line\n3".
  TypeChars(*memo, "\r3");
  data_->BtnClick(btUpdate);
  EXPECT_EQ(QueryValue(db_, "SELECT Notes FROM AllTypes WHERE Id=1"), "First line\nSecond line\n3");
}

TEST_F(TextControlsTest, MemoOnAnIntegerFieldDiscardsEnterLettersAndMinus) {
  auto memo = Bound<TDAOMemo>("Num");
  data_->SetActive(true);
  MoveTo(*data_, 2);
  // Of "\r-a7." only '7' is kept; Enter, minus, the letter and the period are all dropped.
  TypeChars(*memo, "\r-a7.");
  EXPECT_EQ(memo->GetText(), "7");
  // Cancel abandons the typed edit, so the row is left as it was.
  data_->BtnClick(btCancel);
}

TEST_F(TextControlsTest, MemoGuidFieldIsReadOnlyAndReadOnlyRuleHolds) {
  auto memo = Bound<TDAOMemo>("Uid");
  data_->SetActive(true);
  EXPECT_EQ(memo->GetText(), "<GUID>");
  EXPECT_TRUE(memo->GetReadOnly());
  // The recordset type is changed only while the data control is closed. It then reopens as a
  // read-only snapshot, with the memo moved to the writable-typed Notes field.
  data_->SetActive(false);
  data_->SetRecordsetType(dbOpenSnapshot);
  memo->SetDataFieldName("Notes");
  data_->SetActive(true);
  memo->SetReadOnly(true);
  // On a read-only recordset, ReadOnly may be set to true but not back to false.
  EXPECT_THROW(memo->SetReadOnly(false), EKorvaneError);
}

// Bold and coloured words typed into the rich edit.
void WriteFormattedText(TDAORichEdit& r) {
  // Typing over the whole selection replaces any loaded text with "plain bold red". "plain " is 6
  // characters, so SelStart 6 with length 4 is "bold", and 11 with length 3 is "red".
  r.SelectAll();
  TypeChars(r, "plain bold red");
  r.SetSelStart(6);
  r.SetSelLength(4);
  r.SelAttributes()->SetStyle(ui::TFontStyles{ui::fsBold});
  r.SetSelStart(11);
  r.SetSelLength(3);
  r.SelAttributes()->SetColor(ui::clRed);
}

TEST_F(TextControlsTest, RichTextWithBoldAndColouredWordsSurvivesSaveAndReload) {
  NotesAsRichText();
  // The text column and the binary column must both keep their formatting.
  for (const char* field : {"Notes", "Blob"}) {
    auto r = Bound<TDAORichEdit>(field);
    r->SetParent(&parent_);
    data_->SetActive(true);
    WriteFormattedText(*r);
    EXPECT_TRUE(r->DataLink().GetEditStarted()) << field;
    data_->BtnClick(btUpdate);
    // The CAST to TEXT lets the text column and the blob be read alike; rfind at position 0 checks
    // that the stored value starts with "{\rtf".
    std::string stored = QueryValue(db_, std::string("SELECT CAST(") + field + " AS TEXT) FROM AllTypes WHERE Id=1");
    EXPECT_EQ(stored.rfind("{\\rtf", 0), 0u) << field << ": " << stored;
    // A second control reads what the first wrote.
    data_->SetActive(false);
    auto reader = Bound<TDAORichEdit>(field);
    reader->SetParent(&parent_);
    data_->SetActive(true);
    EXPECT_EQ(reader->GetText(), "plain bold red") << field;
    // Offset 7 with length 2 lies inside "bold" (6 to 9), 12 inside "red" (11 to 13), and 1 inside
    // "plain".
    reader->SetSelStart(7);
    reader->SetSelLength(2);
    EXPECT_TRUE(reader->SelAttributes()->Style().Contains(ui::fsBold)) << field;
    reader->SetSelStart(12);
    reader->SetSelLength(1);
    EXPECT_EQ(reader->SelAttributes()->Color(), ui::clRed) << field;
    EXPECT_FALSE(reader->SelAttributes()->Style().Contains(ui::fsBold)) << field;
    reader->SetSelStart(1);
    reader->SetSelLength(1);
    EXPECT_FALSE(reader->SelAttributes()->Style().Contains(ui::fsBold)) << field;
    // Closed, so the next field's SetActive(true) opens the recordset again.
    data_->SetActive(false);
  }
}

TEST_F(TextControlsTest, EveryFixtureRtfIsStoredAndReloadedWithItsTextAndRuns) {
  auto folder = testsupport::FixtureDir() / "rtf";
  ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".rtf") continue;
    ++files;
    SCOPED_TRACE(entry.path().filename().string());
    // The rich edit's own reading of the file is the reference.
    ui::TPanel host(nullptr);
    ui::TRichEdit reference(nullptr);
    reference.SetParent(&host);
    rtl::TFileStream file(entry.path().string(), rtl::fmOpenRead);
    reference.LoadFromStream(file);

    data_->SetActive(true);
    auto writer = Bound<TDAORichEdit>("Notes");
    writer->SetParent(&parent_);
    // The writer is given the reference's own saved RTF, rewound to the start, rather than the raw
    // file bytes.
    rtl::TMemoryStream bytes;
    reference.SaveToStream(bytes);
    bytes.SetPosition(0);
    writer->LoadFromStream(bytes);  // a change: the edit starts
    ASSERT_TRUE(writer->DataLink().GetEditStarted());
    data_->BtnClick(btUpdate);
    // The writer is closed and destroyed before the reader binds, so the reader's text can only
    // come from the stored field.
    data_->SetActive(false);
    writer.reset();

    auto reader = Bound<TDAORichEdit>("Notes");
    reader->SetParent(&parent_);
    data_->SetActive(true);
    EXPECT_EQ(reader->GetText(), reference.GetText());
    const auto& a = reader->Document();
    const auto& b = reference.Document();
    // An ASSERT failure here ends the whole test, so any remaining fixture files go unchecked.
    ASSERT_EQ(a.ParagraphCount(), b.ParagraphCount());
    for (int p = 0; p < a.ParagraphCount(); ++p) {
      ASSERT_EQ(a.Paragraph(p).Runs.size(), b.Paragraph(p).Runs.size()) << "paragraph " << p;
      for (size_t k = 0; k < a.Paragraph(p).Runs.size(); ++k) {
        EXPECT_EQ(a.Paragraph(p).Runs[k].Text, b.Paragraph(p).Runs[k].Text);
        EXPECT_TRUE(a.Paragraph(p).Runs[k].Format == b.Paragraph(p).Runs[k].Format) << "paragraph " << p << " run " << k;
      }
    }
    // Each fixture must have more than one paragraph, so paragraph breaks are exercised.
    EXPECT_GT(a.ParagraphCount(), 1);
    data_->SetActive(false);
  }
  // An empty folder, or one with no .rtf file, cannot pass.
  EXPECT_GT(files, 0);
}

TEST_F(TextControlsTest, PlainTextClearedAndSavedEmptiesTheField) {
  auto r = Bound<TDAORichEdit>("Notes");
  r->SetParent(&parent_);
  // PlainText is set before opening, so the field's raw text "Line one" loads without being parsed
  // as RTF.
  r->SetPlainText(true);
  data_->SetActive(true);
  EXPECT_EQ(r->GetText(), "Line one");
  r->SelectAll();
  // Backspace over the full selection deletes everything.
  TypeChars(*r, "\b");
  EXPECT_EQ(r->GetText(), "");
  data_->BtnClick(btUpdate);
  // The result "0|0" means Notes is not Null and its length is 0: the cleared field is stored as
  // an empty string.
  EXPECT_EQ(QueryValue(db_, "SELECT Notes IS NULL, length(Notes) FROM AllTypes WHERE Id=1"), "0|0");
  // Plain text saved as it stands otherwise.
  TypeChars(*r, "abc");
  data_->BtnClick(btUpdate);
  EXPECT_EQ(QueryValue(db_, "SELECT CAST(Notes AS TEXT) FROM AllTypes WHERE Id=1"), "abc");
}

TEST_F(TextControlsTest, RichEditOnNullFieldRestoresDefaultsAndTypingStartsAnEdit) {
  NotesAsRichText();
  auto r = Bound<TDAORichEdit>("Notes");
  r->SetParent(&parent_);
  data_->SetActive(true);
  MoveTo(*data_, 2);
  EXPECT_EQ(r->GetText(), "");
  // On a Null field the default font returns to the saved defaults; the name and size are checked.
  EXPECT_EQ(r->DefAttributes()->Name(), r->SavedDefAttributes().Name());
  EXPECT_EQ(r->DefAttributes()->Size(), r->SavedDefAttributes().Size());
  TypeChars(*r, "new");
  EXPECT_TRUE(r->DataLink().GetEditStarted());
  // Cancel drops the typed "new" and shows the Null field as empty text again.
  data_->BtnClick(btCancel);
  EXPECT_EQ(r->GetText(), "");
}

TEST_F(TextControlsTest, RichEditOnBytesThatAreNotRichTextRaisesFromTheDisplay) {
  auto r = Bound<TDAORichEdit>("Notes");
  r->SetParent(&parent_);
  r->SetPlainText(true);
  data_->SetActive(true);
  EXPECT_EQ(r->GetText(), "Line one");
  // Switching back to rich text does not reload the field by itself; Reset does, and parsing the
  // plain bytes then fails.
  r->SetPlainText(false);
  EXPECT_THROW(r->DataLink().Reset(), ui::ERichTextError);  // 'Line one' is no RTF
  EXPECT_EQ(r->GetText(), "Line one");                      // the text stays as it was
}

TEST_F(TextControlsTest, RichEditReadOnlyRules) {
  NotesAsRichText();
  auto r = Bound<TDAORichEdit>("Notes");
  r->SetParent(&parent_);
  r->SetReadOnly(true);
  data_->SetActive(true);
  EXPECT_TRUE(r->GetReadOnly());
  // The base-class call reads the underlying edit's own state, not the data-aware getter.
  EXPECT_TRUE(r->ui::TCustomEdit::ReadOnly());
  r->SetReadOnly(false);
  EXPECT_FALSE(r->ui::TCustomEdit::ReadOnly());
  data_->SetActive(false);
  // Even after SetReadOnly(false), a snapshot recordset makes the control read-only again when
  // reopened.
  data_->SetRecordsetType(dbOpenSnapshot);
  data_->SetActive(true);
  EXPECT_TRUE(r->GetReadOnly());
  // try and catch are used in place of EXPECT_THROW so that the message text can be checked.
  try {
    r->SetReadOnly(false);
    ADD_FAILURE() << "no error";
  } catch (const EKorvaneError& e) {
    EXPECT_STREQ(e.what(), "Cannot set ReadOnly to False when underlying Recordset is read only");
  }
}

TEST_F(TextControlsTest, RichEditDesignTimeShowsItsName) {
  NotesAsRichText();
  auto r = Bound<TDAORichEdit>("Notes");
  r->SetParent(&parent_);
  r->SetName("RichNotes");
  r->SetDesigning(true);
  // Once closed at design time, the rich edit shows its component name instead of field text.
  data_->SetActive(true);
  data_->SetActive(false);
  EXPECT_EQ(r->GetText(), "RichNotes");
}

TEST_F(TextControlsTest, MemoAndRichEditShowTheirNamesOnlyAtDesignTime) {
  NotesAsRichText();
  auto memo = Bound<TDAOMemo>("Notes");
  auto rich = Bound<TDAORichEdit>("Notes");
  rich->SetParent(&parent_);
  memo->SetName("MemoNotes");
  rich->SetName("RichNotes");
  // The texts of the two controls after opening and closing the data control.
  auto closedTexts = [&](bool designing) {
    memo->SetDesigning(designing);
    rich->SetDesigning(designing);
    data_->SetActive(true);
    // While open, the memo shows the stored RTF as raw text; it does not interpret it.
    EXPECT_EQ(memo->GetText(), "{\\rtf1\\ansi Line one\\par}");  // open: the field
    data_->SetActive(false);
    return std::pair{memo->GetText(), rich->GetText()};
  };
  // The first call runs at design time, and the second reuses the same controls with designing
  // off, where closing leaves both empty.
  EXPECT_EQ(closedTexts(true), (std::pair<std::string, std::string>{"MemoNotes", "RichNotes"}));
  EXPECT_EQ(closedTexts(false), (std::pair<std::string, std::string>{"", ""}));
}

TEST_F(TextControlsTest, LabelAndPanelShowTheValueAsCaption) {
  auto label = Bound<TDAOLabel>("Name");
  auto panel = Bound<TDAOPanel>("Name");
  auto memoLabel = Bound<TDAOLabel>("Notes");
  // The width of 40 is set before any caption, so a later check shows that a longer caption leaves
  // it unchanged.
  label->SetBounds(0, 0, 40, 13);
  data_->SetActive(true);
  EXPECT_EQ(label->Caption(), "Alpha");
  EXPECT_EQ(panel->Caption(), "Alpha");
  EXPECT_EQ(memoLabel->Caption(), "Line one");  // no placeholder
  MoveTo(*data_, 2);
  // Record 2's Name shows as an empty caption on both the label and the panel.
  EXPECT_EQ(label->Caption(), "");
  EXPECT_EQ(panel->Caption(), "");
  MoveTo(*data_, 3);
  EXPECT_EQ(label->Caption(), "Beta & Co");
  EXPECT_FALSE(label->ShowAccelChar());  // the ampersand shows as it is
  EXPECT_EQ(label->Width(), 40);         // AutoSize off: the size stays
  data_->SetActive(false);
  EXPECT_EQ(label->Caption(), "");
  EXPECT_EQ(panel->Caption(), "");
}

TEST_F(TextControlsTest, LabelAndPanelShowTheirNamesAtDesignTime) {
  auto label = Bound<TDAOLabel>("Name");
  auto panel = Bound<TDAOPanel>("Name");
  label->SetName("LabelName");
  panel->SetName("PanelName");
  label->SetDesigning(true);
  panel->SetDesigning(true);
  data_->SetActive(true);
  // At design time an open data control still shows the field value; the names appear only once it
  // is closed.
  EXPECT_EQ(panel->Caption(), "Alpha");
  data_->SetActive(false);
  EXPECT_EQ(label->Caption(), "LabelName");
  EXPECT_EQ(panel->Caption(), "PanelName");
}

}  // namespace
}  // namespace korvane::test
