// TTextViewLayout: the paragraphs of an edit control laid out with Pango, and the
// geometry the control needs from them: where the caret of a position is drawn,
// which position a point hits, the visual lines (wrapped lines count one each) for
// line-by-line caret movement and scrolling, and painting with a selection.
// Positions are code points across the paragraphs, a break counting one, as in
// TTextStorage. Coordinates are the content's own, before scrolling.
#pragma once

#include <pango/pangocairo.h>

#include <cstddef>
#include <string>
#include <vector>

#include "ui/graphics/colors.h"
#include "ui/graphics/geometry.h"

namespace ui {

enum TLayoutAlignment { laLeft, laRight, laCenter, laJustify };

// What one paragraph looks like; the layout takes over the references it holds.
struct TLayoutParagraph {
  std::string text;                          // shown text, one code point per position
  PangoFontDescription* font = nullptr;      // base font (owned); null: the default font
  PangoAttrList* attrs = nullptr;            // formatting runs, or null (owned)
  TLayoutAlignment alignment = laLeft;
  int leftIndent = 0;                        // pixels
  int rightIndent = 0;
  int firstIndent = 0;                       // first line relative to leftIndent
  bool bullet = false;                       // a bullet before the first line
};

class TTextViewLayout {
 public:
  TTextViewLayout() = default;
  ~TTextViewLayout();
  TTextViewLayout(const TTextViewLayout&) = delete;
  TTextViewLayout& operator=(const TTextViewLayout&) = delete;

  // Lays the paragraphs out. wrapWidth > 0 wraps lines at that width; otherwise each
  // paragraph is one line, aligned within alignWidth. defaultFont (copied) serves
  // paragraphs without a font. A paragraph that looks as it did in the last build
  // keeps its layout, so an edit lays out only what it changed.
  void Build(std::vector<TLayoutParagraph> paragraphs, int wrapWidth, int alignWidth,
             const PangoFontDescription* defaultFont);
  bool Empty() const { return paras_.empty(); }

  int Width() const { return width_; }    // widest line
  int Height() const { return height_; }  // all lines
  int LineCount() const { return static_cast<int>(lines_.size()); }
  int LineTop(int line) const;
  int LineHeight(int line) const;
  size_t LineStart(int line) const;
  // Where the caret goes for End: after the line's last character (before the
  // blank a wrapped line ends with).
  size_t LineEnd(int line) const;
  // The visual line showing pos (a position where a line wraps belongs to the next).
  int LineOfPos(size_t pos) const;
  // The line at y (clamped to the first and last line).
  int LineAtY(int y) const;
  // The position in line nearest to x.
  size_t PosInLine(int line, int x) const;
  size_t PosAtPoint(int x, int y) const { return PosInLine(LineAtY(y), x); }
  // The caret's rectangle at pos (one pixel wide).
  TRect CaretRect(size_t pos) const;
  size_t Length() const { return length_; }

  // Draws the text with its top-left at (dx, dy); [selStart, selEnd) is drawn in
  // the selection colours. Only lines inside clip (device-independent content
  // coordinates already offset by dx, dy) are drawn.
  void Paint(cairo_t* cr, int dx, int dy, const TRect& clip, TColor textColor, size_t selStart, size_t selEnd,
             TColor selBack, TColor selText) const;

 private:
  struct TPara {
    PangoLayout* layout = nullptr;
    PangoFontDescription* font = nullptr;  // as given (owned), for reuse checks
    PangoAttrList* attrs = nullptr;        // as given (a reference), for reuse checks
    TLayoutAlignment alignment = laLeft;
    int leftIndent = 0;
    int rightIndent = 0;
    int firstIndent = 0;
    std::string text;
    size_t start = 0;   // position of its first character
    size_t length = 0;  // code points, without the break
    int x = 0;          // where its layout is drawn
    int y = 0;
    int firstLine = 0;  // index of its first visual line
    bool bullet = false;
  };
  struct TLine {
    int para = 0;
    int index = 0;  // within the paragraph's layout
    size_t start = 0;
    size_t end = 0;  // the next line's start, or the paragraph's end
    int top = 0;
    int height = 0;
  };
  void Clear();
  static void Release(TPara& p);
  // The layout of an old paragraph that looks exactly like src, taken out of it.
  PangoLayout* Reuse(std::vector<TPara>& old, size_t index, const TLayoutParagraph& src) const;
  int ByteOf(const TPara& p, size_t pos) const;
  size_t PosOfByte(const TPara& p, int byte) const;
  int ParaOf(size_t pos) const;

  std::vector<TPara> paras_;
  int wrapWidth_ = 0;   // of the last build
  int alignWidth_ = 0;
  PangoFontDescription* defaultFont_ = nullptr;
  std::vector<TLine> lines_;
  int width_ = 0;
  int height_ = 0;
  size_t length_ = 0;
};

}  // namespace ui
