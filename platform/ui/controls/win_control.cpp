// TWinControl: children and alignment, the window and its creation, tab order and
// focus, key messages and the painting of a window with its children.
#include "ui/controls/win_control.h"

#include <algorithm>

#include "rtl/flag_scope.h"
#include "ui/controls/form.h"
#include "ui/controls/window_internal.h"
#include "ui/controls/window_system.h"
#include "ui/core/class_builder.h"
#include "ui/graphics/canvas.h"

namespace ui {

// Tab and key properties are unpublished here for descendants to republish; the TabOrder default
// of -1 puts a control last when it is set.
const TClassInfo& TWinControl::ClassInfo() {
  static const TClassInfo info =
      TClassBuilder<TWinControl>("TWinControl", &TControl::ClassInfo())
          .Property("TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder).Default(-1).Unpublished()
          .Property("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(false).Unpublished()
          .Event("OnEnter", &TWinControl::OnEnter).Unpublished()
          .Event("OnExit", &TWinControl::OnExit).Unpublished()
          .Event("OnKeyDown", &TWinControl::OnKeyDown).Unpublished()
          .Event("OnKeyPress", &TWinControl::OnKeyPress).Unpublished()
          .Event("OnKeyUp", &TWinControl::OnKeyUp).Unpublished()
          .Build();
  return info;
}

// The brush starts in the control's colour, and CMColorChanged keeps it so.
TWinControl::TWinControl(TComponent* owner) : TControl(owner), brush_(std::make_unique<TBrush>()) {
  brush_->SetColor(Color());
}

// The parent form hears of the destruction before anything is torn down; the window goes only
// after the control has left its parent.
TWinControl::~TWinControl() {
  Destroying();
  if (TCustomForm* form = GetParentForm(); form && form != this) form->ControlDestroying(this);
  // Leave the parent while this is still a windowed control, so its tab list forgets it.
  if (Parent()) Parent()->RemoveControl(this);
  DestroyHandle();
  // A windowed control destroys its children, whoever owns them.
  while (!controls_.empty()) {
    // Each child is taken from the back and removed before it is deleted, so controls_ shrinks
    // every turn and the loop ends.
    TControl* child = controls_.back();
    RemoveControl(child);
    delete child;
  }
}

// --- Children ----------------------------------------------------------------------

bool TWinControl::ContainsControl(const TControl* control) const {
  // Walks up from control through its parents, so a control counts as containing itself; null
  // gives false.
  for (const TControl* c = control; c; c = c->Parent())
    if (c == this) return true;
  return false;
}

// Scans from the last child, the one painted on top, so the topmost match at p wins. Pop-up
// children are skipped because they lie in windows of their own.
TControl* TWinControl::ControlAtPos(TPoint p, bool allowDisabled, bool allowWinControls) const {
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
    TControl* c = *it;
    if (!allowWinControls && dynamic_cast<TWinControl*>(c)) continue;
    // A designer reaches disabled controls too: they are what the user clicks.
    bool designing = c->ComponentState().Contains(csDesigning);
    if (!c->DisplayVisible() || (!allowDisabled && !designing && !c->Enabled())) continue;
    if (auto* w = dynamic_cast<TWinControl*>(c); w && w->WindowHandle() && w->WindowHandle()->IsPopup()) continue;
    if (c->BoundsRect().Contains(p)) return c;
  }
  return nullptr;
}

// Windowed children join the end of the tab order. Parent font, colour, Ctl3D and ShowHint are
// taken only when the child is not loading, so values read from a form stay. If this control
// already has a window, the child gets one at once.
void TWinControl::InsertControl(TControl* control) {
  control->parent_ = this;
  controls_.push_back(control);
  auto* w = dynamic_cast<TWinControl*>(control);
  if (w) tabList_.push_back(w);
  if (!control->IsLoading()) {
    control->SetParentFontFromParent();
    control->SetParentColorFromParent();
    if (control->ParentCtl3D()) control->ctl3D_ = Ctl3D();
    if (control->ParentShowHint()) control->showHint_ = ShowHint();
  }
  if (w && handle_) w->CreateHandle();
  if (control->Align() != alNone) Realign();
  control->Invalidate();
}

// Controls that are not children are ignored. The form hears before the child's window goes, mouse
// capture held by the child is released, and only aligned children trigger a realign.
void TWinControl::RemoveControl(TControl* control) {
  auto it = std::find(controls_.begin(), controls_.end(), control);
  if (it == controls_.end()) return;
  control->Invalidate();
  if (auto* w = dynamic_cast<TWinControl*>(control)) {
    if (TCustomForm* form = GetParentForm()) form->ControlDestroying(w);
    w->DestroyHandle();
    tabList_.erase(std::remove(tabList_.begin(), tabList_.end(), w), tabList_.end());
  }
  if (GetCaptureControl() == control) SetCaptureControl(nullptr);
  controls_.erase(std::find(controls_.begin(), controls_.end(), control));
  control->parent_ = nullptr;
  if (control->Align() != alNone) Realign();
}

// Stops at the first child that sets a nonzero Result, which is how one control claims a dialog
// key or accelerator.
void TWinControl::Broadcast(TMessage& message) {
  for (size_t i = 0; i < controls_.size(); ++i) {
    controls_[i]->WndProc(message);
    if (message.Result != 0) return;
  }
}

void TWinControl::GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) {
  // A root (a form) stores its non-visual components first, as they have no parent
  // control to be stored under; then, as every container, its child controls.
  if (root == this) {
    for (int i = 0; i < ComponentCount(); ++i) {
      TComponent* c = Components(i);
      if (!c->HasParent()) proc(c);
    }
  }
  // Only controls owned by root are handed to proc.
  for (TControl* c : controls_)
    if (c->Owner() == root) proc(c);
}

// Alignment is put off while alignLevel_ is above zero, while a pass is running, or during
// destruction; csAlignmentNeeded records the request so EnableAlign can replay it.
void TWinControl::Realign() {
  if (alignLevel_ > 0 || aligning_ || IsDestroying()) {
    SetControlState(ControlState() + TControlState{csAlignmentNeeded});
    return;
  }
  AlignChildren();
}

// Drops one level; at zero a recorded request runs. Calls past zero leave the level at zero.
void TWinControl::EnableAlign() {
  if (alignLevel_ > 0) --alignLevel_;
  if (alignLevel_ == 0 && ControlState().Contains(csAlignmentNeeded)) Realign();
}

// The FlagScope holds aligning_ for the pass, so children's SetBounds calls that lead back to
// Realign only set the flag. The flag is cleared before the pass starts, so any request made
// during it stays recorded.
void TWinControl::AlignChildren() {
  rtl::FlagScope aligning(aligning_);
  SetControlState(ControlState() - TControlState{csAlignmentNeeded});
  TRect rect = GetAlignRect();
  AlignControls(nullptr, rect);
}

void TWinControl::AlignControls(TControl*, TRect& rect) {
  // Top first, then bottom, left, right and client, each group in the order of its
  // members' present positions, as the class library lays them out.
  for (TAlign align : {alTop, alBottom, alLeft, alRight, alClient}) {
    std::vector<TControl*> group;
    for (TControl* c : controls_)
      if (c->Align() == align && c->DisplayVisible()) group.push_back(c);
    // alTop sorts by top edge ascending and alLeft by left edge; alBottom and alRight sort by far
    // edge descending, so the outermost goes first and sits at the edge. stable_sort keeps
    // controls_ order for ties.
    std::stable_sort(group.begin(), group.end(), [align](TControl* a, TControl* b) {
      switch (align) {
        case alTop: return a->Top() < b->Top();
        case alBottom: return a->Top() + a->Height() > b->Top() + b->Height();
        case alLeft: return a->Left() < b->Left();
        case alRight: return a->Left() + a->Width() > b->Left() + b->Width();
        default: return false;
      }
    });
    // Each control takes a strip of rect, and rect shrinks by the size it actually took, read back
    // after SetBounds. Example: rect 0,0,200,100: a top of height 20 gets 0,0,200,20; a bottom of
    // height 10 gets 0,90,200,10; a left of width 30 gets 0,20,30,70; a client control gets
    // 30,20,170,70 as left, top, width, height.
    for (TControl* c : group) {
      int w = c->Width();
      int h = c->Height();
      switch (align) {
        case alTop:
          c->SetBounds(rect.Left, rect.Top, rect.Width(), h);
          rect.Top += c->Height();
          break;
        case alBottom:
          c->SetBounds(rect.Left, rect.Bottom - h, rect.Width(), h);
          rect.Bottom -= c->Height();
          break;
        case alLeft:
          c->SetBounds(rect.Left, rect.Top, w, rect.Height());
          rect.Left += c->Width();
          break;
        case alRight:
          c->SetBounds(rect.Right - w, rect.Top, w, rect.Height());
          rect.Right -= c->Width();
          break;
        // rect is not shrunk for alClient, so every client-aligned control gets the same remaining
        // area.
        case alClient:
          c->SetBounds(rect.Left, rect.Top, rect.Width(), rect.Height());
          break;
        default: break;
      }
    }
  }
}

// --- Window ------------------------------------------------------------------------

HWND TWinControl::Handle() {
  // Reading Handle makes the window on demand.
  if (!handle_) CreateHandle();
  return handle_;
}

// Baseline styles from the control's own state; descendants add theirs after calling this, as
// TCustomPanel does.
void TWinControl::CreateParams(TCreateParams& params) {
  params.Caption = GetText();
  params.Style = WS_CHILD | WS_CLIPSIBLINGS;
  if (tabStop_) params.Style |= WS_TABSTOP;
  if (DisplayVisible()) params.Style |= WS_VISIBLE;
  if (!Enabled()) params.Style |= WS_DISABLED;
  params.X = Left();
  params.Y = Top();
  params.Width = Width();
  params.Height = Height();
  params.WndParent = Parent();
  params.WindowClassStyle = CS_VREDRAW | CS_HREDRAW;
  if (ControlStyle().Contains(csDoubleClicks)) params.WindowClassStyle |= CS_DBLCLKS;
  params.WinClassName = ClassName();
}

// The layer's window is registered with the styles from CreateParams; a scroll-bar style gives a
// visible bar with Max 100. Only a popup or a parentless control gets a host window: a form is
// always top-level even with a popup style, other popups become host popups, and top-level
// resizing follows WS_THICKFRAME.
void TWinControl::CreateWnd() {
  TCreateParams params;
  CreateParams(params);
  handle_ = new TWindow(this);
  handle_->SetStyles(params.Style, params.ExStyle, params.WindowClassStyle);
  detail::RegisterWindow(handle_);
  if (params.Style & WS_VSCROLL) {
    handle_->ScrollBar(SB_VERT).Max = 100;
    handle_->ScrollBar(SB_VERT).Visible = true;
  }
  if (params.Style & WS_HSCROLL) {
    handle_->ScrollBar(SB_HORZ).Max = 100;
    handle_->ScrollBar(SB_HORZ).Visible = true;
  }
  bool popup = (params.Style & WS_POPUP) != 0;
  if (popup || !Parent()) {
    host::THostWindowParams hp;
    bool isForm = dynamic_cast<TCustomForm*>(this) != nullptr;
    hp.kind = popup && !isForm ? host::THostWindowKind::Popup : host::THostWindowKind::TopLevel;
    hp.rect = HostRectOf(handle_);
    hp.title = params.Caption;
    hp.toolWindow = (params.ExStyle & WS_EX_TOOLWINDOW) != 0;
    auto hw = CurrentHost().CreateWindow(hp);
    hw->SetLayerData(handle_);
    if (hp.kind == host::THostWindowKind::TopLevel) hw->SetResizable((params.Style & WS_THICKFRAME) != 0);
    handle_->SetHostWindow(std::move(hw));
  }
}

// csCreating is held during CreateWnd and cleared even when it throws. Then each windowed child
// gets its window in tab order, CM_SHOWINGCHANGED brings host visibility in step, and a showing
// window has its frame invalidated.
void TWinControl::CreateHandle() {
  if (handle_) return;
  SetControlState(ControlState() + TControlState{csCreating});
  try {
    CreateWnd();
  } catch (...) {
    SetControlState(ControlState() - TControlState{csCreating});
    throw;
  }
  SetControlState(ControlState() - TControlState{csCreating});
  for (TWinControl* w : tabList_) w->CreateHandle();
  Perform(CM_SHOWINGCHANGED, 0, 0);
  if (Showing()) InvalidateWindowFrame(handle_);
}

// Capture held by this control is released, and handle_ is cleared before the window object is
// deleted.
void TWinControl::DestroyWnd() {
  HWND h = handle_;
  if (!h) return;
  if (GetCaptureControl() == this) SetCaptureControl(nullptr);
  detail::UnregisterWindow(h);
  handle_ = nullptr;
  delete h;
}

// Children's windows go first; csDestroyingHandle marks the whole teardown.
void TWinControl::DestroyHandle() {
  if (!handle_) return;
  SetControlState(ControlState() + TControlState{csDestroyingHandle});
  for (TWinControl* w : tabList_) w->DestroyHandle();
  // The area the window covered must be painted again by its parent.
  if (Parent() && Parent()->WindowHandle() && DisplayVisible()) {
    TRect r = BoundsRect();
    InvalidateRect(Parent()->WindowHandle(), &r, true);
  }
  DestroyWnd();
  SetControlState(ControlState() - TControlState{csDestroyingHandle});
}

// Without a window nothing is done, since CreateParams are read whenever one is made. Focus held
// before is put back on the new window.
void TWinControl::RecreateWnd() {
  if (!handle_) return;
  bool wasFocused = Focused();
  DestroyHandle();
  CreateHandle();
  if (wasFocused && handle_) {
    detail::SetFocusRaw(handle_);
  }
  Invalidate();
}

// A control taken out of its parent loses its window, except during destruction, where the
// destructor does that.
void TWinControl::ParentChanged() {
  if (!Parent() && handle_ && !IsDestroying()) DestroyHandle();
}

// A hidden control is never showing. With a host window, that window's visibility decides;
// otherwise the parent's does, and a parentless control without a host window is not showing.
bool TWinControl::Showing() const {
  if (!DisplayVisible()) return false;
  if (handle_ && handle_->HostWindow()) return handle_->HostWindow()->Visible();
  return Parent() && Parent()->Showing();
}

namespace {
// The styles a control would get, without making its window.
void CurrentStyles(const TWinControl& c, uint32_t& style, uint32_t& exStyle) {
  if (HWND h = c.WindowHandle()) {
    style = h->Style();
    exStyle = h->ExStyle();
    return;
  }
  TCreateParams p;
  // CreateParamsForMetrics supplies the styles for these figures; by default it is CreateParams.
  const_cast<TWinControl&>(c).CreateParamsForMetrics(p);
  style = p.Style;
  exStyle = p.ExStyle;
}
}  // namespace

void TWinControl::CreateParamsForMetrics(TCreateParams& params) { CreateParams(params); }

// The size minus the non-client insets for the styles, minus a visible scroll bar's system width
// or height, clamped at zero, with its origin at 0,0.
TRect TWinControl::GetClientRect() const {
  uint32_t style = 0;
  uint32_t exStyle = 0;
  CurrentStyles(*this, style, exStyle);
  TRect in = NonClientInsets(style, exStyle);
  int w = Width() - in.Left - in.Right;
  int h = Height() - in.Top - in.Bottom;
  if (handle_) {
    if (handle_->ScrollBar(SB_VERT).Visible) w -= GetSystemMetrics(SM_CXVSCROLL);
    if (handle_->ScrollBar(SB_HORZ).Visible) h -= GetSystemMetrics(SM_CYHSCROLL);
  }
  return {0, 0, std::max(0, w), std::max(0, h)};
}

// Screen position of the client area: the window's own screen origin if there is a window, else
// the parent's client origin plus Left and Top, else Left and Top alone; the insets are added in
// every case.
TPoint TWinControl::ClientOrigin() const {
  uint32_t style = 0;
  uint32_t exStyle = 0;
  CurrentStyles(*this, style, exStyle);
  TRect in = NonClientInsets(style, exStyle);
  TPoint o;
  if (handle_) {
    o = WindowScreenOrigin(handle_);
  } else if (Parent()) {
    TPoint p = Parent()->ClientOrigin();
    o = {p.X + Left(), p.Y + Top()};
  } else {
    o = {Left(), Top()};
  }
  return {o.X + in.Left, o.Y + in.Top};
}

// The old area is invalidated in the parent before the move, popups aside, so the parent repaints
// where the control was.
void TWinControl::SetBounds(int left, int top, int width, int height) {
  int oldW = Width();
  int oldH = Height();
  bool moved = left != Left() || top != Top();
  if (handle_ && Parent() && !handle_->IsPopup() && DisplayVisible() && Parent()->WindowHandle()) {
    TRect r = BoundsRect();
    InvalidateRect(Parent()->WindowHandle(), &r, true);
  }
  TControl::SetBounds(left, top, width, height);
  // A host window follows the new rectangle, and the frame is invalidated.
  if (handle_) {
    if (auto* hw = handle_->HostWindow()) {
      hw->SetRect(HostRectOf(handle_));
    }
    InvalidateWindowFrame(handle_);
  }
  // A size change reaches children through WM_SIZE carrying the new client width and height when
  // there is a window (WMSize then realigns), otherwise through Realign directly; WM_MOVE is sent
  // only with a window.
  if (oldW != Width() || oldH != Height()) {
    TRect cr = GetClientRect();
    if (handle_) {
      Perform(WM_SIZE, SIZE_RESTORED, MakeLParam(cr.Width(), cr.Height()));
    } else {
      Realign();
    }
  }
  if (moved && handle_) Perform(WM_MOVE, 0, 0);
}

void TWinControl::WMSize(TMessage& m) {
  DefaultHandler(m);
  Realign();
}

// --- Focus and tab order -------------------------------------------------------------

void TWinControl::SetTabStop(bool value) {
  // A live window gets WS_TABSTOP set or cleared at once.
  if (tabStop_ == value) return;
  tabStop_ = value;
  if (handle_) handle_->SetStyle(value ? handle_->Style() | WS_TABSTOP : handle_->Style() & ~WS_TABSTOP);
}

// Position in the parent's tab list; -1 without a parent or when absent from it.
int TWinControl::TabOrder() const {
  if (!Parent()) return -1;
  const auto& list = Parent()->tabList_;
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

// The control is taken out and reinserted at value; negative or too large values put it last.
// Example: three siblings and this control, value 7: after the erase n is 3, so it goes to index
// 3, the end.
void TWinControl::SetTabOrder(int value) {
  if (!Parent()) return;
  auto& list = Parent()->tabList_;
  auto it = std::find(list.begin(), list.end(), this);
  if (it == list.end()) return;
  list.erase(it);
  int n = static_cast<int>(list.size());
  if (value < 0 || value > n) value = n;
  list.insert(list.begin() + value, this);
}

bool TWinControl::CanFocus() const {
  // The form's own visibility does not count: a control may become the active control
  // of a form that is not shown yet.
  TCustomForm* form = GetParentForm();
  // Every control from this one up to, but not including, the form must be visible and enabled;
  // without a form the walk goes to the top.
  for (const TControl* c = this; c && c != form; c = c->Parent()) {
    if (!c->Visible() || !c->Enabled()) return false;
  }
  return true;
}

bool TWinControl::Focused() const { return handle_ && GetFocus() == handle_; }

// Inside a form, focus goes through the form's FocusControl; only a form, or a control outside any
// form, is focused here, raising EInvalidOperation when CanFocus fails, and Handle makes the
// window if needed.
void TWinControl::SetFocus() {
  if (TCustomForm* form = GetParentForm(); form && form != this) {
    form->FocusControl(this);
    return;
  }
  if (!CanFocus()) throw EInvalidOperation("Cannot focus a disabled or invisible window");
  ui::SetFocus(Handle());
}

// Depth first: each windowed child is followed by its own list, all in tab order.
void TWinControl::GetTabOrderList(std::vector<TWinControl*>& list) const {
  for (TWinControl* w : tabList_) {
    list.push_back(w);
    w->GetTabOrderList(list);
  }
}

// Walks the flattened tab list cyclically from current, trying current itself last. When current
// is not in the list, forward begins at index 0 and backward at the last entry. Example: four
// entries with current at 2, forward tries 3, 0, 1, 2.
TWinControl* TWinControl::FindNextControl(TWinControl* current, bool goForward, bool checkTabStop,
                                          bool checkParent) const {
  std::vector<TWinControl*> list;
  GetTabOrderList(list);
  if (list.empty()) return nullptr;
  int n = static_cast<int>(list.size());
  auto it = std::find(list.begin(), list.end(), current);
  int start = it == list.end() ? (goForward ? n - 1 : 0) : static_cast<int>(it - list.begin());
  int i = start;
  do {
    i = goForward ? (i + 1) % n : (i + n - 1) % n;
    TWinControl* c = list[static_cast<size_t>(i)];
    if (c->CanFocus() && (!checkTabStop || c->TabStop()) && (!checkParent || c->Parent() == this)) return c;
  } while (i != start);
  return nullptr;
}

// When tab stops are ignored, only direct children are candidates (checkParent is the opposite of
// checkTabStop).
void TWinControl::SelectNext(TWinControl* current, bool goForward, bool checkTabStop) {
  if (TWinControl* c = FindNextControl(current, goForward, checkTabStop, !checkTabStop)) c->SetFocus();
}

// When disabling would take focus from this control or a child, the form moves focus away first.
void TWinControl::SetEnabled(bool value) {
  if (!value && handle_ && ContainsControl(GetFocus() ? GetFocus()->Control() : nullptr)) {
    if (TCustomForm* form = GetParentForm(); form && form != this) form->DefocusControl(this, false);
  }
  TControl::SetEnabled(value);
}

// --- Keys --------------------------------------------------------------------------

TShiftState TWinControl::KeyDataToShiftState(LPARAM keyData) {
  // Shift and Ctrl come from the current key state (negative means held), Alt from the KF_ALTDOWN
  // bit of the message's key data.
  TShiftState s;
  if (GetKeyState(VK_SHIFT) < 0) s.Include(ssShift);
  if (GetKeyState(VK_CONTROL) < 0) s.Include(ssCtrl);
  if (keyData & KF_ALTDOWN) s.Include(ssAlt);
  return s;
}

void TWinControl::KeyDown(uint16_t& key, TShiftState shift) {
  if (OnKeyDown) OnKeyDown(this, key, shift);
}

void TWinControl::KeyUp(uint16_t& key, TShiftState shift) {
  if (OnKeyUp) OnKeyUp(this, key, shift);
}

void TWinControl::KeyPress(char32_t& key) {
  if (OnKeyPress) OnKeyPress(this, key);
}

// A KeyPreview form sees the key before the control; either handler may change the key or swallow
// it by setting 0, and the new code is written back to the message. csNoStdEvents skips the
// control's own event, and whatever remains goes to DefaultHandler.
void TWinControl::WMKeyDown(TMessage& m) {
  TWMKey k{m};
  uint16_t key = k.CharCode();
  TCustomForm* form = GetParentForm();
  if (form && form != this && form->KeyPreview()) {
    form->KeyDown(key, KeyDataToShiftState(m.LParam));
    k.SetCharCode(key);
    if (key == 0) return;
  }
  if (!ControlStyle().Contains(csNoStdEvents)) {
    KeyDown(key, KeyDataToShiftState(m.LParam));
    k.SetCharCode(key);
    if (key == 0) return;
  }
  DefaultHandler(m);
}

// Same order as WMKeyDown: form preview, own event, then the default handler, with 0 swallowing
// the key.
void TWinControl::WMKeyUp(TMessage& m) {
  TWMKey k{m};
  uint16_t key = k.CharCode();
  TCustomForm* form = GetParentForm();
  if (form && form != this && form->KeyPreview()) {
    form->KeyUp(key, KeyDataToShiftState(m.LParam));
    k.SetCharCode(key);
    if (key == 0) return;
  }
  if (!ControlStyle().Contains(csNoStdEvents)) {
    KeyUp(key, KeyDataToShiftState(m.LParam));
    k.SetCharCode(key);
    if (key == 0) return;
  }
  DefaultHandler(m);
}

// Same order for characters: a KeyPreview form first, then the control's KeyPress, with 0
// swallowing the character.
void TWinControl::WMChar(TMessage& m) {
  TWMChar c{m};
  char32_t ch = c.CharCode();
  TCustomForm* form = GetParentForm();
  if (form && form != this && form->KeyPreview()) {
    form->KeyPress(ch);
    c.SetCharCode(ch);
    if (ch == 0) return;
  }
  if (!ControlStyle().Contains(csNoStdEvents)) {
    KeyPress(ch);
    c.SetCharCode(ch);
    if (ch == 0) return;
  }
  DefaultHandler(m);
}

// After default handling, the parent form records this as its focused control.
void TWinControl::WMSetFocus(TMessage& m) {
  DefaultHandler(m);
  if (TCustomForm* form = GetParentForm()) form->SetFocusedControl(this);
}

void TWinControl::WMKillFocus(TMessage& m) { DefaultHandler(m); }

void TWinControl::DoEnter() {
  if (OnEnter) OnEnter(this);
}

void TWinControl::DoExit() {
  if (OnExit) OnExit(this);
}

void TWinControl::CMEnter(TMessage&) { DoEnter(); }
void TWinControl::CMExit(TMessage&) { DoExit(); }

// Dialog keys and accelerator characters go to each child until one sets Result.
void TWinControl::CMDialogKey(TMessage& m) { Broadcast(m); }
void TWinControl::CMDialogChar(TMessage& m) { Broadcast(m); }

// --- Notifications -------------------------------------------------------------------

namespace {
// children is taken by value, so a handler that changes the child list does not disturb the loop.
void NotifyChildren(std::vector<TControl*> children, unsigned msg) {
  for (TControl* c : children) c->Perform(msg, 0, 0);
}
}  // namespace

// The window's WS_DISABLED style follows Enabled, and its frame is redrawn.
void TWinControl::CMEnabledChanged(TMessage& m) {
  DefaultHandler(m);
  if (handle_) {
    handle_->SetStyle(Enabled() ? handle_->Style() & ~WS_DISABLED : handle_->Style() | WS_DISABLED);
    InvalidateWindowFrame(handle_);
  }
}

// Hiding a control that holds focus, in itself or in a child, makes the form move focus away
// first.
void TWinControl::CMVisibleChanged(TMessage& m) {
  DefaultHandler(m);
  if (!Visible()) {
    if (HWND f = GetFocus(); f && ContainsControl(f->Control())) {
      if (TCustomForm* form = GetParentForm(); form && form != this) form->DefocusControl(this, true);
    }
  }
  DisplayVisibleChanged();
}

// WS_VISIBLE follows DisplayVisible. A host window is shown only when the parent is showing too;
// without a host window the control's area in the parent is invalidated. Children hear
// CM_SHOWINGCHANGED either way.
void TWinControl::DisplayVisibleChanged() {
  if (handle_) {
    handle_->SetStyle(DisplayVisible() ? handle_->Style() | WS_VISIBLE : handle_->Style() & ~WS_VISIBLE);
    if (auto* hw = handle_->HostWindow()) {
      bool show = DisplayVisible() && (!Parent() || Parent()->Showing());
      if (show) InvalidateWindowFrame(handle_);
      hw->SetVisible(show);
    } else if (Parent() && Parent()->WindowHandle()) {
      TRect r = BoundsRect();
      InvalidateRect(Parent()->WindowHandle(), &r, true);
    }
  }
  NotifyChildren(controls_, CM_SHOWINGCHANGED);
}

void TWinControl::DesigningChanged() {
  TControl::DesigningChanged();
  Invalidate();
}

void TWinControl::CMShowingChanged(TMessage& m) {
  DefaultHandler(m);
  if (handle_ && handle_->HostWindow() && Parent()) {
    // Pop-up windows follow their parent's showing state.
    bool show = DisplayVisible() && Parent()->Showing();
    if (handle_->HostWindow()->Visible() != show) handle_->HostWindow()->SetVisible(show);
  }
  // Children are told in turn, so the change passes down the whole tree.
  NotifyChildren(controls_, CM_SHOWINGCHANGED);
}

// The brush follows the new colour, and children are told so those using the parent's colour can
// pick it up.
void TWinControl::CMColorChanged(TMessage& m) {
  TControl::CMColorChanged(m);
  brush_->SetColor(Color());
  NotifyChildren(controls_, CM_PARENTCOLORCHANGED);
}

void TWinControl::CMFontChanged(TMessage& m) {
  TControl::CMFontChanged(m);
  NotifyChildren(controls_, CM_PARENTFONTCHANGED);
}

void TWinControl::CMCtl3DChanged(TMessage& m) {
  DefaultHandler(m);
  Invalidate();
  NotifyChildren(controls_, CM_PARENTCTL3DCHANGED);
}

void TWinControl::Notification(TComponent* component, TOperation operation) {
  TControl::Notification(component, operation);
}

// WM_GETDLGCODE asks for no special keys, a mouse click activates, and erasing is reported as
// done; every other message goes to TControl.
void TWinControl::DefaultHandler(TMessage& m) {
  switch (m.Msg) {
    case WM_GETDLGCODE: m.Result = 0; break;
    case WM_MOUSEACTIVATE: m.Result = MA_ACTIVATE; break;
    case WM_ERASEBKGND: m.Result = 1; break;
    default: TControl::DefaultHandler(m); break;
  }
}

// --- Painting ------------------------------------------------------------------------

void TWinControl::Invalidate() {
  // Without a window nothing is invalidated.
  if (handle_) InvalidateRect(handle_, nullptr, true);
}

void TWinControl::Update() {
  if (handle_) UpdateWindow(handle_);
}

// Invalidate followed by Update paints at once instead of waiting.
void TWinControl::Repaint() {
  Invalidate();
  Update();
}

// The canvas comes in WParam. csOpaque controls skip the fill because their Paint covers the
// client area; Result 1 reports the erase as done either way.
void TWinControl::WMEraseBkgnd(TMessage& m) {
  auto* canvas = reinterpret_cast<TCanvas*>(m.WParam);
  if (canvas && !ControlStyle().Contains(csOpaque)) {
    canvas->GetBrush().SetColor(BackgroundColor());
    canvas->GetBrush().SetStyle(bsSolid);
    canvas->FillRect(GetClientRect());
  }
  m.Result = 1;
}

// The window is painted first, then its graphic children over it.
void TWinControl::WMPaint(TMessage& m) {
  auto* canvas = reinterpret_cast<TCanvas*>(m.WParam);
  if (!canvas) return;
  PaintWindow(*canvas);
  PaintControls(*canvas, nullptr);
}

// Paints graphic children from first to the end in controls_ order, so later ones lie on top. The
// clip is taken into device coordinates; each child gets a canvas with its origin at the child's
// top-left, clipped to its share, and children outside the clip are skipped.
void TWinControl::PaintControls(TCanvas& canvas, TControl* first) {
  auto it = first ? std::find(controls_.begin(), controls_.end(), first) : controls_.begin();
  TPoint o = canvas.GetOrigin();
  TRect clip = OffsetRect(canvas.GetClipRect(), o.X, o.Y);
  for (; it != controls_.end(); ++it) {
    TControl* c = *it;
    if (dynamic_cast<TWinControl*>(c) || !c->DisplayVisible()) continue;
    TRect device = IntersectRect(clip, OffsetRect(c->BoundsRect(), o.X, o.Y));
    if (device.IsEmpty()) continue;
    TCanvas gc;
    gc.SetDevice(canvas.Surface(), {o.X + c->Left(), o.Y + c->Top()}, device);
    c->PaintOn(gc);
  }
}

// The non-client part is drawn by the layer unless the host frames the window; it looks active
// when its top-level window is the active one.
void TWinControl::PaintWindowTree(TCanvas& canvas) {
  TPoint o = canvas.GetOrigin();
  TRect deviceClip = OffsetRect(canvas.GetClipRect(), o.X, o.Y);
  if (handle_ && !FramedByHost(handle_)) {
    HWND active = GetActiveWindow();
    PaintNonClient(handle_, canvas, active && active == TopLevelWindow(handle_));
  }
  uint32_t style = 0;
  uint32_t exStyle = 0;
  CurrentStyles(*this, style, exStyle);
  TRect in = NonClientInsets(style, exStyle);
  // The client canvas is shifted by the insets. Erase and paint go through Perform so overrides
  // apply; then windowed children recurse, skipping popups that paint in their own host windows,
  // each painted after the parent so it lies on top.
  TPoint co{o.X + in.Left, o.Y + in.Top};
  TRect clientClip = IntersectRect(deviceClip, OffsetRect(GetClientRect(), co.X, co.Y));
  if (clientClip.IsEmpty()) return;
  TCanvas cc;
  cc.SetDevice(canvas.Surface(), co, clientClip);
  Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(&cc), 0);
  Perform(WM_PAINT, reinterpret_cast<WPARAM>(&cc), 0);
  for (TControl* c : controls_) {
    auto* w = dynamic_cast<TWinControl*>(c);
    if (!w || !w->DisplayVisible() || (w->handle_ && w->handle_->IsPopup())) continue;
    TRect device = IntersectRect(clientClip, OffsetRect(w->BoundsRect(), co.X, co.Y));
    if (device.IsEmpty()) continue;
    TCanvas wc;
    wc.SetDevice(canvas.Surface(), {co.X + w->Left(), co.Y + w->Top()}, device);
    w->PaintWindowTree(wc);
  }
}

}  // namespace ui
