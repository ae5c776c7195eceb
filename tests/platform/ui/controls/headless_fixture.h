// A headless host per test, with helpers that give input the way a desktop would.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "host/headless_host.h"
#include "ui/controls/application.h"
#include "ui/controls/control.h"
#include "ui/controls/input_router.h"
#include "ui/controls/window_system.h"

namespace ui::testing {

class HeadlessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto h = std::make_unique<host::THeadlessHost>(800, 600);
    host_ = h.get();
    InstallHost(std::move(h));
  }
  void TearDown() override {
    Application->DestroyForms();
    Application->SetDriver(nullptr);
    Application->Restart();
    ShutdownHost();
  }

  // Press and release of the left button at client point (x, y) of control.
  static void Click(TControl* control, int x, int y, unsigned shift = 0) {
    TPoint s = control->ClientToScreen({x, y});
    InputRouter().MouseButtonAt(s, host::THostButton::Left, true, shift, 1);
    InputRouter().MouseButtonAt(s, host::THostButton::Left, false, shift, 1);
  }
  static void Down(TControl* control, int x, int y) {
    InputRouter().MouseButtonAt(control->ClientToScreen({x, y}), host::THostButton::Left, true, 0, 1);
  }
  static void Move(TControl* control, int x, int y) {
    InputRouter().MouseMoveAt(control->ClientToScreen({x, y}), host::hsLeft);
  }
  static void Up(TControl* control, int x, int y) {
    InputRouter().MouseButtonAt(control->ClientToScreen({x, y}), host::THostButton::Left, false, 0, 1);
  }
  static void Key(int vk, unsigned shift = 0) {
    InputRouter().Key(vk, true, shift);
    InputRouter().Key(vk, false, shift);
  }

  host::THeadlessHost* host_ = nullptr;
};

}  // namespace ui::testing
