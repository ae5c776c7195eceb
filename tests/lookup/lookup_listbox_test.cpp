// The lookup list box: geometry in whole rows, the window and the scroll bar, keys,
// clicks and double clicks, dragging with auto-scroll on the virtual clock, read-only.
#include <gtest/gtest.h>

#include "LookupTestSupport.h"
#include "engine/DaoConst.h"
#include "ui/graphics/bitmap.h"
#include "ui/controls/window.h"
#include "ui/controls/window_system.h"

namespace korvane::test {
namespace {

class ListBox : public LookupFixture {
 protected:
  // A box over People(count) choosing Picks.PersonId (pick), activated and focused.
  void Place(int count, int pick = 1, int rows = 7, bool activate = true) {
    UsePeople(count, pick);
    box = new TDAOLookupListBox(form.get());
    box->SetName("LookupListBox1");
    box->SetParent(form.get());
    box->SetBounds(10, 40, 200, 0);
    box->SetRowCount(rows);
    Bind(*box, "PersonId", "Id", "Name");
    if (activate) Activate();
    box->SetFocus();
    ui::ProcessPendingMessages();
  }
  int Sel() { return box->GetKeyValue().IsNull() ? 0 : box->GetKeyValue().AsInteger(); }
  int ListPos() { return AbsolutePosition(*list); }
  int ThumbMax() {
    int lo = 0, hi = 0;
    ui::GetScrollRange(box->WindowHandle(), ui::SB_VERT, &lo, &hi);
    return hi;
  }
  int Thumb() { return ui::GetScrollPos(box->WindowHandle(), ui::SB_VERT); }
  void Scroll(unsigned code, int pos = 0) {
    box->Perform(ui::WM_VSCROLL, (static_cast<unsigned>(pos) << 16) | code, 0);
    ui::ProcessPendingMessages();
  }
  int RowY(int row) { return row * box->GetTextHeight() + 2; }

