// A test program's environment: the package's units set up once before its first test
// and finished after its last. A program registers one in its environment file:
//   const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(
//       new korvane::testsupport::PackageEnvironment({{&DAOGridInitialization, &DAOGridFinalization}},
//                                                    korvane::testsupport::FormClasses::Registered));
#pragma once

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "support/package_units.h"

namespace korvane::testsupport {

class PackageEnvironment : public ::testing::Environment {
 public:
  explicit PackageEnvironment(std::vector<PackageUnit> units = {}, FormClasses forms = FormClasses::No)
      : units_(std::move(units)), forms_(forms) {}
  void SetUp() override { InitializePackageUnits(units_, forms_); }
  void TearDown() override { FinalizePackageUnits(units_); }

 private:
  std::vector<PackageUnit> units_;
  FormClasses forms_;
};

}  // namespace korvane::testsupport
