// SDL key codes, modifier masks and typed text in the layer's terms.
#include <gtest/gtest.h>

#include "host/host.h"
#include "host/sdl/sdl_keys.h"
#include "ui/controls/messages.h"

namespace {

struct TKeyCase {
  SDL_Keycode key;
  SDL_Scancode scan;
  int vk;
};

TEST(SdlKeys, KeyCodesMapToVirtualKeys) {
  const TKeyCase cases[] = {
      {SDLK_a, SDL_SCANCODE_A, 'A'},
      {SDLK_z, SDL_SCANCODE_Z, 'Z'},
      // A French layout: the key left of Z types 'w' at the place of 'z'.
      {SDLK_w, SDL_SCANCODE_Z, 'W'},
      {SDLK_0, SDL_SCANCODE_0, '0'},
      {SDLK_9, SDL_SCANCODE_9, '9'},
      {SDLK_F1, SDL_SCANCODE_F1, ui::VK_F1},
      {SDLK_F12, SDL_SCANCODE_F12, ui::VK_F12},
      {SDLK_RETURN, SDL_SCANCODE_RETURN, ui::VK_RETURN},
      {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, ui::VK_RETURN},
      {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, ui::VK_ESCAPE},
      {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, ui::VK_BACK},
      {SDLK_TAB, SDL_SCANCODE_TAB, ui::VK_TAB},
      {SDLK_SPACE, SDL_SCANCODE_SPACE, ui::VK_SPACE},
      {SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, ui::VK_PRIOR},
      {SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, ui::VK_NEXT},
      {SDLK_HOME, SDL_SCANCODE_HOME, ui::VK_HOME},
      {SDLK_END, SDL_SCANCODE_END, ui::VK_END},
      {SDLK_LEFT, SDL_SCANCODE_LEFT, ui::VK_LEFT},
      {SDLK_UP, SDL_SCANCODE_UP, ui::VK_UP},
      {SDLK_RIGHT, SDL_SCANCODE_RIGHT, ui::VK_RIGHT},
      {SDLK_DOWN, SDL_SCANCODE_DOWN, ui::VK_DOWN},
      {SDLK_INSERT, SDL_SCANCODE_INSERT, ui::VK_INSERT},
      {SDLK_DELETE, SDL_SCANCODE_DELETE, ui::VK_DELETE},
      {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, ui::VK_SHIFT},
      {SDLK_RCTRL, SDL_SCANCODE_RCTRL, ui::VK_CONTROL},
      {SDLK_LALT, SDL_SCANCODE_LALT, ui::VK_MENU},
      {SDLK_KP_0, SDL_SCANCODE_KP_0, ui::VK_NUMPAD0},
      {SDLK_KP_9, SDL_SCANCODE_KP_9, ui::VK_NUMPAD9},
      {SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, ui::VK_ADD},
      {SDLK_MINUS, SDL_SCANCODE_MINUS, ui::VK_OEM_MINUS},
      {SDLK_PERIOD, SDL_SCANCODE_PERIOD, ui::VK_OEM_PERIOD},
      {SDLK_APPLICATION, SDL_SCANCODE_APPLICATION, ui::VK_APPS},
      // A Cyrillic layout: the letter's key code is not Latin, its place is.
      {0x0444, SDL_SCANCODE_A, 'A'},
      {0x0439, SDL_SCANCODE_Q, 'Q'},
      // Keys the platform has no code for.
      {SDLK_AUDIOPLAY, SDL_SCANCODE_AUDIOPLAY, 0},
      {SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN, 0},
  };
  for (const TKeyCase& c : cases)
    EXPECT_EQ(host::SdlVirtualKey(c.key, c.scan), c.vk) << "key " << c.key << " at " << c.scan;
}

TEST(SdlKeys, ModifiersAndButtonsMapToShiftFlags) {
  EXPECT_EQ(host::SdlShiftState(KMOD_NONE, 0), 0u);
  EXPECT_EQ(host::SdlShiftState(KMOD_LSHIFT, 0), unsigned(host::hsShift));
  EXPECT_EQ(host::SdlShiftState(KMOD_RCTRL | KMOD_LALT, 0), unsigned(host::hsCtrl | host::hsAlt));
  // Lock keys are no modifiers.
  EXPECT_EQ(host::SdlShiftState(KMOD_CAPS | KMOD_NUM, 0), 0u);
  EXPECT_EQ(host::SdlShiftState(KMOD_NONE, SDL_BUTTON_LMASK | SDL_BUTTON_MMASK), unsigned(host::hsLeft | host::hsMiddle));
  EXPECT_EQ(host::SdlShiftState(KMOD_SHIFT, SDL_BUTTON_RMASK), unsigned(host::hsShift | host::hsRight));
}

TEST(SdlKeys, ControlCharactersAndCtrlCombinationsComeOnlyAsKeys) {
  struct TTextCase {
    const char* text;
    Uint16 mod;
    bool keyOnly;
  } cases[] = {
      {"a", KMOD_NONE, false},
      {"A", KMOD_LSHIFT, false},
      {"é", KMOD_NONE, false},
      {"x", KMOD_LALT, false},          // Alt+X types its character too
      {"a", KMOD_LCTRL, true},          // Ctrl+A is a command
      {"@", KMOD_LCTRL | KMOD_LALT, false},  // AltGr on layouts that send Ctrl+Alt
      {"\r", KMOD_NONE, true},
      {"\t", KMOD_NONE, true},
      {"\x7f", KMOD_NONE, true},
      {"", KMOD_NONE, true},
  };
  for (const TTextCase& c : cases)
    EXPECT_EQ(host::SdlTextIsKeyOnly(c.text, c.mod), c.keyOnly) << "'" << c.text << "' with " << c.mod;
}

}  // namespace
