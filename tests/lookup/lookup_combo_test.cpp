// The lookup combo box over the sample database: its one-line height, dropping down
// (width, alignment, opening upwards), closing with and without acceptance, keys,
// read-only, the data link it answers with, and a picture of the dropped list.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdlib>

#include "LookupTestSupport.h"
#include "engine/DaoConst.h"
#include "ui/text/custom_edit.h"
#include "ui/controls/screen.h"
#include "ui/controls/window.h"
#include "ui/controls/window_system.h"

namespace korvane::test {
namespace {

// Fixture for the combo box over the sample database: Album as data, Artist as list, the box
// showing Artist Name by ArtistId, and counts of drop-downs and close-ups.
class ComboBox : public LookupFixture {
 protected:
  void Place(int left = 20, int top = 60) {
    UseChinook();
    combo = new TDAOLookupComboBox(form.get());
    combo->SetName("LookupComboBox1");
    combo->SetParent(form.get());
    // Height 0 is given here; the box sets its own one-line height, as the height test checks.
    combo->SetBounds(left, top, 145, 0);
    Bind(*combo, "ArtistId", "ArtistId", "Name");
    combo->OnCloseUp = [this](rtl::TObject*) { ++closeUps; };
    combo->OnDropDown = [this](rtl::TObject*) { ++dropDowns; };
    Activate();
    combo->SetFocus();
    ui::ProcessPendingMessages();
  }
  int Sel() { return combo->GetKeyValue().AsInteger(); }
  // The box's top-left in screen coordinates, to compare with the pop-up list, which is placed in
  // screen coordinates.
  ui::TPoint ScreenCorner() { return form->ClientToScreen({combo->Left(), combo->Top()}); }

