// The grid's design-time column editor, driven through its dialogs' controls in the
// headless host: reordering by dragging, buttons and Ctrl+arrow keys, renaming titles
// through "Change Column Title", Reset with its confirmation, the pop-up menu's
// selection, leaving with OK (order, widths and the stored form) or Cancel (nothing
// changes), an inactive grid refused with a message, the editor's inspector text and
// attributes, the unit's registration, and the dialogs' layouts.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "GridTestSupport.h"
#include "design/UnitRegistration.h"
#include "designer/registration.h"
#include "grid/editor/ColumnGlyphs.h"
#include "grid/editor/DAOGridEditor.h"
#include "grid/editor/EditCol.h"
#include "grid/editor/columns.h"
#include "ui/controls/application.h"
#include "ui/controls/dialogs.h"
#include "ui/controls/input_router.h"
#include "ui/controls/screen.h"
#include "ui/controls/window_system.h"
#include "ui/stdctrls/popup_menu_window.h"
#include "ui/streaming/form_file.h"
#include "support/step_driver.h"

namespace korvane::test {
namespace {

using Titles = std::vector<std::string>;

using TStepDriver = korvane::testsupport::TStepDriver;

// What the editor tells the designer.
class TFakeDesigner : public designer::IFormDesigner {
 public:
  // Counts Modified calls. Tests expect 0 after Cancel or a refused editor, and 1 after OK or a
  // Reset that was answered OK.
  void Modified() override { ++modified; }
  ui::TComponent* GetRoot() const override { return root; }
  int modified = 0;
  ui::TComponent* root = nullptr;
};

void MouseAt(ui::TControl* c, int x, int y, host::THostButton button, bool down) {
  // Delivers one button edge at a client point and processes messages at once, so state changes
  // can be checked between press and release.
  ui::InputRouter().MouseButtonAt(c->ClientToScreen({x, y}), button, down, 0, 1);
  ui::ProcessPendingMessages();
}

void Press(ui::TControl* c, host::THostButton button = host::THostButton::Left, int x = 5, int y = 5) {
  // The default point (5,5) lies inside any button or list used here.
  MouseAt(c, x, y, button, true);
  MouseAt(c, x, y, button, false);
}

void KeyWith(int vk, unsigned shift) {
  // Shift is the host's state mask, such as hsCtrl, and is sent with both the key down and the key
  // up.
  ui::InputRouter().Key(vk, true, shift);
  ui::InputRouter().Key(vk, false, shift);
  ui::ProcessPendingMessages();
}

// A grid over Trio(A, B, C) with two rows, the widths of its columns 40, 70 and 100.
class ColumnEditor : public GridFixture {
 protected:
  void SetUp() override {
    // The application is restarted on both sides of each test, so queued answers and
    // unhandled-exception counts do not carry over from one test to another.
    ui::Application->Restart();
    // Places the grid with People left inactive, then adds Trio to the same database and activates
    // the control over Trio instead, giving three text columns.
    Place(0, "People", false);
    ExecSql(db, "CREATE TABLE Trio(A TEXT, B TEXT, C TEXT);"
                "INSERT INTO Trio VALUES('a1', 'b1', 'c1'), ('a2', 'b2', 'c2');");
    control->SetRecordSource("Trio");
    control->SetActive(true);
    // Grid column 0 is the indicator, so the data columns are 1 to 3. Their distinct widths show
    // later whether each width moved with its column.
    grid->SetColWidths(1, 40);
    grid->SetColWidths(2, 70);
    grid->SetColWidths(3, 100);
    designer_.root = form.get();
    // With the driver set, each modal loop started while the test runs executes the driver's steps
    // in order.
    ui::Application->SetDriver(&driver_);
  }
  void TearDown() override {
    // The driver is cleared before the restart so that no later modal loop runs this fixture's
    // steps.
    ui::Application->SetDriver(nullptr);
    ui::Application->Restart();
    GridFixture::TearDown();
  }

  std::unique_ptr<TDAOColumnsPropertyEditor> Editor() {
    // The property editor is built for the grid's Columns property, the same way the designer
    // would build it.
    const ui::TPropInfo* prop = TDAOGrid::ClassInfo().FindProperty("Columns");
    EXPECT_NE(prop, nullptr);
    return std::make_unique<TDAOColumnsPropertyEditor>(&designer_, std::vector<ui::TPersistent*>{grid}, *prop);
  }

  // Opens the column editor and runs the steps inside it; every step must have run,
  // and none may have failed.
  void RunEditor(std::vector<std::function<void()>> steps) {
    // Edit blocks in the dialog's modal loop while the driver runs the steps. Afterwards the
    // dialog must be gone, with no new unhandled exceptions and no application termination.
    driver_.steps = std::move(steps);
    driver_.next = 0;
    const int unhandled = ui::Application->UnhandledExceptions();
    Editor()->Edit();
    EXPECT_EQ(driver_.next, driver_.steps.size()) << "the dialog closed before every step ran";
    EXPECT_EQ(ui::Application->UnhandledExceptions(), unhandled);
    EXPECT_FALSE(ui::Application->Terminated());
    EXPECT_EQ(frmEditColumns, nullptr);
  }

