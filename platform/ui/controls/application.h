// TApplication: the program's message loop over the host, the main form, exception
// display, the title, and the hooks a driver (the UI script runner) uses to feed the
// loop and to answer modal dialogs. The application is a component: it owns the forms
// and dialogs created with it as owner and frees them at the end of the program.
#pragma once

#include <deque>
#include <functional>
#include <string>

#include "rtl/exceptions.h"
#include "ui/controls/control_types.h"
#include "ui/core/component.h"

namespace ui {

class TCustomForm;

// Something that drives the application from outside while its loop runs idle.
class IApplicationDriver {
 public:
  // The main form is shown and start-up is done.
  virtual void StartupDone() = 0;
  // Runs one step; false when the driver has nothing more to do.
  virtual bool Step() = 0;

 protected:
  ~IApplicationDriver() = default;
};

using TExceptionEvent = TEvent<void(rtl::TObject* sender, const std::exception& e)>;

class TApplication : public TComponent {
  KORVANE_PUBLISHED
 public:
  TApplication() : TComponent(nullptr) {}
  // At process exit the window layer and the screen may be gone already: what the
  // application still owns then (a program that never called FinalizePlatform) is let
  // go, not destroyed.
  ~TApplication() override;

  // Creates a form of class T owned by the application; the first one becomes the
  // main form.
  template <class T>
  T* CreateForm() {
    T* form = new T(this);
    AddForm(form);
    return form;
  }
  // Takes a form created elsewhere into the application's care: the application
  // becomes its owner (and destroys it at the end); the first becomes the main form.
  // EComponentError when the application owns another component of the form's name.
  void AddForm(TCustomForm* form);
  TCustomForm* MainForm() const { return mainForm_; }

  // Shows the main form and runs the message loop until Terminate. Returns ExitCode.
  int Run();
  // One turn of the loop: pending input, messages, timers and paints; when nothing
  // was pending, the driver's next step or an idle wait.
  void HandleMessage();
  // Everything pending, without waiting.
  void ProcessMessages();
  void Terminate();
  // Clears Terminate and the exit code, so the loop can run again (tests, and
  // programs that run several sessions).
  void Restart() {
    terminated_ = false;
    exitCode_ = 0;
    startupReported_ = false;
    answers_.clear();
  }
  bool Terminated() const { return terminated_; }
  int ExitCode() const { return exitCode_; }
  void SetExitCode(int code) { exitCode_ = code; }

  // Shows an exception (OnException when assigned, else a message box).
  void HandleException(rtl::TObject* sender, const std::exception& e);
  void ShowException(const std::exception& e);
  TExceptionEvent OnException;
  // Exceptions that escaped handlers, counted (tests read it).
  int UnhandledExceptions() const { return unhandled_; }

  // Hints: shown after the pointer rests HintPause ms on a control with ShowHint on,
  // hidden after HintHidePause ms.
  bool ShowHint() const { return showHint_; }
  void SetShowHint(bool value);
  unsigned HintPause() const { return hintPause_; }
  void SetHintPause(unsigned value) { hintPause_ = value; }
  unsigned HintHidePause() const { return hintHidePause_; }
  void SetHintHidePause(unsigned value) { hintHidePause_ = value; }

  const std::string& Title() const { return title_; }
  void SetTitle(const std::string& value) { title_ = value; }

  void SetDriver(IApplicationDriver* driver) { driver_ = driver; }
  IApplicationDriver* Driver() const { return driver_; }

  // Answers for modal forms: the next modal form shown takes the first queued answer
  // (its button with that modal result is clicked).
  void QueueModalAnswer(TModalResult result) { answers_.push_back(result); }
  bool HasQueuedAnswer() const { return !answers_.empty(); }
  TModalResult TakeQueuedAnswer();
  // Answers form now: clicks its button with that modal result, or sets the result.
  static void AnswerModal(TCustomForm& form, TModalResult result);

  // Destroys what the application owns, forms and dialogs, the last created first
  // (at program end). Those freed before have left it already.
  void DestroyForms();
  // A form is going away: it is no longer the main form.
  void FormDestroyed(TCustomForm* form);

 private:
  TCustomForm* mainForm_ = nullptr;
  bool terminated_ = false;
  int exitCode_ = 0;
  int unhandled_ = 0;
  std::string title_;
  bool showHint_ = true;
  unsigned hintPause_ = 500;
  unsigned hintHidePause_ = 2500;
  IApplicationDriver* driver_ = nullptr;
  std::deque<TModalResult> answers_;
  bool startupReported_ = false;
};

extern TApplication* Application;

}  // namespace ui
