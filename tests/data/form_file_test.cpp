// Form files with a data control and a workspace: reading opens both at Loaded
// (the workspace first), writing stores what differs from the defaults and never
// the password, and a written form reads back the same.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "DataTestSupport.h"
#include "engine/Dao.h"
#include "engine/DaoWS.h"
#include "rtl/classes.h"
#include "support/position_probe.h"
#include "ui/controls/application.h"
#include "ui/controls/control_registration.h"
#include "ui/controls/form.h"
#include "ui/core/class_registry.h"
#include "ui/streaming/form_file.h"

namespace korvane::test {
namespace {

using Seq = std::vector<std::string>;

// Wraps s in single quotes and doubles each quote inside it, so a path such as O'Neil.db becomes
// 'O''Neil.db' and reads back from the form as one string value.
std::string QuoteForForm(const std::string& s) {
  std::string out = "'";
  for (char c : s) {
    out += c;
    if (c == '\'') out += '\'';
  }
  return out + "'";
}

// Each test gets the class registrations and a people database in its own temporary directory; the
// directory lives as long as the fixture, so the file stays valid for every form the test reads.
class FormFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The form text names classes after "object Name:", so every class used there, the probe
    // included, is registered before any Read.
    ui::RegisterControlClasses();
    ui::RegisterClass(TPositionProbe::ClassInfo());
    db = MakePeopleDb(dir, 4);
  }
  // A text form with a workspace, a data control that uses it and a probe.
  std::string FormText(const std::string& extraWorkspace, bool active) {
    // The data control comes before the workspace it names, so the reader must resolve
    // DaoWorkspace1 as a forward reference. A true active adds Active = True to both objects.
    // extraWorkspace goes into the workspace body just before its end, for example a Password
    // line.
    return "object Form1: TForm\n"
           "  Left = 0\n"
           "  Top = 0\n"
           "  Width = 400\n"
           "  Height = 200\n"
           "  object DAOData1: TDAOData\n"
           "    Left = 8\n"
           "    Top = 8\n"
           "    Width = 240\n"
           "    Height = 25\n" +
           std::string(active ? "    Active = True\n" : "") +
           "    ConfirmDelete = False\n"
           "    DatabaseName = " + QuoteForForm(db.string()) + "\n"
           "    DAOWorkspace = DaoWorkspace1\n"
           "    RecordSource = 'People'\n"
           "    VisibleButtons = [btFirst, btPrior, btNext, btLast]\n"
           "  end\n"
           "  object DaoWorkspace1: TDaoWorkspace\n" +
           std::string(active ? "    Active = True\n" : "") +
           "    User = 'admin'\n" + extraWorkspace +
           "  end\n"
           "  object Probe1: TPositionProbe\n"
           "    DAOData = DAOData1\n"
           "  end\n"
           "end\n";
  }
  // Rewinds to 0 after writing, so the reader starts at the first byte. The caller owns the
  // returned root through the unique_ptr.
  std::unique_ptr<ui::TComponent> Read(const std::string& text) {
    rtl::TMemoryStream s;
    s.WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
    s.SetPosition(0);
    return std::unique_ptr<ui::TComponent>(ui::ReadComponentFromStream(s));
  }
  // Copies exactly Size() bytes out of the stream's memory, so two writes can be compared as
  // strings.
  std::string WriteText(ui::TComponent* root) {
    rtl::TMemoryStream s;
    ui::WriteComponentToStream(root, s, ui::TFormFormat::Text);
    return std::string(reinterpret_cast<const char*>(s.Memory()), static_cast<size_t>(s.Size()));
  }
  TempDir dir;
  std::filesystem::path db;
};

TEST_F(FormFile, ReadingOpensTheWorkspaceFirstThenTheDataControl) {
  // The data control is written before the workspace it names: its Loaded lets the
  // workspace open first.
  auto form = Read(FormText("", true));
  auto* data = dynamic_cast<TDAOData*>(form->FindComponent("DAOData1"));
  auto* ws = dynamic_cast<TDaoWorkspace*>(form->FindComponent("DaoWorkspace1"));
  auto* probe = dynamic_cast<TPositionProbe*>(form->FindComponent("Probe1"));
  ASSERT_TRUE(data && ws && probe);
  EXPECT_TRUE(ws->GetActive());
  EXPECT_TRUE(data->GetActive());
  EXPECT_EQ(data->GetDAOWorkspace(), ws);
  // The workspace counts the control that names it, so the reference was resolved to the real
  // object.
  EXPECT_EQ(ws->DataControlCount(), 1);
  // Opening moved the probe once and left it on the first record, at position 0.
  EXPECT_EQ(probe->GetRecordPosition(), 0);
  EXPECT_EQ(probe->GetMoves(), 1);
  EXPECT_FALSE(data->GetConfirmDelete());
  EXPECT_EQ(data->GetVisibleButtons(), (TDAODataBtnSet{btFirst, btPrior, btNext, btLast}));
  // The buttons were laid out at Loaded: four of 60.
  EXPECT_EQ(data->GetButton(btNext)->Width(), 60);
  // btAdd is not in the stored VisibleButtons set, so its button stays hidden.
  EXPECT_FALSE(data->GetButton(btAdd)->Visible());
  // Positions count from 0, so btLast leaves the probe at 3.
  data->BtnClick(btLast);
  EXPECT_EQ(probe->GetRecordPosition(), 3);
}

