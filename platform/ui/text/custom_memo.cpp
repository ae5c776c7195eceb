// TCustomMemo: lines, wrapping, alignment, scroll bars and the keys a memo takes.
#include "ui/text/custom_memo.h"

#include <algorithm>

#include "ui/controls/window_system.h"
#include "ui/core/class_builder.h"
#include "ui/graphics/text_metrics.h"

namespace ui {

// Builds the multi-line edit on top of TCustomEdit: the class infos register the memo's
// properties, and the constructors give it multi-line storage, a fixed starting size and AutoSize
// off. The setters for alignment, scroll bars and word wrap mark the layout stale before
// repainting or rebuilding the window, so the next paint or measurement lays the text out again.
// CaretPos and SetCaretPos translate between the core's flat caret offset and a (column,
// paragraph) pair. UpdateScrollBars feeds SetBar with line counts and pixel widths from the
// layout. DefaultHandler takes the dialog-code, scroll and wheel messages itself and passes
// everything else to TCustomEdit's handler.
const TEnumInfo& TextScrollStyleInfo() {
  static const TEnumInfo info("TScrollStyle", {"ssNone", "ssHorizontal", "ssVertical", "ssBoth"});
  return info;
}

// Every memo property is registered Unpublished here; it becomes published only when TMemo
// republishes it by name, so a new property needs an entry in both lists.
const TClassInfo& TCustomMemo::ClassInfo() {
  static const TClassInfo info =
      TClassBuilder<TCustomMemo>("TCustomMemo", &TCustomEdit::ClassInfo())
          .Enum("Alignment", AlignmentInfo, &TCustomMemo::Alignment, &TCustomMemo::SetAlignment)
          .Default(taLeftJustify).Unpublished()
          .Property("Lines", &TCustomMemo::Lines, &TCustomMemo::SetLines).Unpublished()
          .Enum("ScrollBars", TextScrollStyleInfo(), &TCustomMemo::ScrollBars, &TCustomMemo::SetScrollBars)
          .Default(ssNone).Unpublished()
          .Property("WantReturns", &TCustomMemo::WantReturns, &TCustomMemo::SetWantReturns).Default(true).Unpublished()
          .Property("WantTabs", &TCustomMemo::WantTabs, &TCustomMemo::SetWantTabs).Default(false).Unpublished()
          .Property("WordWrap", &TCustomMemo::WordWrap, &TCustomMemo::SetWordWrap).Default(true).Unpublished()
          .Build();
  return info;
}

const TClassInfo& TMemo::ClassInfo() {
  static const TClassInfo info =
      TClassBuilder<TMemo>("TMemo", &TCustomMemo::ClassInfo())
          .Republish("Align").Republish("Alignment").Republish("BorderStyle").Republish("Color")
          .Republish("Ctl3D").Republish("DragCursor").Republish("DragMode").Republish("Enabled")
          .Republish("Font").Republish("HideSelection").Republish("Lines").Republish("MaxLength")
          .Republish("OEMConvert").Republish("ParentColor").Republish("ParentCtl3D").Republish("ParentFont")
          .Republish("ParentShowHint").Republish("PopupMenu").Republish("ReadOnly").Republish("ScrollBars")
          .Republish("ShowHint").Republish("TabOrder").Republish("TabStop").Default(true).Republish("Visible")
          .Republish("WantReturns").Republish("WantTabs").Republish("WordWrap")
          .Republish("OnChange").Republish("OnClick").Republish("OnDblClick").Republish("OnDragDrop")
          .Republish("OnDragOver").Republish("OnEndDrag").Republish("OnEnter").Republish("OnExit")
          .Republish("OnKeyDown").Republish("OnKeyPress").Republish("OnKeyUp").Republish("OnMouseDown")
          .Republish("OnMouseMove").Republish("OnMouseUp").Republish("OnStartDrag")
          .Build();
  return info;
}

TMemo::TMemo(TComponent* owner) : TCustomMemo(owner) {}

// Delegates to the storage constructor with a new plain-text storage, so both constructors share
// one setup path.
TCustomMemo::TCustomMemo(TComponent* owner) : TCustomMemo(owner, std::make_unique<TPlainTextStorage>(true)) {}

TCustomMemo::TCustomMemo(TComponent* owner, std::unique_ptr<TTextStorage> storage)
    : TCustomEdit(owner, std::move(storage), true), lines_(std::make_unique<TMemoStrings>(*this)) {
  SetBounds(Left(), Top(), 185, 89);
  SetAutoSize(false);
}

TCustomMemo::~TCustomMemo() = default;

// A null argument or the memo's own lines object is ignored; otherwise the content is copied by
// Assign and lines_ keeps its own object.
void TCustomMemo::SetLines(rtl::TStrings* value) {
  if (value && value != lines_.get()) lines_->Assign(*value);
}

void TCustomMemo::SetAlignment(TAlignment value) {
  if (alignment_ == value) return;
  alignment_ = value;
  // The layout is marked stale before the repaint is requested, so the paint lays the lines out
  // with the new alignment.
  InvalidateLayout();
  Invalidate();
}

void TCustomMemo::SetScrollBars(TScrollStyle value) {
  if (scrollBars_ == value) return;
  scrollBars_ = value;
  InvalidateLayout();
  // WS_VSCROLL and WS_HSCROLL are only added in CreateParams, so the window must be rebuilt for
  // the new bars to exist; the caret is scrolled into view only when a handle exists.
  RecreateWnd();
  if (HandleAllocated()) ScrollCaretIntoView();
}

void TCustomMemo::SetWordWrap(bool value) {
  if (wordWrap_ == value) return;
  wordWrap_ = value;
  InvalidateLayout();
  if (HandleAllocated()) ScrollCaretIntoView();
  Invalidate();
}

bool TCustomMemo::WordWrapActive() const {
  // Example: WordWrap true with ScrollBars ssBoth gives false, because a horizontal bar is asked
  // for.
  return wordWrap_ && scrollBars_ != ssHorizontal && scrollBars_ != ssBoth;
}

TLayoutAlignment TCustomMemo::TextAlignment() const {
  return alignment_ == taRightJustify ? laRight : alignment_ == taCenter ? laCenter : laLeft;
}

TPoint TCustomMemo::CaretPos() const {
  const TTextStorage& s = EditCore().Storage();
  size_t caret = EditCore().Caret();
  int line = s.ParagraphAt(caret);
  // The column is the caret's distance from the start of its paragraph, and the paragraph index
  // serves as the line.
  return {static_cast<int>(caret - s.ParagraphStart(line)), line};
}

void TCustomMemo::SetCaretPos(TPoint value) {
  const TTextStorage& s = EditCore().Storage();
  int line = std::clamp(value.Y, 0, s.ParagraphCount() - 1);
  size_t start = s.ParagraphStart(line);
  size_t end = line + 1 < s.ParagraphCount() ? s.ParagraphStart(line + 1) - 1 : s.Length();
  // A negative X becomes column 0 and a column past the end stops at end. Example: (99, 0) in
  // "ab\ncd" puts the caret at 2.
  size_t pos = std::min(start + static_cast<size_t>(std::max(value.X, 0)), end);
  EditCore().SetSelection(pos, pos);
}

int TCustomMemo::VisibleLineCount() const {
  const TTextViewLayout& layout = ViewLayout();
  int height = TextRect().Height();
  int top = TopLine();
  // Counting starts at one, so a top line taller than the area still counts.
  int n = 1;
  while (top + n < layout.LineCount() &&
         layout.LineTop(top + n) + layout.LineHeight(top + n) - layout.LineTop(top) <= height)
    ++n;
  // Below the last line the same line height continues.
  if (top + n >= layout.LineCount() && layout.LineCount() > 0) {
    int h = std::max(1, layout.LineHeight(layout.LineCount() - 1));
    int used = layout.LineTop(layout.LineCount() - 1) + h - layout.LineTop(top);
    n += std::max(0, (height - used) / h);
  }
  return std::max(1, n);
}

int TCustomMemo::MaxTopLine() const {
  const TTextViewLayout& layout = ViewLayout();
  int height = TextRect().Height();
  int last = layout.LineCount() - 1;
  int top = last;
  while (top > 0 && layout.LineTop(last) + layout.LineHeight(last) - layout.LineTop(top - 1) <= height) --top;
  return std::max(0, top);
}

void TCustomMemo::SetBar(int bar, int max, int page, int pos, bool wanted) {
  HWND h = WindowHandle();
  if (!wanted) {
    if (h->ScrollBar(bar).Visible) ShowScrollBar(h, bar, false);
    return;
  }
  SCROLLINFO info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  info.nMin = 0;
  info.nMax = std::max(0, max);
  info.nPage = static_cast<unsigned>(std::max(1, page));
  info.nPos = pos;
  // For the vertical bar this means every visual line fits in the visible line count.
  bool fits = max + 1 <= page;
  if (fits && KeepScrollBars()) {
    if (!h->ScrollBar(bar).Visible) ShowScrollBar(h, bar, true);
    TScrollBarState& sb = h->ScrollBar(bar);
    sb.Min = 0;
    sb.Max = info.nMax;
    sb.Page = info.nPage;
    // With KeepScrollBars the bar stays visible with the full range, but its position is forced to
    // 0 and pos is not used.
    SetScrollPos(h, bar, 0, true);
    return;
  }
  SetScrollInfo(h, bar, info, true);
}

void TCustomMemo::UpdateScrollBars() {
  // Showing or hiding a bar resizes the client area, which can lead back here; updatingBars_ stops
  // that re-entry.
  if (!HandleAllocated() || updatingBars_) return;
  updatingBars_ = true;
  // A bar that appears or goes narrows or widens the text: lay out and measure again.
  for (int pass = 0; pass < 3; ++pass) {
    const TTextViewLayout& layout = ViewLayout();
    bool vert = scrollBars_ == ssVertical || scrollBars_ == ssBoth;
    bool horz = scrollBars_ == ssHorizontal || scrollBars_ == ssBoth;
    SetBar(SB_VERT, layout.LineCount() - 1, VisibleLineCount(), TopLine(), vert);
    SetBar(SB_HORZ, layout.Width(), TextRect().Width(), HorzScrollOffset(), horz);
    // A bar that appeared or went changes the text width and invalidates the layout; the caret is
    // then brought back into view and the bars set again, at most three times.
    if (LayoutValid()) break;
    ScrollCaretIntoView();
  }
  updatingBars_ = false;
}

void TCustomMemo::KeyPress(char32_t& key) {
  // The inherited handler and OnKeyPress run first and may already have cleared the key.
  TCustomEdit::KeyPress(key);
  // Enter (13) and Tab (9) become 0 when not wanted, so they never reach the text.
  if ((key == 13 && !wantReturns_) || (key == 9 && !wantTabs_)) key = 0;
}

void TCustomMemo::CreateParams(TCreateParams& params) {
  TCustomEdit::CreateParams(params);
  if (scrollBars_ == ssVertical || scrollBars_ == ssBoth) params.Style |= WS_VSCROLL;
  if (scrollBars_ == ssHorizontal || scrollBars_ == ssBoth) params.Style |= WS_HSCROLL;
}

void TCustomMemo::DefaultHandler(TMessage& m) {
  switch (m.Msg) {
    case WM_GETDLGCODE:
      TCustomEdit::DefaultHandler(m);
      if (wantTabs_) m.Result |= DLGC_WANTTAB;
      else m.Result &= ~static_cast<LRESULT>(DLGC_WANTTAB);
      // Without WantReturns the all-keys flag is cleared, leaving Enter to the form.
      if (!wantReturns_) m.Result &= ~static_cast<LRESULT>(DLGC_WANTALLKEYS);
      return;
    case WM_VSCROLL: {
      int top = TopLine();
      // A page is one line fewer than the visible lines, so one line stays on screen across a page
      // step.
      int page = std::max(1, VisibleLineCount() - 1);
      switch (TWMScroll{m}.ScrollCode()) {
        case SB_LINEUP: --top; break;
        case SB_LINEDOWN: ++top; break;
        case SB_PAGEUP: top -= page; break;
        case SB_PAGEDOWN: top += page; break;
        case SB_TOP: top = 0; break;
        case SB_BOTTOM: top = MaxTopLine(); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: {
          SCROLLINFO info;
          info.fMask = SIF_TRACKPOS;
          GetScrollInfo(WindowHandle(), SB_VERT, info);
          top = info.nTrackPos;
          break;
        }
        // Other codes return without reaching the base handler, so they neither scroll nor get
        // default handling.
        default: return;
      }
      ScrollToLine(std::clamp(top, 0, MaxTopLine()));
      return;
    }
    case WM_HSCROLL: {
      int x = HorzScrollOffset();
      int step = std::max(1, GetFontMetrics(*Font()).tmAveCharWidth);
      // A page keeps one average character width of overlap, and is never smaller than one step.
      int page = std::max(step, TextRect().Width() - step);
      switch (TWMScroll{m}.ScrollCode()) {
        case SB_LINELEFT: x -= step; break;
        case SB_LINERIGHT: x += step; break;
        case SB_PAGELEFT: x -= page; break;
        case SB_PAGERIGHT: x += page; break;
        case SB_LEFT: x = 0; break;
        case SB_RIGHT: x = ViewLayout().Width(); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: {
          SCROLLINFO info;
          info.fMask = SIF_TRACKPOS;
          GetScrollInfo(WindowHandle(), SB_HORZ, info);
          x = info.nTrackPos;
          break;
        }
        default: return;
      }
      ScrollHorizontally(x);
      return;
    }
    case WM_MOUSEWHEEL: {
      int delta = HiWord(m.WParam);
      // One notch is 120 units and scrolls 3 lines, with positive delta moving up. Example: delta
      // 240 gives -6; delta 60 gives 0, which the next line turns into -1.
      int lines = -delta / 120 * 3;
      if (lines == 0) lines = delta > 0 ? -1 : 1;
      ScrollToLine(std::clamp(TopLine() + lines, 0, MaxTopLine()));
      // The message counts as handled and is not passed to TCustomEdit.
      m.Result = 1;
      return;
    }
    default: break;
  }
  TCustomEdit::DefaultHandler(m);
}

}  // namespace ui
