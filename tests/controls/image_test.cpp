// The field-bound image over a real table: every fixture BMP stored through SetPicture,
// saved, reloaded and painted; the chunked load and write; cut, copy, paste and Escape;
// auto display off with Enter; centring with truncating division; the placeholder.
#include <cairo.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BoundControlFixture.h"
#include "ChunkCallLog.h"
#include "controls/DAOImage.h"
#include "controls/DAOUtil.h"
#include "ui/controls/clipboard.h"
#include "ui/controls/window_internal.h"
#include "ui/graphics/bitmap.h"
#include "ui/graphics/canvas.h"
#include "support/fixtures.h"

namespace korvane::test {
namespace {

// Fixture bitmaps are read from the bmp directory, and their reference decodings from bmp/decoded
// as PNG files named after each bitmap.
std::filesystem::path BmpDir() { return testsupport::FixtureDir() / "bmp"; }

class DAOImageTest : public BoundControlTest {
 public:
  // A box whose client area (inside the one-pixel border) is width x height.
  TDAOImage* MakeImage(int width = 39, int height = 25) {
    // The box is two pixels wider and taller than the requested client area, one for each border
    // side. The default 41 x 27 box therefore has a 39 x 25 client area.
    auto* img = Place<TDAOImage>("Photo", 20, 20, width + 2, height + 2);
    img->SetName("Image1");
    return img;
  }
  // The bitmap goes through a TPicture so it reaches the control by the same SetPicture call that
  // file loads use.
  static void SetBitmapPicture(TDAOImage* img, const ui::TBitmap& b) {
    ui::TPicture p;
    p.SetBitmap(&b);
    img->SetPicture(&p);
  }
  // Gives a fixed colour for each pixel. For example, pixel (10, 3) is RGB(50, 21, 13).
  static std::unique_ptr<ui::TBitmap> Gradient(int w, int h) {
    auto b = std::make_unique<ui::TBitmap>(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) b->SetPixel(x, y, ui::RGB(x * 5 % 256, y * 7 % 256, (x + y) % 256));
    return b;
  }
};

// Largest channel difference between the painted client area at (dx, dy) and the PNG.
int PaintedDifference(DAOImageTest* t, const ui::TControl* img, cairo_surface_t* png, int dx, int dy,
                      ui::TColor (DAOImageTest::*pixel)(const ui::TControl*, int, int)) {
  // The surface is flushed before its raw bytes are read, so any pending drawing is in memory.
  cairo_surface_flush(png);
  const int w = cairo_image_surface_get_width(png), h = cairo_image_surface_get_height(png);
  const int stride = cairo_image_surface_get_stride(png);
  const unsigned char* data = cairo_image_surface_get_data(png);
  int worst = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Cairo's 32-bit image pixels are native words with red in bits 16 to 23, green in 8 to 15
      // and blue in 0 to 7.
      uint32_t ref = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
      // The pointer to member lets this free function call the fixture's pixel reader.
      ui::TColor got = (t->*pixel)(img, dx + x, dy + y);
      const int refRgb[3] = {static_cast<int>((ref >> 16) & 0xFF), static_cast<int>((ref >> 8) & 0xFF),
                             static_cast<int>(ref & 0xFF)};
      // TColor keeps red in the low byte and blue in bits 16 to 23, the reverse of cairo's order,
      // so the channels are unpacked differently.
      const int gotRgb[3] = {static_cast<int>(got & 0xFF), static_cast<int>((got >> 8) & 0xFF),
                             static_cast<int>((got >> 16) & 0xFF)};
      for (int i = 0; i < 3; ++i) worst = std::max(worst, std::abs(refRgb[i] - gotRgb[i]));
    }
  return worst;
}

// Each bitmap is set, saved and then reloaded by moving away and back. The stored bytes must
// exceed the 54 bytes of BMP headers and begin with "BM". The reloaded 37 x 23 picture must paint
// within one channel step of its PNG reference. Counting exactly 25 files catches a missing or
// partial fixture directory.
TEST_F(DAOImageTest, EveryFixtureBitmapIsStoredReloadedAndPainted) {
  TDAOImage* img = MakeImage();
  Open();
  Button(btLast);  // the record with a Null picture
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(BmpDir())) {
    if (entry.path().extension() != ".bmp") continue;
    const std::string name = entry.path().stem().string();
    SCOPED_TRACE(name);
    ++files;
    ui::TPicture p;
    p.LoadFromFile(entry.path().string());
    img->SetPicture(&p);
    EXPECT_EQ(data_->GetEditMode(), 1);
    Button(btUpdate);
    EXPECT_GT(std::stoll(Stored("length(Photo)", 3)), 54);
    EXPECT_EQ(Stored("hex(substr(Photo, 1, 2))", 3), "424D");  // "BM"
    Button(btFirst);
    Button(btLast);  // shown again from the field's bytes
    ASSERT_TRUE(img->GetPictureLoaded());
    ASSERT_EQ(img->GetPicture()->GetWidth(), 37);
    ASSERT_EQ(img->GetPicture()->GetHeight(), 23);
    cairo_surface_t* png = cairo_image_surface_create_from_png((BmpDir() / "decoded" / (name + ".png")).c_str());
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    // Client 39 x 25, picture 37 x 23, centred: one pixel in from each side.
    EXPECT_LE(PaintedDifference(this, img, png, 1, 1, &DAOImageTest::PixelAt), 1);
    cairo_surface_destroy(png);
  }
  EXPECT_EQ(files, 25);
}