TEST_F(FormFile, WrittenFormStoresChangesOnlyAndReadsBackTheSame) {
  auto form = Read(FormText("", true));
  const std::string text = WriteText(form.get());
  EXPECT_NE(text.find("Active = True"), std::string::npos) << text;
  EXPECT_NE(text.find("DAOWorkspace = DaoWorkspace1"), std::string::npos) << text;
  EXPECT_NE(text.find("VisibleButtons = [btFirst, btPrior, btNext, btLast]"), std::string::npos) << text;
  EXPECT_NE(text.find("User = 'admin'"), std::string::npos) << text;
  // Options, RecordsetType and the control's own buttons are not in the text. Only values that
  // differ from the defaults are written, and the buttons are not stored as objects of their own.
  EXPECT_EQ(text.find("Options"), std::string::npos) << "defaults are not stored\n" << text;
  EXPECT_EQ(text.find("RecordsetType"), std::string::npos) << text;
  EXPECT_EQ(text.find("TDAODataButton"), std::string::npos) << "the buttons belong to the control\n" << text;
  form.reset();
  auto again = Read(text);
  auto* data = dynamic_cast<TDAOData*>(again->FindComponent("DAOData1"));
  ASSERT_NE(data, nullptr);
  EXPECT_TRUE(data->GetActive());
  EXPECT_EQ(data->GetRecordSource(), "People");
  // Writing the read-back form gives identical text, so a form does not drift over repeated save
  // and load.
  EXPECT_EQ(WriteText(again.get()), text);
}

TEST_F(FormFile, TheMasterDetailLinkIsStoredAndReadBack) {
  // Two notes belong to PersonId 2 and one to PersonId 1; the detail count tells which master row
  // is current.
  ExecSql(db, "CREATE TABLE Notes (NoteId INTEGER PRIMARY KEY, PersonId INTEGER, Body TEXT);"
              "INSERT INTO Notes VALUES (1, 2, 'two'), (2, 1, 'one'), (3, 2, 'two again');");
  std::string text = FormText("", true);
  // rfind finds the final "end\n", which closes Form1, so DAONotes becomes Form1's last child,
  // after Probe1.
  text.insert(text.rfind("end\n"),
              "  object DAONotes: TDAOData\n"
              "    DatabaseName = " + QuoteForForm(db.string()) + "\n"
              "    MasterControl = DAOData1\n"
              "    MasterFieldNames = 'Id'\n"
              "    DetailFieldNames = 'PersonId'\n"
              "    RecordSource = 'Notes'\n"
              "    Active = True\n"
              "  end\n");
  auto form = Read(text);
  auto* people = dynamic_cast<TDAOData*>(form->FindComponent("DAOData1"));
  auto* notes = dynamic_cast<TDAOData*>(form->FindComponent("DAONotes"));
  ASSERT_TRUE(people && notes);
  EXPECT_EQ(notes->GetMasterControl(), people);
  people->BtnClick(btNext);
  // Direct reads of the recordset happen with InternalDispatch on, and it is turned off right
  // after so later control work starts from off.
  notes->SetInternalDispatch(true);
  // After btNext the detail holds only rows whose PersonId matches the master's Id: two rows, the
  // first with Body 'two'.
  EXPECT_EQ(notes->GetRecordset().Get("RecordCount").AsInteger(), 2);
  EXPECT_EQ(notes->GetRecordset().Get("Fields", "Body").Get("Value").AsString(), "two");
  notes->SetInternalDispatch(false);
  const std::string written = WriteText(form.get());
  // The three link properties are written together, in this order, under DAONotes.
  EXPECT_NE(written.find("MasterControl = DAOData1\n    MasterFieldNames = 'Id'\n    DetailFieldNames = 'PersonId'"),
            std::string::npos)
      << written;
  // An unlinked control stores none of the three.
  EXPECT_EQ(written.find("MasterControl", written.find("object DAOData1")), written.find("MasterControl = DAOData1"));
  form.reset();
  auto again = Read(written);
  EXPECT_EQ(WriteText(again.get()), written);
}

