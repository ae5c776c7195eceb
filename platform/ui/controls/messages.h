// Window and control messages: the message numbers, the TMessage record every
// handler receives, typed views of it for the common messages, and the constants the
// messages carry (scroll codes, dialog codes, virtual keys, key and button flags).
// Numbers follow the classic desktop so code written against it reads the same.
#pragma once

#include <cstdint>

namespace ui {

using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;

// Window messages.
enum : unsigned {
  WM_NULL = 0x0000,
  WM_CREATE = 0x0001,
  WM_DESTROY = 0x0002,
  WM_MOVE = 0x0003,
  WM_SIZE = 0x0005,
  WM_ACTIVATE = 0x0006,
  WM_SETFOCUS = 0x0007,
  WM_KILLFOCUS = 0x0008,
  WM_ENABLE = 0x000A,
  WM_SETTEXT = 0x000C,
  WM_GETTEXT = 0x000D,
  WM_PAINT = 0x000F,
  WM_CLOSE = 0x0010,
  WM_ERASEBKGND = 0x0014,
  WM_SHOWWINDOW = 0x0018,
  WM_CANCELMODE = 0x001F,
  WM_SETCURSOR = 0x0020,
  WM_MOUSEACTIVATE = 0x0021,
  WM_WINDOWPOSCHANGED = 0x0047,
  WM_NCHITTEST = 0x0084,
  WM_GETDLGCODE = 0x0087,
  WM_KEYDOWN = 0x0100,
  WM_KEYUP = 0x0101,
  WM_CHAR = 0x0102,
  WM_SYSKEYDOWN = 0x0104,
  WM_SYSKEYUP = 0x0105,
  WM_SYSCHAR = 0x0106,
  WM_TIMER = 0x0113,
  WM_HSCROLL = 0x0114,
  WM_VSCROLL = 0x0115,
  WM_MOUSEMOVE = 0x0200,
  WM_LBUTTONDOWN = 0x0201,
  WM_LBUTTONUP = 0x0202,
  WM_LBUTTONDBLCLK = 0x0203,
  WM_RBUTTONDOWN = 0x0204,
  WM_RBUTTONUP = 0x0205,
  WM_RBUTTONDBLCLK = 0x0206,
  WM_MBUTTONDOWN = 0x0207,
  WM_MBUTTONUP = 0x0208,
  WM_MOUSEWHEEL = 0x020A,
  WM_CAPTURECHANGED = 0x0215,
  WM_CUT = 0x0300,
  WM_COPY = 0x0301,
  WM_PASTE = 0x0302,
  WM_CLEAR = 0x0303,
  WM_UNDO = 0x0304,
  WM_USER = 0x0400,
};

// Edit-control messages the controls answer.
enum : unsigned {
  EM_GETSEL = 0x00B0,
  EM_SETSEL = 0x00B1,
  EM_SETREADONLY = 0x00CF,
};

// Control messages: notifications between controls of the class library.
enum : unsigned {
  CM_BASE = 0xB000,
  CM_ACTIVATE = CM_BASE + 0,
  CM_DEACTIVATE = CM_BASE + 1,
  CM_ENABLEDCHANGED = CM_BASE + 3,
  CM_COLORCHANGED = CM_BASE + 4,
  CM_FONTCHANGED = CM_BASE + 5,
  CM_CURSORCHANGED = CM_BASE + 6,
  CM_CTL3DCHANGED = CM_BASE + 7,
  CM_PARENTCTL3DCHANGED = CM_BASE + 8,
  CM_TEXTCHANGED = CM_BASE + 9,
  CM_MOUSEENTER = CM_BASE + 10,
  CM_MOUSELEAVE = CM_BASE + 11,
  CM_BUTTONPRESSED = CM_BASE + 14,
  CM_SHOWINGCHANGED = CM_BASE + 15,
  CM_ENTER = CM_BASE + 16,
  CM_EXIT = CM_BASE + 17,
  CM_DESIGNHITTEST = CM_BASE + 18,
  CM_PARENTCOLORCHANGED = CM_BASE + 20,
  CM_PARENTFONTCHANGED = CM_BASE + 21,
  CM_VISIBLECHANGED = CM_BASE + 23,
  CM_DIALOGKEY = CM_BASE + 24,
  CM_DIALOGCHAR = CM_BASE + 25,
  CM_FOCUSCHANGED = CM_BASE + 26,
  CM_PARENTSHOWHINTCHANGED = CM_BASE + 27,
  CM_WANTSPECIALKEY = CM_BASE + 30,
  CM_CANCELMODE = CM_BASE + 36,
  CM_SHOWHINTCHANGED = CM_BASE + 41,
  CM_CHILDKEY = CM_BASE + 43,
  CM_HINTSHOW = CM_BASE + 48,
  CM_RELEASE = CM_BASE + 33,
  CM_GETDATALINK = CM_BASE + 52,
  CM_CONTROLCHANGE = CM_BASE + 54,
};

// Answers to WM_GETDLGCODE: which keys the control handles itself.
enum : unsigned {
  DLGC_WANTARROWS = 0x0001,
  DLGC_WANTTAB = 0x0002,
  DLGC_WANTALLKEYS = 0x0004,
  DLGC_WANTMESSAGE = 0x0004,
  DLGC_HASSETSEL = 0x0008,
  DLGC_DEFPUSHBUTTON = 0x0010,
  DLGC_UNDEFPUSHBUTTON = 0x0020,
  DLGC_RADIOBUTTON = 0x0040,
  DLGC_WANTCHARS = 0x0080,
  DLGC_STATIC = 0x0100,
  DLGC_BUTTON = 0x2000,
};

// Scroll-bar codes of WM_VSCROLL and WM_HSCROLL (the low word of WParam).
enum : unsigned {
  SB_LINEUP = 0,
  SB_LINELEFT = 0,
  SB_LINEDOWN = 1,
  SB_LINERIGHT = 1,
  SB_PAGEUP = 2,
  SB_PAGELEFT = 2,
  SB_PAGEDOWN = 3,
  SB_PAGERIGHT = 3,
  SB_THUMBPOSITION = 4,
  SB_THUMBTRACK = 5,
  SB_TOP = 6,
  SB_LEFT = 6,
  SB_BOTTOM = 7,
  SB_RIGHT = 7,
  SB_ENDSCROLL = 8,
};

// Which scroll bar.
enum : int { SB_HORZ = 0, SB_VERT = 1, SB_CTL = 2, SB_BOTH = 3 };

// WM_MOUSEACTIVATE answers.
enum : unsigned { MA_ACTIVATE = 1, MA_ACTIVATEANDEAT = 2, MA_NOACTIVATE = 3, MA_NOACTIVATEANDEAT = 4 };

// WM_SIZE kinds.
enum : unsigned { SIZE_RESTORED = 0, SIZE_MINIMIZED = 1, SIZE_MAXIMIZED = 2 };

// Key-state flags of mouse messages (WParam).
enum : unsigned {
  MK_LBUTTON = 0x0001,
  MK_RBUTTON = 0x0002,
  MK_SHIFT = 0x0004,
  MK_CONTROL = 0x0008,
  MK_MBUTTON = 0x0010,
  MK_ALT = 0x2000,  // our addition: Alt held during a mouse message
};

// Bit 29 of a key message's LParam: Alt held.
inline constexpr LPARAM KF_ALTDOWN = 0x20000000;

// Virtual keys.
enum : uint16_t {
  VK_LBUTTON = 0x01,
  VK_RBUTTON = 0x02,
  VK_CANCEL = 0x03,
  VK_MBUTTON = 0x04,
  VK_BACK = 0x08,
  VK_TAB = 0x09,
  VK_CLEAR = 0x0C,
  VK_RETURN = 0x0D,
  VK_SHIFT = 0x10,
  VK_CONTROL = 0x11,
  VK_MENU = 0x12,
  VK_PAUSE = 0x13,
  VK_CAPITAL = 0x14,
  VK_ESCAPE = 0x1B,
  VK_SPACE = 0x20,
  VK_PRIOR = 0x21,
  VK_NEXT = 0x22,
  VK_END = 0x23,
  VK_HOME = 0x24,
  VK_LEFT = 0x25,
  VK_UP = 0x26,
  VK_RIGHT = 0x27,
  VK_DOWN = 0x28,
  VK_SELECT = 0x29,
  VK_EXECUTE = 0x2B,
  VK_SNAPSHOT = 0x2C,
  VK_INSERT = 0x2D,
  VK_DELETE = 0x2E,
  VK_HELP = 0x2F,
  // '0'..'9' are 0x30..0x39 and 'A'..'Z' are 0x41..0x5A.
  VK_LWIN = 0x5B,
  VK_RWIN = 0x5C,
  VK_APPS = 0x5D,
  VK_NUMPAD0 = 0x60,
  VK_NUMPAD9 = 0x69,
  VK_MULTIPLY = 0x6A,
  VK_ADD = 0x6B,
  VK_SEPARATOR = 0x6C,
  VK_SUBTRACT = 0x6D,
  VK_DECIMAL = 0x6E,
  VK_DIVIDE = 0x6F,
  VK_F1 = 0x70,
  VK_F2 = 0x71,
  VK_F3 = 0x72,
  VK_F4 = 0x73,
  VK_F5 = 0x74,
  VK_F6 = 0x75,
  VK_F7 = 0x76,
  VK_F8 = 0x77,
  VK_F9 = 0x78,
  VK_F10 = 0x79,
  VK_F11 = 0x7A,
  VK_F12 = 0x7B,
  VK_NUMLOCK = 0x90,
  VK_SCROLL = 0x91,
  VK_OEM_1 = 0xBA,
  VK_OEM_PLUS = 0xBB,
  VK_OEM_COMMA = 0xBC,
  VK_OEM_MINUS = 0xBD,
  VK_OEM_PERIOD = 0xBE,
  VK_OEM_2 = 0xBF,
  VK_OEM_3 = 0xC0,
  VK_OEM_4 = 0xDB,
  VK_OEM_5 = 0xDC,
  VK_OEM_6 = 0xDD,
  VK_OEM_7 = 0xDE,
};

inline constexpr int16_t LoWord(uintptr_t v) { return static_cast<int16_t>(v & 0xFFFF); }
inline constexpr int16_t HiWord(uintptr_t v) { return static_cast<int16_t>((v >> 16) & 0xFFFF); }
inline constexpr uint16_t LoWordU(uintptr_t v) { return static_cast<uint16_t>(v & 0xFFFF); }
inline constexpr uint16_t HiWordU(uintptr_t v) { return static_cast<uint16_t>((v >> 16) & 0xFFFF); }
inline constexpr LPARAM MakeLParam(int lo, int hi) {
  return static_cast<LPARAM>((static_cast<uint32_t>(static_cast<uint16_t>(lo))) |
                             (static_cast<uint32_t>(static_cast<uint16_t>(hi)) << 16));
}
inline constexpr WPARAM MakeWParam(int lo, int hi) { return static_cast<WPARAM>(MakeLParam(lo, hi)) & 0xFFFFFFFFu; }

// A message as handlers receive it. Result is what the sender gets back.
struct TMessage {
  unsigned Msg = 0;
  WPARAM WParam = 0;
  LPARAM LParam = 0;
  LRESULT Result = 0;
};

// Typed views of TMessage for the messages with structured parameters. Each is a
// reference to the message, so handlers read and answer through it.
struct TWMSize {
  TMessage& M;
  unsigned SizeType() const { return static_cast<unsigned>(M.WParam); }
  int Width() const { return LoWordU(static_cast<uintptr_t>(M.LParam)); }
  int Height() const { return HiWordU(static_cast<uintptr_t>(M.LParam)); }
};

struct TWMKey {
  TMessage& M;
  uint16_t CharCode() const { return static_cast<uint16_t>(M.WParam); }
  void SetCharCode(uint16_t c) { M.WParam = c; }
  LPARAM KeyData() const { return M.LParam; }
};

// WM_CHAR carries a Unicode code point.
struct TWMChar {
  TMessage& M;
  char32_t CharCode() const { return static_cast<char32_t>(M.WParam); }
  void SetCharCode(char32_t c) { M.WParam = c; }
  LPARAM KeyData() const { return M.LParam; }
};

struct TWMMouse {
  TMessage& M;
  unsigned Keys() const { return static_cast<unsigned>(M.WParam); }
  int XPos() const { return LoWord(static_cast<uintptr_t>(M.LParam)); }
  int YPos() const { return HiWord(static_cast<uintptr_t>(M.LParam)); }
};

struct TWMScroll {
  TMessage& M;
  unsigned ScrollCode() const { return LoWordU(M.WParam); }
  int Pos() const { return HiWord(M.WParam); }
};

struct TWMTimer {
  TMessage& M;
  unsigned TimerID() const { return static_cast<unsigned>(M.WParam); }
};

}  // namespace ui
