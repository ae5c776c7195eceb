// SDL windows for the layer's top-level and pop-up windows.
#include "host/sdl/sdl_window.h"

#include <algorithm>
#include <cmath>

#include "host/sdl/sdl_host.h"
#include "ui/controls/host_registry.h"

namespace host {

TSdlWindow::TSdlWindow(TSdlHost* owner, const THostWindowParams& params)
    : owner_(owner), kind_(params.kind), rect_(params.rect), modal_(params.modal && !IsPopup()) {
  Uint32 flags = SDL_WINDOW_HIDDEN;
  if (IsPopup()) {
    // Drop-down lists and menus: unmanaged, so the desktop neither frames them nor
    // moves the keyboard focus to them.
    flags |= SDL_WINDOW_BORDERLESS | SDL_WINDOW_POPUP_MENU | SDL_WINDOW_SKIP_TASKBAR;
  } else {
    flags |= SDL_WINDOW_RESIZABLE;
    if (params.toolWindow) flags |= SDL_WINDOW_UTILITY;
  }
  SDL_Rect r = ScreenRect(rect_);
  window_ = SDL_CreateWindow(params.title.c_str(), r.x, r.y, r.w, r.h, flags);
  if (!window_) throw ui::EHostError(std::string("Cannot create a window: ") + SDL_GetError());
  id_ = SDL_GetWindowID(window_);
  Allocate();
}

TSdlWindow::~TSdlWindow() {
  if (owner_) {
    owner_->Forget(this);
    owner_->SpendPendingWakeup();
  }
  if (surface_) cairo_surface_destroy(surface_);
  if (window_) SDL_DestroyWindow(window_);
}

void TSdlWindow::Detach() {
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  owner_ = nullptr;
  visible_ = false;
}

SDL_Rect TSdlWindow::ScreenRect(const TScreenRect& r) const {
  if (!owner_) return {r.Left, r.Top, std::max(1, r.Width()), std::max(1, r.Height())};
  // Positions scale exactly; sizes round up so the whole logical area fits.
  return {owner_->ToScreen(r.Left), owner_->ToScreen(r.Top), std::max(1, owner_->ToScreen(r.Width())),
          std::max(1, owner_->ToScreen(r.Height()))};
}

void TSdlWindow::Allocate() {
  if (surface_) cairo_surface_destroy(surface_);
  SDL_Rect r = ScreenRect(rect_);
  surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, r.w, r.h);
  double scale = owner_ ? owner_->Scale() : 1.0;
  // The layer draws in logical pixels; Cairo renders them at the screen's resolution.
  if (scale != 1.0) cairo_surface_set_device_scale(surface_, scale, scale);
}

void TSdlWindow::SetRect(const TScreenRect& rect) {
  if (rect == rect_) return;
  bool resized = rect.Width() != rect_.Width() || rect.Height() != rect_.Height();
  rect_ = rect;
  if (resized) Allocate();
  if (!window_) return;
  SDL_Rect r = ScreenRect(rect_);
  int x = 0, y = 0, w = 0, h = 0;
  SDL_GetWindowPosition(window_, &x, &y);
  SDL_GetWindowSize(window_, &w, &h);
  if (x != r.x || y != r.y) SDL_SetWindowPosition(window_, r.x, r.y);
  if (w != r.w || h != r.h) SDL_SetWindowSize(window_, r.w, r.h);
}

bool TSdlWindow::TakeDesktopGeometry() {
  if (!window_ || !owner_) return false;
  int x = 0, y = 0, w = 0, h = 0;
  SDL_GetWindowPosition(window_, &x, &y);
  SDL_GetWindowSize(window_, &w, &h);
  SDL_Rect now = ScreenRect(rect_);
  if (now.x == x && now.y == y && now.w == w && now.h == h) return false;
  TScreenRect logical{owner_->ToLogical(x), owner_->ToLogical(y), 0, 0};
  logical.Right = logical.Left + owner_->ToLogical(w);
  logical.Bottom = logical.Top + owner_->ToLogical(h);
  if (logical == rect_) return false;
  bool resized = logical.Width() != rect_.Width() || logical.Height() != rect_.Height();
  rect_ = logical;
  if (resized) Allocate();
  return true;
}

