// Palette calls on a true-colour screen: remembered per canvas, never needed.
#include "ui/controls/palette.h"

#include <map>

namespace ui {

namespace {
std::map<const TCanvas*, HPALETTE>& Selected() {
  static std::map<const TCanvas*, HPALETTE> selected;
  return selected;
}
}  // namespace

HPALETTE SelectPalette(TCanvas& canvas, HPALETTE palette, bool) {
  auto& sel = Selected();
  HPALETTE old = nullptr;
  if (auto it = sel.find(&canvas); it != sel.end()) old = it->second;
  if (palette) {
    sel[&canvas] = palette;
  } else {
    sel.erase(&canvas);
  }
  return old;
}

unsigned RealizePalette(TCanvas&) { return 0; }

}  // namespace ui
