// The test's settings manager: one small window, the settings property, the selection.
#include "xsettings_manager.h"

#include <X11/Xlib.h>

#include <string>
#include <vector>

#include "xsettings_property.h"

namespace xtest {

// The manager writes the settings into _XSETTINGS_SETTINGS on its own window before claiming
// _XSETTINGS_S<screen>. A client that notices the new owner therefore finds complete settings.
// XSync makes both reach the server before the constructor returns. Without a display, display_
// stays null.
TSettingsManager::TSettingsManager(int doubleClickMs) {
  Display* d = XOpenDisplay(nullptr);
  if (!d) return;
  display_ = d;
  window_ = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
  TXSettingsProperty p(false);
  p.String("Net/ThemeName", "Classic");
  p.Integer("Net/DoubleClickTime", doubleClickMs);
  std::vector<unsigned char> data = p.Bytes();
  Atom settings = XInternAtom(d, "_XSETTINGS_SETTINGS", False);
  XChangeProperty(d, window_, settings, settings, 8, PropModeReplace, data.data(), static_cast<int>(data.size()));
  std::string selection = "_XSETTINGS_S" + std::to_string(DefaultScreen(d));
  XSetSelectionOwner(d, XInternAtom(d, selection.c_str(), False), window_, CurrentTime);
  XSync(d, False);
}

// Destroying the owning window also ends its ownership of the settings selection.
TSettingsManager::~TSettingsManager() {
  auto* d = static_cast<Display*>(display_);
  if (!d) return;
  XDestroyWindow(d, window_);
  XCloseDisplay(d);
}

}  // namespace xtest
