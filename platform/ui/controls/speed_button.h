// TSpeedButton: a button without a window, showing a glyph and/or a caption. It is
// drawn pressed while the left button is held over it (it captures the mouse), and
// clicks on release inside it. The glyph's transparent colour is its bottom-left
// pixel; without a disabled image of its own the button derives one. Paint and the
// mouse handlers are virtual so that derived buttons can add to them.
#pragma once

#include <memory>

#include "ui/controls/custom_control.h"
#include "ui/graphics/bitmap.h"

namespace ui {

enum TButtonState { bsUp, bsDisabled, bsDown, bsExclusive };
enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
extern const TEnumInfo ButtonLayoutInfo;
using TNumGlyphs = int;

class TSpeedButton : public TGraphicControl {
  KORVANE_PUBLISHED
 public:
  explicit TSpeedButton(TComponent* owner);
  ~TSpeedButton() override;

  TBitmap* Glyph() const { return glyph_.get(); }
  void SetGlyph(TBitmap* value);
  // How many images the glyph holds side by side: up, disabled, down, exclusive.
  TNumGlyphs NumGlyphs() const { return numGlyphs_; }
  void SetNumGlyphs(TNumGlyphs value);
  int GroupIndex() const { return groupIndex_; }
  void SetGroupIndex(int value);
  bool Down() const { return down_; }
  void SetDown(bool value);
  bool AllowAllUp() const { return allowAllUp_; }
  void SetAllowAllUp(bool value);
  bool Flat() const { return flat_; }
  void SetFlat(bool value);
  TButtonLayout Layout() const { return layout_; }
  void SetLayout(TButtonLayout value);
  int Margin() const { return margin_; }
  void SetMargin(int value);
  int Spacing() const { return spacing_; }
  void SetSpacing(int value);

  // The drawn state: up, down (pressed or held down), exclusive (down in a group).
  TButtonState State() const { return state_; }
  void Click() override;

 protected:
  void Paint() override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void CMEnabledChanged(TMessage& m) override;
  void CMButtonPressed(TMessage& m) override;
  void CMTextChanged(TMessage& m) override;
  void CMDialogChar(TMessage& m) override;
  void SetState(TButtonState value) { state_ = value; }
  bool Dragging() const { return dragging_; }

 private:
  void GlyphChanged(rtl::TObject*);
  void UpdateExclusive();
  // Draws image index (0 up, 1 disabled, 2 down, 3 exclusive) of the glyph at (x, y).
  void DrawGlyph(TCanvas& canvas, int x, int y, int index);

  std::unique_ptr<TBitmap> glyph_;
  TNumGlyphs numGlyphs_ = 1;
  int groupIndex_ = 0;
  bool down_ = false;
  bool allowAllUp_ = false;
  bool flat_ = false;
  TButtonLayout layout_ = blGlyphLeft;
  int margin_ = -1;
  int spacing_ = 4;
  TButtonState state_ = bsUp;
  bool dragging_ = false;
};

// Paints the glyph image `source` (a part of a bitmap) at (x, y) with its transparent
// colour left out; disabled draws the derived disabled look (the image's dark
// pixels embossed in the highlight and shadow colours).
void DrawGlyphImage(TCanvas& canvas, const TBitmap& bitmap, const TRect& source, int x, int y, bool disabled);

}  // namespace ui