  TDAOLookupComboBox* combo = nullptr;
  int closeUps = 0;
  int dropDowns = 0;
};

TEST_F(ComboBox, IsOneLineHighAndRefitsToItsFont) {
  Place();
  EXPECT_EQ(combo->Width(), 145);
  // The height is text height + border + 4 whatever height is asked for, and it follows a larger
  // font.
  EXPECT_EQ(combo->Height(), combo->GetTextHeight() + combo->GetBorderSize() + 4);
  combo->SetHeight(80);
  EXPECT_EQ(combo->Height(), combo->GetTextHeight() + combo->GetBorderSize() + 4);
  const int before = combo->Height();
  combo->Font()->SetSize(20);
  EXPECT_GT(combo->Height(), before);
  EXPECT_EQ(combo->Height(), combo->GetTextHeight() + combo->GetBorderSize() + 4);
}

TEST_F(ComboBox, ShowsTheTextOfTheKeysRecord) {
  Place();
  EXPECT_EQ(combo->GetDisplayText(), "AC/DC");
  data->BtnClick(btNext);
  EXPECT_EQ(combo->GetDisplayText(), "Accept");
  // The data-link message answers with the address of the box's own data link.
  EXPECT_EQ(combo->Perform(ui::CM_GETDATALINK), reinterpret_cast<ui::LRESULT>(&combo->GetDataLink()));
}

TEST_F(ComboBox, DropDownWidthAndAlignment) {
  Place();
  struct Case {
    int width;
    TDAODropDownAlign align;
    int expectedWidth;
    int shift;  // list left minus box left
  };
  // Width 0 means the box's 145; with 200 the list is 55 wider, so right alignment shifts it -55
  // and centring shifts it -27, half of -55 cut toward zero.
  const Case cases[] = {{0, daLeft, 145, 0}, {200, daLeft, 200, 0}, {200, daRight, 200, -55}, {200, daCenter, 200, -27}};
  for (const auto& c : cases) {
    combo->SetDropDownWidth(c.width);
    combo->SetDropDownAlign(c.align);
    combo->DropDown();
    ASSERT_TRUE(combo->GetDropped());
    TDAOPopupDataList* popup = combo->GetPopupList();
    EXPECT_EQ(popup->Width(), c.expectedWidth);
    EXPECT_EQ(popup->Left() - ScreenCorner().X, c.shift);
    EXPECT_EQ(popup->Top(), ScreenCorner().Y + combo->Height());
    // Seven rows are shown unless SetDropDownRows sets another count.
    EXPECT_EQ(popup->GetRowCount(), 7);
    combo->CloseUp(false);
  }
  // Each of the four cases fires one drop-down and one close-up.
  EXPECT_EQ(dropDowns, 4);
  EXPECT_EQ(closeUps, 4);
}

TEST_F(ComboBox, OpensUpwardsNearTheScreenBottom) {
  // The form sits 120 pixels above the screen's bottom, too low for the list to open below the
  // box, so the list's bottom edge meets the box's top.
  form->SetTop(ui::Screen->Height() - 120);
  ui::ProcessPendingMessages();
  Place(20, 40);
  combo->DropDown();
  TDAOPopupDataList* popup = combo->GetPopupList();
  EXPECT_EQ(popup->Top() + popup->Height(), ScreenCorner().Y);
}

TEST_F(ComboBox, DroppedListShowsTheBoxsFieldsAndKey) {
  Place();
  combo->SetListFieldName("Name;Missing;ArtistId");
  data->BtnClick(btNext);  // Accept
  combo->DropDown();
  TDAOPopupDataList* popup = combo->GetPopupList();
  // The pop-up keeps only the fields the list has: Missing is dropped and the name comes back with
  // a trailing separator.
  EXPECT_EQ(popup->GetListFieldName(), "Name;ArtistId;");
  EXPECT_EQ(popup->GetListFields().GetCount(), 2);
  // The list opens on the data's key 2 and moves the list recordset there too.
  EXPECT_EQ(popup->GetKeyValue().AsInteger(), 2);
  EXPECT_EQ(FieldOf(*list, "ArtistId").AsInteger(), 2);
  combo->CloseUp(false);
  // Closing up detaches the pop-up from both controls and hides it.
  EXPECT_EQ(popup->GetDataControl(), nullptr);
  EXPECT_EQ(popup->GetListControl(), nullptr);
  EXPECT_FALSE(popup->Visible());
}

TEST_F(ComboBox, AltDownTwiceAccepts) {
  Place();
  Key(ui::VK_DOWN, host::hsAlt);
  ASSERT_TRUE(combo->GetDropped());
  Key(ui::VK_DOWN);
  // Inside the dropped list Down moves from key 1 to 3, but the box's key changes only when the
  // second Alt+Down closes the list and accepts.
  Key(ui::VK_DOWN);
  EXPECT_EQ(Sel(), 1);  // the box's key changes only on acceptance
  Key(ui::VK_DOWN, host::hsAlt);
  EXPECT_FALSE(combo->GetDropped());
  EXPECT_EQ(Sel(), 3);
  EXPECT_EQ(combo->GetDisplayText(), "Aerosmith");
  EXPECT_EQ(closeUps, 1);
  // The accepted key is saved into the first album when the data control updates.
  data->BtnClick(btUpdate);
  EXPECT_EQ(QueryRows(db, "SELECT ArtistId FROM Album WHERE AlbumId = 1"), std::vector<std::string>{"3"});
}

TEST_F(ComboBox, EscapeKeepsTheKeyAndFiresOnCloseUp) {
  Place();
  // Alt+Up drops the list too; Escape closes it without taking the End move, and OnCloseUp still
  // fires once.
  Key(ui::VK_UP, host::hsAlt);
  ASSERT_TRUE(combo->GetDropped());
  Key(ui::VK_END);
  Key(ui::VK_ESCAPE);
  EXPECT_FALSE(combo->GetDropped());
  EXPECT_EQ(Sel(), 1);
  EXPECT_EQ(combo->GetDisplayText(), "AC/DC");
  EXPECT_EQ(closeUps, 1);
}

TEST_F(ComboBox, UpAndDownWithoutAltSelectNeighbours) {
  Place();
  // Without Alt, Down does not drop the list and moves the key straight to the next record, 1 to
  // 2; Down then Up comes back to 2.
  Key(ui::VK_DOWN);
  EXPECT_FALSE(combo->GetDropped());
  EXPECT_EQ(Sel(), 2);
  Key(ui::VK_DOWN);
  Key(ui::VK_UP);
  EXPECT_EQ(Sel(), 2);
  // A key that is not in the list: the first record's key.
  combo->SetKeyValue(rtl::Variant(int32_t{9999}));
  EXPECT_EQ(combo->GetDisplayText(), "");
  Key(ui::VK_DOWN);
  EXPECT_EQ(Sel(), 1);
}

TEST_F(ComboBox, ReadOnlyChangesNothing) {
  Place();
  // A read-only box ignores Down; it still drops a read-only list, and Enter closes it without
  // changing the key or putting the data into editing (edit mode 0).
  combo->SetReadOnly(true);
  Key(ui::VK_DOWN);
  EXPECT_EQ(Sel(), 1);
  Key(ui::VK_DOWN, host::hsAlt);
  ASSERT_TRUE(combo->GetDropped());
  EXPECT_TRUE(combo->GetPopupList()->GetReadOnly());
  Key(ui::VK_DOWN);
  Key(ui::VK_RETURN);
  EXPECT_FALSE(combo->GetDropped());
  EXPECT_EQ(Sel(), 1);
  EXPECT_EQ(EditModeOf(*data), 0);
}

TEST_F(ComboBox, TypingSearchesClosedAndDropped) {
  Place();
  ui::AdvanceTime(5000);
  // Typed while closed, "ben" goes to key 171 and shows its name at once.
  Type("ben");
  EXPECT_EQ(Sel(), 171);
  EXPECT_EQ(combo->GetDisplayText(), "Ben Harper");
  ui::AdvanceTime(5000);
  Key(ui::VK_DOWN, host::hsAlt);
  // Typed while dropped, "beb" moves only the list's key, to 29; Enter accepts it.
  Type("beb");
  EXPECT_EQ(Sel(), 171);  // not yet accepted
  EXPECT_EQ(combo->GetPopupList()->GetKeyValue().AsInteger(), 29);
  Key(ui::VK_RETURN);
  EXPECT_EQ(Sel(), 29);
  EXPECT_EQ(combo->GetDisplayText(), "Bebel Gilberto");
}

TEST_F(ComboBox, PressDropsAndReleaseInsideTheListAccepts) {
  Place();
  const int h = combo->GetPopupList()->GetTextHeight();
  // Pressing on the box drops the list and starts tracking the held button in the box.
  PressAt(*combo, 10, 5, true);
  ASSERT_TRUE(combo->GetDropped());
  EXPECT_TRUE(combo->GetButtonTracking());
  TDAOPopupDataList* popup = combo->GetPopupList();
  // Dragging into the list hands the press over; the list tracks from there.
  MoveTo(*popup, 10, 2 * h + 2);
  EXPECT_FALSE(combo->GetButtonTracking());
  EXPECT_TRUE(popup->GetTracking());
  MoveTo(*popup, 10, 3 * h + 2);
  // Releasing at y = 3h + 2 is in the list's fourth row, which the test expects to hold key 4; the
  // release accepts it and closes the list.
  PressAt(*popup, 10, 3 * h + 2, false);
  EXPECT_FALSE(combo->GetDropped());
  EXPECT_EQ(Sel(), 4);
}

TEST_F(ComboBox, PressOnTheBoxWhileDroppedCloses) {
  Place();
  // The first press and release drop the list; the second pair on the box closes it without
  // accepting, with one close-up.
  PressAt(*combo, 10, 5, true);
  PressAt(*combo, 10, 5, false);
  ASSERT_TRUE(combo->GetDropped());
  PressAt(*combo, 10, 5, true);
  PressAt(*combo, 10, 5, false);
  EXPECT_FALSE(combo->GetDropped());
  EXPECT_EQ(Sel(), 1);
  EXPECT_EQ(closeUps, 1);
}

TEST_F(ComboBox, InactiveListDoesNotDropDown) {
  Place();
  // With the list control closed, DropDown does nothing and fires no OnDropDown, and the box shows
  // no text.
  list->SetActive(false);
  combo->DropDown();
  EXPECT_FALSE(combo->GetDropped());
  EXPECT_EQ(dropDowns, 0);
  EXPECT_EQ(combo->GetDisplayText(), "");
}

TEST_F(ComboBox, TabWhileDroppedMovesOnAndClosesWithoutAccepting) {
  // An edit after the box in tab order gives Tab somewhere to go.
  auto* next = new ui::TEdit(form.get());
  next->SetName("Edit1");
  next->SetParent(form.get());
  next->SetBounds(20, 120, 100, 21);
  Place();
  Key(ui::VK_DOWN, host::hsAlt);
  ASSERT_TRUE(combo->GetDropped());
  Key(ui::VK_DOWN);  // a move inside the list
  // Tab closes the list without taking the Down move and passes focus on to the edit.
  Key(ui::VK_TAB);
  EXPECT_FALSE(combo->GetDropped());
  EXPECT_FALSE(combo->GetPopupList()->Visible());
  EXPECT_TRUE(next->Focused());
  EXPECT_EQ(Sel(), 1);
  EXPECT_EQ(closeUps, 1);
  // Shift+Tab comes back to the combo box itself, not into its list.
  Key(ui::VK_TAB, host::hsShift);
  EXPECT_TRUE(combo->Focused());
}

TEST_F(ComboBox, ReadOnlyDataMakesTheBoxReadOnly) {
  UseChinook();
  // A snapshot data recordset makes the box unable to modify.
  data->SetRecordsetType(dbOpenSnapshot);
  combo = new TDAOLookupComboBox(form.get());
  combo->SetName("LookupComboBox1");
  combo->SetParent(form.get());
  combo->SetBounds(20, 60, 145, 0);
  Bind(*combo, "ArtistId", "ArtistId", "Name");
  Activate();
  combo->SetFocus();
  ui::ProcessPendingMessages();
  EXPECT_FALSE(combo->CanModify());
  Key(ui::VK_DOWN);
  Key(ui::VK_UP);
  ui::AdvanceTime(5000);
  // Typing while read-only does not move the list recordset either: it stays at ArtistId 1.
  Type("b");
  EXPECT_EQ(Sel(), 1);
  EXPECT_EQ(FieldOf(*list, "ArtistId").AsInteger(), 1);  // the list did not move
  Key(ui::VK_DOWN, host::hsAlt);
  ASSERT_TRUE(combo->GetDropped());
  EXPECT_TRUE(combo->GetPopupList()->GetReadOnly());
  // Dropped, the list is read-only and Enter leaves key 1 and its text.
  Key(ui::VK_DOWN);
  Key(ui::VK_RETURN);
  EXPECT_EQ(Sel(), 1);
  EXPECT_EQ(combo->GetDisplayText(), "AC/DC");
}

// Combo boxes over a small list: People(count) chosen by Picks.PersonId, or Codes with
// a Null key row.
class SmallComboBox : public LookupFixture {
 protected:
  // Creates the box without binding it, so the test can choose the database first; Finish binds
  // and activates.
  void Make() {
    combo = new TDAOLookupComboBox(form.get());
    combo->SetName("LookupComboBox1");
    combo->SetParent(form.get());
    combo->SetBounds(20, 60, 145, 0);
  }
  void Finish(const std::string& dataField, const std::string& keyField) {
    Bind(*combo, dataField, keyField, "Name");
    Activate();
    combo->SetFocus();
    ui::ProcessPendingMessages();
  }
  TDAOLookupComboBox* combo = nullptr;
};

TEST_F(SmallComboBox, EmptyListIsANormalStateKeysDoNothing) {
  // No people and a pick of 5: the box shows no text, and every key, typed search and click in the
  // empty list leaves key 5, the data out of editing and no message collected.
  UsePeople(0, 5);
  Make();
  Finish("PersonId", "Id");
  EXPECT_EQ(combo->GetDisplayText(), "");
  Key(ui::VK_DOWN);
  Key(ui::VK_UP);
  ui::AdvanceTime(5000);
  Type("p");
  Key(ui::VK_DOWN, host::hsAlt);
  ASSERT_TRUE(combo->GetDropped());
  for (const int key : {ui::VK_DOWN, ui::VK_END, ui::VK_HOME, ui::VK_NEXT, ui::VK_UP}) Key(key);
  PressAt(*combo->GetPopupList(), 20, 3, true);
  PressAt(*combo->GetPopupList(), 20, 3, false);
  EXPECT_FALSE(combo->GetDropped());
  EXPECT_EQ(combo->GetKeyValue().AsInteger(), 5);
  EXPECT_EQ(EditModeOf(*data), 0);
  EXPECT_TRUE(shown.empty()) << shown.front();
}

TEST_F(SmallComboBox, ANullKeyRowIsShownAsTheChoice) {
  auto path = dir.Path() / "codes.db";
  // Codes has a row whose key is Null named "(none)"; Picks holds a Null pick and a pick of 2.
  ExecSql(path,
          "BEGIN;CREATE TABLE Codes(Seq INTEGER PRIMARY KEY, Code INTEGER, Name TEXT);"
          "CREATE TABLE Picks(Id INTEGER PRIMARY KEY, Code INTEGER);"
          "INSERT INTO Codes VALUES(1, NULL, '(none)'), (2, 1, 'One'), (3, 2, 'Two');"
          "INSERT INTO Picks VALUES(1, NULL), (2, 2);COMMIT;");
  MakeControls(path, "Picks", "Codes");
  Make();
  Finish("Code", "Code");
  // The Null pick matches the Null key row, so its name is shown.
  EXPECT_EQ(combo->GetDisplayText(), "(none)");
  Key(ui::VK_DOWN);
  // Down goes from the Null row to key 1; Up comes back to the Null key.
  EXPECT_EQ(combo->GetKeyValue().AsInteger(), 1);
  EXPECT_EQ(combo->GetDisplayText(), "One");
  Key(ui::VK_UP);
  EXPECT_TRUE(combo->GetKeyValue().IsNull());
  EXPECT_EQ(combo->GetDisplayText(), "(none)");
  data->BtnClick(btNext);  // saves, then the record whose key is 2
  EXPECT_EQ(combo->GetDisplayText(), "Two");
  data->BtnClick(btPrior);
  EXPECT_EQ(combo->GetDisplayText(), "(none)");
  // Dropped, the list opens on the Null row.
  Key(ui::VK_DOWN, host::hsAlt);
  ASSERT_TRUE(combo->GetDropped());
  Key(ui::VK_DOWN);
  Key(ui::VK_RETURN);
  EXPECT_EQ(combo->GetKeyValue().AsInteger(), 1);
}

// The form with the dropped list, as the screen shows it: the form's surface with the
// pop-up window's drawn over it at its place.
void SaveScreen(ui::TForm& form, TDAOPopupDataList& popup, const std::string& path) {
  // Windows waiting to be drawn are drawn first, so both host surfaces hold current pixels.
  ui::PaintPendingWindows();
  ui::HWND top = form.WindowHandle();
  ui::HWND pop = popup.WindowHandle();
  ASSERT_TRUE(top && top->HostWindow() && pop && pop->HostWindow());
  const host::TScreenRect fr = ui::HostRectOf(top);
  const host::TScreenRect pr = ui::HostRectOf(pop);
  // The picture is the size of the form's host window.
  cairo_surface_t* shot = cairo_image_surface_create(CAIRO_FORMAT_RGB24, fr.Width(), fr.Height());
  cairo_t* cr = cairo_create(shot);
  cairo_set_source_surface(cr, top->HostWindow()->Surface(), 0, 0);
  cairo_paint(cr);
  // The pop-up's surface is drawn at its screen offset from the form's corner.
  cairo_set_source_surface(cr, pop->HostWindow()->Surface(), pr.Left - fr.Left, pr.Top - fr.Top);
  cairo_paint(cr);
  cairo_destroy(cr);
  ASSERT_EQ(cairo_surface_write_to_png(shot, path.c_str()), CAIRO_STATUS_SUCCESS);
  cairo_surface_destroy(shot);
}

TEST_F(ComboBox, DroppedListIsDrawnWithTheKeysRowHighlighted) {
  form->SetCaption("Album");
  form->SetBounds(0, 0, 360, 260);
  Place(90, 40);
  data->BtnClick(btNext);
  combo->SetDropDownRows(8);
  combo->SetListFieldName("Name;ArtistId");
  combo->DropDown();
  ui::ProcessPendingMessages();
  TDAOPopupDataList* popup = combo->GetPopupList();
  ui::PaintPendingWindows();
  cairo_surface_t* s = popup->WindowHandle()->HostWindow()->Surface();
  // The surface is flushed before its pixels are read directly.
  cairo_surface_flush(s);
  // The list opens on the key's record (Accept), which is its highlighted top row;
  // the row under it is not highlighted.
  const int h = popup->GetTextHeight();
  auto pixel = [&](int x, int y) {
    const unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    const auto* p = reinterpret_cast<const uint32_t*>(data + y * stride) + x;
    // The top byte of each 32-bit pixel is masked off; only the low 24 colour bits are compared.
    return *p & 0xFFFFFF;
  };
  const uint32_t highlight = static_cast<uint32_t>(ui::ColorToRGB(ui::clHighlight));
  // The low and high bytes of the highlight colour are swapped into cairo's order, where red sits
  // in bits 16..23.
  const uint32_t hl = ((highlight & 0xFF) << 16) | (highlight & 0xFF00) | ((highlight >> 16) & 0xFF);
  // Thirty pixels from the right, at mid-height of the top row, is inside the highlighted key row;
  // one row lower is not.
  EXPECT_EQ(pixel(popup->Width() - 30, 1 + h / 2), hl);
  EXPECT_NE(pixel(popup->Width() - 30, 1 + h + h / 2), hl);
  // The picture goes to the path in KORVANE_LOOKUP_SCREENSHOT when it is set and not empty,
  // otherwise into the test's temporary directory.
  const char* out = std::getenv("KORVANE_LOOKUP_SCREENSHOT");
  SaveScreen(*form, *popup, out && *out ? out : (dir.Path() / "lookup_combo.png").string());
}

}  // namespace
}  // namespace korvane::test
