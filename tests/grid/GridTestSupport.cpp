// Fixture of the grid tests.
#include "GridTestSupport.h"

#include "ui/controls/input_router.h"
#include "ui/controls/window_system.h"

namespace korvane::test {

// Writes every table in one batch wrapped in BEGIN and COMMIT, so the database is either fully
// built or fails as a whole. PeopleTableSql(count) supplies the People part. Mixed's second row
// leaves Notes, Pic and Tag NULL, so each of those column types is seen both filled and empty.
std::filesystem::path MakeGridDb(const TempDir& dir, int count) {
  auto db = dir.Path() / "grid.db";
  ExecSql(db, "BEGIN;" + PeopleTableSql(count) +
                  "CREATE TABLE Empty(Id INTEGER PRIMARY KEY, Name TEXT);"
                  "CREATE TABLE Mixed(Id INTEGER PRIMARY KEY, Notes MEMO, Pic LONGBINARY, Tag GUID, Name TEXT);"
                  "INSERT INTO Mixed VALUES(1, 'note', x'0102', NULL, 'a'), (2, NULL, NULL, NULL, 'b');"
                  "COMMIT;");
  return db;
}

// The form is shown and its messages are processed before the grid takes focus and is bound. The
// grid is bound before the control is activated, so with activate it is already bound when the
// recordset opens; with activate false it stays bound to an inactive control.
void GridFixture::Place(int records, const std::string& table, bool activate, int clientHeight) {
  db = MakeGridDb(dir, records);
  form = std::make_unique<ui::TForm>(nullptr);
  form->SetName("Form1");
  form->SetBounds(0, 0, 600, 400);
  control = new TDAOData(form.get());
  control->SetName("DAOData1");
  control->SetParent(form.get());
  control->SetBounds(0, 0, 240, 25);
  control->SetConfirmDelete(false);
  control->SetDatabaseName(db.string());
  control->SetRecordSource(table);
  grid = new TDAOGrid(form.get());
  grid->SetName("DAOGrid1");
  grid->SetParent(form.get());
  // 2 pixels of client edge on each side; 16 for the vertical bar once active.
  grid->SetBounds(0, 30, 300 + 4 + 16, clientHeight + 4);
  form->Show();
  ui::ProcessPendingMessages();
  grid->SetFocus();
  grid->SetDataControl(control);
  if (activate) control->SetActive(true);
  ui::ProcessPendingMessages();
}

void GridFixture::TearDown() {
  // The grid goes before the data control it is bound to.
  if (grid) delete grid;
  grid = nullptr;
  form.reset();
}

void GridFixture::Click(int x, int y) {
  // The router takes screen coordinates, so the client point is converted first. The press and the
  // release go to the same point, which makes a plain click with no movement between them.
  ui::TPoint s = grid->ClientToScreen({x, y});
  ui::InputRouter().MouseButtonAt(s, host::THostButton::Left, true, 0, 1);
  ui::InputRouter().MouseButtonAt(s, host::THostButton::Left, false, 0, 1);
  ui::ProcessPendingMessages();
}

void GridFixture::ClickCell(int col, int row) {
  // An empty rectangle means the cell is not on screen. ASSERT_FALSE returns from this void
  // helper, so no click is sent. The click lands 3 pixels inside the cell's top-left corner so
  // that it hits the cell and not the line between cells.
  ui::TRect r = grid->CellRect(col, row);
  ASSERT_FALSE(r.IsEmpty()) << "cell " << col << "," << row << " is not shown";
  Click(r.Left + 3, r.Top + 3);
}

void GridFixture::Key(int vk) {
  // A key down and a key up, both with no shift state.
  ui::InputRouter().Key(vk, true, 0);
  ui::InputRouter().Key(vk, false, 0);
  ui::ProcessPendingMessages();
}

void GridFixture::Type(const std::string& text) {
  // The cast to unsigned char keeps bytes above 127 from being sign-extended into negative
  // character codes.
  for (char ch : text) ui::InputRouter().Char(static_cast<unsigned char>(ch));
  ui::ProcessPendingMessages();
}

void GridFixture::Scroll(unsigned code, int pos) {
  // The position goes in the high 16 bits and the code in the low 16 bits; for example, code 5
  // with pos 3 gives 0x30005. Perform sends the message straight to the grid, without going
  // through the input router.
  grid->Perform(ui::WM_VSCROLL, (static_cast<unsigned>(pos) << 16) | code, 0);
  ui::ProcessPendingMessages();
}

}  // namespace korvane::test
