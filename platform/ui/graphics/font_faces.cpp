// Typeface mapping: classic desktop face names to installed families.
#include "ui/graphics/font_faces.h"

#include <fontconfig/fontconfig.h>
#include <strings.h>

#include <map>
#include <utility>
#include <vector>

namespace ui {
namespace {

enum class FaceKind { Sans, Serif, Fixed };

// Each list ends with a generic fontconfig name, and the function returns a reference to a static
// vector that lives for the whole program.
const std::vector<std::string>& Candidates(FaceKind kind) {
  // Liberation faces share the metrics of the classic Arial, Times New Roman and
  // Courier New, so text laid out for those keeps its width.
  static const std::vector<std::string> sans = {"Liberation Sans", "DejaVu Sans", "Sans"};
  static const std::vector<std::string> serif = {"Liberation Serif", "DejaVu Serif", "Serif"};
  static const std::vector<std::string> fixed = {"Liberation Mono", "DejaVu Sans Mono", "Monospace"};
  switch (kind) {
    case FaceKind::Serif: return serif;
    case FaceKind::Fixed: return fixed;
    // Sans, and any value outside the enumeration, leaves the switch and gets the sans list.
    case FaceKind::Sans: break;
  }
  return sans;
}

// Classic face names that are rarely installed, and which kind of face stands in.
bool KnownAlias(const std::string& name, FaceKind& kind) {
  // The names are matched without regard to letter case by strcasecmp, and the first matching
  // entry decides the kind.
  static const std::pair<const char*, FaceKind> kAliases[] = {
      {"MS Sans Serif", FaceKind::Sans},    {"Microsoft Sans Serif", FaceKind::Sans},
      {"Arial", FaceKind::Sans},            {"Helvetica", FaceKind::Sans},
      {"Tahoma", FaceKind::Sans},           {"Verdana", FaceKind::Sans},
      {"System", FaceKind::Sans},           {"MS Shell Dlg", FaceKind::Sans},
      {"MS Shell Dlg 2", FaceKind::Sans},   {"Small Fonts", FaceKind::Sans},
      {"Times New Roman", FaceKind::Serif}, {"MS Serif", FaceKind::Serif},
      {"Times", FaceKind::Serif},           {"Courier New", FaceKind::Fixed},
      {"Courier", FaceKind::Fixed},         {"Fixedsys", FaceKind::Fixed},
      {"Terminal", FaceKind::Fixed},        {"Lucida Console", FaceKind::Fixed},
  };
  for (const auto& [alias, k] : kAliases) {
    if (strcasecmp(alias, name.c_str()) == 0) {
      // kind is written only on a match; otherwise the caller's starting kind stays as it was.
      kind = k;
      return true;
    }
  }
  return false;
}

}  // namespace

bool IsFontFamilyInstalled(const std::string& family) {
  // Answers are cached per exact string, misses included, so "arial" and "Arial" are each looked
  // up once.
  static std::map<std::string, bool> cache;
  auto it = cache.find(family);
  if (it != cache.end()) return it->second;
  bool found = false;
  // If FcInit fails, found stays false, and that false is cached like any other answer.
  if (FcInit()) {
    FcPattern* pattern = FcPatternCreate();
    // The pattern holds only the family, so FcFontList lists the fonts of that family, and the
    // object set limits each result to its family field.
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
    found = fonts != nullptr && fonts->nfont > 0;
    // The font set, object set and pattern are each destroyed here, so the lookup leaves nothing
    // allocated.
    if (fonts) FcFontSetDestroy(fonts);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
  }
  cache.emplace(family, found);
  return found;
}

std::string ResolveFontFamily(const std::string& name, TFontPitch pitch) {
  static std::map<std::pair<std::string, int>, std::string> cache;
  auto key = std::make_pair(name, static_cast<int>(pitch));
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;

  // The starting kind follows the pitch, and KnownAlias may override it: "Times New Roman" with
  // fpFixed becomes Serif, and "Courier New" with fpDefault becomes Fixed.
  FaceKind kind = pitch == fpFixed ? FaceKind::Fixed : FaceKind::Sans;
  std::string result;
  // An alias is never used as itself, even when installed: "Arial" still maps to the first
  // installed sans candidate. An unknown, uninstalled "Foo" with fpDefault walks Liberation Sans,
  // then DejaVu Sans, then Sans.
  if (!KnownAlias(name, kind) && !name.empty() && IsFontFamilyInstalled(name)) {
    result = name;
  } else {
    for (const std::string& candidate : Candidates(kind)) {
      if (IsFontFamilyInstalled(candidate)) {
        result = candidate;
        break;
      }
    }
    // Generic names always resolve through fontconfig's own aliases.
    if (result.empty()) result = Candidates(kind).back();
  }
  cache.emplace(key, result);
  return result;
}

}  // namespace ui