  static TfrmEditColumns& Dlg() {
    // frmEditColumns is set only while the editor dialog exists. Outside a step it is null.
    EXPECT_NE(frmEditColumns, nullptr);
    return *frmEditColumns;
  }
  static Titles ListItems() {
    Titles t;
    // Reads the titles as the dialog's list shows them, which can differ from the grid's columns
    // until OK.
    for (int i = 0; i < Dlg().lbxFields->Count(); ++i) t.push_back(Dlg().lbxFields->Items()->Get(i));
    return t;
  }
  Titles ColumnTitles() const {
    Titles t;
    // Reads the titles from the grid's own column list.
    for (int i = 0; i < grid->GetColumns()->Count(); ++i) t.push_back(grid->GetColumns()->GetCol(i)->Title);
    return t;
  }
  std::vector<int> GridWidths() const {
    std::vector<int> w;
    // Starts at grid column 1, skipping the indicator column 0.
    for (int i = 1; i < grid->ColCount(); ++i) w.push_back(grid->ColWidths(i));
    return w;
  }
  // A point in the middle of the list's slot (item at top index + slot).
  static ui::TPoint Slot(int slot) { return {20, slot * 13 + 6}; }
  // A left-button drag in the list from one point to another, released there.
  static void DragInList(ui::TPoint from, ui::TControl* dropOn, ui::TPoint to) {
    ui::TListBox* list = Dlg().lbxFields;
    MouseAt(list, from.X, from.Y, host::THostButton::Left, true);
    // A first move of 8 pixels is what starts the drag; a press alone does not, as the first test
    // checks.
    ui::InputRouter().MouseMoveAt(list->ClientToScreen({from.X, from.Y + 8}), host::hsLeft);
    ui::InputRouter().MouseMoveAt(dropOn->ClientToScreen(to), host::hsLeft);
    ui::ProcessPendingMessages();
    // The release happens over dropOn, which may be the list or the dialog itself.
    MouseAt(dropOn, to.X, to.Y, host::THostButton::Left, false);
  }
  // Chooses "&Edit Title" on the list's pop-up menu, shown by a right click.
  static void ChooseEditTitle() {
    ui::TPopupMenu* menu = Dlg().mnuEdit;
    // The menu must be showing from an earlier right click, and its first shown item must be
    // "&Edit Title" before that item is pressed.
    ASSERT_TRUE(menu->IsShown());
    ui::TPopupMenuWindow* w = menu->Window();
    ASSERT_EQ(w->ShownItems().at(0), Dlg().idmChangeName);
    const ui::TRect r = w->ItemRect(0);
    Press(w, host::THostButton::Left, r.Left + 5, r.Top + 5);
  }

