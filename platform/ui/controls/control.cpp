// TControl: geometry, state, colour and font inheritance, mouse handling and the
// message dispatch of every control.
#include "ui/controls/control.h"

#include "rtl/flag_scope.h"
#include "ui/controls/design_hook.h"
#include "ui/controls/form.h"
#include "ui/controls/win_control.h"
#include "ui/controls/window_internal.h"
#include "ui/controls/window_system.h"
#include "ui/core/class_builder.h"
#include "ui/graphics/canvas.h"

namespace ui {

const TClassInfo& TControl::ClassInfo() {
  // Built once on the first call and reused after that, with TComponent's info passed as the base.
  // Properties marked Unpublished are still registered with their defaults, ident tables and
  // Stored rules.
  static const TClassInfo info =
      TClassBuilder<TControl>("TControl", &TComponent::ClassInfo())
          .Property("Left", &TControl::Left, &TControl::SetLeft)
          .Property("Top", &TControl::Top, &TControl::SetTop)
          .Property("Width", &TControl::Width, &TControl::SetWidth)
          .Property("Height", &TControl::Height, &TControl::SetHeight)
          .Property("Cursor", &TControl::Cursor, &TControl::SetCursor).Default(crDefault).Idents(CursorIdents)
          .Property("Hint", &TControl::Hint, &TControl::SetHint).Default(std::string())
          .Enum("Align", AlignInfo, &TControl::Align, &TControl::SetAlign).Default(alNone).Unpublished()
          .Property("Caption", &TControl::Caption, &TControl::SetCaption).Unpublished()
          .Property("Text", &TControl::GetText, &TControl::SetText).Unpublished()
          // A colour, 3-D look or hint setting taken from the parent is the parent's to
          // store: written here, it would read back as the control's own and no longer
          // follow the parent.
          .Property("Color", &TControl::Color, &TControl::SetColor).Default(clWindow).Idents(ColorIdents())
          .Stored([](const TControl& c) { return !c.ParentColor(); }).Unpublished()
          .Property("Ctl3D", &TControl::Ctl3D, &TControl::SetCtl3D).Default(true)
          .Stored([](const TControl& c) { return !c.ParentCtl3D(); }).Unpublished()
          .Property("DragCursor", &TControl::DragCursor, &TControl::SetDragCursor).Default(crDrag).Idents(CursorIdents).Unpublished()
          .Enum("DragMode", DragModeInfo, &TControl::DragMode, &TControl::SetDragMode).Default(dmManual).Unpublished()
          .Property("Enabled", &TControl::Enabled, &TControl::SetEnabled).Default(true).Unpublished()
          // A font taken from the parent is the parent's to store.
          .Property("Font", &TControl::Font, &TControl::SetFont).Stored([](const TControl& c) { return !c.ParentFont(); }).Unpublished()
          .Property("ParentColor", &TControl::ParentColor, &TControl::SetParentColor).Default(false).Unpublished()
          .Property("ParentCtl3D", &TControl::ParentCtl3D, &TControl::SetParentCtl3D).Default(true).Unpublished()
          .Property("ParentFont", &TControl::ParentFont, &TControl::SetParentFont).Default(true).Unpublished()
          .Property("ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint).Default(true).Unpublished()
          .Property("PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu).Unpublished()
          .Property("ShowHint", &TControl::ShowHint, &TControl::SetShowHint).Default(false)
          .Stored([](const TControl& c) { return !c.ParentShowHint(); }).Unpublished()
          .Property("Visible", &TControl::Visible, &TControl::SetVisible).Default(true).Unpublished()
          .Event("OnClick", &TControl::OnClick).Unpublished()
          .Event("OnDblClick", &TControl::OnDblClick).Unpublished()
          .Event("OnDragDrop", &TControl::OnDragDrop).Unpublished()
          .Event("OnDragOver", &TControl::OnDragOver).Unpublished()
          .Event("OnEndDrag", &TControl::OnEndDrag).Unpublished()
          .Event("OnMouseDown", &TControl::OnMouseDown).Unpublished()
          .Event("OnMouseMove", &TControl::OnMouseMove).Unpublished()
          .Event("OnMouseUp", &TControl::OnMouseUp).Unpublished()
          .Event("OnStartDrag", &TControl::OnStartDrag).Unpublished()
          .Build();
  return info;
}

TControl::TControl(TComponent* owner) : TComponent(owner), font_(std::make_unique<TFont>()) {
  // Every change to the control's own font goes to FontChanged. That is how editing the font turns
  // ParentFont off, unless the change comes from the parent.
  font_->OnChange = [this](rtl::TObject* sender) { FontChanged(sender); };
}

TControl::~TControl() {
  // Destroying comes first: RequestAlign checks IsDestroying, so RemoveControl below does not make
  // the parent lay out a control that is going away.
  Destroying();
  // Capture is released so the capture control never points at a destroyed control.
  if (GetCaptureControl() == this) SetCaptureControl(nullptr);
  if (parent_) parent_->RemoveControl(this);
}

// --- Parent ----------------------------------------------------------------------

void TControl::SetParent(TWinControl* parent) {
  if (parent_ == parent) return;
  if (parent == this) throw EInvalidOperation("A control cannot have itself as its parent");
  // The control leaves the old parent before joining the new one. ParentChanged runs after both
  // steps, so windowed controls see the final parent. With a null parent the control is only
  // removed.
  if (parent_) parent_->RemoveControl(this);
  if (parent) parent->InsertControl(this);
  ParentChanged();
}

TComponent* TControl::GetParentComponent() const { return parent_; }

void TControl::SetParentComponent(TComponent* value) {
  // A component that is not a TWinControl is ignored and the parent stays unchanged.
  if (auto* w = dynamic_cast<TWinControl*>(value)) SetParent(w);
}

TCustomForm* TControl::GetParentForm() const {
  const TControl* c = this;
  while (c->parent_) c = c->parent_;
  return dynamic_cast<TCustomForm*>(const_cast<TControl*>(c));
}

// --- Geometry --------------------------------------------------------------------

void TControl::SetBounds(int left, int top, int width, int height) {
  // Negative sizes clamp to zero: SetBounds(5, 5, -10, 20) stores width 0 and height 20.
  width = std::max(0, width);
  height = std::max(0, height);
  // Nothing changes, so no repaint or realign happens. Equal bounds set from inside a realign
  // therefore do not start another one.
  if (left == left_ && top == top_ && width == width_ && height == height_) return;
  // The old area is invalidated before the move and the new area after it, so the parent repaints
  // both where the control was and where it is now.
  Invalidate();
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  Invalidate();
  RequestAlign();
}

TRect TControl::GetClientRect() const { return {0, 0, width_, height_}; }

// The border width is kept: with width 100 and client width 96, SetClientWidth(50) calls
// SetWidth(100 - 96 + 50) = 54. SetClientHeight works the same way.
void TControl::SetClientWidth(int v) { SetWidth(width_ - ClientWidth() + v); }
void TControl::SetClientHeight(int v) { SetHeight(height_ - ClientHeight() + v); }

TPoint TControl::ClientOrigin() const {
  // With no parent, the control's own left and top are taken as its screen position.
  if (!parent_) return {left_, top_};
  TPoint p = parent_->ClientOrigin();
  // Offsets add up the parent chain: a parent origin of (100, 50) with left 10 and top 20 gives
  // (110, 70).
  return {p.X + left_, p.Y + top_};
}

TPoint TControl::ClientToScreen(TPoint p) const {
  TPoint o = ClientOrigin();
  return {p.X + o.X, p.Y + o.Y};
}

TPoint TControl::ScreenToClient(TPoint p) const {
  TPoint o = ClientOrigin();
  return {p.X - o.X, p.Y - o.Y};
}

void TControl::SetAlign(TAlign value) {
  if (align_ == value) return;
  align_ = value;
  RequestAlign();
}

void TControl::RequestAlign() {
  // A parentless control has nothing to realign, and one being destroyed must not start a layout.
  if (parent_ && !IsDestroying()) parent_->Realign();
}

// --- State -----------------------------------------------------------------------

void TControl::SetVisible(bool value) {
  if (visible_ == value) return;
  // Invalidation happens before visible_ turns false, because Invalidate does nothing once
  // DisplayVisible is false. Without this, the hidden control's last image would stay on the
  // parent.
  if (!value) Invalidate();
  visible_ = value;
  // The new visibility travels in wParam as 1 or 0.
  Perform(CM_VISIBLECHANGED, value ? 1 : 0, 0);
  // Aligned siblings take up or give back the space.
  RequestAlign();
}

void TControl::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  Perform(CM_ENABLEDCHANGED, 0, 0);
}

bool TControl::DisplayVisible() const {
  if (visible_) return true;
  // A hidden control still counts as displayed when it has a parent, is being designed, and its
  // style lacks csNoDesignVisible.
  return parent_ && ComponentState().Contains(csDesigning) && !controlStyle_.Contains(csNoDesignVisible);
}

// Recurses up the parent chain. In this base version a parentless control is never showing.
bool TControl::Showing() const { return DisplayVisible() && parent_ && parent_->Showing(); }

void TControl::SetColor(TColor value) {
  if (color_ == value) return;
  color_ = value;
  // Setting a colour explicitly turns ParentColor off, so later parent colour changes no longer
  // overwrite it.
  parentColor_ = false;
  Perform(CM_COLORCHANGED, 0, 0);
}

void TControl::SetParentColor(bool value) {
  if (parentColor_ == value) return;
  parentColor_ = value;
  // Turning inheritance on copies the parent's colour now. Turning it off keeps the current
  // colour.
  if (value) SetParentColorFromParent();
}

void TControl::SetParentColorFromParent() {
  if (!parent_ || !parentColor_) return;
  // CM_COLORCHANGED is sent only when the colour really differs, which avoids needless repaints.
  if (color_ != parent_->Color()) {
    color_ = parent_->Color();
    Perform(CM_COLORCHANGED, 0, 0);
  }
}

void TControl::SetFont(TFont* value) {
  // The value is copied into the owned font; the pointer is not kept. A null value, or the
  // control's own font, is ignored.
  if (value && value != font_.get()) font_->Assign(*value);
}

void TControl::FontChanged(rtl::TObject*) {
  // updatingFont_ tells a parent-driven change apart from an edit by the user. Only an edit by the
  // user clears ParentFont.
  if (!updatingFont_) parentFont_ = false;
  Perform(CM_FONTCHANGED, 0, 0);
}

void TControl::SetParentFont(bool value) {
  if (parentFont_ == value) return;
  parentFont_ = value;
  if (value) SetParentFontFromParent();
}

void TControl::SetParentFontFromParent() {
  if (!parent_ || !parentFont_) return;
  // Fonts that already match are left alone, so no change notification is sent.
  if (font_->SameAs(*parent_->Font())) return;
  // With updatingFont_ raised by the scope during Assign, FontChanged still posts CM_FONTCHANGED
  // but keeps ParentFont on.
  rtl::FlagScope updatingFont(updatingFont_);
  font_->Assign(*parent_->Font());
}

void TControl::SetCtl3D(bool value) {
  if (ctl3D_ == value) return;
  ctl3D_ = value;
  // Like SetColor, an explicit value ends inheritance from the parent.
  parentCtl3D_ = false;
  Perform(CM_CTL3DCHANGED, 0, 0);
}

void TControl::SetParentCtl3D(bool value) {
  if (parentCtl3D_ == value) return;
  parentCtl3D_ = value;
  // The parent's value is taken only when it differs, so CM_CTL3DCHANGED reports only real
  // changes.
  if (value && parent_ && parent_->Ctl3D() != ctl3D_) {
    ctl3D_ = parent_->Ctl3D();
    Perform(CM_CTL3DCHANGED, 0, 0);
  }
}

void TControl::SetShowHint(bool value) {
  // There is no early return and no message: every call stores the value and turns ParentShowHint
  // off, even when the value is unchanged.
  showHint_ = value;
  parentShowHint_ = false;
}

void TControl::SetParentShowHint(bool value) {
  parentShowHint_ = value;
  // Turning inheritance on copies the parent's setting at once. With no parent, showHint_ keeps
  // its value.
  if (value && parent_) showHint_ = parent_->ShowHint();
}

void TControl::SetCursor(TCursor value) {
  if (cursor_ == value) return;
  cursor_ = value;
  Perform(CM_CURSORCHANGED, 0, 0);
}

void TControl::SetPopupMenu(TComponent* value) {
  if (popupMenu_ == value) return;
  // The old menu stops notifying this control, and the new one is asked to notify it on removal.
  // Notification then clears popupMenu_ before the pointer can dangle.
  if (popupMenu_) popupMenu_->RemoveFreeNotification(this);
  popupMenu_ = value;
  if (value) value->FreeNotification(this);
}

void TControl::SetText(const std::string& value) {
  if (text_ == value) return;
  text_ = value;
  Perform(CM_TEXTCHANGED, 0, 0);
}

bool TControl::MouseCapture() const { return GetCaptureControl() == this; }

void TControl::SetMouseCapture(bool value) {
  // Capture is one shared setting. Passing false clears it only when this control holds it, so
  // another control's capture is never dropped.
  if (value == MouseCapture()) return;
  SetCaptureControl(value ? this : nullptr);
}

void TControl::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == opRemove && component == popupMenu_) popupMenu_ = nullptr;
}

