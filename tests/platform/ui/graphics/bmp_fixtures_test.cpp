// BMP files written by outside tools decode to the pixels of their reference PNGs,
// keep their palettes, and survive a write-and-read round trip unchanged.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "bmp_test_support.h"
#include "rtl/classes.h"
#include "ui/graphics/bitmap.h"

namespace ui {
namespace {

// Gives the pixel format and palette size each file must load with; formats without a palette
// expect 0 entries.
struct Fixture {
  const char* name;
  TPixelFormat format;
  size_t paletteEntries;
  bool exactOriginal;  // decodes exactly to gradient37x23.png
};

// This table must list exactly the .bmp files in the folder. Only the 24- and 32-bit entries are
// marked to match the source gradient exactly.
const Fixture kFixtures[] = {
    {"a_1bit_os2", pf1bit, 2, false},
    {"a_1bit_v3", pf1bit, 2, false},
    {"a_4bit_os2", pf4bit, 16, false},
    {"a_4bit_rle4_v3_gimp", pf4bit, 16, false},
    {"a_4bit_rle4_v5_gimp", pf4bit, 16, false},
    {"a_4bit_v3", pf4bit, 16, false},
    {"a_4bit_v3_gimp", pf4bit, 16, false},
    {"a_8bit_gray_v3_pillow", pf8bit, 256, false},
    {"a_8bit_os2", pf8bit, 256, false},
    {"a_8bit_rle8_v3", pf8bit, 256, false},
    {"a_8bit_rle8_v3_gimp", pf8bit, 256, false},
    {"a_8bit_v3", pf8bit, 256, false},
    {"a_8bit_v3_gimp", pf8bit, 256, false},
    {"a_16bit_rgb555_v4", pf16bit, 0, false},
    {"a_16bit_rgb555_v5", pf16bit, 0, false},
    {"a_16bit_rgb555_v5_gimp", pf16bit, 0, false},
    {"a_16bit_rgb565_v3adobe_gimp", pf16bit, 0, false},
    {"a_16bit_rgb565_v5", pf16bit, 0, false},
    {"a_24bit_os2", pf24bit, 0, true},
    {"a_24bit_topdown_v3", pf24bit, 0, true},
    {"a_24bit_v3", pf24bit, 0, true},
    {"a_24bit_v4", pf24bit, 0, true},
    {"a_24bit_v5", pf24bit, 0, true},
    {"a_32bit_bgra_v3_pillow", pf32bit, 0, true},
    {"a_32bit_bgra_v5", pf32bit, 0, true},
};

// Test names and failure messages show the file's name.
void PrintTo(const Fixture& f, std::ostream* os) { *os << f.name; }

std::string BmpPath(const std::string& name) { return test::BmpDir() + "/" + name + ".bmp"; }

class BmpFixtureFile : public ::testing::TestWithParam<Fixture> {};

// Each file must decode to 37 x 23 and lie within one unit per channel of its own reference PNG.
// MaxChannelDifference returns -1 on a size mismatch, so the lower bound catches a wrong size.
// Exact files must also match the gradient with zero difference. Their corner colours check row
// order, which matters for the top-down file.
TEST_P(BmpFixtureFile, DecodesToTheReferencePixels) {
  const Fixture& f = GetParam();
  TBitmap bitmap;
  bitmap.LoadFromFile(BmpPath(f.name));
  EXPECT_EQ(bitmap.GetWidth(), 37);
  EXPECT_EQ(bitmap.GetHeight(), 23);
  cairo_surface_t* reference = test::LoadPng(test::BmpDir() + "/decoded/" + f.name + ".png");
  ASSERT_NE(reference, nullptr);
  int difference = test::MaxChannelDifference(bitmap, reference);
  EXPECT_GE(difference, 0);
  EXPECT_LE(difference, 1);
  cairo_surface_destroy(reference);
  if (f.exactOriginal) {
    cairo_surface_t* original = test::LoadPng(test::BmpDir() + "/gradient37x23.png");
    ASSERT_NE(original, nullptr);
    EXPECT_EQ(test::MaxChannelDifference(bitmap, original), 0);
    cairo_surface_destroy(original);
    // Orientation markers: magenta top-left, white bottom-right.
    EXPECT_EQ(bitmap.GetPixel(0, 0), clFuchsia);
    EXPECT_EQ(bitmap.GetPixel(36, 22), clWhite);
  }
}

// The loaded pixel format follows the file's bit depth, and the palette keeps the file's entry
// count.
TEST_P(BmpFixtureFile, KeepsPixelFormatAndPalette) {
  const Fixture& f = GetParam();
  TBitmap bitmap;
  bitmap.LoadFromFile(BmpPath(f.name));
  EXPECT_EQ(bitmap.GetPixelFormat(), f.format);
  EXPECT_EQ(bitmap.GetPalette().size(), f.paletteEntries);
}

// Whatever the source depth, saving writes an 8-bit file when a palette is present and 24 bits
// otherwise. Each file has the 14-byte file header and a 40-byte info header. Offset 2 holds the
// total size and offset 46 the palette count. Offset 10 is where the pixels start: 54 plus 4 bytes
// per entry, so 16 entries give 118.
TEST_P(BmpFixtureFile, WriteAndReadBackIsLossless) {
  const Fixture& f = GetParam();
  TBitmap original;
  original.LoadFromFile(BmpPath(f.name));
  rtl::TMemoryStream stream;
  original.SaveToStream(stream);
  const std::vector<uint8_t>& bytes = stream.Data();
  ASSERT_GE(bytes.size(), 54u);
  EXPECT_EQ(bytes[0], 'B');
  EXPECT_EQ(bytes[1], 'M');
  EXPECT_EQ(test::Le32(bytes, 2), bytes.size());
  EXPECT_EQ(test::Le32(bytes, 14), 40u);
  bool paletted = f.paletteEntries > 0;
  EXPECT_EQ(test::Le16(bytes, 28), paletted ? 8 : 24);
  EXPECT_EQ(test::Le32(bytes, 46), f.paletteEntries);
  EXPECT_EQ(test::Le32(bytes, 10), 54 + 4 * f.paletteEntries);

  // Reading back must consume the whole stream and give the same size, the same RGB pixels with
  // alpha ignored, and the same palette.
  stream.SetPosition(0);
  TBitmap copy;
  copy.LoadFromStream(stream);
  EXPECT_EQ(stream.Position(), static_cast<int64_t>(bytes.size()));
  EXPECT_EQ(copy.GetWidth(), original.GetWidth());
  EXPECT_EQ(copy.GetHeight(), original.GetHeight());
  EXPECT_EQ(test::RgbPixels(copy), test::RgbPixels(original));
  EXPECT_EQ(copy.GetPalette(), original.GetPalette());
}

// Instances are named after the fixture files; these names hold only letters, digits and
// underscores, as gtest names require.
INSTANTIATE_TEST_SUITE_P(Fixtures, BmpFixtureFile, ::testing::ValuesIn(kFixtures),
                         [](const ::testing::TestParamInfo<Fixture>& info) { return std::string(info.param.name); });

// A file added without a table entry, or an entry without its file, makes the two sets differ.
TEST(BmpFixtures, EveryFileInTheFolderIsCovered) {
  std::set<std::string> listed;
  for (const Fixture& f : kFixtures) listed.insert(std::string(f.name) + ".bmp");
  std::set<std::string> present;
  for (const auto& entry : std::filesystem::directory_iterator(test::BmpDir()))
    if (entry.path().extension() == ".bmp") present.insert(entry.path().filename().string());
  EXPECT_EQ(present, listed);
}

// RLE-compressed and OS/2-header files must give the same RGB pixels and palette as their plain
// counterparts, so the container format alone differs.
TEST(BmpFixtures, CompressedAndOs2FilesMatchTheirUncompressedTwins) {
  const std::pair<const char*, const char*> twins[] = {
      {"a_4bit_rle4_v3_gimp", "a_4bit_v3_gimp"}, {"a_4bit_rle4_v5_gimp", "a_4bit_v3_gimp"},
      {"a_8bit_rle8_v3_gimp", "a_8bit_v3_gimp"}, {"a_8bit_rle8_v3", "a_8bit_v3"},
      {"a_1bit_os2", "a_1bit_v3"},               {"a_4bit_os2", "a_4bit_v3"},
      {"a_8bit_os2", "a_8bit_v3"},
  };
  for (const auto& [a, b] : twins) {
    SCOPED_TRACE(std::string(a) + " vs " + b);
    TBitmap x, y;
    x.LoadFromFile(BmpPath(a));
    y.LoadFromFile(BmpPath(b));
    EXPECT_EQ(test::RgbPixels(x), test::RgbPixels(y));
    EXPECT_EQ(x.GetPalette(), y.GetPalette());
  }
}

// Entry i of the grey file's palette must be RGB(i, i, i) for all 256 entries.
TEST(BmpFixtures, GreyPaletteIsARamp) {
  TBitmap b;
  b.LoadFromFile(BmpPath("a_8bit_gray_v3_pillow"));
  ASSERT_EQ(b.GetPalette().size(), 256u);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(b.GetPalette()[static_cast<size_t>(i)], RGB(i, i, i));
}

}  // namespace
}  // namespace ui
