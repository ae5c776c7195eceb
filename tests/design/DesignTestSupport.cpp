// Helpers of the design-time tests.
#include "DesignTestSupport.h"

#include "engine/Dao.h"
#include "ui/controls/form.h"
#include "ui/controls/input_router.h"
#include "ui/controls/screen.h"
#include "ui/controls/window_system.h"

namespace korvane::test {

// Looks the name up in the object's class info, so only published properties are found; an
// unpublished name throws runtime_error, and gtest reports that as a failure of the test that
// called it.
const ui::TPropInfo& PropertyOf(const ui::TPersistent& object, const std::string& name) {
  const ui::TPropInfo* prop = object.GetClassInfo().FindProperty(name);
  if (!prop) throw std::runtime_error(object.GetClassInfo().Name() + " publishes no " + name);
  return *prop;
}

// Collects each value that GetValues hands to the callback, keeping the order the editor gives
// them in.
std::vector<std::string> ValuesOf(designer::TPropertyEditor& editor) {
  std::vector<std::string> values;
  editor.GetValues([&](const std::string& v) { values.push_back(v); });
  return values;
}

void DesignerWindowTest::SetUp() {
  // The form has no owner, so the unique_ptr alone frees it, in TearDown.
  designerWindow = std::make_unique<ui::TForm>(nullptr);
  designerWindow->SetName("DesignerWindow");
  designerWindow->SetBounds(0, 0, 400, 300);
  // Processing the pending messages after Show lets the window become shown and active before the
  // test opens any dialog over it.
  designerWindow->Show();
  ui::ProcessPendingMessages();
}

void DesignerWindowTest::TearDown() {
  // The form is freed first so that the messages its destruction posts are handled here and not in
  // the next test.
  designerWindow.reset();
  ui::ProcessPendingMessages();
}

ModalDriver::ModalDriver(std::vector<std::function<void()>> steps) : steps_(std::move(steps)) {
  // Registers itself as the application's driver for as long as it lives; the destructor
  // unregisters it, so the driver must outlive the Edit call whose modal loop it works.
  ui::Application->SetDriver(this);
}

ModalDriver::~ModalDriver() { ui::Application->SetDriver(nullptr); }

// Runs at most one step per call. Once the steps are used up, a modal form still open is cancelled
// and recorded as a failure; returning false tells the loop there is nothing left to do.
bool ModalDriver::Step() {
  if (next_ < steps_.size()) {
    steps_[next_++]();
    return true;
  }
  if (ui::TCustomForm* form = ui::Screen->ModalForm()) {
    ADD_FAILURE() << "a modal form was left open: " << form->Caption();
    form->SetModalResult(ui::mrCancel);
    return true;
  }
  return false;
}

void ExpectClosed(const std::filesystem::path& db) {
  rtl::Variant exclusive;
  // An exclusive open (second argument true) only succeeds when nobody else holds the file; a
  // throw fails the test, and a database that did open is closed again so the check leaves nothing
  // open.
  EXPECT_NO_THROW(exclusive = DBEngine.Call("OpenDatabase", db.string(), true, false, std::string()));
  if (exclusive.IsDispatch()) exclusive.Call("Close");
}

void PressKey(int vk) {
  // Key down, then key up, through the input router; the pending messages are then processed so
  // the control has reacted before this returns.
  ui::InputRouter().Key(vk, true, 0);
  ui::InputRouter().Key(vk, false, 0);
  ui::ProcessPendingMessages();
}

}  // namespace korvane::test