void TControl::Loaded() {
  TComponent::Loaded();
  // After streaming, inherited values are read again from the parent, because Stored rules kept
  // them out of the stream. ShowHint and Ctl3D are assigned directly, with no change messages.
  if (parent_) {
    if (parentColor_) SetParentColorFromParent();
    if (parentFont_) SetParentFontFromParent();
    if (parentShowHint_) showHint_ = parent_->ShowHint();
    if (parentCtl3D_) ctl3D_ = parent_->Ctl3D();
  }
  RequestAlign();
}

// The control passes a pointer to itself in wParam so handlers know which control changed.
void TControl::Changed() { Perform(CM_CONTROLCHANGE, reinterpret_cast<WPARAM>(this), 0); }

// --- Painting --------------------------------------------------------------------

void TControl::Invalidate() {
  // A control that is not displayed has no area on screen to mark.
  if (DisplayVisible()) InvalidateOnParent();
}

void TControl::InvalidateOnParent() {
  // Bounds are in the parent's client coordinates, so the rectangle matches the parent's window. A
  // parent without a window handle means nothing is marked.
  HWND h = parent_ ? parent_->WindowHandle() : nullptr;
  if (!h) return;
  TRect r = BoundsRect();
  InvalidateRect(h, &r, true);
}

void TControl::DesigningChanged() {
  InvalidateOnParent();
  // Only a control that is hidden at run time, has a parent, is shown in a designer and is not
  // being destroyed changes its display here. All others just get repainted.
  if (visible_ || !parent_ || controlStyle_.Contains(csNoDesignVisible) || IsDestroying()) return;
  DisplayVisibleChanged();
  RequestAlign();
  InvalidateOnParent();  // where the layout put it
}

