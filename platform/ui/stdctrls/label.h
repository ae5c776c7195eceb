// TCustomLabel and TLabel: a caption drawn on the parent, without a window. AutoSize
// fits the control to the text; ShowAccelChar draws '&' as the underline of the next
// letter (off: the ampersand shows as it is); Transparent leaves the parent's
// background; Alignment places the text; WordWrap breaks it at the control's width.
#pragma once

#include "ui/controls/custom_control.h"

namespace ui {

class TCustomLabel : public TGraphicControl {
  KORVANE_PUBLISHED
 public:
  explicit TCustomLabel(TComponent* owner);

  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool value);
  bool ShowAccelChar() const { return showAccelChar_; }
  void SetShowAccelChar(bool value);
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool value);
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment value);
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool value);

 protected:
  void Paint() override;
  void CMTextChanged(TMessage& m) override;
  void CMFontChanged(TMessage& m) override;
  void Loaded() override;
  // The DrawText flags for the current settings.
  unsigned TextFlags() const;
  // Fits the bounds to the text while AutoSize is on.
  void AdjustBounds();

 private:
  bool autoSize_ = true;
  bool showAccelChar_ = true;
  bool transparent_ = false;
  TAlignment alignment_ = taLeftJustify;
  bool wordWrap_ = false;
};

class TLabel : public TCustomLabel {
  KORVANE_PUBLISHED
 public:
  explicit TLabel(TComponent* owner);
};

}  // namespace ui
