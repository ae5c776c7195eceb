// The binary "Data" property through which forms store bitmaps (a speed button's
// Glyph) and pictures: its layout, reading it back, and damaged data.
#include <gtest/gtest.h>

#include "bmp_test_support.h"
#include "rtl/classes.h"
#include "ui/graphics/graphics_errors.h"
#include "ui/graphics/picture.h"
#include "ui/streaming/filer.h"

namespace ui {
namespace {

// Catches what an object declares, as the form reader and writer would see it.
class CapturingFiler : public TFiler {
 public:
  // Plain properties are ignored; only the binary property's name, handlers and has-data flag are
  // kept.
  void DefineProperty(const std::string&, const TReaderProc&, const TWriterProc&, bool) override {}
  void DefineBinaryProperty(const std::string& n, const TStreamProc& r, const TStreamProc& w, bool has) override {
    name = n;
    read = r;
    write = w;
    hasData = has;
  }
  std::string name;
  TStreamProc read, write;
  bool hasData = false;
};

// Runs the object's write handler into a memory stream. An object that declares no write handler
// yields no bytes.
std::vector<uint8_t> Written(rtl::TObject& obj) {
  CapturingFiler f;
  dynamic_cast<TPersistent&>(obj).DefineProperties(f);
  rtl::TMemoryStream s;
  if (f.write) f.write(s);
  return s.Data();
}

TEST(FormData, BitmapIsItsSizeThenItsFileImage) {
  TBitmap b(3, 2);
  b.SetPixel(2, 1, clNavy);
  CapturingFiler f;
  b.DefineProperties(f);
  EXPECT_EQ(f.name, "Data");
  EXPECT_TRUE(f.hasData);
  std::vector<uint8_t> data = Written(b);
  ASSERT_GT(data.size(), 4u);
  // The first 4 bytes are a little-endian count of the bytes that follow, and those bytes are a
  // bitmap file image starting with BM.
  EXPECT_EQ(test::Le32(data, 0), data.size() - 4);
  EXPECT_EQ(data[4], 'B');
  EXPECT_EQ(data[5], 'M');

  TBitmap copy;
  CapturingFiler r;
  copy.DefineProperties(r);
  EXPECT_FALSE(r.hasData);  // an empty bitmap stores nothing
  rtl::TMemoryStream in;
  in.WriteBuffer(data.data(), static_cast<int64_t>(data.size()));
  in.SetPosition(0);
  // Reading the captured bytes back into the empty bitmap restores its width and pixels.
  r.read(in);
  EXPECT_EQ(copy.GetWidth(), 3);
  EXPECT_EQ(copy.GetPixel(2, 1), clNavy);
}

TEST(FormData, PictureIsTheClassNameThenTheGraphic) {
  TPicture p;
  p.GetBitmap().SetSize(2, 2);
  p.GetBitmap().SetPixel(0, 0, clTeal);
  std::vector<uint8_t> data = Written(p);
  ASSERT_GT(data.size(), 12u);
  // The class name is length-prefixed: byte 7 then the 7 letters, 8 bytes in all. A 4-byte length
  // at offset 8 counts the rest, so 8 + 4 = 12 header bytes.
  EXPECT_EQ(std::string(data.begin(), data.begin() + 8), "\x07TBitmap");
  EXPECT_EQ(test::Le32(data, 8), data.size() - 12);

  TPicture q;
  int changes = 0;
  q.OnChange = [&](rtl::TObject*) { ++changes; };
  CapturingFiler f;
  q.DefineProperties(f);
  EXPECT_FALSE(f.hasData);
  rtl::TMemoryStream in;
  in.WriteBuffer(data.data(), static_cast<int64_t>(data.size()));
  in.SetPosition(0);
  f.read(in);
  // Reading a picture fires OnChange exactly once.
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(q.GetBitmap().GetPixel(0, 0), clTeal);
}

TEST(FormData, DamagedOrForeignDataRaisesAndKeepsThePicture) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* message;
  };
  // The length claims 100 bytes, but only 2 follow.
  std::vector<uint8_t> tooLong = {7, 'T', 'B', 'i', 't', 'm', 'a', 'p', 100, 0, 0, 0, 'B', 'M'};
  std::vector<uint8_t> icon = {5, 'T', 'I', 'c', 'o', 'n', 0, 0, 0, 0};
  // The length is honest at 4, but BM followed by 1, 2 is no valid image.
  std::vector<uint8_t> garbage = {7, 'T', 'B', 'i', 't', 'm', 'a', 'p', 4, 0, 0, 0, 'B', 'M', 1, 2};
  const Case cases[] = {
      {"size past the data", tooLong, "Bitmap image is not valid"},
      {"unknown graphic class", icon, "Unknown picture format (TIcon)"},
      {"not a bitmap inside", garbage, "Bitmap image is not valid"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TPicture p;
    p.GetBitmap().SetSize(4, 4);
    CapturingFiler f;
    p.DefineProperties(f);
    rtl::TMemoryStream in;
    in.WriteBuffer(c.bytes.data(), static_cast<int64_t>(c.bytes.size()));
    in.SetPosition(0);
    try {
      f.read(in);
      ADD_FAILURE() << "no exception";
    } catch (const EInvalidGraphic& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
    // After each failure the picture still has its 4 x 4 bitmap.
    EXPECT_EQ(p.GetWidth(), 4);
  }
}

}  // namespace
}  // namespace ui
