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

const char* const kGlyphNames[kDAODataBtnCount] = {"DAODATAFIRST",  "DAODATAPREVIOUS", "DAODATANEXT",
                                                    "DAODATALAST",   "DAODATAINSERT",   "DAODATADELETE",
                                                    "DAODATAUPDATE", "DAODATACANCEL"};

}  // namespace

void TDAOData::InitializeButtons() {
  MinButtonWidth_ = 20;
  MinButtonHeight_ = 18;
  int x = 0;
  for (int i = kFirstDAODataBtn; i <= kLastDAODataBtn; ++i) {
    const auto kind = static_cast<TDAODataBtn>(i);
    auto* button = new TDAODataButton(this);
    button->SetIndex(kind);
    button->SetVisible(VisibleButtons_.Contains(kind));
    button->SetEnabled(true);
    button->SetBounds(x, 0, MinButtonWidth_, MinButtonHeight_);
    LoadButtonGlyph(*button, kGlyphNames[i]);
    button->OnClick = [this](rtl::TObject* sender) { DAODataButtonClick(sender); };
    button->OnMouseDown = [this](rtl::TObject* sender, ui::TMouseButton b, ui::TShiftState shift, int mx, int my) {
      DAODataButtonMouseDown(sender, b, shift, mx, my);
    };
    button->SetParent(this);
    Buttons_[kind] = button;
    x += MinButtonWidth_;
  }
  InitHints();
  Buttons_[btPrior]->SetStyle(Buttons_[btPrior]->GetStyle() + TDAODataBtnStyle{bsAllowTimer});
  Buttons_[btNext]->SetStyle(Buttons_[btNext]->GetStyle() + TDAODataBtnStyle{bsAllowTimer});
}

void TDAOData::EnableButtons() {
  if (IsDesigning() || IsReading()) return;
  if (!Buttons_[btFirst]) return;
  if (!Active_) {
    for (auto* b : Buttons_) b->SetEnabled(false);
    return;
  }
  int mode, position, count;
  {
    TDAODataLink::DispatchScope on(*this);
    mode = Recordset_.Get("EditMode").AsInteger();
    position = Recordset_.Get("AbsolutePosition").AsInteger();
    count = Recordset_.Get("RecordCount").AsInteger();
  }
  const bool editing = mode == dbEditInProgress || mode == dbEditAdd;
  Buttons_[btUpdate]->SetEnabled(editing);
  Buttons_[btCancel]->SetEnabled(editing);
  const bool atStart = position == 0 || Empty_;
  Buttons_[btFirst]->SetEnabled(!atStart);
  Buttons_[btPrior]->SetEnabled(!atStart);
  const bool atEnd = position + 1 == count || Empty_;
  Buttons_[btNext]->SetEnabled(!atEnd);
  Buttons_[btLast]->SetEnabled(!atEnd);
  Buttons_[btAdd]->SetEnabled(true);
  Buttons_[btDelete]->SetEnabled(true);
}

void TDAOData::SetVisible(TDAODataBtnSet Value) {
  VisibleButtons_ = Value;
  for (int i = kFirstDAODataBtn; i <= kLastDAODataBtn; ++i) {
    const auto kind = static_cast<TDAODataBtn>(i);
    if (Buttons_[kind]) Buttons_[kind]->SetVisible(Value.Contains(kind));
  }
  Relayout();
  Invalidate();
}

void TDAOData::AdjustSize(int& W, int& H) {
  if (IsLoading() || !Buttons_[btFirst]) return;
  int count = 0;
  for (int i = kFirstDAODataBtn; i <= kLastDAODataBtn; ++i) {
    if (Buttons_[i]->Visible()) ++count;
  }
  if (count == 0) count = 1;
  W = std::max(W, count * MinButtonWidth_);
  H = std::max(H, MinButtonHeight_);
  ButtonWidth_ = W / count;
  if (Align() == ui::alNone) W = count * ButtonWidth_;
  const int remainder = W - count * ButtonWidth_;
  int spread = count / 2;
  int x = 0;
  for (int i = kFirstDAODataBtn; i <= kLastDAODataBtn; ++i) {
    TDAODataButton* button = Buttons_[i];
    if (button->Visible()) {
      int space = 0;
      if (remainder != 0) {
        spread -= remainder;
        if (spread < 0) {
          spread += count;
          space = 1;
        }
      }
      button->SetBounds(x, 0, ButtonWidth_ + space, Height());
      x += ButtonWidth_ + space;
    } else {
      button->SetBounds(Width() + 1, 0, ButtonWidth_, Height());
    }
  }
}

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
  if (w != Width() || h != Height()) ui::TCustomPanel::SetBounds(Left(), Top(), w, h);
}

