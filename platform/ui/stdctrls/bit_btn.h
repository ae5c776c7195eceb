// TBitBtn: a push button that shows a glyph beside (or above, below) its caption, or
// the glyph alone. The glyph's transparent colour is its bottom-left pixel; without a
// disabled image of its own (NumGlyphs 1) the button derives its disabled look.
#pragma once

#include <memory>

#include "ui/controls/button.h"
#include "ui/controls/speed_button.h"
#include "ui/graphics/bitmap.h"

namespace ui {

class TBitBtn : public TButton {
  KORVANE_PUBLISHED
 public:
  explicit TBitBtn(TComponent* owner);
  ~TBitBtn() override;

  TBitmap* Glyph() const { return glyph_.get(); }
  void SetGlyph(TBitmap* value);
  // Images side by side in the glyph: up, disabled, down.
  int NumGlyphs() const { return numGlyphs_; }
  void SetNumGlyphs(int value);
  TButtonLayout Layout() const { return layout_; }
  void SetLayout(TButtonLayout value);
  // Pixels from the edge to the glyph; -1 centres glyph and caption together.
  int Margin() const { return margin_; }
  void SetMargin(int value);
  // Pixels between glyph and caption.
  int Spacing() const { return spacing_; }
  void SetSpacing(int value);
  // Where the glyph and the caption go in a client rectangle (tests read them).
  void CalcLayout(const TRect& client, TRect& glyphRect, TRect& textRect);

 protected:
  void Paint() override;

 private:
  void GlyphChanged(rtl::TObject*);

  std::unique_ptr<TBitmap> glyph_;
  int numGlyphs_ = 1;
  TButtonLayout layout_ = blGlyphLeft;
  int margin_ = -1;
  int spacing_ = 4;
};

}  // namespace ui
