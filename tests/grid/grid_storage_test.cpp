// The grid's stored form: the byte layout of "ColCount", "ColWidths" and
// "DAOColumns", forms saved with an inactive and an active grid, reloading over the
// same and over a different number of fields, column moves and border drags kept
// through a save, long titles, the text form, and malformed lists.
#include <gtest/gtest.h>

#include <algorithm>

#include "GridTestSupport.h"
#include "ui/streaming/form_convert.h"
#include "ui/streaming/form_file.h"

namespace korvane::test {
namespace {

using GridStorage = GridFixture;
using Bytes = std::vector<uint8_t>;

Bytes Save(ui::TComponent* root) {
  rtl::TMemoryStream s;
  ui::WriteComponentToStream(root, s, ui::TFormFormat::Binary);
  return s.Data();
}

// The bytes from the grid's "ColCount" property name to the end of its properties.
Bytes GridProperties(const Bytes& form) {
  const std::string name = "\x08" "ColCount";
  auto it = std::search(form.begin(), form.end(), name.begin(), name.end());
  if (it == form.end()) return {};
  return Bytes(it, form.end());
}

bool StartsWith(const Bytes& bytes, const Bytes& prefix) {
  return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

Bytes Name(const std::string& s) {
  Bytes b;
  b.reserve(s.size() + 1);
  b.push_back(static_cast<uint8_t>(s.size()));
  for (char c : s) b.push_back(static_cast<uint8_t>(c));
  return b;
}

Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// A form read back from bytes; the caller owns it.
std::unique_ptr<ui::TComponent> Load(const Bytes& bytes) {
  rtl::TMemoryStream s;
  s.Data() = bytes;
  return std::unique_ptr<ui::TComponent>(ui::ReadComponentFromStream(s));
}

TDAOGrid* GridOf(ui::TComponent* root) { return dynamic_cast<TDAOGrid*>(root->FindComponent("DAOGrid1")); }

TEST_F(GridStorage, TwoColumnGridStoresTheDocumentedBytes) {
  Place(3);
  ExecSql(db, "CREATE TABLE Pair(Name TEXT, City TEXT);");
  control->SetActive(false);
  control->SetRecordSource("Pair");
  control->SetActive(true);
  TDAOColumns& cols = *grid->GetColumns();
  ASSERT_EQ(cols.Count(), 2);
  // The column editor's changes: titles and the field the second column shows.
  cols.GetCol(0)->Title = "Name";
  cols.GetCol(1)->Title = "City";
  cols.GetCol(1)->FieldIndex = 3;
  grid->SetColWidths(2, 120);  // a border drag: the width reaches the column
  EXPECT_EQ(cols.GetCol(1)->Width, 120);
  const Bytes expected =
      Cat({Name("ColCount"), {0x02, 0x03}, Name("ColWidths"), {0x01, 0x02, 0x0B, 0x02, 0x40, 0x02, 0x78, 0x00},
           Name("DAOColumns"),
           {0x01, 0x06, 0x04, 0x4E, 0x61, 0x6D, 0x65, 0x02, 0x00, 0x02, 0x40, 0x06, 0x04, 0x43, 0x69, 0x74, 0x79,
            0x02, 0x03, 0x02, 0x78, 0x00}});
  EXPECT_TRUE(StartsWith(GridProperties(Save(form.get())), expected));

  // The text form carries the same values and converts back to the same bytes.
  rtl::TMemoryStream text;
  ui::WriteComponentToStream(form.get(), text, ui::TFormFormat::Text);
  const std::string t(text.Data().begin(), text.Data().end());
  EXPECT_NE(t.find("ColCount = 3"), std::string::npos) << t;
  EXPECT_NE(t.find("ColWidths = (\n      11\n      64\n      120)"), std::string::npos) << t;
  EXPECT_NE(t.find("'City'\n      3\n      120)"), std::string::npos) << t;
  EXPECT_EQ(ui::TextFormToBinary(t), Save(form.get()));
}

TEST_F(GridStorage, InactiveGridStoresTwoWidthsAndNoColumns) {
  Place(3, "People", false);
  const Bytes props = GridProperties(Save(form.get()));
  EXPECT_TRUE(StartsWith(props, Cat({Name("ColCount"), {0x02, 0x02}, Name("ColWidths"), {0x01, 0x02, 0x0B, 0x02, 0x40, 0x00}})));
  const std::string columns = "DAOColumns";
  EXPECT_EQ(std::search(props.begin(), props.end(), columns.begin(), columns.end()), props.end());
  EXPECT_EQ(std::search(props.begin(), props.end(), std::string("RowHeights").begin(), std::string("RowHeights").end()),
            props.end());
}

// A table of five fields, the form saved with custom titles, order and widths.
class GridReload : public GridFixture {
 protected:
  Bytes SaveFiveFieldForm() {
    Place(0, "People", false);
    ExecSql(db, "CREATE TABLE Five(A TEXT, B TEXT, C TEXT, D TEXT, E TEXT);"
                "INSERT INTO Five VALUES('a', 'b', 'c', 'd', 'e');");
    control->SetRecordSource("Five");
    control->SetActive(true);
    EXPECT_EQ(grid->ColCount(), 6);
    grid->MoveColumn(1, 3);              // A goes to the third place
    grid->SetColWidths(1, 90);           // B's border dragged
    grid->GetColumns()->GetCol(4)->Title = "Last";
    EXPECT_EQ(grid->FieldOfColumn(3), 0);
    EXPECT_EQ(grid->GetCellData(3, 1).AsString(), "a");
    return Save(form.get());
  }
};

TEST_F(GridReload, SameFieldCountKeepsTheStoredColumns) {
  const Bytes bytes = SaveFiveFieldForm();
  const Bytes props = GridProperties(bytes);
  EXPECT_TRUE(StartsWith(props, Cat({Name("ColCount"), {0x02, 0x06}, Name("ColWidths"),
                                     {0x01, 0x02, 0x0B, 0x02, 0x5A, 0x02, 0x40, 0x02, 0x40, 0x02, 0x40, 0x02, 0x40, 0x00},
                                     Name("DAOColumns"), {0x01, 0x06, 0x01, 'B', 0x02, 0x01, 0x02, 0x5A}})));
  grid->SetDataControl(nullptr);
  auto copy = Load(bytes);
  TDAOGrid* g = GridOf(copy.get());
  ASSERT_NE(g, nullptr);
  ASSERT_TRUE(g->GetActive());
  ASSERT_EQ(g->GetColumns()->Count(), 5);
  EXPECT_EQ(g->GetColumns()->GetCol(0)->Title, "B");
  EXPECT_EQ(g->GetColumns()->GetCol(2)->Title, "A");
  EXPECT_EQ(g->GetColumns()->GetCol(4)->Title, "Last");
  EXPECT_EQ(g->ColWidths(1), 90);
  EXPECT_EQ(g->GetCellData(3, 1).AsString(), "a");
}

TEST_F(GridReload, ADifferentFieldCountRebuildsTheColumns) {
  const Bytes bytes = SaveFiveFieldForm();
  control->SetActive(false);
  ExecSql(db, "ALTER TABLE Five ADD COLUMN F TEXT;");
  auto copy = Load(bytes);
  TDAOGrid* g = GridOf(copy.get());
  ASSERT_NE(g, nullptr);
  ASSERT_EQ(g->GetColumns()->Count(), 6);
  const char* names[] = {"A", "B", "C", "D", "E", "F"};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(g->GetColumns()->GetCol(i)->Title, names[i]);
    EXPECT_EQ(g->GetColumns()->GetCol(i)->FieldIndex, i);
    EXPECT_EQ(g->ColWidths(i + 1), g->DefaultColWidth());
  }
}

TEST_F(GridStorage, LongTitleUsesTheLongStringTagAndReadsBackWhole) {
  Place(3);
  const std::string title(300, 'T');
  grid->GetColumns()->GetCol(0)->Title = title;
  const Bytes bytes = Save(form.get());
  const Bytes props = GridProperties(bytes);
  const Bytes longTag = Cat({Name("DAOColumns"), {0x01, 0x0C, 0x2C, 0x01, 0x00, 0x00}});
  EXPECT_NE(std::search(props.begin(), props.end(), longTag.begin(), longTag.end()), props.end());
  grid->SetDataControl(nullptr);
  auto copy = Load(bytes);
  ASSERT_NE(GridOf(copy.get()), nullptr);
  EXPECT_EQ(GridOf(copy.get())->GetColumns()->GetCol(0)->Title, title);
}

TEST_F(GridStorage, ListsOfTheWrongLengthAreReadErrors) {
  Place(3, "People", false);
  const Bytes good = Save(form.get());
  const Bytes widths = Cat({Name("ColWidths"), {0x01, 0x02, 0x0B, 0x02, 0x40, 0x00}});
  auto at = std::search(good.begin(), good.end(), widths.begin(), widths.end());
  ASSERT_NE(at, good.end());
  const size_t offset = static_cast<size_t>(at - good.begin()) + Name("ColWidths").size();
  Bytes shorter = good;
  shorter.erase(shorter.begin() + static_cast<long>(offset) + 3, shorter.begin() + static_cast<long>(offset) + 5);
  EXPECT_THROW(Load(shorter), rtl::EReadError);
  Bytes longer = good;
  const Bytes extra{0x02, 0x20};
  longer.insert(longer.begin() + static_cast<long>(offset) + 5, extra.begin(), extra.end());
  EXPECT_THROW(Load(longer), rtl::EReadError);
  Bytes wrongTag = good;
  wrongTag[offset + 3] = 0x08;  // a Boolean where a width belongs
  EXPECT_THROW(Load(wrongTag), rtl::EReadError);
  EXPECT_NO_THROW(Load(good));
}

}  // namespace
}  // namespace korvane::test
