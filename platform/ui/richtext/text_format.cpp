// Masked copying and comparison of character and paragraph attributes.
#include "ui/richtext/text_format.h"

namespace ui {

// Only the fields whose bit is set in mask are written, and all other fields of target keep their
// values. Color and Highlight are copied with their empty state, so with mask caColor an automatic
// colour in source clears a set colour in target.
void AssignCharAttributes(TCharFormat& target, const TCharFormat& source, TCharAttributes mask) {
  if (mask & caName) target.Name = source.Name;
  if (mask & caSize) target.SizeHalfPoints = source.SizeHalfPoints;
  if (mask & caBold) target.Bold = source.Bold;
  if (mask & caItalic) target.Italic = source.Italic;
  if (mask & caUnderline) target.Underline = source.Underline;
  if (mask & caStrikeOut) target.StrikeOut = source.StrikeOut;
  if (mask & caProtected) target.Protected = source.Protected;
  if (mask & caColor) target.Color = source.Color;
  if (mask & caHighlight) target.Highlight = source.Highlight;
}

// Sets one bit per field that compares equal. An empty optional colour equals another empty one
// but not a set one. When a == b, the result is kAllCharAttributes, because all nine fields match.
TCharAttributes EqualCharAttributes(const TCharFormat& a, const TCharFormat& b) {
  TCharAttributes mask = 0;
  if (a.Name == b.Name) mask |= caName;
  if (a.SizeHalfPoints == b.SizeHalfPoints) mask |= caSize;
  if (a.Bold == b.Bold) mask |= caBold;
  if (a.Italic == b.Italic) mask |= caItalic;
  if (a.Underline == b.Underline) mask |= caUnderline;
  if (a.StrikeOut == b.StrikeOut) mask |= caStrikeOut;
  if (a.Protected == b.Protected) mask |= caProtected;
  if (a.Color == b.Color) mask |= caColor;
  if (a.Highlight == b.Highlight) mask |= caHighlight;
  return mask;
}

// Works like AssignCharAttributes for the five paragraph fields; fields outside mask stay as they
// were.
void AssignParaAttributes(TParaFormat& target, const TParaFormat& source, TParaAttributes mask) {
  if (mask & paaAlignment) target.Alignment = source.Alignment;
  if (mask & paaLeftIndent) target.LeftIndent = source.LeftIndent;
  if (mask & paaRightIndent) target.RightIndent = source.RightIndent;
  if (mask & paaFirstIndent) target.FirstIndent = source.FirstIndent;
  if (mask & paaNumbering) target.Numbering = source.Numbering;
}

// For example, two formats that differ only in Alignment give kAllParaAttributes without
// paaAlignment, which is 0x1E.
TParaAttributes EqualParaAttributes(const TParaFormat& a, const TParaFormat& b) {
  TParaAttributes mask = 0;
  if (a.Alignment == b.Alignment) mask |= paaAlignment;
  if (a.LeftIndent == b.LeftIndent) mask |= paaLeftIndent;
  if (a.RightIndent == b.RightIndent) mask |= paaRightIndent;
  if (a.FirstIndent == b.FirstIndent) mask |= paaFirstIndent;
  if (a.Numbering == b.Numbering) mask |= paaNumbering;
  return mask;
}

}  // namespace ui
