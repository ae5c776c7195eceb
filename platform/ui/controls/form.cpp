// TCustomForm: showing, activation and focus, modal loops, closing (with the save of
// pending input), dialog keys.
#include "ui/controls/form.h"

#include <algorithm>

#include "rtl/flag_scope.h"
#include "ui/controls/application.h"
#include "ui/controls/pending_input.h"
#include "ui/controls/screen.h"
#include "ui/controls/window_internal.h"
#include "ui/controls/window_system.h"
#include "ui/core/class_builder.h"

namespace ui {

void SaveOwnedPendingInput(TComponent& root) {
  // By index: a save may create or notify components, which must not break the walk.
  for (int i = 0; i < root.ComponentCount(); ++i) {
    TComponent* c = root.Components(i);
    if (auto* holder = dynamic_cast<IPendingInput*>(c)) holder->SavePendingInput();
    SaveOwnedPendingInput(*c);
  }
}

// Unlike SaveOwnedPendingInput, a failing save does not stop the walk. The failure is reported,
// that holder's input is discarded and the remaining components are still saved. The result is
// false if any save anywhere in the tree failed.
bool SaveOrDiscardOwnedPendingInput(TComponent& root, const std::function<void(const std::exception&)>& report) {
  bool saved = true;
  for (int i = 0; i < root.ComponentCount(); ++i) {
    TComponent* c = root.Components(i);
    if (auto* holder = dynamic_cast<IPendingInput*>(c)) {
      try {
        holder->SavePendingInput();
      } catch (const std::exception& e) {
        // The report comes before the discard, so the handler runs while the failed entry is still
        // in place.
        saved = false;
        report(e);
        holder->DiscardPendingInput();
      }
    }
    // The recursive call is written first so that it always runs. With `saved && ...`, one earlier
    // failure would short-circuit the call and leave a whole subtree neither saved nor discarded.
    saved = SaveOrDiscardOwnedPendingInput(*c, report) && saved;
  }
  return saved;
}

// The names are listed in the same order as the TPosition enumerators.
const TEnumInfo PositionInfo("TPosition",
                             {"poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly", "poScreenCenter"});

const TClassInfo& TCustomForm::ClassInfo() {
  // This is built once, on first use. Properties are registered here as Unpublished, and TForm
  // re-exposes the ones it wants. ModalResult is marked not stored, so a saved form never carries
  // a pending result.
  static const TClassInfo info =
      TClassBuilder<TCustomForm>("TCustomForm", &TWinControl::ClassInfo())
          .Property("ActiveControl", &TCustomForm::ActiveControl, &TCustomForm::SetActiveControl).Unpublished()
          .Enum("BorderStyle", FormBorderStyleInfo, &TCustomForm::BorderStyle, &TCustomForm::SetBorderStyle)
          .Default(bsSizeable).Unpublished()
          .Property("KeyPreview", &TCustomForm::KeyPreview, &TCustomForm::SetKeyPreview).Default(false).Unpublished()
          .Property("ModalResult", &TCustomForm::ModalResult, &TCustomForm::SetModalResult)
          .Default(0).Idents(ModalResultIdents).Stored(false).Unpublished()
          .Enum("Position", PositionInfo, &TCustomForm::Position, &TCustomForm::SetPosition).Default(poDesigned).Unpublished()
          .Event("OnActivate", &TCustomForm::OnActivate).Unpublished()
          .Event("OnClose", &TCustomForm::OnClose).Unpublished()
          .Event("OnCloseQuery", &TCustomForm::OnCloseQuery).Unpublished()
          .Event("OnCreate", &TCustomForm::OnCreate).Unpublished()
          .Event("OnDeactivate", &TCustomForm::OnDeactivate).Unpublished()
          .Event("OnDestroy", &TCustomForm::OnDestroy).Unpublished()
          .Event("OnHide", &TCustomForm::OnHide).Unpublished()
          .Event("OnPaint", &TCustomForm::OnPaint).Unpublished()
          .Event("OnShow", &TCustomForm::OnShow).Unpublished()
          .Build();
  return info;
}

const TClassInfo& TForm::ClassInfo() {
  // The defaults given after Color, ParentFont and Visible match what the TCustomForm constructor
  // sets: clBtnFace, no parent font and hidden.
  static const TClassInfo info =
      TClassBuilder<TForm>("TForm", &TCustomForm::ClassInfo())
          .Republish("ActiveControl").Republish("BorderStyle").Republish("Caption")
          .Property("ClientHeight", &TForm::ClientHeight, &TForm::SetClientHeight)
          .Property("ClientWidth", &TForm::ClientWidth, &TForm::SetClientWidth)
          .Republish("Color").Default(clBtnFace).Republish("Ctl3D").Republish("Enabled").Republish("Font")
          .Republish("KeyPreview").Republish("ParentFont").Default(false).Republish("PopupMenu")
          .Republish("Position").Republish("ShowHint").Republish("Visible").Default(false)
          .Republish("OnActivate").Republish("OnClick").Republish("OnClose").Republish("OnCloseQuery")
          .Republish("OnCreate").Republish("OnDblClick").Republish("OnDeactivate").Republish("OnDestroy")
          .Republish("OnHide").Republish("OnKeyDown").Republish("OnKeyPress").Republish("OnKeyUp")
          .Republish("OnMouseDown").Republish("OnMouseMove").Republish("OnMouseUp").Republish("OnPaint")
          .Republish("OnShow")
          .Build();
  return info;
}

TCustomForm::TCustomForm(TComponent* owner) : TWinControl(owner), canvas_(std::make_unique<TCanvas>()) {
  // A form starts hidden, at the origin and 320 by 240. It is registered with Screen, whose form
  // list the activation searches below walk.
  TControl::SetVisible(false);
  SetParentFont(false);
  SetColor(clBtnFace);
  SetBounds(0, 0, 320, 240);
  Screen->AddForm(this);
}

TCustomForm::~TCustomForm() {
  // A form destroyed without being closed still keeps what its controls hold: saved
  // while every control is alive; a failure is shown, not swallowed.
  SaveOrDiscardOwnedPendingInput(*this, [this](const std::exception& e) { Application->HandleException(this, e); });
  Destroying();
  if (OnDestroy && created_) {
    try {
      OnDestroy(this);
    } catch (const std::exception& e) {
      Application->HandleException(this, e);
    }
  }
  // Taken before FormDestroyed and RemoveForm. Because the form is already removed from Screen,
  // the search below cannot pick the dying form.
  bool wasActive = active_;
  Application->FormDestroyed(this);
  Screen->RemoveForm(this);
  DestroyHandle();
  if (wasActive) {
    // Another visible form takes over, the last one shown first.
    for (int i = Screen->FormCount() - 1; i >= 0; --i) {
      TCustomForm* f = Screen->Forms(i);
      if (f->Visible() && f->HandleAllocated()) {
        f->Activate();
        break;
      }
    }
  }
}

void TCustomForm::DoCreate() {
  // created_ is set before OnCreate runs, so a show triggered from inside OnCreate does not run it
  // again. Loaded and the first show both call this, and whichever comes first wins.
  if (created_) return;
  created_ = true;
  if (OnCreate) OnCreate(this);
}

void TCustomForm::Loaded() {
  TWinControl::Loaded();
  DoCreate();
}

void TCustomForm::SetBorderStyle(TFormBorderStyle value) {
  if (borderStyle_ == value) return;
  // The client area keeps its size; the window grows or shrinks around it.
  int cw = ClientWidth();
  int ch = ClientHeight();
  borderStyle_ = value;
  RecreateWnd();
  SetClientWidth(cw);
  SetClientHeight(ch);
}

void TCustomForm::CreateParams(TCreateParams& params) {
  // A form is top level: it has no parent window, and the child and tab-stop styles inherited from
  // TWinControl are removed. bsNone and bsDialog are popups; the others get a caption.
  TWinControl::CreateParams(params);
  params.WndParent = nullptr;
  params.Style &= ~(WS_CHILD | WS_TABSTOP);
  switch (borderStyle_) {
    case bsNone: params.Style |= WS_POPUP; break;
    case bsSingle: params.Style |= WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX; break;
    case bsSizeable: params.Style |= WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX; break;
    case bsDialog:
      params.Style |= WS_POPUP | WS_CAPTION | WS_SYSMENU;
      params.ExStyle |= WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;
      break;
    case bsToolWindow:
      params.Style |= WS_CAPTION | WS_SYSMENU;
      params.ExStyle |= WS_EX_TOOLWINDOW;
      break;
    case bsSizeToolWin:
      params.Style |= WS_CAPTION | WS_THICKFRAME | WS_SYSMENU;
      params.ExStyle |= WS_EX_TOOLWINDOW;
      break;
  }
}

TCanvas* TCustomForm::Canvas() {
  // Outside a paint, the canvas is bound straight onto the host window's surface. During
  // PaintWindow it already points at the paint surface, and rebinding would replace that.
  if (!painting_) BindCanvasToControlForm();
  return canvas_.get();
}

void TCustomForm::BindCanvasToControlForm() {
  HWND h = WindowHandle();
  if (!h || !h->HostWindow()) return;
  TPoint co = ClientOrigin();
  TPoint wo = WindowScreenOrigin(h);
  TPoint off = SurfaceOffset(h);
  // This gives the client origin in surface coordinates. Example: client origin (108,131), window
  // origin (100,100) and surface offset (0,0) give o = (8,31). The client rectangle shifted by o
  // is also added to the window's unpresented area so that drawing made now is shown.
  TPoint o{co.X - wo.X - off.X, co.Y - wo.Y - off.Y};
  canvas_->SetDevice(h->HostWindow()->Surface(), o, OffsetRect(GetClientRect(), o.X, o.Y));
  h->Unpresented() = UnionRect(h->Unpresented(), OffsetRect(GetClientRect(), o.X, o.Y));
}

void TCustomForm::PaintWindow(TCanvas& canvas) {
  // canvas_ borrows the passed canvas's surface, origin and clip, with the clip moved into surface
  // coordinates. The font and brush are reset from the form on every paint.
  canvas_->SetDevice(canvas.Surface(), canvas.GetOrigin(),
                     OffsetRect(canvas.GetClipRect(), canvas.GetOrigin().X, canvas.GetOrigin().Y));
  canvas_->GetFont().Assign(*Font());
  canvas_->GetBrush().SetColor(Color());
  // The device is released on both paths; on an exception it is released and the exception is
  // rethrown.
  try {
    rtl::FlagScope painting(painting_);
    Paint();
  } catch (...) {
    canvas_->ReleaseDevice();
    throw;
  }
  canvas_->ReleaseDevice();
}

void TCustomForm::Paint() {
  if (OnPaint) OnPaint(this);
}

// --- Showing ---------------------------------------------------------------------------

void TCustomForm::Show() {
  SetVisible(true);
  if (HandleAllocated() && WindowHandle()->HostWindow()) WindowHandle()->HostWindow()->Raise();
}

void TCustomForm::Hide() { SetVisible(false); }

void TCustomForm::CMVisibleChanged(TMessage& m) {
  if (Visible()) {
    // OnShow runs before the base class handles visibility, and OnHide does likewise. Centering
    // uses the current size, so a 320 by 240 form on a 1920 by 1080 screen goes to (800,420).
    DoCreate();
    if (position_ == poScreenCenter) {
      TControl::SetBounds((Screen->Width() - Width()) / 2, (Screen->Height() - Height()) / 2, Width(), Height());
    }
    HandleNeeded();
    if (OnShow) OnShow(this);
  } else {
    if (OnHide) OnHide(this);
  }
  TWinControl::CMVisibleChanged(m);
  if (Visible()) {
    // After the base handling, the host window is given the control's rectangle and the form is
    // activated.
    if (HWND h = WindowHandle(); h && h->HostWindow()) {
      h->HostWindow()->SetRect(HostRectOf(h));
    }
    Activate();
  } else if (active_) {
    Deactivate();
    // The form below takes over: the modal owner or the last visible form.
    for (int i = Screen->FormCount() - 1; i >= 0; --i) {
      TCustomForm* f = Screen->Forms(i);
      if (f != this && f->Visible() && f->HandleAllocated()) {
        // While a modal form is open, only that modal form may take over. Other visible forms
        // below it are skipped, and the search goes on downward.
        if (Screen->ModalForm() && Screen->ModalForm() != f && Screen->ModalForm() != this) continue;
        f->Activate();
        break;
      }
    }
  }
}

void TCustomForm::Activate() {
  // An invisible form, or one without a handle, is never activated. CM_ACTIVATE and OnActivate
  // fire only on the change from inactive, so calling this on the active form only restores the
  // focus.
  if (!Visible() || !HandleAllocated()) return;
  TCustomForm* previous = Screen->activeForm_;
  if (previous && previous != this) previous->Deactivate();
  bool wasActive = active_;
  active_ = true;
  Screen->activeForm_ = this;
  detail::SetActiveRaw(WindowHandle());
  // If there is no active control, or it cannot take the focus, the first focusable control in tab
  // order is chosen.
  if (!activeControl_ || !activeControl_->CanFocus()) activeControl_ = FindNextControl(nullptr, true, true, false);
  SetWindowFocus();
  InvalidateWindowFrame(WindowHandle());
  if (!wasActive) {
    Perform(CM_ACTIVATE, 0, 0);
    if (OnActivate) OnActivate(this);
  }
}

void TCustomForm::Deactivate() {
  // Only the Screen's active form and control that belong to this form are cleared. The focus is
  // dropped only if it lies inside this form.
  if (!active_) return;
  active_ = false;
  if (Screen->activeForm_ == this) Screen->activeForm_ = nullptr;
  if (Screen->activeControl_ && ContainsControl(Screen->activeControl_)) Screen->activeControl_ = nullptr;
  if (HWND f = GetFocus(); f && (f == WindowHandle() || ContainsControl(f->Control()))) ui::SetFocus(nullptr);
  if (HandleAllocated()) InvalidateWindowFrame(WindowHandle());
  Perform(CM_DEACTIVATE, 0, 0);
  if (OnDeactivate) OnDeactivate(this);
}

void TCustomForm::SetWindowFocus() {
  // The form's own window takes the focus when there is no focusable active control.
  HWND target = activeControl_ && activeControl_->CanFocus() ? activeControl_->Handle() : Handle();
  ui::SetFocus(target);
}

TModalResult TCustomForm::ShowModal() {
  // Screen->modal_ holds the open modal forms in the order they were shown. finish undoes every
  // step of the setup on a normal exit and when an exception passes through.
  if (Visible() || modal_) throw EInvalidOperation("Cannot make a visible window modal");
  SetCaptureControl(nullptr);
  modal_ = true;
  Screen->modal_.push_back(this);
  modalResult_ = mrNone;
  // The host blocks its other windows too, so that the desktop's own input (close
  // boxes, window switching) follows the modal state.
  auto hostWindow = [this]() -> host::THostWindow* { return WindowHandle() ? WindowHandle()->HostWindow() : nullptr; };
  auto finish = [this, hostWindow] {
    Screen->modal_.erase(std::remove(Screen->modal_.begin(), Screen->modal_.end(), this), Screen->modal_.end());
    modal_ = false;
    if (host::THostWindow* hw = hostWindow()) hw->SetModal(false);
    if (Visible()) Hide();
  };
  try {
    HandleNeeded();
    if (host::THostWindow* hw = hostWindow()) hw->SetModal(true);
    Show();
    ProcessPendingMessages();
    // An answer queued on the application is applied right after the form shows, before the loop.
    if (Application->HasQueuedAnswer()) TApplication::AnswerModal(*this, Application->TakeQueuedAnswer());
    // Each handled message may set a result. CloseModal then runs the close query and OnClose, and
    // either may reset the result to mrNone to keep the loop going. A terminating application ends
    // the loop with mrCancel.
    while (modalResult_ == mrNone) {
      if (Application->Terminated()) {
        modalResult_ = mrCancel;
        break;
      }
      Application->HandleMessage();
      if (modalResult_ != mrNone) CloseModal();
    }
  } catch (...) {
    finish();
    throw;
  }
  TModalResult result = modalResult_;
  finish();
  return result;
}

void TCustomForm::CloseModal() {
  // A veto from CloseQuery, or OnClose choosing caNone, resets the result so that the modal loop
  // continues.
  TCloseAction action = caHide;
  if (!CloseQuery()) {
    modalResult_ = mrNone;
    return;
  }
  if (OnClose) OnClose(this, action);
  if (action == caNone) modalResult_ = mrNone;
}

bool TCustomForm::CloseQuery() {
  // OnCloseQuery is asked first, so a vetoed close saves nothing.
  bool canClose = true;
  if (OnCloseQuery) OnCloseQuery(this, canClose);
  if (!canClose) return false;
  // What the user entered is saved before the form goes; when that fails the user sees
  // why and the form stays open with the entry in place.
  try {
    SaveOwnedPendingInput(*this);
  } catch (const std::exception& e) {
    Application->HandleException(this, e);
    return false;
  }
  return true;
}

void TCustomForm::Close() {
  // For a modal form only the result is set. The modal loop then calls CloseModal, which runs
  // CloseQuery and OnClose.
  if (modal_) {
    modalResult_ = mrCancel;
    return;
  }
  if (!CloseQuery()) return;
  TCloseAction action = caHide;
  if (OnClose) OnClose(this, action);
  if (action == caNone) return;
  // Closing the main form hides it and terminates the application whatever OnClose chose, short of
  // caNone.
  if (Application->MainForm() == this) {
    Hide();
    Application->Terminate();
  } else if (action == caFree) {
    Release();
  } else {
    Hide();
  }
}

// The form is deleted by CMRelease when the posted message is handled, after the current message
// has finished. Nothing may use the form after that.
void TCustomForm::Release() { PostMessage(Handle(), CM_RELEASE, 0, 0); }

void TCustomForm::CMRelease(TMessage&) { delete this; }

void TCustomForm::WMClose(TMessage&) { Close(); }

void TCustomForm::CMTextChanged(TMessage& m) {
  TWinControl::CMTextChanged(m);
  // The host window's title follows the text, and its frame is redrawn to show it.
  if (HWND h = WindowHandle(); h && h->HostWindow()) {
    h->HostWindow()->SetTitle(GetText());
    InvalidateWindowFrame(h);
  }
}

// --- Focus -----------------------------------------------------------------------------

bool TCustomForm::CanFocus() const { return Visible() && Enabled(); }

void TCustomForm::SetFocus() {
  // This only activates an inactive form. On the active form it does nothing and leaves the focus
  // where it is.
  if (!active_) {
    if (!CanFocus()) throw EInvalidOperation("Cannot focus a disabled or invisible window");
    Activate();
  }
}

void TCustomForm::SetActiveControl(TWinControl* control) {
  if (activeControl_ == control) return;
  // While loading, focusability is not checked, because controls may not be visible yet. A control
  // from another form, or the form itself, is always refused.
  if (control && (control == this || control->GetParentForm() != this || (!IsLoading() && !control->CanFocus())))
    throw EInvalidOperation("Cannot focus a disabled or invisible window");
  activeControl_ = control;
  // The free notification lets Notification clear this pointer when the control goes away.
  if (control) control->FreeNotification(this);
  if (!IsLoading() && active_) SetWindowFocus();
}

void TCustomForm::FocusControl(TWinControl* control) {
  bool wasActive = active_;
  SetActiveControl(control);
  if (!wasActive) SetFocus();
}

void TCustomForm::DefocusControl(TWinControl* control, bool removing) {
  // When removing, the focused control moves up to the removed control's parent.
  if (removing && control->ContainsControl(focusedControl_)) focusedControl_ = control->Parent();
  if (control->ContainsControl(activeControl_)) {
    // The active control moves to the control's parent unless that parent is the form. If the
    // parent cannot take the focus, the form's own window gets it instead.
    TWinControl* next = control->Parent() && control->Parent() != this ? control->Parent() : nullptr;
    activeControl_ = nullptr;
    if (active_) {
      if (next && next->CanFocus()) {
        activeControl_ = next;
        SetWindowFocus();
      } else {
        ui::SetFocus(WindowHandle());
      }
    }
  }
}

void TCustomForm::ControlDestroying(TWinControl* control) {
  // Every pointer into the dying subtree is cleared: the active, focused and Screen-active
  // controls and the system focus.
  if (control->ContainsControl(activeControl_)) activeControl_ = nullptr;
  if (control->ContainsControl(focusedControl_)) focusedControl_ = nullptr;
  if (Screen->activeControl_ && control->ContainsControl(Screen->activeControl_)) Screen->activeControl_ = nullptr;
  if (HWND f = GetFocus(); f && control->ContainsControl(f->Control())) detail::SetFocusRaw(nullptr);
}

bool TCustomForm::SetFocusedControl(TWinControl* control) {
  // Passing the form itself means that no control has the focus. The Screen's active control and
  // form are updated even when the control does not change.
  if (control == this) control = nullptr;
  TWinControl* old = focusedControl_;
  if (control) activeControl_ = control;
  Screen->activeControl_ = control;
  Screen->activeForm_ = this;
  if (old == control) return true;
  focusedControl_ = control;
  // Exit the old control and its parents that do not hold the new one, then enter the
  // new one's parents from the outside in and the control itself.
  for (TWinControl* c = old; c && c != this && !c->ContainsControl(control); c = c->Parent()) {
    c->Perform(CM_EXIT, 0, 0);
    // An exit or enter handler that moves the focus elsewhere changes focusedControl_. The chain
    // stops there and false is returned. Example: with focus going from an edit in panel A to a
    // button in panel B, the edit and then A get CM_EXIT, and B and then the button get CM_ENTER.
    if (focusedControl_ != control) return false;
  }
  std::vector<TWinControl*> chain;
  for (TWinControl* c = control; c && c != this && !c->ContainsControl(old); c = c->Parent()) chain.push_back(c);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    (*it)->Perform(CM_ENTER, 0, 0);
    if (focusedControl_ != control) return false;
  }
  return true;
}

