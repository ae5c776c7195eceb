// The data control's string editors: Connect's list and stored texts, the record
// sources read from a real database and from an engine that reports any attribute
// bits, and the database file dialog worked from inside its modal loop.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "DesignTestSupport.h"
#include "data/DAOData.h"
#include "design/DAODataEditors.h"
#include "engine/Dao.h"
#include "rtl/automation.h"
#include "support/package_fixtures.h"
#include "ui/controls/dialogs.h"
#include "ui/controls/screen.h"
#include "ui/core/class_builder.h"
#include "ui/stdctrls/file_dialog_form.h"

namespace korvane::test {
namespace {

using designer::paDialog;
using designer::paMultiSelect;
using designer::paRevertable;
using designer::paSortList;
using designer::paValueList;
using designer::TPropertyAttributes;

// ------------------------------------------------------------------------- Connect

// A component that keeps its Connect text exactly as it is given.
class TConnectHolder : public ui::TComponent {
  KORVANE_PUBLISHED
 public:
  using ui::TComponent::TComponent;
  const std::string& GetConnect() const { return connect; }
  // The setter keeps the text untouched, so the test sees exactly what the editor handed over.
  void SetConnect(const std::string& value) { connect = value; }
  // The field starts non-empty, so a write of the empty text shows up as a change.
  std::string connect = "Paradox 4.x;";
};

const ui::TClassInfo& TConnectHolder::ClassInfo() {
  // Built once, on first use, and registers Connect as a published property with its getter and
  // setter, which is how PropertyOf and the editor find it.
  static const ui::TClassInfo info = ui::TClassBuilder<TConnectHolder>("TConnectHolder", &ui::TComponent::ClassInfo())
                                         .Property("Connect", &TConnectHolder::GetConnect, &TConnectHolder::SetConnect)
                                         .Build();
  return info;
}

// "Access" in any case and with blanks at its ends is written as the empty text, and the empty
// text is shown as "Access". Any other entry, blanks included, reaches the writer as it was typed;
// "Accessible;" shows that only the whole word counts.
TEST(ConnectProperty, AccessIsTheEmptyTextAndOtherTextsAreHandedOnAsEntered) {
  struct Case {
    const char* entry;
    const char* given;  // what the property's writer receives
    const char* shown;
  };
  const Case cases[] = {
      {"Access", "", "Access"},
      {"access", "", "Access"},
      {"  ACCESS ", "", "Access"},
      {"Text;", "Text;", "Text;"},
      {"Excel 5.0;", "Excel 5.0;", "Excel 5.0;"},
      {" dBASE IV; ", " dBASE IV; ", " dBASE IV; "},
      {"Accessible;", "Accessible;", "Accessible;"},
      {"ODBC;DSN=Sales", "ODBC;DSN=Sales", "ODBC;DSN=Sales"},
  };
  for (const Case& c : cases) {
    // A fresh holder for each case, so every check starts from "Paradox 4.x;".
    TConnectHolder holder(nullptr);
    auto editor = MakeEditor<TDAOConnectProperty>({&holder}, "Connect");
    editor->SetValue(c.entry);
    EXPECT_EQ(holder.connect, c.given) << '"' << c.entry << '"';
    EXPECT_EQ(editor->GetValue(), c.shown) << '"' << c.entry << '"';
  }
}

// The editor hands " dBASE IV; " on with its blanks, and TDAOData's own setter removes them,
// unlike the holder's.
TEST(ConnectProperty, TheDataControlStoresTheTextWithoutSurroundingBlanks) {
  TDAOData control(nullptr);
  auto editor = MakeEditor<TDAOConnectProperty>({&control}, "Connect");
  editor->SetValue("Text;");
  EXPECT_EQ(control.GetConnect(), "Text;");
  editor->SetValue(" Access ");
  EXPECT_EQ(control.GetConnect(), "");
  EXPECT_EQ(editor->GetValue(), "Access");
  editor->SetValue(" dBASE IV; ");
  EXPECT_EQ(control.GetConnect(), "dBASE IV;");
}

TEST(ConnectProperty, OffersTheThirteenConnectTextsAsASortedList) {
  TDAOData control(nullptr);
  auto editor = MakeEditor<TDAOConnectProperty>({&control}, "Connect");
  // GetValues gives the texts in the editor's own order, with Access first, not alphabetically;
  // sorting is asked of the inspector through paSortList.
  EXPECT_EQ(ValuesOf(*editor),
            (std::vector<std::string>{"Access", "dBASE III;", "dBASE IV;", "Paradox 3.x;", "Paradox 4.x;", "Btrieve;",
                                      "FoxPro 2.0;", "FoxPro 2.5;", "FoxPro 2.6;", "Excel 3.0;", "Excel 4.0;",
                                      "Excel 5.0;", "Text;"}));
  EXPECT_EQ(editor->GetAttributes(), (TPropertyAttributes{paValueList, paSortList, paRevertable}));
}

// -------------------------------------------------------------------- RecordSource

// Orders uses AUTOINCREMENT (the engine's sqlite_sequence), ANALYZE adds sqlite_stat1,
// and the stored queries live in the engine's catalogue table: three system tables.
std::filesystem::path MakeCatalogueDb(const TempDir& dir) {
  auto db = dir.Path() / "catalogue.db";
  ExecSql(db,
          "CREATE TABLE Orders(Id INTEGER PRIMARY KEY AUTOINCREMENT, Customer TEXT, Total DOUBLE);"
          "CREATE TABLE Customers(Id INTEGER PRIMARY KEY, Name TEXT);"
          "CREATE VIEW BigOrders AS SELECT * FROM Orders WHERE Total > 100;"
          "INSERT INTO Orders(Customer, Total) VALUES('a', 50), ('b', 150);"
          "INSERT INTO Customers VALUES(1, 'a');"
          "ANALYZE;");
  // The queries are stored through the engine itself: not exclusive, not read-only, with an empty
  // connect text. ByCustomer's :who makes it the one query that has a parameter.
  rtl::Variant database = DBEngine.Call("OpenDatabase", db.string(), false, false, std::string());
  database.Call("CreateQueryDef", "Cheap", "SELECT * FROM Orders WHERE Total < 100");
  database.Call("CreateQueryDef", "ByCustomer", "SELECT * FROM Orders WHERE Customer = :who");
  // Closed, so the file is not held when the test starts.
  database.Call("Close");
  return db;
}

// The view BigOrders is offered with the tables, before the query Cheap. ExpectClosed then shows
// that the editor closed the database it opened to read the list.
TEST(RecordsourceProperty, OffersUserTablesThenQueriesWithoutParameters) {
  TempDir dir;
  auto db = MakeCatalogueDb(dir);
  auto control = MakeDataControl(db, "");
  auto editor = MakeEditor<TDAORecordsourceProperty>({control.get()}, "RecordSource");
  // Not offered: sqlite_sequence, sqlite_stat1, the query catalogue, ByCustomer.
  EXPECT_EQ(ValuesOf(*editor), (std::vector<std::string>{"Customers", "Orders", "BigOrders", "Cheap"}));
  EXPECT_EQ(editor->GetAttributes(), (TPropertyAttributes{paValueList, paMultiSelect, paSortList, paRevertable}));
  ExpectClosed(db);
}

TEST(RecordsourceProperty, TheControlsOpenStateIsLeftAlone) {
  TempDir dir;
  auto db = MakeCatalogueDb(dir);
  auto control = MakeDataControl(db, "Orders");
  // The control is opened before the editor is made, and its recordset is kept, to compare after
  // listing.
  control->SetActive(true);
  rtl::Variant recordset = control->GetRecordset();
  auto editor = MakeEditor<TDAORecordsourceProperty>({control.get()}, "RecordSource");
  EXPECT_EQ(ValuesOf(*editor).size(), 4u);
  EXPECT_TRUE(control->GetActive());
  EXPECT_TRUE(control->GetRecordset().IsDispatch());
  // The very same recordset object, not merely an open one: listing did not reopen the control.
  EXPECT_EQ(control->GetRecordset().AsDispatch().get(), recordset.AsDispatch().get());

  auto inactive = MakeDataControl(db, "Orders");
  auto second = MakeEditor<TDAORecordsourceProperty>({inactive.get()}, "RecordSource");
  // The inactive control gets its list too, yet stays inactive and holds no database: the editor
  // reads through a database of its own.
  EXPECT_EQ(ValuesOf(*second).size(), 4u);
  EXPECT_FALSE(inactive->GetActive());
  EXPECT_TRUE(inactive->GetDatabase().IsNull());
}

// The engine's exception for a missing file leaves GetValues unchanged, with the full path in its
// message.
TEST(RecordsourceProperty, DatabaseErrorsReachTheDesigner) {
  TempDir dir;
  auto missing = dir.Path() / "missing.db";
  auto control = MakeDataControl(missing, "");
  auto editor = MakeEditor<TDAORecordsourceProperty>({control.get()}, "RecordSource");
  std::vector<std::string> offered;
  try {
    editor->GetValues([&](const std::string& v) { offered.push_back(v); });
    ADD_FAILURE() << "a missing database listed";
  } catch (const rtl::Exception& e) {
    EXPECT_EQ(e.Message(), "Could not find file '" + missing.string() + "'.");
  }
  // Nothing was offered before the throw.
  EXPECT_TRUE(offered.empty());
  // The failed open did not create the file.
  EXPECT_FALSE(std::filesystem::exists(missing));
}

// An engine whose catalogue reports whatever the test gives it: each table's
// attribute bits and each query's parameter count. It records how OpenDatabase was
// called and whether the database was closed.
class FakeNode : public rtl::DispatchObject<FakeNode> {
 public:
  static const rtl::MemberTable<FakeNode>& Members() {
    // Each member is a name, an id, a handler, and then optional lists of parameter names.
    static const auto t =
        rtl::MemberTable<FakeNode>()
            .Method("OpenDatabase", 1,
                    [](FakeNode& n, rtl::Args& a) {
                      std::string call = "OpenDatabase(" + a[0].AsString();
                      // Stops at the first argument the caller left out, so a Connect omitted
                      // entirely logs "...True)" while an empty one logs "...True, )".
                      for (size_t i = 1; i < a.size() && a.Has(i); ++i) call += ", " + a[i].AsString();
                      n.log->push_back(call + ")");
                      // Every OpenDatabase call gets back the same fake database, the one SetUp
                      // registers under "Database".
                      return n.Child("Database");
                    },
                    {"Name", "Exclusive", "ReadOnly", "Connect"})
            .Method("Close", 2,
                    [](FakeNode& n, rtl::Args&) {
                      n.log->push_back("Close");
                      return rtl::Variant();
                    })
            .Property("TableDefs", 3, [](FakeNode& n, rtl::Args& a) { return n.Collection("TableDefs", a); },
                      {}, {"Index"})
            .Property("QueryDefs", 4, [](FakeNode& n, rtl::Args& a) { return n.Collection("QueryDefs", a); },
                      {}, {"Index"})
            .Property("Parameters", 5, [](FakeNode& n, rtl::Args& a) { return n.Collection("Parameters", a); },
                      {}, {"Index"})
            .Property("Count", 6,
                      [](FakeNode& n, rtl::Args&) { return rtl::Variant(static_cast<int32_t>(n.items.size())); })
            .Property("Item", 7, [](FakeNode& n, rtl::Args& a) { return n.items.at(a[0].AsInteger()); }, {},
                      {"Index"})
            .Property("Name", 8, [](FakeNode& n, rtl::Args&) { return rtl::Variant(n.name); })
            .Property("Attributes", 9, [](FakeNode& n, rtl::Args&) { return rtl::Variant(n.attributes); })
            .Property("Version", 10, [](FakeNode&, rtl::Args&) { return rtl::Variant(std::string("3.5")); });
    return t;
  }

