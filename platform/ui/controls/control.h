// TControl: the base of every visible component. A control has a parent windowed
// control it is drawn in, bounds in its parent's client coordinates, alignment,
// visibility, enabled state, colour and font (each optionally taken from the parent),
// a caption, a hint, a cursor, style and state flags, and handles messages through
// one dispatch routine whose handlers derived classes override.
#pragma once

#include <memory>
#include <string>

#include "ui/controls/control_types.h"
#include "ui/controls/messages.h"
#include "ui/core/component.h"
#include "ui/graphics/colors.h"
#include "ui/graphics/font.h"
#include "ui/controls/palette.h"

namespace ui {

class TWinControl;
class TCustomForm;
class TCanvas;

// A pop-up menu as controls see it: TPopupMenu implements it; a control shows its
// PopupMenu on a right click.
class IPopupMenu {
 public:
  virtual void PopupFor(class TControl* control, TPoint screenPoint) = 0;

 protected:
  ~IPopupMenu() = default;
};

class TControl : public TComponent {
  KORVANE_PUBLISHED
 public:
  explicit TControl(TComponent* owner);
  ~TControl() override;

  // --- Parent and geometry ---
  TWinControl* Parent() const { return parent_; }
  virtual void SetParent(TWinControl* parent);
  bool HasParent() const override { return true; }
  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* value) override;

  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetLeft(int v) { SetBounds(v, top_, width_, height_); }
  void SetTop(int v) { SetBounds(left_, v, width_, height_); }
  void SetWidth(int v) { SetBounds(left_, top_, v, height_); }
  void SetHeight(int v) { SetBounds(left_, top_, width_, v); }
  // Moves and sizes the control; aligned siblings are laid out again.
  virtual void SetBounds(int left, int top, int width, int height);
  TRect BoundsRect() const { return Bounds(left_, top_, width_, height_); }
  void SetBoundsRect(const TRect& r) { SetBounds(r.Left, r.Top, r.Width(), r.Height()); }
  // The client area in client coordinates: (0, 0, width, height) for graphic controls,
  // the window's client rectangle (inside borders and scroll bars) for windowed ones.
  virtual TRect GetClientRect() const;
  TRect ClientRect() const { return GetClientRect(); }
  int ClientWidth() const { return GetClientRect().Width(); }
  int ClientHeight() const { return GetClientRect().Height(); }
  void SetClientWidth(int v);
  void SetClientHeight(int v);
  // Screen position of the client area's top-left corner.
  virtual TPoint ClientOrigin() const;
  TPoint ClientToScreen(TPoint p) const;
  TPoint ScreenToClient(TPoint p) const;

  TAlign Align() const { return align_; }
  void SetAlign(TAlign value);

  // --- State ---
  bool Visible() const { return visible_; }
  void SetVisible(bool value);
  // Drawn on its parent: Visible, or hidden at run time but in a designer, which must
  // let the user see and reach it (classes with csNoDesignVisible excepted). Forms
  // and other top-level windows show only when Visible.
  bool DisplayVisible() const;
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  bool Enabled() const { return enabled_; }
  virtual void SetEnabled(bool value);
  // Displayed here and in every parent up to a shown top-level window.
  virtual bool Showing() const;

  TColor Color() const { return color_; }
  void SetColor(TColor value);
  bool ParentColor() const { return parentColor_; }
  void SetParentColor(bool value);
  TFont* Font() const { return font_.get(); }
  void SetFont(TFont* value);
  bool ParentFont() const { return parentFont_; }
  void SetParentFont(bool value);
  bool Ctl3D() const { return ctl3D_; }
  void SetCtl3D(bool value);
  bool ParentCtl3D() const { return parentCtl3D_; }
  void SetParentCtl3D(bool value);

  const std::string& Hint() const { return hint_; }
  void SetHint(const std::string& value) { hint_ = value; }
  bool ShowHint() const { return showHint_; }
  void SetShowHint(bool value);
  bool ParentShowHint() const { return parentShowHint_; }
  void SetParentShowHint(bool value);
  TCursor Cursor() const { return cursor_; }
  void SetCursor(TCursor value);
  TComponent* PopupMenu() const { return popupMenu_; }
  void SetPopupMenu(TComponent* value);
  TCursor DragCursor() const { return dragCursor_; }
  void SetDragCursor(TCursor value) { dragCursor_ = value; }
  TDragMode DragMode() const { return dragMode_; }
  void SetDragMode(TDragMode value) { dragMode_ = value; }

  // Caption and Text are one string, as in the class library.
  virtual std::string GetText() const { return text_; }
  virtual void SetText(const std::string& value);
  std::string Caption() const { return GetText(); }
  void SetCaption(const std::string& value) { SetText(value); }

