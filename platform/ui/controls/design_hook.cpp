// The process's design hook and the messages it is asked about.
#include "ui/controls/design_hook.h"

namespace ui {

namespace {
IDesignHook* installedHook = nullptr;
}  // namespace

IDesignHook* SetDesignHook(IDesignHook* hook) {
  IDesignHook* previous = installedHook;
  installedHook = hook;
  return previous;
}

IDesignHook* DesignHook() { return installedHook; }

bool IsDesignInputMessage(unsigned msg) {
  return (msg >= WM_MOUSEMOVE && msg <= WM_MOUSEWHEEL) || (msg >= WM_KEYDOWN && msg <= WM_SYSCHAR) ||
         msg == WM_GETDLGCODE;
}

}  // namespace ui