  // The node is made on the heap and handed to the Variant through a DispatchPtr; log, name and
  // attributes are all the editor and the tests read.
  static rtl::Variant Make(std::vector<std::string>* log, std::string name = {}, int64_t attributes = 0) {
    auto* node = new FakeNode;
    node->log = log;
    node->name = std::move(name);
    node->attributes = attributes;
    return rtl::Variant(rtl::DispatchPtr(node));
  }
  // Casts a registered child back to a FakeNode; at() throws for a key that was never registered.
  FakeNode& Node(const std::string& key) { return static_cast<FakeNode&>(*children.at(key).AsDispatch().get()); }

  std::vector<std::string>* log = nullptr;
  std::string name;
  int64_t attributes = 0;
  std::map<std::string, rtl::Variant> children;
  std::vector<rtl::Variant> items;

 private:
  rtl::Variant Child(const std::string& key) { return children.at(key); }
  // With an index argument it returns that item of the child collection, and without one the
  // collection node itself, whose Count and Item then serve the items.
  rtl::Variant Collection(const std::string& key, rtl::Args& a) {
    rtl::Variant c = children.at(key);
    return a.Has(0) ? Node(key).items.at(a[0].AsInteger()) : c;
  }
};

// Swaps the package's engine for a fake one for the length of a test.
class FakeEngineTest : public ::testing::Test {
 protected:
  // DBEngine is global, so it is saved before the fake is installed and put back in TearDown, or
  // later tests would reach the fake. Every node shares log_, so one list records the calls made
  // on all of them.
  void SetUp() override {
    saved_ = DBEngine;
    engine_ = FakeNode::Make(&log_);
    rtl::Variant database = FakeNode::Make(&log_);
    Engine().children["Database"] = database;
    auto& db = static_cast<FakeNode&>(*database.AsDispatch().get());
    db.children["TableDefs"] = FakeNode::Make(&log_);
    db.children["QueryDefs"] = FakeNode::Make(&log_);
    DBEngine = engine_;
  }
  void TearDown() override { DBEngine = saved_; }
  FakeNode& Engine() { return static_cast<FakeNode&>(*engine_.AsDispatch().get()); }
  FakeNode& Database() { return Engine().Node("Database"); }
  // Each table is a node that has only a name and the given attribute bits.
  void AddTable(const std::string& name, int64_t attributes) {
    Database().Node("TableDefs").items.push_back(FakeNode::Make(&log_, name, attributes));
  }
  // A query gets a Parameters collection holding the given number of items; the editor only looks
  // at how many there are.
  void AddQuery(const std::string& name, int parameters) {
    rtl::Variant q = FakeNode::Make(&log_, name);
    auto& node = static_cast<FakeNode&>(*q.AsDispatch().get());
    node.children["Parameters"] = FakeNode::Make(&log_);
    for (int i = 0; i < parameters; ++i) node.Node("Parameters").items.push_back(FakeNode::Make(&log_, "p"));
    Database().Node("QueryDefs").items.push_back(q);
  }

