// TGraphic: the abstract picture kind (bitmap is the one this library reads and
// writes): size, emptiness, drawing on a canvas, streaming and a change event.
#pragma once

#include <string>

#include "rtl/classes.h"
#include "ui/graphics/geometry.h"
#include "ui/graphics/graphics_object.h"

namespace ui {

class TCanvas;

class TGraphic : public TGraphicsObject {
 public:
  static const TClassInfo& ClassInfo();
  const TClassInfo& GetClassInfo() const override { return ClassInfo(); }

  virtual bool GetEmpty() const = 0;
  virtual int GetWidth() const = 0;
  virtual int GetHeight() const = 0;
  virtual void SetWidth(int value) = 0;
  virtual void SetHeight(int value) = 0;
  // Transparent graphics leave their transparent parts unpainted when drawn.
  bool GetTransparent() const { return transparent_; }
  virtual void SetTransparent(bool value);
  bool GetModified() const { return modified_; }
  void SetModified(bool value);

  // Reads the graphic from the stream's current position, replacing the content.
  virtual void LoadFromStream(rtl::TStream& stream) = 0;
  // Writes the graphic at the stream's current position.
  virtual void SaveToStream(rtl::TStream& stream) const = 0;
  void LoadFromFile(const std::string& path);
  void SaveToFile(const std::string& path) const;

  // The graphic as forms store it inside a "Data" property (for a bitmap: the size of
  // its file image as 4 bytes, then the image); pictures store it after the class name.
  virtual void ReadData(rtl::TStream& stream) = 0;
  virtual void WriteData(rtl::TStream& stream) const = 0;

  // A new, empty graphic of the same kind (Assign then copies one into it).
  virtual TGraphic* NewOfSameKind() const = 0;

 protected:
  friend class TCanvas;
  // Paints the graphic into r on the canvas (stretched to it).
  virtual void Draw(TCanvas& canvas, const TRect& r) = 0;
  // Marks the graphic modified and fires OnChange.
  void Changed() override;

 private:
  bool transparent_ = false;
  bool modified_ = false;
};

}  // namespace ui
