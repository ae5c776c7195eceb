// TTextViewLayout: Pango layouts of an edit control's paragraphs and their geometry.
#include "ui/text/text_view_layout.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "ui/graphics/canvas.h"
#include "ui/graphics/text_layout.h"
#include "ui/richtext/utf8.h"

namespace ui {

namespace {

// Pango wraps a run that offers no break opportunity by shaping the rest of its item
// again for every line, which costs the square of the run's length (a long URL or
// base64 data in a memo). Runs longer than this many code points are cut into items
// of their own by an attribute that changes nothing, so wrapping stays linear; the
// cut only starts a new item, so the wrap points stay where they were.
constexpr size_t kUnbrokenItemLength = 512;

// Byte offsets at which the long unbroken runs of text are cut: never inside a
// cluster (before a combining mark, around a joiner or a variation selector).
std::vector<int> UnbrokenRunCuts(std::string_view text) {
  // run counts the code points since the last whitespace. Once it reaches the limit, a cut goes
  // before the next code point that may start a cluster, and run restarts at 1 with that code
  // point counted. In a 1200-character ASCII run, cuts land at bytes 512 and 1024. A mark at that
  // point delays the cut to the next eligible code point.
  std::vector<int> cuts;
  size_t run = 0;
  char32_t previous = 0;
  for (size_t pos = 0; pos < text.size();) {
    const size_t at = pos;
    const char32_t cp = utf8::Decode(text, pos);
    // Whitespace is a break opportunity, so only runs without it are cut.
    if (g_unichar_isspace(cp)) {
      run = 0;
    } else if (run >= kUnbrokenItemLength && !g_unichar_ismark(cp) && cp != 0x200D && previous != 0x200D &&
               !(cp >= 0xFE00 && cp <= 0xFE0F)) {
      cuts.push_back(static_cast<int>(at));
      run = 1;
    } else {
      ++run;
    }
    previous = cp;
  }
  return cuts;
}

// The attributes a paragraph's layout gets: its own, plus an item boundary at each
// cut of a long unbroken run. Null when it has neither; a new reference otherwise.
PangoAttrList* LayoutAttributes(const std::string& text, PangoAttrList* own) {
  std::vector<int> cuts = UnbrokenRunCuts(text);
  // Without cuts the paragraph's own list gets an extra reference, so the caller can unref
  // whatever comes back either way.
  if (cuts.empty()) return own ? pango_attr_list_ref(own) : nullptr;
  // The own list is copied rather than changed, because Reuse later compares it with the next
  // build's list.
  PangoAttrList* list = own ? pango_attr_list_copy(own) : pango_attr_list_new();
  // The text's end closes the last piece. Cuts at 512 and 1024 in 1200 bytes give the ranges
  // [0,512), [512,1024) and [1024,1200).
  cuts.push_back(static_cast<int>(text.size()));
  int from = 0;
  for (int to : cuts) {
    // Fallback on is the default: the attribute only separates the items.
    PangoAttribute* a = pango_attr_fallback_new(TRUE);
    a->start_index = static_cast<guint>(from);
    a->end_index = static_cast<guint>(to);
    pango_attr_list_insert(list, a);
    from = to;
  }
  return list;
}

}  // namespace

// Clear keeps the default font, because Build compares it, so it is freed here.
TTextViewLayout::~TTextViewLayout() {
  Clear();
  if (defaultFont_) pango_font_description_free(defaultFont_);
}

// Frees the layout, and the font and attribute list that Build took over from the source
// paragraph. Nulling the pointers makes a later Release of the same entry do nothing.
void TTextViewLayout::Release(TPara& p) {
  if (p.layout) g_object_unref(p.layout);
  if (p.font) pango_font_description_free(p.font);
  if (p.attrs) pango_attr_list_unref(p.attrs);
  p.layout = nullptr;
  p.font = nullptr;
  p.attrs = nullptr;
}

// Leaves the wrap width, the align width and the default font alone, because Build compares them
// against the next call.
void TTextViewLayout::Clear() {
  for (TPara& p : paras_) Release(p);
  paras_.clear();
  lines_.clear();
  width_ = height_ = 0;
  length_ = 0;
}

// A layout is reused only if text, alignment, indents, font and attribute list all equal the new
// paragraph's. It is then taken out of the old entry, so it cannot be handed out twice or freed
// when the old entries are released.
PangoLayout* TTextViewLayout::Reuse(std::vector<TPara>& old, size_t index, const TLayoutParagraph& src) const {
  if (index >= old.size()) return nullptr;
  TPara& o = old[index];
  if (!o.layout || o.text != src.text || o.alignment != src.alignment || o.leftIndent != src.leftIndent ||
      o.rightIndent != src.rightIndent || o.firstIndent != src.firstIndent)
    return nullptr;
  if ((o.font == nullptr) != (src.font == nullptr) || (o.font && !pango_font_description_equal(o.font, src.font)))
    return nullptr;
  if ((o.attrs == nullptr) != (src.attrs == nullptr) || (o.attrs && !pango_attr_list_equal(o.attrs, src.attrs)))
    return nullptr;
  PangoLayout* layout = o.layout;
  o.layout = nullptr;
  return layout;
}

void TTextViewLayout::Build(std::vector<TLayoutParagraph> paragraphs, int wrapWidth, int alignWidth,
                            const PangoFontDescription* defaultFont) {
  // Old layouts can serve again when the geometry and the default font stayed.
  std::vector<TPara> old = std::move(paras_);
  // The old entries were moved out first, so Clear below does not release them.
  paras_.clear();
  // Wrapping and placement depend on both widths, and an unset font depends on the default font.
  // Unless all of them match, and both fonts are set, every layout is built anew.
  bool sameFrame = wrapWidth == wrapWidth_ && alignWidth == alignWidth_ && defaultFont && defaultFont_ &&
                   pango_font_description_equal(defaultFont, defaultFont_);
  if (!sameFrame) {
    for (TPara& o : old) Release(o);
    old.clear();
  }
  Clear();
  if (defaultFont_) pango_font_description_free(defaultFont_);
  defaultFont_ = defaultFont ? pango_font_description_copy(defaultFont) : nullptr;
  wrapWidth_ = wrapWidth;
  alignWidth_ = alignWidth;
  // Paragraphs after an edit moved by the number of paragraphs it added or removed.
  long shift = static_cast<long>(paragraphs.size()) - static_cast<long>(old.size());
  size_t pos = 0;
  int y = 0;
  for (size_t i = 0; i < paragraphs.size(); ++i) {
    TLayoutParagraph& src = paragraphs[i];
    TPara p;
    p.layout = Reuse(old, i, src);
    if (!p.layout && shift != 0 && static_cast<long>(i) - shift >= 0)
      p.layout = Reuse(old, static_cast<size_t>(static_cast<long>(i) - shift), src);
    bool fresh = p.layout == nullptr;
    if (fresh) {
      p.layout = pango_layout_new(SharedTextContext());
      if (src.font) pango_layout_set_font_description(p.layout, src.font);
      else if (defaultFont_) pango_layout_set_font_description(p.layout, defaultFont_);
      if (PangoAttrList* attrs = LayoutAttributes(src.text, src.attrs)) {
        pango_layout_set_attributes(p.layout, attrs);
        pango_attr_list_unref(attrs);
      }
      // Line breaks inside a paragraph come only as U+2028; everything else is a glyph.
      pango_layout_set_single_paragraph_mode(p.layout, TRUE);
      pango_layout_set_text(p.layout, src.text.data(), static_cast<int>(src.text.size()));
      pango_layout_set_indent(p.layout, src.firstIndent * PANGO_SCALE);
    }
    p.font = src.font;
    p.attrs = src.attrs;
    p.alignment = src.alignment;
    p.leftIndent = src.leftIndent;
    p.rightIndent = src.rightIndent;
    p.firstIndent = src.firstIndent;
    // Left indent plus any negative first indent. With Pango's hanging indent, left 20 and first
    // −10 put the layout at 10: the first line starts there and the other lines at 20.
    int offset = src.leftIndent + std::min(src.firstIndent, 0);
    PangoRectangle logical;
    // A reused layout keeps the width and wrapping set at its creation under the same frame, so
    // only its x is worked out again.
    if (!fresh) {
      pango_layout_get_pixel_extents(p.layout, nullptr, &logical);
      if (wrapWidth > 0) {
        p.x = offset;
      } else {
        // Without wrapping the layout has no width, so alignment is applied here through x.
        // Example: align width 300, offset 10, right indent 10 and text 100 wide give slack 180;
        // right gives x 190 and center gives x 100. Any other alignment takes no slack.
        int avail = alignWidth - offset - src.rightIndent;
        int slack = std::max(0, avail - logical.width);
        p.x = offset + (src.alignment == laRight ? slack : src.alignment == laCenter ? slack / 2 : 0);
      }
    } else if (wrapWidth > 0) {
      // At least 1, so an indent wider than the frame still gives a valid width. WORD_CHAR breaks
      // inside a word only when the word cannot fit on a line.
      int w = std::max(1, wrapWidth - offset - src.rightIndent);
      pango_layout_set_width(p.layout, w * PANGO_SCALE);
      pango_layout_set_wrap(p.layout, PANGO_WRAP_WORD_CHAR);
      pango_layout_set_alignment(p.layout, src.alignment == laRight    ? PANGO_ALIGN_RIGHT
                                           : src.alignment == laCenter ? PANGO_ALIGN_CENTER
                                                                       : PANGO_ALIGN_LEFT);
      pango_layout_set_justify(p.layout, src.alignment == laJustify);
      pango_layout_get_pixel_extents(p.layout, nullptr, &logical);
      p.x = offset;
    } else {
      pango_layout_get_pixel_extents(p.layout, nullptr, &logical);
      int avail = alignWidth - offset - src.rightIndent;
      int slack = std::max(0, avail - logical.width);
      p.x = offset + (src.alignment == laRight ? slack : src.alignment == laCenter ? slack / 2 : 0);
    }
    p.text = std::move(src.text);
    // Paragraph starts are counted in code points, with one extra per break (see pos below).
    p.start = pos;
    p.length = utf8::Length(p.text);
    p.y = y;
    p.bullet = src.bullet;
    p.firstLine = static_cast<int>(lines_.size());
    PangoLayoutIter* it = pango_layout_get_iter(p.layout);
    int index = 0;
    // Lines come in text order: each line's position is counted on from the last.
    size_t countedByte = 0, countedPos = p.start;
    do {
      PangoLayoutLine* pl = pango_layout_iter_get_line_readonly(it);
      int y0 = 0, y1 = 0;
      pango_layout_iter_get_line_yrange(it, &y0, &y1);
      TLine line;
      line.para = static_cast<int>(paras_.size());
      line.index = index++;
      // Pango reports byte offsets. The clamp keeps each line's start at or after the last one
      // counted and within the text, so only the bytes since the previous line are counted.
      const size_t startByte = std::clamp(static_cast<size_t>(std::max(pl->start_index, 0)), countedByte, p.text.size());
      countedPos += utf8::Length(std::string_view(p.text).substr(countedByte, startByte - countedByte));
      countedByte = startByte;
      line.start = countedPos;
      line.top = y + PANGO_PIXELS(y0);
      line.height = std::max(1, PANGO_PIXELS(y1) - PANGO_PIXELS(y0));
      if (!lines_.empty() && lines_.back().para == line.para) lines_.back().end = line.start;
      line.end = p.start + p.length;
      lines_.push_back(line);
    } while (pango_layout_iter_next_line(it));
    pango_layout_iter_free(it);
    // The logical height and the last line's bottom can differ; the taller one is used.
    int h = std::max(logical.height, lines_.back().top + lines_.back().height - y);
    width_ = std::max(width_, p.x + logical.x + logical.width + src.rightIndent);
    y += h;
    // The +1 is the paragraph break.
    pos += p.length + 1;
    paras_.push_back(std::move(p));
  }
  // Old layouts that were not reused are freed here.
  for (TPara& o : old) Release(o);
  height_ = y;
  // The last paragraph has no break. Paragraphs "ab" and "c" leave pos at 5, which gives length 4,
  // i.e. "ab\nc".
  length_ = pos > 0 ? pos - 1 : 0;
}

int TTextViewLayout::ByteOf(const TPara& p, size_t pos) const {
  // Positions before the paragraph give byte 0. Positions after its text, such as its break, give
  // the text's end.
  size_t cp = pos > p.start ? std::min(pos - p.start, p.length) : 0;
  return static_cast<int>(utf8::ByteOffset(p.text, cp));
}

size_t TTextViewLayout::PosOfByte(const TPara& p, int byte) const {
  size_t b = std::min(static_cast<size_t>(std::max(byte, 0)), p.text.size());
  return p.start + utf8::Length(std::string_view(p.text).substr(0, b));
}

int TTextViewLayout::ParaOf(size_t pos) const {
  // The last paragraph starting at or before pos. The position of a break stays in the paragraph
  // it ends, because the next one starts one later.
  auto it = std::upper_bound(paras_.begin(), paras_.end(), pos, [](size_t v, const TPara& p) { return v < p.start; });
  return std::max(0, static_cast<int>(it - paras_.begin()) - 1);
}

int TTextViewLayout::LineTop(int line) const {
  return lines_.empty() ? 0 : lines_[static_cast<size_t>(std::clamp(line, 0, LineCount() - 1))].top;
}

int TTextViewLayout::LineHeight(int line) const {
  return lines_.empty() ? 0 : lines_[static_cast<size_t>(std::clamp(line, 0, LineCount() - 1))].height;
}

size_t TTextViewLayout::LineStart(int line) const {
  return lines_.empty() ? 0 : lines_[static_cast<size_t>(std::clamp(line, 0, LineCount() - 1))].start;
}

size_t TTextViewLayout::LineEnd(int line) const {
  if (lines_.empty()) return 0;
  const TLine& l = lines_[static_cast<size_t>(std::clamp(line, 0, LineCount() - 1))];
  const TPara& p = paras_[static_cast<size_t>(l.para)];
  if (l.end == p.start + p.length || l.end == l.start) return l.end;
  // A wrapped line: stay before the character the next line starts with.
  return l.end - 1;
}

int TTextViewLayout::LineOfPos(size_t pos) const {
  if (paras_.empty()) return 0;
  const TPara& p = paras_[static_cast<size_t>(ParaOf(pos))];
  int line = 0, x = 0;
  // Pango's line within the paragraph is offset by the paragraph's first line in lines_.
  pango_layout_index_to_line_x(p.layout, ByteOf(p, pos), FALSE, &line, &x);
  return p.firstLine + std::max(0, line);
}

int TTextViewLayout::LineAtY(int y) const {
  if (lines_.empty()) return 0;
  // The last line whose top is at or above y. A y above the first line gives 0, and a y below the
  // last line gives the last line.
  auto it = std::upper_bound(lines_.begin(), lines_.end(), y, [](int v, const TLine& l) { return v < l.top; });
  return std::clamp(static_cast<int>(it - lines_.begin()) - 1, 0, LineCount() - 1);
}

size_t TTextViewLayout::PosInLine(int line, int x) const {
  if (lines_.empty()) return 0;
  line = std::clamp(line, 0, LineCount() - 1);
  const TLine& l = lines_[static_cast<size_t>(line)];
  const TPara& p = paras_[static_cast<size_t>(l.para)];
  int index = 0, trailing = 0;
  // Hit-tests at the middle of the line, relative to the paragraph, so Pango picks this line even
  // when x falls outside it.
  int ly = l.top - p.y + l.height / 2;
  pango_layout_xy_to_index(p.layout, (x - p.x) * PANGO_SCALE, ly * PANGO_SCALE, &index, &trailing);
  // A trailing hit (past the middle of a character) moves one on. The result is clamped into the
  // line, and its end goes through LineEnd so a click past a wrapped line stays on it.
  size_t pos = PosOfByte(p, index) + static_cast<size_t>(std::max(trailing, 0));
  pos = std::clamp(pos, l.start, l.end);
  if (pos == l.end) pos = LineEnd(line);
  return pos;
}

TRect TTextViewLayout::CaretRect(size_t pos) const {
  if (paras_.empty()) return {0, 0, 1, 0};
  const TPara& p = paras_[static_cast<size_t>(ParaOf(pos))];
  PangoRectangle strong;
  // The strong cursor, one pixel wide, in control coordinates.
  pango_layout_get_cursor_pos(p.layout, ByteOf(p, pos), &strong, nullptr);
  int x = p.x + PANGO_PIXELS(strong.x);
  int y = p.y + PANGO_PIXELS(strong.y);
  return {x, y, x + 1, y + PANGO_PIXELS(strong.height)};
}

void TTextViewLayout::Paint(cairo_t* cr, int dx, int dy, const TRect& clip, TColor textColor, size_t selStart,
                            size_t selEnd, TColor selBack, TColor selText) const {
  for (size_t i = 0; i < paras_.size(); ++i) {
    const TPara& p = paras_[i];
    int top = dy + p.y;
    int lastLine = i + 1 < paras_.size() ? paras_[i + 1].firstLine : LineCount();
    const TLine& last = lines_[static_cast<size_t>(lastLine - 1)];
    int bottom = dy + last.top + last.height;
    // Paragraphs entirely above or below the clip are skipped; the bottom comes from the
    // paragraph's last line.
    if (bottom <= clip.Top || top >= clip.Bottom) continue;
    cairo_save(cr);
    SetSourceColor(cr, textColor);
    cairo_move_to(cr, dx + p.x, top);
    pango_cairo_show_layout(cr, p.layout);
    cairo_restore(cr);
    if (p.bullet) {
      // A copy of the paragraph's layout carries the same font. It is drawn 12 pixels left of the
      // text, but not left of 0.
      PangoLayout* b = pango_layout_copy(p.layout);
      pango_layout_set_text(b, "\xE2\x80\xA2", -1);
      pango_layout_set_indent(b, 0);
      cairo_save(cr);
      SetSourceColor(cr, textColor);
      cairo_move_to(cr, dx + std::max(0, p.x - 12), top);
      pango_cairo_show_layout(cr, b);
      cairo_restore(cr);
      g_object_unref(b);
    }
    if (selStart >= selEnd || selEnd <= p.start || selStart > p.start + p.length) continue;
    for (int li = p.firstLine; li < lastLine; ++li) {
      const TLine& l = lines_[static_cast<size_t>(li)];
      size_t s = std::max(selStart, l.start);
      size_t e = std::min(selEnd, l.end);
      if (s >= e) continue;
      PangoLayoutLine* pl = pango_layout_get_line_readonly(p.layout, l.index);
      int* ranges = nullptr;
      int n = 0;
      // Pango may give several x ranges for one line (mixed directions). Each one clips, fills the
      // selection colour and redraws the whole layout in the selected text colour, so only the
      // selected part changes.
      pango_layout_line_get_x_ranges(pl, ByteOf(p, s), ByteOf(p, e), &ranges, &n);
      for (int k = 0; k < n; ++k) {
        int x0 = dx + p.x + PANGO_PIXELS(ranges[2 * k]);
        int x1 = dx + p.x + PANGO_PIXELS(ranges[2 * k + 1]);
        cairo_save(cr);
        cairo_rectangle(cr, x0, dy + l.top, x1 - x0, l.height);
        cairo_clip(cr);
        SetSourceColor(cr, selBack);
        cairo_paint(cr);
        SetSourceColor(cr, selText);
        cairo_move_to(cr, dx + p.x, top);
        pango_cairo_show_layout(cr, p.layout);
        cairo_restore(cr);
      }
      g_free(ranges);
    }
  }
}

}  // namespace ui
