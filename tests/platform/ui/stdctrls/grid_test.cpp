// The base grid: cell geometry, keyboard navigation with scrolling, SelectCell
// refusing a move, column sizing and moving by mouse, the in-place editor round trip,
// and the stored column widths that a derived grid can switch off.
#include <string>
#include <vector>

#include "rtl/classes.h"
#include "stdctrls_fixture.h"
#include "ui/core/class_builder.h"
#include "ui/core/class_registry.h"
#include "ui/stdctrls/grid.h"
#include "ui/stdctrls/inplace_edit.h"
#include "ui/streaming/reader.h"
#include "ui/streaming/writer.h"

namespace ui::testing {
namespace {

// A grid that records its hooks.
class RecordingGrid : public TCustomGrid {
 public:
  explicit RecordingGrid(TComponent* owner) : TCustomGrid(owner) {}
  // Collects one entry for each hook call, so tests can check which hooks ran and in what order.
  std::vector<std::string> log;
  // Any cell listed here is refused by SelectCell.
  std::vector<std::pair<int, int>> refused;  // cells SelectCell refuses
  // The text GetEditText hands the in-place editor for every cell.
  std::string editText = "cell";
  // One entry per SetEditText call, as "col,row=value".
  std::vector<std::string> edits;

 protected:
  // Returning false refuses the move; the tests expect the current cell to stay where it was.
  bool SelectCell(int col, int row) override {
    for (auto& c : refused)
      if (c.first == col && c.second == row) return false;
    return true;
  }
  void ColumnMoved(int from, int to) override { log.push_back("moved " + std::to_string(from) + "->" + std::to_string(to)); }
  void ColWidthsChanged() override {
    // The base hook runs before the entry is logged.
    TCustomGrid::ColWidthsChanged();
    log.push_back("widths");
  }
  void TopLeftChanged() override { log.push_back("topleft " + std::to_string(LeftCol()) + "," + std::to_string(TopRow())); }
  std::string GetEditText(int col, int row) override { return editText; }
  void SetEditText(int col, int row, const std::string& value) override {
    edits.push_back(std::to_string(col) + "," + std::to_string(row) + "=" + value);
  }
};

// 10 columns of 64 and 30 rows of 24 pixels, one fixed of each; the client area is
// 400 x 249: 5 whole columns after the fixed one, 9 whole rows after the title row.
class GridTest : public StdCtrlsTest {
 protected:
  void SetUp() override {
    StdCtrlsTest::SetUp();
    // The outer size is 404 x 253 against the 400 x 249 client area, which leaves 2 pixels of edge
    // on each side. With no scroll bars, nothing else takes client space.
    grid_ = Place<RecordingGrid>(10, 10, 404, 253);
    grid_->SetScrollBars(ssNone);
    grid_->SetColCount(10);
    grid_->SetRowCount(30);
    grid_->SetFocus();
    ProcessPendingMessages();
    // Clears the hook calls made during setup, so each test sees only its own.
    grid_->log.clear();
  }
  RecordingGrid* grid_ = nullptr;
};

TEST_F(GridTest, CellRectAndMouseToCellAgree) {
  ASSERT_EQ(grid_->ClientWidth(), 400);
  ASSERT_EQ(grid_->ClientHeight(), 249);
  EXPECT_EQ(grid_->CellRect(0, 0), Bounds(0, 0, 64, 24));
  // With 1-pixel grid lines each step is 65 across and 25 down: column 2 starts at 2 * 65 = 130
  // and row 3 at 3 * 25 = 75.
  EXPECT_EQ(grid_->CellRect(2, 3), Bounds(130, 75, 64, 24));
  EXPECT_EQ(grid_->CellRect(5, 1), Rect(325, 25, 389, 49));
  // Column 6 would start at 390, so only its first 10 pixels fit in the client area. Column 7
  // starts past the edge and is empty.
  EXPECT_EQ(grid_->CellRect(6, 1), Rect(390, 25, 400, 49));  // clipped to the client area
  EXPECT_TRUE(grid_->CellRect(7, 1).IsEmpty());
  struct Case {
    int x, y, col, row;
  } cases[] = {{0, 0, 0, 0}, {63, 23, 0, 0}, {64, 24, 0, 0}, {65, 25, 1, 1}, {200, 100, 3, 4}, {399, 243, 6, 9}};
  for (const Case& c : cases) {
    // The start value -2 shows whether MouseToCell wrote both outputs.
    int col = -2, row = -2;
    grid_->MouseToCell(c.x, c.y, col, row);
    EXPECT_EQ(col, c.col) << c.x << "," << c.y;
    EXPECT_EQ(row, c.row) << c.x << "," << c.y;
  }
  // Columns 1 to 5 are whole, while 6 is clipped. Row 9 ends at 9 * 25 + 24 = 249, exactly the
  // client height, so rows 1 to 9 are whole.
  EXPECT_EQ(grid_->VisibleColCount(), 5);
  EXPECT_EQ(grid_->VisibleRowCount(), 9);
  grid_->SetGridLineWidth(0);
  // Without grid lines: 2 * 64 = 128 and 3 * 24 = 72.
  EXPECT_EQ(grid_->CellRect(2, 3), Bounds(128, 72, 64, 24));
}

TEST_F(GridTest, DefaultColWidthResetsEveryColumn) {
  grid_->SetColWidths(3, 100);
  grid_->log.clear();
  // The default width overrides column 3's own 100 and reports a single width change, not one per
  // column.
  grid_->SetDefaultColWidth(40);
  for (int c = 0; c < grid_->ColCount(); ++c) EXPECT_EQ(grid_->ColWidths(c), 40);
  EXPECT_EQ(grid_->log, std::vector<std::string>{"widths"});
  // Column and row indexes count from 0, so 10 columns end at 9 and 30 rows end at 29.
  EXPECT_THROW(grid_->SetColWidths(10, 5), EInvalidGridOperation);
  EXPECT_THROW(grid_->SetRow(30), EInvalidGridOperation);
}

struct NavCase {
  int col, row;       // start
  uint16_t key;
  unsigned shift;
  // The column, row and top row expected after the key.
  int expCol, expRow, expTop;
};

TEST_F(GridTest, KeysMoveTheCurrentCellAndScrollItIntoView) {
  // Examples: PageDown moves 9 rows, from 1 to 10. From 25 it stops at the last row, 29, with the
  // top row at 30 - 9 = 21. Home and End go to columns 1 and 9, skipping the fixed column, and
  // with Ctrl they also go to rows 1 and 29. Down from row 9, the last whole row, scrolls by one.
  const std::vector<NavCase> cases = {
      {1, 1, VK_DOWN, 0, 1, 2, 1},     {1, 1, VK_UP, 0, 1, 1, 1},       {3, 5, VK_RIGHT, 0, 4, 5, 1},
      {1, 5, VK_LEFT, 0, 1, 5, 1},     {1, 1, VK_NEXT, 0, 1, 10, 10},   {1, 10, VK_PRIOR, 0, 1, 1, 1},
      {1, 25, VK_NEXT, 0, 1, 29, 21},  {4, 7, VK_HOME, 0, 1, 7, 1},     {4, 7, VK_END, 0, 9, 7, 1},
      {4, 7, VK_END, host::hsCtrl, 9, 29, 21}, {4, 29, VK_HOME, host::hsCtrl, 1, 1, 1}, {1, 9, VK_DOWN, 0, 1, 10, 2},
  };
  for (const NavCase& c : cases) {
    // Each case starts from the top page.
    grid_->SetTopRow(1);
    grid_->FocusCell(c.col, c.row);
    // For PageUp from a lower row, the page is first scrolled to start at row 10, so the key
    // scrolls back to row 1. Other cases keep the top row FocusCell left.
    grid_->SetTopRow(c.row > 9 && c.key == VK_PRIOR ? 10 : grid_->TopRow());
    Key(c.key, c.shift);
    EXPECT_EQ(grid_->Col(), c.expCol) << "key " << c.key << " from " << c.col << "," << c.row;
    EXPECT_EQ(grid_->Row(), c.expRow) << "key " << c.key << " from " << c.col << "," << c.row;
    EXPECT_EQ(grid_->TopRow(), c.expTop) << "key " << c.key << " from " << c.col << "," << c.row;
  }
}

TEST_F(GridTest, ScrollingReportsTopLeftChanged) {
  grid_->FocusCell(1, 12);
  // Row 12 becomes the last whole row: 12 - 9 + 1 = 4. That is one scroll and one TopLeftChanged.
  EXPECT_EQ(grid_->TopRow(), 4);
  EXPECT_EQ(grid_->log, std::vector<std::string>{"topleft 1,4"});
  grid_->FocusCell(8, 12);
  // Column 8 becomes the last whole column: 8 - 5 + 1 = 4.
  EXPECT_EQ(grid_->LeftCol(), 4);
  grid_->SetTopRow(100);  // beyond the last page: the last page
  // Asking for row 100 stops at 30 - 9 = 21, the top row of the last page.
  EXPECT_EQ(grid_->TopRow(), 21);
}

TEST_F(GridTest, SelectCellRefusingKeepsTheCurrentCell) {
  grid_->FocusCell(2, 2);
  grid_->refused = {{2, 3}, {5, 6}};
  Key(VK_DOWN);
  EXPECT_EQ(grid_->Col(), 2);
  EXPECT_EQ(grid_->Row(), 2);
  Click(grid_, grid_->CellRect(5, 6).Left + 5, grid_->CellRect(5, 6).Top + 5);
  EXPECT_EQ(grid_->Col(), 2);
  EXPECT_EQ(grid_->Row(), 2);
  Click(grid_, grid_->CellRect(4, 6).Left + 5, grid_->CellRect(4, 6).Top + 5);
  EXPECT_EQ(grid_->Col(), 4);
  EXPECT_EQ(grid_->Row(), 6);
  // Fixed cells are never the current cell.
  Click(grid_, 5, 5);
  EXPECT_EQ(grid_->Col(), 4);
  EXPECT_EQ(grid_->Row(), 6);
}

TEST_F(GridTest, DraggingOverCellsSelectsARange) {
  TRect from = grid_->CellRect(2, 2);
  TRect to = grid_->CellRect(4, 3);
  Down(grid_, from.Left + 5, from.Top + 5);
  Move(grid_, to.Left + 5, to.Top + 5);
  Up(grid_, to.Left + 5, to.Top + 5);
  EXPECT_EQ(grid_->Selection(), (TGridRect{2, 2, 4, 3}));
  // The current cell moves to the cell where the drag ended.
  EXPECT_EQ(grid_->Col(), 4);
  EXPECT_EQ(grid_->Row(), 3);
  // A plain click selects one cell again.
  Click(grid_, from.Left + 5, from.Top + 5);
  EXPECT_EQ(grid_->Selection(), (TGridRect{2, 2, 2, 2}));
}

TEST_F(GridTest, DraggingAColumnBorderSizesTheColumn) {
  grid_->SetOptions(grid_->Options() + TGridOptions{goColSizing});
  grid_->log.clear();
  // The right edge of column 2 is 130 + 64 = 194, its border with column 3.
  int edge = grid_->CellRect(2, 0).Right;  // 194
  Down(grid_, edge, 10);
  Move(grid_, edge + 30, 10);
  Up(grid_, edge + 30, 10);
  // Dragging the border 30 pixels right widens column 2 from 64 to 94.
  EXPECT_EQ(grid_->ColWidths(2), 94);
  ASSERT_FALSE(grid_->log.empty());
  EXPECT_EQ(grid_->log.back(), "widths");
  // Without the option the border is an ordinary part of the title.
  grid_->SetOptions(grid_->Options() - TGridOptions{goColSizing});
  edge = grid_->CellRect(3, 0).Right;
  Down(grid_, edge, 10);
  Move(grid_, edge + 30, 10);
  Up(grid_, edge + 30, 10);
  EXPECT_EQ(grid_->ColWidths(3), 64);
}

TEST_F(GridTest, DraggingATitleMovesTheColumn) {
  grid_->SetOptions(grid_->Options() + TGridOptions{goColMoving});
  grid_->SetColWidths(1, 50);
  grid_->log.clear();
  TRect from = grid_->CellRect(1, 0);
  TRect to = grid_->CellRect(3, 0);
  Down(grid_, from.Left + 10, 10);
  // The first move goes 20 pixels within the title before the pointer reaches column 3.
  Move(grid_, from.Left + 30, 10);
  Move(grid_, to.Left + 10, 10);
  Up(grid_, to.Left + 10, 10);
  EXPECT_EQ(grid_->log, std::vector<std::string>{"moved 1->3"});
  EXPECT_EQ(grid_->ColWidths(3), 50);  // the width went with the column
  // Column 1 now holds what was column 2, which keeps the default 64.
  EXPECT_EQ(grid_->ColWidths(1), 64);
  // A press and release on a title without moving moves nothing.
  grid_->log.clear();
  Click(grid_, from.Left + 10, 10);
  EXPECT_TRUE(grid_->log.empty());
}

TEST_F(GridTest, TheEditorReportsEveryChangeAndEscapeRestoresTheText) {
  grid_->SetOptions(grid_->Options() + TGridOptions{goEditing});
  grid_->FocusCell(2, 3);
  // A typed character opens the editor with that character.
  Type("x");
  ASSERT_TRUE(grid_->EditorMode());
  ASSERT_NE(grid_->InplaceEditor(), nullptr);
  EXPECT_TRUE(grid_->InplaceEditor()->Focused());
  EXPECT_EQ(grid_->InplaceEditor()->GetText(), "x");
  Type("yz");
  // Every keystroke reaches SetEditText with the editor's whole text, not just the new character.
  EXPECT_EQ(grid_->edits, (std::vector<std::string>{"2,3=x", "2,3=xy", "2,3=xyz"}));
  // Escape gives the cell back the text the editor opened with.
  Key(VK_ESCAPE);
  EXPECT_FALSE(grid_->EditorMode());
  // Escape writes back "cell", the GetEditText value the editor opened with, and gives the focus
  // back to the grid.
  EXPECT_EQ(grid_->edits.back(), "2,3=cell");
  EXPECT_TRUE(grid_->Focused());

  // F2 opens the editor on the cell's text; Enter closes it.
  grid_->edits.clear();
  grid_->editText = "abc";
  Key(VK_F2);
  ASSERT_TRUE(grid_->EditorMode());
  EXPECT_EQ(grid_->InplaceEditor()->GetText(), "abc");
  Key(VK_END);
  Type("d");
  Key(VK_RETURN);
  EXPECT_FALSE(grid_->EditorMode());
  // The list was cleared before F2, so only the final "abcd" from the typed "d" shows.
  EXPECT_EQ(grid_->edits, std::vector<std::string>{"2,3=abcd"});

  // Enter opens it too; Down leaves the cell and closes it.
  Key(VK_RETURN);
  EXPECT_TRUE(grid_->EditorMode());
  Key(VK_DOWN);
  EXPECT_FALSE(grid_->EditorMode());
  // Down moves the current cell from row 3 to row 4 as well as closing the editor.
  EXPECT_EQ(grid_->Row(), 4);
}

TEST_F(GridTest, WithoutEditingTypingDoesNotOpenAnEditor) {
  grid_->FocusCell(2, 3);
  Type("x");
  Key(VK_F2);
  EXPECT_FALSE(grid_->EditorMode());
  EXPECT_TRUE(grid_->edits.empty());
  // goRowSelect added with goEditing still keeps typing from opening an editor.
  grid_->SetOptions(grid_->Options() + TGridOptions{goEditing, goRowSelect});
  Type("x");
  EXPECT_FALSE(grid_->EditorMode());
}

TEST_F(GridTest, AlwaysShownEditorFollowsTheCurrentCell) {
  grid_->SetOptions(grid_->Options() + TGridOptions{goEditing, goAlwaysShowEditor});
  // With this option the editor opens at once on the current cell, with no key pressed.
  ASSERT_TRUE(grid_->EditorMode());
  TRect cell = grid_->CellRect(grid_->Col(), grid_->Row());
  EXPECT_EQ(grid_->InplaceEditor()->BoundsRect(), cell);
  Key(VK_RIGHT);  // the whole text is selected: Right goes to the editor first
  Key(VK_RIGHT);
  EXPECT_TRUE(grid_->EditorMode());
  // The first Right only moves within the editor, and the second moves to column 2. The editor
  // stays open and moves to that cell.
  EXPECT_EQ(grid_->Col(), 2);
  EXPECT_EQ(grid_->InplaceEditor()->BoundsRect(), grid_->CellRect(2, 1));
}

// --- Stored widths ------------------------------------------------------------------

class SelfStoringGrid : public TDrawGrid {
  KORVANE_PUBLISHED
 public:
  explicit SelfStoringGrid(TComponent* owner) : TDrawGrid(owner) {}

