// Palettes on a true-colour screen: a palette is a colour table (a bitmap's); selecting
// and realising one are accepted and change nothing, since every colour shows as is.
#pragma once

#include <vector>

#include "ui/graphics/colors.h"

namespace ui {

class TCanvas;

using HPALETTE = const std::vector<TColor>*;

// Selects palette into the canvas; returns the one selected before (null at first).
HPALETTE SelectPalette(TCanvas& canvas, HPALETTE palette, bool forceBackground);
// Maps the selected palette's entries to the screen: none need mapping. Returns 0.
unsigned RealizePalette(TCanvas& canvas);

}  // namespace ui
