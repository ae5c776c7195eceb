// TDAOData as a navigator: creating the eight buttons, their enabled state, the
// layout that shares the control's width among the visible buttons, hints, the
// button click and mouse-down events, keyboard and focus.
#include <algorithm>

#include "data/DAOData.h"
#include "data/DAODataPrivate.h"
#include "engine/Dao.h"
#include "engine/DaoConst.h"
#include "resources/PackageResources.h"
#include "rtl/classes.h"

namespace korvane {

namespace {

// Glyph resource names, indexed by button kind, so their order has to match TDAODataBtn.
const char* const kGlyphNames[kDAODataBtnCount] = {"DAODATAFIRST",  "DAODATAPREVIOUS", "DAODATANEXT",
                                                    "DAODATALAST",   "DAODATAINSERT",   "DAODATADELETE",
                                                    "DAODATAUPDATE", "DAODATACANCEL"};

}  // namespace

// Creates the eight buttons side by side at the minimum size, hidden ones included. Their real
// widths and positions come later from AdjustSize. Each click and mouse-down goes back to this
// control.
void TDAOData::InitializeButtons() {
  minButtonWidth_ = 20;
  minButtonHeight_ = 18;
  int x = 0;
  for (int i = kFirstDAODataBtn; i <= kLastDAODataBtn; ++i) {
    const auto kind = static_cast<TDAODataBtn>(i);
    auto* button = new TDAODataButton(this);
    button->SetIndex(kind);
    button->SetVisible(visibleButtons_.Contains(kind));
    button->SetEnabled(true);
    button->SetBounds(x, 0, minButtonWidth_, minButtonHeight_);
    LoadButtonGlyph(*button, kGlyphNames[i]);
    button->OnClick = [this](rtl::TObject* sender) { DAODataButtonClick(sender); };
    button->OnMouseDown = [this](rtl::TObject* sender, ui::TMouseButton b, ui::TShiftState shift, int mx, int my) {
      DAODataButtonMouseDown(sender, b, shift, mx, my);
    };
    button->SetParent(this);
    buttons_[kind] = button;
    x += minButtonWidth_;
  }
  InitHints();
  // Only Prior and Next repeat while held down.
  buttons_[btPrior]->SetStyle(buttons_[btPrior]->GetStyle() + TDAODataBtnStyle{bsAllowTimer});
  buttons_[btNext]->SetStyle(buttons_[btNext]->GetStyle() + TDAODataBtnStyle{bsAllowTimer});
}

// Works out each button's enabled state from the recordset. Update and Cancel are enabled only
// while an edit or add is pending. Add and Delete are always enabled while active; deleting from
// an empty set is refused later by DeleteRecord with a message.
void TDAOData::EnableButtons() {
  if (IsDesigning() || IsReading()) return;
  // The buttons do not exist yet.
  if (!buttons_[btFirst]) return;
  if (!active_) {
    for (auto* b : buttons_) b->SetEnabled(false);
    return;
  }
  int mode, position, count;
  {
    // With the switch on, these reads go straight to the engine instead of through
    // RecordsetNotification.
    TDAODataLink::DispatchScope on(*this);
    mode = recordset_.Get("EditMode").AsInteger();
    position = recordset_.Get("AbsolutePosition").AsInteger();
    count = recordset_.Get("RecordCount").AsInteger();
  }
  const bool editing = mode == dbEditInProgress || mode == dbEditAdd;
  buttons_[btUpdate]->SetEnabled(editing);
  buttons_[btCancel]->SetEnabled(editing);
  const bool atStart = position == 0 || empty_;
  buttons_[btFirst]->SetEnabled(!atStart);
  buttons_[btPrior]->SetEnabled(!atStart);
  // With 5 records, position 4 gives 4 + 1 == 5, so Next and Last are disabled on the last record.
  const bool atEnd = position + 1 == count || empty_;
  buttons_[btNext]->SetEnabled(!atEnd);
  buttons_[btLast]->SetEnabled(!atEnd);
  buttons_[btAdd]->SetEnabled(true);
  buttons_[btDelete]->SetEnabled(true);
}

void TDAOData::SetVisible(TDAODataBtnSet Value) {
  visibleButtons_ = Value;
  for (int i = kFirstDAODataBtn; i <= kLastDAODataBtn; ++i) {
    const auto kind = static_cast<TDAODataBtn>(i);
    if (buttons_[kind]) buttons_[kind]->SetVisible(Value.Contains(kind));
  }
  Relayout();
  Invalidate();
}

// Grows W and H to at least the minimum, then shares the width among the visible buttons. Example:
// 8 visible buttons and W 243 give buttonWidth_ 30. With no alignment, W is cut to 240. If the
// control is aligned, W stays 243 and the remainder of 3 is spread one pixel at a time by the
// spread counter (starting at 4). The widths come out as 30,31,30,30,31,30,31,30.
void TDAOData::AdjustSize(int& W, int& H) {
  if (IsLoading() || !buttons_[btFirst]) return;
  int count = 0;
  for (int i = kFirstDAODataBtn; i <= kLastDAODataBtn; ++i) {
    if (buttons_[i]->Visible()) ++count;
  }
  // Keeps the division below from failing when every button is hidden.
  if (count == 0) count = 1;
  W = std::max(W, count * minButtonWidth_);
  H = std::max(H, minButtonHeight_);
  buttonWidth_ = W / count;
  if (Align() == ui::alNone) W = count * buttonWidth_;
  const int remainder = W - count * buttonWidth_;
  int spread = count / 2;
  int x = 0;
  for (int i = kFirstDAODataBtn; i <= kLastDAODataBtn; ++i) {
    TDAODataButton* button = buttons_[i];
    if (button->Visible()) {
      int space = 0;
      if (remainder != 0) {
        spread -= remainder;
        if (spread < 0) {
          spread += count;
          space = 1;
        }
      }
      button->SetBounds(x, 0, buttonWidth_ + space, Height());
      x += buttonWidth_ + space;
    } else {
      // Hidden buttons are parked just past the right edge, out of view.
      button->SetBounds(Width() + 1, 0, buttonWidth_, Height());
    }
  }
}

// The requested size is corrected by the layout rule before the panel applies it.
void TDAOData::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  int w = AWidth;
  int h = AHeight;
  AdjustSize(w, h);
  ui::TCustomPanel::SetBounds(ALeft, ATop, w, h);
}

