// The grid's keyboard over columns it never selects (memo, long binary, GUID): Left,
// Right, Home, End and Tab go to the nearest column it can select, Tab wraps to the
// next row, Ctrl+Home and Ctrl+End move the record even when no column can take the
// cell, and Ctrl+Tab leaves a grid that keeps Tab for itself.
#include <gtest/gtest.h>

#include "GridTestSupport.h"
#include "host/host.h"
#include "ui/controls/input_router.h"
#include "ui/controls/window_system.h"
#include "ui/stdctrls/inplace_edit.h"
#include "ui/text/custom_edit.h"

namespace korvane::test {
namespace {

class GridKeys : public GridFixture {
 protected:
  // A grid over the Mixed rows with the hidden columns first, between and last:
  // 1 Notes (memo), 2 Id, 3 Pic (long binary), 4 Name, 5 Tag (GUID).
  void PlaceMixed(const std::string& source = "SELECT Notes, Id, Pic, Name, Tag FROM Mixed") {
    Place(0, source);
  }
  void Press(int vk, unsigned shift = 0) {
    ui::InputRouter().Key(vk, true, shift);
    ui::InputRouter().Key(vk, false, shift);
    ui::ProcessPendingMessages();
  }
  // Puts the current cell at (col, row), the record moving with the row, and the
  // focus on the grid.
  void At(int col, int row) {
    grid->FocusCell(col, row);
    grid->SetFocus();
    ui::ProcessPendingMessages();
    ASSERT_EQ(grid->Col(), col);
    ASSERT_EQ(grid->Row(), row);
    ASSERT_EQ(Position(), row - 1);
  }
};

TEST_F(GridKeys, ActivationPutsTheCurrentCellInTheFirstSelectableColumn) {
  PlaceMixed();
  EXPECT_EQ(grid->Col(), 2);
  EXPECT_EQ(grid->Row(), 1);
  // The grid follows the record: the current column does not refuse the row.
  Press(ui::VK_DOWN);
  EXPECT_EQ(Position(), 1);
  EXPECT_EQ(grid->Row(), 2);
}

struct MoveCase {
  const char* name;
  int key;
  unsigned shift;
  int fromCol, fromRow;
  int toCol, toRow;
};

TEST_F(GridKeys, KeysStepOverColumnsTheGridNeverSelects) {
  PlaceMixed();
  const unsigned ctrl = host::hsCtrl;
  const unsigned shift = host::hsShift;
  const MoveCase cases[] = {
      {"Right over the long binary", ui::VK_RIGHT, 0, 2, 1, 4, 1},
      {"Right at the last selectable", ui::VK_RIGHT, 0, 4, 1, 4, 1},
      {"Left over the long binary", ui::VK_LEFT, 0, 4, 2, 2, 2},
      {"Left at the first selectable", ui::VK_LEFT, 0, 2, 2, 2, 2},
      {"End before the GUID", ui::VK_END, 0, 2, 1, 4, 1},
      {"Home after the memo", ui::VK_HOME, 0, 4, 2, 2, 2},
      {"Tab over the long binary", ui::VK_TAB, 0, 2, 1, 4, 1},
      {"Tab wraps to the next row", ui::VK_TAB, 0, 4, 1, 2, 2},
      {"Tab at the last cell stays", ui::VK_TAB, 0, 4, 2, 4, 2},
      {"Shift+Tab wraps to the row above", ui::VK_TAB, shift, 2, 2, 4, 1},
      {"Shift+Tab at the first cell stays", ui::VK_TAB, shift, 2, 1, 2, 1},
      {"Ctrl+End to the last record", ui::VK_END, ctrl, 2, 1, 4, 2},
      {"Ctrl+Home to the first record", ui::VK_HOME, ctrl, 4, 2, 2, 1},
  };
  for (const MoveCase& c : cases) {
    At(c.fromCol, c.fromRow);
    Press(c.key, c.shift);
    EXPECT_EQ(grid->Col(), c.toCol) << c.name;
    EXPECT_EQ(grid->Row(), c.toRow) << c.name;
    EXPECT_EQ(Position(), c.toRow - 1) << c.name;
    EXPECT_TRUE(grid->Focused()) << c.name;
  }
}

TEST_F(GridKeys, WithoutASelectableColumnTheRowPartStillMoves) {
  PlaceMixed("SELECT Notes, Pic FROM Mixed");
  EXPECT_EQ(grid->Col(), 1);
  Press(ui::VK_END, host::hsCtrl);
  EXPECT_EQ(Position(), 1);
  EXPECT_EQ(grid->Row(), 2);
  Press(ui::VK_HOME, host::hsCtrl);
  EXPECT_EQ(Position(), 0);
  EXPECT_EQ(grid->Row(), 1);
  Press(ui::VK_TAB);
  EXPECT_EQ(Position(), 1);
  Press(ui::VK_TAB, host::hsShift);
  EXPECT_EQ(Position(), 0);
}

TEST_F(GridKeys, RowSelectHomeAndEndMoveTheRecord) {
  PlaceMixed();
  grid->SetGridOptions(grid->GetGridOptions() + TDAOGridOptions{dgRowSelect});
  Press(ui::VK_END);
  EXPECT_EQ(Position(), 1);
  Press(ui::VK_HOME);
  EXPECT_EQ(Position(), 0);
  Press(ui::VK_TAB);
  EXPECT_EQ(Position(), 1);
}

TEST_F(GridKeys, OnKeyDownSeesTheKeysAndMayTakeThem) {
  PlaceMixed();
  int seen = 0;
  grid->OnKeyDown = [&](rtl::TObject*, uint16_t& key, ui::TShiftState) {
    ++seen;
    if (key == ui::VK_END) key = 0;
  };
  Press(ui::VK_RIGHT);
  EXPECT_EQ(grid->Col(), 4);
  Press(ui::VK_END, host::hsCtrl);
  EXPECT_EQ(seen, 2);
  EXPECT_EQ(Position(), 0);  // the handler took the key
}

TEST_F(GridKeys, CtrlTabLeavesTheGridAndTabStaysInIt) {
  Place(5);
  auto* edit = new ui::TEdit(form.get());
  edit->SetName("Edit1");
  edit->SetParent(form.get());
  edit->SetBounds(0, 300, 100, 21);
  grid->SetFocus();
  ui::ProcessPendingMessages();
  ASSERT_TRUE(grid->GetGridOptions().Contains(dgTabs));
  Press(ui::VK_TAB);
  EXPECT_TRUE(grid->Focused());
  EXPECT_EQ(grid->Col(), 2);
  Press(ui::VK_TAB, host::hsCtrl);
  EXPECT_TRUE(edit->Focused());
  // From the open cell editor too.
  grid->SetFocus();
  Press(ui::VK_F2);
  ASSERT_TRUE(grid->EditorMode());
  Press(ui::VK_TAB, host::hsCtrl);
  EXPECT_TRUE(edit->Focused());
  // Ctrl+Shift+Tab goes back into the grid.
  Press(ui::VK_TAB, host::hsCtrl | host::hsShift);
  EXPECT_TRUE(grid->Focused() || grid->InplaceEditor()->Focused());
}

}  // namespace
}  // namespace korvane::test
