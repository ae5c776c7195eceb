// The form designer's own logic: grid and handle arithmetic, fresh component names,
// and the designer window driven through the window layer's input as a user drives
// it: placing, selecting, moving, resizing and deleting components on the designed
// form, the inspector refusing a bad value and taking text left in a row, moving the
// form itself, the form's own Visible and its hidden controls, copying and pasting
// components, and reading and writing form files.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>

#include "designer/registration.h"
#include "rtl/packages.h"
#include "tools/designer/designer_window.h"
#include "ui/controls/application.h"
#include "ui/controls/clipboard.h"
#include "ui/controls/control_registration.h"
#include "ui/controls/dialogs.h"
#include "ui/controls/input_router.h"
#include "ui/controls/screen.h"
#include "ui/controls/window_system.h"
#include "ui/core/property_access.h"
#include "ui/graphics/bitmap.h"
#include "ui/streaming/form_file.h"
#include "ui/text/custom_edit.h"

namespace fs = std::filesystem;
using namespace formdesigner;

namespace {

// --- Arithmetic ------------------------------------------------------------------------

TEST(DesignerGeometry, SnapRoundsToTheNearestGridLine) {
  struct Case {
    int v, grid, want;
  } cases[] = {{0, 4, 0}, {1, 4, 0}, {2, 4, 4}, {5, 4, 4}, {6, 4, 8}, {-1, 4, 0}, {-3, 4, -4}, {-6, 4, -8},
               {7, 1, 7}, {7, 0, 7}, {13, 8, 16}};
  // Each case is a value, a grid step and the snapped value. A tie goes away from zero: 2 on 4
  // gives 4, 6 gives 8 and -6 gives -8. A step of 1 or 0 leaves 7 as it is, and 13 on 8 goes to 16
  // because 16 is nearer than 8. The value and grid are streamed so a failing case names itself.
  for (const Case& c : cases) EXPECT_EQ(SnapToGrid(c.v, c.grid), c.want) << c.v << " on " << c.grid;
}

TEST(DesignerGeometry, MovingKeepsTheSizeAndSnapsTheCorner) {
  ui::TRect start = ui::Bounds(16, 20, 121, 21);
  // Only the corner moves and snaps, and width and height stay 121 by 21. For (9, -7) on grid 4,
  // 16+9=25 snaps to 24 and 20-7=13 snaps to 12. For -29, 16-29=-13 snaps to -12. On grid 1 the
  // offset (3, 3) is added as it is.
  EXPECT_EQ(MovedBounds(start, 9, -7, 4), ui::Bounds(24, 12, 121, 21));
  EXPECT_EQ(MovedBounds(start, -29, 0, 4), ui::Bounds(-12, 20, 121, 21));
  EXPECT_EQ(MovedBounds(start, 3, 3, 1), ui::Bounds(19, 23, 121, 21));
}

TEST(DesignerGeometry, EachHandleMovesItsOwnEdges) {
  // The rect is Left, Top, Right, Bottom, not a size. Each handle changes only its own edges and
  // ignores the other axis: gpTop with (50, -9) leaves Left alone and snaps Top 31 to 32.
  // gpBottomLeft with (9, -9) gives Left 49→48 and Bottom 71→72.
  const ui::TRect s{40, 40, 120, 80};
  struct Case {
    TGrabPosition pos;
    int dx, dy;
    ui::TRect want;
  } cases[] = {
      {gpTopLeft, -9, -9, {32, 32, 120, 80}},    {gpTop, 50, -9, {40, 32, 120, 80}},
      {gpTopRight, 9, 9, {40, 48, 128, 80}},     {gpRight, 9, 50, {40, 40, 128, 80}},
      {gpBottomRight, 9, 9, {40, 40, 128, 88}},  {gpBottom, -50, 9, {40, 40, 120, 88}},
      {gpBottomLeft, 9, -9, {48, 40, 120, 72}},  {gpLeft, 9, 9, {48, 40, 120, 80}},
      // Dragged past the opposite edge: the smallest size, the far edge stays.
      {gpLeft, 500, 0, {120 - kMinExtent, 40, 120, 80}}, {gpBottom, 0, -500, {40, 40, 120, 40 + kMinExtent}},
  };
  for (const Case& c : cases) {
    // Every case uses a grid of 4, so each moved edge lands on a multiple of 4 unless it is
    // clamped at kMinExtent from the far edge.
    ui::TRect r = ResizedBounds(s, c.pos, c.dx, c.dy, 4);
    EXPECT_EQ(r, c.want) << "handle " << c.pos << " by " << c.dx << "," << c.dy << ": got " << r.Left << ","
                         << r.Top << "," << r.Right << "," << r.Bottom;
  }
}

TEST(DesignerGeometry, HandlesSitCentredOnTheBorder) {
  ui::TRect b{10, 20, 110, 60};
  // Each expected handle starts 3 left of and 3 above its border point. The top-left corner
  // (10,20) gives (7,17). The bottom middle ((10+110)/2, 60) = (60,60) gives (57,57). The right
  // middle (110, (20+60)/2) = (110,40) gives (107,37).
  EXPECT_EQ(GrabHandleRect(b, gpTopLeft), ui::Bounds(7, 17, kGrabSize, kGrabSize));
  EXPECT_EQ(GrabHandleRect(b, gpBottom), ui::Bounds(57, 57, kGrabSize, kGrabSize));
  EXPECT_EQ(GrabHandleRect(b, gpRight), ui::Bounds(107, 37, kGrabSize, kGrabSize));
}

TEST(DesignerNames, TheFirstFreeNumberAfterTheClassName) {
  // The root lives on the stack with no owner. The components made below are given it as owner and
  // are never deleted here.
  ui::TComponent root(nullptr);
  root.SetName("Form1");
  // A leading T is dropped from the class name. "Widget" has none and is kept whole as "Widget1".
  EXPECT_EQ(UniqueComponentName(root, "TDAOEdit"), "DAOEdit1");
  auto* a = new ui::TComponent(&root);
  a->SetName("DAOEdit2");
  // The lowest free number is taken, not one past the highest, so DAOEdit2 being taken still
  // leaves DAOEdit1 free.
  EXPECT_EQ(UniqueComponentName(root, "TDAOEdit"), "DAOEdit1");
  auto* b = new ui::TComponent(&root);
  b->SetName("daoedit1");  // names ignore letter case
  EXPECT_EQ(UniqueComponentName(root, "TDAOEdit"), "DAOEdit3");
  EXPECT_EQ(UniqueComponentName(root, "TDaoWorkspace"), "DaoWorkspace1");
  // The root's own name is also checked, so TForm on a root named Form1 skips to Form2.
  EXPECT_EQ(UniqueComponentName(root, "TForm"), "Form2");  // the root's own name is taken too
  EXPECT_EQ(UniqueComponentName(root, "Widget"), "Widget1");
}

// --- The designer window over the loaded package ---------------------------------------

// Runs one step in each idle turn of the modal loops: what a user does in the
// dialogs the designer opens. Steps left over when no dialog is shown are a failure.
class DialogSteps : public ui::IApplicationDriver {
 public:
  // The driver is installed as soon as the object is made. So the object must exist before the
  // call that opens the first dialog, and it must outlive that call. The tests get this by scoping
  // it in a block around the call.
  explicit DialogSteps(std::vector<std::function<void(ui::TCustomForm&)>> steps) : steps_(std::move(steps)) {
    ui::Application->SetDriver(this);
  }
  // The driver is removed before counting, so a later modal loop no longer reaches this object.
  // Steps that never ran, because fewer dialogs opened than expected, are reported here.
  ~DialogSteps() {
    ui::Application->SetDriver(nullptr);
    EXPECT_EQ(next_, steps_.size()) << "dialog steps not run";
  }
  void StartupDone() override {}
  // Step returns false when no modal form is shown, which leaves the idle turn to the application.
  // Otherwise the next scripted step acts on the shown modal form. A dialog beyond the script is a
  // test failure and is cancelled so that the loop can end.
  bool Step() override {
    ui::TCustomForm* modal = ui::Screen->ModalForm();
    if (!modal) return false;
    if (next_ < steps_.size()) {
      steps_[next_++](*modal);
    } else {
      ADD_FAILURE() << "an unexpected dialog: " << modal->Caption();
      ui::TApplication::AnswerModal(*modal, ui::mrCancel);
    }
    return true;
  }

