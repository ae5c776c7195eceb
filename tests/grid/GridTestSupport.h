// Fixture of the grid tests: a shown form in the headless host holding a data control
// and a grid bound to it, over a small database written in one transaction, with
// input given the way the desktop gives it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "grid/DAOGrid.h"
#include "support/package_fixtures.h"
#include "ui/controls/form.h"

namespace korvane::test {

// People(Id, Name) with rows 1..count named "P1".."Pn", an empty table Empty, and
// Mixed(Id, Notes MEMO, Pic LONGBINARY, Tag GUID, Name TEXT) with two rows.
std::filesystem::path MakeGridDb(const TempDir& dir, int count);

class GridFixture : public ::testing::Test {
 protected:
  void TearDown() override;
  // The form with a data control over table (inactive) and a grid of the given
  // client height bound to it; the data control is activated when activate.
  void Place(int records, const std::string& table = "People", bool activate = true, int clientHeight = 200);
  void Click(int x, int y);
  void ClickCell(int col, int row);
  void Key(int vk);
  void Type(const std::string& text);
  void Scroll(unsigned code, int pos = 0);
  rtl::Variant Rs() const { return control->GetRecordset(); }
  int Position() { return AbsolutePosition(*control); }

  TempDir dir;
  std::filesystem::path db;
  std::unique_ptr<ui::TForm> form;
  TDAOData* control = nullptr;  // owned by the form
  TDAOGrid* grid = nullptr;     // owned by the form
};

}  // namespace korvane::test
