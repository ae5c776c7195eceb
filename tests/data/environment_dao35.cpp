// The test program's environment: the engine as the build tree registers it (DAO 3.5
// first), and the data-control unit initialized for the whole program.
#include <gtest/gtest.h>

#include "data/DAOData.h"
#include "engine/Dao.h"

namespace {

class DataEnvironment : public ::testing::Environment {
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

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new DataEnvironment);

}  // namespace
