// Maps the typeface names forms use ("MS Sans Serif", "Arial", "Courier New" ...)
// to families installed on this machine, through fontconfig.
#pragma once

#include <string>

#include "ui/graphics/font.h"

namespace ui {

// The installed family to draw name with: the name itself when installed, else a
// metric-compatible or look-alike face of the same kind (sans, serif, fixed pitch).
std::string ResolveFontFamily(const std::string& name, TFontPitch pitch);

// True when fontconfig knows a family of exactly this name (letter case ignored).
bool IsFontFamilyInstalled(const std::string& family);

}  // namespace ui
