// Text layout with Pango for the platform's fonts: layouts and font descriptions for
// drawing, and the context they share. The metrics (text_metrics.h) use the same
// context with fixed font options (96 pixels per inch, hinted metrics), so a width
// measured anywhere equals the width drawn.
#pragma once

#include <pango/pangocairo.h>

#include <string_view>

#include "ui/graphics/font.h"
#include "ui/graphics/text_metrics.h"

namespace ui {

// A new Pango layout of text in font, one paragraph, no wrapping; unref it after use.
PangoLayout* CreateTextLayout(const TFont& font, std::string_view text);

// A new Pango font description for font; free it after use.
PangoFontDescription* CreateFontDescription(const TFont& font);

// The shared Pango context (owned by the library; do not unref).
PangoContext* SharedTextContext();

}  // namespace ui