// Lays the buttons out for the control's current size, correcting the size when
// the rule asks for another.
void TDAOData::Relayout() {
  int w = Width();
  int h = Height();
  AdjustSize(w, h);
  // Resizes only when the rule changed the size, so the size message that follows finds nothing
  // more to correct.
  if (w != Width() || h != Height()) ui::TCustomPanel::SetBounds(Left(), Top(), w, h);
}

void TDAOData::WMSize(ui::TMessage& Message) {
  ui::TCustomPanel::WMSize(Message);
  Relayout();
  Message.Result = 0;
}

// Resource hints are set first. Then each non-empty line of Hints replaces the hint of the button
// at the same position. An empty line keeps the default, and lines past the eighth are ignored.
void TDAOData::InitHints() {
  for (int i = kFirstDAODataBtn; i <= kLastDAODataBtn; ++i) {
    if (buttons_[i]) buttons_[i]->SetHint(LoadResString(kSDAODataFirstHint + i));
  }
  const int lines = std::min(hints_->Count(), kDAODataBtnCount);
  for (int i = 0; i < lines; ++i) {
    const std::string text = hints_->Get(i);
    if (!text.empty() && buttons_[i]) buttons_[i]->SetHint(text);
  }
}

void TDAOData::SetHints(rtl::TStrings* Value) {
  if (Value) {
    hints_->Assign(*Value);
  } else {
    // A null list clears Hints, so every button falls back to its resource hint.
    hints_->Clear();
  }
  InitHints();
}

void TDAOData::DAODataButtonClick(rtl::TObject* Sender) {
  auto* button = dynamic_cast<TDAODataButton*>(Sender);
  if (!button) return;
  const TDAODataBtn kind = button->GetIndex();
  // Only DAO errors go to OnError; other exceptions pass on untouched. OnClick is raised only when
  // the action succeeded, and not when the error was ignored.
  try {
    BtnClick(kind);
  } catch (const rtl::EOleException& e) {
    int response = erShowError;
    if (OnError) OnError(this, e.ErrorCode(), response);
    if (response == erIgnoreError) return;
    throw;
  }
  if (OnClick) OnClick(this, kind);
}

void TDAOData::DAODataButtonMouseDown(rtl::TObject* Sender, ui::TMouseButton, ui::TShiftState, int, int) {
  auto* button = dynamic_cast<TDAODataButton*>(Sender);
  if (!button) return;
  const TDAODataBtn old = focusedButton_;
  focusedButton_ = button->GetIndex();
  // An unfocused control takes the focus first, and its focus handler paints the new focused
  // button.
  if (TabStop() && !Focused() && CanFocus()) {
    // The focus handler repaints the focused button.
    SetFocus();
    return;
  }
  if (TabStop() && Focused() && old != focusedButton_) {
    RepaintButton(old);
    RepaintButton(focusedButton_);
  }
}

void TDAOData::RepaintButton(TDAODataBtn Kind) {
  if (buttons_[Kind]) buttons_[Kind]->Invalidate();
}

void TDAOData::KeyDown(uint16_t& Key, ui::TShiftState) {
  const TDAODataBtn old = focusedButton_;
  switch (Key) {
    case ui::VK_RIGHT: {
      int next = focusedButton_;
      // Steps right past hidden buttons but stops at the last one. With Last hidden, Next moves
      // the focus to Add.
      do {
        if (next < kLastDAODataBtn) ++next;
      } while (next != kLastDAODataBtn && !buttons_[next]->Visible());
      // No wrap-around: a hidden last button leaves the focus where it was.
      if (next != focusedButton_ && buttons_[next]->Visible()) {
        focusedButton_ = static_cast<TDAODataBtn>(next);
        RepaintButton(old);
        RepaintButton(focusedButton_);
      }
      break;
    }
    case ui::VK_LEFT: {
      int prev = focusedButton_;
      do {
        if (prev > kFirstDAODataBtn) --prev;
      } while (prev != kFirstDAODataBtn && !buttons_[prev]->Visible());
      if (prev != focusedButton_ && buttons_[prev]->Visible()) {
        focusedButton_ = static_cast<TDAODataBtn>(prev);
        RepaintButton(old);
        RepaintButton(focusedButton_);
      }
      break;
    }
    case ui::VK_SPACE:
      // Space goes through Click, and so through DAODataButtonClick with its error handling.
      if (buttons_[focusedButton_]->Enabled()) buttons_[focusedButton_]->Click();
      break;
    default:
      break;
  }
}

void TDAOData::WMSetFocus(ui::TMessage& Message) {
  ui::TCustomPanel::WMSetFocus(Message);
  RepaintButton(focusedButton_);
}

void TDAOData::WMKillFocus(ui::TMessage& Message) {
  ui::TCustomPanel::WMKillFocus(Message);
  RepaintButton(focusedButton_);
}

// Asks for the arrow keys, so KeyDown gets them instead of the dialog's own focus movement.
void TDAOData::WMGetDlgCode(ui::TMessage& Message) { Message.Result = ui::DLGC_WANTARROWS; }

}  // namespace korvane
