// TImage: the picture's placement and painting.
#include "ui/stdctrls/image.h"

#include "ui/core/class_builder.h"

namespace ui {

const TClassInfo& TImage::ClassInfo() {
  static const TClassInfo info =
      TClassBuilder<TImage>("TImage", &TGraphicControl::ClassInfo())
          .Republish("Align")
          .Property("AutoSize", &TImage::AutoSize, &TImage::SetAutoSize).Default(false)
          .Property("Center", &TImage::Center, &TImage::SetCenter).Default(false)
          .Republish("DragCursor").Republish("DragMode").Republish("Enabled").Republish("ParentShowHint")
          .Property("Picture", &TImage::Picture, &TImage::SetPicture)
          .Republish("PopupMenu").Republish("ShowHint")
          .Property("Stretch", &TImage::Stretch, &TImage::SetStretch).Default(false)
          .Property("Transparent", &TImage::Transparent, &TImage::SetTransparent).Default(false)
          .Republish("Visible")
          .Republish("OnClick").Republish("OnDblClick").Republish("OnDragDrop").Republish("OnDragOver")
          .Republish("OnEndDrag").Republish("OnMouseDown").Republish("OnMouseMove").Republish("OnMouseUp")
          .Republish("OnStartDrag")
          .Build();
  return info;
}

// The image owns its picture, and OnChange runs PictureChanged. Any change to the picture's
// contents therefore re-applies Transparent, refits under AutoSize and repaints.
TImage::TImage(TComponent* owner) : TGraphicControl(owner), picture_(std::make_unique<TPicture>()) {
  picture_->OnChange = [this](rtl::TObject* sender) { PictureChanged(sender); };
  SetBounds(0, 0, 105, 105);
}

// OnChange is cleared before picture_ is destroyed along with the members, so the picture cannot
// call back into an image that is being torn down.
TImage::~TImage() { picture_->OnChange = nullptr; }

void TImage::SetPicture(TPicture* value) {
  // The contents are copied with Assign and the image keeps its own picture object. A null pointer
  // or the image's own picture is ignored.
  if (value && value != picture_.get()) picture_->Assign(*value);
}

void TImage::PictureChanged(rtl::TObject*) {
  // The Transparent flag lives on the graphic, so it is set again on every change. This also gives
  // a newly assigned graphic the current flag.
  if (TGraphic* g = picture_->GetGraphic()) g->SetTransparent(transparent_);
  // A picture with zero width or height leaves the bounds unchanged.
  if (autoSize_ && picture_->GetWidth() > 0 && picture_->GetHeight() > 0)
    SetBounds(Left(), Top(), picture_->GetWidth(), picture_->GetHeight());
  Invalidate();
}

void TImage::SetAutoSize(bool value) {
  autoSize_ = value;
  // There is no equality check: setting true again refits to the picture, and setting false keeps
  // the current size.
  if (value) PictureChanged(nullptr);
}

void TImage::SetCenter(bool value) {
  if (center_ == value) return;
  center_ = value;
  Invalidate();
}

void TImage::SetStretch(bool value) {
  if (stretch_ == value) return;
  stretch_ = value;
  Invalidate();
}

void TImage::SetTransparent(bool value) {
  if (transparent_ == value) return;
  transparent_ = value;
  PictureChanged(nullptr);
}

TRect TImage::DestRect() const {
  // Stretch takes precedence over Center and fills the whole client area.
  if (stretch_) return GetClientRect();
  int w = picture_->GetWidth();
  int h = picture_->GetHeight();
  if (!center_) return Bounds(0, 0, w, h);
  // Example: a 105 by 105 control with a 40 by 20 picture gives Bounds(32, 42, 40, 20). A picture
  // larger than the control gets negative offsets.
  return Bounds((Width() - w) / 2, (Height() - h) / 2, w, h);
}

void TImage::Paint() {
  TCanvas& c = *Canvas();
  if (IsDesigning()) {
    // A dashed outline shows the empty control in the designer.
    c.GetPen().SetStyle(psDash);
    c.GetBrush().SetStyle(bsClear);
    c.Rectangle(GetClientRect());
    c.GetPen().SetStyle(psSolid);
    c.GetBrush().SetStyle(bsSolid);
  }
  TGraphic* g = picture_->GetGraphic();
  if (!g || g->GetEmpty()) return;
  // Without Stretch the rectangle has the picture's own size, so StretchDraw draws it unscaled.
  c.StretchDraw(DestRect(), *g);
}

}  // namespace ui