 private:
  std::vector<std::function<void(ui::TCustomForm&)>> steps_;
  size_t next_ = 0;
};

// A dialog step that closes the dialog with result, noting its caption.
std::function<void(ui::TCustomForm&)> CloseWith(ui::TModalResult result, std::vector<std::string>& captions) {
  // The captions vector is captured by reference, so it must outlive every call of the returned
  // step.
  return [result, &captions](ui::TCustomForm& dialog) {
    captions.push_back(dialog.Caption());
    ui::TApplication::AnswerModal(dialog, result);
  };
}

// Searches every palette page for an entry whose class name matches exactly. Returns nullptr when
// no page holds that class.
const ui::TClassInfo* PaletteClass(const std::string& name) {
  for (const auto& page : designer::PalettePages())
    for (const auto& e : page.entries)
      if (e.componentClass->Name() == name) return e.componentClass;
  return nullptr;
}

class DesignerWindowTest : public ::testing::Test {
 protected:
  // Runs once for the whole suite. The control classes are registered first, then the package is
  // loaded and its exported registration function is called. Every test therefore sees the same
  // classes and palette entries.
  static void SetUpTestSuite() {
    // The platform's own classes, as korvane-designer registers them (a form among them).
    ui::RegisterControlClasses();
    package_ = rtl::LoadPackage(KORVANE_PACKAGE_PATH);
    // The package handle is used as a dlsym handle. A package without the registration symbol
    // stops the suite here.
    auto proc = reinterpret_cast<void (*)()>(dlsym(package_, "KorvanePackageRegister"));
    ASSERT_NE(proc, nullptr);
    proc();
  }
  // Unloads the package once all tests are done and clears the shared handle.
  static void TearDownTestSuite() {
    rtl::UnloadPackage(package_);
    package_ = nullptr;
  }
  // Each test gets a folder under the temp directory named with the process id, a new designer
  // window with its palette built and shown, and a fresh form. The message-box count is taken
  // after setup, so a test can count only the boxes it causes.
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("korvane-designer-test-" + std::to_string(getpid()));
    fs::create_directories(dir_);
    window_ = new TDesignerWindow();
    window_->BuildPalette();
    window_->Show();
    window_->NewForm();
    Pump();
    boxesBefore_ = ui::LastMessageBox().Count;
  }
  // Queued modal answers are drained so a leftover answer does not close a box in the next test.
  // The window is deleted before the pending messages are pumped. The folder is removed with an
  // error code, so a failed removal does not throw.
  void TearDown() override {
    while (ui::Application->HasQueuedAnswer()) ui::Application->TakeQueuedAnswer();
    delete window_;
    Pump();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  static void Pump() { ui::ProcessPendingMessages(); }
  // The designer's form changes with NewForm and OpenFile, so tests read it again through Form()
  // and do not keep it across those calls.
  TFormDesigner& D() { return window_->Designer(); }
  ui::TForm* Form() { return D().Form(); }

  // A press, optional drags and a release, in client points of control.
  void Drag(ui::TControl* control, ui::TPoint from, ui::TPoint to) {
    // Points are given in the control's client coordinates and turned into screen points for the
    // input router.
    ui::TPoint a = control->ClientToScreen(from);
    ui::TPoint b = control->ClientToScreen(to);
    // The pointer is moved to the press point with no button held first, so the press lands on the
    // control under it. The press is pumped before any drag move arrives.
    ui::InputRouter().MouseMoveAt(a, 0);
    ui::InputRouter().MouseButtonAt(a, host::THostButton::Left, true, 0, 1);
    Pump();
    // A midway move and the end move are sent with the left button held, then the release at the
    // end point. For a click both points are the same, so the moves have zero length.
    ui::InputRouter().MouseMoveAt({(a.X + b.X) / 2, (a.Y + b.Y) / 2}, host::hsLeft);
    ui::InputRouter().MouseMoveAt(b, host::hsLeft);
    ui::InputRouter().MouseButtonAt(b, host::THostButton::Left, false, 0, 1);
    Pump();
  }
  void Click(ui::TControl* control, ui::TPoint p) { Drag(control, p, p); }
  ui::TSpeedButton* PaletteButton(const std::string& cls) {
    // Looks up the window's child named "Palette", then the button inside it named after the
    // class. The result is nullptr when no such button exists or it is no speed button.
    return dynamic_cast<ui::TSpeedButton*>(window_->FindComponent("Palette")->FindComponent(cls));
  }
  ui::TControl* Place(const std::string& cls, ui::TPoint at) {
    // One click on the palette button arms placing. The click on the form at the given point
    // creates the component. The new selection is returned as a control, which is nullptr for a
    // component that is not a control.
    ui::TSpeedButton* button = PaletteButton(cls);
    EXPECT_NE(button, nullptr) << cls;
    if (!button) return nullptr;
    Click(button, {5, 5});
    EXPECT_EQ(D().PlacingClass(), PaletteClass(cls));
    Click(Form(), at);
    return dynamic_cast<ui::TControl*>(D().Selection());
  }
  // Gives the selected component's property a value through the inspector.
  bool Enter(const std::string& property, const std::string& value) {
    // Moves the inspector to the named row of the current selection, then commits the text there.
    // Returns whether the inspector took the value.
    window_->Inspector()->SetPropertyName(property);
    return window_->Inspector()->CommitText(value);
  }
  // A data control over a copy of the sample database, open on source when given.
  ui::TControl* PlaceDataControl(const std::string& source = {}) {
    // The sample database is copied into the test folder with overwrite, so a second call in one
    // test does not fail. A copy is used so the shared sample is never written through.
    fs::path db = dir_ / "chinook.db";
    fs::copy_file(KORVANE_SAMPLE_DB, db, fs::copy_options::overwrite_existing);
    ui::TControl* data = Place("TDAOData", {8, 8});
    if (!data) return nullptr;
    EXPECT_TRUE(Enter("DatabaseName", db.string()));
    if (!source.empty()) {
      // RecordSource is set before Active, so the data control has something to open when it is
      // made active.
      EXPECT_TRUE(Enter("RecordSource", source));
      EXPECT_TRUE(Enter("Active", "True"));
    }
    return data;
  }
  std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  fs::path WriteFile(const std::string& name, const std::string& text) {
    fs::path p = dir_ / name;
    // The stream is a temporary, so the file is written and closed by the end of this statement,
    // before the path is returned.
    std::ofstream(p, std::ios::binary) << text;
    return p;
  }
  // The root's own part of a saved text form: up to its first component.
  static std::string RootPart(const std::string& text) { return text.substr(0, text.find("\n  object ")); }
  // Selects all of the text box's text and types over it, as a user does.
  void TypeOver(ui::TCustomEdit* box, const std::string& text) {
    // Focus is pumped before selecting, so the select-all and the typed characters go to the box
    // that now has focus.
    box->SetFocus();
    Pump();
    box->SelectAll();
    for (char c : text) ui::InputRouter().Char(static_cast<char32_t>(c));
  }

  // Shared by every test in the suite. It is set in SetUpTestSuite and cleared in
  // TearDownTestSuite.
  static rtl::HModule package_;
  fs::path dir_;
  TDesignerWindow* window_ = nullptr;
  int boxesBefore_ = 0;
};

rtl::HModule DesignerWindowTest::package_ = nullptr;

TEST_F(DesignerWindowTest, ThePaletteShowsThePackagePageInRegistrationOrder) {
  const auto& buttons = window_->PaletteButtons();
  // 17 buttons: the pointer, then 16 package classes.
  ASSERT_EQ(buttons.size(), 17u);
  EXPECT_EQ(buttons[0]->Name(), "Pointer");
  // The pointer shows a black arrow on the transparent colour.
  ASSERT_EQ(buttons[0]->Glyph()->GetWidth(), 24);
  EXPECT_EQ(buttons[0]->Glyph()->GetPixel(8, 10), ui::clBlack);
  // The two corner pixels match each other and are not black, which is how the transparent
  // background shows.
  EXPECT_EQ(buttons[0]->Glyph()->GetPixel(1, 22), buttons[0]->Glyph()->GetPixel(22, 1));
  EXPECT_NE(buttons[0]->Glyph()->GetPixel(1, 22), ui::clBlack);
  const char* expected[] = {"TDAOData",     "TDaoWorkspace", "TDAOCheckBox",      "TDAOEdit",
                            "TDAOLabel",    "TDAOMemo",      "TDAOImage",         "TDAOPanel",
                            "TDAOListBox",  "TDAOComboBox",  "TDAORadioGroup",    "TDAORichEdit",
                            "TDAOCalendar", "TDAOGrid",      "TDAOLookupListBox", "TDAOLookupComboBox"};
  // Button i+1 holds class expected[i], since index 0 is the pointer. Its hint is the class name,
  // and its glyph is loaded and 24 pixels wide.
  for (size_t i = 0; i < 16; ++i) {
    EXPECT_EQ(buttons[i + 1]->Hint(), expected[i]);
    EXPECT_FALSE(buttons[i + 1]->Glyph()->GetEmpty()) << expected[i];
    EXPECT_EQ(buttons[i + 1]->Glyph()->GetWidth(), 24) << expected[i];
  }
}

TEST_F(DesignerWindowTest, AClickPlacesTheChosenClassWithAFreshNameAndSelectsIt) {
  ui::TControl* edit = Place("TDAOEdit", {37, 41});
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->Name(), "DAOEdit1");
  EXPECT_EQ(edit->Owner(), Form());
  EXPECT_EQ(edit->Parent(), Form());
  EXPECT_TRUE(edit->IsDesigning());
  // The click point (37, 41) is snapped, and the control's corner lands at (36, 40).
  EXPECT_EQ(edit->Left(), 36);
  EXPECT_EQ(edit->Top(), 40);
  EXPECT_GT(edit->Width(), 0);
  // Placing one component disarms the palette, and the pointer button is down again.
  EXPECT_EQ(D().PlacingClass(), nullptr);        // the palette goes back to the pointer
  EXPECT_TRUE(window_->PaletteButtons()[0]->Down());
  EXPECT_TRUE(D().IsModified());
  EXPECT_EQ(window_->Inspector()->Editor(0)->GetComponent(0), edit);
  ui::TControl* second = Place("TDAOEdit", {100, 100});
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->Name(), "DAOEdit2");
  // The list holds the form and the two edits. The second edit is selected at index 2.
  EXPECT_EQ(window_->ComponentList()->Items()->Count(), 3);
  EXPECT_EQ(window_->ComponentList()->ItemIndex(), 2);
}

TEST_F(DesignerWindowTest, DraggingARectangleWhilePlacingGivesTheSize) {
  ASSERT_NE(PaletteButton("TDAOPanel"), nullptr);
  Click(PaletteButton("TDAOPanel"), {5, 5});
  // The press and release corners are snapped. 101 goes to 100 and 62 to 64, so the panel spans
  // (20,20)-(100,64) instead of a default size.
  Drag(Form(), {20, 20}, {101, 62});
  auto* panel = dynamic_cast<ui::TControl*>(D().Selection());
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->BoundsRect(), (ui::TRect{20, 20, 100, 64}));
}

TEST_F(DesignerWindowTest, TheBodyMovesAndTheHandlesResize) {
  ui::TControl* edit = Place("TDAOEdit", {40, 40});
  ASSERT_NE(edit, nullptr);
  ui::TRect before = edit->BoundsRect();
  // Modified is cleared first, so only the move below can set it again.
  D().SetModified(false);
  // Dragging the body by (21, 10) moves the control to the nearest grid points.
  Drag(edit, {5, 5}, {26, 15});
  EXPECT_EQ(edit->BoundsRect(), MovedBounds(before, 21, 10, kGridSize));
  EXPECT_TRUE(D().IsModified());
  // The bottom-right handle lies on the corner; dragging it grows the control.
  ui::TRect moved = edit->BoundsRect();
  // The hit test at the moved control's bottom-right corner, in form client coordinates, must find
  // a handle lying over the edit and not the edit itself.
  ui::TControl* handle = ui::InputRouter().ControlAtScreen(Form()->ClientToScreen({moved.Right, moved.Bottom}));
  ASSERT_NE(handle, nullptr);
  ASSERT_NE(handle, edit);
  // The handle is dragged by (30, 13) from inside it. The expected rect comes from the same
  // ResizedBounds arithmetic the geometry tests check.
  Drag(handle, {3, 3}, {3 + 30, 3 + 13});
  EXPECT_EQ(edit->BoundsRect(), ResizedBounds(moved, gpBottomRight, 30, 13, kGridSize));
  // A plain click selects without moving.
  ui::TRect now = edit->BoundsRect();
  Click(edit, {2, 2});
  EXPECT_EQ(edit->BoundsRect(), now);
}