void TControl::Update() {
  // A control paints through its parent's window, so updating means updating the parent. A
  // parentless control does nothing here.
  if (parent_) parent_->Update();
}

void TControl::Repaint() {
  Invalidate();
  Update();
}

// --- Messages --------------------------------------------------------------------

LRESULT TControl::Perform(unsigned msg, WPARAM wParam, LPARAM lParam) {
  // Result starts at 0 and the handler WndProc reaches fills it in.
  TMessage m{msg, wParam, lParam, 0};
  WndProc(m);
  return m.Result;
}

void TControl::WndProc(TMessage& message) {
  // Input meant for a control being designed goes to the designer first.
  if (IsDesigning() && IsDesignInputMessage(message.Msg)) {
    // A message the design hook consumes is never dispatched, so the control's own handlers and
    // events do not run.
    if (IDesignHook* hook = DesignHook(); hook && hook->IsDesignMsg(this, message)) return;
  }
  Dispatch(message);
}

void TControl::Dispatch(TMessage& m) {
  // Each message goes to one handler. Key, system-key, char and system-char messages share
  // handlers, and unlisted messages go to DefaultHandler.
  switch (m.Msg) {
    case WM_LBUTTONDOWN: WMLButtonDown(m); break;
    case WM_LBUTTONUP: WMLButtonUp(m); break;
    case WM_LBUTTONDBLCLK: WMLButtonDblClk(m); break;
    case WM_RBUTTONDOWN: WMRButtonDown(m); break;
    case WM_RBUTTONUP: WMRButtonUp(m); break;
    case WM_RBUTTONDBLCLK: WMRButtonDblClk(m); break;
    case WM_MBUTTONDOWN: WMMButtonDown(m); break;
    case WM_MBUTTONUP: WMMButtonUp(m); break;
    case WM_MOUSEMOVE: WMMouseMove(m); break;
    case WM_MOUSEWHEEL: WMMouseWheel(m); break;
    case WM_CANCELMODE: WMCancelMode(m); break;
    case WM_SIZE: WMSize(m); break;
    case WM_MOVE: WMMove(m); break;
    case WM_SETFOCUS: WMSetFocus(m); break;
    case WM_KILLFOCUS: WMKillFocus(m); break;
    case WM_GETDLGCODE: WMGetDlgCode(m); break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: WMKeyDown(m); break;
    case WM_KEYUP:
    case WM_SYSKEYUP: WMKeyUp(m); break;
    case WM_CHAR:
    case WM_SYSCHAR: WMChar(m); break;
    case WM_TIMER: WMTimer(m); break;
    case WM_VSCROLL: WMVScroll(m); break;
    case WM_HSCROLL: WMHScroll(m); break;
    case WM_MOUSEACTIVATE: WMMouseActivate(m); break;
    case WM_PAINT: WMPaint(m); break;
    case WM_ERASEBKGND: WMEraseBkgnd(m); break;
    case WM_CUT: WMCut(m); break;
    case WM_COPY: WMCopy(m); break;
    case WM_PASTE: WMPaste(m); break;
    case WM_CLOSE: WMClose(m); break;
    case WM_CAPTURECHANGED: WMCaptureChanged(m); break;
    case EM_SETREADONLY: EMSetReadOnly(m); break;
    case CM_ENABLEDCHANGED: CMEnabledChanged(m); break;
    case CM_VISIBLECHANGED: CMVisibleChanged(m); break;
    case CM_FONTCHANGED: CMFontChanged(m); break;
    case CM_COLORCHANGED: CMColorChanged(m); break;
    case CM_CTL3DCHANGED: CMCtl3DChanged(m); break;
    case CM_PARENTFONTCHANGED: CMParentFontChanged(m); break;
    case CM_PARENTCOLORCHANGED: CMParentColorChanged(m); break;
    case CM_PARENTCTL3DCHANGED: CMParentCtl3DChanged(m); break;
    case CM_PARENTSHOWHINTCHANGED: CMParentShowHintChanged(m); break;
    case CM_TEXTCHANGED: CMTextChanged(m); break;
    case CM_ENTER: CMEnter(m); break;
    case CM_EXIT: CMExit(m); break;
    case CM_CANCELMODE: CMCancelMode(m); break;
    case CM_GETDATALINK: CMGetDataLink(m); break;
    case CM_DIALOGKEY: CMDialogKey(m); break;
    case CM_DIALOGCHAR: CMDialogChar(m); break;
    case CM_MOUSEENTER: CMMouseEnter(m); break;
    case CM_MOUSELEAVE: CMMouseLeave(m); break;
    case CM_FOCUSCHANGED: CMFocusChanged(m); break;
    case CM_SHOWINGCHANGED: CMShowingChanged(m); break;
    case CM_WANTSPECIALKEY: CMWantSpecialKey(m); break;
    case CM_BUTTONPRESSED: CMButtonPressed(m); break;
    case CM_RELEASE: CMRelease(m); break;
    default: DefaultHandler(m); break;
  }
}

