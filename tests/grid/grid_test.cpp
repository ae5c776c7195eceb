// The grid through messages and input in the headless host: activation shape,
// clicks, keys and the percent-position scroll bar turned into navigation, columns
// that are never selected, deletion keeping the row, the added record's row and
// indicator, read-only recordsets, table-type refusal, and editing in place saved by
// the navigator.
#include <gtest/gtest.h>

#include "GridTestSupport.h"
#include "engine/Dao.h"
#include "engine/DaoConst.h"
#include "ui/controls/window_system.h"
#include "ui/graphics/bitmap.h"
#include "ui/stdctrls/inplace_edit.h"

namespace korvane::test {
namespace {

using GridTest = GridFixture;

// Reads the thumb position of the grid's vertical scroll bar, whose range the activation test
// checks is 0..1000, so 500 is half way.
int VertPos(TDAOGrid* g) { return ui::GetScrollPos(g->WindowHandle(), ui::SB_VERT); }

// With 100 records the grid is the indicator column plus two field columns (3) and the title row
// plus one row per record (101); deactivating shrinks it to 2 by 2 with a Null cell, while the
// column list keeps its two entries.
TEST_F(GridTest, ActivationShapesTheGridAfterTheRecordset) {
  Place(100);
  EXPECT_EQ(grid->ColCount(), 3);
  EXPECT_EQ(grid->RowCount(), 101);
  EXPECT_EQ(grid->Row(), 1);
  EXPECT_EQ(grid->Col(), 1);
  EXPECT_EQ(grid->VisibleRowCount(), 10);
  // The data link asks for two rows more than the ten visible ones; the resize test checks the
  // same sum after the grid grows.
  EXPECT_EQ(grid->GetDataLink()->GetRequestedWindowRowCount(), 12);
  EXPECT_EQ(grid->GetDataLink()->GetMaxBufferSize(), 128);
  int lo = -1, hi = -1;
  ui::GetScrollRange(grid->WindowHandle(), ui::SB_VERT, &lo, &hi);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 1000);
  ASSERT_EQ(grid->GetColumns()->Count(), 2);
  EXPECT_EQ(grid->GetColumns()->GetCol(0)->Title, "Id");
  EXPECT_EQ(grid->GetColumns()->GetCol(1)->Title, "Name");
  EXPECT_EQ(grid->ColWidths(0), kIndicatorWidth);
  // GetCellData takes column then row: column 2, row 3 is the third record's Name, and column 0 is
  // the indicator column, which holds no data.
  EXPECT_EQ(grid->GetCellData(2, 3).AsString(), "P3");
  EXPECT_TRUE(grid->GetCellData(0, 3).IsEmpty());

