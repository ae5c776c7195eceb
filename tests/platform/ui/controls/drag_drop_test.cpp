// Drag and drop: the threshold, DragOver answers, dropping, cancelling.
#include <string>
#include <vector>

#include "headless_fixture.h"
#include "ui/controls/form.h"
#include "ui/controls/panel.h"

namespace ui::testing {
namespace {

// Fixture with a draggable source panel at x 10..110 and a target panel at x 200..300. Every
// handler appends to log_, so each test can compare the exact order of events.
class DragDropTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    form_ = Application->CreateForm<TForm>();
    form_->SetBounds(0, 0, 400, 200);
    source_ = new TPanel(form_);
    source_->SetBounds(10, 10, 100, 100);
    source_->SetParent(form_);
    // With dmAutomatic a left press on the source starts a drag by itself once the pointer has
    // moved far enough, as the first test checks.
    source_->SetDragMode(dmAutomatic);
    source_->OnStartDrag = [this](rtl::TObject*, rtl::TObject*&) { log_.push_back("start"); };
    source_->OnEndDrag = [this](rtl::TObject*, rtl::TObject* target, int x, int y) {
      // Logs whether the drag ended on target_, on some other control, or with a null target
      // ("none").
      log_.push_back(std::string("end ") + (target == target_ ? "target" : target ? "other" : "none"));
    };
    source_->OnClick = [this](rtl::TObject*) { log_.push_back("click"); };
    target_ = new TPanel(form_);
    target_->SetBounds(200, 10, 100, 100);
    target_->SetParent(form_);
    // The target accepts only drags that come from source_. "enter" is logged only for
    // dsDragEnter, so further DragOver calls while the pointer moves over the target add nothing.
    target_->OnDragOver = [this](rtl::TObject*, rtl::TObject* src, int, int, TDragState st, bool& accept) {
      accept = src == source_;
      if (st == dsDragEnter) log_.push_back("enter");
    };
    target_->OnDragDrop = [this](rtl::TObject*, rtl::TObject* src, int x, int y) {
      log_.push_back("drop " + std::to_string(x) + "," + std::to_string(y));
    };
    form_->Show();
  }
  TForm* form_ = nullptr;
  TPanel* source_ = nullptr;
  TPanel* target_ = nullptr;
  std::vector<std::string> log_;
};

// A move from (50,50) to (52,51) stays below the threshold and is still a click. The move to
// (60,50), 10 pixels away, starts the drag. The drop reports (20,30) in the target's own client
// coordinates, and capture is released when the drag ends.
TEST_F(DragDropTest, DragPastTheThresholdAndDrop) {
  Down(source_, 50, 50);
  Move(source_, 52, 51);  // below the threshold: still a click in the making
  EXPECT_FALSE(source_->Dragging());
  EXPECT_TRUE(log_.empty());
  Move(source_, 60, 50);
  EXPECT_TRUE(source_->Dragging());
  Move(target_, 20, 30);
  Up(target_, 20, 30);
  EXPECT_EQ(log_, (std::vector<std::string>{"start", "enter", "drop 20,30", "end target"}));
  EXPECT_FALSE(source_->Dragging());
  EXPECT_FALSE(source_->MouseCapture());
}

// Form point (150,150) is below both panels, which end at y 110. No control accepts there, so the
// drag ends with a null target and no drop.
TEST_F(DragDropTest, ReleaseWhereNothingAcceptsEndsWithoutTarget) {
  Down(source_, 50, 50);
  Move(form_, 150, 150);
  Up(form_, 150, 150);
  EXPECT_EQ(log_, (std::vector<std::string>{"start", "end none"}));
}

// Escape ends the drag while it is over the target. The later release therefore drops nothing, and
// the end event reports no target.
TEST_F(DragDropTest, EscapeCancels) {
  Down(source_, 50, 50);
  Move(target_, 20, 30);
  Key(VK_ESCAPE);
  EXPECT_FALSE(source_->Dragging());
  Up(target_, 20, 30);
  EXPECT_EQ(log_, (std::vector<std::string>{"start", "enter", "end none"}));
}

// A press and release at one point never passes the threshold, so only the click fires and no drag
// starts.
TEST_F(DragDropTest, ClickWithoutMovingStillClicks) {
  Click(source_, 50, 50);
  EXPECT_EQ(log_, (std::vector<std::string>{"click"}));
}

// BeginDrag(true) inside the mouse-down handler starts the drag at once, with no threshold. A
// one-pixel move onto the target is therefore enough to drop.
TEST_F(DragDropTest, ManualBeginDragWithImmediateStart) {
  source_->SetDragMode(dmManual);
  source_->OnMouseDown = [this](rtl::TObject*, TMouseButton, TShiftState, int, int) { source_->BeginDrag(true); };
  Down(source_, 5, 5);
  EXPECT_TRUE(source_->Dragging());
  Move(target_, 1, 2);
  Up(target_, 1, 2);
  EXPECT_EQ(log_, (std::vector<std::string>{"start", "enter", "drop 1,2", "end target"}));
}

// Once the source is deleted mid-drag, later moves and the release give no enter, drop or end
// event. The log keeps only "start".
TEST_F(DragDropTest, DestroyedSourceEndsTheDragQuietly) {
  Down(source_, 50, 50);
  Move(source_, 70, 50);
  delete source_;
  source_ = nullptr;
  Move(target_, 5, 5);
  Up(target_, 5, 5);
  EXPECT_EQ(log_, (std::vector<std::string>{"start"}));
}

}  // namespace
}  // namespace ui::testing
