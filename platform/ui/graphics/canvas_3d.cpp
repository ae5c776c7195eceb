// The classic 3-D look: bevelled edges (DrawEdge, Frame3D) and frame controls
// (scroll and combo-box arrow buttons, push buttons, check boxes, radio buttons).
#include <algorithm>
#include <numbers>

#include "ui/graphics/canvas.h"
#include "ui/graphics/canvas_change.h"

namespace ui {
namespace {

struct EdgeColors {
  TColor topLeft;
  TColor bottomRight;
};

// Colours of one ring of a bevel. Push buttons (BF_SOFT) put the white highlight on
// the outside, as the classic button face does.
EdgeColors RingColors(bool outer, bool raised, bool soft) {
  if (outer) {
    if (raised) return {soft ? clBtnHighlight : cl3DLight, cl3DDkShadow};
    return {soft ? cl3DDkShadow : clBtnShadow, clBtnHighlight};
  }
  if (raised) return {soft ? cl3DLight : clBtnHighlight, clBtnShadow};
  return {soft ? clBtnShadow : cl3DDkShadow, cl3DLight};
}

}  // namespace

void TCanvas::DrawEdge(TRect& r, unsigned edge, unsigned flags) {
  if (!cr_) return;
  CanvasChange change(*this);
  TRect inner = r;
  bool soft = (flags & BF_SOFT) != 0;
  struct Ring {
    bool present;
    EdgeColors colors;
  };
  Ring rings[2] = {
      {(edge & BDR_OUTER) != 0, RingColors(true, (edge & BDR_RAISEDOUTER) != 0, soft)},
      {(edge & BDR_INNER) != 0, RingColors(false, (edge & BDR_RAISEDINNER) != 0, soft)},
  };
  if (flags & BF_MONO) {
    rings[0].colors = {clWindowFrame, clWindowFrame};
    rings[1].colors = {clWindow, clWindow};
  } else if (flags & BF_FLAT) {
    rings[0].colors = {clBtnShadow, clBtnShadow};
    rings[1].colors = {clBtnFace, clBtnFace};
  }
  for (const Ring& ring : rings) {
    if (!ring.present || inner.IsEmpty()) continue;
    const TRect& q = inner;
    // Top and left first; bottom and right own the two far corners.
    if (flags & BF_TOP) FillSolid({q.Left, q.Top, q.Right - 1, q.Top + 1}, ring.colors.topLeft);
    if (flags & BF_LEFT) FillSolid({q.Left, q.Top, q.Left + 1, q.Bottom - 1}, ring.colors.topLeft);
    if (flags & BF_RIGHT) FillSolid({q.Right - 1, q.Top, q.Right, q.Bottom}, ring.colors.bottomRight);
    if (flags & BF_BOTTOM) FillSolid({q.Left, q.Bottom - 1, q.Right, q.Bottom}, ring.colors.bottomRight);
    if (flags & BF_LEFT) inner.Left++;
    if (flags & BF_TOP) inner.Top++;
    if (flags & BF_RIGHT) inner.Right--;
    if (flags & BF_BOTTOM) inner.Bottom--;
  }
  if ((flags & BF_MIDDLE) && !inner.IsEmpty()) FillSolid(inner, (flags & BF_MONO) ? clWindow : clBtnFace);
  if (flags & BF_ADJUST) r = inner;
}

void Frame3D(TCanvas& canvas, TRect& r, TColor topColor, TColor bottomColor, int width) {
  TBrush saved;
  saved.Assign(canvas.GetBrush());
  for (int i = 0; i < width && !r.IsEmpty(); ++i) {
    canvas.GetBrush().SetStyle(bsSolid);
    canvas.GetBrush().SetColor(topColor);
    canvas.FillRect({r.Left, r.Top, r.Right - 1, r.Top + 1});
    canvas.FillRect({r.Left, r.Top, r.Left + 1, r.Bottom - 1});
    canvas.GetBrush().SetColor(bottomColor);
    canvas.FillRect({r.Right - 1, r.Top, r.Right, r.Bottom});
    canvas.FillRect({r.Left, r.Bottom - 1, r.Right, r.Bottom});
    r = InflateRect(r, -1, -1);
  }
  canvas.GetBrush().Assign(saved);
}

// A solid arrow centred in r: rows of 2n-1, 2n-3 ... 1 pixels (n rows) pointing in
// the scroll direction (DFCS_SCROLLUP/DOWN/LEFT/RIGHT).
void TCanvas::DrawArrow(const TRect& r, unsigned direction, TColor color) {
  int size = std::min(r.Width(), r.Height());
  int rows = std::max(2, size / 4);
  bool vertical = direction == DFCS_SCROLLUP || direction == DFCS_SCROLLDOWN;
  int along = vertical ? r.Height() : r.Width();
  int across = vertical ? r.Width() : r.Height();
  int start = (along - rows) / 2;
  int centre = (across - 1) / 2;
  for (int i = 0; i < rows; ++i) {
    // Row i counted from the arrow's base: half-width rows-1-i.
    int half = rows - 1 - i;
    bool pointsForward = direction == DFCS_SCROLLDOWN || direction == DFCS_SCROLLRIGHT;
    int pos = pointsForward ? start + i : start + rows - 1 - i;
    if (vertical)
      FillSolid({r.Left + centre - half, r.Top + pos, r.Left + centre + half + 1, r.Top + pos + 1}, color);
    else
      FillSolid({r.Left + pos, r.Top + centre - half, r.Left + pos + 1, r.Top + centre + half + 1}, color);
  }
}

void TCanvas::DrawFrameControl(const TRect& r, unsigned type, unsigned state) {
  if (!cr_ || r.IsEmpty()) return;
  CanvasChange change(*this);
  bool pushed = (state & DFCS_PUSHED) != 0;
  bool flat = (state & DFCS_FLAT) != 0;
  bool inactive = (state & DFCS_INACTIVE) != 0;
  unsigned part = state & 0xFF;

  if (type == DFC_SCROLL) {
    TRect face = r;
    if (flat) {
      // Flat buttons: one shadow-coloured frame around the face.
      DrawEdge(face, EDGE_RAISED, BF_RECT | BF_FLAT | BF_MIDDLE | BF_ADJUST);
    } else {
      DrawEdge(face, pushed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_ADJUST);
    }
    if (part == DFCS_SCROLLSIZEGRIP) {
      FillSolid(r, clBtnFace);
      int n = std::min(r.Width(), r.Height());
      for (int k = 0; k < n - 2; k += 4) {
        for (int i = 0; i <= k + 2 && i < n; ++i) {
          int x = r.Right - 1 - (k + 2 - i), y = r.Bottom - 1 - i;
          FillSolid({x, y, x + 1, y + 1}, clBtnHighlight);
          if (x + 1 < r.Right) FillSolid({x + 1, y, x + 2, y + 1}, clBtnShadow);
          if (x + 2 < r.Right) FillSolid({x + 2, y, x + 3, y + 1}, clBtnShadow);
        }
      }
      return;
    }
    unsigned direction = part == DFCS_SCROLLCOMBOBOX ? DFCS_SCROLLDOWN : part;
    if (direction > DFCS_SCROLLRIGHT) return;
    TRect glyph = pushed ? OffsetRect(r, 1, 1) : r;
    if (inactive) {
      // Disabled: an embossed arrow, white shifted by one under a grey one.
      DrawArrow(OffsetRect(glyph, 1, 1), direction, clBtnHighlight);
      DrawArrow(glyph, direction, clBtnShadow);
    } else {
      DrawArrow(glyph, direction, clBtnText);
    }
    return;
  }

  if (type != DFC_BUTTON) return;
  if (part & DFCS_BUTTONPUSH) {
    TRect face = r;
    if (flat) {
      DrawEdge(face, EDGE_RAISED, BF_RECT | BF_FLAT | BF_MIDDLE);
    } else if (pushed || (state & DFCS_CHECKED)) {
      DrawEdge(face, EDGE_SUNKEN, BF_RECT | BF_SOFT | BF_MIDDLE);
    } else {
      DrawEdge(face, EDGE_RAISED, BF_RECT | BF_SOFT | BF_MIDDLE);
    }
    return;
  }

  // Check boxes and radio buttons sit in a square at the left, centred vertically.
  int side = std::min(r.Width(), r.Height());
  TRect box = Bounds(r.Left, r.Top + (r.Height() - side) / 2, side, side);
  TColor inside = (pushed || inactive) ? clBtnFace : clWindow;
  TColor mark = inactive ? clGrayText : clWindowText;
  bool checked = (state & DFCS_CHECKED) != 0;

  if (part & DFCS_BUTTONRADIO) {
    double cx = box.Left + side / 2.0, cy = box.Top + side / 2.0, radius = side / 2.0;
    auto disc = [&](double rad, TColor color, int half) {
      // half: 0 whole disc, 1 the top-left half, 2 the bottom-right half.
      PaintShape(
          [&](cairo_t* cr) {
            if (half != 0) {
              cairo_new_path(cr);
              if (half == 1) {
                cairo_move_to(cr, box.Left, box.Bottom);
                cairo_line_to(cr, box.Left, box.Top);
                cairo_line_to(cr, box.Right, box.Top);
              } else {
                cairo_move_to(cr, box.Right, box.Top);
                cairo_line_to(cr, box.Right, box.Bottom);
                cairo_line_to(cr, box.Left, box.Bottom);
              }
              cairo_close_path(cr);
              cairo_clip(cr);
            }
            cairo_new_path(cr);
            cairo_arc(cr, cx, cy, rad, 0, 2 * std::numbers::pi);
            cairo_fill(cr);
          },
          PaintSource{color, bsSolid}, pmCopy);
    };
    disc(radius, clBtnShadow, 1);
    disc(radius, clBtnHighlight, 2);
    disc(radius - 1, cl3DDkShadow, 1);
    disc(radius - 1, cl3DLight, 2);
    disc(radius - 2, inside, 0);
    if (checked) disc(std::max(1.0, radius / 3.0), mark, 0);
    return;
  }

  TRect inner = box;
  DrawEdge(inner, EDGE_SUNKEN, BF_RECT | BF_ADJUST | (flat ? BF_FLAT : 0u));
  FillSolid(inner, inside);
  if (!checked) return;
  // The tick: a check mark three pixels thick, scaled to the box.
  TColor tick = ((part & DFCS_BUTTON3STATE) != 0) ? clBtnShadow : mark;
  int w = inner.Width();
  if (w < 5) return;
  int x0 = inner.Left + (w - 7) / 2, y0 = inner.Top + (inner.Height() - 7) / 2;
  static const int kTick[7] = {2, 3, 4, 3, 2, 1, 0};  // top of the tick in each column
  for (int i = 0; i < 7; ++i) FillSolid({x0 + i, y0 + kTick[i], x0 + i + 1, y0 + kTick[i] + 3}, tick);
}

}  // namespace ui
