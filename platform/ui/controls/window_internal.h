// Internal helpers of the window layer shared by its source files: window origins,
// frame invalidation, top-level painting and the parts of a window's scroll bars.
#pragma once

#include "ui/controls/window.h"
#include "ui/graphics/geometry.h"

namespace ui {

class TCanvas;

// Screen position of the window's top-left corner (its frame, not its client area).
TPoint WindowScreenOrigin(HWND wnd);
// Marks the whole window, frame and scroll bars included, for painting.
void InvalidateWindowFrame(HWND wnd);
// Paints the marked part of a top-level or pop-up window and presents it.
void PaintTopLevelWindow(HWND top);

// Where the parts of one scroll bar lie, in window coordinates.
struct TScrollBarParts {
  TRect Bar;      // the whole bar
  TRect Arrow1;   // up or left arrow
  TRect Arrow2;   // down or right arrow
  TRect Track;    // between the arrows
  TRect Thumb;    // the thumb (empty when there is no room for it)
};
TScrollBarParts ScrollBarParts(HWND wnd, int bar);
// The scroll position a thumb whose leading edge is at offset (from the track's
// start, in pixels) stands for.
int ScrollPosFromThumb(HWND wnd, int bar, int offset);

// The scroll-bar part the mouse holds down: 0 none, 1 and 2 the arrows, 3 and 4 the
// track before and after the thumb, 5 the thumb.
int PressedScrollPart(HWND wnd, int bar);

// Draws the window's frame (borders, edges, caption) and scroll bars on canvas, whose
// origin is the window's top-left corner.
void PaintNonClient(HWND wnd, TCanvas& canvas, bool active);

}  // namespace ui
