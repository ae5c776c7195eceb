// The clipboard: text through the host, bitmaps inside the process.
#include "headless_fixture.h"
#include "ui/controls/clipboard.h"

namespace ui::testing {
namespace {

// Tests of Clipboard() against the HeadlessTest host: text set in the process shows in the host
// and text set in the host reads back. A bitmap and text replace each other as formats. An empty
// picture clears the clipboard.
TEST_F(HeadlessTest, ClipboardTextGoesThroughTheHost) {
  Clipboard()->SetAsText("copied text");
  EXPECT_EQ(host_->ClipboardText(), "copied text");
  EXPECT_TRUE(Clipboard()->HasFormat(CF_TEXT));
  EXPECT_FALSE(Clipboard()->HasFormat(CF_BITMAP));
  host_->SetClipboardText("from the desktop");
  EXPECT_EQ(Clipboard()->AsText(), "from the desktop");
}

TEST_F(HeadlessTest, ClipboardBitmapReplacesTextAndBack) {
  Clipboard()->SetAsText("before");
  TBitmap bmp(3, 2);
  bmp.SetPixel(1, 1, clRed);
  Clipboard()->SetBitmap(bmp);
  EXPECT_TRUE(Clipboard()->HasFormat(CF_BITMAP));
  EXPECT_FALSE(Clipboard()->HasFormat(CF_TEXT));
  // Text reads as empty once a bitmap has replaced it.
  EXPECT_EQ(Clipboard()->AsText(), "");
  bmp.SetPixel(1, 1, clBlue);  // the clipboard holds a copy
  TBitmap out;
  ASSERT_TRUE(Clipboard()->GetBitmap(out));
  EXPECT_EQ(out.GetWidth(), 3);
  EXPECT_EQ(out.GetPixel(1, 1), clRed);
  TPicture picture;
  // The bitmap can also be read into a TPicture, which takes its width.
  EXPECT_TRUE(Clipboard()->AssignToPicture(picture));
  EXPECT_EQ(picture.GetWidth(), 3);
  Clipboard()->SetAsText("after");
  EXPECT_FALSE(Clipboard()->HasFormat(CF_BITMAP));
  TBitmap untouched(1, 1);
  // When no bitmap is held, GetBitmap returns false and leaves its argument at its old 1 x 1 size.
  EXPECT_FALSE(Clipboard()->GetBitmap(untouched));
  EXPECT_EQ(untouched.GetWidth(), 1);
  Clipboard()->Clear();
  EXPECT_FALSE(Clipboard()->HasFormat(CF_TEXT));
}

TEST_F(HeadlessTest, EmptyPictureClearsTheClipboard) {
  Clipboard()->SetAsText("x");
  TPicture empty;
  // Assigning an empty picture removes the text as well, leaving no format at all.
  Clipboard()->AssignPicture(empty);
  EXPECT_FALSE(Clipboard()->HasFormat(CF_TEXT));
  EXPECT_FALSE(Clipboard()->HasFormat(CF_BITMAP));
}

}  // namespace
}  // namespace ui::testing
