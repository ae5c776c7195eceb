// TCanvas text: single lines (TextOut, TextRect), formatted text (DrawText with
// alignment, wrapping, '&' accelerator prefixes and ellipsis), extents and metrics.
#include <algorithm>
#include <string>

#include "ui/graphics/canvas.h"
#include "ui/graphics/canvas_change.h"
#include "ui/graphics/text_layout.h"

namespace ui {
namespace {

// Byte count of a UTF-8 sequence from its lead byte; 0xC3 shifted right by 5 is 6, giving 2, and a
// continuation or invalid byte counts as 1.
int Utf8Length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  return 1;
}

// Removes accelerator markers: "&&" becomes "&", "&x" becomes "x" with x's byte
// range reported for underlining (the first marker only).
std::string StripPrefixes(std::string_view text, int& underlineStart, int& underlineEnd) {
  // Offsets are bytes of shown, the form the Pango underline attribute takes; "a&&b&c" gives
  // "a&bc" with bytes 3 to 4 underlined.
  std::string shown;
  underlineStart = underlineEnd = -1;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '&') {
      shown += text[i];
      continue;
    }
    if (i + 1 >= text.size()) break;  // a trailing marker shows nothing
    if (text[i + 1] == '&') {
      shown += '&';
      ++i;
      continue;
    }
    // The '&' is dropped here and the marked character is copied on the next pass; later markers
    // are removed without an underline.
    if (underlineStart < 0) {
      underlineStart = static_cast<int>(shown.size());
      underlineEnd = underlineStart + Utf8Length(static_cast<unsigned char>(text[i + 1]));
    }
  }
  return shown;
}

}  // namespace

TSize TCanvas::TextExtent(std::string_view text) const { return MeasureText(font_, text); }

TTextMetric TCanvas::GetTextMetrics() const { return GetFontMetrics(font_); }

// The layout is measured before any change event; the brush fills exactly the text's pixel size,
// and the pen moves to the text's right end so a following TextOut continues the line.
void TCanvas::TextOut(int x, int y, std::string_view text) {
  if (!cr_) return;
  PangoLayout* layout = CreateTextLayout(font_, text);
  int w = 0, h = 0;
  pango_layout_get_pixel_size(layout, &w, &h);
  CanvasChange change(*this);
  if (brush_.GetStyle() != bsClear) FillSolid(Bounds(x, y, w, h), brush_.GetColor());
  cairo_save(cr_);
  SetSourceColor(cr_, font_.GetColor());
  cairo_move_to(cr_, x, y);
  pango_cairo_show_layout(cr_, layout);
  cairo_restore(cr_);
  g_object_unref(layout);
  penPos_ = {x + w, y};
}

// The text is clipped to r but starts at (x, y), which may lie outside r.
void TCanvas::TextRect(const TRect& r, int x, int y, std::string_view text) {
  if (!cr_) return;
  CanvasChange change(*this);
  if (brush_.GetStyle() != bsClear) FillSolid(r, brush_.GetColor());
  if (!r.IsEmpty()) {
    PangoLayout* layout = CreateTextLayout(font_, text);
    cairo_save(cr_);
    cairo_rectangle(cr_, r.Left, r.Top, r.Width(), r.Height());
    cairo_clip(cr_);
    SetSourceColor(cr_, font_.GetColor());
    cairo_move_to(cr_, x, y);
    pango_cairo_show_layout(cr_, layout);
    cairo_restore(cr_);
    g_object_unref(layout);
  }
}

// Returns the laid-out text's logical height in pixels, whether it draws, only measures, or has no
// context.
int TCanvas::DrawText(std::string_view text, TRect& r, unsigned flags) {
  int ulStart = -1, ulEnd = -1;
  std::string shown = (flags & DT_NOPREFIX) ? std::string(text) : StripPrefixes(text, ulStart, ulEnd);
  PangoLayout* layout = CreateTextLayout(font_, shown);
  bool single = (flags & DT_SINGLELINE) != 0;
  pango_layout_set_single_paragraph_mode(layout, single ? TRUE : FALSE);
  // Pango gets a width only when r is positive-width and either wraps several lines or ellipsizes;
  // otherwise alignment is worked out by hand below.
  bool bounded = r.Width() > 0 && (((flags & DT_WORDBREAK) && !single) || (flags & DT_END_ELLIPSIS));
  PangoAlignment align = (flags & DT_CENTER) ? PANGO_ALIGN_CENTER
                         : (flags & DT_RIGHT) ? PANGO_ALIGN_RIGHT
                                              : PANGO_ALIGN_LEFT;
  pango_layout_set_alignment(layout, align);
  if (bounded) {
    pango_layout_set_width(layout, r.Width() * PANGO_SCALE);
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    if (flags & DT_END_ELLIPSIS) pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
  }
  // Changes go into a copy of the layout's list, which then replaces it; the unref drops only this
  // function's reference.
  if (ulStart >= 0 && !(flags & DT_HIDEPREFIX)) {
    PangoAttrList* attrs = pango_layout_get_attributes(layout);
    attrs = attrs ? pango_attr_list_copy(attrs) : pango_attr_list_new();
    PangoAttribute* ul = pango_attr_underline_new(PANGO_UNDERLINE_SINGLE);
    ul->start_index = static_cast<guint>(ulStart);
    ul->end_index = static_cast<guint>(ulEnd);
    pango_attr_list_insert(attrs, ul);
    pango_layout_set_attributes(layout, attrs);
    pango_attr_list_unref(attrs);
  }
  PangoRectangle logical;
  pango_layout_get_pixel_extents(layout, nullptr, &logical);
  int w = logical.width;
  int h = logical.height;
  // Only measures: no drawing and no change events. A bounded width is capped at r's, so 150
  // pixels of text in a 100-wide r gives Right = Left + 100.
  if (flags & DT_CALCRECT) {
    r.Right = r.Left + (bounded ? std::min(w, r.Width()) : w);
    r.Bottom = r.Top + h;
    g_object_unref(layout);
    return h;
  }
  if (!cr_) {
    g_object_unref(layout);
    return h;
  }
  int x = r.Left;
  // An unbounded layout has no width for Pango to align in; r 10..110 with 40-pixel text centred
  // gives x = 10 + 30 = 40.
  if (!bounded) {
    if (flags & DT_CENTER) x = r.Left + (r.Width() - w) / 2;
    else if (flags & DT_RIGHT) x = r.Right - w;
  }
  int y = r.Top;
  // Vertical placement applies only to single-line text; other text starts at r.Top.
  if (single && (flags & DT_VCENTER)) y = r.Top + (r.Height() - h) / 2;
  else if (single && (flags & DT_BOTTOM)) y = r.Bottom - h;

  CanvasChange change(*this);
  cairo_save(cr_);
  if (!(flags & DT_NOCLIP)) {
    cairo_rectangle(cr_, r.Left, r.Top, r.Width(), r.Height());
    cairo_clip(cr_);
  }
  if (brush_.GetStyle() != bsClear) {
    // The opaque background covers the text's own box, as text output does.
    TRect box = Bounds(x + logical.x, y + logical.y, logical.width, logical.height);
    cairo_save(cr_);
    SetSourceColor(cr_, brush_.GetColor());
    cairo_rectangle(cr_, box.Left, box.Top, box.Width(), box.Height());
    cairo_fill(cr_);
    cairo_restore(cr_);
  }
  SetSourceColor(cr_, font_.GetColor());
  cairo_move_to(cr_, x, y);
  pango_cairo_show_layout(cr_, layout);
  cairo_restore(cr_);
  g_object_unref(layout);
  return h;
}

}  // namespace ui
