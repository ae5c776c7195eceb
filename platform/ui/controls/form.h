// TCustomForm and TForm: top-level windows with a caption and a border style, an
// active control that keeps the focus while the form is active, modal showing with a
// modal result, default and cancel buttons pressed by Enter and Escape, and the
// form's events.
#pragma once

#include <memory>

#include "ui/controls/win_control.h"
#include "ui/graphics/canvas.h"

namespace ui {

enum TPosition { poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter };
extern const TEnumInfo PositionInfo;

class TCustomForm : public TWinControl {
  KORVANE_PUBLISHED
 public:
  explicit TCustomForm(TComponent* owner);
  ~TCustomForm() override;

  TFormBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TFormBorderStyle value);
  TPosition Position() const { return position_; }
  void SetPosition(TPosition value) { position_ = value; }
  TWinControl* ActiveControl() const { return activeControl_; }
  // EInvalidOperation "Cannot focus a disabled or invisible window" for a control
  // that cannot take the focus.
  void SetActiveControl(TWinControl* control);
  TModalResult ModalResult() const { return modalResult_; }
  void SetModalResult(TModalResult value) { modalResult_ = value; }
  bool KeyPreview() const { return keyPreview_; }
  void SetKeyPreview(bool value) { keyPreview_ = value; }
  // The form is the active window of the application.
  bool Active() const { return active_; }
  bool Modal() const { return modal_; }

  void Show();
  void Hide();
  // Shows the form and runs the message loop until ModalResult is set; returns it.
  // EInvalidOperation "Cannot make a visible window modal" when already visible.
  TModalResult ShowModal();
  // Asks OnCloseQuery, then OnClose decides: hide (the default), free, or nothing.
  // Closing the main form ends the application.
  void Close();
  // Destroys the form once the messages being handled are done.
  void Release();
  bool CloseQuery();
  void SetFocus() override;
  bool CanFocus() const override;

  // The canvas of the client area and the paint event.
  TCanvas* Canvas();
  TNotifyEvent OnPaint;

  // Focus bookkeeping: windowed controls call these.
  void FocusControl(TWinControl* control);
  void DefocusControl(TWinControl* control, bool removing);
  bool SetFocusedControl(TWinControl* control);
  void ControlDestroying(TWinControl* control);
  // Tells the active control that a click happened elsewhere (sender).
  void SendCancelMode(TControl* sender);
  // Makes the form the active one (focus to its active control).
  void Activate();

  TNotifyEvent OnCreate;
  TNotifyEvent OnShow;
  TNotifyEvent OnHide;
  TCloseEvent OnClose;
  TCloseQueryEvent OnCloseQuery;
  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;
  TNotifyEvent OnDestroy;

  void KeyDown(uint16_t& key, TShiftState shift) override;
  void KeyUp(uint16_t& key, TShiftState shift) override;
  void KeyPress(char32_t& key) override;
  // Called once the form is built (by code or from its form file).
  void DoCreate();

 protected:
  void CreateParams(TCreateParams& params) override;
  void PaintWindow(TCanvas& canvas) override;
  virtual void Paint();
  TColor BackgroundColor() const override { return Color(); }
  void Loaded() override;
  void Notification(TComponent* component, TOperation operation) override;

  void CMVisibleChanged(TMessage& m) override;
  void CMDialogKey(TMessage& m) override;
  void CMTextChanged(TMessage& m) override;
  void CMRelease(TMessage& m) override;
  void WMClose(TMessage& m) override;

 private:
  friend class TApplication;
  void Deactivate();
  void SetWindowFocus();
  void BindCanvasToControlForm();
  void CloseModal();

  TFormBorderStyle borderStyle_ = bsSizeable;
  TPosition position_ = poDesigned;
  TWinControl* activeControl_ = nullptr;
  TWinControl* focusedControl_ = nullptr;
  TModalResult modalResult_ = mrNone;
  bool keyPreview_ = false;
  bool active_ = false;
  bool modal_ = false;
  bool created_ = false;  // OnCreate has run
  std::unique_ptr<TCanvas> canvas_;
  bool painting_ = false;
};

class TForm : public TCustomForm {
  KORVANE_PUBLISHED
 public:
  explicit TForm(TComponent* owner);
};

}  // namespace ui
