// The test program's environment: the engine as the build tree registers it and the
// data-control unit initialized for the whole program.
#include <gtest/gtest.h>

#include "data/DAOData.h"
#include "engine/Dao.h"

namespace {

class ControlsEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    korvane::DaoInitialization();
    korvane::DAODataInitialization();
  }
  void TearDown() override {
    korvane::DAODataFinalization();
    korvane::DaoFinalization();
  }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new ControlsEnvironment);

}  // namespace