  TControlStyle ControlStyle() const { return controlStyle_; }
  void SetControlStyle(TControlStyle value) { controlStyle_ = value; }
  TControlState ControlState() const { return controlState_; }
  void SetControlState(TControlState value) { controlState_ = value; }

  // The mouse is captured by this control.
  bool MouseCapture() const;
  void SetMouseCapture(bool value);

  // The colour table the control wants realised while it paints (a bitmap's), or
  // null. The screen is true colour: palettes are accepted and change nothing.
  virtual HPALETTE GetPalette() const { return nullptr; }

  // --- Painting ---
  // Marks the control's area for painting.
  virtual void Invalidate();
  // Paints what is marked now.
  virtual void Update();
  // Invalidate, then Update.
  virtual void Repaint();
  void Refresh() { Repaint(); }
  // Paints the control (and its children) on canvas with its top-left at (x, y).
  void PaintTo(TCanvas& canvas, int x, int y);

  // --- Messages ---
  LRESULT Perform(unsigned msg, WPARAM wParam = 0, LPARAM lParam = 0);
  // Every message passes through here; the base dispatches it to its handler.
  virtual void WndProc(TMessage& message);
  void Dispatch(TMessage& message);
  // Messages without a handler.
  virtual void DefaultHandler(TMessage& message);
  // The nearest parent form.
  TCustomForm* GetParentForm() const;
  // Tells the form that a click on this control happened, so drop-downs close.
  void SendCancelMode();

  // --- Events ---
  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TMouseEvent OnMouseDown;
  TMouseMoveEvent OnMouseMove;
  TMouseEvent OnMouseUp;
  TDragDropEvent OnDragDrop;
  TDragOverEvent OnDragOver;
  TEndDragEvent OnEndDrag;
  TStartDragEvent OnStartDrag;

  // Fires OnClick.
  virtual void Click();
  virtual void DblClick();

  // Drag and drop. BeginDrag starts dragging this control now (immediate) or once
  // the pointer has moved threshold pixels with the button held (-1: the desktop's
  // distance). While dragging, the control under the pointer is asked DragOver; a
  // release over one that accepts drops there (DragDrop); the source hears EndDrag
  // with the target, or with null when nothing accepted or Escape cancelled.
  void BeginDrag(bool immediate, int threshold = -1);
  bool Dragging() const;
  void EndDrag(bool drop);

  // Drag hooks: each fires its event; derived classes add their behaviour.
  virtual void DoStartDrag(rtl::TObject*& dragObject);
  virtual void DragOver(rtl::TObject* source, int x, int y, TDragState state, bool& accept);
  virtual void DragDrop(rtl::TObject* source, int x, int y);
  virtual void DoEndDrag(rtl::TObject* target, int x, int y);

