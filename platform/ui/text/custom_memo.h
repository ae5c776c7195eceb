// TCustomMemo and TMemo: the multi-line edit. Lines, word wrap at the client width
// (off while a horizontal scroll bar is asked for), scroll bars that follow the text
// and scroll it, Tab and Enter taken as text or left to the form (WantTabs,
// WantReturns), alignment of the lines, caret movement by line and page.
#pragma once

#include <memory>

#include "ui/text/custom_edit.h"
#include "ui/text/memo_strings.h"
#include "ui/text/scroll_style.h"

namespace ui {

class TCustomMemo : public TCustomEdit {
  KORVANE_PUBLISHED
 public:
  explicit TCustomMemo(TComponent* owner);
  ~TCustomMemo() override;

  rtl::TStrings* Lines() const { return lines_.get(); }
  void SetLines(rtl::TStrings* value);
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment value);
  TScrollStyle ScrollBars() const { return scrollBars_; }
  void SetScrollBars(TScrollStyle value);
  bool WantReturns() const { return wantReturns_; }
  void SetWantReturns(bool value) { wantReturns_ = value; }
  bool WantTabs() const { return wantTabs_; }
  void SetWantTabs(bool value) { wantTabs_ = value; }
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool value);
  // The caret as (column, line) of Lines.
  TPoint CaretPos() const;
  void SetCaretPos(TPoint value);
  // Visual lines that fit the text area from the top line down (at least one).
  int VisibleLineCount() const;

 protected:
  // Storage other than plain text (rich edit), with its own lines object.
  TCustomMemo(TComponent* owner, std::unique_ptr<TTextStorage> storage);
  void SetLinesObject(std::unique_ptr<TMemoStrings> lines) { lines_ = std::move(lines); }

  bool WordWrapActive() const override;
  TLayoutAlignment TextAlignment() const override;
  void UpdateScrollBars() override;
  // Scroll bars stay on screen when the text fits (rich edit's HideScrollBars off).
  virtual bool KeepScrollBars() const { return false; }
  void KeyPress(char32_t& key) override;
  void CreateParams(TCreateParams& params) override;
  void DefaultHandler(TMessage& m) override;

 private:
  void SetBar(int bar, int max, int page, int pos, bool wanted);
  int MaxTopLine() const;

  std::unique_ptr<TMemoStrings> lines_;
  TAlignment alignment_ = taLeftJustify;
  TScrollStyle scrollBars_ = ssNone;
  bool wantReturns_ = true;
  bool wantTabs_ = false;
  bool wordWrap_ = true;
  bool updatingBars_ = false;  // scroll-bar changes resize the client area: no re-entry
};

class TMemo : public TCustomMemo {
  KORVANE_PUBLISHED
 public:
  explicit TMemo(TComponent* owner);
};

}  // namespace ui