  TDAOLookupListBox* box = nullptr;
};

TEST_F(ListBox, RowCountIsClampedAndTheHeightFitsWholeRows) {
  Place(10);
  const int h = box->GetTextHeight();
  const int border = box->GetBorderSize();
  ASSERT_GT(h, 0);
  ASSERT_EQ(border, 4);  // client edges, 2 pixels each
  struct Case {
    int set;
    int rows;
  };
  for (const Case c : {Case{0, 1}, Case{500, 100}, Case{-3, 1}, Case{7, 7}, Case{100, 100}}) {
    box->SetRowCount(c.set);
    EXPECT_EQ(box->GetRowCount(), c.rows) << c.set;
    EXPECT_EQ(box->Height(), c.rows * h + border) << c.set;
    EXPECT_EQ(box->GetListLink().GetRequestedWindowRowCount(), c.rows) << c.set;
  }
  box->SetHeight(3 * h + h / 2 + border);  // three and a half rows
  EXPECT_EQ(box->GetRowCount(), 3);
  EXPECT_EQ(box->Height(), 3 * h + border);
  EXPECT_EQ(box->GetListLink().GetRequestedWindowRowCount(), 3);
  EXPECT_EQ(box->GetListLink().GetWindowRowCount(), 3);
}

TEST_F(ListBox, FewerRecordsThanRowsShowNoScrollBar) {
  Place(5);
  EXPECT_EQ(box->GetListLink().GetWindowRowCount(), 5);
  EXPECT_EQ(ThumbMax(), 0);
  EXPECT_EQ(box->ClientWidth(), 196);  // no bar takes room
}

TEST_F(ListBox, ThumbFollowsTheWindow) {
  Place(100);
  EXPECT_EQ(ThumbMax(), 100);
  EXPECT_EQ(Thumb(), 0);
  Key(ui::VK_END);
  EXPECT_EQ(box->GetListLink().GetWindowFirst(), 93);
  EXPECT_EQ(Thumb(), 100);
  Scroll(ui::SB_THUMBPOSITION, 50);  // record 46 is above the window: it becomes the top
  EXPECT_EQ(box->GetListLink().GetWindowFirst(), 46);
  EXPECT_EQ(Thumb(), 49);  // trunc(46 / 93 * 100)
  Scroll(ui::SB_THUMBPOSITION, 80);  // below: the window ends at record 80
  EXPECT_EQ(box->GetListLink().GetWindowFirst(), 74);
  EXPECT_EQ(Sel(), 100);  // scrolling never selects
}

TEST_F(ListBox, ScrollBarCodesMoveTheWindow) {
  Place(100);
  struct Case {
    unsigned code;
    int first;  // the window's first record afterwards
  };
  // From the top: line down shows one more row, page down a page, line up and page up
  // go back, bottom and top jump.
  const Case cases[] = {{ui::SB_LINEDOWN, 1}, {ui::SB_PAGEDOWN, 7}, {ui::SB_LINEUP, 6}, {ui::SB_PAGEUP, 0},
                        {ui::SB_BOTTOM, 93},  {ui::SB_THUMBTRACK, 93}, {ui::SB_TOP, 0}};
  for (const auto& c : cases) {
    Scroll(c.code);
    EXPECT_EQ(box->GetListLink().GetWindowFirst(), c.first) << c.code;
    EXPECT_EQ(Sel(), 1) << c.code;
  }
}

TEST_F(ListBox, DownSelectsTheNextRecordWhileTheKeyIsVisible) {
  Place(100);
  Key(ui::VK_DOWN);
  EXPECT_EQ(Sel(), 2);
  EXPECT_EQ(EditModeOf(*data), 1);
  Key(ui::VK_NEXT);
  EXPECT_EQ(Sel(), 8);
  Key(ui::VK_UP);
  EXPECT_EQ(Sel(), 7);
  Key(ui::VK_PRIOR);
  EXPECT_EQ(Sel(), 1);
}

TEST_F(ListBox, DownWhileTheKeyIsScrolledAwayReturnsToTheKey) {
  Place(100, 3);
  Scroll(ui::SB_PAGEDOWN);
  Scroll(ui::SB_PAGEDOWN);
  ASSERT_GT(box->GetListLink().GetWindowFirst(), 2);
  Key(ui::VK_DOWN);
  EXPECT_EQ(Sel(), 3);
  EXPECT_EQ(FieldOf(*list, "Id").AsInteger(), 3);
}

TEST_F(ListBox, HomeAndEndSelectTheFirstAndLastRecord) {
  Place(100, 50);
  Key(ui::VK_END);
  EXPECT_EQ(Sel(), 100);
  Key(ui::VK_HOME);
  EXPECT_EQ(Sel(), 1);
  data->BtnClick(btUpdate);
  EXPECT_EQ(QueryRows(db, "SELECT PersonId FROM Picks"), std::vector<std::string>{"1"});
}

TEST_F(ListBox, KeyNotInTheListPutsTheListOnItsFirstRecord) {
  Place(20, 999);
  EXPECT_EQ(FieldOf(*list, "Id").AsInteger(), 1);
  EXPECT_EQ(Sel(), 999);
  EXPECT_TRUE(box->GetHasSelection());
}

TEST_F(ListBox, ClickSelectsTheRowAndDoubleClickOnItFiresOnDblClick) {
  Place(20);
  int dbl = 0;
  int clicks = 0;
  box->OnDblClick = [&](rtl::TObject*) { ++dbl; };
  box->OnClick = [&](rtl::TObject*) { ++clicks; };
  PressAt(*box, 20, RowY(3), true);
  PressAt(*box, 20, RowY(3), false);
  EXPECT_EQ(Sel(), 4);
  EXPECT_EQ(dbl, 0);
  const int clicksAfterFirst = clicks;
  EXPECT_GE(clicksAfterFirst, 1);
  PressAt(*box, 20, RowY(3), true, 2);
  PressAt(*box, 20, RowY(3), false);
  EXPECT_EQ(dbl, 1);
  EXPECT_EQ(Sel(), 4);
  // A double press elsewhere than the current row does nothing.
  PressAt(*box, 20, RowY(5), true, 2);
  PressAt(*box, 20, RowY(5), false);
  EXPECT_EQ(dbl, 1);
}

TEST_F(ListBox, DraggingBelowTheBoxScrollsFasterFurtherAway) {
  Place(100);
  const int ch = box->ClientHeight();
  PressAt(*box, 20, RowY(0), true);
  ASSERT_TRUE(box->GetTracking());
  MoveTo(*box, 20, ch + 4);  // Distance 5: a row now, then one every 125 ms
  const int start = ListPos();
  EXPECT_EQ(start, 7);
  EXPECT_TRUE(box->GetScrollTimerOn());
  ui::AdvanceTime(124);
  EXPECT_EQ(ListPos(), start);
  ui::AdvanceTime(1);
  EXPECT_EQ(ListPos(), start + 1);
  ui::AdvanceTime(250);
  EXPECT_EQ(ListPos(), start + 3);
  MoveTo(*box, 20, ch + 13);  // Distance 14: no delay (one row a millisecond)
  const int fast = ListPos();
  ui::AdvanceTime(10);
  EXPECT_EQ(ListPos(), fast + 10);
  MoveTo(*box, 20, -1);  // above: up every 185 ms
  const int up = ListPos();
  ui::AdvanceTime(184);
  EXPECT_EQ(ListPos(), up);
  ui::AdvanceTime(1);
  EXPECT_EQ(ListPos(), up - 1);
  MoveTo(*box, 20, RowY(2));  // back inside: the timer stops
  EXPECT_FALSE(box->GetScrollTimerOn());
  PressAt(*box, 20, RowY(2), false);
  EXPECT_FALSE(box->GetTracking());
  EXPECT_EQ(Sel(), FieldOf(*list, "Id").AsInteger());
}

TEST_F(ListBox, ReadOnlyMovesNothingButScrolls) {
  Place(100);
  box->SetReadOnly(true);
  Key(ui::VK_DOWN);
  Key(ui::VK_END);
  PressAt(*box, 20, RowY(4), true);
  PressAt(*box, 20, RowY(4), false);
  EXPECT_EQ(Sel(), 1);
  EXPECT_EQ(ListPos(), 0);
  EXPECT_EQ(EditModeOf(*data), 0);
  Scroll(ui::SB_PAGEDOWN);
  EXPECT_EQ(box->GetListLink().GetWindowFirst(), 6);
}

TEST_F(ListBox, InactiveListShowsNothingAndSelectsNothing) {
  Place(10, 1, 7, false);
  EXPECT_FALSE(box->CanModify());
  EXPECT_FALSE(box->GetHasSelection());
  Key(ui::VK_DOWN);
  EXPECT_TRUE(box->GetKeyValue().IsNull());
  // Painting an inactive box draws empty rows without failing.
  box->Repaint();
  ui::ProcessPendingMessages();
}

TEST_F(ListBox, EmptyListIsANormalStateKeysAndClicksDoNothing) {
  // With a key that the list cannot hold, and with none.
  for (const int pick : {5, 0}) {
    SCOPED_TRACE(pick);
    Place(0, pick);
    EXPECT_EQ(box->GetListLink().GetWindowRowCount(), 0);
    int clicks = 0;
    box->OnClick = [&](rtl::TObject*) { ++clicks; };
    PressAt(*box, 20, RowY(0), true);
    PressAt(*box, 20, RowY(0), false);
    PressAt(*box, 20, RowY(3), true);
    MoveTo(*box, 20, box->ClientHeight() + 20);
    ui::AdvanceTime(50);
    PressAt(*box, 20, box->ClientHeight() + 20, false);
    for (const int key : {ui::VK_DOWN, ui::VK_UP, ui::VK_END, ui::VK_HOME, ui::VK_NEXT, ui::VK_PRIOR, ui::VK_RIGHT})
      Key(key);
    for (const unsigned code : {ui::SB_LINEDOWN, ui::SB_PAGEDOWN, ui::SB_LINEUP, ui::SB_BOTTOM, ui::SB_TOP})
      Scroll(code);
    Scroll(ui::SB_THUMBPOSITION, 50);
    EXPECT_EQ(Sel(), pick);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(EditModeOf(*data), 0);
    EXPECT_FALSE(box->GetTracking());
    EXPECT_TRUE(shown.empty()) << shown.front();
    shown.clear();
    delete box;
    box = nullptr;
    form->DestroyComponents();
    std::filesystem::remove(db);
  }
}

// The data written through a read-only data control: snapshot, ReadOnly, or the
// read-only option.
TEST_F(ListBox, ReadOnlyDataMakesTheBoxReadOnly) {
  struct Case {
    const char* name;
    void (*make)(TDAOData&);
  };
  const Case cases[] = {
      {"snapshot", [](TDAOData& d) { d.SetRecordsetType(dbOpenSnapshot); }},
      {"ReadOnly", [](TDAOData& d) { d.SetReadOnly(true); }},
      {"read-only option", [](TDAOData& d) { d.SetOptions(d.GetOptions() | dbReadOnly); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Place(20, 3, 7, false);
    c.make(*data);
    Activate();
    EXPECT_FALSE(box->CanModify());
    Key(ui::VK_DOWN);
    Key(ui::VK_END);
    PressAt(*box, 20, RowY(5), true);
    PressAt(*box, 20, RowY(5), false);
    EXPECT_EQ(Sel(), 3);
    EXPECT_EQ(FieldOf(*list, "Id").AsInteger(), 3);  // the list stayed on the key
    EXPECT_TRUE(shown.empty()) << shown.front();
    shown.clear();
    delete box;
    box = nullptr;
    form->DestroyComponents();
    std::filesystem::remove(db);
  }
}

// A list whose first row has a Null key: Codes(Code, Name) with (Null, '(none)'),
// (1, 'One') .. (count, ...), chosen by Picks.Code.
class NullKeyList : public ListBox {
 protected:
  void PlaceCodes(bool nullPicked, int rows = 7) {
    auto path = dir.Path() / "codes.db";
    std::string sql =
        "BEGIN;CREATE TABLE Codes(Seq INTEGER PRIMARY KEY, Code INTEGER, Name TEXT);"
        "CREATE TABLE Picks(Id INTEGER PRIMARY KEY, Code INTEGER);"
        "INSERT INTO Codes VALUES(1, NULL, '(none)');";
    for (int i = 1; i <= 20; ++i)
      sql += "INSERT INTO Codes VALUES(" + std::to_string(i + 1) + ", " + std::to_string(i) + ", 'C" + std::to_string(i) + "');";
    sql += nullPicked ? "INSERT INTO Picks VALUES(1, NULL);" : "INSERT INTO Picks VALUES(1, 2);";
    ExecSql(path, sql + "COMMIT;");
    MakeControls(path, "Picks", "Codes");
    box = new TDAOLookupListBox(form.get());
    box->SetName("LookupListBox1");
    box->SetParent(form.get());
    box->SetBounds(10, 40, 200, 0);
    box->SetRowCount(rows);
    Bind(*box, "Code", "Code", "Name");
    Activate();
    box->SetFocus();
    ui::ProcessPendingMessages();
  }
  // The box drawn as the screen shows it; pixels in client coordinates.
  std::unique_ptr<ui::TBitmap> Shot() {
    auto shot = std::make_unique<ui::TBitmap>(box->Width(), box->Height());
    box->PaintTo(shot->GetCanvas(), 0, 0);
    return shot;
  }
  bool Highlighted(const ui::TBitmap& shot, int row) {
    const int h = box->GetTextHeight();
    return shot.GetPixel(2 + box->ClientWidth() - 4, 2 + row * h + h / 2) == ui::ColorToRGB(ui::clHighlight);
  }
  // The dotted focus rectangle shows on the row's left edge, where no text is drawn.
  bool FocusRectOn(const ui::TBitmap& shot, int row) {
    const int h = box->GetTextHeight();
    const ui::TColor background = Highlighted(shot, row) ? ui::ColorToRGB(ui::clHighlight) : ui::ColorToRGB(box->Color());
    for (int y = row * h; y < (row + 1) * h; ++y)
      if (shot.GetPixel(2, 2 + y) != background) return true;
    return false;
  }
  int FocusRows(const ui::TBitmap& shot) {
    int n = 0;
    for (int row = 0; row < box->GetRowCount(); ++row) n += FocusRectOn(shot, row) ? 1 : 0;
    return n;
  }
};

TEST_F(NullKeyList, ANullKeyRowIsShownChosenAndKeysMoveFromIt) {
  PlaceCodes(true);
  EXPECT_TRUE(box->GetKeyValue().IsNull());
  auto shot = Shot();
  EXPECT_TRUE(Highlighted(*shot, 0));
  EXPECT_FALSE(Highlighted(*shot, 1));
  EXPECT_TRUE(FocusRectOn(*shot, 0));
  EXPECT_EQ(FocusRows(*shot), 1);
  Key(ui::VK_DOWN);
  EXPECT_EQ(Sel(), 1);
  Key(ui::VK_UP);
  EXPECT_TRUE(box->GetKeyValue().IsNull());
  EXPECT_EQ(EditModeOf(*data), 1);
  data->BtnClick(btUpdate);
  EXPECT_EQ(QueryRows(db, "SELECT Code IS NULL FROM Picks"), std::vector<std::string>{"1"});
  // Choosing a key and going back to the Null record finds the Null row again.
  Key(ui::VK_END);
  EXPECT_EQ(Sel(), 20);
  data->BtnClick(btCancel);
  EXPECT_TRUE(box->GetKeyValue().IsNull());
  EXPECT_TRUE(Highlighted(*Shot(), 0));
}

TEST_F(NullKeyList, TheFocusRectangleStaysOnTheCurrentRowWhileTheKeyIsOutOfView) {
  PlaceCodes(false);
  EXPECT_EQ(Sel(), 2);
  EXPECT_TRUE(Highlighted(*Shot(), 2));
  Scroll(ui::SB_PAGEDOWN);
  ASSERT_GT(box->GetListLink().GetWindowFirst(), 2);
  auto shot = Shot();
  EXPECT_EQ(FocusRows(*shot), 1);
  EXPECT_TRUE(FocusRectOn(*shot, box->GetCurrentRow()));
  // Down goes back to the key and on from it.
  Key(ui::VK_DOWN);
  EXPECT_EQ(Sel(), 2);
  Key(ui::VK_DOWN);
  EXPECT_EQ(Sel(), 3);
}

}  // namespace
}  // namespace korvane::test