  std::vector<std::string> log_;
  rtl::Variant saved_;
  rtl::Variant engine_;
};

// Either bit alone marks a system table: SystemMask, BitThirtyOne, BitOne and SignedSystem are
// left out. AllButSystem (0x7FFFFFFD) has every bit except 1 and 31 and is kept. The kept tables
// follow their insertion order, and the query with parameters is dropped.
TEST_F(FakeEngineTest, OnlyBitOneAndBitThirtyOneMarkASystemTable) {
  const std::pair<const char*, int64_t> tables[] = {
      {"Plain", 0},
      {"SystemMask", 0x80000002},
      {"BitThirtyOne", 0x80000000},
      {"BitOne", 0x2},
      {"Attached", 0x40000000},     // bits of linked and hidden tables
      {"Hidden", 0x1},
      {"LinkedOdbc", 0x20000000},
      {"AllButSystem", 0x7FFFFFFD},
      {"SignedSystem", -2147483646},  // the mask as a negative 32-bit number
  };
  for (const auto& t : tables) AddTable(t.first, t.second);
  AddQuery("NoParameters", 0);
  AddQuery("TwoParameters", 2);
  TDAOData control(nullptr);
  control.SetDatabaseName("sales.mdb");
  auto editor = MakeEditor<TDAORecordsourceProperty>({&control}, "RecordSource");
  EXPECT_EQ(ValuesOf(*editor),
            (std::vector<std::string>{"Plain", "Attached", "Hidden", "LinkedOdbc", "AllButSystem", "NoParameters"}));
  // The database is opened neither exclusive nor read-only... rather: Exclusive False and ReadOnly
  // True, with an empty connect text, and it is closed once the list has been read.
  EXPECT_EQ(log_, (std::vector<std::string>{"OpenDatabase(sales.mdb, False, True, )", "Close"}));
}

// Only "Access" written exactly so leaves the Connect argument out; "access" in lower case is
// handed on unchanged, unlike in the Connect editor.
TEST_F(FakeEngineTest, TheConnectTextAccessOpensWithoutAConnectArgument) {
  struct Case {
    const char* connect;
    const char* call;
  };
  const Case cases[] = {
      {"Access", "OpenDatabase(sales.mdb, False, True)"},
      {"", "OpenDatabase(sales.mdb, False, True, )"},
      {"Text;", "OpenDatabase(sales.mdb, False, True, Text;)"},
      {"access", "OpenDatabase(sales.mdb, False, True, access)"},
  };
  for (const Case& c : cases) {
    // The log is cleared for each case, so it must hold just that case's open and close.
    log_.clear();
    TDAOData control(nullptr);
    control.SetDatabaseName("sales.mdb");
    control.SetConnect(c.connect);
    auto editor = MakeEditor<TDAORecordsourceProperty>({&control}, "RecordSource");
    ValuesOf(*editor);
    ASSERT_EQ(log_.size(), 2u) << c.connect;
    EXPECT_EQ(log_[0], c.call);
  }
}

// ------------------------------------------------------------------- DatabaseName

class DatabaseNameTest : public DesignerWindowTest {
 protected:
  // Two one-row databases in the same folder: the control starts on the first, and the second is
  // the one to pick in the dialog.
  void SetUp() override {
    DesignerWindowTest::SetUp();
    first_ = MakePeopleDb(dir_, 1, "first.db");
    second_ = MakePeopleDb(dir_, 1, "second.db");
    control_ = MakeDataControl(first_, "People");
    editor_ = MakeEditor<TDatabaseNameProperty>({control_.get()}, "DatabaseName", &designer_);
  }
  // Null whenever the modal form is not the file dialog, for example while a message box is shown
  // over it.
  static ui::TOpenDialogForm* DialogForm() { return dynamic_cast<ui::TOpenDialogForm*>(ui::Screen->ModalForm()); }
  // The open-file dialogs the application owns.
  static int ApplicationsDialogs() {
    // Counts the open-file dialogs among the application's components, to check that the dialog is
    // owned while it runs and gone once Edit returns.
    int n = 0;
    for (int i = 0; i < ui::Application->ComponentCount(); ++i)
      if (dynamic_cast<ui::TOpenDialog*>(ui::Application->Components(i))) ++n;
    return n;
  }

