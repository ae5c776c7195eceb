// A test's stand-in for the user: runs queued actions, one per idle turn of the
// message loop, also inside the nested loops of modal dialogs. Install it with
// ui::Application->SetDriver; when the steps are used up the loop goes on as if idle.
#pragma once

#include <functional>
#include <vector>

#include "ui/controls/application.h"

namespace korvane::testsupport {

class TStepDriver : public ui::IApplicationDriver {
 public:
  std::vector<std::function<void()>> steps;
  size_t next = 0;
  void StartupDone() override {}
  bool Step() override {
    if (next >= steps.size()) return false;
    steps[next++]();
    return true;
  }
};

}  // namespace korvane::testsupport