TEST_F(DAOImageTest, ThePictureTravelsInChunksBothWays) {
  TDAOImage* img = MakeImage();
  Open();
  Button(btLast);
  // A 200-pixel row at three bytes per pixel is 600 bytes, already a multiple of 4, so no padding
  // is added.
  auto big = Gradient(200, 200);  // 24 bits: 54 + 200 * 600 = 120054 bytes
  ChunkCallLog log;
  SetBitmapPicture(img, *big);
  Button(btUpdate);
  std::vector<ChunkCall> appends = log.Named("AppendChunk");
  // 120054 = 3 * 32768 + 21750, so the 21750-byte remainder is written first and three full
  // 32768-byte chunks follow.
  ASSERT_EQ(appends.size(), 4u);
  EXPECT_EQ(appends[0].Length, 120054 % 32768);
  for (const ChunkCall& c : appends) EXPECT_EQ(c.LowBound, 1);
  for (size_t i = 1; i < 4; ++i) EXPECT_EQ(appends[i].Length, 32768);
  EXPECT_EQ(Stored("length(Photo)", 3), "120054");
  Button(btFirst);
  // Clearing the log before the reload leaves only that reload's GetChunk calls.
  log.Clear();
  Button(btLast);
  std::vector<ChunkCall> gets = log.Named("GetChunk");
  ASSERT_EQ(gets.size(), 4u);
  EXPECT_EQ(gets[0].Offset, 0);
  EXPECT_EQ(gets[0].Length, 120054 % 32768);
  // Reads start at offsets 0, 21750, 54518 and 87286, so the last one is 120054 - 32768.
  EXPECT_EQ(gets[3].Offset, 120054 - 32768);
  // Matching the last pixel shows the final chunk's bytes arrived in place.
  EXPECT_EQ(img->GetPicture()->GetBitmap().GetPixel(199, 199), big->GetPixel(199, 199));
}

// Shift+Delete puts the bitmap on the clipboard, leaves an empty picture that still counts as
// loaded and paints the control's colour, and starts an edit. The save then stores Null. The paste
// back stores a 10 x 8 bitmap: rows of 30 bytes padded to 32, giving 54 + 8 * 32 = 310 bytes.
TEST_F(DAOImageTest, ACutPictureClearsTheFieldInsteadOfKeepingTheOldOne) {
  TDAOImage* img = MakeImage();
  Open();
  Button(btLast);
  SetBitmapPicture(img, *Gradient(10, 8));
  Button(btUpdate);
  ASSERT_EQ(Stored("Photo IS NULL", 3), "0");
  img->SetFocus();
  Key(ui::VK_DELETE, host::hsShift);  // Shift+Delete cuts
  EXPECT_TRUE(ui::Clipboard()->HasFormat(ui::CF_BITMAP));
  EXPECT_EQ(img->GetPicture()->GetGraphic(), nullptr);
  EXPECT_TRUE(img->GetPictureLoaded());  // the empty background, not the placeholder
  EXPECT_EQ(PixelAt(img, 5, 5), ui::ColorToRGB(img->Color()));
  EXPECT_EQ(data_->GetEditMode(), 1);
  Button(btUpdate);
  EXPECT_EQ(Stored("Photo IS NULL", 3), "1");
  // The cut picture can be pasted back and saved again.
  Char(22);  // Ctrl+V
  EXPECT_EQ(img->GetPicture()->GetWidth(), 10);
  Button(btUpdate);
  EXPECT_EQ(Stored("length(Photo)", 3), std::to_string(54 + 8 * 32));
}

