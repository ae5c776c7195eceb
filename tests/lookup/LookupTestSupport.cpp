// Fixture of the lookup tests.
#include "LookupTestSupport.h"

#include "ui/controls/application.h"
#include "ui/controls/input_router.h"
#include "ui/controls/window_system.h"

namespace korvane::test {

// Writes lookup.db in one transaction: the People table from PeopleTableSql(count) and one Picks
// row with Id 1 whose PersonId is pick, or NULL when pick is 0; pick 5 gives "INSERT INTO Picks
// VALUES(1, 5);".
std::filesystem::path MakeLookupDb(const TempDir& dir, int count, int pick) {
  auto path = dir.Path() / "lookup.db";
  ExecSql(path, "BEGIN;" + PeopleTableSql(count) +
                    "CREATE TABLE Picks(Id INTEGER PRIMARY KEY, PersonId INTEGER);"
                    "INSERT INTO Picks VALUES(1, " + (pick == 0 ? std::string("NULL") : std::to_string(pick)) +
                    ");COMMIT;");
  return path;
}

void LookupFixture::SetUp() {
  // Failures that reach the application are collected here instead of shown, so TearDown can
  // report them.
  ui::Application->OnException = [this](rtl::TObject*, const std::exception& e) { shown.push_back(e.what()); };
  form = std::make_unique<ui::TForm>(nullptr);
  form->SetName("Form1");
  form->SetBounds(0, 0, 500, 400);
  form->Show();
  ui::ProcessPendingMessages();
}

void LookupFixture::TearDown() {
  // Destroying the form frees the data and list controls it owns; pending messages run before the
  // handler is removed, so failures raised while handling them are still collected.
  form.reset();
  ui::ProcessPendingMessages();
  ui::Application->OnException = nullptr;
  std::string messages;
  for (const std::string& m : shown) messages += "\n  " + m;
  // A test that leaves collected messages fails here and lists every message.
  EXPECT_TRUE(shown.empty()) << "messages shown:" << messages;
}

void LookupFixture::MakeControls(const std::filesystem::path& path, const std::string& dataTable,
                                 const std::string& listTable) {
  // Both controls stay inactive here, so a test can change their settings before Activate opens
  // them.
  db = path;
  data = new TDAOData(form.get());
  data->SetName("DataControl1");
  data->SetParent(form.get());
  data->SetBounds(0, 0, 240, 25);
  data->SetDatabaseName(db.string());
  data->SetRecordSource(dataTable);
  list = new TDAOData(form.get());
  list->SetName("ListControl1");
  list->SetParent(form.get());
  list->SetBounds(250, 0, 240, 25);
  list->SetDatabaseName(db.string());
  list->SetRecordSource(listTable);
}

void LookupFixture::UseChinook() { MakeControls(CopyChinook(dir), "Album", "Artist"); }

void LookupFixture::UsePeople(int count, int pick) { MakeControls(MakeLookupDb(dir, count, pick), "Picks", "People"); }

void LookupFixture::Bind(TDAOLookupControl& c, const std::string& dataField, const std::string& keyField,
                         const std::string& listFields) {
  c.SetDataControl(data);
  c.SetDataFieldName(dataField);
  c.SetListControl(list);
  c.SetKeyFieldName(keyField);
  c.SetListFieldName(listFields);
}

void LookupFixture::Activate() {
  // The list control is opened before the data control.
  list->SetActive(true);
  data->SetActive(true);
  ui::ProcessPendingMessages();
}

void LookupFixture::Key(int vk, unsigned shift) {
  // A full key press is a down and an up with the same shift state, then the queued messages are
  // handled.
  ui::InputRouter().Key(vk, true, shift);
  ui::InputRouter().Key(vk, false, shift);
  ui::ProcessPendingMessages();
}

void LookupFixture::Type(const std::string& text) {
  // Each byte is passed as unsigned char so bytes above 127 do not turn into negative codes.
  for (char ch : text) ui::InputRouter().Char(static_cast<unsigned char>(ch));
  ui::ProcessPendingMessages();
}

void LookupFixture::PressAt(ui::TControl& c, int x, int y, bool down, int clicks) {
  // Coordinates are in the control's client area and are turned into screen coordinates for the
  // input router; clicks is the click count of the press.
  ui::InputRouter().MouseButtonAt(c.ClientToScreen({x, y}), host::THostButton::Left, down,
                                  0, clicks);
  ui::ProcessPendingMessages();
}

void LookupFixture::MoveTo(ui::TControl& c, int x, int y, bool leftHeld) {
  // The held left button travels as the mouse state, so a move with leftHeld counts as a drag.
  ui::InputRouter().MouseMoveAt(c.ClientToScreen({x, y}), leftHeld ? static_cast<unsigned>(host::hsLeft) : 0u);
  ui::ProcessPendingMessages();
}

rtl::Variant LookupFixture::FieldOf(TDAOData& control, const std::string& field) {
  // InternalDispatch is on only for the read; if the read throws it is switched off before the
  // error goes on.
  control.SetInternalDispatch(true);
  rtl::Variant v;
  try {
    v = control.GetRecordset().Get("Fields", field).Get("Value");
  } catch (...) {
    control.SetInternalDispatch(false);
    throw;
  }
  control.SetInternalDispatch(false);
  return v;
}

int LookupFixture::EditModeOf(TDAOData& control) {
  control.SetInternalDispatch(true);
  const int mode = control.GetRecordset().Get("EditMode").AsInteger();
  control.SetInternalDispatch(false);
  return mode;
}

}  // namespace korvane::test
