// Types shared by the controls: alignment, mouse buttons, shift state, control style
// and state flags, cursors, border styles, and the event signatures of controls.
#pragma once

#include <cstdint>

#include "rtl/classes.h"
#include "rtl/exceptions.h"
#include "ui/core/events.h"
#include "ui/core/type_info.h"
#include "ui/graphics/geometry.h"

namespace ui {

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
extern const TEnumInfo AlignInfo;

enum TMouseButton { mbLeft, mbRight, mbMiddle };
extern const TEnumInfo MouseButtonInfo;

enum TShiftStateFlag { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = TSet<TShiftStateFlag>;
extern const TEnumInfo ShiftStateInfo;

enum TControlStyleFlag {
  csAcceptsControls,    // child controls may be dropped on it in the designer
  csCaptureMouse,       // a button press captures the mouse until the release
  csDesignInteractive,  // gets mouse input in the designer
  csClickEvents,        // press and release on it make a click
  csFramed,             // drawn with a frame
  csSetCaption,         // the name becomes the caption while designing
  csOpaque,             // paints its whole client area: no background erase
  csDoubleClicks,       // a second quick press is a double click
  csFixedWidth,
  csFixedHeight,
  csNoDesignVisible,    // invisible in the designer
  csReplicatable,       // a container may paint copies of it
  csNoStdEvents,
  csDisplayDragImage,
  csReflector,
};
using TControlStyle = TSet<TControlStyleFlag>;

enum TControlStateFlag {
  csLButtonDown,       // the left button went down on it and is still held
  csClicked,           // a click is in progress
  csPalette,
  csReadingState,
  csAlignmentNeeded,   // alignment was postponed
  csFocusing,          // focus is moving to it
  csCreating,          // its window is being created
  csPaintCopy,         // it is painted as a copy for a container
  csCustomPaint,
  csDestroyingHandle,
};
using TControlState = TSet<TControlStateFlag>;

// Cursor identifiers; forms store them by name.
using TCursor = int;
enum : int {
  crDefault = 0,
  crNone = -1,
  crArrow = -2,
  crCross = -3,
  crIBeam = -4,
  crSizeNESW = -6,
  crSizeNS = -7,
  crSizeNWSE = -8,
  crSizeWE = -9,
  crUpArrow = -10,
  crHourGlass = -11,
  crDrag = -12,
  crNoDrop = -13,
  crHSplit = -14,
  crVSplit = -15,
  crMultiDrag = -16,
  crSQLWait = -17,
  crNo = -18,
  crAppStart = -19,
  crHelp = -20,
  crHandPoint = -21,
  crSizeAll = -22,
};
extern const TIdentMap CursorIdents;

enum TDragMode { dmManual, dmAutomatic };
extern const TEnumInfo DragModeInfo;

// Border of forms; controls with a BorderStyle use the first two members.
enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
using TBorderStyle = TFormBorderStyle;
extern const TEnumInfo FormBorderStyleInfo;
extern const TEnumInfo BorderStyleInfo;  // bsNone, bsSingle

enum TAlignment { taLeftJustify, taRightJustify, taCenter };
extern const TEnumInfo AlignmentInfo;

using TKeyEvent = TEvent<void(rtl::TObject* sender, uint16_t& key, TShiftState shift)>;
// Characters are Unicode code points (Enter 13, Escape 27, Ctrl+C 3).
using TKeyPressEvent = TEvent<void(rtl::TObject* sender, char32_t& key)>;
using TMouseEvent = TEvent<void(rtl::TObject* sender, TMouseButton button, TShiftState shift, int x, int y)>;
using TMouseMoveEvent = TEvent<void(rtl::TObject* sender, TShiftState shift, int x, int y)>;
using TDragDropEvent = TEvent<void(rtl::TObject* sender, rtl::TObject* source, int x, int y)>;
enum TDragState { dsDragEnter, dsDragLeave, dsDragMove };
using TDragOverEvent =
    TEvent<void(rtl::TObject* sender, rtl::TObject* source, int x, int y, TDragState state, bool& accept)>;
using TEndDragEvent = TEvent<void(rtl::TObject* sender, rtl::TObject* target, int x, int y)>;
using TStartDragEvent = TEvent<void(rtl::TObject* sender, rtl::TObject*& dragObject)>;
using TCloseAction = int;
enum : int { caNone, caHide, caFree, caMinimize };
using TCloseEvent = TEvent<void(rtl::TObject* sender, TCloseAction& action)>;
using TCloseQueryEvent = TEvent<void(rtl::TObject* sender, bool& canClose)>;

// Modal results of forms and buttons.
using TModalResult = int;
enum : int {
  mrNone = 0,
  mrOk = 1,
  mrCancel = 2,
  mrAbort = 3,
  mrRetry = 4,
  mrIgnore = 5,
  mrYes = 6,
  mrNo = 7,
  mrAll = 8,
};
extern const TIdentMap ModalResultIdents;

}  // namespace ui

namespace ui {

// An operation the control cannot do in its present state ("Cannot focus a disabled
// or invisible window").
class EInvalidOperation : public rtl::Exception {
 public:
  using Exception::Exception;
  const char* ClassName() const override { return "EInvalidOperation"; }
};

// Names of the colours forms write as identifiers (clBtnFace, clRed ...).
const TIdentMap& ColorIdents();

// Controls draw themselves with the 3-D client edges of newer desktops when this is
// on (the default); Ctl3D and border styles read it.
extern bool NewStyleControls;

}  // namespace ui