// A password read from the form reaches the workspace but is dropped on writing; both the key and
// the value are checked.
TEST_F(FormFile, PasswordIsReadButNeverWritten) {
  auto form = Read(FormText("    Password = 'stored secret'\n", false));
  auto* ws = dynamic_cast<TDaoWorkspace*>(form->FindComponent("DaoWorkspace1"));
  ASSERT_NE(ws, nullptr);
  EXPECT_EQ(ws->GetPassword(), "stored secret");
  const std::string text = WriteText(form.get());
  EXPECT_EQ(text.find("Password"), std::string::npos) << text;
  EXPECT_EQ(text.find("stored secret"), std::string::npos) << text;
}

// A password typed into Connect opens the database but is neither shown by Connect
// nor written to the form; the rest of the connect text is.
TEST_F(FormFile, ConnectPasswordOpensButIsNeitherShownNorWritten) {
  // Read inactive, so Connect can be changed freely in the loop.
  auto form = Read(FormText("", false));
  auto* data = dynamic_cast<TDAOData*>(form->FindComponent("DAOData1"));
  ASSERT_NE(data, nullptr);
  // Each pair is the text given and what GetConnect returns. A PWD or Password item is dropped in
  // any letter case and with or without braces, while the rest is kept as written. For example,
  // ";LANG=en;Password=stored secret" shows ";LANG=en;".
  const std::vector<std::pair<std::string, std::string>> cases = {
      {";PWD=stored secret", ";"},
      {";pwd={stored secret};LANG=en", ";LANG=en"},
      {";LANG=en;Password=stored secret", ";LANG=en;"},
  };
  for (const auto& [given, shown] : cases) {
    data->SetConnect(given);
    EXPECT_EQ(data->GetConnect(), shown) << given;
    // Only the shown text is written as Connect, and reading it back gives the same value.
    const std::string text = WriteText(form.get());
    EXPECT_EQ(text.find("stored secret"), std::string::npos) << text;
    EXPECT_NE(text.find("Connect = '" + shown + "'"), std::string::npos) << text;
    auto again = Read(text);
    EXPECT_EQ(dynamic_cast<TDAOData*>(again->FindComponent("DAOData1"))->GetConnect(), shown);
  }
  // The workspace is activated first because the control names it, and an inactive workspace
  // refuses the control's activation.
  dynamic_cast<TDaoWorkspace*>(form->FindComponent("DaoWorkspace1"))->SetActive(true);
  data->SetActive(true);
  EXPECT_TRUE(data->GetActive());
  // Connect is guarded while active. The refused change leaves the last case's shown text in
  // place.
  EXPECT_THROW(data->SetConnect(";PWD=other"), EKorvaneError);
  EXPECT_EQ(data->GetConnect(), ";LANG=en;");
}

TEST_F(FormFile, RunTimeFailureAtLoadedIsRaised) {
  std::string text = FormText("", true);
  // "RecordSource = 'People'" is 12 + 3 + 8 = 23 characters, so the whole setting is replaced by
  // one that names a missing table.
  text.replace(text.find("RecordSource = 'People'"), 23, "RecordSource = 'Missing'");
  // At run time the failure to open during Loaded leaves the reading as an exception.
  EXPECT_THROW(Read(text), rtl::Exception);
}

TEST_F(FormFile, DesignTimeFailureAtLoadedIsShownAndLeavesTheControlInactive) {
  // Built by hand rather than read, so the streaming state and the designing flag can be set
  // directly.
  auto form = std::make_unique<ui::TForm>(nullptr);
  auto* data = new TDAOData(form.get());
  data->SetName("DAOData1");
  data->SetDatabaseName(db.string());
  data->SetRecordSource("Missing");
  data->SetDesigning(true);
  std::vector<std::string> shown;
  // At design time the failure is passed to Application->OnException instead of being thrown; this
  // handler collects the messages.
  ui::Application->OnException = [&](rtl::TObject*, const std::exception& e) { shown.push_back(e.what()); };
  // With the loading flag set, SetActive(true) does not open at once, which is why it does not
  // throw on the missing table. The opening is attempted in Loaded.
  data->SetStreamingState(ui::csLoading, true);
  data->SetActive(true);
  EXPECT_NO_THROW(data->Loaded());
  // The handler captures shown by reference, so it is cleared before shown goes out of scope.
  ui::Application->OnException = nullptr;
  EXPECT_FALSE(data->GetActive());
  ASSERT_EQ(shown.size(), 1u);
  // The failed opening still puts the switch back off.
  EXPECT_FALSE(data->GetInternalDispatch());
}

}  // namespace
}  // namespace korvane::test