TEST_F(DesignerWindowTest, ClicksOnADesignedDataControlSelectItAndLeaveTheRecordAlone) {
  ui::TControl* data = PlaceDataControl("Artist");
  ASSERT_NE(data, nullptr);
  ui::TControl* edit = Place("TDAOEdit", {8, 60});
  ASSERT_NE(edit, nullptr);
  ASSERT_TRUE(Enter("DataControl", "DAOData1"));
  ASSERT_TRUE(Enter("DataFieldName", "Name"));
  std::string first = edit->GetText();
  // The edit shows the first Artist record's Name. The check below uses this text to prove the
  // record did not move.
  EXPECT_EQ(first, "AC/DC");
  // An empty spot of the form selects the form, so the later click must change the selection to
  // count.
  Click(Form(), {300, 200});
  EXPECT_EQ(D().Selection(), Form());
  // The navigator's Next button is part of the data control: the press selects the
  // control, and the recordset does not move.
  auto* next = dynamic_cast<ui::TWinControl*>(data)->Controls(2);
  Click(next, {3, 3});
  EXPECT_EQ(D().Selection(), data);
  // Index 1 in the component list, after the form at 0.
  EXPECT_EQ(window_->ComponentList()->ItemIndex(), 1);
  EXPECT_EQ(edit->GetText(), first);
  // The data control is still at its placed corner (8, 8), so the press did not drag it either.
  EXPECT_EQ(data->BoundsRect(), ui::Bounds(8, 8, data->Width(), data->Height()));
}

TEST_F(DesignerWindowTest, DeleteRemovesTheSelectionAndEscapeSelectsTheForm) {
  ui::TControl* edit = Place("TDAOEdit", {40, 40});
  ASSERT_NE(edit, nullptr);
  // The form gets focus first, so Delete goes to the designed form and not to the inspector or the
  // list.
  Form()->SetFocus();
  Pump();
  ui::InputRouter().Key(ui::VK_DELETE, true, 0);
  ui::InputRouter().Key(ui::VK_DELETE, false, 0);
  Pump();
  EXPECT_EQ(Form()->FindComponent("DAOEdit1"), nullptr);
  EXPECT_EQ(D().Selection(), Form());
  EXPECT_EQ(window_->ComponentList()->Items()->Count(), 1);
  // The form itself is never deleted.
  D().DeleteSelection();
  EXPECT_NE(Form(), nullptr);
}

TEST_F(DesignerWindowTest, ANonVisualComponentShowsAsAMarkerThatSelectsIt) {
  // Place cannot be used, because a workspace is no control and Place would return nullptr. The
  // palette button and the form are clicked directly.
  Click(PaletteButton("TDaoWorkspace"), {5, 5});
  Click(Form(), {100, 100});
  ui::TComponent* ws = Form()->FindComponent("DaoWorkspace1");
  ASSERT_NE(ws, nullptr);
  EXPECT_TRUE(ws->IsDesigning());
  EXPECT_EQ(D().Selection(), ws);
  // The marker stands on the form without belonging to it.
  ui::TControl* marker = nullptr;
  // The marker is found by its hint, "name: class", among the form's child controls.
  for (int i = 0; i < Form()->ControlCount(); ++i)
    if (Form()->Controls(i)->Hint() == "DaoWorkspace1: TDaoWorkspace") marker = Form()->Controls(i);
  ASSERT_NE(marker, nullptr);
  // The marker has no owner, so it is not one of the form's components and is not streamed.
  EXPECT_EQ(marker->Owner(), nullptr);
  Click(Form(), {300, 20});
  EXPECT_EQ(D().Selection(), Form());
  Click(marker, {4, 4});
  EXPECT_EQ(D().Selection(), ws);
  fs::path file = dir_ / "workspace.kfm";
  ASSERT_TRUE(window_->SaveToFile(file.string()));
  std::string text = ReadFile(file);
  EXPECT_NE(text.find("object DaoWorkspace1: TDaoWorkspace"), std::string::npos) << text;
  // Only the form and the workspace are stored: no marker, no grab handle.
  size_t objects = 0;
  // Counts every "object " in the text, so only the root and the workspace may appear.
  for (size_t at = text.find("object "); at != std::string::npos; at = text.find("object ", at + 1)) ++objects;
  EXPECT_EQ(objects, 2u) << text;
}

TEST_F(DesignerWindowTest, ChoosingInTheComponentListSelects) {
  ui::TControl* data = Place("TDAOData", {8, 8});
  Place("TDAOEdit", {8, 60});
  ui::TListBox* list = window_->ComponentList();
  // The list is focused and pumped so that Up moves its item index. Up from the edit at index 2
  // goes to the data control at 1, which then becomes the selection and the inspector's component.
  list->SetFocus();
  Pump();
  ui::InputRouter().Key(ui::VK_UP, true, 0);
  ui::InputRouter().Key(ui::VK_UP, false, 0);
  Pump();
  EXPECT_EQ(D().Selection(), data);
  EXPECT_EQ(window_->Inspector()->Editor(0)->GetComponent(0), data);
}

TEST_F(DesignerWindowTest, TheInspectorRefusesABadValueAndKeepsTheOldOne) {
  ui::TControl* data = Place("TDAOData", {8, 8});
  ASSERT_NE(data, nullptr);
  TInspector* inspector = window_->Inspector();
  inspector->SetPropertyName("RecordsetType");
  std::string before = inspector->Value();
  EXPECT_EQ(before, "2 - dbOpenDynaset");
  // The refusal is shown in a message box, answered here as a user would.
  ui::Application->QueueModalAnswer(ui::mrOk);
  EXPECT_FALSE(inspector->CommitText("3"));
  EXPECT_EQ(ui::LastMessageBox().Count, boxesBefore_ + 1);
  EXPECT_EQ(ui::LastMessageBox().Text, "Invalid value: 3");
  EXPECT_EQ(inspector->Value(), before);
  EXPECT_EQ(inspector->ValueList()->GetText(), before);
  // The stored value stays the raw enum number 2. The inspector shows it as "2 - dbOpenDynaset".
  EXPECT_EQ(ui::FormatPropertyText(*data, *data->GetClassInfo().FindProperty("RecordsetType")), "2");
  // A good value goes through.
  EXPECT_TRUE(inspector->CommitText("dbopensnapshot"));
  EXPECT_EQ(inspector->Value(), "4 - dbOpenSnapshot");
  // So does a new name, and the component list follows.
  inspector->SetPropertyName("Name");
  EXPECT_TRUE(inspector->CommitText("Customers"));
  EXPECT_EQ(data->Name(), "Customers");
  EXPECT_EQ(window_->ComponentList()->Items()->Get(1), "Customers: TDAOData");
  ui::Application->QueueModalAnswer(ui::mrOk);
  // A name that starts with a digit is refused and needs its own queued answer, as every refusal
  // does.
  EXPECT_FALSE(inspector->CommitText("1x"));
  EXPECT_EQ(data->Name(), "Customers");
  // A caption that showed the old name follows the new one; one set by hand stays.
  EXPECT_EQ(data->Caption(), "Customers");
  data->SetCaption("Browse");
  EXPECT_TRUE(inspector->CommitText("CustomerData"));
  EXPECT_EQ(data->Caption(), "Browse");
  D().Select(Form());
  inspector->SetPropertyName("Name");
  EXPECT_TRUE(inspector->CommitText("CustomersForm"));
  EXPECT_EQ(Form()->Caption(), "CustomersForm");
  // An unknown row name throws instead of selecting nothing.
  EXPECT_THROW(inspector->SetPropertyName("NoSuchProperty"), ui::EPropertyError);
}

TEST_F(DesignerWindowTest, TypedTextIsTakenWhenTheRowIsLeft) {
  ui::TControl* edit = Place("TDAOEdit", {40, 40});
  ASSERT_NE(edit, nullptr);
  TInspector* inspector = window_->Inspector();
  inspector->SetPropertyName("Left");
  inspector->ValueEdit()->SetFocus();
  Pump();
  inspector->ValueEdit()->SelectAll();
  // The value box text is replaced with "60" by typed characters. The control keeps Left 40 until
  // the row is left.
  for (char c : std::string("60")) ui::InputRouter().Char(static_cast<char32_t>(c));
  EXPECT_EQ(edit->Left(), 40);  // nothing is taken while typing
  // Down leaves the Left row for the next row, Top. Leaving the row commits the typed text.
  ui::InputRouter().Key(ui::VK_DOWN, true, 0);
  ui::InputRouter().Key(ui::VK_DOWN, false, 0);
  Pump();
  EXPECT_EQ(edit->Left(), 60);
  EXPECT_EQ(inspector->PropertyName(), "Top");
  EXPECT_EQ(inspector->ValueEdit()->GetText(), "40");
  // Escape puts the shown value back without taking the typed text.
  inspector->ValueEdit()->SelectAll();
  for (char c : std::string("99")) ui::InputRouter().Char(static_cast<char32_t>(c));
  // Escape is pressed while "99" is in the box. The box goes back to Top's shown value of 40.
  ui::InputRouter().Key(ui::VK_ESCAPE, true, 0);
  ui::InputRouter().Key(ui::VK_ESCAPE, false, 0);
  Pump();
  EXPECT_EQ(inspector->ValueEdit()->GetText(), "40");
  // Leaving the Top row after Escape takes nothing, so Top stays 40.
  inspector->SetPropertyName("Width");
  EXPECT_EQ(edit->Top(), 40);
  // Typing on the grid itself goes into the value box, replacing the value.
  inspector->SetFocus();
  Pump();
  // Characters typed while the grid has focus move focus to the value box, and the typed text
  // replaces the value.
  for (char c : std::string("88")) ui::InputRouter().Char(static_cast<char32_t>(c));
  EXPECT_TRUE(inspector->ValueEdit()->Focused());
  EXPECT_EQ(inspector->ValueEdit()->GetText(), "88");
  // Return commits the typed 88 as Width.
  ui::InputRouter().Key(ui::VK_RETURN, true, 0);
  ui::InputRouter().Key(ui::VK_RETURN, false, 0);
  Pump();
  EXPECT_EQ(edit->Width(), 88);
}

