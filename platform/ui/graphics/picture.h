// TPicture: holds one graphic (here: a bitmap), forwards its changes through
// OnChange, and loads and saves it by file name.
#pragma once

#include <memory>
#include <string>

#include "ui/graphics/bitmap.h"
#include "ui/graphics/graphic.h"

namespace ui {

class TPicture : public TGraphicsObject {
 public:
  static const TClassInfo& ClassInfo();
  const TClassInfo& GetClassInfo() const override { return ClassInfo(); }

  TPicture();
  ~TPicture() override;
  TPicture(const TPicture&) = delete;
  TPicture& operator=(const TPicture&) = delete;

  // The graphic held, or null.
  TGraphic* GetGraphic() const { return graphic_.get(); }
  // Replaces the graphic with a copy of value (null clears the picture).
  void SetGraphic(const TGraphic* value);
  // The graphic as a bitmap; a picture holding nothing or another kind of graphic is
  // first given a new empty bitmap.
  TBitmap& GetBitmap();
  void SetBitmap(const TBitmap* value) { SetGraphic(value); }
  int GetWidth() const { return graphic_ ? graphic_->GetWidth() : 0; }
  int GetHeight() const { return graphic_ ? graphic_->GetHeight() : 0; }

  // From a picture: copies its graphic (an empty picture clears this one); from a
  // graphic: holds a copy of it. Other sources raise rtl::EConvertError.
  void Assign(const TPersistent& source) override;

  // By extension: ".bmp" reads a bitmap; others raise EInvalidGraphic
  // "Unknown picture file extension (.ext)". A file that fails to load leaves the
  // picture as it was.
  void LoadFromFile(const std::string& path);
  void SaveToFile(const std::string& path) const;

  // Forms store the picture as its binary "Data" property: the graphic's class name
  // (one length byte, then the name), then the graphic's own data. A kind of graphic
  // this library cannot read raises EInvalidGraphic "Unknown picture format (TIcon)".
  void DefineProperties(TFiler& filer) override;
  void ReadData(rtl::TStream& stream);
  void WriteData(rtl::TStream& stream) const;

 private:
  void TakeGraphic(std::unique_ptr<TGraphic> graphic);
  void GraphicChanged(rtl::TObject* sender);

  std::unique_ptr<TGraphic> graphic_;
};

}  // namespace ui
