// TImage: a picture shown on the parent, without a window: at its own size from the
// top-left corner, centred (Center), or stretched to the control (Stretch); AutoSize
// fits the control to the picture. Any change of the picture repaints it.
#pragma once

#include <memory>

#include "ui/controls/custom_control.h"
#include "ui/graphics/picture.h"

namespace ui {

class TImage : public TGraphicControl {
  KORVANE_PUBLISHED
 public:
  explicit TImage(TComponent* owner);
  ~TImage() override;

  TPicture* Picture() const { return picture_.get(); }
  void SetPicture(TPicture* value);
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool value);
  bool Center() const { return center_; }
  void SetCenter(bool value);
  bool Stretch() const { return stretch_; }
  void SetStretch(bool value);
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool value);
  // Where the picture is drawn, in client coordinates.
  TRect DestRect() const;

 protected:
  void Paint() override;

 private:
  void PictureChanged(rtl::TObject*);

  std::unique_ptr<TPicture> picture_;
  bool autoSize_ = false;
  bool center_ = false;
  bool stretch_ = false;
  bool transparent_ = false;
};

}  // namespace ui
