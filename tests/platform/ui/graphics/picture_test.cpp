// TPicture: owning a graphic, forwarding its changes, loading by file name.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "bmp_test_support.h"
#include "ui/graphics/canvas.h"
#include "ui/graphics/graphics_errors.h"
#include "ui/graphics/picture.h"

namespace ui {
namespace {

// Each change of the owned graphic reaches OnChange with the picture as sender: creating the
// bitmap makes 1, SetSize and FillRect bring it to 3, and dropping the graphic makes 4 and gives
// width 0.
TEST(Picture, ChangesOfTheGraphicReachOnChange) {
  TPicture p;
  int changes = 0;
  p.OnChange = [&](rtl::TObject* sender) {
    EXPECT_EQ(sender, &p);
    ++changes;
  };
  TBitmap& b = p.GetBitmap();  // creates the bitmap: one change
  EXPECT_EQ(changes, 1);
  b.SetSize(4, 4);
  b.GetCanvas().FillRect(Rect(0, 0, 2, 2));
  EXPECT_EQ(changes, 3);
  EXPECT_EQ(p.GetWidth(), 4);
  p.SetGraphic(nullptr);
  EXPECT_EQ(changes, 4);
  EXPECT_EQ(p.GetGraphic(), nullptr);
  EXPECT_EQ(p.GetWidth(), 0);
}

// Assign gives the picture its own copy; an empty source clears it, and a TFont raises
// EConvertError without touching the held bitmap.
TEST(Picture, AssignCopiesTheGraphic) {
  TPicture a, b;
  a.GetBitmap().SetSize(2, 3);
  a.GetBitmap().SetPixel(1, 2, clLime);
  b.Assign(a);
  ASSERT_NE(b.GetGraphic(), nullptr);
  EXPECT_NE(b.GetGraphic(), a.GetGraphic());
  EXPECT_EQ(b.GetBitmap().GetPixel(1, 2), clLime);
  TPicture empty;
  b.Assign(empty);
  EXPECT_EQ(b.GetGraphic(), nullptr);
  b.Assign(a.GetBitmap());  // a graphic: the picture holds a copy
  EXPECT_EQ(b.GetBitmap().GetPixel(1, 2), clLime);
  TFont font;
  try {
    b.Assign(font);
    ADD_FAILURE() << "no exception";
  } catch (const rtl::EConvertError& e) {
    EXPECT_EQ(e.Message(), "Cannot assign a TFont to a TPicture");
  }
  EXPECT_EQ(b.GetBitmap().GetPixel(1, 2), clLime);
}

// A .bmp file fires one change; another extension is refused by its extension before anything
// else, so the picture keeps the 37-pixel bitmap.
TEST(Picture, LoadsBitmapFilesAndRejectsOtherExtensions) {
  TPicture p;
  int changes = 0;
  p.OnChange = [&](rtl::TObject*) { ++changes; };
  p.LoadFromFile(test::BmpDir() + "/a_24bit_v3.bmp");
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(p.GetWidth(), 37);
  try {
    p.LoadFromFile(test::BmpDir() + "/gradient37x23.png");
    ADD_FAILURE() << "no exception";
  } catch (const EInvalidGraphic& e) {
    EXPECT_EQ(e.Message(), "Unknown picture file extension (.png)");
  }
  EXPECT_EQ(p.GetWidth(), 37);  // the picture is unchanged
}

// The file starts with the BMP signature "BM" but the rest does not decode; the failed load keeps
// the 5 x 5 bitmap, and a file that does not exist raises EFOpenError instead.
TEST(Picture, DamagedFileLeavesThePictureAsItWas) {
  std::string path = (std::filesystem::temp_directory_path() / "korvane_damaged_picture.bmp").string();
  {
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("BM not really a bitmap", f);
    std::fclose(f);
  }
  TPicture p;
  p.GetBitmap().SetSize(5, 5);
  EXPECT_THROW(p.LoadFromFile(path), EInvalidGraphic);
  EXPECT_EQ(p.GetWidth(), 5);
  EXPECT_THROW(p.LoadFromFile(path + ".missing.bmp"), rtl::EFOpenError);
  std::remove(path.c_str());
}

// A bitmap saved to a file and loaded into a second picture keeps its pixels.
TEST(Picture, SavesAndReloadsThroughAFile) {
  std::string path = (std::filesystem::temp_directory_path() / "korvane_picture_roundtrip.bmp").string();
  TPicture p;
  p.GetBitmap().SetSize(6, 2);
  p.GetBitmap().SetPixel(5, 1, clFuchsia);
  p.SaveToFile(path);
  TPicture q;
  q.LoadFromFile(path);
  EXPECT_EQ(q.GetBitmap().GetPixel(5, 1), clFuchsia);
  std::remove(path.c_str());
}

}  // namespace
}  // namespace ui
