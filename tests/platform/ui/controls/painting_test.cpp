// Painting on the host surfaces: backgrounds, bevels, focus rectangles, glyphs, the
// repaint of invalidated areas.
#include "headless_fixture.h"
#include "ui/controls/custom_control.h"
#include "ui/controls/form.h"
#include "ui/controls/panel.h"
#include "ui/controls/speed_button.h"
#include "ui/controls/window_internal.h"
#include "ui/graphics/canvas.h"

namespace ui::testing {
namespace {

class PaintingTest : public HeadlessTest {
 protected:
  // Show queues work for the new window, and processing it here means each test starts with the
  // form already on screen and painted.
  void SetUp() override {
    HeadlessTest::SetUp();
    form_ = Application->CreateForm<TForm>();
    form_->SetBounds(20, 20, 300, 200);
    form_->Show();
    ProcessPendingMessages();
  }
  // The colour shown at a client point of control.
  TColor PixelAt(const TControl* control, int x, int y) {
    // Any repaint queued by a preceding property change runs first; without this the read could
    // return the colour from before the change.
    ProcessPendingMessages();
    HWND top = form_->WindowHandle();
    // The control's client point goes to screen coordinates, and the top-level window's screen
    // origin is subtracted from it. The pixel is then read from the host surface that the
    // top-level form draws on, not from a surface of the control itself.
    TPoint s = control->ClientToScreen({x, y});
    TPoint o = WindowScreenOrigin(top);
    TCanvas c(top->HostWindow()->Surface());
    return c.GetPixel(s.X - o.X, s.Y - o.Y);
  }
  TForm* form_ = nullptr;
};

TEST_F(PaintingTest, FormClientAreaIsButtonFace) {
  EXPECT_EQ(PixelAt(form_, 5, 5), ColorToRGB(clBtnFace));
  form_->SetColor(clRed);
  EXPECT_EQ(PixelAt(form_, 5, 5), ColorToRGB(clRed));
}

TEST_F(PaintingTest, PanelDrawsItsRaisedBevel) {
  // The panel is owned by the form, which deletes it. Its parent is set last, so it first appears
  // with its final bounds and colour.
  auto* panel = new TPanel(form_);
  panel->SetBounds(10, 10, 100, 50);
  panel->SetColor(clWhite);
  panel->SetParent(form_);
  // A raised outer bevel puts the highlight at the top-left corner and the shadow at (99, 49), the
  // last pixel of the 100x50 panel.
  EXPECT_EQ(PixelAt(panel, 0, 0), ColorToRGB(clBtnHighlight));
  EXPECT_EQ(PixelAt(panel, 99, 49), ColorToRGB(clBtnShadow));
  EXPECT_EQ(PixelAt(panel, 5, 5), ColorToRGB(clWhite));
  // A lowered bevel swaps the bevel colours, so the top-left corner turns to shadow.
  panel->SetBevelOuter(bvLowered);
  EXPECT_EQ(PixelAt(panel, 0, 0), ColorToRGB(clBtnShadow));
  panel->SetVisible(false);
  // Form point (15, 15) lay under the panel at (10..110, 10..60), so hiding the panel must repaint
  // the form face there.
  EXPECT_EQ(PixelAt(form_, 15, 15), ColorToRGB(clBtnFace));
}

TEST_F(PaintingTest, FocusRectangleDrawnTwiceRestoresThePixels) {
  auto* box = new TCustomControl(form_);
  box->SetBounds(10, 10, 60, 40);
  box->SetColor(clWindow);
  box->SetParent(form_);
  ProcessPendingMessages();
  // The 60x40 client area is snapshotted row by row, so pixel (x, y) sits at index y * 60 + x.
  std::vector<TColor> before;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 60; ++x) before.push_back(PixelAt(box, x, y));
  TRect r{3, 3, 57, 37};
  box->Canvas()->DrawFocusRect(r);
  int changed = 0;
  // Index 3 * 60 + x is row 3 of the snapshot, which is the top edge of the rectangle.
  for (int x = 3; x < 57; ++x) changed += PixelAt(box, x, 3) != before[static_cast<size_t>(3 * 60 + x)];
  EXPECT_GE(changed, 20);  // every other pixel of the top edge
  box->Canvas()->DrawFocusRect(r);
  std::vector<TColor> after;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 60; ++x) after.push_back(PixelAt(box, x, y));
  // Drawing the same focus rectangle a second time is expected to leave every pixel exactly as it
  // was before the first call.
  EXPECT_EQ(before, after);
}