TEST_F(DesignerWindowTest, CtrlSOnTheDesignedFormSavesIt) {
  fs::path file = dir_ / "keys.kfm";
  // The new form is given a file name, so Ctrl+S has a target without the save dialog.
  window_->NewForm(file.string());
  Place("TDAOEdit", {40, 40});
  Form()->SetFocus();
  Pump();
  // Ctrl+S is sent while the designed form has focus. Afterwards the file holds the edit and the
  // design is no longer modified.
  ui::InputRouter().Key('S', true, host::hsCtrl);
  ui::InputRouter().Key('S', false, host::hsCtrl);
  Pump();
  ASSERT_TRUE(fs::exists(file));
  EXPECT_NE(ReadFile(file).find("object DAOEdit1: TDAOEdit"), std::string::npos);
  EXPECT_FALSE(D().IsModified());
  EXPECT_NE(Form()->FindComponent("DAOEdit1"), nullptr);  // S was not a move or a delete
}

// A value list that cannot be typed into, in the order the editor gives.
class TFixedChoiceProperty : public designer::TStringProperty {
 public:
  using TStringProperty::TStringProperty;
  // paValueList with paReadOnly makes the inspector show a drop-down list that cannot be typed
  // into.
  designer::TPropertyAttributes GetAttributes() const override {
    return {designer::paValueList, designer::paReadOnly};
  }
  void GetValues(const designer::TGetStrProc& proc) override {
    // The values are given unsorted, so the test can tell that the inspector keeps the editor's
    // order.
    for (const char* v : {"Zulu", "Alpha", "Mike"}) proc(v);
  }
};

TEST_F(DesignerWindowTest, AListThatCannotBeTypedShowsTheValueAndStepsThroughTheItems) {
  ui::TControl* edit = Place("TDAOEdit", {40, 40});
  ASSERT_NE(edit, nullptr);
  edit->SetHint("Alpha");
  // The editor is registered under its own module, so it can be removed at the end of the test. It
  // applies only to the Hint property of the edit's class.
  int module = designer::BeginRegistration("fixed choices");
  designer::RegisterPropertyEditor(designer::TPropertyType::String(), &edit->GetClassInfo(), "Hint",
                                   designer::EditorClassOf<TFixedChoiceProperty>("TFixedChoiceProperty"));
  designer::EndRegistration();
  // Selecting the form and then the edit again rebuilds the inspector's rows, so the new editor is
  // used for Hint.
  D().Select(Form());
  D().Select(edit);
  TInspector* inspector = window_->Inspector();
  inspector->SetPropertyName("Hint");
  ui::TComboBox* list = inspector->ValueList();
  EXPECT_TRUE(list->Visible());
  EXPECT_EQ(list->Style(), ui::csDropDownList);
  ASSERT_EQ(list->Items()->Count(), 3);
  EXPECT_EQ(list->Items()->Get(0), "Zulu");  // no sorting asked for
  EXPECT_EQ(list->GetText(), "Alpha");
  list->SetFocus();
  Pump();
  // Down moves from Alpha at index 1 to Mike at index 2, and the choice is committed at once.
  ui::InputRouter().Key(ui::VK_DOWN, true, 0);
  ui::InputRouter().Key(ui::VK_DOWN, false, 0);
  Pump();
  EXPECT_EQ(edit->Hint(), "Mike");
  EXPECT_EQ(inspector->Value(), "Mike");
  // The inspector is cleared before the module is removed, so no row still uses an editor of that
  // module when it goes.
  inspector->Clear();
  designer::UnregisterModule(module);
}

TEST_F(DesignerWindowTest, TheAboutEntryIsADialogThatCannotBeTyped) {
  Place("TDAOData", {8, 8});
  TInspector* inspector = window_->Inspector();
  // The About row shows an empty read-only value box and an ellipsis. Typed text is refused.
  inspector->SetPropertyName("(About)");
  EXPECT_EQ(inspector->PropertyName(), "(About)");
  EXPECT_EQ(inspector->Value(), "");
  EXPECT_TRUE(inspector->Ellipsis()->Visible());
  EXPECT_TRUE(inspector->ValueEdit()->Visible());
  EXPECT_TRUE(inspector->ValueEdit()->ReadOnly());
  EXPECT_FALSE(inspector->CommitText("anything"));
  // A property without a dialog has no ellipsis.
  inspector->SetPropertyName("Left");
  EXPECT_FALSE(inspector->Ellipsis()->Visible());
  EXPECT_FALSE(inspector->ValueEdit()->ReadOnly());
}

TEST_F(DesignerWindowTest, TheEllipsisRunsTheEditorsDialogs) {
  ui::TControl* data = PlaceDataControl();
  ASSERT_NE(data, nullptr);
  TInspector* inspector = window_->Inspector();
  std::vector<std::string> captions;
  {
    // "(About)" opens the About box; closing it changes nothing.
    DialogSteps steps({CloseWith(ui::mrOk, captions)});
    inspector->SetPropertyName("(About)");
    D().SetModified(false);
    inspector->EditSelected();
  }
  EXPECT_EQ(captions, std::vector<std::string>{"About Korvane"});
  EXPECT_FALSE(D().IsModified());
  ui::TControl* grid = Place("TDAOGrid", {8, 60});
  ASSERT_NE(grid, nullptr);
  inspector->SetPropertyName("Columns");
  ASSERT_TRUE(inspector->Ellipsis()->Visible());
  {
    // A grid without an active data control: the column editor says so.
    DialogSteps steps({CloseWith(ui::mrOk, captions)});
    inspector->EditSelected();
  }
  EXPECT_EQ(ui::LastMessageBox().Text, "Must be connected to an active data control.");
  // The grid is still selected, so DataControl is set on the grid. The data control is then
  // selected to give it a source and make it active.
  ASSERT_TRUE(Enter("DataControl", "DAOData1"));
  D().Select(data);
  ASSERT_TRUE(Enter("RecordSource", "Genre"));
  ASSERT_TRUE(Enter("Active", "True"));
  D().Select(grid);
  inspector->SetPropertyName("Columns");
  captions.clear();
  {
    DialogSteps steps({CloseWith(ui::mrCancel, captions)});
    // Clicking the ellipsis button runs the same editor as EditSelected. With an active data
    // control, the column editor opens and is cancelled.
    inspector->Ellipsis()->Click();
  }
  EXPECT_EQ(captions, std::vector<std::string>{"Column Editor"});
}

TEST_F(DesignerWindowTest, ValueListsComeSortedFromTheEditor) {
  ui::TControl* data = PlaceDataControl();
  ASSERT_NE(data, nullptr);
  TInspector* inspector = window_->Inspector();
  inspector->SetPropertyName("RecordSource");
  ASSERT_TRUE(inspector->ValueList()->Visible());
  inspector->ValueList()->SetFocus();
  Pump();
  // Alt+Down drops the list of the value box, which has focus.
  ui::InputRouter().Key(ui::VK_DOWN, true, host::hsAlt);
  ui::InputRouter().Key(ui::VK_DOWN, false, host::hsAlt);
  Pump();
  rtl::TStrings* items = inspector->ValueList()->Items();
  ASSERT_GE(items->Count(), 5);
  // Each item is strictly less than the next, compared in upper case. So the list is sorted
  // without regard to letter case and holds no duplicates.
  for (int i = 1; i < items->Count(); ++i)
    EXPECT_LT(rtl::UpperCase(items->Get(i - 1)), rtl::UpperCase(items->Get(i)));
  EXPECT_GE(items->IndexOf("Customer"), 0);
  // Down and Enter choose from the dropped list.
  int customer = items->IndexOf("Customer");
  // Down is pressed customer+1 times, so the test expects the first press to land on item 0 and
  // the last on Customer. Return then takes it and closes the list.
  for (int i = 0; i <= customer; ++i) {
    ui::InputRouter().Key(ui::VK_DOWN, true, 0);
    ui::InputRouter().Key(ui::VK_DOWN, false, 0);
  }
  ui::InputRouter().Key(ui::VK_RETURN, true, 0);
  ui::InputRouter().Key(ui::VK_RETURN, false, 0);
  Pump();
  // A string property is stored in the form file quoted, as 'Customer'.
  EXPECT_EQ(ui::FormatPropertyText(*data, *data->GetClassInfo().FindProperty("RecordSource")), "'Customer'");
  EXPECT_FALSE(inspector->ValueList()->DroppedDown());
}

