// The designer's hook into the window layer: a control in design mode (csDesigning)
// does not act on mouse and keyboard input itself; every such message goes to the
// installed hook first, which takes it (and the control never sees it) or lets the
// control handle it as usual (a control that answers CM_DESIGNHITTEST with non-zero
// for the point, for example). One hook serves the process; a designer installs it
// for as long as it runs.
#pragma once

#include "ui/controls/messages.h"

namespace ui {

class TControl;

class IDesignHook {
 public:
  // message is a mouse message (WM_MOUSEMOVE ... WM_MOUSEWHEEL, client coordinates of
  // sender), a key or character message (WM_KEYDOWN ... WM_SYSCHAR) or WM_GETDLGCODE,
  // for sender, a control in design mode. True: the hook took the message (its Result
  // is what the sender answers).
  virtual bool IsDesignMsg(TControl* sender, TMessage& message) = 0;

 protected:
  ~IDesignHook() = default;
};

// Installs the hook (null removes it); returns the one installed before.
IDesignHook* SetDesignHook(IDesignHook* hook);
IDesignHook* DesignHook();

// The message is one the hook is asked about.
bool IsDesignInputMessage(unsigned msg);

}  // namespace ui