TEST_F(PaintingTest, SpeedButtonGlyphIsTransparentAndDerivesItsDisabledLook) {
  // A black square on olive: olive, the bottom-left colour, is transparent.
  TBitmap glyph(16, 16);
  // Pixels 4..11 on both axes form an 8x8 black square, and everything around them is olive.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) glyph.SetPixel(x, y, (x >= 4 && x < 12 && y >= 4 && y < 12) ? clBlack : RGB(128, 128, 0));
  auto* button = new TSpeedButton(form_);
  button->SetBounds(10, 10, 26, 26);
  button->SetParent(form_);
  button->SetGlyph(&glyph);
  // The 16-pixel glyph is centred on the 26-pixel button: (26 - 16 + 1) / 2 = 5. So ox + 8 is
  // glyph pixel (8, 8), inside the square, and ox + 1 is glyph pixel (1, 1), which is olive.
  int ox = (26 - 16 + 1) / 2;
  EXPECT_EQ(PixelAt(button, ox + 8, ox + 8), ColorToRGB(clBlack));
  EXPECT_EQ(PixelAt(button, ox + 1, ox + 1), ColorToRGB(clBtnFace));  // olive left out
  button->SetEnabled(false);
  // When disabled, the square is no longer drawn black, but the transparent olive still shows the
  // face.
  EXPECT_NE(PixelAt(button, ox + 8, ox + 8), ColorToRGB(clBlack));
  EXPECT_EQ(PixelAt(button, ox + 1, ox + 1), ColorToRGB(clBtnFace));
}

TEST_F(PaintingTest, VisibleScrollBarIsDrawnInTheFrame) {
  auto* box = new TCustomControl(form_);
  box->SetBounds(10, 10, 100, 100);
  box->SetColor(clWhite);
  box->SetParent(form_);
  // Passing true asks for a redraw, so the frame shows the bar now and the client area loses its
  // width.
  SetScrollRange(box->Handle(), SB_VERT, 0, 10, true);
  // The up arrow's face, just right of the client area.
  EXPECT_EQ(PixelAt(box, box->ClientWidth() + 8, 3), ColorToRGB(clBtnFace));
  // The last client column keeps the box colour, so the bar starts just outside it.
  EXPECT_EQ(PixelAt(box, box->ClientWidth() - 1, 3), ColorToRGB(clWhite));
}

TEST_F(PaintingTest, PaintToDrawsAControlOnAnyCanvas) {
  // The panel has neither owner nor parent and lives on the stack, yet PaintTo can still render
  // it.
  TPanel panel(nullptr);
  panel.SetBounds(0, 0, 40, 30);
  panel.SetColor(clYellow);
  TBitmap target(50, 50);
  // Panel origin (0, 0) lands at bitmap (5, 5), which is the highlight corner. Bitmap (20, 20) is
  // panel (15, 15), inside the yellow face.
  panel.PaintTo(target.GetCanvas(), 5, 5);
  EXPECT_EQ(target.GetPixel(5, 5), ColorToRGB(clBtnHighlight));
  EXPECT_EQ(target.GetPixel(20, 20), ColorToRGB(clYellow));
  // Bitmap (1, 1) lies outside the painted area, so PaintTo is expected to leave it as clWhite.
  EXPECT_EQ(target.GetPixel(1, 1), clWhite);
}

}  // namespace
}  // namespace ui::testing