  TempDir dir_;
  std::filesystem::path first_;
  std::filesystem::path second_;
  std::unique_ptr<TDAOData> control_;
  CountingDesigner designer_;
  std::unique_ptr<TDatabaseNameProperty> editor_;
};

TEST_F(DatabaseNameTest, TheDialogOpensOnTheCurrentFileAndCancelChangesNothing) {
  ui::TOpenDialogForm* seen = nullptr;
  ModalDriver driver({[&] {
    seen = DialogForm();
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(seen->FileNameEdit()->GetText(), "first.db");
    // Compared as canonical paths, because the dialog gives its folder resolved while the temp
    // path may not be.
    EXPECT_EQ(std::filesystem::path(seen->Folder()), std::filesystem::canonical(dir_.Path()));
    std::vector<std::string> filters;
    for (int i = 0; i < seen->FilterCombo()->Items()->Count(); ++i) filters.push_back(seen->FilterCombo()->Items()->Get(i));
    EXPECT_EQ(filters, (std::vector<std::string>{"Access Databases (*.MDB)", "All Files (*.*)",
                                                 "SQLite Databases (*.db;*.sqlite;*.sqlite3)"}));
    // ItemIndex counts from 0 and the filter constants from 1, hence the + 1; first.db's .db
    // extension picks the SQLite filter, the third in the list.
    EXPECT_EQ(seen->FilterCombo()->ItemIndex() + 1, kSQLiteFilterIndex);
    EXPECT_FALSE(seen->ReadOnlyCheck()->Visible());
    // The folder's databases are listed, so the current one can be seen.
    EXPECT_GE(seen->FileList()->Items()->IndexOf("second.db"), 0);
    EXPECT_EQ(ApplicationsDialogs(), 1);  // the application owns the dialog while it runs
    seen->CancelButton()->Click();
  }});
  editor_->Edit();
  EXPECT_NE(seen, nullptr);
  // Once Edit returns, the dialog has been freed and no longer counts among the application's
  // components.
  EXPECT_EQ(ApplicationsDialogs(), 0);  // freed, it left its owner
  EXPECT_EQ(control_->GetDatabaseName(), first_.string());
  // Cancel leaves the name as it was and sends no Modified.
  EXPECT_EQ(designer_.modified, 0);
  EXPECT_EQ(ui::Screen->ModalForm(), nullptr);
}

// The name typed without a folder is stored as the full path in the dialog's folder, compared
// canonically as above, and Modified is sent exactly once.
TEST_F(DatabaseNameTest, AConfirmedFileBecomesTheValueWithItsPath) {
  ModalDriver driver({[&] {
    ASSERT_NE(DialogForm(), nullptr);
    DialogForm()->FileNameEdit()->SetText("second.db");
    DialogForm()->OkButton()->Click();
  }});
  editor_->Edit();
  EXPECT_EQ(std::filesystem::path(control_->GetDatabaseName()), std::filesystem::canonical(second_));
  EXPECT_EQ(designer_.modified, 1);
}

// OK on a missing file puts a message box over the dialog. The second step answers that box, the
// dialog becomes the modal form again, and the third step cancels it. StepsRun being 3 proves that
// all three ran.
TEST_F(DatabaseNameTest, AFileThatDoesNotExistIsNotAccepted) {
  int boxesBefore = ui::LastMessageBox().Count;
  ModalDriver driver({[&] {
                        ASSERT_NE(DialogForm(), nullptr);
                        DialogForm()->FileNameEdit()->SetText("nothere.db");
                        DialogForm()->OkButton()->Click();
                      },
                      [&] {
                        // The dialog's complaint, answered; the dialog stays open.
                        ui::TCustomForm* box = ui::Screen->ModalForm();
                        ASSERT_NE(box, nullptr);
                        EXPECT_EQ(DialogForm(), nullptr);
                        ui::TApplication::AnswerModal(*box, ui::mrOk);
                      },
                      [&] {
                        ASSERT_NE(DialogForm(), nullptr);
                        DialogForm()->CancelButton()->Click();
                      }});
  editor_->Edit();
  EXPECT_EQ(driver.StepsRun(), 3u);
  // Exactly one message box was shown, and it names the file.
  EXPECT_EQ(ui::LastMessageBox().Count, boxesBefore + 1);
  EXPECT_NE(ui::LastMessageBox().Text.find("nothere.db"), std::string::npos) << ui::LastMessageBox().Text;
  EXPECT_EQ(control_->GetDatabaseName(), first_.string());
  // Refusing the name did not create the file.
  EXPECT_FALSE(std::filesystem::exists(dir_.Path() / "nothere.db"));
}

// The dialog is confirmed, but the active control refuses the new name with EKorvaneError, which
// Edit lets through; the control keeps its name and stays open.
TEST_F(DatabaseNameTest, AnActiveControlRefusesTheNewFileAndKeepsItsOwn) {
  control_->SetActive(true);
  ModalDriver driver({[&] {
    ASSERT_NE(DialogForm(), nullptr);
    DialogForm()->FileNameEdit()->SetText("second.db");
    DialogForm()->OkButton()->Click();
  }});
  EXPECT_THROW(editor_->Edit(), EKorvaneError);
  EXPECT_EQ(control_->GetDatabaseName(), first_.string());
  EXPECT_TRUE(control_->GetActive());
}

// OK with an empty name leaves the dialog open, as the second step finds it still shown. Closing
// it from outside with mrOk and still no name leaves the value and the designer untouched.
TEST_F(DatabaseNameTest, OkWithoutANameChangesNothing) {
  ModalDriver driver({[&] {
    ASSERT_NE(DialogForm(), nullptr);
    EXPECT_EQ(DialogForm()->Name(), "OpenDialog");
    DialogForm()->FileNameEdit()->SetText("");
    DialogForm()->OkButton()->Click();  // stays open: there is no name
  },
                      [&] {
                        ASSERT_NE(DialogForm(), nullptr);
                        // Closed with OK from outside (a script's answer) without a name.
                        ui::TApplication::AnswerModal(*DialogForm(), ui::mrOk);
                      }});
  editor_->Edit();
  EXPECT_EQ(driver.StepsRun(), 2u);
  EXPECT_EQ(control_->GetDatabaseName(), first_.string());
  EXPECT_EQ(designer_.modified, 0);
}

// None of these files is created. A file inside the form's folder, after ".." is resolved, is
// stored relative to it; anything else, and any form with no file yet, keeps the full path.
// "formsold" shows that folder names are compared whole, not by their starting characters.
TEST(DatabaseNameProperty, AFileInsideTheFormsFolderIsStoredRelativeToIt) {
  const std::filesystem::path root = std::filesystem::temp_directory_path() / "korvane-beside";
  struct Case {
    std::string file;
    std::string form;
    std::string stored;
  };
  const Case cases[] = {
      {(root / "sales.db").string(), (root / "orders.kfm").string(), "sales.db"},
      {(root / "data" / "sales.db").string(), (root / "orders.kfm").string(), "data/sales.db"},
      {(root / "data" / ".." / "sales.db").string(), (root / "orders.kfm").string(), "sales.db"},
      {(root / "sales.db").string(), (root / "forms" / "orders.kfm").string(), (root / "sales.db").string()},
      // A folder whose name only starts like the form's folder is outside it.
      {(root / "formsold" / "sales.db").string(), (root / "forms" / "orders.kfm").string(),
       (root / "formsold" / "sales.db").string()},
      {(root / "sales.db").string(), "", (root / "sales.db").string()},  // the form has no file yet
  };
  for (const Case& c : cases)
    EXPECT_EQ(TDatabaseNameProperty::NameBesideForm(c.file, c.form), c.stored) << c.file << " beside " << c.form;
}

TEST(DatabaseNameProperty, TheFirstFilterFollowsTheFileKind) {
  const std::pair<const char*, int> cases[] = {
      {"", kSQLiteFilterIndex},           {"/data/sales.db", kSQLiteFilterIndex},
      {"SALES.SQLITE", kSQLiteFilterIndex}, {"a.sqlite3", kSQLiteFilterIndex},
      {"nwind.mdb", kAccessFilterIndex},   {"C:\\DATA\\NWIND.MDB", kAccessFilterIndex},
      {"orders.dat", kAllFilesFilterIndex}, {"noextension", kSQLiteFilterIndex},
  };
  // Chosen by extension, in any case: .mdb gives Access, and .db, .sqlite, .sqlite3, no extension
  // or no name at all give SQLite. Any other extension gives All Files, and Windows-style paths
  // are read as well.
  for (const auto& c : cases) EXPECT_EQ(TDatabaseNameProperty::FilterIndexFor(c.first), c.second) << c.first;
  TDAOData control(nullptr);
  auto editor = MakeEditor<TDatabaseNameProperty>({&control}, "DatabaseName");
  // A dialog entry with no list: paDialog and paRevertable, and nothing offered.
  EXPECT_EQ(editor->GetAttributes(), (TPropertyAttributes{paDialog, paRevertable}));
  EXPECT_TRUE(ValuesOf(*editor).empty());
}

}  // namespace
}  // namespace korvane::test