TEST_F(DesignerWindowTest, SavedFormsReadBackAndUnreadableFilesChangeNothing) {
  Place("TDAOData", {8, 8});
  Place("TDAOEdit", {8, 60});
  fs::path file = dir_ / "saved.kfm";
  ASSERT_TRUE(window_->SaveToFile(file.string()));
  EXPECT_FALSE(D().IsModified());
  EXPECT_EQ(window_->FileName(), file.string());
  std::string text = ReadFile(file);
  // rfind with position 0 checks that the text starts with the root object.
  EXPECT_EQ(text.rfind("object Form1: TForm", 0), 0u) << text;
  EXPECT_NE(text.find("object DAOData1: TDAOData"), std::string::npos);
  EXPECT_NE(text.find("object DAOEdit1: TDAOEdit"), std::string::npos);
  EXPECT_EQ(text.find("OnCloseQuery"), std::string::npos);  // the designer's own handler stays out
  // No file with the .saving suffix is left beside the saved form.
  EXPECT_FALSE(fs::exists(dir_ / "saved.kfm.saving"));

  // A file that is not a form: a clear message, the designed form stays as it was,
  // and the file is untouched.
  fs::path bad = dir_ / "bad.kfm";
  // The file's Left line has no value, so reading it fails part way.
  std::ofstream(bad) << "object Form1: TForm\n  Left = \n";
  ui::TForm* designed = Form();
  std::string error;
  // With an error string passed, the failure is written there and not shown in a box. The designed
  // form, its components and the current file name stay as before.
  EXPECT_FALSE(window_->OpenFile(bad.string(), &error));
  EXPECT_NE(error.find("Cannot open " + bad.string()), std::string::npos) << error;
  EXPECT_EQ(Form(), designed);
  EXPECT_NE(Form()->FindComponent("DAOEdit1"), nullptr);
  EXPECT_EQ(window_->FileName(), file.string());
  EXPECT_EQ(ReadFile(bad), "object Form1: TForm\n  Left = \n");
  // The message box path says the same.
  ui::Application->QueueModalAnswer(ui::mrOk);
  EXPECT_FALSE(window_->OpenFile((dir_ / "missing.kfm").string()));
  EXPECT_NE(ui::LastMessageBox().Text.find("missing.kfm"), std::string::npos);

  // Saving where no file can be made: reported, the form stays unsaved-as-before.
  D().Modified();
  ui::Application->QueueModalAnswer(ui::mrOk);
  EXPECT_FALSE(window_->SaveToFile((dir_ / "no-such-folder" / "x.kfm").string()));
  EXPECT_NE(ui::LastMessageBox().Text.find("Cannot save"), std::string::npos);
  EXPECT_TRUE(D().IsModified());
  EXPECT_EQ(window_->FileName(), file.string());

  // Reading the saved file gives the same components, in design mode.
  ASSERT_TRUE(window_->OpenFile(file.string()));
  // A successful open replaces the form object. That is why the earlier pointer no longer matches.
  ASSERT_NE(Form(), designed);
  auto* edit = Form()->FindComponent("DAOEdit1");
  ASSERT_NE(edit, nullptr);
  EXPECT_TRUE(edit->IsDesigning());
  EXPECT_EQ(edit->GetClassInfo().Name(), "TDAOEdit");
  // Three items: the form, DAOData1 and DAOEdit1.
  EXPECT_EQ(window_->ComponentList()->Items()->Count(), 3);
}

TEST_F(DesignerWindowTest, SaveAsAsksBeforeReplacingAnotherFile) {
  Place("TDAOEdit", {8, 8});
  fs::path other = dir_ / "other.kfm";
  std::ofstream(other) << "kept\n";
  // The step fills the save dialog's file box with the existing file and presses its OK button,
  // which leads to the overwrite question.
  auto chooseOther = [&](ui::TCustomForm& dialog) {
    EXPECT_EQ(dialog.Name(), "SaveDialog");
    ASSERT_NE(dialog.FindComponent("FileNameEdit"), nullptr);
    dynamic_cast<ui::TControl*>(dialog.FindComponent("FileNameEdit"))->SetText(other.string());
    dynamic_cast<ui::TControl*>(dialog.FindComponent("OkButton"))->Click();
  };
  std::string question;
  // Each built step records the question's text and answers it with the given result.
  auto answer = [&](ui::TModalResult result) {
    return [&question, result](ui::TCustomForm& box) {
      question = ui::LastMessageBox().Text;
      ui::TApplication::AnswerModal(box, result);
    };
  };
  {
    DialogSteps steps({chooseOther, answer(ui::mrNo)});
    // Answering No ends Save As without saving. The existing file keeps its text, and the
    // never-saved form keeps an empty file name.
    EXPECT_FALSE(window_->CommandSaveAs());
  }
  EXPECT_NE(question.find("already exists"), std::string::npos) << question;
  EXPECT_EQ(ReadFile(other), "kept\n");
  EXPECT_TRUE(window_->FileName().empty());
  {
    // Answering Yes replaces the file with the form, and the window takes its name.
    DialogSteps steps({chooseOther, answer(ui::mrYes)});
    EXPECT_TRUE(window_->CommandSaveAs());
  }
  EXPECT_NE(ReadFile(other).find("object DAOEdit1: TDAOEdit"), std::string::npos);
  EXPECT_EQ(window_->FileName(), other.string());
}

// --- What users expect of the designer ------------------------------------------------

TEST_F(DesignerWindowTest, AValueTheComponentRefusesIsReportedAndPutBack) {
  ui::TControl* data = PlaceDataControl("Artist");
  ASSERT_NE(data, nullptr);
  // The lookup is placed after the data control, so Enter below works on the lookup.
  ui::TControl* lookup = Place("TDAOLookupListBox", {8, 60});
  ASSERT_NE(lookup, nullptr);
  // The lookup writes into DAOData1: it cannot list from it too.
  ASSERT_TRUE(Enter("DataControl", "DAOData1"));
  ASSERT_TRUE(Enter("DataFieldName", "ArtistId"));
  ASSERT_TRUE(Enter("KeyFieldName", "ArtistId"));
  ui::Application->QueueModalAnswer(ui::mrOk);
  // ListControl would name the same DAOData1 as DataControl. The component refuses, the box shows
  // its message, and the property stays nil.
  EXPECT_FALSE(Enter("ListControl", "DAOData1"));
  EXPECT_EQ(ui::LastMessageBox().Text, "DataControl and LookupControl may not refer to the same DAOData control");
  EXPECT_EQ(window_->Inspector()->Value(), "");
  EXPECT_EQ(ui::GetPropertyText(*lookup, "ListControl"), "nil");
  fs::path file = dir_ / "refused.kfm";
  ASSERT_TRUE(window_->SaveToFile(file.string()));
  // A refused value is not stored at all, so the saved file has no ListControl line.
  EXPECT_EQ(ReadFile(file).find("ListControl"), std::string::npos) << ReadFile(file);
  // The other way round: the list first, then the data control refused.
  ASSERT_TRUE(Enter("DataControl", ""));
  ASSERT_TRUE(Enter("ListControl", "DAOData1"));
  ui::Application->QueueModalAnswer(ui::mrOk);
  EXPECT_FALSE(Enter("DataControl", "DAOData1"));
  EXPECT_EQ(ui::GetPropertyText(*lookup, "DataControl"), "nil");
  EXPECT_EQ(ui::GetPropertyText(*lookup, "ListControl"), "DAOData1");
}

TEST_F(DesignerWindowTest, SavedFormsHoldOnlyWhatTheUserSet) {
  Place("TDAOData", {8, 8});
  ui::TControl* edit = Place("TDAOEdit", {8, 60});
  ASSERT_NE(edit, nullptr);
  // The designer's own focus on the designed form is no property of the form.
  Form()->SetActiveControl(dynamic_cast<ui::TWinControl*>(edit));
  Click(Form(), {12, 64});
  fs::path file = dir_ / "plain.kfm";
  ASSERT_TRUE(window_->SaveToFile(file.string()));
  std::string text = ReadFile(file);
  // None of these names may appear anywhere in the saved text.
  for (const char* unset : {"ActiveControl", "About", "Connect"})
    EXPECT_EQ(text.find(unset), std::string::npos) << unset << "\n" << text;
  // An ActiveControl set in the inspector is the user's: stored, read back, and gone
  // with its control.
  D().Select(Form());
  ASSERT_TRUE(Enter("ActiveControl", "DAOEdit1"));
  ASSERT_TRUE(window_->SaveToFile(file.string()));
  EXPECT_NE(ReadFile(file).find("ActiveControl = DAOEdit1"), std::string::npos) << ReadFile(file);
  // The form is read back from the file, so the ActiveControl value below comes from the stored
  // line.
  ASSERT_TRUE(window_->OpenFile(file.string()));
  EXPECT_EQ(ui::GetPropertyText(*Form(), "ActiveControl"), "DAOEdit1");
  D().Select(Form()->FindComponent("DAOEdit1"));
  // Deleting the control that ActiveControl named leaves the property nil.
  ui::InputRouter().Key(ui::VK_DELETE, true, 0);
  ui::InputRouter().Key(ui::VK_DELETE, false, 0);
  Pump();
  ASSERT_EQ(Form()->FindComponent("DAOEdit1"), nullptr);
  EXPECT_EQ(ui::GetPropertyText(*Form(), "ActiveControl"), "nil");
}

TEST_F(DesignerWindowTest, ThePalettePageIsATab) {
  TPaletteTabs* tabs = window_->PaletteTabs();
  ASSERT_NE(tabs, nullptr);
  // Only the package page exists at first, and it is chosen.
  EXPECT_EQ(tabs->Tabs(), std::vector<std::string>{"Korvane"});
  EXPECT_EQ(tabs->TabIndex(), 0);
  EXPECT_EQ(ui::GetPropertyText(*tabs, "ActivePage"), "'Korvane'");
  // The chosen tab is drawn raised: its top edge in the highlight colour, the name
  // in text colour inside it.
  ui::TBitmap shot(tabs->Width(), tabs->Height());
  tabs->PaintTo(shot.GetCanvas(), 0, 0);
  const ui::TRect r = tabs->TabRect(0);
  ASSERT_GT(r.Width(), 40);
  // The middle pixel of the chosen tab's top edge is in the highlight colour.
  EXPECT_EQ(shot.GetPixel(r.Left + r.Width() / 2, r.Top), ui::ColorToRGB(ui::clBtnHighlight));
  int textPixels = 0;  // dark ones: the name is drawn smoothed
  for (int y = r.Top + 2; y < r.Bottom - 1; ++y)
    for (int x = r.Left + 4; x < r.Right - 4; ++x) textPixels += (shot.GetPixel(x, y) & 0xFF) < 100;
  EXPECT_GT(textPixels, 20);
  // A point 20 pixels right of the only tab shows the face colour, so no second tab is drawn
  // there.
  EXPECT_EQ(shot.GetPixel(r.Right + 20, r.Top + 3), ui::ColorToRGB(ui::clBtnFace));  // no tab beside it

  // With a second page, its tab shows that page's buttons only.
  std::vector<designer::TPalettePage> pages = designer::PalettePages();
  // A second page with one TPanel entry is added to a copy of the pages, and the palette is
  // rebuilt from it.
  pages.push_back({"Samples", {{&ui::TPanel::ClassInfo(), 0}}});
  window_->BuildPalette(pages);
  EXPECT_EQ(tabs->Tabs(), (std::vector<std::string>{"Korvane", "Samples"}));
  ui::TSpeedButton* panelButton = PaletteButton("TPanel");
  ASSERT_NE(panelButton, nullptr);
  // Buttons of a page that is not chosen are hidden.
  EXPECT_FALSE(panelButton->Visible());
  EXPECT_TRUE(PaletteButton("TDAOData")->Visible());
  const ui::TRect second = tabs->TabRect(1);
  Click(tabs, {second.Left + 5, second.Top + 5});
  EXPECT_EQ(tabs->TabIndex(), 1);
  EXPECT_TRUE(panelButton->Visible());
  // Both pages place their first button at the same spot after the pointer. The pointer stays
  // visible on every page.
  EXPECT_EQ(panelButton->Left(), PaletteButton("TDAOData")->Left());  // the page starts after the pointer
  EXPECT_FALSE(PaletteButton("TDAOData")->Visible());
  EXPECT_TRUE(PaletteButton("Pointer")->Visible());
  // With two tabs, index 2 is out of range and the property setter throws.
  EXPECT_THROW(ui::SetPropertyText(*tabs, "TabIndex", "2"), ui::EPropertyError);
  ui::SetPropertyText(*tabs, "TabIndex", "0");
  EXPECT_TRUE(PaletteButton("TDAOData")->Visible());
}