void TCustomForm::Notification(TComponent* component, TOperation operation) {
  TWinControl::Notification(component, operation);
  if (operation == opRemove) {
    if (component == activeControl_) activeControl_ = nullptr;
    if (component == focusedControl_) focusedControl_ = nullptr;
  }
}

void TCustomForm::SendCancelMode(TControl* sender) {
  // Nothing is sent unless the form is active and has an active control.
  if (active_ && activeControl_) activeControl_->Perform(CM_CANCELMODE, 0, reinterpret_cast<LPARAM>(sender));
}

// --- Keys ------------------------------------------------------------------------------

void TCustomForm::KeyDown(uint16_t& key, TShiftState shift) { TWinControl::KeyDown(key, shift); }
void TCustomForm::KeyUp(uint16_t& key, TShiftState shift) { TWinControl::KeyUp(key, shift); }
void TCustomForm::KeyPress(char32_t& key) { TWinControl::KeyPress(key); }

void TCustomForm::CMDialogKey(TMessage& m) {
  // A key state that is not negative means Alt is not held, so keys pressed with Alt fall through
  // to the base class.
  if (GetKeyState(VK_MENU) >= 0) {
    TShiftState shift = KeyDataToShiftState(m.LParam);
    switch (m.WParam) {
      case VK_TAB:
        // Ctrl+Tab goes to the controls first (a control with pages may take it);
        // otherwise it moves the focus as Tab does, out of controls that keep Tab.
        if (shift.Contains(ssCtrl)) {
          TWinControl::CMDialogKey(m);
          if (m.Result != 0) return;
        }
        SelectNext(activeControl_, !shift.Contains(ssShift), true);
        // Tab is always marked handled, even when SelectNext finds nothing to move to.
        m.Result = 1;
        return;
      case VK_LEFT:
      case VK_UP:
        // Arrows move among the active control's siblings within its parent. Left and Up go
        // backward, Right and Down go forward.
        if (activeControl_ && activeControl_->Parent()) {
          activeControl_->Parent()->SelectNext(activeControl_, false, false);
        }
        m.Result = 1;
        return;
      case VK_RIGHT:
      case VK_DOWN:
        if (activeControl_ && activeControl_->Parent()) {
          activeControl_->Parent()->SelectNext(activeControl_, true, false);
        }
        m.Result = 1;
        return;
      default: break;
    }
  }
  TWinControl::CMDialogKey(m);
}

// --- TForm -----------------------------------------------------------------------------

TForm::TForm(TComponent* owner) : TCustomForm(owner) {}

}  // namespace ui
