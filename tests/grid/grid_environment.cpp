// The grid test program's environment: the engine, the data-control unit and the
// grid unit set up once, and the platform's control classes registered for forms.
#include <gtest/gtest.h>

#include "data/DAOData.h"
#include "engine/Dao.h"
#include "grid/DAOGrid.h"
#include "ui/controls/control_registration.h"

namespace {

class GridEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    korvane::DaoInitialization();
    korvane::DAODataInitialization();
    korvane::DAOGridInitialization();
    ui::RegisterControlClasses();
  }
  void TearDown() override {
    korvane::DAOGridFinalization();
    korvane::DAODataFinalization();
    korvane::DaoFinalization();
  }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new GridEnvironment);

}  // namespace
