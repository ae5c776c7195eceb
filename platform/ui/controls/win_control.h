// TWinControl: a control with a window of its own. It holds child controls, lays out
// the aligned ones, takes part in the tab order, can have the keyboard focus, gets
// key messages, and creates its window from CreateParams when it is needed.
#pragma once

#include <vector>

#include "ui/controls/control.h"
#include "ui/controls/window.h"
#include "ui/graphics/brush.h"

namespace ui {

class TWinControl : public TControl {
  KORVANE_PUBLISHED
 public:
  explicit TWinControl(TComponent* owner);
  ~TWinControl() override;

  // --- Children ---
  int ControlCount() const { return static_cast<int>(controls_.size()); }
  TControl* Controls(int index) const { return controls_.at(static_cast<size_t>(index)); }
  bool ContainsControl(const TControl* control) const;
  // The visible, enabled child at p (client coordinates), the topmost one; windowed
  // children only when allowWinControls.
  TControl* ControlAtPos(TPoint p, bool allowDisabled = false, bool allowWinControls = false) const;
  void InsertControl(TControl* control);
  void RemoveControl(TControl* control);
  // Sends a message to every child.
  void Broadcast(TMessage& message);
  // Lays out the aligned children again.
  void Realign();
  void DisableAlign() { ++alignLevel_; }
  void EnableAlign();
  void GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) override;

  // --- Window ---
  HWND Handle();
  HWND WindowHandle() const { return handle_; }
  bool HandleAllocated() const { return handle_ != nullptr; }
  void HandleNeeded() { Handle(); }
  void RecreateWnd();
  bool Showing() const override;
  TRect GetClientRect() const override;
  TPoint ClientOrigin() const override;
  TBrush* Brush() const { return brush_.get(); }

  // --- Focus and tab order ---
  bool TabStop() const { return tabStop_; }
  void SetTabStop(bool value);
  int TabOrder() const;
  void SetTabOrder(int value);
  // Visible and enabled here and up to the form, and the form visible.
  virtual bool CanFocus() const;
  bool Focused() const;
  virtual void SetFocus();
  // The windowed children in tab order.
  const std::vector<TWinControl*>& TabList() const { return tabList_; }
  // Every focusable control below this one in tab order, depth first.
  void GetTabOrderList(std::vector<TWinControl*>& list) const;
  // The next (or previous) control after current in tab order; checkTabStop skips
  // controls without TabStop; checkParent keeps to current's parent.
  TWinControl* FindNextControl(TWinControl* current, bool goForward, bool checkTabStop, bool checkParent) const;
  void SelectNext(TWinControl* current, bool goForward, bool checkTabStop);
  void SetEnabled(bool value) override;

  void Invalidate() override;
  void Update() override;
  void Repaint() override;
  void SetBounds(int left, int top, int width, int height) override;

  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;
  TKeyEvent OnKeyDown;
  TKeyPressEvent OnKeyPress;
  TKeyEvent OnKeyUp;

  // Shift state from a key message's data and the tracked modifier keys.
  static TShiftState KeyDataToShiftState(LPARAM keyData);

 protected:
  friend class TInputRouter;
  friend class TWindowPainter;
  // The window's styles; overrides call the inherited one and add their bits.
  virtual void CreateParams(TCreateParams& params);
  // Makes the window from CreateParams; overrides call the inherited one first.
  virtual void CreateWnd();
  virtual void DestroyWnd();
  void CreateHandle();
  void DestroyHandle();
  // Children are laid out by their Align inside rect.
  virtual void AlignControls(TControl* control, TRect& rect);
  // The client rectangle that aligned children share.
  virtual TRect GetAlignRect() const { return GetClientRect(); }
  void ParentChanged() override;
  // Its own window is painted again too (a top-level one has no parent to do it).
  void DesigningChanged() override;
  void DisplayVisibleChanged() override;

  // Fires OnKeyDown; overrides call the inherited one first unless they consume the key.
  virtual void KeyDown(uint16_t& key, TShiftState shift);
  virtual void KeyUp(uint16_t& key, TShiftState shift);
  virtual void KeyPress(char32_t& key);
  virtual void DoEnter();
  virtual void DoExit();

  // Painting: erase the background, PaintWindow, then the graphic children.
  virtual void PaintWindow(TCanvas& canvas) {}
  void PaintControls(TCanvas& canvas, TControl* first);
  // The colour the background is erased with.
  virtual TColor BackgroundColor() const { return Color(); }

  void WMSize(TMessage& m) override;
  void WMKeyDown(TMessage& m) override;
  void WMKeyUp(TMessage& m) override;
  void WMChar(TMessage& m) override;
  void WMSetFocus(TMessage& m) override;
  void WMKillFocus(TMessage& m) override;
  void WMEraseBkgnd(TMessage& m) override;
  void WMPaint(TMessage& m) override;
  void CMEnter(TMessage& m) override;
  void CMExit(TMessage& m) override;
  void CMDialogKey(TMessage& m) override;
  void CMDialogChar(TMessage& m) override;
  void CMEnabledChanged(TMessage& m) override;
  void CMVisibleChanged(TMessage& m) override;
  void CMColorChanged(TMessage& m) override;
  void CMFontChanged(TMessage& m) override;
  void CMCtl3DChanged(TMessage& m) override;
  void CMShowingChanged(TMessage& m) override;
  void DefaultHandler(TMessage& m) override;
  void Notification(TComponent* component, TOperation operation) override;

 public:
  // Paints the window (frame, scroll bars, client area and children) on canvas, whose
  // origin is the window's top-left corner.
  void PaintWindowTree(TCanvas& canvas);
  // CreateParams for computing metrics before the window exists.
  void CreateParamsForMetrics(TCreateParams& params);

 private:
  friend class TControl;
  void AlignChildren();

  std::vector<TControl*> controls_;      // every child, z-order (bottom first)
  std::vector<TWinControl*> tabList_;    // windowed children, tab order
  HWND handle_ = nullptr;
  std::unique_ptr<TBrush> brush_;
  bool tabStop_ = false;
  int alignLevel_ = 0;
  bool aligning_ = false;
};

}  // namespace ui
