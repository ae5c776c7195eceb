// The design-time test program's environment: the engine, the data-control unit and
// the lookup unit set up once, as the package sets them up when the designer loads it.
#include <gtest/gtest.h>

#include "data/DAOData.h"
#include "engine/Dao.h"
#include "lookup/daolkup.h"
#include "ui/controls/control_registration.h"

namespace {

class DesignEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    korvane::DaoInitialization();
    korvane::DAODataInitialization();
    korvane::DAOLookupInitialization();
    ui::RegisterControlClasses();
  }
  void TearDown() override {
    korvane::DAOLookupFinalization();
    korvane::DAODataFinalization();
    korvane::DaoFinalization();
  }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new DesignEnvironment);

}  // namespace
