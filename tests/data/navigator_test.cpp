// The navigator: button layout for plain and aligned controls, which buttons are
// enabled in each recordset state, hints, keyboard and focus, auto-repeat of Prior
// and Next on the virtual clock, OnClick and OnError, the delete confirmation, the
// glyph resources, and design-time behaviour.
#include <gtest/gtest.h>

#include "DataTestSupport.h"
#include "engine/Dao.h"
#include "engine/DaoConst.h"
#include "resources/PackageResources.h"
#include "rtl/classes.h"
#include "ui/controls/application.h"
#include "ui/controls/button.h"
#include "ui/controls/dialogs.h"
#include "ui/controls/form.h"
#include "ui/controls/window_system.h"
#include "ui/graphics/bitmap.h"

namespace korvane::test {
namespace {

using Seq = std::vector<std::string>;

// Collects the widths of all eight buttons in kind order, hidden ones included, by walking the
// contiguous range btFirst to btCancel; the layout tests compare the result with a whole vector at
// once.
std::vector<int> ButtonWidths(const TDAOData& c) {
  std::vector<int> w;
  for (int i = btFirst; i <= btCancel; ++i) w.push_back(c.GetButton(static_cast<TDAODataBtn>(i))->Width());
  return w;
}

// Enabled buttons as a set of kinds.
TDAODataBtnSet EnabledButtons(const TDAOData& c) {
  // Starts from an empty set and includes each kind whose button reports Enabled, so hidden
  // buttons count as long as they are enabled.
  TDAODataBtnSet s;
  for (int i = btFirst; i <= btCancel; ++i) {
    if (c.GetButton(static_cast<TDAODataBtn>(i))->Enabled()) s.Include(static_cast<TDAODataBtn>(i));
  }
  return s;
}

// ------------------------------------------------------------------ layout

TEST(NavigatorLayout, FreshControlShrinksToEightEqualButtons) {
  // With no owner and no data the control keeps its default bounds of 240 by 25, which is exactly
  // eight buttons of 30 pixels each.
  TDAOData c(nullptr);
  EXPECT_EQ(c.Width(), 240);
  EXPECT_EQ(c.Height(), 25);
  EXPECT_EQ(ButtonWidths(c), std::vector<int>(8, 30));
  for (int i = btFirst; i <= btCancel; ++i) {
    const TDAODataButton* b = c.GetButton(static_cast<TDAODataBtn>(i));
    // Buttons sit side by side from the left edge, so the fourth button (i = 3) starts at 90 and
    // the last one at 210.
    EXPECT_EQ(b->Left(), 30 * i);
    EXPECT_EQ(b->Top(), 0);
  }
}

// An aligned control keeps the width it is given instead of shrinking: 243 = 8 * 30 + 3, and the
// three spare pixels go to the second, fifth and seventh buttons.
TEST(NavigatorLayout, AlignedControlSpreadsTheSurplusFromTheMiddle) {
  TDAOData c(nullptr);
  c.SetAlign(ui::alTop);
  c.SetBounds(0, 0, 243, 25);
  EXPECT_EQ(c.Width(), 243);
  EXPECT_EQ(ButtonWidths(c), (std::vector<int>{30, 31, 30, 30, 31, 30, 31, 30}));
  const TDAODataButton* last = c.GetButton(btCancel);
  // Whatever the spread, the last button must end exactly on the control's right edge.
  EXPECT_EQ(last->Left() + last->Width(), 243);
}

// One layout case: the visible buttons and the requested bounds, then the bounds and button width
// the control corrects them to.
struct SizeCase {
  const char* name;
  TDAODataBtnSet visible;
  int width;
  int height;
  int expectedWidth;
  int expectedHeight;
  int expectedButtonWidth;
};

class NavigatorSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(NavigatorSize, FollowsTheLayoutRule) {
  const auto& p = GetParam();
  TDAOData c(nullptr);
  c.SetVisible(p.visible);
  c.SetBounds(0, 0, p.width, p.height);
  EXPECT_EQ(c.Width(), p.expectedWidth);
  EXPECT_EQ(c.Height(), p.expectedHeight);
  EXPECT_EQ(c.GetButtonWidth(), p.expectedButtonWidth);
  // Visible buttons must be packed from the left with no gaps, so x accumulates the widths of the
  // ones already checked.
  int x = 0;
  for (int i = btFirst; i <= btCancel; ++i) {
    const TDAODataButton* b = c.GetButton(static_cast<TDAODataBtn>(i));
    if (p.visible.Contains(static_cast<TDAODataBtn>(i))) {
      EXPECT_TRUE(b->Visible());
      EXPECT_EQ(b->Left(), x);
      x += b->Width();
    } else {
      EXPECT_FALSE(b->Visible());
      EXPECT_GT(b->Left(), c.Width()) << "a hidden button lies outside the control";
    }
  }
}

// Worked cases: 241 / 8 = 30 remainder 1, so an unaligned control drops to 240. 50 is too narrow
// and grows to 8 * 20 = 160. A height of 10 is raised to 18. 100 / 3 = 33 remainder 1 gives 99.
// With no buttons at all the control still takes 20 by 18.
INSTANTIATE_TEST_SUITE_P(
    Rule, NavigatorSize,
    ::testing::Values(SizeCase{"Width241", kAllDAODataBtns, 241, 25, 240, 25, 30},
                      SizeCase{"TooNarrowGrows", kAllDAODataBtns, 50, 25, 160, 25, 20},
                      SizeCase{"TooLowGrows", kAllDAODataBtns, 240, 10, 240, 18, 30},
                      SizeCase{"ThreeButtons", TDAODataBtnSet{btFirst, btNext, btLast}, 100, 25, 99, 25, 33},
                      SizeCase{"NoButtons", TDAODataBtnSet{}, 10, 10, 20, 18, 20}),
    [](const auto& info) { return std::string(info.param.name); });

// Two visible buttons in 240 pixels are 120 wide each, and a WM_SIZE carrying the same size is
// handled (result 0) without changing the width.
TEST(NavigatorLayout, SizeMessageCorrectsTheBounds) {
  TDAOData c(nullptr);
  c.SetVisible(TDAODataBtnSet{btFirst, btPrior});
  EXPECT_EQ(c.Width(), 240);
  EXPECT_EQ(c.GetButton(btPrior)->Width(), 120);
  EXPECT_EQ(c.Perform(ui::WM_SIZE, ui::SIZE_RESTORED, ui::MakeLParam(240, 25)), 0);
  EXPECT_EQ(c.Width(), 240);
}

// ------------------------------------------------------------------ glyphs and hints

TEST(NavigatorResources, GlyphsAreSixteenColourImagesOnOlive) {
  const char* names[] = {"DAODATAFIRST",  "DAODATAPREVIOUS", "DAODATANEXT",   "DAODATALAST",
                         "DAODATAINSERT", "DAODATADELETE",   "DAODATAUPDATE", "DAODATACANCEL"};
  for (const char* name : names) {
    // LoadResBitmap returns the raw bitmap file bytes, or an empty vector for an unknown name; the
    // bytes are copied into a stream and rewound so TBitmap can parse them.
    std::vector<uint8_t> bytes = LoadResBitmap(name);
    ASSERT_FALSE(bytes.empty()) << name;
    rtl::TMemoryStream s;
    s.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    s.SetPosition(0);
    ui::TBitmap bmp;
    bmp.LoadFromStream(s);
    EXPECT_EQ(bmp.GetWidth(), 16) << name;
    EXPECT_EQ(bmp.GetHeight(), 16) << name;
    // In a BMP file, offset 28 is the info header's bits-per-pixel field (the 14-byte file header
    // plus 14 bytes into the info header).
    EXPECT_EQ(bytes[28], 4) << name << ": 4 bits per pixel";
    EXPECT_EQ(bmp.GetPixel(0, 15), ui::RGB(128, 128, 0)) << name << ": olive bottom-left pixel";
    // More than 10 black pixels shows that each glyph draws something on its background rather
    // than being blank.
    int black = 0;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) black += bmp.GetPixel(x, y) == ui::RGB(0, 0, 0);
    EXPECT_GT(black, 10) << name << " draws a shape";
  }
  // Resource names are looked up regardless of case.
  EXPECT_TRUE(LoadResBitmap("daodatafirst") == LoadResBitmap("DAODATAFIRST"));
  EXPECT_TRUE(LoadResBitmap("NOSUCHBITMAP").empty());
}

// Default hints are read from consecutive string ids 59008 + kind, and the id just past the last
// kind, 59016, holds no string.
TEST(NavigatorHints, DefaultsComeFromTheStringTable) {
  const Seq expected{"First record",  "Prior record",  "Next record",   "Last record",
                     "Insert record", "Delete record", "Update record", "Cancel edit"};
  TDAOData c(nullptr);
  for (int i = btFirst; i <= btCancel; ++i) {
    EXPECT_EQ(LoadResString(59008 + i), expected[static_cast<size_t>(i)]);
    EXPECT_EQ(c.GetButton(static_cast<TDAODataBtn>(i))->Hint(), expected[static_cast<size_t>(i)]);
  }
  EXPECT_EQ(LoadResString(59016), "");
}

TEST(NavigatorHints, LinesReplaceInKindOrderAndEmptyLinesKeepTheDefault) {
  TDAOData c(nullptr);
  rtl::TStringList hints;
  hints.Add("Go to start");
  hints.Add("");
  hints.Add("Forward");
  c.SetHints(&hints);
  EXPECT_EQ(c.GetButton(btFirst)->Hint(), "Go to start");
  EXPECT_EQ(c.GetButton(btPrior)->Hint(), "Prior record");
  EXPECT_EQ(c.GetButton(btNext)->Hint(), "Forward");
  EXPECT_EQ(c.GetButton(btLast)->Hint(), "Last record");
  EXPECT_EQ(c.GetButton(btCancel)->Hint(), "Cancel edit");
  for (int i = 0; i < 7; ++i) hints.Add("x" + std::to_string(i));
  c.SetHints(&hints);
  EXPECT_EQ(c.GetButton(btCancel)->Hint(), "x4");
  EXPECT_EQ(c.GetHints()->Count(), 10);
  c.SetHints(nullptr);
  EXPECT_EQ(c.GetButton(btFirst)->Hint(), "First record");
}

// ------------------------------------------------------------------ enabled buttons

class NavigatorButtons : public ::testing::Test {
 protected:
  // Each call replaces the database and the control, so a test opens once with the row count and
  // table it needs.
  void Open(int rows, const std::string& table = "People") {
    db = MakePeopleDb(dir, rows);
    control = MakeDataControl(db, table);
    control->SetActive(true);
  }
  // Members are destroyed in reverse order, so the control goes before the temporary directory
  // that holds its database.
  TempDir dir;
  std::filesystem::path db;
  std::unique_ptr<TDAOData> control;
};

// On the first of three rows only Next and Last move anywhere, in the middle all four moves apply,
// and on the last only First and Prior do; Insert and Delete stay enabled throughout.
TEST_F(NavigatorButtons, FollowThePositionAndTheEditMode) {
  Open(3);
  const TDAODataBtnSet always{btAdd, btDelete};
  EXPECT_EQ(EnabledButtons(*control), (always + TDAODataBtnSet{btNext, btLast}));
  control->BtnClick(btNext);
  EXPECT_EQ(EnabledButtons(*control), (always + TDAODataBtnSet{btFirst, btPrior, btNext, btLast}));
  control->BtnClick(btLast);
  EXPECT_EQ(EnabledButtons(*control), (always + TDAODataBtnSet{btFirst, btPrior}));
  // Edit is called on the recordset itself, not through a button, and the buttons still follow the
  // new edit mode.
  control->GetRecordset().Call("Edit");
  EXPECT_EQ(EnabledButtons(*control), (always + TDAODataBtnSet{btFirst, btPrior, btUpdate, btCancel}));
  control->BtnClick(btCancel);
  control->BtnClick(btFirst);
  control->BtnClick(btAdd);
  // While adding, the engine reports the position of the record that was current
  // before AddNew (the last one, after the move there): no further moves forward.
  EXPECT_EQ(EnabledButtons(*control), (always + TDAODataBtnSet{btFirst, btPrior, btUpdate, btCancel}));
  control->BtnClick(btCancel);
  // An inactive control enables no button at all.
  control->SetActive(false);
  EXPECT_EQ(EnabledButtons(*control), TDAODataBtnSet{});
}

// With no rows no move is possible, and only after AddNew do Update and Cancel join Insert and
// Delete.
TEST_F(NavigatorButtons, EmptyRecordsetOffersOnlyInsertAndDelete) {
  Open(0, "Empty");
  EXPECT_EQ(EnabledButtons(*control), (TDAODataBtnSet{btAdd, btDelete}));
  control->BtnClick(btAdd);
  EXPECT_EQ(EnabledButtons(*control), (TDAODataBtnSet{btAdd, btDelete, btUpdate, btCancel}));
}

TEST_F(NavigatorButtons, SingleRecordOffersNoMoves) {
  Open(1);
  EXPECT_EQ(EnabledButtons(*control), (TDAODataBtnSet{btAdd, btDelete}));
}

// At design time the buttons stay as they were built, all enabled, whether the control is opened
// or closed.
TEST_F(NavigatorButtons, DesignTimeNeverChangesTheButtons) {
  db = MakePeopleDb(dir, 3);
  control = MakeDataControl(db, "People");
  control->SetDesigning(true);
  control->SetActive(true);
  EXPECT_EQ(EnabledButtons(*control), kAllDAODataBtns);
  control->SetActive(false);
  EXPECT_EQ(EnabledButtons(*control), kAllDAODataBtns);
}

// ------------------------------------------------------------- clicks and errors

TEST_F(NavigatorButtons, OnClickFollowsTheButtonsAction) {
  // OnClick runs after the button's action: the handler already sees the new current record, 2
  // after Next and 3 after Last.
  Open(3);
  std::vector<std::pair<TDAODataBtn, int>> clicks;
  control->OnClick = [&](rtl::TObject* sender, TDAODataBtn button) {
    EXPECT_EQ(sender, control.get());
    clicks.emplace_back(button, CurrentId(*control));
  };
  control->GetButton(btNext)->Click();
  control->GetButton(btLast)->Click();
  EXPECT_EQ(clicks, (std::vector<std::pair<TDAODataBtn, int>>{{btNext, 2}, {btLast, 3}}));
}

// The added record leaves a required field empty, so Update fails inside DAO. The first handler
// leaves the response at erShowError and the exception reaches the caller with the same code. The
// second sets erIgnoreError, so the error is swallowed, no OnClick is raised and the record stays
// in add mode.
TEST_F(NavigatorButtons, DaoErrorGoesThroughOnErrorWhichMayShowOrSwallowIt) {
  Open(3);
  control->BtnClick(btAdd);  // Name is required: saving fails in DAO
  int seenError = 0;
  int clicks = 0;
  control->OnClick = [&](rtl::TObject*, TDAODataBtn) { ++clicks; };
  control->OnError = [&](rtl::TObject* sender, int dataErr, int& response) {
    EXPECT_EQ(sender, control.get());
    EXPECT_EQ(response, erShowError);
    seenError = dataErr;
  };
  try {
    control->GetButton(btUpdate)->Click();
    FAIL() << "the error was swallowed without being asked to";
  } catch (const rtl::EOleException& e) {
    EXPECT_EQ(seenError, e.ErrorCode());
    EXPECT_GT(seenError, 0);
  }
  control->OnError = [&](rtl::TObject*, int dataErr, int& response) {
    // Negating the code marks that the second handler, not the first, ran.
    seenError = -dataErr;
    response = erIgnoreError;
  };
  EXPECT_NO_THROW(control->GetButton(btUpdate)->Click());
  EXPECT_LT(seenError, 0);
  EXPECT_EQ(clicks, 0) << "a failed action raises no OnClick";
  EXPECT_EQ(control->GetEditMode(), dbEditAdd);
}

// An exception from an event handler is not a DAO error, so it propagates without passing through
// OnError.
TEST_F(NavigatorButtons, ErrorsOtherThanDaoErrorsBypassOnError) {
  Open(3);
  bool called = false;
  control->OnError = [&](rtl::TObject*, int, int&) { called = true; };
  control->OnReposition = [](rtl::TObject*) { throw EKorvaneError("handler failed"); };
  EXPECT_THROW(control->GetButton(btNext)->Click(), EKorvaneError);
  EXPECT_FALSE(called);
}

// ------------------------------------------------------------- confirmations

TEST_F(NavigatorButtons, DeleteAsksAndNoKeepsTheRecord) {
  // Confirmation is on by default, and the queued modal answer replies to the message box. No
  // keeps all three rows; Yes deletes row 1 and leaves row 2 current.
  Open(3);
  ASSERT_TRUE(control->GetConfirmDelete());
  // The message box counter is global, so the test compares it against its value before the click.
  const int before = ui::LastMessageBox().Count;
  ui::Application->QueueModalAnswer(ui::mrNo);
  control->BtnClick(btDelete);
  EXPECT_EQ(ui::LastMessageBox().Count, before + 1);
  EXPECT_EQ(ui::LastMessageBox().Text, "Are you sure you want to delete the current record?");
  EXPECT_EQ(QueryRows(db, "SELECT COUNT(*) FROM People"), (Seq{"3"}));
  ui::Application->QueueModalAnswer(ui::mrYes);
  control->BtnClick(btDelete);
  EXPECT_EQ(QueryRows(db, "SELECT Id FROM People ORDER BY Id"), (Seq{"2", "3"}));
  EXPECT_EQ(CurrentId(*control), 2);
}

// With confirmation off no message box appears and the row goes at once.
TEST_F(NavigatorButtons, DeleteWithoutConfirmationAsksNothing) {
  Open(3);
  control->SetConfirmDelete(false);
  const int before = ui::LastMessageBox().Count;
  control->BtnClick(btDelete);
  EXPECT_EQ(ui::LastMessageBox().Count, before);
  EXPECT_EQ(QueryRows(db, "SELECT COUNT(*) FROM People"), (Seq{"2"}));
}

// Delete on an empty recordset only shows a message, answered by the queued Ok, and raises no
// exception. The cleared log proves that the link received no notification.
TEST_F(NavigatorButtons, DeleteOnAnEmptyRecordsetOnlyShowsAMessage) {
  Open(0, "Empty");
  EventLog log;
  RecordingLink link("L", log);
  link.SetDAOData(control.get());
  log.Clear();
  ui::Application->QueueModalAnswer(ui::mrOk);
  EXPECT_NO_THROW(control->BtnClick(btDelete));
  EXPECT_EQ(ui::LastMessageBox().Text, "Cannot delete from empty recordset.");
  EXPECT_TRUE(log.entries.empty()) << log.Text();
  link.SetDAOData(nullptr);
}

// ------------------------------------------------------------- keyboard and focus

class NavigatorOnForm : public NavigatorButtons {
 protected:
  // Builds a shown form holding another button and the navigator as a tab stop. Focusing the other
  // button leaves the navigator unfocused at the start.
  void Place(int rows) {
    Open(rows);
    form = std::make_unique<ui::TForm>(nullptr);
    form->SetBounds(0, 0, 400, 200);
    // A button before the navigator takes the focus when the form shows.
    other = new ui::TButton(form.get());
    other->SetParent(form.get());
    other->SetBounds(0, 100, 75, 25);
    control->SetParent(form.get());
    control->SetTabStop(true);
    form->Show();
    other->SetFocus();
  }
  // The control belongs to the fixture's unique_ptr, so it is taken off the form before the form
  // is destroyed.
  void TearDown() override {
    if (control) control->SetParent(nullptr);
    form.reset();
  }
  // Sends the key straight to the control's window procedure, as a focused control would receive
  // it.
  void Key(uint16_t vk) { control->Perform(ui::WM_KEYDOWN, vk, 0); }
  std::unique_ptr<ui::TForm> form;
  ui::TButton* other = nullptr;  // owned by the form
};

// Once the form has a window, a height change on the control is passed on to every button.
TEST_F(NavigatorOnForm, ButtonsTakeTheControlsHeightOnceItHasAWindow) {
  Place(3);
  control->SetBounds(0, 0, 240, 30);
  for (int i = btFirst; i <= btCancel; ++i) EXPECT_EQ(control->GetButton(static_cast<TDAODataBtn>(i))->Height(), 30);
}

// DLGC_WANTARROWS makes the arrows reach the control instead of moving between dialog controls.
// With Prior hidden, Right goes from First to Next, then to Last and Cancel. Further arrows stop
// at either end instead of wrapping.
TEST_F(NavigatorOnForm, ArrowsMoveTheFocusWithoutWrappingAndSkipHiddenButtons) {
  Place(3);
  EXPECT_EQ(control->Perform(ui::WM_GETDLGCODE, 0, 0), static_cast<ui::LRESULT>(ui::DLGC_WANTARROWS));
  control->SetVisible(TDAODataBtnSet{btFirst, btNext, btLast, btCancel});
  Key(ui::VK_LEFT);
  EXPECT_EQ(control->GetFocusedButton(), btFirst);
  Key(ui::VK_RIGHT);
  EXPECT_EQ(control->GetFocusedButton(), btNext);
  Key(ui::VK_RIGHT);
  Key(ui::VK_RIGHT);
  EXPECT_EQ(control->GetFocusedButton(), btCancel);
  Key(ui::VK_RIGHT);
  EXPECT_EQ(control->GetFocusedButton(), btCancel);
  Key(ui::VK_LEFT);
  EXPECT_EQ(control->GetFocusedButton(), btLast);
}

// If no visible button lies to the right, the focus stays where it is.
TEST_F(NavigatorOnForm, RightArrowStopsBeforeAHiddenLastButton) {
  Place(3);
  control->SetVisible(TDAODataBtnSet{btFirst, btPrior});
  Key(ui::VK_RIGHT);
  EXPECT_EQ(control->GetFocusedButton(), btPrior);
  Key(ui::VK_RIGHT);
  EXPECT_EQ(control->GetFocusedButton(), btPrior);
}

// Space clicks only an enabled focused button, so on the first row it does nothing. Two Right
// arrows pass Prior and reach Next, and each Space then moves one row.
TEST_F(NavigatorOnForm, SpaceClicksTheFocusedButtonWhenEnabled) {
  Place(3);
  Key(ui::VK_SPACE);  // btFirst is disabled on the first record
  EXPECT_EQ(CurrentId(*control), 1);
  Key(ui::VK_RIGHT);
  Key(ui::VK_RIGHT);
  Key(ui::VK_SPACE);
  EXPECT_EQ(CurrentId(*control), 2);
  Key(ui::VK_SPACE);
  EXPECT_EQ(CurrentId(*control), 3);
}

// A full press and release on Last focuses the control, focuses that button and performs its
// click.
TEST_F(NavigatorOnForm, MouseDownOnAButtonFocusesTheControlAndThatButton) {
  Place(3);
  ASSERT_FALSE(control->Focused());
  TDAODataButton* last = control->GetButton(btLast);
  last->Perform(ui::WM_LBUTTONDOWN, ui::MK_LBUTTON, ui::MakeLParam(5, 5));
  last->Perform(ui::WM_LBUTTONUP, 0, ui::MakeLParam(5, 5));
  EXPECT_TRUE(control->Focused());
  EXPECT_EQ(control->GetFocusedButton(), btLast);
  EXPECT_EQ(CurrentId(*control), 3);
}

// Paints the control into a bitmap and samples row 3, which crosses the top edge of the focus
// rectangle, so the focused and unfocused images can be compared pixel by pixel.
TEST_F(NavigatorOnForm, FocusRectangleIsDrawnOnTheFocusedButtonOnly) {
  Place(3);
  auto render = [&]() {
    ui::TBitmap bmp(control->Width(), control->Height());
    control->PaintTo(bmp.GetCanvas(), 0, 0);
    std::vector<int64_t> px;
    for (int x = 0; x < control->Width(); ++x) px.push_back(bmp.GetPixel(x, 3));
    return px;
  };
  ASSERT_FALSE(control->Focused());
  const auto unfocused = render();
  control->SetFocus();
  ASSERT_TRUE(control->Focused());
  const auto focused = render();
  // The rectangle's top edge runs 3 pixels inside the focused button (btFirst, x 0..29).
  int changedInFirst = 0, changedElsewhere = 0;
  for (size_t x = 0; x < focused.size(); ++x) {
    // Only pixels within the first 30 columns (the focused first button) may differ between the
    // two renders.
    if (focused[x] != unfocused[x]) (x < 30 ? changedInFirst : changedElsewhere)++;
  }
  EXPECT_GT(changedInFirst, 10);
  EXPECT_EQ(changedElsewhere, 0);
}

// ------------------------------------------------------------- auto-repeat

TEST_F(NavigatorOnForm, HeldNextRepeatsAfter400ThenEvery100Milliseconds) {
  // Time advances on the virtual clock: the first repeat comes at 400 ms and then one every 100
  // ms. So 300 more ms add three moves (3 to 6), and the release adds a final click (7).
  Place(20);
  TDAODataButton* next = control->GetButton(btNext);
  next->Perform(ui::WM_LBUTTONDOWN, ui::MK_LBUTTON, ui::MakeLParam(5, 5));
  ui::AdvanceTime(399);
  EXPECT_EQ(CurrentId(*control), 1);
  ui::AdvanceTime(1);
  EXPECT_EQ(CurrentId(*control), 2);
  ui::AdvanceTime(99);
  EXPECT_EQ(CurrentId(*control), 2);
  ui::AdvanceTime(1);
  EXPECT_EQ(CurrentId(*control), 3);
  ui::AdvanceTime(300);
  EXPECT_EQ(CurrentId(*control), 6);
  // Releasing inside clicks once more, and the repeating stops.
  next->Perform(ui::WM_LBUTTONUP, 0, ui::MakeLParam(5, 5));
  EXPECT_EQ(CurrentId(*control), 7);
  ui::AdvanceTime(1000);
  EXPECT_EQ(CurrentId(*control), 7);
}

// Last carries no bsAllowTimer, so holding it creates no repeat timer and moves nothing; its
// single click happens on release and jumps from 1 to 20.
TEST_F(NavigatorOnForm, OnlyPriorAndNextRepeat) {
  Place(20);
  control->BtnClick(btLast);
  control->BtnClick(btFirst);
  TDAODataButton* last = control->GetButton(btLast);
  last->Perform(ui::WM_LBUTTONDOWN, ui::MK_LBUTTON, ui::MakeLParam(5, 5));
  ui::AdvanceTime(1000);
  EXPECT_EQ(CurrentId(*control), 1);
  EXPECT_EQ(last->GetRepeatTimer(), nullptr);
  last->Perform(ui::WM_LBUTTONUP, 0, ui::MakeLParam(5, 5));
  EXPECT_EQ(CurrentId(*control), 20);
  EXPECT_TRUE(control->GetButton(btPrior)->GetStyle().Contains(bsAllowTimer));
  EXPECT_TRUE(control->GetButton(btNext)->GetStyle().Contains(bsAllowTimer));
  EXPECT_FALSE(control->GetButton(btFirst)->GetStyle().Contains(bsAllowTimer));
}

TEST_F(NavigatorOnForm, RepeatStopsWhenTheMouseLeavesTheButton) {
  Place(20);
  TDAODataButton* next = control->GetButton(btNext);
  next->Perform(ui::WM_LBUTTONDOWN, ui::MK_LBUTTON, ui::MakeLParam(5, 5));
  ui::AdvanceTime(400);
  EXPECT_EQ(CurrentId(*control), 2);
  // Dragged outside: the button is drawn up and no longer repeats.
  next->Perform(ui::WM_MOUSEMOVE, ui::MK_LBUTTON, ui::MakeLParam(-50, 5));
  ui::AdvanceTime(500);
  EXPECT_EQ(CurrentId(*control), 2);
  next->Perform(ui::WM_LBUTTONUP, 0, ui::MakeLParam(-50, 5));
  EXPECT_EQ(CurrentId(*control), 2);
}

}  // namespace
}  // namespace korvane::test