TEST_F(DesignerWindowTest, TheDatabaseFileDialogCanBeScriptedAndStoresNamesBesideTheForm) {
  fs::path formFile = dir_ / "beside.kfm";
  window_->NewForm(formFile.string());
  fs::create_directories(dir_ / "data");
  // One database lies in a folder beside the form, and one outside the test folder. This tests
  // both the relative name and the full name of the stored value.
  fs::copy_file(KORVANE_SAMPLE_DB, dir_ / "data" / "inside.db");
  fs::path outside = fs::temp_directory_path() / ("korvane-outside-" + std::to_string(getpid()) + ".db");
  fs::copy_file(KORVANE_SAMPLE_DB, outside, fs::copy_options::overwrite_existing);
  ui::TControl* data = Place("TDAOData", {8, 8});
  ASSERT_NE(data, nullptr);
  TInspector* inspector = window_->Inspector();
  auto choose = [](const std::string& name) {
    // The step checks that the open dialog has its parts, types the name into its file box and
    // closes it with OK, without pressing the OK button.
    return [name](ui::TCustomForm& dialog) {
      EXPECT_EQ(dialog.Name(), "OpenDialog");
      for (const char* part : {"FileNameEdit", "FileList", "FolderList", "FilterCombo", "OkButton", "CancelButton"})
        EXPECT_NE(dialog.FindComponent(part), nullptr) << part;
      auto* box = dynamic_cast<ui::TControl*>(dialog.FindComponent("FileNameEdit"));
      ASSERT_NE(box, nullptr);
      box->SetText(name);
      ui::TApplication::AnswerModal(dialog, ui::mrOk);  // OK as a script answers it
    };
  };
  struct Case {
    std::string typed;
    std::string stored;
  };
  // The cases run in order, and each expected value depends on the one before. Empty text and a
  // missing file keep the value the previous case stored.
  const Case cases[] = {
      {(dir_ / "data" / "inside.db").string(), "data/inside.db"},
      {"", "data/inside.db"},  // OK without a name changes nothing
      {outside.string(), outside.string()},
      {"no-such.db", outside.string()},  // a file that is not there is no choice
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    inspector->SetPropertyName("DatabaseName");
    std::vector<std::function<void(ui::TCustomForm&)>> dialogs{choose(c.typed)};
    std::vector<std::string> boxes;
    // For the missing file the dialog shows its own message box, which a second step closes.
    if (c.typed == "no-such.db") dialogs.push_back(CloseWith(ui::mrOk, boxes));  // the dialog's own message
    {
      DialogSteps steps(dialogs);
      inspector->EditSelected();
    }
    EXPECT_EQ(ui::GetPropertyValue(*data, "DatabaseName").AsString(), c.stored);
  }
  // The name stored beside the form opens the database the designer works with.
  ASSERT_TRUE(Enter("DatabaseName", "data/inside.db"));
  ASSERT_TRUE(Enter("RecordSource", "Artist"));
  EXPECT_TRUE(Enter("Active", "True"));
  std::error_code ec;
  // The outside copy is removed with an error code, so a failure does not throw.
  fs::remove(outside, ec);
}

TEST_F(DesignerWindowTest, TextTypedIntoAValueListIsTakenWhenTheRowIsLeft) {
  ui::TControl* data = PlaceDataControl();
  ASSERT_NE(data, nullptr);
  TInspector* inspector = window_->Inspector();
  auto stored = [&](const std::string& property) {
    return ui::FormatPropertyText(*data, *data->GetClassInfo().FindProperty(property));
  };
  // Ways of leaving the row without pressing Enter.
  struct Leave {
    const char* how;
    std::function<void()> leave;
  } leaves[] = {
      {"a click on another row's name",
       [&] {
         // The name cell of row 1 is clicked when row 0 is current, and row 0 otherwise, so the
         // click always lands on a different row.
         ui::TRect name = inspector->CellRect(0, inspector->Row() == 0 ? 1 : 0);
         Click(inspector, {name.Left + 4, name.Top + 4});
       }},
      {"the focus going to the component list",
       [&] {
         window_->ComponentList()->SetFocus();
         Pump();
       }},
      {"another component selected", [&] { D().Select(Form()); }},
  };
  struct Case {
    const char* property;
    const char* typed;
    const char* stored;   // afterwards, as the form file stores it
    // Each run resets RecordSource to Album and RecordsetType to dynaset before typing. The "while
    // typing" check can then expect 'Album' or 2.
    const char* refusal;  // the message shown, or null when taken
  } cases[] = {
      {"RecordSource", "Genre", "'Genre'", nullptr},
      {"RecordsetType", "dbopensnapshot", "4", nullptr},
      {"RecordsetType", "3", "2", "Invalid value: 3"},
  };
  // Every way of leaving is tried with every case, nine runs in all.
  for (const Leave& l : leaves) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.property) + " typed as " + c.typed + ", left by " + l.how);
      D().Select(data);
      ASSERT_TRUE(Enter("RecordSource", "Album"));
      ASSERT_TRUE(Enter("RecordsetType", "dbopendynaset"));
      inspector->SetPropertyName(c.property);
      ui::TComboBox* list = inspector->ValueList();
      ASSERT_TRUE(list->Visible());
      ASSERT_NE(list->EditPart(), nullptr);
      // Typing goes into the combo box's edit part. The property keeps its old value until the row
      // is left.
      TypeOver(list->EditPart(), c.typed);
      ASSERT_EQ(list->GetText(), c.typed);
      // Nothing is taken while typing.
      EXPECT_EQ(stored(c.property), std::string(c.property) == "RecordSource" ? "'Album'" : "2");
      int boxes = ui::LastMessageBox().Count;
      // Only the refused case shows a box, so only then is an answer queued before leaving.
      if (c.refusal) ui::Application->QueueModalAnswer(ui::mrOk);
      l.leave();
      Pump();
      EXPECT_EQ(stored(c.property), c.stored);
      if (c.refusal) {
        EXPECT_EQ(ui::LastMessageBox().Count, boxes + 1);
        EXPECT_EQ(ui::LastMessageBox().Text, c.refusal);
      } else {
        EXPECT_EQ(ui::LastMessageBox().Count, boxes);
      }
      // A row still shown shows the value it holds, the typed text is gone.
      if (inspector->Editor(inspector->Row())->GetComponent(0) == data && inspector->PropertyName() == c.property) {
        EXPECT_EQ(list->GetText(), inspector->Value());
      }
      while (ui::Application->HasQueuedAnswer()) ui::Application->TakeQueuedAnswer();
    }
  }
}

TEST_F(DesignerWindowTest, ShowingAFormForDesignIsNoChange) {
  // A form under the designer's window is moved beside it; a centred one is placed
  // by the window layer when shown; neither is a change of the design.
  struct Case {
    const char* name;
    const char* properties;
  } cases[] = {
      {"under the designer", "  Left = 0\n  Top = 0\n"},
      {"centred", "  Left = 0\n  Top = 0\n  Position = poScreenCenter\n"},
      {"beside the designer", "  Left = 700\n  Top = 40\n"},
  };
  // Each case writes the same file name and opens it, replacing the form from the case before.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::path file = WriteFile("placed.kfm", std::string("object Form1: TForm\n") + c.properties +
                                                 "  ClientWidth = 320\n  ClientHeight = 200\nend\n");
    ASSERT_TRUE(window_->OpenFile(file.string()));
    Pump();
    EXPECT_TRUE(Form()->Visible());
    EXPECT_FALSE(D().IsModified());
    // The window caption gets no '*', so the design counts as unchanged.
    EXPECT_EQ(window_->Caption().find('*'), std::string::npos) << window_->Caption();
  }
}

