// The palette bitmaps: one 24 x 24, 4-bit picture for each component class, read
// back with the platform's BMP reader; and the navigator glyphs beside them.
#include <gtest/gtest.h>

#include <set>

#include "resources/PackageResources.h"
#include "ui/graphics/bmp_codec.h"

namespace korvane::test {
namespace {

const char* const kPaletteNames[] = {
    "TDAODATA",     "TDAOWORKSPACE",  "TDAOCHECKBOX",   "TDAOEDIT",      "TDAOLABEL",         "TDAOMEMO",
    "TDAOIMAGE",    "TDAOPANEL",      "TDAOLISTBOX",    "TDAOCOMBOBOX",  "TDAORADIOGROUP",    "TDAORICHEDIT",
    "TDAOCALENDAR", "TDAOGRID",       "TDAOLOOKUPLISTBOX", "TDAOLOOKUPCOMBOBOX",
};

TEST(PaletteBitmaps, EachIsA24By24SixteenColourPicture) {
  std::set<std::vector<uint32_t>> pictures;
  for (const char* name : kPaletteNames) {
    std::vector<uint8_t> bytes = LoadResBitmap(name);
    ASSERT_FALSE(bytes.empty()) << name;
    ui::TBmpImage image = ui::DecodeBmp(bytes.data(), bytes.size());
    EXPECT_EQ(image.width, 24) << name;
    EXPECT_EQ(image.height, 24) << name;
    EXPECT_EQ(image.bitsPerPixel, 4) << name;
    EXPECT_EQ(image.palette.size(), 16u) << name;
    EXPECT_EQ(image.bytesUsed, bytes.size()) << name;
    // The background the palette treats as transparent: olive, bottom-left.
    EXPECT_EQ(image.pixels[23 * 24], 0xFF808000u) << name;
    size_t drawn = 0;
    for (uint32_t p : image.pixels) drawn += p != 0xFF808000u;
    EXPECT_GE(drawn, 60u) << name << " draws a picture";
    pictures.insert(image.pixels);
  }
  EXPECT_EQ(pictures.size(), std::size(kPaletteNames)) << "every class has a picture of its own";
}

TEST(PaletteBitmaps, NamesMatchInAnyLetterCase) {
  EXPECT_EQ(LoadResBitmap("tdaoLookupComboBox"), LoadResBitmap("TDAOLOOKUPCOMBOBOX"));
  for (const char* unknown : {"TDAOCOLUMNS", "TDAODAT", "TDAODATAX", "", "TDAOLOOKUPCONTROL"}) {
    EXPECT_TRUE(LoadResBitmap(unknown).empty()) << unknown;
  }
  // The navigator's glyphs are still served beside them, at their own size.
  ui::TBmpImage glyph = ui::DecodeBmp(LoadResBitmap("DAODATANEXT").data(), LoadResBitmap("DAODATANEXT").size());
  EXPECT_EQ(glyph.width, 16);
  EXPECT_EQ(glyph.bitsPerPixel, 4);
}

}  // namespace
}  // namespace korvane::test
