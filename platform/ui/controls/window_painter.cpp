// Painting of windows: the frame (borders, edges, caption), the scroll bars and the
// client areas of a top-level window's tree on its host surface.
#include <algorithm>
#include <iostream>

#include "ui/controls/win_control.h"
#include "ui/controls/window_internal.h"
#include "ui/controls/window_system.h"
#include "ui/graphics/canvas.h"

namespace ui {

// Computes where a window and the parts of its scroll bars lie, and paints windows onto their host
// surface. A pop-up or parentless window's Left/Top are already screen coordinates, while a
// child's are offset by its parent's client origin. Invalidation only grows the top-level window's
// Dirty rectangle, in window coordinates. PaintTopLevelWindow later clips that rectangle to the
// surface, paints the whole control tree through one canvas and presents the painted part.
// PaintNonClient draws frame, caption and edges in the same layering that NonClientInsets uses to
// size them, and ScrollBarParts supplies the scroll-bar geometry for both painting and
// ScrollPosFromThumb.
TPoint WindowScreenOrigin(HWND wnd) {
  TWinControl* c = wnd->Control();
  if (wnd->IsPopup() || !c->Parent()) return {c->Left(), c->Top()};
  TPoint p = c->Parent()->ClientOrigin();
  return {p.X + c->Left(), p.Y + c->Top()};
}

void InvalidateWindowFrame(HWND wnd) {
  // Does nothing for an unknown window or a tree with no host surface. The rectangle is the
  // window's full bounds moved by its screen origin minus the top's: a child at screen (110,60),
  // 80×20, under a top at (100,50) adds (10,10)-(90,30) to the top's Dirty.
  if (!IsWindow(wnd)) return;
  HWND top = TopLevelWindow(wnd);
  if (!top || !top->HostWindow()) return;
  TPoint o = WindowScreenOrigin(wnd);
  TPoint to = WindowScreenOrigin(top);
  TWinControl* c = wnd->Control();
  TRect r = Bounds(o.X - to.X, o.Y - to.Y, c->Width(), c->Height());
  top->Dirty() = UnionRect(top->Dirty(), r);
}

TScrollBarParts ScrollBarParts(HWND wnd, int bar) {
  TScrollBarParts parts;
  TWinControl* c = wnd->Control();
  // The bar lies inside the non-client insets, against the right or bottom edge; when the other
  // bar is visible it stops short of it, leaving the corner square that PaintNonClient fills.
  TRect in = NonClientInsets(wnd->Style(), wnd->ExStyle());
  const TScrollBarState& sb = wnd->ScrollBar(bar);
  const TScrollBarState& other = wnd->ScrollBar(bar == SB_VERT ? SB_HORZ : SB_VERT);
  int size = GetSystemMetrics(bar == SB_VERT ? SM_CXVSCROLL : SM_CYHSCROLL);
  bool vert = bar == SB_VERT;
  int start = 0;
  int end = 0;
  if (vert) {
    int x = c->Width() - in.Right - size;
    start = in.Top;
    end = c->Height() - in.Bottom - (other.Visible ? GetSystemMetrics(SM_CYHSCROLL) : 0);
    parts.Bar = {x, start, x + size, end};
  } else {
    int y = c->Height() - in.Bottom - size;
    start = in.Left;
    end = c->Width() - in.Right - (other.Visible ? GetSystemMetrics(SM_CXVSCROLL) : 0);
    parts.Bar = {start, y, end, y + size};
  }
  int length = end - start;
  // Arrows shrink to half the length when the bar is shorter than two arrows, e.g. length 20 with
  // size 16 gives arrows of 10 and an empty track.
  int arrow = std::min(size, length / 2);
  auto span = [&](int from, int to) {
    return vert ? TRect{parts.Bar.Left, from, parts.Bar.Right, to} : TRect{from, parts.Bar.Top, to, parts.Bar.Bottom};
  };
  parts.Arrow1 = span(start, start + arrow);
  parts.Arrow2 = span(end - arrow, end);
  parts.Track = span(start + arrow, end - arrow);
  int trackLen = length - 2 * arrow;
  int range = sb.Max - sb.Min;
  int thumbLen = size;
  // With a page, the thumb is proportional to Page/(range+1) and at least 8 pixels; without one it
  // is a square of the bar's width. E.g. track 100, Min 0, Max 99, Page 25 gives 100*25/100 = 25.
  if (sb.Page > 0) thumbLen = std::max(8, static_cast<int>(static_cast<int64_t>(trackLen) * sb.Page / (range + 1)));
  // The thumb stays empty when there is nothing to scroll or the track can't hold it.
  if (range <= 0 || trackLen < thumbLen || trackLen <= 0) return parts;
  // Number of positions past Min the thumb can stand for: with a page the last page's first line,
  // as in MaxScrollPos, otherwise the whole range.
  int denom = sb.Page > 0 ? range + 1 - static_cast<int>(sb.Page) : range;
  // During a drag the tracked position, not the committed one, places the thumb.
  int pos = sb.Tracking ? sb.TrackPos : sb.Pos;
  // Continuing the example with Pos 75: denom is 75 and offset is 75*(100-25)/75 = 75, so the
  // thumb ends flush with the track's end.
  int offset = denom > 0 ? static_cast<int>(static_cast<int64_t>(pos - sb.Min) * (trackLen - thumbLen) / denom) : 0;
  // A position outside the scrollable range still leaves the thumb inside the track.
  offset = std::clamp(offset, 0, trackLen - thumbLen);
  parts.Thumb = span(start + arrow + offset, start + arrow + offset + thumbLen);
  return parts;
}

// Inverse of the thumb placement in ScrollBarParts, with the same denominator and the thumb size
// read back from those parts, so both agree.
int ScrollPosFromThumb(HWND wnd, int bar, int offset) {
  const TScrollBarState& sb = wnd->ScrollBar(bar);
  TScrollBarParts parts = ScrollBarParts(wnd, bar);
  bool vert = bar == SB_VERT;
  int trackLen = vert ? parts.Track.Height() : parts.Track.Width();
  int thumbLen = vert ? parts.Thumb.Height() : parts.Thumb.Width();
  int range = sb.Max - sb.Min;
  int denom = sb.Page > 0 ? range + 1 - static_cast<int>(sb.Page) : range;
  int room = trackLen - thumbLen;
  // When the thumb has no room to move or there is nothing to scroll, every offset maps to Min.
  if (room <= 0 || denom <= 0) return sb.Min;
  // E.g. room 150, denom 75, offset 31 gives Min + (2325 + 75) / 150 = Min + 16, where plain
  // truncation would give 15.
  offset = std::clamp(offset, 0, room);
  // Rounded to the nearest position, as the thumb is dragged.
  return sb.Min + static_cast<int>((static_cast<int64_t>(offset) * denom + room / 2) / room);
}

namespace {

// Resolves both colours with ColorToRGB, then averages each channel; the scroll track uses the
// midpoint of highlight and face.
TColor Mix(TColor a, TColor b) {
  TColor x = ColorToRGB(a);
  TColor y = ColorToRGB(b);
  return RGB(static_cast<uint8_t>((GetRValue(x) + GetRValue(y)) / 2), static_cast<uint8_t>((GetGValue(x) + GetGValue(y)) / 2),
             static_cast<uint8_t>((GetBValue(x) + GetBValue(y)) / 2));
}

// Hidden bars draw nothing. The track is filled first, then the arrows over it, then the thumb; a
// disabled window gets inactive arrows and no thumb.
void PaintScrollBar(HWND wnd, int bar, TCanvas& canvas) {
  const TScrollBarState& sb = wnd->ScrollBar(bar);
  if (!sb.Visible) return;
  TScrollBarParts p = ScrollBarParts(wnd, bar);
  bool vert = bar == SB_VERT;
  bool enabled = wnd->Control()->Enabled();
  unsigned inactive = enabled ? 0u : static_cast<unsigned>(DFCS_INACTIVE);
  canvas.GetBrush().SetStyle(bsSolid);
  canvas.GetBrush().SetColor(Mix(clBtnHighlight, clBtnFace));
  canvas.FillRect(p.Track);
  // Parts 1 and 2 of PressedScrollPart are the arrows; the held one is drawn pushed and flat.
  unsigned pressed1 = PressedScrollPart(wnd, bar) == 1 ? static_cast<unsigned>(DFCS_PUSHED | DFCS_FLAT) : 0u;
  unsigned pressed2 = PressedScrollPart(wnd, bar) == 2 ? static_cast<unsigned>(DFCS_PUSHED | DFCS_FLAT) : 0u;
  canvas.DrawFrameControl(p.Arrow1, DFC_SCROLL, (vert ? DFCS_SCROLLUP : DFCS_SCROLLLEFT) | inactive | pressed1);
  canvas.DrawFrameControl(p.Arrow2, DFC_SCROLL, (vert ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT) | inactive | pressed2);
  if (!p.Thumb.IsEmpty() && enabled) {
    TRect t = p.Thumb;
    canvas.GetBrush().SetColor(clBtnFace);
    canvas.FillRect(t);
    canvas.DrawEdge(t, EDGE_RAISED, BF_RECT);
  }
}

}  // namespace

void PaintNonClient(HWND wnd, TCanvas& canvas, bool active) {
  TWinControl* c = wnd->Control();
  // Layers are drawn from the outside in; r shrinks past each one so the next starts inside it,
  // matching NonClientInsets.
  TRect r{0, 0, c->Width(), c->Height()};
  uint32_t style = wnd->Style();
  uint32_t ex = wnd->ExStyle();
  canvas.GetBrush().SetStyle(bsSolid);
  if (style & WS_THICKFRAME || (style & WS_DLGFRAME) || (ex & WS_EX_DLGMODALFRAME)) {
    // A 2-pixel raised edge, then face-coloured rings filling the rest of the frame, e.g.
    // SM_CXFRAME 4 leaves a 2-pixel ring.
    int frame = GetSystemMetrics((style & WS_THICKFRAME) ? SM_CXFRAME : SM_CXDLGFRAME);
    TRect edge = r;
    canvas.DrawEdge(edge, EDGE_RAISED, BF_RECT);
    TRect inner = InflateRect(r, -2, -2);
    Frame3D(canvas, inner, clBtnFace, clBtnFace, frame - 2);
    r = InflateRect(r, -frame, -frame);
  } else if (style & WS_BORDER) {
    canvas.GetBrush().SetColor(clWindowFrame);
    canvas.FrameRect(r);
    r = InflateRect(r, -1, -1);
  }
  if ((style & WS_CAPTION) == WS_CAPTION) {
    int height = GetSystemMetrics((ex & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION);
    // The caption's last row is left for the face-coloured separator drawn next.
    TRect cap{r.Left, r.Top, r.Right, r.Top + height - 1};
    canvas.GetBrush().SetColor(active ? clActiveCaption : clInactiveCaption);
    canvas.FillRect(cap);
    canvas.GetBrush().SetColor(clBtnFace);
    canvas.FillRect({r.Left, r.Top + height - 1, r.Right, r.Top + height});
    TFont& f = canvas.GetFont();
    f.Assign(*c->Font());
    f.SetStyle({fsBold});
    f.SetColor(active ? clCaptionText : clInactiveCaptionText);
    canvas.GetBrush().SetStyle(bsClear);
    // Text stops 20 pixels short of the right edge so it never runs under the 16-pixel close box
    // and its margins.
    TRect text{cap.Left + 4, cap.Top, cap.Right - 20, cap.Bottom};
    canvas.DrawText(c->GetText(), text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    if (style & WS_SYSMENU) {
      // The close box.
      TRect box{cap.Right - 18, cap.Top + 2, cap.Right - 2, cap.Bottom - 2};
      canvas.GetBrush().SetStyle(bsSolid);
      canvas.DrawFrameControl(box, DFC_BUTTON, DFCS_BUTTONPUSH);
      canvas.GetPen().SetColor(clBtnText);
      canvas.GetPen().SetWidth(1);
      // Two passes one pixel apart give each stroke of the X a width of two pixels.
      for (int d = 0; d < 2; ++d) {
        canvas.MoveTo(box.Left + 4 + d, box.Top + 3);
        canvas.LineTo(box.Right - 5 + d, box.Bottom - 4);
        canvas.MoveTo(box.Right - 6 + d, box.Top + 3);
        canvas.LineTo(box.Left + 3 + d, box.Bottom - 4);
      }
    }
    r.Top += height;
  }
  if (ex & WS_EX_CLIENTEDGE) {
    TRect edge = r;
    canvas.DrawEdge(edge, EDGE_SUNKEN, BF_RECT);
    r = InflateRect(r, -2, -2);
  }
  if (ex & WS_EX_STATICEDGE) {
    TRect edge = r;
    canvas.DrawEdge(edge, BDR_SUNKENOUTER, BF_RECT);
    r = InflateRect(r, -1, -1);
  }
  canvas.GetBrush().SetStyle(bsSolid);
  // Scroll bars are placed by ScrollBarParts from the style insets, not from r, so the shrinking
  // above doesn't move them.
  PaintScrollBar(wnd, SB_VERT, canvas);
  PaintScrollBar(wnd, SB_HORZ, canvas);
  // The corner where both bars meet belongs to neither; its columns come from the vertical bar and
  // its rows from the horizontal one.
  if (wnd->ScrollBar(SB_VERT).Visible && wnd->ScrollBar(SB_HORZ).Visible) {
    TScrollBarParts v = ScrollBarParts(wnd, SB_VERT);
    TScrollBarParts h = ScrollBarParts(wnd, SB_HORZ);
    canvas.GetBrush().SetColor(clBtnFace);
    canvas.FillRect({v.Bar.Left, h.Bar.Top, v.Bar.Right, h.Bar.Bottom});
  }
}

void PaintTopLevelWindow(HWND top) {
  host::THostWindow* hw = top->HostWindow();
  if (!hw) return;
  cairo_surface_t* surface = hw->Surface();
  // Dirty is in window coordinates; the surface may start at the client area.
  TPoint off = SurfaceOffset(top);
  // With a host-drawn frame the offset moves frame areas to negative coordinates, which this
  // intersection drops.
  TRect all{0, 0, cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface)};
  TRect dirty = IntersectRect(OffsetRect(top->Dirty(), -off.X, -off.Y), all);
  // Cleared before painting, so anything invalidated while the tree paints stays for the next pass
  // instead of being lost.
  top->Dirty() = {};
  if (dirty.IsEmpty() || !top->Control()->Visible()) return;
  TCanvas canvas;
  // The device origin shifts drawing back by the offset so the tree keeps painting in window
  // coordinates, clipped to the dirty part.
  canvas.SetDevice(surface, {-off.X, -off.Y}, dirty);
  try {
    top->Control()->PaintWindowTree(canvas);
  } catch (const std::exception& e) {
    // A failing paint must not stop the loop; the window shows what was drawn.
    std::cerr << "Paint failed: " << e.what() << '\n';
  }
  canvas.ReleaseDevice();
  // Only the repainted rectangle is presented, in surface coordinates.
  hw->Present({dirty.Left, dirty.Top, dirty.Right, dirty.Bottom});
}

}  // namespace ui
