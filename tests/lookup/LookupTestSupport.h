// Fixture of the lookup tests: a shown form in the headless host holding a data
// control (the data) and a list data control (the list), over the sample database or
// a small one written for the test, and input given the way the desktop gives it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "lookup/daolkup.h"
#include "support/package_fixtures.h"
#include "ui/controls/form.h"

namespace korvane::test {

// People(Id, Name) with rows 1..count named "P1".."Pn" (Name "P001" style when
// padded), and Picks(Id, PersonId) with one row (Id 1, PersonId pick, Null for 0).
std::filesystem::path MakeLookupDb(const TempDir& dir, int count, int pick = 1);

class LookupFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The data control over dataTable and the list data control over listTable of db,
  // both inactive, on the shown form.
  void MakeControls(const std::filesystem::path& db, const std::string& dataTable, const std::string& listTable);
  // The sample database: data over Album, list over Artist.
  void UseChinook();
  // A small database: data over Picks, list over People.
  void UsePeople(int count, int pick = 1);
  // Binds a lookup control to the two data controls on the given fields.
  void Bind(TDAOLookupControl& c, const std::string& dataField, const std::string& keyField,
            const std::string& listFields);
  void Activate();

  void Key(int vk, unsigned shift = 0);
  void Type(const std::string& text);
  void PressAt(ui::TControl& c, int x, int y, bool down, int clicks = 1);
  void MoveTo(ui::TControl& c, int x, int y, bool leftHeld = true);

  // Current Id/ArtistId of a data control read with InternalDispatch on.
  rtl::Variant FieldOf(TDAOData& control, const std::string& field);
  int EditModeOf(TDAOData& control);

  // Messages the application showed for failures nobody caught (a key or a click
  // that raised). Every test ends with none unless it takes them out itself.
  std::vector<std::string> shown;

  TempDir dir;
  std::filesystem::path db;
  std::unique_ptr<ui::TForm> form;
  TDAOData* data = nullptr;  // owned by the form
  TDAOData* list = nullptr;  // owned by the form
};

}  // namespace korvane::test
