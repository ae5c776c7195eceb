// Pango-backed text layout and metrics for TFont.
#include "ui/graphics/text_layout.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>

namespace ui {

PangoContext* SharedTextContext() {
  // One context for the process: everything runs on the user-interface thread.
  static PangoContext* context = [] {
    // Built once, by the first call. The context is never unreffed.
    PangoFontMap* map = pango_cairo_font_map_get_default();
    PangoContext* ctx = pango_font_map_create_context(map);
    pango_cairo_context_set_resolution(ctx, kScreenPixelsPerInch);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    // Whole-pixel advances: widths measured equal widths drawn, at any position.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    pango_cairo_context_set_font_options(ctx, options);
    // The context keeps its own copy of the options, so they can be freed here.
    cairo_font_options_destroy(options);
    return ctx;
  }();
  return context;
}

PangoFontDescription* CreateFontDescription(const TFont& font) {
  PangoFontDescription* desc = pango_font_description_new();
  std::string family = font.FamilyForDrawing();
  pango_font_description_set_family(desc, family.c_str());
  // The absolute size is in device units times PANGO_SCALE (1024), so an em of 13.5 pixels becomes
  // 13824.
  pango_font_description_set_absolute_size(desc, font.PixelEmSize() * PANGO_SCALE);
  TFontStyles style = font.GetStyle();
  pango_font_description_set_weight(desc, style.Contains(fsBold) ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_style(desc, style.Contains(fsItalic) ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  return desc;
}

PangoLayout* CreateTextLayout(const TFont& font, std::string_view text) {
  PangoLayout* layout = pango_layout_new(SharedTextContext());
  PangoFontDescription* desc = CreateFontDescription(font);
  pango_layout_set_font_description(layout, desc);
  // The layout keeps its own copy of the description.
  pango_font_description_free(desc);
  // Line breaks are characters of the line, not layout breaks, as in a single text-out call.
  pango_layout_set_single_paragraph_mode(layout, TRUE);
  TFontStyles style = font.GetStyle();
  if (style.Contains(fsUnderline) || style.Contains(fsStrikeOut)) {
    // Attributes created without a range cover the whole text. The layout holds its own reference
    // to the list, so the list is unreffed here.
    PangoAttrList* attrs = pango_attr_list_new();
    if (style.Contains(fsUnderline)) pango_attr_list_insert(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    if (style.Contains(fsStrikeOut)) pango_attr_list_insert(attrs, pango_attr_strikethrough_new(TRUE));
    pango_layout_set_attributes(layout, attrs);
    pango_attr_list_unref(attrs);
  }
  // The length is passed because a string_view need not end in a null byte.
  pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
  return layout;
}

TSize MeasureText(const TFont& font, std::string_view text) {
  PangoLayout* layout = CreateTextLayout(font, text);
  int w = 0, h = 0;
  pango_layout_get_pixel_size(layout, &w, &h);
  g_object_unref(layout);
  return {w, h};
}

TTextMetric GetFontMetrics(const TFont& font) {
  using Key = std::tuple<std::string, double, uint8_t>;
  // Entries are never removed, so there is one per distinct key. Only two style bits are in the
  // key, so fonts that differ only in other style bits share an entry.
  static std::map<Key, TTextMetric> cache;
  Key key{font.FamilyForDrawing(), font.PixelEmSize(),
          static_cast<uint8_t>(font.GetStyle().Bits() & 0x3u)};
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;

  TTextMetric m;
  // The line box of a layout is exactly what text drawing and TextHeight use.
  PangoLayout* layout = CreateTextLayout(font, "Wg");
  PangoRectangle logical;
  pango_layout_get_pixel_extents(layout, nullptr, &logical);
  m.tmHeight = logical.height;
  // The baseline is in Pango units, and PANGO_PIXELS rounds it to whole pixels. Descent is derived
  // from it, so ascent plus descent equals the height exactly.
  m.tmAscent = PANGO_PIXELS(pango_layout_get_baseline(layout));
  m.tmDescent = m.tmHeight - m.tmAscent;
  // For example, a 17-pixel line at an em of 13.33 pixels gives 17 - 13 = 4. A line shorter than
  // the rounded em gives 0.
  m.tmInternalLeading = std::max(0, m.tmHeight - static_cast<int>(std::lround(std::get<1>(key))));
  m.tmExternalLeading = 0;

  PangoFontDescription* desc = CreateFontDescription(font);
  PangoFont* pf = pango_context_load_font(SharedTextContext(), desc);
  pango_font_description_free(desc);
  // When no font loads, tmAveCharWidth stays 0.
  if (pf) {
    PangoFontMetrics* fm = pango_font_get_metrics(pf, nullptr);
    m.tmAveCharWidth = PANGO_PIXELS(pango_font_metrics_get_approximate_char_width(fm));
    pango_font_metrics_unref(fm);
    g_object_unref(pf);
  }
  int maxWidth = 0;
  // The layout is reused for each printable ASCII character from space to tilde. Characters
  // outside that range are not measured.
  for (char c = 32; c < 127; ++c) {
    char s[2] = {c, 0};
    pango_layout_set_text(layout, s, 1);
    int w = 0, h = 0;
    pango_layout_get_pixel_size(layout, &w, &h);
    maxWidth = std::max(maxWidth, w);
  }
  m.tmMaxCharWidth = maxWidth;
  g_object_unref(layout);
  cache.emplace(key, m);
  return m;
}

}  // namespace ui
