// TFont: the typeface, size, style and colour text is drawn with. Height is in
// pixels (negative: character height without internal leading; positive: cell
// height); Size is in points at the screen's 96 pixels per inch.
#pragma once

#include <cstdint>
#include <string>

#include "ui/core/type_info.h"
#include "ui/graphics/colors.h"
#include "ui/graphics/graphics_object.h"

namespace ui {

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };

// A set of font styles; bit n holds member n (the stored form).
using TFontStyles = TSet<TFontStyle>;

enum TFontPitch { fpDefault, fpVariable, fpFixed };

// Member names of the enumerations, for the property table.
const TEnumInfo& FontStyleInfo();
const TEnumInfo& FontPitchInfo();

using TFontCharset = uint8_t;
inline constexpr TFontCharset ANSI_CHARSET = 0;
inline constexpr TFontCharset DEFAULT_CHARSET = 1;
inline constexpr TFontCharset SYMBOL_CHARSET = 2;

// The screen resolution fonts are sized for.
inline constexpr int kScreenPixelsPerInch = 96;

class TFont : public TGraphicsObject {
 public:
  static const TClassInfo& ClassInfo();
  const TClassInfo& GetClassInfo() const override { return ClassInfo(); }
  TFont();

  const std::string& GetName() const { return name_; }
  void SetName(const std::string& value);
  int GetHeight() const { return height_; }
  void SetHeight(int value);
  // Points: -Height * 72 / 96, rounded; setting it stores the matching negative Height.
  int GetSize() const;
  void SetSize(int value);
  TFontStyles GetStyle() const { return style_; }
  void SetStyle(TFontStyles value);
  TColor GetColor() const { return color_; }
  void SetColor(TColor value);
  TFontPitch GetPitch() const { return pitch_; }
  void SetPitch(TFontPitch value);
  TFontCharset GetCharset() const { return charset_; }
  void SetCharset(TFontCharset value);
  int GetPixelsPerInch() const { return kScreenPixelsPerInch; }

  // From another font: copies every attribute, with one change notification when
  // anything changed.
  void Assign(const TPersistent& source) override;
  bool SameAs(const TFont& other) const;

  // The installed family this font is drawn with ("MS Sans Serif" -> a sans face).
  std::string FamilyForDrawing() const;
  // The character height (em size) in pixels this font is drawn with.
  double PixelEmSize() const;

 private:
  std::string name_ = "MS Sans Serif";
  int height_ = -11;  // 8 points
  TFontStyles style_;
  TColor color_ = clWindowText;
  TFontPitch pitch_ = fpDefault;
  TFontCharset charset_ = DEFAULT_CHARSET;
};

}  // namespace ui
