// TPicture: ownership of the graphic and change forwarding.
#include "ui/graphics/picture.h"

#include "ui/core/class_builder.h"
#include "ui/graphics/graphics_errors.h"
#include "ui/streaming/filer.h"

namespace ui {
namespace {

// The text after the last dot, lowercased, or empty when there is no dot or the last dot lies in a
// directory name. For example, "a/Pic.BMP" gives "bmp" and "a.d/pic" gives "".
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
  // The handler captures this, so it is cleared while the picture is destroyed.
  if (graphic_) graphic_->OnChange = nullptr;
}

void TPicture::TakeGraphic(std::unique_ptr<TGraphic> graphic) {
  // The assignment below releases the old graphic. Its handler is cleared first so it no longer
  // calls into this picture.
  if (graphic_) graphic_->OnChange = nullptr;
  graphic_ = std::move(graphic);
  if (graphic_) graphic_->OnChange = [this](rtl::TObject* sender) { GraphicChanged(sender); };
  // Fires on every call, even when null replaces null.
  Changed();
}

void TPicture::GraphicChanged(rtl::TObject*) { Changed(); }

void TPicture::SetGraphic(const TGraphic* value) {
  // Only the graphic already held is kept as is. Any other graphic is copied through NewOfSameKind
  // and Assign, so the caller keeps ownership of value.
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
    // The pointer is taken before the move, which leaves fresh empty.
    bitmap = fresh.get();
    TakeGraphic(std::move(fresh));
  }
  return *bitmap;
}

void TPicture::Assign(const TPersistent& source) {
  if (&source == this) return;
  // A picture is tested before a graphic. An empty source picture passes null and so clears this
  // one.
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
  // Both "bmp" and "dib" are read as bitmaps. An empty extension is rejected as well.
  if (ext != "bmp" && ext != "dib")
    throw EInvalidGraphic(rtl::Format(SUnknownExtension, ext.c_str()));
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->LoadFromFile(path);
  TakeGraphic(std::move(bitmap));
}

void TPicture::DefineProperties(TFiler& filer) {
  filer.DefineBinaryProperty(
      "Data", [this](rtl::TStream& s) { ReadData(s); }, [this](rtl::TStream& s) { WriteData(s); },
      graphic_ != nullptr);
}

void TPicture::ReadData(rtl::TStream& stream) {
  uint8_t length = 0;
  stream.ReadBuffer(&length, 1);
  std::string kind(length, '\0');
  if (length > 0) stream.ReadBuffer(kind.data(), length);
  // A zero length byte, which WriteData writes for an empty picture, clears the picture.
  if (kind.empty()) {
    TakeGraphic(nullptr);
    return;
  }
  if (kind != "TBitmap") throw EInvalidGraphic("Unknown picture format (" + kind + ")");
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->ReadData(stream);
  // The bitmap is taken only after its ReadData returned, so a failing read keeps the current
  // graphic.
  TakeGraphic(std::move(bitmap));
}

void TPicture::WriteData(rtl::TStream& stream) const {
  std::string kind = graphic_ ? graphic_->ClassName() : std::string();
  auto length = static_cast<uint8_t>(kind.size());
  stream.WriteBuffer(&length, 1);
  if (length > 0) stream.WriteBuffer(kind.data(), length);
  // With no graphic, only the single zero length byte is written.
  if (graphic_) graphic_->WriteData(stream);
}

void TPicture::SaveToFile(const std::string& path) const {
  if (graphic_) graphic_->SaveToFile(path);
}

}  // namespace ui
