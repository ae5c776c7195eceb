// The package's resources: string table entries by number and bitmaps by name, as
// the navigator (hints 59008-59015, glyphs DAODATAFIRST ... DAODATACANCEL) and the
// designer's palette (TDAODATA ... TDAOLOOKUPCOMBOBOX, one for each component class)
// use them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korvane {

// Navigator hint strings, one per button kind in kind order.
inline constexpr int kSDAODataFirstHint = 59008;
inline constexpr int kSDAODataLastHintResource = 59015;

// The text of a string resource; empty for a number the package does not hold.
std::string LoadResString(int Ident);

// A bitmap resource as the bytes of a Windows BMP file; empty for an unknown name.
// Names are matched without regard to letter case, as resource names are.
std::vector<uint8_t> LoadResBitmap(std::string_view Name);

}  // namespace korvane