// With only text on the clipboard, neither Shift+Insert nor PasteFromClipboard loads anything or
// starts an edit.
TEST_F(DAOImageTest, PastingWithoutABitmapChangesNothing) {
  TDAOImage* img = MakeImage();
  Open();
  Button(btLast);
  ui::Clipboard()->SetAsText("not a picture");
  img->SetFocus();
  Key(ui::VK_INSERT, host::hsShift);
  img->PasteFromClipboard();
  EXPECT_FALSE(img->GetPictureLoaded());
  EXPECT_EQ(data_->GetEditMode(), 0);
}

// Escape (27) after the paste brings back the stored 12 x 6 picture. Its rows are 36 bytes with no
// padding, so the save writes 54 + 216 = 270 bytes.
TEST_F(DAOImageTest, EscapeAfterAPasteShowsTheStoredPictureAgain) {
  TDAOImage* img = MakeImage();
  Open();
  Button(btLast);
  SetBitmapPicture(img, *Gradient(12, 6));
  Button(btUpdate);
  auto other = Gradient(30, 20);
  ui::Clipboard()->SetBitmap(*other);
  img->SetFocus();
  Char(22);
  EXPECT_EQ(img->GetPicture()->GetWidth(), 30);
  EXPECT_EQ(data_->GetEditMode(), 1);
  Char(27);
  EXPECT_EQ(img->GetPicture()->GetWidth(), 12);
  Button(btUpdate);
  EXPECT_EQ(Stored("length(Photo)", 3), std::to_string(54 + 6 * 36));
}

// Ctrl+C (3) with no picture leaves the clipboard without a bitmap. Ctrl+Insert copies the 9 x 9
// picture.
TEST_F(DAOImageTest, CopyPutsThePictureOnTheClipboard) {
  TDAOImage* img = MakeImage();
  Open();
  Button(btLast);
  ui::Clipboard()->Clear();
  img->SetFocus();
  Char(3);  // nothing to copy yet
  EXPECT_FALSE(ui::Clipboard()->HasFormat(ui::CF_BITMAP));
  SetBitmapPicture(img, *Gradient(9, 9));
  Key(ui::VK_INSERT, host::hsCtrl);
  ui::TBitmap got;
  ASSERT_TRUE(ui::Clipboard()->GetBitmap(got));
  EXPECT_EQ(got.GetWidth(), 9);
}

// With AutoDisplay off, moving to a record does not load its picture, and the placeholder shows
// the field name in parentheses. Enter (13) or a double click loads the picture, and neither
// starts an edit.
TEST_F(DAOImageTest, WithAutoDisplayOffEnterLoadsThePictureWithoutStartingAnEdit) {
  TDAOImage* img = MakeImage();
  Open();
  Button(btLast);
  SetBitmapPicture(img, *Gradient(5, 5));
  Button(btUpdate);
  img->SetAutoDisplay(false);
  Button(btFirst);
  Button(btLast);
  EXPECT_FALSE(img->GetPictureLoaded());
  EXPECT_EQ(img->PlaceholderText(), "(Photo)");
  img->SetFocus();
  Char(13);
  EXPECT_TRUE(img->GetPictureLoaded());
  EXPECT_EQ(img->GetPicture()->GetWidth(), 5);
  Char(13);  // loaded already: the picture stays
  EXPECT_EQ(img->GetPicture()->GetWidth(), 5);
  // Loading is no change of the user's: nothing is pending and nothing is written back.
  EXPECT_EQ(data_->GetEditMode(), 0);
  Button(btFirst);
  Button(btLast);
  DoubleClick(img, 5, 5);
  EXPECT_TRUE(img->GetPictureLoaded());
  EXPECT_EQ(data_->GetEditMode(), 0);
}

// Before opening, the placeholder uses the component name. Record 1 holds one byte that is not a
// bitmap, record 2 is set to a zero-length blob before it is shown, and record 3 is Null. None of
// them loads, and no edit starts.
TEST_F(DAOImageTest, UnreadableOrEmptyFieldsShowThePlaceholder) {
  TDAOImage* img = MakeImage();
  EXPECT_EQ(img->PlaceholderText(), "(Image1)");  // no field yet
  Open();
  EXPECT_FALSE(img->GetPictureLoaded());  // one byte that is no bitmap
  EXPECT_EQ(img->PlaceholderText(), "(Photo)");
  ExecSql(db_, "UPDATE Things SET Photo = x'' WHERE Id = 2");
  Button(btNext);  // zero bytes, not Null
  EXPECT_FALSE(img->GetPictureLoaded());
  Button(btNext);  // Null
  EXPECT_FALSE(img->GetPictureLoaded());
  EXPECT_EQ(data_->GetEditMode(), 0);
}