void TSdlWindow::SetTitle(const std::string& title) {
  if (window_) SDL_SetWindowTitle(window_, title.c_str());
}

void TSdlWindow::SetVisible(bool visible) {
  if (visible == visible_ || !window_) return;
  visible_ = visible;
  if (visible) {
    if (modal_) owner_->ModalShown(this);
    SDL_ShowWindow(window_);
  } else {
    SDL_HideWindow(window_);
    if (modal_) owner_->ModalHidden(this);
  }
}

void TSdlWindow::SetResizable(bool resizable) {
  if (window_ && !IsPopup()) SDL_SetWindowResizable(window_, resizable ? SDL_TRUE : SDL_FALSE);
}

void TSdlWindow::SetModal(bool modal) {
  modal = modal && !IsPopup();
  if (modal == modal_) return;
  modal_ = modal;
  if (!visible_ || !owner_) return;
  if (modal) {
    owner_->ModalShown(this);
    Raise();
  } else {
    owner_->ModalHidden(this);
  }
}

void TSdlWindow::Raise() {
  if (!visible_) return;
  SDL_RaiseWindow(window_);
  // Top-level windows take the keyboard focus with them (even where no window
  // manager hands it over).
  if (!IsPopup()) SDL_SetWindowInputFocus(window_);
}

void TSdlWindow::SetCursor(THostCursor cursor) {
  cursor_ = cursor;
  if (window_ && SDL_GetMouseFocus() == window_) ApplyCursor();
}

void TSdlWindow::ApplyCursor() {
  if (!owner_ || !window_) return;
  if (SDL_Cursor* c = owner_->SystemCursor(cursor_); c && SDL_GetCursor() != c) SDL_SetCursor(c);
}

void TSdlWindow::Present(const TScreenRect& dirty) {
  if (!visible_) return;  // the expose that comes with showing paints it all
  SDL_Surface* target = SDL_GetWindowSurface(window_);
  if (!target) return;
  cairo_surface_flush(surface_);
  int sw = cairo_image_surface_get_width(surface_);
  int sh = cairo_image_surface_get_height(surface_);
  double scale = owner_ ? owner_->Scale() : 1.0;
  // The logical rectangle in surface pixels, widened to whole pixels.
  int left = std::max(0, static_cast<int>(std::floor(dirty.Left * scale)));
  int top = std::max(0, static_cast<int>(std::floor(dirty.Top * scale)));
  int right = std::min({sw, target->w, static_cast<int>(std::ceil(dirty.Right * scale))});
  int bottom = std::min({sh, target->h, static_cast<int>(std::ceil(dirty.Bottom * scale))});
  if (right <= left || bottom <= top) return;
  // Cairo's ARGB32 is SDL's ARGB8888 in the machine's byte order.
  SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(cairo_image_surface_get_data(surface_), sw, sh, 32,
                                                           cairo_image_surface_get_stride(surface_),
                                                           SDL_PIXELFORMAT_ARGB8888);
  if (!source) return;
  SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
  SDL_Rect area{left, top, right - left, bottom - top};
  SDL_Rect to = area;
  SDL_BlitSurface(source, &area, target, &to);
  SDL_FreeSurface(source);
  SDL_UpdateWindowSurfaceRects(window_, &area, 1);
}

void TSdlWindow::SetMouseCapture(bool on) {
  if (!window_) return;
  // SDL already follows the pointer outside while a button is held; the explicit
  // capture keeps that up for the layer's whole capture.
  SDL_CaptureMouse(on ? SDL_TRUE : SDL_FALSE);
}

}  // namespace host