TEST_F(DesignerWindowTest, MovingOrSizingTheFormItselfIsAChangeOfTheDesign) {
  fs::path file = dir_ / "moved.kfm";
  window_->NewForm(file.string());
  Pump();
  EXPECT_FALSE(D().IsModified());
  ui::TForm* form = Form();
  ASSERT_NE(form->WindowHandle(), nullptr);
  host::THostWindow* hw = form->WindowHandle()->HostWindow();
  ASSERT_NE(hw, nullptr);
  auto hostRect = [&](int dx, int dy, int dw, int dh) {
    // hostRect shifts the host window's current screen rect by (dx, dy) and grows its right and
    // bottom edges by (dw, dh).
    host::TScreenRect r = hw->Rect();
    return host::TScreenRect{r.Left + dx, r.Top + dy, r.Right + dx + dw, r.Bottom + dy + dh};
  };
  struct Case {
    const char* how;
    std::function<void()> change;
  } cases[] = {
      {"the host moved its window", [&] { ui::InputRouter().HostMovedOrResized(hw, hostRect(24, 16, 0, 0)); }},
      {"the host resized its window", [&] { ui::InputRouter().HostMovedOrResized(hw, hostRect(0, 0, 40, 20)); }},
      {"its bounds set", [&] { form->SetBounds(form->Left() + 8, form->Top(), form->Width(), form->Height() + 8); }},
      {"its client width set", [&] { form->SetClientWidth(form->ClientWidth() - 12); }},
  };
  // Each case starts from an unmodified design and must change the form's bounds, mark the design
  // modified and add " *" to the window caption.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    D().SetModified(false);
    ui::TRect before = form->BoundsRect();
    c.change();
    Pump();
    EXPECT_NE(form->BoundsRect(), before);
    EXPECT_TRUE(D().IsModified());
    EXPECT_NE(window_->Caption().find(" *"), std::string::npos) << window_->Caption();
  }
  // The same bounds again are no change.
  D().SetModified(false);
  // Setting the same bounds, and reporting the host rect it already has, leaves the design
  // unmodified.
  form->SetBounds(form->Left(), form->Top(), form->Width(), form->Height());
  ui::InputRouter().HostMovedOrResized(hw, hw->Rect());
  EXPECT_FALSE(D().IsModified());
  // A real move marks the design modified again, so the questions below are asked.
  form->SetLeft(form->Left() + 4);
  ASSERT_TRUE(D().IsModified());

  // Closing, New and Open ask to save the moved form; Cancel keeps it as it is.
  std::vector<std::string> questions;
  auto answer = [&questions](ui::TModalResult result) {
    return [&questions, result](ui::TCustomForm& box) {
      questions.push_back(ui::LastMessageBox().Text);
      ui::TApplication::AnswerModal(box, result);
    };
  };
  {
    // Close, New and Open each ask once, and each question is cancelled. So the form stays, and
    // the file named at NewForm is never written.
    DialogSteps steps({answer(ui::mrCancel), answer(ui::mrCancel), answer(ui::mrCancel)});
    EXPECT_FALSE(window_->CloseQuery());
    window_->CommandNew();
    window_->CommandOpen();
  }
  EXPECT_EQ(questions, std::vector<std::string>(3, "Save changes to Form1?"));
  EXPECT_EQ(Form(), form);
  EXPECT_FALSE(fs::exists(file));
  // Yes saves it where it now is.
  ui::TRect moved = form->BoundsRect();
  {
    DialogSteps steps({answer(ui::mrYes)});
    // Yes saves before closing, to the file the form was made with.
    EXPECT_TRUE(window_->CloseQuery());
  }
  EXPECT_FALSE(D().IsModified());
  // Only the root's part is searched, so a component's Left line cannot match.
  std::string root = RootPart(ReadFile(file));
  EXPECT_NE(root.find("  Left = " + std::to_string(moved.Left) + "\n"), std::string::npos) << root;
  EXPECT_NE(root.find("  Top = " + std::to_string(moved.Top) + "\n"), std::string::npos) << root;
  EXPECT_NE(root.find("  ClientWidth = " + std::to_string(form->ClientWidth()) + "\n"), std::string::npos) << root;
  EXPECT_NE(root.find("  ClientHeight = " + std::to_string(form->ClientHeight()) + "\n"), std::string::npos) << root;
}

TEST_F(DesignerWindowTest, TheFormKeepsItsOwnVisibleThoughTheDesignerShowsIt) {
  struct Case {
    const char* name;
    // A null fileVisible makes a new form. An empty one writes a file with no Visible line.
    const char* fileVisible;  // the form file's Visible line; null: a new form
    const char* set;          // set in the inspector, or null
    const char* saved;        // the saved form's Visible line, or null when none
  } cases[] = {
      {"a new form", nullptr, nullptr, nullptr},
      {"a file without Visible", "", nullptr, nullptr},
      {"a file with Visible = True", "  Visible = True\n", nullptr, "  Visible = True\n"},
      {"a file with Visible = False", "  Visible = False\n", nullptr, nullptr},
      {"a new form made visible in the inspector", nullptr, "True", "  Visible = True\n"},
      {"a visible file's form hidden in the inspector", "  Visible = True\n", "False", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Files are placed at (700, 40), the spot the placement test showed gives no change.
    if (c.fileVisible) {
      fs::path in = WriteFile("in.kfm", std::string("object Form1: TForm\n  Left = 700\n  Top = 40\n") +
                                            c.fileVisible + "  Caption = 'Shown'\nend\n");
      ASSERT_TRUE(window_->OpenFile(in.string()));
    } else {
      window_->NewForm();
    }
    Pump();
    int hides = 0;
    // Counts hides, so the test can check that saving never takes the window off the screen.
    Form()->OnHide = [&hides](rtl::TObject*) { ++hides; };
    EXPECT_TRUE(Form()->Visible());
    EXPECT_TRUE(Form()->Showing());
    D().Select(Form());
    window_->Inspector()->SetPropertyName("Visible");
    if (c.set) {
      // The inspector shows and takes the value the user set, whatever the window's real
      // visibility.
      EXPECT_TRUE(window_->Inspector()->CommitText(c.set));
      EXPECT_EQ(window_->Inspector()->Value(), c.set);
      EXPECT_TRUE(D().IsModified());
    }
    fs::path out = dir_ / "out.kfm";
    ASSERT_TRUE(window_->SaveToFile(out.string()));
    EXPECT_TRUE(Form()->Visible());  // the window never left the screen
    EXPECT_EQ(hides, 0);
    Form()->OnHide = nullptr;
    std::string root = RootPart(ReadFile(out));
    // Visible = True is stored only when it is the form's own value. False stores no line.
    if (c.saved) {
      EXPECT_NE(root.find(c.saved), std::string::npos) << root;
    } else {
      EXPECT_EQ(root.find("Visible"), std::string::npos) << root;
    }
    // Read back, the form shows again and the inspector gives the stored value.
    ASSERT_TRUE(window_->OpenFile(out.string()));
    EXPECT_TRUE(Form()->Visible());
    D().Select(Form());
    window_->Inspector()->SetPropertyName("Visible");
    // Read back, the inspector shows True only when the file stored the line.
    EXPECT_EQ(window_->Inspector()->Value(), c.saved ? "True" : "False");
  }
}

// A form with controls hidden at run time: a banner along the top; in the panel below
// it an edit, and a panel of fixed bounds with a strip along its top.
constexpr const char* kHiddenControlsForm =
    "object Form1: TForm\n  Left = 700\n  Top = 40\n  ClientWidth = 400\n  ClientHeight = 300\n"
    "  object Banner: TDAOPanel\n    Left = 0\n    Top = 0\n    Width = 400\n"
    "    Height = 40\n    Align = alTop\n    Visible = False\n  end\n"
    "  object Rest: TDAOPanel\n    Left = 0\n    Top = 0\n    Width = 400\n    Height = 300\n    Align = alClient\n"
    "    object Side: TDAOPanel\n      Left = 200\n      Top = 20\n      Width = 160\n      Height = 120\n"
    "      object Strip: TDAOPanel\n        Left = 0\n        Top = 0\n        Width = 160\n"
    "        Height = 20\n        Align = alTop\n        Visible = False\n      end\n"
    "      object Body: TDAOPanel\n        Left = 0\n        Top = 0\n        Width = 160\n"
    "        Height = 120\n        Align = alClient\n      end\n    end\n"
    "    object DAOEdit1: TDAOEdit\n      Left = 40\n      Top = 160\n      Width = 120\n"
    "      Height = 21\n      Visible = False\n    end\n  end\nend\n";

TEST_F(DesignerWindowTest, AFormTakenForDesignLaysOutItsHiddenControls) {
  // Read as it runs, the hidden controls take no room; taken for design, every
  // container lays them out again.
  fs::path file = WriteFile("hidden.kfm", kHiddenControlsForm);
  // The form is made with no owner and read as at run time, before the designer takes it. The tops
  // are recorded while the hidden controls still take no room.
  auto* form = new TDesignedForm(nullptr);
  ui::LoadFormFile(file.string(), form);
  auto control = [form](const char* name) { return dynamic_cast<ui::TControl*>(form->FindComponent(name)); };
  ASSERT_TRUE(control("Banner") && control("Rest") && control("Side") && control("Strip") && control("Body"));
  int restTop = control("Rest")->Top();
  int bodyTop = control("Body")->Top();
  // The inspector is cleared before the designer is given a new form.
  window_->Inspector()->Clear();
  D().SetForm(form);
  EXPECT_TRUE(control("Banner")->IsDesigning());
  // Rest moves down by the hidden banner's 40 pixels, and Body by the hidden strip's 20. Side has
  // fixed bounds and stays at (200,20) with size 160 by 120.
  EXPECT_EQ(control("Rest")->Top(), restTop + 40);
  EXPECT_EQ(control("Body")->Top(), bodyTop + 20);
  EXPECT_EQ(control("Side")->BoundsRect(), ui::Bounds(200, 20, 160, 120));
  // Laid out for design, the hidden controls keep Visible false.
  EXPECT_FALSE(control("Banner")->Visible());
  EXPECT_FALSE(control("Strip")->Visible());
}

TEST_F(DesignerWindowTest, ControlsHiddenAtRunTimeCanBeSelectedAndStayHiddenInTheFile) {
  fs::path file = WriteFile("hidden.kfm", kHiddenControlsForm);
  ASSERT_TRUE(window_->OpenFile(file.string()));
  Pump();
  auto* banner = dynamic_cast<ui::TControl*>(Form()->FindComponent("Banner"));
  auto* rest = dynamic_cast<ui::TControl*>(Form()->FindComponent("Rest"));
  auto* edit = dynamic_cast<ui::TControl*>(Form()->FindComponent("DAOEdit1"));
  ASSERT_TRUE(banner && rest && edit);
  EXPECT_FALSE(banner->Visible());
  EXPECT_FALSE(edit->Visible());
  // The hidden banner holds its place at the top; the rest of the form lies below it.
  EXPECT_EQ(rest->Top(), banner->Height());
  // A click where a hidden control is selects it.
  Click(rest, {edit->Left() + 6, edit->Top() + 6});
  EXPECT_EQ(D().Selection(), edit);
  // (200, 20) in the form lies within the banner's 40-pixel strip along the top.
  Click(Form(), {200, 20});
  EXPECT_EQ(D().Selection(), banner);
  auto* side = dynamic_cast<ui::TControl*>(Form()->FindComponent("Side"));
  ASSERT_NE(side, nullptr);
  // Inside Side, y 10 lies in the 20-pixel strip, and y 80 lies in the body below it.
  Click(side, {80, 10});
  EXPECT_EQ(D().Selection(), Form()->FindComponent("Strip"));
  Click(side, {80, 80});
  EXPECT_EQ(D().Selection(), Form()->FindComponent("Body"));
  // (20, 20) in rest is clear of Side and the edit, so rest itself is selected.
  Click(rest, {20, 20});
  EXPECT_EQ(D().Selection(), rest);
  // Saved, the hidden ones stay hidden.
  fs::path out = dir_ / "hidden-out.kfm";
  ASSERT_TRUE(window_->SaveToFile(out.string()));
  std::string text = ReadFile(out);
  for (const char* name : {"Banner", "Strip", "DAOEdit1"}) {
    size_t at = text.find(std::string("object ") + name);
    ASSERT_NE(at, std::string::npos) << name;
    // The chunk runs from this object to the next "object ", or to the end for the last object. It
    // must hold Visible = False.
    size_t end = text.find("object ", at + 1);
    EXPECT_NE(text.substr(at, end - at).find("Visible = False"), std::string::npos) << text;
  }
  EXPECT_FALSE(banner->Visible());
  EXPECT_FALSE(edit->Visible());
}

TEST_F(DesignerWindowTest, CopyAndPasteMakeNewComponentsWithFreshNamesClearOfTheOriginal) {
  ui::TControl* data = Place("TDAOData", {8, 8});
  ui::TControl* edit = Place("TDAOEdit", {40, 120});
  ASSERT_TRUE(data && edit);
  ASSERT_TRUE(Enter("DataControl", "DAOData1"));
  ASSERT_TRUE(Enter("Hint", "Customer name"));
  // Presses and releases the key with Ctrl held, then pumps so the command runs before the next
  // check.
  auto ctrlKey = [](uint16_t key) {
    ui::InputRouter().Key(key, true, host::hsCtrl);
    ui::InputRouter().Key(key, false, host::hsCtrl);
    Pump();
  };
  // Ctrl+C on the designed form puts the component's form text on the clipboard.
  ui::Clipboard()->SetAsText("before");
  Form()->SetFocus();
  Pump();
  ctrlKey('C');
  std::string text = ui::Clipboard()->AsText();
  // The clipboard text starts with the selected edit's object and keeps its reference to DAOData1.
  EXPECT_EQ(text.rfind("object DAOEdit1: TDAOEdit\n", 0), 0u) << text;
  EXPECT_NE(text.find("DataControl = DAOData1"), std::string::npos) << text;
  D().SetModified(false);
  // Each paste is offset (8, 8) from the selected component and becomes the selection. So the two
  // pastes land at (48,128) and (56,136).
  ctrlKey('V');
  ctrlKey('V');
  struct Want {
    const char* name;
    int left, top;
  } wants[] = {{"DAOEdit1", 40, 120}, {"DAOEdit2", 48, 128}, {"DAOEdit3", 56, 136}};
  for (const Want& w : wants) {
    SCOPED_TRACE(w.name);
    auto* c = dynamic_cast<ui::TControl*>(Form()->FindComponent(w.name));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetClassInfo().Name(), "TDAOEdit");
    EXPECT_EQ(c->Parent(), Form());
    EXPECT_TRUE(c->IsDesigning());
    EXPECT_EQ(c->Left(), w.left);
    EXPECT_EQ(c->Top(), w.top);
    EXPECT_EQ(c->Hint(), "Customer name");
    const ui::TPropInfo* p = c->GetClassInfo().FindProperty("DataControl");
    ASSERT_NE(p, nullptr);
    // The pasted DataControl points at the same data control object as the original.
    EXPECT_EQ(p->getObject(*c), data);
  }
  EXPECT_EQ(D().Selection(), Form()->FindComponent("DAOEdit3"));
  EXPECT_TRUE(D().IsModified());
  // The list holds the form, the data control and three edits. The form owns four components.
  EXPECT_EQ(window_->ComponentList()->Items()->Count(), 5);
  EXPECT_EQ(Form()->ComponentCount(), 4);

  // Cut takes the component away; pasted again it comes back under its own name.
  ctrlKey('X');
  EXPECT_EQ(Form()->FindComponent("DAOEdit3"), nullptr);
  EXPECT_EQ(ui::Clipboard()->AsText().rfind("object DAOEdit3: TDAOEdit\n", 0), 0u);
  auto* pasteButton = dynamic_cast<ui::TControl*>(window_->FindComponent("PasteButton"));
  ASSERT_NE(pasteButton, nullptr);
  // The toolbar's paste button gives the same paste as Ctrl+V. The freed name DAOEdit3 is used
  // again, and the bounds stay as they were cut, with no offset.
  pasteButton->Click();
  auto* back = dynamic_cast<ui::TControl*>(Form()->FindComponent("DAOEdit3"));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->BoundsRect(), ui::Bounds(56, 136, edit->Width(), edit->Height()));

  // With the form selected there is nothing to copy; the clipboard keeps its text.
  D().Select(Form());
  ui::Clipboard()->SetAsText("kept");
  // With the form selected, copy and cut both return false and leave the clipboard and components
  // alone.
  EXPECT_FALSE(window_->CommandCopy());
  EXPECT_FALSE(window_->CommandCut());
  EXPECT_EQ(ui::Clipboard()->AsText(), "kept");
  EXPECT_EQ(Form()->ComponentCount(), 4);

  fs::path file = dir_ / "pasted.kfm";
  ASSERT_TRUE(window_->SaveToFile(file.string()));
  std::string saved = ReadFile(file);
  for (const char* name : {"DAOEdit1", "DAOEdit2", "DAOEdit3"})
    EXPECT_NE(saved.find(std::string("object ") + name + ": TDAOEdit"), std::string::npos) << saved;
}

