// TCustomRichEdit and TRichEdit: the memo with formatted text. Every run has its
// font, size, bold, italic, underline, strike-out and colour; every paragraph its
// alignment and indents. DefAttributes are the attributes of text set as plain
// text; SelAttributes read and change the selection (or, with nothing selected, the
// text typed next); Paragraph the paragraphs the selection touches. Lines load and
// save the rich edit's stream form: rich text format, or plain text while PlainText
// is on. Ctrl+B, Ctrl+I and Ctrl+U switch bold, italic and underline.
#pragma once

#include <memory>
#include <string>

#include "ui/richtext/rich_document.h"
#include "ui/text/custom_memo.h"
#include "ui/text/rich_text_storage.h"

namespace ui {

class TCustomRichEdit;

enum TAttributeType { atSelected, atDefaultText };

// Character attributes of a rich edit: its default ones or the selection's. Made
// without a rich edit, it holds attributes of its own (a saved copy to put back later).
class TTextAttributes : public TPersistent {
  KORVANE_PUBLISHED
 public:
  TTextAttributes(TCustomRichEdit& edit, TAttributeType type) : edit_(&edit), type_(type) {}
  TTextAttributes() : type_(atDefaultText) {}

  std::string Name() const;
  void SetName(const std::string& value);
  int Size() const;  // points
  void SetSize(int value);
  int Height() const;  // pixels
  void SetHeight(int value);
  TFontStyles Style() const;
  void SetStyle(TFontStyles value);
  // clWindowText stands for the automatic colour.
  TColor Color() const;
  void SetColor(TColor value);
  bool Protected() const;
  void SetProtected(bool value);
  // The attributes all characters of the selection share (caName, caBold ...).
  TCharAttributes ConsistentAttributes() const;

  // From a TFont or other text attributes; to a TFont.
  void Assign(const TPersistent& source) override;
  TCharFormat Format() const;
  void SetFormat(const TCharFormat& format, TCharAttributes mask);

 protected:
  void AssignTo(TPersistent& dest) const override;

 private:
  TCustomRichEdit* edit_ = nullptr;  // null: the attributes are own_
  TAttributeType type_;
  TCharFormat own_;
};

// Paragraph attributes of the paragraphs the selection touches. Indents in pixels.
class TParagraphAttributes : public TPersistent {
  KORVANE_PUBLISHED
 public:
  explicit TParagraphAttributes(TCustomRichEdit& edit) : edit_(edit) {}
  TAlignment Alignment() const;
  void SetAlignment(TAlignment value);
  int FirstIndent() const;
  void SetFirstIndent(int value);
  int LeftIndent() const;
  void SetLeftIndent(int value);
  int RightIndent() const;
  void SetRightIndent(int value);
  TNumberingStyle Numbering() const;
  void SetNumbering(TNumberingStyle value);
  void Assign(const TPersistent& source) override;
  TParaFormat Format() const;
  void SetFormat(const TParaFormat& format, TParaAttributes mask);

 private:
  TCustomRichEdit& edit_;
};

// The rich edit's Lines: a memo's lines that also load and save the stream form.
class TRichEditStrings : public TMemoStrings {
 public:
  explicit TRichEditStrings(TCustomRichEdit& edit);
  // Reads from the stream's position to its end: rich text format, or plain text
  // while PlainText is on. Bytes that are not RTF raise ERichTextError and leave the
  // text as it was.
  void LoadFromStream(rtl::TStream& stream);
  void SaveToStream(rtl::TStream& stream) const;
  void LoadFromFile(const std::string& path);
  void SaveToFile(const std::string& path) const;

 private:
  TCustomRichEdit& rich_;
};

using TRichEditProtectChangeEvent = TEvent<void(rtl::TObject* sender, int startPos, int endPos, bool& allowChange)>;
using TRichEditResizeEvent = TEvent<void(rtl::TObject* sender, TRect rect)>;
using TRichEditSaveClipboard = TEvent<void(rtl::TObject* sender, int numObjects, int numChars, bool& saveClipboard)>;

class TCustomRichEdit : public TCustomMemo {
  KORVANE_PUBLISHED
 public:
  explicit TCustomRichEdit(TComponent* owner);
  ~TCustomRichEdit() override;

  TRichDocument& Document() { return storage_.Document(); }
  const TRichDocument& Document() const { return storage_.Document(); }
  TRichEditStrings* RichLines() const { return static_cast<TRichEditStrings*>(Lines()); }

  TTextAttributes* DefAttributes() const { return defAttributes_.get(); }
  void SetDefAttributes(TTextAttributes* value);
  TTextAttributes* SelAttributes() const { return selAttributes_.get(); }
  void SetSelAttributes(TTextAttributes* value);
  TParagraphAttributes* Paragraph() const { return paragraph_.get(); }
  bool PlainText() const { return plainText_; }
  void SetPlainText(bool value) { plainText_ = value; }
  bool HideScrollBars() const { return hideScrollBars_; }
  void SetHideScrollBars(bool value);

  // Sets the text as plain text in the default attributes.
  void SetText(const std::string& value) override;

  // The stream form (see TRichEditStrings).
  void LoadFromStream(rtl::TStream& stream);
  void SaveToStream(rtl::TStream& stream) const;

  TNotifyEvent OnSelectionChange;
  TRichEditProtectChangeEvent OnProtectChange;
  TRichEditResizeEvent OnResizeRequest;
  TRichEditSaveClipboard OnSaveClipboard;

  // Called by the attribute objects after they changed the text's look.
  void FormatChanged(bool textChanged);

 protected:
  TLayoutParagraph LayoutParagraph(int index) const override;
  bool KeepScrollBars() const override { return !hideScrollBars_; }
  bool EditKey(uint16_t key, TShiftState shift) override;
  void Change() override;
  void SelectionChange() override;
  void CMFontChanged(TMessage& m) override;

 private:
  friend class TTextAttributes;
  bool AllowChange(size_t start, size_t count);
  void ToggleStyle(TFontStyle style);
  void FontToDefAttributes();

  TRichTextStorage& storage_;
  std::unique_ptr<TTextAttributes> defAttributes_;
  std::unique_ptr<TTextAttributes> selAttributes_;
  std::unique_ptr<TParagraphAttributes> paragraph_;
  bool plainText_ = false;
  bool hideScrollBars_ = true;
  int contentHeight_ = -1;     // last height told through OnResizeRequest
  std::string copiedText_;     // what this control last put on the clipboard
};

class TRichEdit : public TCustomRichEdit {
  KORVANE_PUBLISHED
 public:
  explicit TRichEdit(TComponent* owner);
};

// Member names for the property tables.
const TEnumInfo& NumberingStyleInfo();

}  // namespace ui
