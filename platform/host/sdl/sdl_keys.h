// Translation of SDL's keyboard and mouse state into the layer's terms: SDL key codes
// to the platform's virtual keys, SDL modifier and button masks to host::hs* flags.
#pragma once

#include <SDL.h>

namespace host {

// The virtual key (VK_*) of a key, or 0 for keys the platform has no code for.
// Letters and digits follow the layout (the key code) and fall back to the key's
// position (the scan code) on layouts whose letters are not Latin.
int SdlVirtualKey(SDL_Keycode key, SDL_Scancode scan);

// hsShift/hsCtrl/hsAlt of an SDL modifier mask, and hsLeft/hsRight/hsMiddle of an
// SDL button mask (SDL_BUTTON_LMASK ...).
unsigned SdlShiftState(Uint16 mod, Uint32 buttons);

// Text that SDL reports as typed but that reaches the layer only as keys: control
// characters, and anything typed with Ctrl (without AltGr) held.
bool SdlTextIsKeyOnly(const char* utf8, Uint16 mod);

}  // namespace host