// Centring a 37 x 23 picture in a 20 x 10 client area truncates toward zero: -17 / 2 is -8, not
// -9. Client pixel (19, 9) therefore shows picture pixel (27, 15). When stretched, client pixel
// (19, 9) samples (39 * 37 / 40, 19 * 23 / 20) = (36, 21).
TEST_F(DAOImageTest, APictureLargerThanTheControlIsCentredWithNegativeOffsets) {
  TDAOImage* img = MakeImage(20, 10);
  Open();
  Button(btLast);
  auto big = Gradient(37, 23);
  SetBitmapPicture(img, *big);
  // The control is kept unfocused because the focus frame would cover the edge pixels being
  // checked.
  ASSERT_NE(form_->ActiveControl(), img);  // no focus frame over the edge pixels
  // (20 - 37) / 2 = -8 and (10 - 23) / 2 = -6, truncated toward zero.
  EXPECT_EQ(PixelAt(img, 0, 0), big->GetPixel(8, 6));
  EXPECT_EQ(PixelAt(img, 19, 9), big->GetPixel(27, 15));
  img->SetCenter(false);
  EXPECT_EQ(PixelAt(img, 0, 0), big->GetPixel(0, 0));
  img->SetStretch(true);
  // Stretched over the client area: each pixel shows the picture's pixel under its centre.
  for (auto [x, y] : {std::pair{0, 0}, {19, 9}, {10, 5}, {3, 7}})
    EXPECT_EQ(PixelAt(img, x, y), big->GetPixel((2 * x + 1) * 37 / 40, (2 * y + 1) * 23 / 20)) << x << "," << y;
}

// A 4 x 4 picture centred at (20 - 4) / 2 = 8 covers client pixels 8 to 11. The pixels just
// outside it and the corners keep the yellow background.
TEST_F(DAOImageTest, ASmallPictureLeavesTheBackgroundAroundIt) {
  TDAOImage* img = MakeImage(20, 20);
  img->SetColor(ui::clYellow);
  Open();
  Button(btLast);
  auto small = Gradient(4, 4);
  SetBitmapPicture(img, *small);
  ASSERT_NE(form_->ActiveControl(), img);
  EXPECT_EQ(PixelAt(img, 8, 8), small->GetPixel(0, 0));
  EXPECT_EQ(PixelAt(img, 11, 11), small->GetPixel(3, 3));
  for (auto [x, y] : {std::pair{7, 8}, {12, 8}, {8, 7}, {8, 12}, {0, 0}, {19, 19}})
    EXPECT_EQ(PixelAt(img, x, y), ui::clYellow) << x << "," << y;
}

// Focusing the control draws a frame in clWindowFrame over its edge pixels, while the inside still
// shows the picture. A fresh Gradient(20, 20) yields the same pixels each time it is built.
TEST_F(DAOImageTest, TheActiveImageIsFramed) {
  TDAOImage* img = MakeImage(20, 20);
  Open();
  Button(btLast);
  SetBitmapPicture(img, *Gradient(20, 20));
  ASSERT_NE(form_->ActiveControl(), img);
  EXPECT_EQ(PixelAt(img, 10, 0), Gradient(20, 20)->GetPixel(10, 0));
  img->SetFocus();
  EXPECT_EQ(form_->ActiveControl(), img);
  for (auto [x, y] : {std::pair{0, 0}, {19, 0}, {0, 19}, {19, 19}, {10, 0}})
    EXPECT_EQ(PixelAt(img, x, y), ui::ColorToRGB(ui::clWindowFrame)) << x << "," << y;
  EXPECT_EQ(PixelAt(img, 10, 10), Gradient(20, 20)->GetPixel(10, 10));
}

// A designed form draws no focus frame even though the image stays the active control. Invalidate
// forces the repaint after the switch to design time.
TEST_F(DAOImageTest, NoFocusFrameWhileTheFormIsDesigned) {
  TDAOImage* img = MakeImage(20, 20);
  Open();
  Button(btLast);
  SetBitmapPicture(img, *Gradient(20, 20));
  img->SetFocus();
  ASSERT_EQ(form_->ActiveControl(), img);
  EXPECT_EQ(PixelAt(img, 10, 0), ui::ColorToRGB(ui::clWindowFrame));
  form_->SetDesigning(true);
  img->Invalidate();
  EXPECT_EQ(form_->ActiveControl(), img);
  for (auto [x, y] : {std::pair{0, 0}, {10, 0}, {19, 19}})
    EXPECT_EQ(PixelAt(img, x, y), Gradient(20, 20)->GetPixel(x, y)) << x << "," << y;
}

}  // namespace
}  // namespace korvane::test
