// The whole property table of every field-bound control, against a listing kept with
// the tests: every property in table order (the order forms are written in), its kind,
// whether it is published, writable and stored, and its declared default. A change to
// what a control publishes, or to a default, shows here line by line. The sample forms
// made of these controls read and write back unchanged.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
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
#include "controls/StandardProperties.h"
#include "controls/daocombo.h"
#include "controls/daolist.h"
#include "support/package_fixtures.h"
#include "ui/controls/form.h"
#include "ui/core/class_info.h"
#include "ui/stdctrls/stdctrls_registration.h"
#include "ui/streaming/form_file.h"

namespace korvane::test {
namespace {

std::string DefaultText(const ui::TPropInfo& p) {
  if (!p.hasDefault) return "no default";
  const rtl::Variant& v = p.defaultValue;
  if (p.kind == ui::TPropKind::Enumeration && p.enumInfo) return "default " + p.enumInfo->Name(v.AsInteger());
  if (p.kind == ui::TPropKind::Boolean) return std::string("default ") + (v.AsBoolean() ? "true" : "false");
  if (p.kind == ui::TPropKind::Char) return "default #" + std::to_string(static_cast<unsigned char>(v.AsString()[0]));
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

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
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

TEST(PropertyTables, ALeftOutNameMustBeAStandardOne) {
  EXPECT_NO_THROW(TStandardProperties({"OnDblClick", "TabStop"}));
  try {
    TStandardProperties({"OnDoubleClick"});
    ADD_FAILURE() << "a misspelt name was accepted";
  } catch (const ui::EPropertyError& e) {
    EXPECT_EQ(e.Message(), "OnDoubleClick is not a standard property");
  }
}

TEST(PropertyTables, SampleFormsReadAndWriteBackUnchanged) {
  ui::RegisterStandardControls();  // the captions' TLabel
  TempDir dir;
  std::filesystem::copy_file(KORVANE_SAMPLE_DB, dir.Path() / "chinook.db");
  const std::filesystem::path before = std::filesystem::current_path();
  // The forms name their database beside them.
  std::filesystem::current_path(dir.Path());
  // Reads a form as the designer does and writes it back as text.
  auto readAndWrite = [&](const std::filesystem::path& from, const std::filesystem::path& to) {
    auto form = std::make_unique<ui::TForm>(nullptr);
    form->SetDesigning(true);
    ui::TFormReadOptions options;
    options.ignoreHandlers = true;
    ui::LoadFormFile(from.string(), form.get(), options);
    ui::SaveFormFile(to.string(), form.get(), ui::TFormFormat::Text);
  };
  for (const char* name : {"all_controls.kfm", "customers.kfm", "employees.kfm"}) {
    SCOPED_TRACE(name);
    // The hand-written sample leaves out what equals its default; its first writing
    // spells out the rest, and from then on a form reads and writes back unchanged.
    const std::filesystem::path first = dir.Path() / ("first-" + std::string(name));
    const std::filesystem::path second = dir.Path() / ("second-" + std::string(name));
    readAndWrite(std::filesystem::path(KORVANE_SAMPLE_FORMS) / name, first);
    readAndWrite(first, second);
    EXPECT_EQ(ReadText(second), ReadText(first));
  }
  std::filesystem::current_path(before);
}

}  // namespace
}  // namespace korvane::test