TEST_F(DesignerWindowTest, APastedContainerBringsItsControlsAndGoesIntoTheSelectedContainer) {
  ASSERT_NE(PaletteButton("TDAOPanel"), nullptr);
  Click(PaletteButton("TDAOPanel"), {5, 5});
  // The panel is drawn by dragging from (20,20) to (180,120). The edit placed at (60,60) falls
  // inside it and becomes its child.
  Drag(Form(), {20, 20}, {180, 120});
  auto* panel = dynamic_cast<ui::TWinControl*>(D().Selection());
  ASSERT_NE(panel, nullptr);
  ui::TControl* inner = Place("TDAOEdit", {60, 60});  // inside the panel
  ASSERT_NE(inner, nullptr);
  ASSERT_EQ(inner->Parent(), panel);
  ui::TControl* data = Place("TDAOData", {200, 200});
  D().Select(inner);
  ASSERT_TRUE(Enter("DataControl", "DAOData1"));
  D().Select(panel);
  ASSERT_TRUE(window_->CommandCopy());
  // Pasted with the panel selected, the copy goes into the panel.
  ASSERT_TRUE(window_->CommandPaste());
  auto* copy = dynamic_cast<ui::TWinControl*>(D().Selection());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Name(), "DAOPanel2");
  EXPECT_EQ(copy->Parent(), panel);
  ASSERT_EQ(copy->ControlCount(), 1);
  ui::TControl* innerCopy = copy->Controls(0);
  // The inner edit gets a fresh name, is owned by the form like every designed component, and
  // keeps its bounds within its parent.
  EXPECT_EQ(innerCopy->Name(), "DAOEdit2");
  EXPECT_EQ(innerCopy->Owner(), Form());
  EXPECT_EQ(innerCopy->BoundsRect(), inner->BoundsRect());
  EXPECT_EQ(innerCopy->GetClassInfo().FindProperty("DataControl")->getObject(*innerCopy), data);
  // With a control that holds none selected, the copy goes beside it.
  D().Select(inner);
  ASSERT_TRUE(window_->CommandCopy());
  // The edit holds no controls, so its copy goes into the same parent, offset by two grid steps.
  ASSERT_TRUE(window_->CommandPaste());
  auto* beside = dynamic_cast<ui::TControl*>(D().Selection());
  ASSERT_NE(beside, nullptr);
  EXPECT_EQ(beside->Name(), "DAOEdit3");
  EXPECT_EQ(beside->Parent(), panel);
  EXPECT_EQ(beside->Left(), inner->Left() + 2 * kGridSize);
}

TEST_F(DesignerWindowTest, PastingTextThatIsNoComponentIsRefusedAndChangesNothing) {
  Place("TDAOEdit", {40, 40});
  struct Case {
    const char* text;
    const char* message;  // the message shown starts with it
    const char* names;    // ... and then names this
  } cases[] = {
      {"hello there", "The clipboard holds no component to paste.", ""},
      {"", "The clipboard holds no component to paste.", ""},
      {"Left = 8\n", "The clipboard holds no component to paste.", ""},
      {"object Form2: TForm\nend\n", "A form cannot be pasted onto a form.", ""},
      {"object Thing1: TNoSuchClass\nend\n", "Cannot paste the component: ", "TNoSuchClass"},
      {"object DAOEdit9: TDAOEdit\n  DataControl = Nowhere\nend\n", "Cannot paste the component: ", "Nowhere"},
      {"object DAOEdit9: TDAOEdit\n  NoSuchProperty = 1\nend\n", "Cannot paste the component: ", "NoSuchProperty"},
  };
  // The selection before the pastes, which each refused paste must leave in place.
  ui::TComponent* selected = D().Selection();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    D().SetModified(false);
    ui::Clipboard()->SetAsText(c.text);
    int boxes = ui::LastMessageBox().Count;
    ui::Application->QueueModalAnswer(ui::mrOk);
    EXPECT_FALSE(window_->CommandPaste());
    EXPECT_EQ(ui::LastMessageBox().Count, boxes + 1);
    const std::string& shown = ui::LastMessageBox().Text;
    EXPECT_EQ(shown.rfind(c.message, 0), 0u) << shown;
    // An empty names entry makes this check pass whatever the text. Those cases are checked only
    // by the message's start.
    EXPECT_NE(shown.find(c.names), std::string::npos) << shown;
    // The form still owns only the edit. A paste that failed part way left nothing behind.
    EXPECT_EQ(Form()->ComponentCount(), 1);
    EXPECT_EQ(Form()->FindComponent("DAOEdit9"), nullptr);
    EXPECT_EQ(D().Selection(), selected);
    EXPECT_FALSE(D().IsModified());
    // A refused paste leaves the clipboard text as it was set.
    EXPECT_EQ(ui::Clipboard()->AsText(), c.text);
  }
}

}  // namespace