  TStepDriver driver_;
  TFakeDesigner designer_;
};

TEST_F(ColumnEditor, DraggingAOntoTheThirdSlotThenOkReordersGridWidthsAndStoredForm) {
  // Holds the column objects as they stand during the editor, to show that OK keeps those same
  // objects.
  std::vector<void*> during;
  RunEditor({
      [&] {
        EXPECT_EQ(ListItems(), (Titles{"A", "B", "C"}));
        EXPECT_EQ(Dlg().Owner(), ui::Application);  // the application owns the dialog while it runs
      },
      [&] {
        // A plain click selects without dragging.
        Press(Dlg().lbxFields, host::THostButton::Left, Slot(1).X, Slot(1).Y);
        EXPECT_EQ(Dlg().lbxFields->ItemIndex(), 1);
        EXPECT_EQ(ListItems(), (Titles{"A", "B", "C"}));
      },
      [&] {
        ui::TListBox* list = Dlg().lbxFields;
        MouseAt(list, Slot(0).X, Slot(0).Y, host::THostButton::Left, true);
        EXPECT_FALSE(list->Dragging());  // not before the mouse moved
        ui::InputRouter().MouseMoveAt(list->ClientToScreen({20, 14}), host::hsLeft);
        ui::InputRouter().MouseMoveAt(list->ClientToScreen(Slot(2)), host::hsLeft);
        EXPECT_TRUE(list->Dragging());
        EXPECT_EQ(Dlg().DragIndex, 0);
        // Slot 2 covers rows 26 to 39, since 2 × 13 = 26 and each item is 13 high. DragRect marks
        // that target slot across the list's full width.
        EXPECT_EQ(Dlg().DragRect, (ui::TRect{0, 26, list->ClientWidth(), 39}));
        MouseAt(list, Slot(2).X, Slot(2).Y, host::THostButton::Left, false);
        EXPECT_TRUE(Dlg().DragRect.IsEmpty());
        EXPECT_EQ(ListItems(), (Titles{"B", "C", "A"}));
        EXPECT_EQ(list->ItemIndex(), 2);
        // The grid's list follows at once.
        EXPECT_EQ(ColumnTitles(), (Titles{"B", "C", "A"}));
        // Captures the column objects while the dialog is still open.
        during = grid->GetColumns()->Items();
      },
      [&] { Press(Dlg().btnOk); },
  });
  EXPECT_EQ(ColumnTitles(), (Titles{"B", "C", "A"}));
  // The same objects, only reordered: OK did not rebuild the columns.
  EXPECT_EQ(grid->GetColumns()->Items(), during);
  // Widths went with their columns; the cells follow the fields.
  EXPECT_EQ(GridWidths(), (std::vector<int>{70, 100, 40}));
  EXPECT_EQ(grid->GetCellData(1, 1).AsString(), "b1");
  EXPECT_EQ(grid->GetCellData(3, 2).AsString(), "a2");
  EXPECT_EQ(designer_.modified, 1);
  // After OK the widths are no longer locked, so the grid's width changes reach the columns again.
  EXPECT_FALSE(grid->GetColumns()->LockWidths);
  // Dragging a border afterwards still reaches the column.
  grid->SetColWidths(1, 55);
  EXPECT_EQ(grid->GetColumns()->GetCol(0)->Width, 55);

  // The stored form keeps the new order.
  rtl::TMemoryStream saved;
  ui::WriteComponentToStream(form.get(), saved, ui::TFormFormat::Binary);
  // Unbinds the grid only after the stream has been written; the copy is then read from that
  // stream.
  grid->SetDataControl(nullptr);
  saved.SetPosition(0);
  std::unique_ptr<ui::TComponent> copy(ui::ReadComponentFromStream(saved));
  auto* g = dynamic_cast<TDAOGrid*>(copy->FindComponent("DAOGrid1"));
  ASSERT_NE(g, nullptr);
  ASSERT_TRUE(g->GetActive());
  ASSERT_EQ(g->GetColumns()->Count(), 3);
  const Titles order{"B", "C", "A"};
  // Each column keeps its field index, so B is field 1, C is field 2 and A is field 0. Column B's
  // width is 55 from the change made after OK.
  const int fields[] = {1, 2, 0};
  const int widths[] = {55, 100, 40};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(g->GetColumns()->GetCol(i)->Title, order[i]);
    EXPECT_EQ(g->GetColumns()->GetCol(i)->FieldIndex, fields[i]);
    EXPECT_EQ(g->ColWidths(i + 1), widths[i]);
  }
}

TEST_F(ColumnEditor, DropsAnywhereInTheListAndOutsideIt) {
  struct Case {
    const char* name;
    int from;         // item dragged
    ui::TPoint to;    // release point
    bool onList;      // released over the list, else over the form's empty corner
    Titles expected;
  };
  // A release below the last item moves the item to the end of the list. A release outside the
  // list leaves the order unchanged. Each case opens its own editor and cancels it.
  const Case cases[] = {
      {"first onto third", 0, Slot(2), true, {"B", "C", "A"}},
      {"last onto first", 2, Slot(0), true, {"C", "A", "B"}},
      {"middle onto itself", 1, Slot(1), true, {"A", "B", "C"}},
      {"below the last item", 0, Slot(9), true, {"B", "C", "A"}},
      {"outside the list", 0, {300, 235}, false, {"A", "B", "C"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunEditor({
        [&] {
          // The cast gives the conditional operator one common type, since the list and the dialog
          // are different classes.
          ui::TControl* target = c.onList ? static_cast<ui::TControl*>(Dlg().lbxFields) : &Dlg();
          DragInList(Slot(c.from), target, c.to);
          EXPECT_EQ(ListItems(), c.expected);
          EXPECT_EQ(ColumnTitles(), c.expected);
          EXPECT_TRUE(Dlg().DragRect.IsEmpty());
        },
        [&] { Press(Dlg().btnCancel); },
    });
    // Cancel puts the order back.
    EXPECT_EQ(ColumnTitles(), (Titles{"A", "B", "C"}));
  }
  // No case ever reached OK, so the designer was never told of a change.
  EXPECT_EQ(designer_.modified, 0);
}

TEST_F(ColumnEditor, AScrolledListCountsSlotsFromItsTopItem) {
  // Twenty columns: more than the list shows at once.
  std::string create = "CREATE TABLE Wide(";
  Titles names;
  for (int i = 0; i < 20; ++i) {
    names.push_back("F" + std::to_string(i));
    create += (i ? ", " : "") + names.back() + " TEXT";
  }
  // The control is closed before the new table is created, then reopened over Wide, so the grid
  // rebuilds its columns for all twenty fields.
  control->SetActive(false);
  ExecSql(db, create + ");");
  control->SetRecordSource("Wide");
  control->SetActive(true);
  ASSERT_EQ(grid->GetColumns()->Count(), 20);
  Titles expected = names;
  // Expected order: F5 is taken out and put back at index 7. That is the drag from slot 0 to slot
  // 2 when the list's top index is 5.
  expected.erase(expected.begin() + 5);
  expected.insert(expected.begin() + 7, "F5");
  RunEditor({
      [&] {
        ui::TListBox* list = Dlg().lbxFields;
        ASSERT_LT(list->VisibleItemCount(), 20);
        list->SetTopIndex(5);
        ui::ProcessPendingMessages();
        Press(list, host::THostButton::Right, Slot(1).X, Slot(1).Y);
        // Slot 1 with top index 5 is item 6, since slots count from the top item.
        EXPECT_EQ(list->ItemIndex(), 6);
        Dlg().mnuEdit->CloseMenu();
        DragInList(Slot(0), list, Slot(2));
        EXPECT_EQ(ListItems(), expected);
        EXPECT_EQ(list->ItemIndex(), 7);
      },
      [&] { Press(Dlg().btnOk); },
  });
  EXPECT_EQ(ColumnTitles(), expected);
  // Grid column 8 is list index 7 plus the indicator column, and it now shows field 5.
  EXPECT_EQ(grid->FieldOfColumn(8), 5);
}

TEST_F(ColumnEditor, ButtonsAndCtrlArrowKeysMoveTheSelectedColumn) {
  enum Action { kCtrlKey, kPlainKey, kUpButton, kDownButton };
  struct Case {
    const char* name;
    Action action;
    int key;
    Titles expected;
    int selected;
  };
  // The cases run in order on one dialog, each starting where the previous case left off, with C
  // selected at first. Ctrl+Right moves up like Ctrl+Up, and Ctrl+Left moves down like Ctrl+Down.
  // At either end a move does nothing.
  const Case cases[] = {
      {"Ctrl+Right on C moves it up", kCtrlKey, ui::VK_RIGHT, {"A", "C", "B"}, 1},
      {"Ctrl+Up moves it up again", kCtrlKey, ui::VK_UP, {"C", "A", "B"}, 0},
      {"Ctrl+Up on the first does nothing", kCtrlKey, ui::VK_UP, {"C", "A", "B"}, 0},
      {"Ctrl+Left moves it down", kCtrlKey, ui::VK_LEFT, {"A", "C", "B"}, 1},
      {"Ctrl+Down moves it down", kCtrlKey, ui::VK_DOWN, {"A", "B", "C"}, 2},
      {"the down button on the last does nothing", kDownButton, 0, {"A", "B", "C"}, 2},
      {"the up button moves it up", kUpButton, 0, {"A", "C", "B"}, 1},
      {"the down button moves it down", kDownButton, 0, {"A", "B", "C"}, 2},
      {"Up alone only selects", kPlainKey, ui::VK_UP, {"A", "B", "C"}, 1},
      {"a last move before leaving with Escape", kCtrlKey, ui::VK_UP, {"B", "A", "C"}, 0},
  };
  RunEditor({
      [&] {
        Dlg().lbxFields->SetFocus();
        Press(Dlg().lbxFields, host::THostButton::Left, Slot(2).X, Slot(2).Y);
        ASSERT_EQ(Dlg().lbxFields->ItemIndex(), 2);
        for (const Case& c : cases) {
          SCOPED_TRACE(c.name);
          switch (c.action) {
            case kCtrlKey:
            case kPlainKey:
              Dlg().lbxFields->SetFocus();
              // Both arms are unsigned so the conditional operator has one type.
              KeyWith(c.key, c.action == kCtrlKey ? unsigned{host::hsCtrl} : 0u);
              break;
            case kUpButton:
            case kDownButton: {
              // The move happens on the press, before the button is released.
              ui::TBitBtn* b = c.action == kUpButton ? Dlg().btnUp : Dlg().btnDown;
              MouseAt(b, 5, 5, host::THostButton::Left, true);
              EXPECT_EQ(ListItems(), c.expected);
              MouseAt(b, 5, 5, host::THostButton::Left, false);
              break;
            }
          }
          EXPECT_EQ(ListItems(), c.expected);
          EXPECT_EQ(ColumnTitles(), c.expected);
          EXPECT_EQ(Dlg().lbxFields->ItemIndex(), c.selected);
        }
        // Focus goes back to the list so that the next step's Escape is handled by the dialog.
        Dlg().lbxFields->SetFocus();
      },
      [&] { KeyWith(ui::VK_ESCAPE, 0); },  // the cancel button
  });
  // Escape cancelled the dialog, so the moves made inside it were undone.
  EXPECT_EQ(ColumnTitles(), (Titles{"A", "B", "C"}));
  EXPECT_EQ(designer_.modified, 0);
}

TEST_F(ColumnEditor, NothingSelectedMovesNothing) {
  RunEditor({
      [&] {
        // With no item selected, every motion and the title command must leave everything as it
        // was. With Motion None, even a selected item stays put.
        Dlg().lbxFields->SetItemIndex(-1);
        for (TMotion m : {TMotion::Up, TMotion::Down, TMotion::None}) {
          Dlg().Motion = m;
          Dlg().MoveField();
        }
        // "&Edit Title" without a selection (the menu key) opens no title dialog.
        Dlg().idmChangeName->Click();
        EXPECT_EQ(frmChangeTitle, nullptr);
        Dlg().Motion = TMotion::None;
        Dlg().lbxFields->SetItemIndex(1);
        Dlg().MoveField();
        EXPECT_EQ(ListItems(), (Titles{"A", "B", "C"}));
        EXPECT_EQ(ColumnTitles(), (Titles{"A", "B", "C"}));
      },
      [&] { Press(Dlg().btnOk); },
  });
}

TEST_F(ColumnEditor, RenamingBThenCancelLeavesTitlesAndOrder) {
  // Cancel must restore these same column objects, not copies of them.
  const std::vector<void*> before = grid->GetColumns()->Items();
  RunEditor({
      [&] { Press(Dlg().lbxFields, host::THostButton::Right, Slot(1).X, Slot(1).Y); },
      [&] {
        EXPECT_EQ(Dlg().lbxFields->ItemIndex(), 1);
        ChooseEditTitle();  // the title dialog runs the next steps
      },
      [&] {
        ASSERT_NE(frmChangeTitle, nullptr);
        EXPECT_EQ(frmChangeTitle->Caption(), kChangeTitleCaption);
        EXPECT_EQ(frmChangeTitle->edtTitle->GetText(), "B");
        EXPECT_EQ(frmChangeTitle->ActiveControl(), frmChangeTitle->edtTitle);
        frmChangeTitle->edtTitle->SelectAll();
        for (char ch : std::string("Bee")) ui::InputRouter().Char(static_cast<unsigned char>(ch));
        ui::ProcessPendingMessages();
        EXPECT_EQ(frmChangeTitle->Title, "Bee");
      },
      [&] { Press(frmChangeTitle->btnOk); },
      [&] {
        EXPECT_EQ(frmChangeTitle, nullptr);
        EXPECT_EQ(ListItems(), (Titles{"A", "Bee", "C"}));
        EXPECT_EQ(Dlg().lbxFields->ItemIndex(), 1);
        // The column itself keeps its title until OK.
        EXPECT_EQ(ColumnTitles(), (Titles{"A", "B", "C"}));
        Dlg().lbxFields->SetFocus();
        KeyWith(ui::VK_UP, host::hsCtrl);
        // A move still reaches the grid's columns at once, even while a title change is pending.
        EXPECT_EQ(ColumnTitles(), (Titles{"B", "A", "C"}));
      },
      [&] { Press(Dlg().btnCancel); },
  });
  // Cancel undoes both the pending title and the move.
  EXPECT_EQ(ColumnTitles(), (Titles{"A", "B", "C"}));
  EXPECT_EQ(grid->GetColumns()->Items(), before);
  EXPECT_EQ(GridWidths(), (std::vector<int>{40, 70, 100}));
  EXPECT_EQ(designer_.modified, 0);
}

TEST_F(ColumnEditor, RenamedTitlesReachTheColumnsOnOkAndATitleDialogCancelKeepsTheText) {
  RunEditor({
      [&] { Press(Dlg().lbxFields, host::THostButton::Right, Slot(2).X, Slot(2).Y); },
      [&] { ChooseEditTitle(); },
      [&] {
        frmChangeTitle->edtTitle->SelectAll();
        ui::InputRouter().Char('X');
        ui::ProcessPendingMessages();
        EXPECT_EQ(frmChangeTitle->Title, "X");
      },
      [&] { Press(frmChangeTitle->btnCancel); },
      [&] { EXPECT_EQ(ListItems(), (Titles{"A", "B", "C"})); },
      [&] { Press(Dlg().lbxFields, host::THostButton::Right, Slot(0).X, Slot(0).Y); },
      [&] { ChooseEditTitle(); },
      [&] {
        frmChangeTitle->edtTitle->SelectAll();
        for (char ch : std::string("First")) ui::InputRouter().Char(static_cast<unsigned char>(ch));
        ui::ProcessPendingMessages();
      },
      [&] { KeyWith(ui::VK_RETURN, 0); },  // the default button
      [&] { Press(Dlg().btnOk); },
  });
  EXPECT_EQ(ColumnTitles(), (Titles{"First", "B", "C"}));
  EXPECT_EQ(designer_.modified, 1);
}

TEST_F(ColumnEditor, RightClickSelectsTheItemUnderTheMouseOnly) {
  RunEditor({
      [&] {
        Press(Dlg().lbxFields, host::THostButton::Right, Slot(2).X, Slot(2).Y);
        EXPECT_EQ(Dlg().lbxFields->ItemIndex(), 2);
        EXPECT_TRUE(Dlg().mnuEdit->IsShown());
        EXPECT_TRUE(Dlg().idmChangeName->Default());
        Dlg().mnuEdit->CloseMenu();
      },
      [&] {
        // Slot 5 lies below the last item, so the right click leaves item 2 selected.
        Press(Dlg().lbxFields, host::THostButton::Right, Slot(5).X, Slot(5).Y);
        EXPECT_EQ(Dlg().lbxFields->ItemIndex(), 2);
        Dlg().mnuEdit->CloseMenu();
        // A left press below the last item starts no drag either.
        MouseAt(Dlg().lbxFields, Slot(5).X, Slot(5).Y, host::THostButton::Left, true);
        ui::InputRouter().MouseMoveAt(Dlg().lbxFields->ClientToScreen(Slot(0)), host::hsLeft);
        EXPECT_FALSE(Dlg().lbxFields->Dragging());
        MouseAt(Dlg().lbxFields, Slot(0).X, Slot(0).Y, host::THostButton::Left, false);
        EXPECT_EQ(ListItems(), (Titles{"A", "B", "C"}));
      },
      [&] { Press(Dlg().btnCancel); },
  });
}

TEST_F(ColumnEditor, DialogClosedWhileItsPopupMenuIsShownFreesTheMenuWindowOnce) {
  // Ending the dialog while the menu is up destroys the dialog (and the menu window on
  // it) with the menu still holding the window.
  RunEditor({
      [&] {
        Press(Dlg().lbxFields, host::THostButton::Right, Slot(1).X, Slot(1).Y);
        ASSERT_TRUE(Dlg().mnuEdit->IsShown());
        // Setting the modal result ends the dialog's loop with the menu still showing. The second
        // RunEditor checks that a new dialog and its menu still work after that.
        Dlg().SetModalResult(ui::mrCancel);
      },
  });
  EXPECT_EQ(ColumnTitles(), (Titles{"A", "B", "C"}));
  // The application goes on: another dialog opens and its menu works.
  RunEditor({
      [&] {
        Press(Dlg().lbxFields, host::THostButton::Right, Slot(0).X, Slot(0).Y);
        EXPECT_TRUE(Dlg().mnuEdit->IsShown());
        Dlg().mnuEdit->CloseMenu();
        EXPECT_FALSE(Dlg().mnuEdit->IsShown());
      },
      [&] { Press(Dlg().btnCancel); },
  });
}

TEST_F(ColumnEditor, ResetAnsweredCancelKeepsTheDialogAndOkRebuildsTheColumns) {
  // Reset must throw away this title as well as the dragged order.
  grid->GetColumns()->GetCol(1)->Title = "Renamed";
  const int before = ui::LastMessageBox().Count;
  RunEditor({
      [&] { DragInList(Slot(0), Dlg().lbxFields, Slot(2)); },
      [&] {
        // The queued answer closes the confirmation. Cancel leaves ModalResult at mrNone, so the
        // dialog stays open.
        ui::Application->QueueModalAnswer(ui::mrCancel);
        Press(Dlg().btnReset);
        EXPECT_EQ(ui::LastMessageBox().Text, kResetColumnsQuestion);
        EXPECT_EQ(ui::LastMessageBox().Caption, "Confirm");
        EXPECT_EQ(Dlg().ModalResult(), ui::mrNone);
      },
      [&] {
        ASSERT_EQ(ui::Screen->ModalForm(), &Dlg());
        ui::Application->QueueModalAnswer(ui::mrOk);
        // Answered OK, Reset closes the dialog itself, which is why this run needs no OK press.
        Press(Dlg().btnReset);
      },
  });
  // Two confirmations were shown, one for each Reset press.
  EXPECT_EQ(ui::LastMessageBox().Count, before + 2);
  EXPECT_EQ(ColumnTitles(), (Titles{"A", "B", "C"}));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(grid->GetColumns()->GetCol(i)->FieldIndex, i);
  const int w = grid->DefaultColWidth();
  // Every data column gets the grid's default width, while column 0 keeps the indicator width.
  EXPECT_EQ(GridWidths(), (std::vector<int>{w, w, w}));
  EXPECT_EQ(grid->ColWidths(0), kIndicatorWidth);
  // Cell (1,1) shows field A again, since the fields are back in table order.
  EXPECT_EQ(grid->GetCellData(1, 1).AsString(), "a1");
  EXPECT_EQ(designer_.modified, 1);
}

TEST_F(ColumnEditor, WidthsThatCannotBeAppliedResetTheColumnsSilently) {
  const int before = ui::LastMessageBox().Count;
  RunEditor({
      [&] {
        // The list lost a column behind the dialog's back: OK cannot give grid
        // column 3 a width.
        TDAOColumns* cols = grid->GetColumns();
        // With the list shortened to two columns, OK cannot apply the width of grid column 3. The
        // columns are rebuilt instead, with no message shown.
        delete cols->GetCol(2);
        cols->Delete(2);
        Press(Dlg().btnOk);
      },
  });
  EXPECT_EQ(ui::LastMessageBox().Count, before);
  EXPECT_EQ(ColumnTitles(), (Titles{"A", "B", "C"}));
  EXPECT_FALSE(grid->GetColumns()->LockWidths);
  EXPECT_EQ(designer_.modified, 1);
  grid->SetColWidths(2, 33);
  // Grid column 2 maps to column object 1, so the new width reaches it.
  EXPECT_EQ(grid->GetColumns()->GetCol(1)->Width, 33);
}

TEST_F(ColumnEditor, InactiveOrUnboundGridShowsTheMessageAndNoDialog) {
  // The setups build on each other: the second one unbinds a grid whose control is still inactive
  // from the first.
  const std::vector<std::function<void()>> setups = {
      [&] { control->SetActive(false); },
      [&] { grid->SetDataControl(nullptr); },
  };
  for (const auto& setup : setups) {
    setup();
    ui::Application->QueueModalAnswer(ui::mrOk);
    const int before = ui::LastMessageBox().Count;
    // A dialog shown instead would run this step.
    bool dialogSeen = false;
    driver_.steps = {[&] { dialogSeen = true; }};
    driver_.next = 0;
    Editor()->Edit();
    EXPECT_FALSE(dialogSeen);
    EXPECT_EQ(frmEditColumns, nullptr);
    EXPECT_EQ(ui::LastMessageBox().Count, before + 1);
    EXPECT_EQ(ui::LastMessageBox().Text, "Must be connected to an active data control.");
    EXPECT_EQ(ui::LastMessageBox().Caption, "Column Editor");
    // The queued OK was used up by the message box, not by a dialog.
    EXPECT_FALSE(ui::Application->HasQueuedAnswer());
    EXPECT_EQ(ui::Screen->ModalForm(), nullptr);
    EXPECT_EQ(designer_.modified, 0);
    EXPECT_EQ(grid->GetColumns()->Count(), 3);  // the list is left alone
  }
}

TEST_F(ColumnEditor, InspectorShowsTheClassNameAndAnEllipsisOnly) {
  auto editor = Editor();
  EXPECT_EQ(editor->GetValue(), "(TDAOColumns)");
  // paDialog is the only attribute, so the inspector offers only the ellipsis button.
  EXPECT_EQ(editor->GetAttributes(), designer::TPropertyAttributes{designer::paDialog});
  EXPECT_EQ(editor->Grid(), grid);
}

TEST_F(ColumnEditor, RegisterPutsTheGridOnThePageAndTheEditorOnColumns) {
  const int module = designer::BeginRegistration("grid test");
  DAOGrid::Register();
  designer::EndRegistration();
  const ui::TPropInfo* prop = TDAOGrid::ClassInfo().FindProperty("Columns");
  ASSERT_NE(prop, nullptr);
  const designer::TPropertyEditorClass* found = designer::FindPropertyEditorClass(TDAOGrid::ClassInfo(), *prop, grid);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->name, "TDAOColumnsPropertyEditor");
  auto made = designer::CreatePropertyEditor(&designer_, {grid}, *prop);
  EXPECT_EQ(made->GetValue(), "(TDAOColumns)");
  int onPage = 0;
  for (const designer::TPalettePage& page : designer::PalettePages())
    for (const designer::TPaletteEntry& e : page.entries)
      if (e.componentClass == &TDAOGrid::ClassInfo()) {
        EXPECT_EQ(page.name, "Korvane");
        ++onPage;
      }
  EXPECT_EQ(onPage, 1);
  // Unregistering the module removes the property editor class registered for Columns.
  designer::UnregisterModule(module);
  EXPECT_EQ(designer::FindPropertyEditorClass(TDAOGrid::ClassInfo(), *prop, grid), nullptr);
}

// --- Layouts -------------------------------------------------------------------------

struct Placement {
  const char* name;
  ui::TRect bounds;  // left, top, width, height as Bounds gives them
  // A tab order of -1 skips the tab-order check for that control.
  int tabOrder;      // -1 for controls without one
};

void ExpectPlacements(ui::TForm& f, const std::vector<Placement>& expected) {
  for (const Placement& p : expected) {
    SCOPED_TRACE(p.name);
    auto* c = dynamic_cast<ui::TControl*>(f.FindComponent(p.name));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Parent(), &f);
    EXPECT_EQ(c->Left(), p.bounds.Left);
    EXPECT_EQ(c->Top(), p.bounds.Top);
    // The size is checked only for non-empty bounds. Label1's Rect(24, 12, 24, 12) has zero width,
    // so only its position is checked.
    if (p.bounds.Right > p.bounds.Left) {
      EXPECT_EQ(c->Width(), p.bounds.Width());
      EXPECT_EQ(c->Height(), p.bounds.Height());
    }
    if (p.tabOrder >= 0) {
      auto* w = dynamic_cast<ui::TWinControl*>(c);
      ASSERT_NE(w, nullptr);
      EXPECT_EQ(w->TabOrder(), p.tabOrder);
    }
  }
}

void ExpectDialogFrame(ui::TForm& f, const char* caption, int clientWidth, int clientHeight) {
  EXPECT_EQ(f.Caption(), caption);
  EXPECT_EQ(f.BorderStyle(), ui::bsDialog);
  EXPECT_EQ(f.Position(), ui::poScreenCenter);
  EXPECT_EQ(f.ClientWidth(), clientWidth);
  EXPECT_EQ(f.ClientHeight(), clientHeight);
  EXPECT_EQ(f.Font()->GetName(), "MS Sans Serif");
  // A font height of -11 gives the character height in pixels, with no internal leading.
  EXPECT_EQ(f.Font()->GetHeight(), -11);
  EXPECT_TRUE(f.OnShow);
}

// Checks the caption together with the button's Default and Cancel flags and its modal result.
void ExpectButton(ui::TButton* b, const char* caption, bool isDefault, bool isCancel, ui::TModalResult result) {
  ASSERT_NE(b, nullptr);
  SCOPED_TRACE(caption);
  EXPECT_EQ(b->Caption(), caption);
  EXPECT_EQ(b->Default(), isDefault);
  EXPECT_EQ(b->Cancel(), isCancel);
  EXPECT_EQ(b->ModalResult(), result);
}

TEST(ColumnEditorLayout, ColumnEditorIsBuiltAsDesigned) {
  TfrmEditColumns f(nullptr);
  ExpectDialogFrame(f, "Column Editor", 306, 241);
  EXPECT_EQ(f.ActiveControl(), f.lbxFields);
  // The tab orders put OK at 0 and Cancel at 1, ahead of the list at 2.
  ExpectPlacements(f, {{"Bevel1", ui::Bounds(8, 8, 205, 225), -1},
                       {"Label1", ui::Rect(24, 12, 24, 12), -1},
                       {"lbxFields", ui::Bounds(22, 28, 147, 193), 2},
                       {"btnUp", ui::Bounds(176, 68, 29, 29), 3},
                       {"btnDown", ui::Bounds(176, 152, 29, 29), 4},
                       {"btnOk", ui::Bounds(223, 8, 75, 25), 0},
                       {"btnCancel", ui::Bounds(223, 44, 75, 25), 1},
                       {"btnReset", ui::Bounds(223, 196, 75, 25), 5}});
  EXPECT_EQ(f.Bevel1->Style(), ui::bsRaised);
  EXPECT_EQ(f.Label1->Caption(), "Fields:");
  EXPECT_EQ(f.lbxFields->ItemHeight(), 13);
  EXPECT_EQ(f.lbxFields->PopupMenu(), f.mnuEdit);
  EXPECT_TRUE(f.lbxFields->OnMouseDown && f.lbxFields->OnStartDrag && f.lbxFields->OnDragOver && f.lbxFields->OnEndDrag &&
              f.lbxFields->OnKeyDown);
  EXPECT_TRUE(f.btnUp->OnMouseDown && f.btnDown->OnMouseDown);
  EXPECT_EQ(f.btnUp->Caption(), "");
  EXPECT_EQ(f.btnDown->Caption(), "");
  ExpectButton(f.btnOk, "&OK", true, false, ui::mrOk);
  ExpectButton(f.btnCancel, "&Cancel", false, true, ui::mrCancel);
  // Reset returns mrNone, so pressing it does not close the dialog by itself; its OnClick handler
  // decides.
  ExpectButton(f.btnReset, "&Reset", false, false, ui::mrNone);
  EXPECT_TRUE(f.btnOk->OnClick && f.btnReset->OnClick);
  ASSERT_EQ(f.mnuEdit->Items()->Count(), 3);
  EXPECT_EQ(f.mnuEdit->Items()->Items(0), f.idmChangeName);
  EXPECT_EQ(f.idmChangeName->Caption(), "&Edit Title");
  EXPECT_TRUE(f.idmChangeName->Default());
  EXPECT_TRUE(f.idmChangeName->OnClick);
  EXPECT_TRUE(f.N1->IsLine());
  EXPECT_EQ(f.Cancel1->Caption(), "&Cancel");
  EXPECT_FALSE(f.Cancel1->OnClick);
  // A newly built dialog starts with no drag, no motion and no columns.
  EXPECT_EQ(f.DragIndex, 0);
  EXPECT_EQ(f.Motion, TMotion::None);
  EXPECT_TRUE(f.DragRect.IsEmpty());
  EXPECT_EQ(f.Columns, nullptr);
}

TEST(ColumnEditorLayout, ArrowGlyphsPointUpAndDownWithAFootAtTheTail) {
  TfrmEditColumns f(nullptr);
  struct Case {
    const char* name;
    ui::TBitmap* glyph;
    int pointRow;  // the arrow's point
    int footRow;   // a row of the foot at the tail
  };
  // The point and foot rows swap between the glyphs: the up arrow points at row 3 with its foot at
  // row 19, and the down arrow points at row 20 with its foot at row 4.
  for (const Case& c : {Case{"up", f.btnUp->Glyph(), 3, 19}, Case{"down", f.btnDown->Glyph(), 20, 4}}) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(c.glyph->GetWidth(), kArrowGlyphSize);
    ASSERT_EQ(c.glyph->GetHeight(), kArrowGlyphSize);
    // White in the bottom-left corner: the button's transparent colour.
    EXPECT_EQ(c.glyph->GetPixel(0, kArrowGlyphSize - 1), ui::clWhite);
    EXPECT_EQ(c.glyph->GetPixel(12, c.pointRow), ui::clBlack);
    EXPECT_EQ(c.glyph->GetPixel(11, c.pointRow), ui::clWhite);
    // The foot reaches left of the shaft at the tail only.
    EXPECT_EQ(c.glyph->GetPixel(6, c.footRow), ui::clBlack);
    // Row 12, in the middle, has no foot pixel at x = 6, so the foot exists only at the tail.
    EXPECT_EQ(c.glyph->GetPixel(6, 12), ui::clWhite);
    EXPECT_EQ(c.glyph->GetPixel(18, c.footRow), ui::clWhite);
  }
}

TEST(ColumnEditorLayout, ChangeTitleDialogIsBuiltAsDesigned) {
  TfrmChangeTitle f(nullptr);
  ExpectDialogFrame(f, "Change Column Title", 221, 92);
  EXPECT_EQ(f.ActiveControl(), f.edtTitle);
  ExpectPlacements(f, {{"edtTitle", ui::Bounds(24, 20, 173, 21), 0},
                       {"btnOk", ui::Bounds(24, 56, 77, 25), 1},
                       {"btnCancel", ui::Bounds(120, 56, 77, 25), 2}});
  EXPECT_TRUE(f.edtTitle->OnChange);
  ExpectButton(f.btnOk, "&OK", true, false, ui::mrOk);
  ExpectButton(f.btnCancel, "&Cancel", false, true, ui::mrCancel);
  // Every change of the text reaches Title.
  f.Title = "old";
  // The OnChange handler copies the text into Title, including an empty text.
  f.edtTitle->SetText("new");
  EXPECT_EQ(f.Title, "new");
  f.edtTitle->SetText("");
  EXPECT_EQ(f.Title, "");
}

}  // namespace
}  // namespace korvane::test