void TControl::DefaultHandler(TMessage& m) {
  switch (m.Msg) {
    // Mouse activation defaults to MA_ACTIVATE. Every other unhandled message returns 0.
    case WM_MOUSEACTIVATE: m.Result = MA_ACTIVATE; break;
    default: m.Result = 0; break;
  }
}

void TControl::SendCancelMode() {
  // Walks every ancestor, so each enclosing form, nested ones included, is told that this control
  // was clicked.
  for (TControl* c = this; c; c = c->parent_) {
    if (auto* form = dynamic_cast<TCustomForm*>(c)) form->SendCancelMode(this);
  }
}

// Example: keys MK_SHIFT | MK_LBUTTON gives {ssShift, ssLeft}.
TShiftState TControl::MouseShift(WPARAM keys) {
  TShiftState s;
  if (keys & MK_SHIFT) s.Include(ssShift);
  if (keys & MK_CONTROL) s.Include(ssCtrl);
  if (keys & MK_ALT) s.Include(ssAlt);
  if (keys & MK_LBUTTON) s.Include(ssLeft);
  if (keys & MK_RBUTTON) s.Include(ssRight);
  if (keys & MK_MBUTTON) s.Include(ssMiddle);
  return s;
}

void TControl::DoMouseDown(TMessage& m, TMouseButton button, TShiftState extra) {
  TWMMouse mm{m};
  // extra adds flags the key bits cannot carry, such as ssDouble for double-clicks.
  MouseDown(button, MouseShift(m.WParam) + extra, mm.XPos(), mm.YPos());
}