  control->SetActive(false);
  EXPECT_EQ(grid->ColCount(), 2);
  EXPECT_EQ(grid->RowCount(), 2);
  EXPECT_TRUE(grid->GetCellData(1, 1).IsNull());
  EXPECT_EQ(grid->GetColumns()->Count(), 2);  // the list keeps its entries
}

TEST_F(GridTest, EmptyRecordsetHasTwoRowsAndEditingStartsANewRecord) {
  // An empty recordset still gets one blank row under the title row, so RowCount is 2 and not 1.
  Place(0, "Empty");
  EXPECT_EQ(grid->RowCount(), 2);
  // Opening the editor starts nothing; the first character typed starts the new
  // record, and the editor stays open on it.
  Key(ui::VK_F2);
  ASSERT_TRUE(grid->EditorMode());
  EXPECT_EQ(control->GetEditMode(), dbEditNone);
  EXPECT_EQ(grid->InplaceEditor()->GetText(), "");
  Type("7");
  EXPECT_EQ(control->GetEditMode(), dbEditAdd);
  // Indicator index 2 is the same value the adding test reads while a new record is pending.
  EXPECT_EQ(grid->GetIndicatorIndex(), 2);
  EXPECT_EQ(grid->RowCount(), 2);
  ASSERT_TRUE(grid->EditorMode());
  EXPECT_EQ(grid->InplaceEditor()->GetText(), "7");
  // The navigator's update writes the typed text, so the new row in the table has Id 7.
  control->BtnClick(btUpdate);
  EXPECT_EQ(QueryRows(db, "SELECT Id FROM Empty;"), std::vector<std::string>{"7"});
}

// Position() is the recordset's 0-based position, and grid row = position + 1 because row 0 holds
// the titles: the click on row 7 lands on position 6, starting from position 2 set by a relative
// Move.
TEST_F(GridTest, ClickingRowSevenMovesTheRecordsetToPositionSix) {
  Place(30);
  Rs().Call("Move", 2);
  ASSERT_EQ(Position(), 2);
  ClickCell(1, 7);
  EXPECT_EQ(Position(), 6);
  EXPECT_EQ(grid->Row(), 7);
  EXPECT_EQ(grid->GetDataLink()->GetCurrentRecordsetPosition(), 6);
  // The arrow stands in row 7's indicator cell.
  ui::ProcessPendingMessages();
  // The grid is painted into an off-screen bitmap so single pixels of the indicator glyph can be
  // compared.
  ui::TBitmap shot(grid->Width(), grid->Height());
  grid->PaintTo(shot.GetCanvas(), 0, 0);
  // The window's top-left is two pixels of client edge before the client area.
  const ui::TRect cell = grid->CellRect(0, 7);
  const ui::TPoint origin{cell.Left + 2, cell.Top + 2};
  // Glyph row 5 is the arrow's widest: five black pixels from the left.
  EXPECT_EQ(shot.GetPixel(origin.X + 3, origin.Y + 3 + 5), ui::clBlack);
  EXPECT_EQ(shot.GetPixel(origin.X + 7, origin.Y + 3 + 5), ui::clBlack);
  // The same point in row 3's indicator cell must not be black, so only the current row carries
  // the arrow.
  const ui::TRect other = grid->CellRect(0, 3);
  const ui::TPoint o3{other.Left + 2, other.Top + 2};
  EXPECT_NE(shot.GetPixel(o3.X + 3, o3.Y + 3 + 5), ui::clBlack);
}

// One key press: name labels a failure, key is the virtual key, from and to are 0-based recordset
// positions before and after.
struct KeyCase {
  const char* name;
  int key;
  int from;
  int to;
};

TEST_F(GridTest, KeysAreNavigationRequestsOfAPageLessOneRow) {
  Place(100);
  ASSERT_EQ(grid->VisibleRowCount(), 10);
  // A page is the ten visible rows less one: PgDn from 0 goes to 9 and from 9 to 18; near the ends
  // it stops at the first or last record, so PgDn from 95 stops at 99 and PgUp from 3 at 0, and Up
  // at 0 or Down at 99 leaves the position where it is.
  const KeyCase cases[] = {{"PgDn", ui::VK_NEXT, 0, 9},  {"PgDn", ui::VK_NEXT, 9, 18}, {"PgUp", ui::VK_PRIOR, 18, 9},
                           {"Down", ui::VK_DOWN, 9, 10}, {"Up", ui::VK_UP, 10, 9},     {"PgUp", ui::VK_PRIOR, 3, 0},
                           {"PgDn", ui::VK_NEXT, 95, 99}, {"Up", ui::VK_UP, 0, 0},     {"Down", ui::VK_DOWN, 99, 99}};
  bool keyDownSeen = false;
  // The handler records whether any of these navigation keys reached the grid's OnKeyDown; the
  // test expects none did.
  grid->OnKeyDown = [&](rtl::TObject*, uint16_t&, ui::TShiftState) { keyDownSeen = true; };
  for (const KeyCase& c : cases) {
    // Each case starts from its own position, set through the data link, not from where the
    // previous case left off.
    grid->GetDataLink()->SetCurrentRecordsetPosition(c.from);
    Key(c.key);
    EXPECT_EQ(Position(), c.to) << c.name << " from " << c.from;
    EXPECT_EQ(grid->Row(), c.to + 1) << c.name << " from " << c.from;
  }
  EXPECT_FALSE(keyDownSeen);
}

TEST_F(GridTest, ThumbSetsPercentPositionAndTrackingNeedsTheOption) {
  Place(100);
  // Scroll units map to percent of the records: 500 of 1000 is 50%, which is position 50 of 100.
  Scroll(ui::SB_THUMBTRACK, 500);
  EXPECT_EQ(Position(), 0);  // without dgTrack dragging does not move
  Scroll(ui::SB_THUMBPOSITION, 500);
  EXPECT_EQ(Position(), 50);
  EXPECT_FLOAT_EQ(grid->GetLastPercentPosition(), 50.0f);
  EXPECT_EQ(VertPos(grid), 500);
  // With dgTrack, dragging the thumb moves too: 250 gives position 25.
  grid->SetGridOptions(grid->GetGridOptions() + TDAOGridOptions{dgTrack});
  Scroll(ui::SB_THUMBTRACK, 250);
  EXPECT_EQ(Position(), 25);
  // Bottom and top jump to the first and last records and put the thumb at the range's ends; a
  // line step moves one record, and ending the scroll moves nothing.
  Scroll(ui::SB_BOTTOM);
  EXPECT_EQ(Position(), 99);
  EXPECT_EQ(VertPos(grid), 1000);  // the last record puts the thumb at the end
  Scroll(ui::SB_TOP);
  EXPECT_EQ(Position(), 0);
  EXPECT_EQ(VertPos(grid), 0);
  Scroll(ui::SB_LINEDOWN);
  EXPECT_EQ(Position(), 1);
  Scroll(ui::SB_ENDSCROLL);
  EXPECT_EQ(Position(), 1);
}

TEST_F(GridTest, MemoLongBinaryAndGuidColumnsAreNeverSelected) {
  Place(0, "Mixed");
  // Six columns are the indicator plus five fields; GetFieldType takes a field index one below the
  // grid column, so fields 1..3 are grid columns 2..4.
  ASSERT_EQ(grid->ColCount(), 6);
  EXPECT_EQ(grid->GetFieldType(1), dbMemo);
  EXPECT_EQ(grid->GetFieldType(2), dbLongBinary);
  EXPECT_EQ(grid->GetFieldType(3), dbGUID);
  for (int col : {2, 3, 4}) {
    // A click on a column that is never selected leaves the current column at 1.
    ClickCell(col, 1);
    EXPECT_EQ(grid->Col(), 1) << "column " << col;
  }
  // A click on an ordinary column moves both the column and the record, row 2 being position 1.
  ClickCell(5, 2);
  EXPECT_EQ(grid->Col(), 5);
  EXPECT_EQ(Position(), 1);
}

TEST_F(GridTest, DeletingKeepsTheRowOrTakesTheNewLastOne) {
  Place(10);
  // Position 4 is grid row 5.
  grid->GetDataLink()->SetCurrentRecordsetPosition(4);
  ASSERT_EQ(grid->Row(), 5);
  control->BtnClick(btDelete);
  // After deleting in the middle the row stays and shows the record that followed, and RowCount
  // drops from 11 to 10.
  EXPECT_EQ(grid->Row(), 5);
  EXPECT_EQ(grid->RowCount(), 10);
  EXPECT_EQ(CurrentId(*control), 6);  // the record that followed
  EXPECT_EQ(grid->GetPendingRow(), 0);
  EXPECT_EQ(grid->GetCellData(2, 5).AsString(), "P6");

  // After the first delete 9 records remain, so the last one is in row 9; deleting it leaves 8
  // records, 9 rows, and the cursor on the new last row, whose Id is 9 because Id 5 and Id 10 are
  // gone.
  control->BtnClick(btLast);
  ASSERT_EQ(grid->Row(), 9);
  control->BtnClick(btDelete);
  EXPECT_EQ(grid->RowCount(), 9);
  EXPECT_EQ(grid->Row(), 8);
  EXPECT_EQ(CurrentId(*control), 9);
  EXPECT_EQ(QueryRows(db, "SELECT COUNT(*) FROM People;"), std::vector<std::string>{"8"});
}

TEST_F(GridTest, AddingShowsTheAsteriskRowAndCancellingRemovesIt) {
  Place(10);
  // Adding appends a row after the 10 records (title + 10 + 1 = 12) and moves to it; its cells are
  // Null while row 10 still shows P10.
  control->BtnClick(btAdd);
  EXPECT_EQ(grid->RowCount(), 12);
  EXPECT_EQ(grid->Row(), 11);
  EXPECT_EQ(grid->GetIndicatorIndex(), 2);
  EXPECT_TRUE(grid->GetCellData(2, 11).IsNull());
  EXPECT_EQ(grid->GetCellData(2, 10).AsString(), "P10");
  // Cancelling drops the added row and returns to the last record with indicator index 0.
  control->BtnClick(btCancel);
  EXPECT_EQ(grid->RowCount(), 11);
  EXPECT_EQ(grid->Row(), 10);
  EXPECT_EQ(grid->GetIndicatorIndex(), 0);
}

TEST_F(GridTest, ReadOnlyRecordsetRemovesEditingUntilTheControlCloses) {
  // A snapshot recordset cannot be edited, so while it is active both the DAO option and the base
  // grid's option are off.
  Place(5, "People", false);
  control->SetRecordsetType(dbOpenSnapshot);
  control->SetActive(true);
  EXPECT_FALSE(grid->GetGridOptions().Contains(dgEditing));
  EXPECT_FALSE(grid->Options().Contains(ui::goEditing));
  try {
    // Asking for editing on a read-only recordset must raise and leave the option off.
    grid->SetGridOptions(grid->GetGridOptions() + TDAOGridOptions{dgEditing});
    ADD_FAILURE() << "no error";
  } catch (const EKorvaneError& e) {
    EXPECT_EQ(e.Message(), kCannotSetEditingReadOnly);
  }
  EXPECT_FALSE(grid->GetGridOptions().Contains(dgEditing));
  // Closing the control restores editing in both option sets.
  control->SetActive(false);
  EXPECT_TRUE(grid->GetGridOptions().Contains(dgEditing));
  EXPECT_TRUE(grid->Options().Contains(ui::goEditing));
}

TEST_F(GridTest, TableTypeDataControlIsRefused) {
  Place(3, "People", false);
  // The grid is detached before the control's type changes, so the refusal is tested on attaching.
  grid->SetDataControl(nullptr);
  control->SetRecordsetType(dbOpenTable);
  try {
    grid->SetDataControl(control);
    ADD_FAILURE() << "no error";
  } catch (const EKorvaneError& e) {
    EXPECT_EQ(e.Message(), kCannotUseTableType);
  }
  // After the refusal the grid has no data control at all.
  EXPECT_EQ(grid->GetDataControl(), nullptr);
}

TEST_F(GridTest, OptionsMapToTheBaseGridsBits) {
  Place(3);
  struct Case {
    TDAOGridOptions options;
    uint64_t bits;
  } cases[] = {
      {kDefaultDAOGridOptions, 0x0E8F},
      {TDAOGridOptions{dgColLines}, 0x0005},
      {TDAOGridOptions{dgRowLines, dgTitles, dgIndicator, dgTrack}, 0x000A},
      {TDAOGridOptions{dgEditing, dgAlwaysShowEditor}, 0x2400},
      {TDAOGridOptions{dgEditing, dgRowSelect, dgTabs}, 0x1800},
  };
  for (const Case& c : cases) {
    // Another option set goes in first, so each case's bits come from its own options and not from
    // what the last case left.
    grid->SetGridOptions(TDAOGridOptions{dgTrack, dgTitles});
    grid->SetGridOptions(c.options);
    // The failure message prints the DAO options' own bits beside the base grid's.
    EXPECT_EQ(grid->Options().Bits(), c.bits) << c.options.Bits();
    EXPECT_EQ(grid->GetGridOptions(), c.options);
  }
  // The default set's own bits are checked apart from the bits they map to.
  EXPECT_EQ(kDefaultDAOGridOptions.Bits(), 0x00FDu);
}

TEST_F(GridTest, TypedTextIsSavedByTheNavigatorWhileTheEditorIsOpen) {
  Place(10);
  // Column 2, row 3 is the Name of Id 3; typing opens the editor, and indicator index 1 marks the
  // row as being edited.
  ClickCell(2, 3);
  Type("Carol");
  ASSERT_TRUE(grid->EditorMode());
  EXPECT_EQ(grid->GetIndicatorIndex(), 1);
  // The update saves while the editor is still open, and the indicator goes back to 0.
  control->BtnClick(btUpdate);
  EXPECT_EQ(QueryRows(db, "SELECT Name FROM People WHERE Id = 3;"), std::vector<std::string>{"Carol"});
  EXPECT_EQ(grid->GetIndicatorIndex(), 0);
  // A move with the editor open saves too.
  ClickCell(2, 5);
  Type("Eve");
  // Row 5 is position 4; Down saves the edited text before it moves to position 5.
  Key(ui::VK_DOWN);
  EXPECT_EQ(QueryRows(db, "SELECT Name FROM People WHERE Id = 5;"), std::vector<std::string>{"Eve"});
  EXPECT_EQ(Position(), 5);
  EXPECT_EQ(grid->GetCellData(2, 5).AsString(), "Eve");
}

TEST_F(GridTest, CancelGivesTheCellItsSavedText) {
  Place(10);
  ClickCell(2, 2);
  Type("Zed");
  // Cancel gives up the typed text: the cell shows P2 again, nothing is saved and the edit mode is
  // back to none.
  control->BtnClick(btCancel);
  EXPECT_EQ(grid->GetCellData(2, 2).AsString(), "P2");
  EXPECT_EQ(control->GetEditMode(), dbEditNone);
  EXPECT_EQ(QueryRows(db, "SELECT Name FROM People WHERE Id = 2;"), std::vector<std::string>{"P2"});
}

TEST_F(GridTest, ATallerGridAsksForALargerWindowAndASmallerOneKeepsIt) {
  Place(100);
  // 90 pixels taller shows more rows, so the link asks for a window of visible rows + 2, above the
  // 12 it had.
  grid->SetBounds(grid->Left(), grid->Top(), grid->Width(), grid->Height() + 90);
  ui::ProcessPendingMessages();
  EXPECT_EQ(grid->GetDataLink()->GetRequestedWindowRowCount(), grid->VisibleRowCount() + 2);
  const int larger = grid->GetDataLink()->GetRequestedWindowRowCount();
  EXPECT_GT(larger, 12);
  // Shrinking to 100 pixels keeps the larger request instead of lowering it.
  grid->SetBounds(grid->Left(), grid->Top(), grid->Width(), 100);
  ui::ProcessPendingMessages();
  EXPECT_EQ(grid->GetDataLink()->GetRequestedWindowRowCount(), larger);
}

}  // namespace
}  // namespace korvane::test
