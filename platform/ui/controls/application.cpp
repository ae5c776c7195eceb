// TApplication: the message loop, exception display and modal answers.
#include "ui/controls/application.h"

#include <algorithm>
#include <iostream>

#include "ui/controls/button.h"
#include "ui/controls/dialogs.h"
#include "ui/controls/form.h"
#include "ui/controls/hint_window.h"
#include "ui/controls/screen.h"
#include "ui/controls/window_system.h"
#include "ui/core/class_builder.h"

namespace ui {

namespace {
TApplication applicationInstance;
}
TApplication* Application = &applicationInstance;

const TClassInfo& TApplication::ClassInfo() {
  static const TClassInfo info = TClassBuilder<TApplication>("TApplication", &TComponent::ClassInfo()).Build();
  return info;
}

// Each pass takes the last owned component off the list, so the count falls by one until nothing
// is left.
TApplication::~TApplication() {
  while (ComponentCount() > 0) RemoveComponent(Components(ComponentCount() - 1));
}

void TApplication::AddForm(TCustomForm* form) {
  // A refused form stays with its present owner.
  if (form->Owner() != this) ValidateRename(form, "", form->Name());
  // The form is inserted only after the name check has passed, so a clash throws before ownership
  // changes.
  InsertComponent(form);
  // Only the first form added becomes the main form; later forms leave it unchanged.
  if (!mainForm_) mainForm_ = form;
  // DoCreate runs after the form is owned and, for the first form, already the main form.
  form->DoCreate();
}

int TApplication::Run() {
  // The main form is not shown when Terminate was called before Run.
  if (mainForm_ && !terminated_) mainForm_->Show();
  // Pending work is drained first, so the driver hears StartupDone once the main form is up; the
  // flag limits that to once until Restart.
  ProcessMessages();
  if (driver_ && !startupReported_) {
    startupReported_ = true;
    driver_->StartupDone();
  }
  while (!terminated_) HandleMessage();
  return exitCode_;
}

void TApplication::ProcessMessages() {
  host::THost& h = CurrentHost();
  // At most 1000 rounds, so handlers that keep posting work cannot hold the caller here; the loop
  // stops at the first round where nothing happened.
  for (int guard = 0; guard < 1000; ++guard) {
    bool any = false;
    try {
      any = h.PumpEvents(0);
      // The pending messages are processed first, so the short-circuit cannot skip them when
      // PumpEvents already reported activity.
      any = ProcessPendingMessages() || any;
    } catch (const std::exception& e) {
      HandleException(this, e);
      // A failed round counts as activity, so another round is tried.
      any = true;
    }
    if (!any) break;
  }
}

void TApplication::HandleMessage() {
  host::THost& h = CurrentHost();
  bool any = false;
  try {
    any = h.PumpEvents(0);
    any = ProcessPendingMessages() || any;
    if (any) return;
    // The driver gets a step only on a turn where no input or message was pending.
    if (driver_ && driver_->Step()) return;
  } catch (const std::exception& e) {
    HandleException(this, e);
    return;
  }
  if (h.HasVirtualClock()) {
    // Nothing queued and nothing scripted: on a virtual clock no input can ever come,
    // so the program ends instead of waiting forever.
    Terminate();
    return;
  }
  int delay = NextTimerDelay();
  // A negative delay means no timer is due, so the wait is capped at 1000 ms; otherwise the wait
  // is at least 1 ms, e.g. delay 0 waits 1 ms.
  h.PumpEvents(delay < 0 ? 1000 : std::max(1, delay));
}

void TApplication::Terminate() { terminated_ = true; }

void TApplication::SetShowHint(bool value) {
  showHint_ = value;
  // Switching hints off also cancels any hint being shown.
  if (!value) Hints().Cancel();
}

void TApplication::HandleException(rtl::TObject* sender, const std::exception& e) {
  // The count rises even when OnException handles the exception.
  ++unhandled_;
  if (OnException) {
    OnException(sender, e);
    return;
  }
  ShowException(e);
}

void TApplication::ShowException(const std::exception& e) {
  std::string text = e.what();
  // A period is appended if missing: "Bad input" becomes "Bad input."; an empty text stays empty.
  if (!text.empty() && text.back() != '.') text += '.';
  // Without a driver a headless program has no one to answer a message box.
  if (!driver_ && CurrentHost().HasVirtualClock()) {
    std::cerr << text << '\n';
    return;
  }
  MessageBox(text, title_, MB_OK | MB_ICONSTOP);
}

TModalResult TApplication::TakeQueuedAnswer() {
  if (answers_.empty()) return mrNone;
  TModalResult r = answers_.front();
  answers_.pop_front();
  return r;
}

void TApplication::AnswerModal(TCustomForm& form, TModalResult result) {
  // The button with that result, as a user would press it.
  std::vector<TWinControl*> list;
  form.GetTabOrderList(list);
  for (TWinControl* w : list) {
    // The first button in tab order with that result that is visible and enabled wins.
    if (auto* b = dynamic_cast<TButton*>(w); b && b->ModalResult() == result && b->Visible() && b->Enabled()) {
      b->Click();
      return;
    }
  }
  // No matching button: the result is set without any click.
  form.SetModalResult(result);
}

void TApplication::FormDestroyed(TCustomForm* form) {
  if (mainForm_ == form) mainForm_ = nullptr;
}

void TApplication::DestroyForms() {
  // The main form pointer is cleared before the owned components are destroyed.
  mainForm_ = nullptr;
  DestroyComponents();
}

}  // namespace ui