void TDAOData::WMSize(ui::TMessage& Message) {
  ui::TCustomPanel::WMSize(Message);
  Relayout();
  Message.Result = 0;
}

void TDAOData::InitHints() {
  for (int i = kFirstDAODataBtn; i <= kLastDAODataBtn; ++i) {
    if (Buttons_[i]) Buttons_[i]->SetHint(LoadResString(kSDAODataFirstHint + i));
  }
  const int lines = std::min(Hints_->Count(), kDAODataBtnCount);
  for (int i = 0; i < lines; ++i) {
    const std::string text = Hints_->Get(i);
    if (!text.empty() && Buttons_[i]) Buttons_[i]->SetHint(text);
  }
}

void TDAOData::SetHints(rtl::TStrings* Value) {
  if (Value) {
    Hints_->Assign(*Value);
  } else {
    Hints_->Clear();
  }
  InitHints();
}

void TDAOData::DAODataButtonClick(rtl::TObject* Sender) {
  auto* button = dynamic_cast<TDAODataButton*>(Sender);
  if (!button) return;
  const TDAODataBtn kind = button->GetIndex();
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
  const TDAODataBtn old = FocusedButton_;
  FocusedButton_ = button->GetIndex();
  if (TabStop() && !Focused() && CanFocus()) {
    // The focus handler repaints the focused button.
    SetFocus();
    return;
  }
  if (TabStop() && Focused() && old != FocusedButton_) {
    RepaintButton(old);
    RepaintButton(FocusedButton_);
  }
}

void TDAOData::RepaintButton(TDAODataBtn Kind) {
  if (Buttons_[Kind]) Buttons_[Kind]->Invalidate();
}

void TDAOData::KeyDown(uint16_t& Key, ui::TShiftState) {
  const TDAODataBtn old = FocusedButton_;
  switch (Key) {
    case ui::VK_RIGHT: {
      int next = FocusedButton_;
      do {
        if (next < kLastDAODataBtn) ++next;
      } while (next != kLastDAODataBtn && !Buttons_[next]->Visible());
      // No wrap-around: a hidden last button leaves the focus where it was.
      if (next != FocusedButton_ && Buttons_[next]->Visible()) {
        FocusedButton_ = static_cast<TDAODataBtn>(next);
        RepaintButton(old);
        RepaintButton(FocusedButton_);
      }
      break;
    }
    case ui::VK_LEFT: {
      int prev = FocusedButton_;
      do {
        if (prev > kFirstDAODataBtn) --prev;
      } while (prev != kFirstDAODataBtn && !Buttons_[prev]->Visible());
      if (prev != FocusedButton_ && Buttons_[prev]->Visible()) {
        FocusedButton_ = static_cast<TDAODataBtn>(prev);
        RepaintButton(old);
        RepaintButton(FocusedButton_);
      }
      break;
    }
    case ui::VK_SPACE:
      if (Buttons_[FocusedButton_]->Enabled()) Buttons_[FocusedButton_]->Click();
      break;
    default:
      break;
  }
}

void TDAOData::WMSetFocus(ui::TMessage& Message) {
  ui::TCustomPanel::WMSetFocus(Message);
  RepaintButton(FocusedButton_);
}

void TDAOData::WMKillFocus(ui::TMessage& Message) {
  ui::TCustomPanel::WMKillFocus(Message);
  RepaintButton(FocusedButton_);
}

void TDAOData::WMGetDlgCode(ui::TMessage& Message) { Message.Result = ui::DLGC_WANTARROWS; }

}  // namespace korvane
