// Character and paragraph attributes of rich text, with the masks that say which
// attributes an operation reads or changes (a toolbar's "bold" button changes
// only the bold attribute of a selection, keeping each run's font and colour).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace ui {

struct TRgbColor {
  uint8_t R = 0;
  uint8_t G = 0;
  uint8_t B = 0;
  bool operator==(const TRgbColor&) const = default;
};

// Smallest and largest font sizes, in half-points (1 pt and 1638 pt).
constexpr int kMinFontHalfPoints = 2;
constexpr int kMaxFontHalfPoints = 3276;
// RTF's size when a document gives none (\fs24, 12 pt).
constexpr int kDefaultFontHalfPoints = 24;

// Attributes of a run of characters.
struct TCharFormat {
  std::string Name;                               // font face; empty: the control's own font
  int SizeHalfPoints = kDefaultFontHalfPoints;    // RTF's unit (\fs): 24 is 12 pt
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool StrikeOut = false;
  bool Protected = false;                         // the user may not change this text
  std::optional<TRgbColor> Color;                 // empty: the automatic text colour
  std::optional<TRgbColor> Highlight;             // empty: no background highlight

  double SizePoints() const { return SizeHalfPoints / 2.0; }
  bool operator==(const TCharFormat&) const = default;
};

// One bit per attribute of TCharFormat.
enum TCharAttribute : uint32_t {
  caName = 1u << 0,
  caSize = 1u << 1,
  caBold = 1u << 2,
  caItalic = 1u << 3,
  caUnderline = 1u << 4,
  caStrikeOut = 1u << 5,
  caProtected = 1u << 6,
  caColor = 1u << 7,
  caHighlight = 1u << 8,
};
using TCharAttributes = uint32_t;
constexpr TCharAttributes kAllCharAttributes = (1u << 9) - 1;

// Copies the attributes of source that mask selects into target.
void AssignCharAttributes(TCharFormat& target, const TCharFormat& source, TCharAttributes mask);
// The attributes in which a and b agree.
TCharAttributes EqualCharAttributes(const TCharFormat& a, const TCharFormat& b);

enum TParaAlignment { paLeft, paRight, paCenter, paJustify };
enum TNumberingStyle { nsNone, nsBullet };

// Largest indent the model keeps, in twips (22 inches, the widest page RTF writers allow).
constexpr int kMaxIndentTwips = 31680;

// Attributes of a paragraph. Indents are in twips (1/1440 inch) as RTF gives them:
// LeftIndent and RightIndent from the margins, FirstIndent of the first line
// relative to LeftIndent (negative for a hanging indent).
struct TParaFormat {
  TParaAlignment Alignment = paLeft;
  int LeftIndent = 0;
  int RightIndent = 0;
  int FirstIndent = 0;
  TNumberingStyle Numbering = nsNone;  // a bullet drawn before the first line
  bool operator==(const TParaFormat&) const = default;
};

enum TParaAttribute : uint32_t {
  paaAlignment = 1u << 0,
  paaLeftIndent = 1u << 1,
  paaRightIndent = 1u << 2,
  paaFirstIndent = 1u << 3,
  paaNumbering = 1u << 4,
};
using TParaAttributes = uint32_t;
constexpr TParaAttributes kAllParaAttributes = (1u << 5) - 1;

void AssignParaAttributes(TParaFormat& target, const TParaFormat& source, TParaAttributes mask);
TParaAttributes EqualParaAttributes(const TParaFormat& a, const TParaFormat& b);

}  // namespace ui
