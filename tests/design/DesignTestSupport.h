// Helpers of the design-time tests: editors made the way the designer makes them,
// a designer that counts Modified, the values an editor lists, and a driver that
// works a modal dialog from inside its modal loop.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "designer/property_editor.h"
#include "ui/controls/application.h"
#include "ui/controls/form.h"
#include "ui/core/persistent.h"

namespace korvane::test {

class CountingDesigner : public designer::IFormDesigner {
 public:
  void Modified() override { ++modified; }
  ui::TComponent* GetRoot() const override { return nullptr; }
  int modified = 0;
};

// The published property of the object, failing the test when there is none.
const ui::TPropInfo& PropertyOf(const ui::TPersistent& object, const std::string& name);

// An initialized editor of class E for the property of the objects.
template <class E>
std::unique_ptr<E> MakeEditor(std::vector<ui::TPersistent*> objects, const std::string& property,
                              designer::IFormDesigner* designer = nullptr) {
  const ui::TPropInfo& prop = PropertyOf(*objects.front(), property);
  auto editor = std::make_unique<E>(designer, std::move(objects), prop);
  editor->Initialize();
  return editor;
}

// What the editor offers in its drop-down list, in the order offered.
std::vector<std::string> ValuesOf(designer::TPropertyEditor& editor);

// A test with the designer's own window shown and active, as it is whenever the
// designer opens a dialog: closing the dialog gives the activation back to it.
class DesignerWindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  std::unique_ptr<ui::TForm> designerWindow;
};

// Runs steps, one per idle turn of the modal loops, while it is the application's
// driver. When the steps are used up while a modal form is still shown, it records a
// failure and cancels that form, so a test never hangs on a dialog.
class ModalDriver : public ui::IApplicationDriver {
 public:
  explicit ModalDriver(std::vector<std::function<void()>> steps);
  ~ModalDriver();
  void StartupDone() override {}
  bool Step() override;
  size_t StepsRun() const { return next_; }

 private:
  std::vector<std::function<void()>> steps_;
  size_t next_ = 0;
};

// The database file is closed by everyone: only then does an exclusive open succeed.
void ExpectClosed(const std::filesystem::path& db);

// A key pressed and released, as the desktop gives it to the focused control.
void PressKey(int vk);

}  // namespace korvane::test
