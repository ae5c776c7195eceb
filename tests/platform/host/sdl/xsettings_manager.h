// A desktop settings manager for tests: it owns the XSETTINGS selection of the test's
// display and publishes a double-click interval, as a desktop session does.
#pragma once

namespace xtest {

class TSettingsManager {
 public:
  explicit TSettingsManager(int doubleClickMs);
  ~TSettingsManager();
  TSettingsManager(const TSettingsManager&) = delete;
  TSettingsManager& operator=(const TSettingsManager&) = delete;
  bool Running() const { return display_ != nullptr; }

 private:
  void* display_ = nullptr;    // the manager's own connection (Display*)
  unsigned long window_ = 0;   // the window holding the settings
};

}  // namespace xtest
