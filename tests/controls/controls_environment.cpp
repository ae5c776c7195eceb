// The test program's environment: the engine as the build tree registers it, the
// data-control unit and the field-bound controls' unit initialized for the program.
#include <gtest/gtest.h>

#include "controls/Controls.h"
#include "data/DAOData.h"
#include "engine/Dao.h"
#include "ui/controls/control_registration.h"

namespace {

class ControlsEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    korvane::DaoInitialization();
    korvane::DAODataInitialization();
    korvane::ControlsInitialization();
    ui::RegisterControlClasses();  // TForm for stored forms
  }
  void TearDown() override {
    korvane::ControlsFinalization();
    korvane::DAODataFinalization();
    korvane::DaoFinalization();
  }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new ControlsEnvironment);

}  // namespace
