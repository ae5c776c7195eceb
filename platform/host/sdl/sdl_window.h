// TSdlWindow: one SDL window and the Cairo image surface the layer draws it on.
// Present copies the finished part of the surface into the window's framebuffer and
// shows only that part, so nothing half-drawn ever reaches the screen.
#pragma once

#include <SDL.h>
#include <cairo.h>

#include <string>

#include "host/host.h"

namespace host {

class TSdlHost;

class TSdlWindow : public THostWindow {
 public:
  // ui::EHostError when SDL cannot make the window.
  TSdlWindow(TSdlHost* owner, const THostWindowParams& params);
  ~TSdlWindow() override;
  TSdlWindow(const TSdlWindow&) = delete;
  TSdlWindow& operator=(const TSdlWindow&) = delete;

  cairo_surface_t* Surface() override { return surface_; }
  TScreenRect Rect() const override { return rect_; }
  void SetRect(const TScreenRect& rect) override;
  void SetTitle(const std::string& title) override;
  void SetVisible(bool visible) override;
  bool Visible() const override { return visible_; }
  void Raise() override;
  void SetCursor(THostCursor cursor) override;
  void Present(const TScreenRect& dirty) override;
  void SetMouseCapture(bool on) override;

  // A modal window blocks input to the program's other top-level windows while it is
  // shown (pop-ups stay usable): clicks there raise it instead, and the desktop is
  // told it belongs to the window that was active. Set at creation by
  // THostWindowParams::modal, and changeable for a window the layer makes modal later.
  void SetModal(bool modal) override;
  bool Modal() const { return modal_; }

  // Whether the user may resize a top-level window with its frame (forms with a
  // sizeable border); fixed windows keep the size the layer gives them. Top-level
  // windows start resizable.
  void SetResizable(bool resizable) override;

  SDL_Window* Handle() const { return window_; }
  Uint32 Id() const { return id_; }
  bool IsPopup() const { return kind_ == THostWindowKind::Popup; }
  // The pointer entered the window: its cursor applies.
  void ApplyCursor();
  // The desktop moved or resized the window (screen pixels); true when the logical
  // rectangle changed, which the layer is then told.
  bool TakeDesktopGeometry();
  // The host is going away (and SDL with it): the window closes now and the object
  // stays an empty shell until the layer lets go of it.
  void Detach();

 private:
  void Allocate();
  // The logical rectangle in screen pixels.
  SDL_Rect ScreenRect(const TScreenRect& r) const;

  TSdlHost* owner_;
  THostWindowKind kind_;
  SDL_Window* window_ = nullptr;
  Uint32 id_ = 0;
  TScreenRect rect_;                  // logical pixels, as the layer sees it
  cairo_surface_t* surface_ = nullptr;  // screen pixels, device scale = host scale
  bool visible_ = false;
  bool modal_ = false;
  THostCursor cursor_ = THostCursor::Arrow;
};

}  // namespace host
