// Name tables of the shared control types.
#include "ui/controls/control_types.h"

namespace ui {

// The names are in the enum's order, so the name at position n belongs to the member whose value
// is n (alTop is 1, and "alTop" is second). A new enum member needs its name inserted at the same
// position.
const TEnumInfo AlignInfo("TAlign", {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient"});
const TEnumInfo MouseButtonInfo("TMouseButton", {"mbLeft", "mbRight", "mbMiddle"});
// These are the names of the TShiftStateFlag members that a TShiftState set holds, in flag order.
const TEnumInfo ShiftStateInfo("TShiftState",
                               {"ssShift", "ssAlt", "ssCtrl", "ssLeft", "ssRight", "ssMiddle", "ssDouble"});
const TEnumInfo DragModeInfo("TDragMode", {"dmManual", "dmAutomatic"});
const TEnumInfo FormBorderStyleInfo("TFormBorderStyle",
                                    {"bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin"});
// Only the first two TFormBorderStyle names are listed, because controls with a BorderStyle use
// just bsNone and bsSingle.
const TEnumInfo BorderStyleInfo("TBorderStyle", {"bsNone", "bsSingle"});
const TEnumInfo AlignmentInfo("TAlignment", {"taLeftJustify", "taRightJustify", "taCenter"});

// Cursor values are zero or negative and have a gap (-5 has no entry), so they are stored as value
// and name pairs rather than as an ordered name list like the enum tables.
const TIdentMap CursorIdents{
    {crDefault, "crDefault"},   {crNone, "crNone"},         {crArrow, "crArrow"},
    {crCross, "crCross"},       {crIBeam, "crIBeam"},       {crSizeNESW, "crSizeNESW"},
    {crSizeNS, "crSizeNS"},     {crSizeNWSE, "crSizeNWSE"}, {crSizeWE, "crSizeWE"},
    {crUpArrow, "crUpArrow"},   {crHourGlass, "crHourGlass"}, {crDrag, "crDrag"},
    {crNoDrop, "crNoDrop"},     {crHSplit, "crHSplit"},     {crVSplit, "crVSplit"},
    {crMultiDrag, "crMultiDrag"}, {crSQLWait, "crSQLWait"}, {crNo, "crNo"},
    {crAppStart, "crAppStart"}, {crHelp, "crHelp"},         {crHandPoint, "crHandPoint"},
    {crSizeAll, "crSizeAll"},
};

// Modal results are plain ints, so they are also stored as value and name pairs.
const TIdentMap ModalResultIdents{
    {mrNone, "mrNone"}, {mrOk, "mrOk"},       {mrCancel, "mrCancel"}, {mrAbort, "mrAbort"}, {mrRetry, "mrRetry"},
    {mrIgnore, "mrIgnore"}, {mrYes, "mrYes"}, {mrNo, "mrNo"},         {mrAll, "mrAll"},
};

}  // namespace ui

#include "ui/graphics/colors.h"

namespace ui {

// This is a process-wide switch that is on by default. Every control that reads it after a change
// sees the new value.
bool NewStyleControls = true;

const TIdentMap& ColorIdents() {
  // A function-local static is built on the first call, so this map is ready for any caller,
  // including other static initialisers. The namespace-scope tables above are initialised with the
  // rest of this file instead.
  static const TIdentMap map{
      {clBlack, "clBlack"}, {clMaroon, "clMaroon"}, {clGreen, "clGreen"}, {clOlive, "clOlive"},
      {clNavy, "clNavy"}, {clPurple, "clPurple"}, {clTeal, "clTeal"}, {clGray, "clGray"},
      {clSilver, "clSilver"}, {clRed, "clRed"}, {clLime, "clLime"}, {clYellow, "clYellow"},
      {clBlue, "clBlue"}, {clFuchsia, "clFuchsia"}, {clAqua, "clAqua"}, {clWhite, "clWhite"},
      {clScrollBar, "clScrollBar"}, {clBackground, "clBackground"}, {clActiveCaption, "clActiveCaption"},
      {clInactiveCaption, "clInactiveCaption"}, {clMenu, "clMenu"}, {clWindow, "clWindow"},
      {clWindowFrame, "clWindowFrame"}, {clMenuText, "clMenuText"}, {clWindowText, "clWindowText"},
      {clCaptionText, "clCaptionText"}, {clActiveBorder, "clActiveBorder"},
      {clInactiveBorder, "clInactiveBorder"}, {clAppWorkSpace, "clAppWorkSpace"},
      {clHighlight, "clHighlight"}, {clHighlightText, "clHighlightText"}, {clBtnFace, "clBtnFace"},
      {clBtnShadow, "clBtnShadow"}, {clGrayText, "clGrayText"}, {clBtnText, "clBtnText"},
      {clInactiveCaptionText, "clInactiveCaptionText"}, {clBtnHighlight, "clBtnHighlight"},
      {cl3DDkShadow, "cl3DDkShadow"}, {cl3DLight, "cl3DLight"}, {clInfoText, "clInfoText"},
      {clInfoBk, "clInfoBk"}, {clNone, "clNone"}, {clDefault, "clDefault"},
  };
  // Every call returns the same map, so callers may keep the reference for the life of the
  // program.
  return map;
}

}  // namespace ui
