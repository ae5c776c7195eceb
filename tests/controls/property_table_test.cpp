// The whole property table of every field-bound control, against a listing kept with
// the tests: every property in table order (the order forms are written in), its kind,
// whether it is published, writable and stored, and its declared default. A change to
// what a control publishes, or to a default, shows here line by line.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "controls/DAOCheck.h"
#include "controls/DAOClndr.h"
#include "controls/DAOEdit.h"
#include "controls/DAOImage.h"
#include "controls/DAOLabel.h"
#include "controls/DAOMemo.h"
#include "controls/DAOPanel.h"
#include "controls/DAORadio.h"
#include "controls/DAORich.h"
#include "controls/daocombo.h"
#include "controls/daolist.h"
#include "ui/core/class_info.h"

namespace korvane::test {
namespace {

std::string DefaultText(const ui::TPropInfo& p) {
  if (!p.hasDefault) return "no default";
  const rtl::Variant& v = p.defaultValue;
  if (p.kind == ui::TPropKind::Enumeration && p.enumInfo) return "default " + p.enumInfo->Name(v.AsInteger());
  if (p.kind == ui::TPropKind::Boolean) return std::string("default ") + (v.AsBoolean() ? "true" : "false");
  return "default " + v.AsString();
}

std::string StoredText(const ui::TPropInfo& p) {
  if (p.storedPredicate) return "stored when";
  return p.storedFlag ? "stored" : "not stored";
}

// One line per property of the class's table, unpublished ones included.
std::vector<std::string> TableListing(const ui::TClassInfo& info) {
  std::vector<std::string> lines{info.Name()};
  for (const auto& p : info.AllProperties()) {
    std::string line = "  " + p->name + ": " + ui::PropKindName(p->kind);
    if (!p->published) line += ", unpublished";
    if (p->kind != ui::TPropKind::Event && !p->IsWritable()) line += ", read-only";
    if (p->kind != ui::TPropKind::Event) line += ", " + StoredText(*p) + ", " + DefaultText(*p);
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> ReadLines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(PropertyTables, EveryFieldBoundControlPublishesWhatTheListingSays) {
  const ui::TClassInfo* classes[] = {
      &TDAOEdit::ClassInfo(),    &TDAOMemo::ClassInfo(),     &TDAORichEdit::ClassInfo(), &TDAOCheckBox::ClassInfo(),
      &TDAORadioGroup::ClassInfo(), &TDAOLabel::ClassInfo(), &TDAOPanel::ClassInfo(),    &TDAOListBox::ClassInfo(),
      &TDAOComboBox::ClassInfo(), &TDAOImage::ClassInfo(),   &TDAOCalendar::ClassInfo(),
  };
  std::vector<std::string> actual;
  for (const ui::TClassInfo* info : classes) {
    std::vector<std::string> lines = TableListing(*info);
    actual.insert(actual.end(), lines.begin(), lines.end());
  }
  std::vector<std::string> expected = ReadLines(KORVANE_PROPERTY_TABLES);
  ASSERT_FALSE(expected.empty()) << "cannot read " << KORVANE_PROPERTY_TABLES;
  // The first difference, with the class it is in, then the whole listing to compare.
  std::string currentClass;
  for (size_t i = 0; i < std::max(actual.size(), expected.size()); ++i) {
    std::string a = i < actual.size() ? actual[i] : "(end)";
    std::string e = i < expected.size() ? expected[i] : "(end)";
    if (!a.empty() && a[0] != ' ') currentClass = a;
    if (a != e) {
      std::ostringstream all;
      for (const auto& line : actual) all << line << '\n';
      FAIL() << "in " << currentClass << ", line " << i + 1 << ":\n  expected: " << e << "\n  actual:   " << a
             << "\nthe whole listing now:\n" << all.str();
    }
  }
}

}  // namespace
}  // namespace korvane::test