void TControl::DoMouseUp(TMessage& m, TMouseButton button) {
  TWMMouse mm{m};
  MouseUp(button, MouseShift(m.WParam), mm.XPos(), mm.YPos());
}

void TControl::WMLButtonDown(TMessage& m) {
  // Forms are told first so open drop-downs close before this control captures the mouse. Capture
  // keeps moves and the release coming here even outside the bounds. csClicked marks a click that
  // WMLButtonUp may complete. Automatic drag starts only at run time. OnMouseDown fires last.
  SendCancelMode();
  DefaultHandler(m);
  if (controlStyle_.Contains(csCaptureMouse)) SetMouseCapture(true);
  if (controlStyle_.Contains(csClickEvents)) controlState_.Include(csClicked);
  controlState_.Include(csLButtonDown);
  if (dragMode_ == dmAutomatic && !IsDesigning()) BeginDrag(false);
  DoMouseDown(m, mbLeft, {});
}

void TControl::WMLButtonDblClk(TMessage& m) {
  SendCancelMode();
  DefaultHandler(m);
  if (controlStyle_.Contains(csCaptureMouse)) SetMouseCapture(true);
  // A double-click fires DblClick before MouseDown and does not set csClicked, so the release that
  // follows fires no Click.
  if (controlStyle_.Contains(csClickEvents)) DblClick();
  DoMouseDown(m, mbLeft, {ssDouble});
}

