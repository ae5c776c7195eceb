// TButton: a push button drawn in the classic 3-D look.
#include "ui/controls/button.h"

#include <cwctype>

#include "ui/controls/form.h"
#include "ui/controls/screen.h"
#include "ui/core/class_builder.h"

namespace ui {

// Registers the class with no published properties of its own.
const TClassInfo& TButtonControl::ClassInfo() {
  static const TClassInfo info = TClassBuilder<TButtonControl>("TButtonControl", &TCustomControl::ClassInfo()).Build();
  return info;
}

TButtonControl::TButtonControl(TComponent* owner) : TCustomControl(owner) {}

const TClassInfo& TButton::ClassInfo() {
  static const TClassInfo info =
      TClassBuilder<TButton>("TButton", &TButtonControl::ClassInfo())
          .Property("Cancel", &TButton::Cancel, &TButton::SetCancel).Default(false)
          .Republish("Caption")
          .Property("Default", &TButton::Default, &TButton::SetDefault).Default(false)
          .Republish("DragCursor").Republish("DragMode").Republish("Enabled").Republish("Font")
          .Property("ModalResult", &TButton::ModalResult, &TButton::SetModalResult).Default(0).Idents(ModalResultIdents)
          .Republish("ParentFont").Republish("ParentShowHint").Republish("PopupMenu").Republish("ShowHint")
          .Republish("TabOrder").Republish("TabStop").Default(true).Republish("Visible")
          .Republish("OnClick").Republish("OnDragDrop").Republish("OnDragOver").Republish("OnEndDrag")
          .Republish("OnEnter").Republish("OnExit").Republish("OnKeyDown").Republish("OnKeyPress")
          .Republish("OnKeyUp").Republish("OnMouseDown").Republish("OnMouseMove").Republish("OnMouseUp")
          .Republish("OnStartDrag")
          .Build();
  return info;
}

TButton::TButton(TComponent* owner) : TButtonControl(owner) {
  // This set replaces the inherited style as a whole.
  SetControlStyle({csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks, csOpaque});
  SetBounds(0, 0, 75, 25);
  SetTabStop(true);
  SetColor(clBtnFace);
}

// An "&&" pair is a literal ampersand and is skipped; a trailing '&' is never read because the
// scan stops one byte short of the end. "Save && &Quit" gives 'q'. Only the single byte after '&'
// is taken, lowercased.
char32_t AcceleratorOf(const std::string& caption) {
  for (size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != '&') continue;
    if (caption[i + 1] == '&') {
      ++i;
      continue;
    }
    unsigned char c = static_cast<unsigned char>(caption[i + 1]);
    return static_cast<char32_t>(std::towlower(c));
  }
  return 0;
}

bool IsAccel(char32_t ch, const std::string& caption) {
  char32_t a = AcceleratorOf(caption);
  // Both sides are lowercased, so 'Y' matches "&yes"; a caption without an accelerator gives 0 and
  // matches nothing.
  return a != 0 && static_cast<char32_t>(std::towlower(static_cast<wint_t>(ch))) == a;
}

void TButton::SetDefault(bool value) {
  if (default_ == value) return;
  default_ = value;
  Invalidate();
}

void TButton::Click() {
  // The form's ModalResult is set before the inherited Click runs, even when it is mrNone.
  if (TCustomForm* form = GetParentForm()) form->SetModalResult(modalResult_);
  TButtonControl::Click();
}

bool TButton::AnswersEnter() const {
  TCustomForm* form = GetParentForm();
  TWinControl* active = form ? form->ActiveControl() : nullptr;
  // When any button has the focus, only that button answers Enter; otherwise the Default flag
  // decides.
  if (dynamic_cast<TButton*>(active)) return active == this;
  return default_;
}

void TButton::SetPressed(bool value) {
  if (pressed_ == value) return;
  pressed_ = value;
  Repaint();
}

void TButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == mbLeft && Enabled()) {
    if (CanFocus() && !Focused()) SetFocus();
    tracking_ = true;
    SetPressed(true);
  }
  TButtonControl::MouseDown(button, shift, x, y);
}

void TButton::MouseMove(TShiftState shift, int x, int y) {
  // While tracking, the pressed look follows the pointer: dragging off the button releases it, and
  // dragging back presses it again.
  if (tracking_) SetPressed(GetClientRect().Contains({x, y}));
  TButtonControl::MouseMove(shift, x, y);
}

void TButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == mbLeft) {
    // Releasing the left button ends tracking wherever the pointer is.
    tracking_ = false;
    SetPressed(false);
  }
  TButtonControl::MouseUp(button, shift, x, y);
}

