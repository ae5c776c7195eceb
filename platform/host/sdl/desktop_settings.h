// The desktop's own settings that SDL does not read for us: the double-click
// interval and distance an X desktop publishes through XSETTINGS (what GTK and Qt
// programs on that desktop follow).
#pragma once

#include <cstddef>
#include <string>

namespace host {

struct TDesktopSettings {
  int doubleClickMs = -1;        // Net/DoubleClickTime; -1: the desktop says nothing
  int doubleClickDistance = -1;  // Net/DoubleClickDistance, in pixels
};

// Reads the settings out of an _XSETTINGS_SETTINGS property. Settings of other kinds
// are skipped; a property that ends early keeps what was read before the break.
TDesktopSettings ParseXSettings(const unsigned char* data, size_t size);

// The settings of the X display named by DISPLAY, when a settings manager runs there.
TDesktopSettings ReadDesktopSettings();

}  // namespace host
