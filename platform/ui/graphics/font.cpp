// TFont: attribute storage, point/pixel conversion and the drawing family.
#include "ui/graphics/font.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "ui/core/class_builder.h"
#include "ui/graphics/font_faces.h"
#include "ui/graphics/text_metrics.h"

namespace ui {
namespace {

// a * b / c rounded half away from zero, as the classic MulDiv does.
int MulDiv(int a, int b, int c) {
  // The product is formed in 64 bits, so a * b cannot overflow before the division; c must be
  // nonzero, and callers pass 72 or 96.
  long long p = static_cast<long long>(a) * b;
  long long q = c;
  // Half of |c| is added to |a * b| before the magnitudes are divided, then the sign is put back.
  // For example, (-11, 72, 96) gives p = -792, and -((792 + 48) / 96) = -8.
  long long r = (p >= 0) == (q > 0) ? (std::llabs(p) + std::llabs(q) / 2) / std::llabs(q)
                                    : -((std::llabs(p) + std::llabs(q) / 2) / std::llabs(q));
  return static_cast<int>(r);
}

}  // namespace

const TEnumInfo& FontStyleInfo() {
  // The names are listed in TFontStyle order, so a name's index is its enumerator value; keep the
  // two in step.
  static const TEnumInfo info("TFontStyle", {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"});
  return info;
}

const TEnumInfo& FontPitchInfo() {
  // The names are listed in TFontPitch order, so a name's index is its enumerator value.
  static const TEnumInfo info("TFontPitch", {"fpDefault", "fpVariable", "fpFixed"});
  return info;
}

// Forms store Charset, Color, Height, Name and Style always and Pitch when not the
// default; Size is a view of Height and is not stored.
const TClassInfo& TFont::ClassInfo() {
  // The table is built once, on the first call, and chains to the TGraphicsObject table for
  // inherited properties.
  static const TClassInfo info =
      TClassBuilder<TFont>("TFont", &TGraphicsObject::ClassInfo())
          .Property("Charset", &TFont::GetCharset, &TFont::SetCharset)
          .Property("Color", &TFont::GetColor, &TFont::SetColor).Idents(ColorIdentMap())
          .Property("Height", &TFont::GetHeight, &TFont::SetHeight)
          .Property("Name", &TFont::GetName, &TFont::SetName)
          .Enum("Pitch", FontPitchInfo(), &TFont::GetPitch, &TFont::SetPitch).Default(fpDefault)
          .Property("Size", &TFont::GetSize, &TFont::SetSize).Stored(false)
          .Set("Style", FontStyleInfo(), &TFont::GetStyle, &TFont::SetStyle)
          .Build();
  return info;
}

TFont::TFont() = default;

void TFont::SetName(const std::string& value) {
  // An empty name is ignored, so the font always has a name to resolve, and an equal name skips
  // Changed, so OnChange fires only on a real change.
  if (name_ == value || value.empty()) return;
  name_ = value;
  Changed();
}

void TFont::SetHeight(int value) {
  if (height_ == value) return;
  height_ = value;
  Changed();
}

// For example, Height -11 gives MulDiv(-11, 72, 96) = -8, so Size is 8. A positive (cell) Height
// gives a negative Size.
int TFont::GetSize() const { return -MulDiv(height_, 72, kScreenPixelsPerInch); }

// For example, Size 8 gives (768 + 36) / 72 = 11, so Height is -11; Size 10 gives 996 / 72 = 13,
// so Height is -13.
void TFont::SetSize(int value) { SetHeight(-MulDiv(value, kScreenPixelsPerInch, 72)); }

void TFont::SetStyle(TFontStyles value) {
  if (style_ == value) return;
  style_ = value;
  Changed();
}

void TFont::SetColor(TColor value) {
  if (color_ == value) return;
  color_ = value;
  Changed();
}

void TFont::SetPitch(TFontPitch value) {
  if (pitch_ == value) return;
  pitch_ = value;
  Changed();
}

void TFont::SetCharset(TFontCharset value) {
  if (charset_ == value) return;
  charset_ = value;
  Changed();
}

bool TFont::SameAs(const TFont& other) const {
  return name_ == other.name_ && height_ == other.height_ && style_ == other.style_ &&
         color_ == other.color_ && pitch_ == other.pitch_ && charset_ == other.charset_;
}

void TFont::Assign(const TPersistent& persistent) {
  const auto* font = dynamic_cast<const TFont*>(&persistent);
  if (!font) {
    TGraphicsObject::Assign(persistent);
    return;
  }
  const TFont& source = *font;
  // Copying onto itself or from an identical font returns before Changed, so no notification fires
  // for nothing.
  if (&source == this || SameAs(source)) return;
  // The fields are written directly, not through the setters, so the whole copy raises exactly one
  // Changed.
  name_ = source.name_;
  height_ = source.height_;
  style_ = source.style_;
  color_ = source.color_;
  pitch_ = source.pitch_;
  charset_ = source.charset_;
  Changed();
}

// ResolveFontFamily caches its answer per name and pitch, so repeated calls do not query
// fontconfig again.
std::string TFont::FamilyForDrawing() const { return ResolveFontFamily(name_, pitch_); }

double TFont::PixelEmSize() const {
  // A negative height is already the em size in pixels: -11 gives 11.
  if (height_ < 0) return -height_;
  if (height_ == 0) return 11;  // the 8-point default
  // A positive height is the whole cell: scale the em so that ascent + descent fit it.
  TFont probe;
  probe.name_ = name_;
  probe.pitch_ = pitch_;
  probe.style_ = style_;
  // The probe is measured at an em of 1000 pixels to get the ratio of cell height to em precisely;
  // the probe copies only the fields that affect metrics.
  probe.height_ = -1000;
  TTextMetric m = GetFontMetrics(probe);
  // Without usable metrics, the cell height itself is taken as the em.
  if (m.tmHeight <= 0) return height_;
  // For example, if tmHeight is 1150 for an em of 1000, Height 23 gives floor(23000 / 1150 + 0.5)
  // = 20 pixels; the result is never below 1.
  return std::max(1.0, std::floor(height_ * 1000.0 / m.tmHeight + 0.5));
}

}  // namespace ui
