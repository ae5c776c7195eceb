// A headless host and a shown form per test, with input given the way a desktop
// gives it, for the standard controls' tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "host/headless_host.h"
#include "ui/controls/application.h"
#include "ui/controls/form.h"
#include "ui/controls/input_router.h"
#include "ui/controls/window_system.h"

namespace ui::testing {

// Each test gets a fresh 800 x 600 headless host and a 500 x 400 form that is already shown. Input
// helpers take client coordinates, turn them into screen points and feed them through the input
// router, as a desktop would.
class StdCtrlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto h = std::make_unique<host::THeadlessHost>(800, 600);
    // The raw pointer must be taken before the move, because h is empty once InstallHost owns the
    // host.
    host_ = h.get();
    InstallHost(std::move(h));
    form_ = Application->CreateForm<TForm>();
    form_->SetBounds(10, 10, 500, 400);
    form_->Show();
    ProcessPendingMessages();
  }
  // Tears down in reverse of SetUp: forms go first, then the application is reset, and the host is
  // shut down last.
  void TearDown() override {
    Application->DestroyForms();
    Application->SetDriver(nullptr);
    Application->Restart();
    ShutdownHost();
  }

  // Puts control on the form at the given bounds.
  template <class T>
  T* Place(int left, int top, int width, int height) {
    auto* c = new T(form_);
    c->SetBounds(left, top, width, height);
    c->SetParent(form_);
    ProcessPendingMessages();
    return c;
  }

  // Sends a press and a release with a click count of 1, then pumps messages so handlers have run
  // before the caller asserts.
  static void Click(TControl* control, int x, int y, unsigned shift = 0) {
    TPoint s = control->ClientToScreen({x, y});
    InputRouter().MouseButtonAt(s, host::THostButton::Left, true, shift, 1);
    InputRouter().MouseButtonAt(s, host::THostButton::Left, false, shift, 1);
    ProcessPendingMessages();
  }
  static void RightClick(TControl* control, int x, int y) {
    TPoint s = control->ClientToScreen({x, y});
    InputRouter().MouseButtonAt(s, host::THostButton::Right, true, 0, 1);
    InputRouter().MouseButtonAt(s, host::THostButton::Right, false, 0, 1);
    ProcessPendingMessages();
  }
  // Down and Move do not pump messages, so a drag can be built step by step. Up pumps once at the
  // end. Move reports the left button as held.
  static void Down(TControl* control, int x, int y) {
    InputRouter().MouseButtonAt(control->ClientToScreen({x, y}), host::THostButton::Left, true, 0, 1);
  }
  static void Move(TControl* control, int x, int y) {
    InputRouter().MouseMoveAt(control->ClientToScreen({x, y}), host::hsLeft);
  }
  static void Up(TControl* control, int x, int y) {
    InputRouter().MouseButtonAt(control->ClientToScreen({x, y}), host::THostButton::Left, false, 0, 1);
    ProcessPendingMessages();
  }
  // A key press and release with the same shift state, then one pump.
  static void Key(int vk, unsigned shift = 0) {
    InputRouter().Key(vk, true, shift);
    InputRouter().Key(vk, false, shift);
    ProcessPendingMessages();
  }
  // Sends only character events, with no key down or up. Each byte is widened through unsigned
  // char so bytes above 0x7F stay positive.
  static void Type(const std::string& text) {
    for (char ch : text) InputRouter().Char(static_cast<unsigned char>(ch));
    ProcessPendingMessages();
  }

  host::THeadlessHost* host_ = nullptr;
  TForm* form_ = nullptr;
};

}  // namespace ui::testing
