// Damaged and hostile BMP input: every case raises EInvalidGraphic "Bitmap image is
// not valid", allocates nothing absurd, and leaves the bitmap and the stream as they
// were.
#include <gtest/gtest.h>

#include <functional>

#include "bmp_test_support.h"
#include "rtl/classes.h"
#include "ui/graphics/bitmap.h"
#include "ui/graphics/bmp_codec.h"
#include "ui/graphics/graphics_errors.h"

namespace ui {
namespace {

using Bytes = std::vector<uint8_t>;

void Set16(Bytes& d, size_t off, uint32_t v) {
  d[off] = static_cast<uint8_t>(v);
  d[off + 1] = static_cast<uint8_t>(v >> 8);
}
void Set32(Bytes& d, size_t off, uint32_t v) {
  Set16(d, off, v & 0xFFFF);
  Set16(d, off + 2, v >> 16);
}

// A valid 5 x 3 24-bit file and a valid 4 x 2 8-bit file with a 2-entry palette.
Bytes TrueColourFile() {
  std::vector<uint32_t> px(15, 0xFF336699u);
  return EncodeBmp(5, 3, px.data(), 5);
}
Bytes PalettedFile() {
  std::vector<uint32_t> px = {0xFF000000u, 0xFFFFFFFFu, 0xFF000000u, 0xFFFFFFFFu,
                              0xFFFFFFFFu, 0xFF000000u, 0xFFFFFFFFu, 0xFF000000u};
  return EncodeBmp(4, 2, px.data(), 4, {clBlack, clWhite});
}
// An RLE8 file of 4 x 2 pixels: the stream bytes follow the palette.
Bytes RleFile(const Bytes& stream) {
  Bytes d = PalettedFile();
  Set32(d, 30, 1);  // BI_RLE8
  d.resize(test::Le32(d, 10));
  d.insert(d.end(), stream.begin(), stream.end());
  Set32(d, 2, static_cast<uint32_t>(d.size()));
  return d;
}

struct Case {
  const char* what;
  std::function<Bytes()> make;
  const char* reason;  // expected cause, as the decoder states it
};

const Case kCases[] = {
    {"header cut after 10 bytes", [] { Bytes d = TrueColourFile(); d.resize(10); return d; }, "file header truncated"},
    {"info header cut short", [] { Bytes d = TrueColourFile(); d.resize(30); return d; }, "header truncated"},
    {"no BM signature", [] { Bytes d = TrueColourFile(); d[0] = 'P'; return d; }, "not a BMP file (no BM signature)"},
    {"unknown header size", [] { Bytes d = TrueColourFile(); Set32(d, 14, 7); return d; }, "unknown header size 7"},
    {"pixel data cut short", [] { Bytes d = TrueColourFile(); d.resize(d.size() - 20); return d; }, "pixel data truncated"},
    {"pixel data missing", [] { Bytes d = TrueColourFile(); d.resize(54); return d; }, "pixel data missing"},
    {"zero width", [] { Bytes d = TrueColourFile(); Set32(d, 18, 0); return d; }, "width is not positive"},
    {"negative width", [] { Bytes d = TrueColourFile(); Set32(d, 18, static_cast<uint32_t>(-5)); return d; }, "width is not positive"},
    {"zero height", [] { Bytes d = TrueColourFile(); Set32(d, 22, 0); return d; }, "height is zero"},
    {"huge width", [] { Bytes d = TrueColourFile(); Set32(d, 18, 100000); return d; }, "image too large (100000 x 3)"},
    {"huge area", [] { Bytes d = TrueColourFile(); Set32(d, 18, 30000); Set32(d, 22, 30000); return d; }, "image too large (30000 x 30000)"},
    {"most negative height", [] { Bytes d = TrueColourFile(); Set32(d, 22, 0x80000000u); return d; }, "image too large (5 x 2147483648)"},
    {"large size claimed by a small file", [] { Bytes d = TrueColourFile(); Set32(d, 18, 4000); Set32(d, 22, 4000); return d; }, "pixel data truncated"},
    {"bit depth 3", [] { Bytes d = TrueColourFile(); Set16(d, 28, 3); return d; }, "unsupported bit depth 3"},
    {"bit depth 0", [] { Bytes d = TrueColourFile(); Set16(d, 28, 0); return d; }, "unsupported bit depth 0"},
    {"bit depth 64", [] { Bytes d = TrueColourFile(); Set16(d, 28, 64); return d; }, "unsupported bit depth 64"},
    {"unknown compression", [] { Bytes d = TrueColourFile(); Set32(d, 30, 9); return d; }, "unsupported compression 9"},
    {"embedded JPEG", [] { Bytes d = TrueColourFile(); Set32(d, 30, 4); return d; }, "unsupported compression 4"},
    {"RLE8 on 24 bits", [] { Bytes d = TrueColourFile(); Set32(d, 30, 1); return d; }, "RLE8 needs 8 bits per pixel"},
    {"RLE4 on 8 bits", [] { Bytes d = PalettedFile(); Set32(d, 30, 2); return d; }, "RLE4 needs 4 bits per pixel"},
    {"bit fields on 24 bits", [] { Bytes d = TrueColourFile(); Set32(d, 30, 3); return d; }, "bit fields need 16 or 32 bits per pixel"},
    {"bit-field masks missing", [] {
       Bytes d = TrueColourFile(); Set16(d, 28, 32); Set32(d, 30, 3); d.resize(60); return d; }, "colour masks truncated"},
    {"bit-field masks all zero", [] {
       Bytes d = TrueColourFile(); Set16(d, 28, 32); Set32(d, 30, 3);
       Set32(d, 54, 0); Set32(d, 58, 0); Set32(d, 62, 0); return d; }, "colour masks are empty"},
    {"colour table missing", [] { Bytes d = PalettedFile(); d.resize(54); return d; }, "colour table missing"},
    {"RLE stream ends mid-image", [] { return RleFile({4, 1}); }, "RLE data truncated"},
    {"RLE absolute run past the end", [] { return RleFile({0, 4, 1, 0}); }, "RLE data truncated"},
    {"RLE delta cut short", [] { return RleFile({0, 2, 1}); }, "RLE data truncated"},
    // A 64-byte RLE8 file that ends its stream at once but declares 8192 x 8192, and
    // the same within the cap.
    {"RLE8 of 64 bytes claiming 8192 x 8192", [] {
       Bytes d = RleFile({0, 1}); d.resize(64); Set32(d, 2, 64); Set32(d, 18, 8192); Set32(d, 22, 8192); return d; },
     "image too large (8192 x 8192)"},
    {"RLE8 claiming more than its data fills", [] {
       Bytes d = RleFile({0, 1}); Set32(d, 18, 4000); Set32(d, 22, 4000); return d; },
     "image larger than its data can fill (4000 x 4000)"},
    {"RLE4 claiming more than its data fills", [] {
       Bytes d = RleFile({0, 1}); Set16(d, 28, 4); Set32(d, 30, 2); Set32(d, 18, 300); Set32(d, 22, 300); return d; },
     "image larger than its data can fill (300 x 300)"},
    // Beyond what a picture in a form's field needs, whatever the file holds.
    {"picture past the cap", [] { Bytes d = TrueColourFile(); Set32(d, 18, 5000); Set32(d, 22, 4000); return d; },
     "image too large (5000 x 4000)"},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

class MalformedBmp : public ::testing::TestWithParam<Case> {};

TEST_P(MalformedBmp, RaisesAClearErrorAndChangesNothing) {
  const Case& c = GetParam();
  Bytes bytes = c.make();
  try {
    DecodeBmp(bytes.data(), bytes.size());
    ADD_FAILURE() << "decoded without error";
  } catch (const EInvalidGraphic& e) {
    EXPECT_EQ(e.Message(), "Bitmap image is not valid");
    EXPECT_EQ(e.Reason(), c.reason);
    EXPECT_STREQ(e.ClassName(), "EInvalidGraphic");
  }

  // Through TBitmap: the bitmap keeps its picture, the stream its position.
  TBitmap bitmap(2, 2);
  bitmap.SetPixel(1, 1, clRed);
  int changes = 0;
  bitmap.OnChange = [&](rtl::TObject*) { ++changes; };
  rtl::TMemoryStream stream;
  uint8_t prefix[3] = {1, 2, 3};
  stream.WriteBuffer(prefix, 3);
  stream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
  stream.SetPosition(3);
  EXPECT_THROW(bitmap.LoadFromStream(stream), EInvalidGraphic);
  EXPECT_EQ(stream.Position(), 3);
  EXPECT_EQ(bitmap.GetWidth(), 2);
  EXPECT_EQ(bitmap.GetPixel(1, 1), clRed);
  EXPECT_EQ(changes, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, MalformedBmp, ::testing::ValuesIn(kCases), [](const ::testing::TestParamInfo<Case>& info) {
  std::string name;
  for (const char* p = info.param.what; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return name;
});

TEST(MalformedBmp, EveryTruncationOfAFixtureFailsCleanlyOrDecodes) {
  // Cutting a real file anywhere must never crash: before the pixels it is an
  // error; RLE files fail wherever the stream is cut before its end marker.
  for (const char* name : {"a_8bit_rle8_v3", "a_4bit_rle4_v5_gimp", "a_16bit_rgb565_v3adobe_gimp", "a_1bit_os2"}) {
    Bytes full = test::ReadFileBytes(test::BmpDir() + "/" + name + ".bmp");
    ASSERT_FALSE(full.empty()) << name;
    for (size_t n = 0; n < full.size(); ++n) {
      try {
        TBmpImage img = DecodeBmp(full.data(), n);
        // Only a cut of the last row's padding or trailing markers may still decode.
        EXPECT_GE(n, full.size() - 4) << name << " cut at " << n;
      } catch (const EInvalidGraphic& e) {
        EXPECT_EQ(e.Message(), "Bitmap image is not valid");
      }
    }
  }
}

TEST(MalformedBmp, RlePixelsPastTheEdgeAreDroppedNotWrapped) {
  // Row 0 (bottom): a run of 6 pixels of index 1 in a 4-pixel row, then end of line;
  // row 1: end of bitmap at once.
  Bytes d = RleFile({6, 1, 0, 0, 0, 1});
  TBmpImage img = DecodeBmp(d.data(), d.size());
  ASSERT_EQ(img.width, 4);
  for (int x = 0; x < 4; ++x) {
    EXPECT_EQ(img.pixels[4 + x], 0xFFFFFFFFu) << x;  // bottom row: index 1, white
    EXPECT_EQ(img.pixels[x], 0xFF000000u) << x;      // top row untouched: index 0
  }
}

TEST(MalformedBmp, RleDeltaBeyondTheImageEndsIt) {
  Bytes d = RleFile({2, 1, 0, 2, 200, 200, 3, 1});
  TBmpImage img = DecodeBmp(d.data(), d.size());
  EXPECT_EQ(img.pixels[4], 0xFFFFFFFFu);
  EXPECT_EQ(img.pixels[6], 0xFF000000u);
}

TEST(MalformedBmp, RleDataBoundsTheDeclaredSize) {
  // A small picture may leave its rest to the end marker; a larger one needs data in
  // proportion (a byte covers at most 128 pixels).
  struct Size {
    int width, height;
    size_t streamBytes;  // end-of-line pairs before the end marker
    bool decodes;
  };
  for (const Size& s : {Size{256, 256, 0, true}, Size{257, 256, 0, false}, Size{1024, 1024, 8190, true},
                        Size{1024, 1024, 8000, false}}) {
    Bytes stream(s.streamBytes, 0);
    stream.insert(stream.end(), {0, 1});
    Bytes d = RleFile(stream);
    Set32(d, 18, static_cast<uint32_t>(s.width));
    Set32(d, 22, static_cast<uint32_t>(s.height));
    SCOPED_TRACE(std::to_string(s.width) + " x " + std::to_string(s.height) + " with " + std::to_string(stream.size()));
    if (s.decodes) {
      TBmpImage img = DecodeBmp(d.data(), d.size());
      EXPECT_EQ(img.pixels.size(), static_cast<size_t>(s.width) * static_cast<size_t>(s.height));
    } else {
      EXPECT_THROW(DecodeBmp(d.data(), d.size()), EInvalidGraphic);
    }
  }
}

TEST(MalformedBmp, IndexesPastThePaletteShowBlack) {
  Bytes d = PalettedFile();
  d[test::Le32(d, 10)] = 200;  // first stored pixel: bottom-left
  TBmpImage img = DecodeBmp(d.data(), d.size());
  EXPECT_EQ(img.pixels[4], 0xFF000000u);
}

TEST(MalformedBmp, EmptyStreamGivesAnEmptyBitmap) {
  TBitmap b(3, 3);
  rtl::TMemoryStream empty;
  b.LoadFromStream(empty);
  EXPECT_TRUE(b.GetEmpty());
}

}  // namespace
}  // namespace ui