void TControl::WMLButtonUp(TMessage& m) {
  DefaultHandler(m);
  if (controlStyle_.Contains(csCaptureMouse)) SetMouseCapture(false);
  // csClicked is cleared first. Click fires only when the release is inside the client area: with
  // width 80 and height 20, a release at (90, 5) gives no click.
  if (controlState_.Contains(csClicked)) {
    controlState_.Exclude(csClicked);
    TWMMouse mm{m};
    if (GetClientRect().Contains({mm.XPos(), mm.YPos()})) Click();
  }
  DoMouseUp(m, mbLeft);
  // csLButtonDown is cleared after MouseUp, so MouseUp overrides still see the button as down.
  controlState_.Exclude(csLButtonDown);
}

void TControl::WMRButtonDown(TMessage& m) {
  SendCancelMode();
  DefaultHandler(m);
  DoMouseDown(m, mbRight, {});
}

void TControl::WMRButtonDblClk(TMessage& m) {
  DefaultHandler(m);
  DoMouseDown(m, mbRight, {ssDouble});
}

void TControl::WMRButtonUp(TMessage& m) {
  DefaultHandler(m);
  DoMouseUp(m, mbRight);
  TWMMouse mm{m};
  // The menu opens only when popupMenu_ implements IPopupMenu, at the release point turned into
  // screen coordinates.
  if (auto* menu = dynamic_cast<IPopupMenu*>(popupMenu_))
    menu->PopupFor(this, ClientToScreen({mm.XPos(), mm.YPos()}));
}

void TControl::WMMButtonDown(TMessage& m) {
  DefaultHandler(m);
  DoMouseDown(m, mbMiddle, {});
}

void TControl::WMMButtonUp(TMessage& m) {
  DefaultHandler(m);
  DoMouseUp(m, mbMiddle);
}

void TControl::WMMouseMove(TMessage& m) {
  DefaultHandler(m);
  TWMMouse mm{m};
  MouseMove(MouseShift(m.WParam), mm.XPos(), mm.YPos());
}

