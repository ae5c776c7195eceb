// Colours: the system palette's stored values and RGB values, and the text forms
// form files use.
#include <gtest/gtest.h>

#include "rtl/exceptions.h"
#include "ui/graphics/colors.h"

namespace ui {
namespace {

// Each row holds a system colour constant, its palette index and the RGB value it resolves to.
struct SystemColorCase {
  TColor color;
  int index;
  TColor rgb;  // classic scheme, 0x00BBGGRR
};

TEST(SystemColors, StoredValuesAndClassicRgb) {
  const SystemColorCase cases[] = {
      {clScrollBar, 0, 0xC0C0C0},        {clBackground, 1, 0x808000},
      {clActiveCaption, 2, 0x800000},    {clInactiveCaption, 3, 0x808080},
      {clMenu, 4, 0xC0C0C0},             {clWindow, 5, 0xFFFFFF},
      {clWindowFrame, 6, 0x000000},      {clMenuText, 7, 0x000000},
      {clWindowText, 8, 0x000000},       {clCaptionText, 9, 0xFFFFFF},
      {clActiveBorder, 10, 0xC0C0C0},    {clInactiveBorder, 11, 0xC0C0C0},
      {clAppWorkSpace, 12, 0x808080},    {clHighlight, 13, 0x800000},
      {clHighlightText, 14, 0xFFFFFF},   {clBtnFace, 15, 0xC0C0C0},
      {clBtnShadow, 16, 0x808080},       {clGrayText, 17, 0x808080},
      {clBtnText, 18, 0x000000},         {clInactiveCaptionText, 19, 0xC0C0C0},
      {clBtnHighlight, 20, 0xFFFFFF},    {cl3DDkShadow, 21, 0x000000},
      {cl3DLight, 22, 0xC0C0C0},         {clInfoText, 23, 0x000000},
      {clInfoBk, 24, 0xE1FFFF},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ColorToString(c.color));
    // A system colour is 0x80000000 ORed with its index, so clWindow at index 5 is 0x80000005.
    EXPECT_EQ(static_cast<uint32_t>(c.color), 0x80000000u | static_cast<uint32_t>(c.index));
    EXPECT_EQ(ColorToRGB(c.color), c.rgb);
  }
  // The values form files store.
  EXPECT_EQ(clWindow, -2147483643);
  // 0x8000000F read as a signed 32-bit value is -2147483648 + 15 = -2147483633.
  EXPECT_EQ(clBtnFace, -2147483633);
}

TEST(SystemColors, PlainColoursPassThroughColorToRgb) {
  // Red is in the low byte: clRed is 0x0000FF, and RGB(1,2,3) packs to 0x030201.
  EXPECT_EQ(ColorToRGB(clRed), 0x0000FF);
  EXPECT_EQ(ColorToRGB(clOlive), RGB(128, 128, 0));
  EXPECT_EQ(ColorToRGB(RGB(1, 2, 3)), 0x030201);
}

TEST(SystemColors, PaletteEntriesCanBeReplacedAndReset) {
  SetSysColor(COLOR_BTNFACE, RGB(212, 208, 200));
  EXPECT_EQ(ColorToRGB(clBtnFace), RGB(212, 208, 200));
  // ResetSysColors puts back the classic palette, so later tests here still see 192,192,192.
  ResetSysColors();
  EXPECT_EQ(ColorToRGB(clBtnFace), RGB(192, 192, 192));
}

TEST(ColorText, EveryIdentifierRoundTrips) {
  int count = 0;
  // The callback runs once for each named colour. Each name must parse and then format back to
  // exactly itself.
  GetColorValues([&](const std::string& name) {
    ++count;
    TColor c = StringToColor(name);
    EXPECT_EQ(ColorToString(c), name);
  });
  EXPECT_GT(count, 40);
}

TEST(ColorText, ConversionsOfValuesWithoutNames) {
  struct Case {
    const char* text;
    TColor color;
  } cases[] = {
      {"$00123456", 0x123456},
      {"$80000005", clWindow},
      {"-2147483643", clWindow},
      {"255", clRed},
      {"0x00FF00", clLime},
      {"clbtnface", clBtnFace},
      {"CLWHITE", clWhite},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(StringToColor(c.text), c.color);
  }
  EXPECT_EQ(ColorToString(0x123456), "$00123456");
  EXPECT_EQ(ColorToString(-2147483643), "clWindow");
  // Index 0x30 has no table entry, so it formats as hex rather than a name.
  EXPECT_EQ(ColorToString(static_cast<TColor>(0x80000030)), "$80000030");
}

TEST(ColorText, BadTextRaisesConvertError) {
  // The empty text, an unknown name, a bare $, trailing letters, values beyond 32 bits and a lone
  // minus must all throw, with the text quoted in the message.
  for (const char* text : {"", "clPink", "$", "12a", "$1FFFFFFFF", "99999999999", "-"}) {
    SCOPED_TRACE(text);
    try {
      StringToColor(text);
      ADD_FAILURE() << "no exception";
    } catch (const rtl::EConvertError& e) {
      EXPECT_EQ(e.Message(), std::string("'") + text + "' is not a valid integer value");
    }
  }
}

}  // namespace
}  // namespace ui
