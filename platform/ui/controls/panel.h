// TCustomPanel and TPanel: a container with an outer and an inner bevel, a border
// between them and a caption drawn in the middle (or at an edge).
#pragma once

#include "ui/controls/custom_control.h"

namespace ui {

enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
extern const TEnumInfo BevelCutInfo;
using TBevelWidth = int;
using TBorderWidth = int;

class TCustomPanel : public TCustomControl {
  KORVANE_PUBLISHED
 public:
  explicit TCustomPanel(TComponent* owner);

  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment value);
  TBevelCut BevelInner() const { return bevelInner_; }
  void SetBevelInner(TBevelCut value);
  TBevelCut BevelOuter() const { return bevelOuter_; }
  void SetBevelOuter(TBevelCut value);
  TBevelWidth BevelWidth() const { return bevelWidth_; }
  void SetBevelWidth(TBevelWidth value);
  TBorderWidth BorderWidth() const { return borderWidth_; }
  void SetBorderWidth(TBorderWidth value);
  TBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TBorderStyle value);
  bool Locked() const { return locked_; }
  void SetLocked(bool value) { locked_ = value; }

  // After the panel's size changed (not while it is being read from a form).
  TNotifyEvent OnResize;

 protected:
  void Paint() override;
  void CreateParams(TCreateParams& params) override;
  // Children align inside the bevels and the border.
  TRect GetAlignRect() const override;
  void CMTextChanged(TMessage& m) override;
  void CMCtl3DChanged(TMessage& m) override;
  void WMSize(TMessage& m) override;

 private:
  int EdgeWidth() const;

  TAlignment alignment_ = taCenter;
  TBevelCut bevelInner_ = bvNone;
  TBevelCut bevelOuter_ = bvRaised;
  TBevelWidth bevelWidth_ = 1;
  TBorderWidth borderWidth_ = 0;
  TBorderStyle borderStyle_ = bsNone;
  bool locked_ = false;
};

class TPanel : public TCustomPanel {
  KORVANE_PUBLISHED
 public:
  explicit TPanel(TComponent* owner);
};

}  // namespace ui
