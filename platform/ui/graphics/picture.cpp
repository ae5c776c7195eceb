// TPicture: ownership of the graphic and change forwarding.
#include "ui/graphics/picture.h"

#include "ui/core/class_builder.h"
#include "ui/graphics/graphics_errors.h"

namespace ui {
namespace {

std::string Extension(const std::string& path) {
  size_t slash = path.find_last_of('/');
  size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  return rtl::LowerCase(path.substr(dot + 1));
}

}  // namespace

const TClassInfo& TPicture::ClassInfo() {
  static const TClassInfo info = TClassBuilder<TPicture>("TPicture", &TGraphicsObject::ClassInfo()).Build();
  return info;
}

TPicture::TPicture() = default;

TPicture::~TPicture() {
  if (graphic_) graphic_->OnChange = nullptr;
}

void TPicture::TakeGraphic(std::unique_ptr<TGraphic> graphic) {
  if (graphic_) graphic_->OnChange = nullptr;
  graphic_ = std::move(graphic);
  if (graphic_) graphic_->OnChange = [this](rtl::TObject* sender) { GraphicChanged(sender); };
  Changed();
}

void TPicture::GraphicChanged(rtl::TObject*) { Changed(); }

void TPicture::SetGraphic(const TGraphic* value) {
  if (value == graphic_.get() && value) return;
  if (!value) {
    TakeGraphic(nullptr);
    return;
  }
  std::unique_ptr<TGraphic> copy(value->NewOfSameKind());
  copy->Assign(*value);
  TakeGraphic(std::move(copy));
}

TBitmap& TPicture::GetBitmap() {
  auto* bitmap = dynamic_cast<TBitmap*>(graphic_.get());
  if (!bitmap) {
    auto fresh = std::make_unique<TBitmap>();
    bitmap = fresh.get();
    TakeGraphic(std::move(fresh));
  }
  return *bitmap;
}

void TPicture::Assign(const TPersistent& source) {
  if (&source == this) return;
  if (const auto* picture = dynamic_cast<const TPicture*>(&source)) {
    SetGraphic(picture->graphic_.get());
  } else if (const auto* graphic = dynamic_cast<const TGraphic*>(&source)) {
    SetGraphic(graphic);
  } else {
    TGraphicsObject::Assign(source);
  }
}

void TPicture::LoadFromFile(const std::string& path) {
  std::string ext = Extension(path);
  if (ext != "bmp" && ext != "dib")
    throw EInvalidGraphic(rtl::Format(SUnknownExtension, ext.c_str()));
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->LoadFromFile(path);
  TakeGraphic(std::move(bitmap));
}

void TPicture::SaveToFile(const std::string& path) const {
  if (graphic_) graphic_->SaveToFile(path);
}

}  // namespace ui