void TControl::WMCancelMode(TMessage& m) {
  DefaultHandler(m);
  // A capturing control with the left button down gets a made-up WM_LBUTTONUP at (-1, -1). That
  // point is outside the client area, so no Click fires, but MouseUp runs and capture and state
  // are cleared.
  if (MouseCapture()) {
    SetMouseCapture(false);
    if (controlState_.Contains(csLButtonDown)) Perform(WM_LBUTTONUP, 0, MakeLParam(-1, -1));
  } else {
    // Without capture, the button-down state is simply dropped.
    controlState_.Exclude(csLButtonDown);
  }
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int x, int y) {
  if (OnMouseMove) OnMouseMove(this, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
}

void TControl::DoStartDrag(rtl::TObject*& dragObject) {
  if (OnStartDrag) OnStartDrag(this, dragObject);
}

void TControl::DragOver(rtl::TObject* source, int x, int y, TDragState state, bool& accept) {
  // Without a handler nothing is accepted, as in the class library.
  accept = false;
  if (OnDragOver) {
    accept = true;
    OnDragOver(this, source, x, y, state, accept);
  }
}

void TControl::DragDrop(rtl::TObject* source, int x, int y) {
  if (OnDragDrop) OnDragDrop(this, source, x, y);
}

void TControl::DoEndDrag(rtl::TObject* target, int x, int y) {
  if (OnEndDrag) OnEndDrag(this, target, x, y);
}

void TControl::Click() {
  if (OnClick) OnClick(this);
}

void TControl::DblClick() {
  if (OnDblClick) OnDblClick(this);
}

void TControl::CMEnabledChanged(TMessage& m) {
  DefaultHandler(m);
  // Enabled, visibility, font and colour changes each only repaint here. Derived classes add more.
  Invalidate();
}

void TControl::CMVisibleChanged(TMessage& m) {
  DefaultHandler(m);
  Invalidate();
}

void TControl::CMFontChanged(TMessage& m) {
  DefaultHandler(m);
  Invalidate();
}

void TControl::CMColorChanged(TMessage& m) {
  DefaultHandler(m);
  Invalidate();
}

void TControl::CMParentFontChanged(TMessage& m) {
  DefaultHandler(m);
  SetParentFontFromParent();
}

void TControl::CMParentColorChanged(TMessage& m) {
  DefaultHandler(m);
  SetParentColorFromParent();
}

void TControl::CMParentCtl3DChanged(TMessage& m) {
  DefaultHandler(m);
  // The same check as SetParentCtl3D, run when the parent's setting changes.
  if (parentCtl3D_ && parent_ && parent_->Ctl3D() != ctl3D_) {
    ctl3D_ = parent_->Ctl3D();
    Perform(CM_CTL3DCHANGED, 0, 0);
  }
}

void TControl::CMParentShowHintChanged(TMessage& m) {
  DefaultHandler(m);
  // The setting is copied without a message, since hints need no repaint.
  if (parentShowHint_ && parent_) showHint_ = parent_->ShowHint();
}

void TControl::PaintTo(TCanvas& canvas, int x, int y) {
  TPoint o = canvas.GetOrigin();
  TRect clip = canvas.GetClipRect();
  TCanvas target;
  // The control's rectangle at (x, y) is clipped by the canvas clip and moved to device
  // coordinates. With canvas origin (10, 10), clip (0, 0, 100, 100), x = 90, y = 0 and size 50×20,
  // the result is (100, 10, 110, 30).
  TRect deviceClip = OffsetRect(IntersectRect(clip, Bounds(x, y, width_, height_)), o.X, o.Y);
  // A control that lies wholly outside the clip paints nothing.
  if (deviceClip.IsEmpty()) return;
  // A fresh canvas on the same surface has its origin at the control's top-left. Windowed controls
  // paint their whole window tree there; other controls paint themselves through PaintOn.
  if (auto* w = dynamic_cast<TWinControl*>(this)) {
    target.SetDevice(canvas.Surface(), {o.X + x, o.Y + y}, deviceClip);
    w->PaintWindowTree(target);
  } else {
    target.SetDevice(canvas.Surface(), {o.X + x, o.Y + y}, deviceClip);
    PaintOn(target);
  }
}

}  // namespace ui