 protected:
  virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
  virtual void MouseMove(TShiftState shift, int x, int y);
  virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);

  // Message handlers. Each is called for its message by Dispatch; overrides call the
  // inherited one where the class library's do.
  virtual void WMLButtonDown(TMessage& m);
  virtual void WMLButtonUp(TMessage& m);
  virtual void WMLButtonDblClk(TMessage& m);
  virtual void WMRButtonDown(TMessage& m);
  virtual void WMRButtonUp(TMessage& m);
  virtual void WMRButtonDblClk(TMessage& m);
  virtual void WMMButtonDown(TMessage& m);
  virtual void WMMButtonUp(TMessage& m);
  virtual void WMMouseMove(TMessage& m);
  virtual void WMMouseWheel(TMessage& m) { DefaultHandler(m); }
  virtual void WMCancelMode(TMessage& m);
  virtual void WMSize(TMessage& m) { DefaultHandler(m); }
  virtual void WMMove(TMessage& m) { DefaultHandler(m); }
  virtual void WMSetFocus(TMessage& m) { DefaultHandler(m); }
  virtual void WMKillFocus(TMessage& m) { DefaultHandler(m); }
  virtual void WMGetDlgCode(TMessage& m) { DefaultHandler(m); }
  virtual void WMKeyDown(TMessage& m) { DefaultHandler(m); }
  virtual void WMKeyUp(TMessage& m) { DefaultHandler(m); }
  virtual void WMChar(TMessage& m) { DefaultHandler(m); }
  virtual void WMTimer(TMessage& m) { DefaultHandler(m); }
  virtual void WMVScroll(TMessage& m) { DefaultHandler(m); }
  virtual void WMHScroll(TMessage& m) { DefaultHandler(m); }
  virtual void WMMouseActivate(TMessage& m) { DefaultHandler(m); }
  virtual void WMPaint(TMessage& m) { DefaultHandler(m); }
  virtual void WMEraseBkgnd(TMessage& m) { DefaultHandler(m); }
  virtual void WMCut(TMessage& m) { DefaultHandler(m); }
  virtual void WMCopy(TMessage& m) { DefaultHandler(m); }
  virtual void WMPaste(TMessage& m) { DefaultHandler(m); }
  virtual void WMClose(TMessage& m) { DefaultHandler(m); }
  virtual void WMCaptureChanged(TMessage& m) { DefaultHandler(m); }
  virtual void EMSetReadOnly(TMessage& m) { DefaultHandler(m); }
  virtual void CMEnabledChanged(TMessage& m);
  virtual void CMVisibleChanged(TMessage& m);
  virtual void CMFontChanged(TMessage& m);
  virtual void CMColorChanged(TMessage& m);
  virtual void CMCtl3DChanged(TMessage& m) { DefaultHandler(m); }
  virtual void CMParentFontChanged(TMessage& m);
  virtual void CMParentColorChanged(TMessage& m);
  virtual void CMParentCtl3DChanged(TMessage& m);
  virtual void CMParentShowHintChanged(TMessage& m);
  virtual void CMTextChanged(TMessage& m) { DefaultHandler(m); }
  virtual void CMEnter(TMessage& m) { DefaultHandler(m); }
  virtual void CMExit(TMessage& m) { DefaultHandler(m); }
  virtual void CMCancelMode(TMessage& m) { DefaultHandler(m); }
  virtual void CMGetDataLink(TMessage& m) { DefaultHandler(m); }
  virtual void CMDialogKey(TMessage& m) { DefaultHandler(m); }
  virtual void CMDialogChar(TMessage& m) { DefaultHandler(m); }
  virtual void CMMouseEnter(TMessage& m) { DefaultHandler(m); }
  virtual void CMMouseLeave(TMessage& m) { DefaultHandler(m); }
  virtual void CMFocusChanged(TMessage& m) { DefaultHandler(m); }
  virtual void CMShowingChanged(TMessage& m) { DefaultHandler(m); }
  virtual void CMWantSpecialKey(TMessage& m) { DefaultHandler(m); }
  virtual void CMButtonPressed(TMessage& m) { DefaultHandler(m); }
  virtual void CMRelease(TMessage& m) { DefaultHandler(m); }

  // Tells the control about its parent's client-area change (alignment done).
  virtual void RequestAlign();
  // The parent changed: windowed controls create or drop their window.
  virtual void ParentChanged() {}
  // Design mode changed: the control is painted again (some paint differently in a
  // designer), and one hidden at run time shows or leaves again, its parent laying out
  // its aligned children anew.
  void DesigningChanged() override;
  // DisplayVisible changed while Visible did not (design mode): windowed controls show
  // or hide their window.
  virtual void DisplayVisibleChanged() {}
  // Paints the control on canvas in its own client coordinates (graphic controls
  // paint here; windowed controls paint through their window).
  virtual void PaintOn(TCanvas& canvas) {}
  void Changed();
  void Notification(TComponent* component, TOperation operation) override;
  void Loaded() override;
  // Shift state from the key flags of a mouse message.
  static TShiftState MouseShift(WPARAM keys);

  std::unique_ptr<TFont> font_;

 private:
  friend class TWinControl;
  void DoMouseDown(TMessage& m, TMouseButton button, TShiftState extra);
  void DoMouseUp(TMessage& m, TMouseButton button);
  void FontChanged(rtl::TObject*);
  void SetParentFontFromParent();
  void SetParentColorFromParent();
  // Marks the control's area on its parent for painting, shown or not.
  void InvalidateOnParent();

  TWinControl* parent_ = nullptr;
  int left_ = 0;
  int top_ = 0;
  int width_ = 0;
  int height_ = 0;
  TAlign align_ = alNone;
  bool visible_ = true;
  bool enabled_ = true;
  TColor color_ = clWindow;
  bool parentColor_ = false;
  bool parentFont_ = true;
  bool ctl3D_ = true;
  bool parentCtl3D_ = true;
  std::string hint_;
  bool showHint_ = false;
  bool parentShowHint_ = true;
  TCursor cursor_ = crDefault;
  TCursor dragCursor_ = crDrag;
  TDragMode dragMode_ = dmManual;
  TComponent* popupMenu_ = nullptr;
  std::string text_;
  TControlStyle controlStyle_{csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
  TControlState controlState_;
  bool updatingFont_ = false;  // the font changes because the parent's did
};

}  // namespace ui