 protected:
  void DefineProperties(TFiler& filer) override {
    // The flags are turned off before the base DefineProperties runs, so the base sees them off
    // when it defines the width and height properties.
    SetStoreColWidths(false);
    SetStoreRowHeights(false);
    TDrawGrid::DefineProperties(filer);
  }
};

const TClassInfo& SelfStoringGrid::ClassInfo() {
  // The static is built once, on the first call, and gives the class its stored name with
  // TDrawGrid as its parent class.
  static const TClassInfo info = TClassBuilder<SelfStoringGrid>("TSelfStoringGrid", &TDrawGrid::ClassInfo()).Build();
  return info;
}

std::vector<uint8_t> WriteComponent(TComponent* root) {
  rtl::TMemoryStream stream;
  {
    // The writer lives in its own block so its destructor runs before the stream's bytes are
    // taken.
    TWriter writer(stream);
    writer.WriteRootComponent(root);
  }
  return stream.Data();
}

bool Contains(const std::vector<uint8_t>& bytes, const std::string& text) {
  // Looks for the property name anywhere in the written bytes.
  return std::search(bytes.begin(), bytes.end(), text.begin(), text.end()) != bytes.end();
}

TEST_F(GridTest, ChangedWidthsAndHeightsAreStoredAndReadBack) {
  // Both classes are registered so the reader and writer can find them by name.
  RegisterClasses({&TDrawGrid::ClassInfo(), &SelfStoringGrid::ClassInfo()});
  TDrawGrid grid(nullptr);
  grid.SetName("Grid1");
  grid.SetColCount(3);
  // While every width is still the default, no "ColWidths" data is written.
  EXPECT_FALSE(Contains(WriteComponent(&grid), "ColWidths"));
  grid.SetColWidths(1, 90);
  grid.SetRowHeights(2, 40);
  std::vector<uint8_t> bytes = WriteComponent(&grid);
  EXPECT_TRUE(Contains(bytes, "ColWidths"));
  EXPECT_TRUE(Contains(bytes, "RowHeights"));

  TDrawGrid copy(nullptr);
  TReader reader(bytes);
  reader.ReadRootComponent(&copy);
  EXPECT_EQ(copy.ColCount(), 3);
  // Column 0 was not changed, so it reads back at the default 64, while column 1 gets the stored
  // 90.
  EXPECT_EQ(copy.ColWidths(0), 64);
  EXPECT_EQ(copy.ColWidths(1), 90);
  EXPECT_EQ(copy.RowHeights(2), 40);

  SelfStoringGrid own(nullptr);
  own.SetName("Grid2");
  own.SetColWidths(1, 90);
  own.SetRowHeights(2, 40);
  bytes = WriteComponent(&own);
  // The same changes on the derived grid write neither property, because its DefineProperties
  // turned storing off.
  EXPECT_FALSE(Contains(bytes, "ColWidths"));
  EXPECT_FALSE(Contains(bytes, "RowHeights"));
}

}  // namespace
}  // namespace ui::testing
