// SDL key codes and modifier masks in the layer's terms.
#include "host/sdl/sdl_keys.h"

#include "host/host.h"
#include "ui/controls/messages.h"

namespace host {

namespace {

// Pairs one SDL key code with the platform's virtual key; several SDL keys may share one virtual
// key, as the three Return keys do.
struct TKeyPair {
  SDL_Keycode key;
  int vk;
};

// Keys with a code of their own, independent of the layout.
constexpr TKeyPair kNamedKeys[] = {
    {SDLK_BACKSPACE, ui::VK_BACK},     {SDLK_TAB, ui::VK_TAB},
    {SDLK_CLEAR, ui::VK_CLEAR},        {SDLK_RETURN, ui::VK_RETURN},
    {SDLK_RETURN2, ui::VK_RETURN},     {SDLK_KP_ENTER, ui::VK_RETURN},
    {SDLK_LSHIFT, ui::VK_SHIFT},       {SDLK_RSHIFT, ui::VK_SHIFT},
    {SDLK_LCTRL, ui::VK_CONTROL},      {SDLK_RCTRL, ui::VK_CONTROL},
    {SDLK_LALT, ui::VK_MENU},          {SDLK_RALT, ui::VK_MENU},
    {SDLK_PAUSE, ui::VK_PAUSE},        {SDLK_CAPSLOCK, ui::VK_CAPITAL},
    {SDLK_ESCAPE, ui::VK_ESCAPE},      {SDLK_SPACE, ui::VK_SPACE},
    {SDLK_PAGEUP, ui::VK_PRIOR},       {SDLK_PAGEDOWN, ui::VK_NEXT},
    {SDLK_END, ui::VK_END},            {SDLK_HOME, ui::VK_HOME},
    {SDLK_LEFT, ui::VK_LEFT},          {SDLK_UP, ui::VK_UP},
    {SDLK_RIGHT, ui::VK_RIGHT},        {SDLK_DOWN, ui::VK_DOWN},
    {SDLK_SELECT, ui::VK_SELECT},      {SDLK_EXECUTE, ui::VK_EXECUTE},
    {SDLK_PRINTSCREEN, ui::VK_SNAPSHOT}, {SDLK_INSERT, ui::VK_INSERT},
    {SDLK_DELETE, ui::VK_DELETE},      {SDLK_HELP, ui::VK_HELP},
    {SDLK_LGUI, ui::VK_LWIN},          {SDLK_RGUI, ui::VK_RWIN},
    {SDLK_APPLICATION, ui::VK_APPS},   {SDLK_MENU, ui::VK_APPS},
    {SDLK_KP_MULTIPLY, ui::VK_MULTIPLY}, {SDLK_KP_PLUS, ui::VK_ADD},
    {SDLK_KP_MINUS, ui::VK_SUBTRACT},  {SDLK_KP_PERIOD, ui::VK_DECIMAL},
    {SDLK_KP_DECIMAL, ui::VK_DECIMAL}, {SDLK_KP_DIVIDE, ui::VK_DIVIDE},
    {SDLK_NUMLOCKCLEAR, ui::VK_NUMLOCK}, {SDLK_SCROLLLOCK, ui::VK_SCROLL},
    {SDLK_CANCEL, ui::VK_CANCEL},
    // Punctuation of a US layout, where the classic OEM codes come from.
    {SDLK_SEMICOLON, ui::VK_OEM_1},    {SDLK_EQUALS, ui::VK_OEM_PLUS},
    {SDLK_PLUS, ui::VK_OEM_PLUS},      {SDLK_COMMA, ui::VK_OEM_COMMA},
    {SDLK_MINUS, ui::VK_OEM_MINUS},    {SDLK_PERIOD, ui::VK_OEM_PERIOD},
    {SDLK_SLASH, ui::VK_OEM_2},        {SDLK_BACKQUOTE, ui::VK_OEM_3},
    {SDLK_LEFTBRACKET, ui::VK_OEM_4},  {SDLK_BACKSLASH, ui::VK_OEM_5},
    {SDLK_RIGHTBRACKET, ui::VK_OEM_6}, {SDLK_QUOTE, ui::VK_OEM_7},
};

}  // namespace

int SdlVirtualKey(SDL_Keycode key, SDL_Scancode scan) {
  // SDL letter key codes are the lowercase ASCII letters in a row, so the offset from SDLK_a gives
  // the uppercase virtual key, e.g. SDLK_q is 16 past SDLK_a and becomes 'Q'.
  if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
  if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
  // Only F1 to F12 have a range here; higher function keys are in neither the ranges nor the table
  // and end as 0.
  if (key >= SDLK_F1 && key <= SDLK_F12) return ui::VK_F1 + (key - SDLK_F1);
  // SDL numbers keypad 0 after keypad 9, so 1 to 9 are counted from VK_NUMPAD0 + 1 (SDLK_KP_3
  // gives VK_NUMPAD0 + 3) and 0 is handled on its own.
  if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return ui::VK_NUMPAD0 + 1 + (key - SDLK_KP_1);
  if (key == SDLK_KP_0) return ui::VK_NUMPAD0;
  // A linear search; the ranges above are tried first, and the scan code is consulted only when
  // the key code matched nothing.
  for (const TKeyPair& p : kNamedKeys)
    if (p.key == key) return p.vk;
  // A letter or digit key of a layout that types something else there.
  if (scan >= SDL_SCANCODE_A && scan <= SDL_SCANCODE_Z) return 'A' + (scan - SDL_SCANCODE_A);
  // As with the keypad, SDL's scan code for 0 follows 9, so 1 to 9 count from '1' and 0 is checked
  // separately.
  if (scan >= SDL_SCANCODE_1 && scan <= SDL_SCANCODE_9) return '1' + (scan - SDL_SCANCODE_1);
  if (scan == SDL_SCANCODE_0) return '0';
  return 0;
}

// KMOD_SHIFT, KMOD_CTRL and KMOD_ALT each cover the left and the right key, so either side sets
// the flag; other modifiers and mouse buttons add nothing.
unsigned SdlShiftState(Uint16 mod, Uint32 buttons) {
  unsigned s = 0;
  if (mod & KMOD_SHIFT) s |= hsShift;
  if (mod & KMOD_CTRL) s |= hsCtrl;
  if (mod & KMOD_ALT) s |= hsAlt;
  if (buttons & SDL_BUTTON_LMASK) s |= hsLeft;
  if (buttons & SDL_BUTTON_RMASK) s |= hsRight;
  if (buttons & SDL_BUTTON_MMASK) s |= hsMiddle;
  return s;
}

// Only the first byte is checked: an empty string, a control character or DEL counts as a key,
// while UTF-8 lead bytes of 0x80 and above pass on as text. For example Ctrl+C gives true, but
// Ctrl+Alt on a layout's third level gives false.
bool SdlTextIsKeyOnly(const char* utf8, Uint16 mod) {
  auto first = static_cast<unsigned char>(utf8[0]);
  if (first == 0 || first < 0x20 || first == 0x7F) return true;
  // Ctrl+Alt is how some layouts reach their third level; Ctrl alone makes commands.
  return (mod & KMOD_CTRL) && !(mod & (KMOD_ALT | KMOD_MODE));
}

}  // namespace host