void TButton::WMCancelMode(TMessage& m) {
  tracking_ = false;
  SetPressed(false);
  // The press that is cancelled must not turn into a click.
  SetControlState(ControlState() - TControlState{csClicked});
  TButtonControl::WMCancelMode(m);
}

void TButton::KeyDown(uint16_t& key, TShiftState shift) {
  TButtonControl::KeyDown(key, shift);
  // Only a plain Space presses the button; Space with a modifier is ignored.
  if (key == VK_SPACE && shift.Empty()) {
    spaceDown_ = true;
    SetPressed(true);
  }
}

void TButton::KeyUp(uint16_t& key, TShiftState shift) {
  TButtonControl::KeyUp(key, shift);
  // Space clicks on release only if it was pressed here; losing focus clears spaceDown_ in
  // between.
  if (key == VK_SPACE && spaceDown_) {
    spaceDown_ = false;
    SetPressed(false);
    Click();
  }
}

void TButton::WMGetDlgCode(TMessage& m) {
  // The dialog code tells the caller whether this button currently acts as the default push
  // button.
  m.Result = DLGC_BUTTON | (AnswersEnter() ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
}

void TButton::WMSetFocus(TMessage& m) {
  TButtonControl::WMSetFocus(m);
  Invalidate();
}

void TButton::WMKillFocus(TMessage& m) {
  TButtonControl::WMKillFocus(m);
  // A held Space is dropped on focus loss, so a later key-up cannot click.
  spaceDown_ = false;
  SetPressed(false);
  Invalidate();
}

void TButton::CMDialogKey(TMessage& m) {
  TShiftState shift = KeyDataToShiftState(m.LParam);
  bool enter = m.WParam == VK_RETURN && AnswersEnter();
  bool escape = m.WParam == VK_ESCAPE && cancel_;
  // Enter or Escape counts only with no modifiers and a focusable button; Result = 1 marks the key
  // handled, and the inherited handler is skipped.
  if ((enter || escape) && shift.Empty() && CanFocus()) {
    Click();
    m.Result = 1;
    return;
  }
  TButtonControl::CMDialogKey(m);
}

void TButton::CMDialogChar(TMessage& m) {
  // The accelerator clicks only when the button can take the focus; otherwise the character passes
  // on.
  if (IsAccel(static_cast<char32_t>(m.WParam), GetText()) && CanFocus()) {
    Click();
    m.Result = 1;
    return;
  }
  TButtonControl::CMDialogChar(m);
}

void TButton::CMTextChanged(TMessage& m) {
  TButtonControl::CMTextChanged(m);
  Invalidate();
}

void TButton::CMEnabledChanged(TMessage& m) {
  TButtonControl::CMEnabledChanged(m);
  Invalidate();
}

void TButton::Paint() {
  TCanvas& c = *Canvas();
  TRect r = GetClientRect();
  // The outline is drawn when the button is focused, or when it answers Enter in the active form.
  bool framed = Focused() || (AnswersEnter() && GetParentForm() && GetParentForm()->Active());
  c.GetBrush().SetColor(clBtnFace);
  c.GetBrush().SetStyle(bsSolid);
  c.FillRect(r);
  if (framed) {
    // The default button's black outline.
    c.GetBrush().SetColor(clWindowFrame);
    c.FrameRect(r);
    // Everything drawn after the outline is inset by one pixel.
    r = InflateRect(r, -1, -1);
  }
  if (pressed_) {
    c.GetBrush().SetColor(clBtnShadow);
    c.FrameRect(r);
  } else {
    TRect edge = r;
    c.DrawEdge(edge, EDGE_RAISED, BF_RECT | BF_SOFT);
  }
  TRect text = InflateRect(GetClientRect(), -4, -4);
  // The text moves one pixel right and down while pressed.
  if (pressed_) text = OffsetRect(text, 1, 1);
  c.GetFont().Assign(*Font());
  c.GetBrush().SetStyle(bsClear);
  unsigned flags = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
  if (Enabled()) {
    c.GetFont().SetColor(clBtnText);
    c.DrawText(GetText(), text, flags);
  } else {
    // When disabled, a highlight copy is drawn one pixel lower right, then the shadow-coloured
    // text is drawn on top of it.
    TRect shadow = OffsetRect(text, 1, 1);
    c.GetFont().SetColor(clBtnHighlight);
    c.DrawText(GetText(), shadow, flags);
    c.GetFont().SetColor(clBtnShadow);
    c.DrawText(GetText(), text, flags);
  }
  if (Focused()) {
    c.GetBrush().SetStyle(bsSolid);
    // The focus rectangle uses the same 4-pixel inset as the text area.
    c.DrawFocusRect(InflateRect(GetClientRect(), -4, -4));
  }
}

}  // namespace ui
