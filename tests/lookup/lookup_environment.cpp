// The lookup test program's environment: the engine, the data-control unit and the
// lookup unit set up once, and the platform's control classes registered for forms.
#include <gtest/gtest.h>

#include "data/DAOData.h"
#include "engine/Dao.h"
#include "lookup/daolkup.h"
#include "ui/controls/control_registration.h"

namespace {

class LookupEnvironment : public ::testing::Environment {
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

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new LookupEnvironment);

}  // namespace
