// TGraphic: file loading and saving through streams, change bookkeeping.
#include "ui/graphics/graphic.h"

#include "ui/core/class_builder.h"

namespace ui {

const TClassInfo& TGraphic::ClassInfo() {
  static const TClassInfo info = TClassBuilder<TGraphic>("TGraphic", &TGraphicsObject::ClassInfo()).Build();
  return info;
}

void TGraphic::SetTransparent(bool value) {
  if (transparent_ == value) return;
  transparent_ = value;
  Changed();
}

void TGraphic::SetModified(bool value) {
  // Setting true goes through Changed, so OnChange fires too; setting false only clears the flag,
  // with no notification.
  if (value) {
    Changed();
  } else {
    modified_ = false;
  }
}

void TGraphic::Changed() {
  // The flag is set before the base class fires OnChange, so handlers already see the graphic as
  // modified.
  modified_ = true;
  TGraphicsObject::Changed();
}

void TGraphic::LoadFromFile(const std::string& path) {
  // The stream starts at the beginning of the file, and it is the position LoadFromStream reads
  // from.
  rtl::TFileStream stream(path, rtl::fmOpenRead);
  LoadFromStream(stream);
}

void TGraphic::SaveToFile(const std::string& path) const {
  // fmCreate creates the file, or replaces its contents.
  rtl::TFileStream stream(path, rtl::fmCreate);
  SaveToStream(stream);
}

}  // namespace ui
