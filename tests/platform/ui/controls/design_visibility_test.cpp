// Controls hidden at run time (Visible = False) still show in a designer, where the
// user must see them to select and edit them, without their Visible changing.
#include <memory>
#include <vector>

#include "headless_fixture.h"
#include "ui/controls/custom_control.h"
#include "ui/controls/form.h"
#include "ui/controls/panel.h"
#include "ui/controls/window_internal.h"
#include "ui/graphics/canvas.h"

namespace ui {
namespace {

// A graphic control that fills its area with its colour.
class TSwatch : public TGraphicControl {
 public:
  explicit TSwatch(TComponent* owner) : TGraphicControl(owner) {}

 protected:
  void Paint() override {
    Canvas()->GetBrush().SetColor(Color());
    Canvas()->FillRect(GetClientRect());
  }
};

class DesignVisibilityTest : public testing::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    form_ = std::make_unique<TForm>(nullptr);
    form_->SetBorderStyle(bsNone);
    form_->SetBounds(0, 0, 200, 150);
    form_->SetColor(clWhite);
    top_ = AddPanel(clRed, alTop, 20);
    hidden_ = AddPanel(clBlue, alTop, 30);
    hidden_->SetVisible(false);
    swatch_ = new TSwatch(form_.get());
    swatch_->SetBounds(120, 100, 30, 20);
    swatch_->SetColor(clLime);
    swatch_->SetVisible(false);
    swatch_->SetParent(form_.get());
    never_ = new TSwatch(form_.get());
    never_->SetBounds(160, 100, 30, 20);
    never_->SetColor(clYellow);
    never_->SetVisible(false);
    never_->SetControlStyle(never_->ControlStyle() + TControlStyle{csNoDesignVisible});
    never_->SetParent(form_.get());
  }
  void TearDown() override {
    form_.reset();
    HeadlessTest::TearDown();
  }
  TPanel* AddPanel(TColor color, TAlign align, int height) {
    auto* p = new TPanel(form_.get());
    p->SetHeight(height);
    p->SetAlign(align);
    p->SetColor(color);
    p->SetBevelOuter(bvNone);
    p->SetParent(form_.get());
    return p;
  }
  // Switching the form's mode is all it takes: the form lays out and paints again.
  void Design(bool on) { form_->SetDesigning(on); }
  TColor PixelAt(int x, int y) {
    form_->Show();
    ProcessPendingMessages();
    TCanvas c(form_->WindowHandle()->HostWindow()->Surface());
    return c.GetPixel(x, y);
  }

  std::unique_ptr<TForm> form_;
  TPanel* top_ = nullptr;
  TPanel* hidden_ = nullptr;
  TSwatch* swatch_ = nullptr;
  TSwatch* never_ = nullptr;
};

TEST_F(DesignVisibilityTest, HiddenControlsShowAndTakeTheirPlaceOnlyWhileDesigning) {
  struct TProbe {
    int x, y;
    TColor running, designing;
  };
  const std::vector<TProbe> probes = {
      {10, 10, clRed, clRed},      // the visible panel on top
      {10, 30, clWhite, clBlue},   // the hidden panel under it
      {130, 110, clWhite, clLime}, // the hidden graphic control
      {170, 110, clWhite, clWhite} // the class that stays out of designers
  };
  for (const TProbe& p : probes) EXPECT_EQ(PixelAt(p.x, p.y), ColorToRGB(p.running)) << p.x << "," << p.y;
  EXPECT_FALSE(hidden_->Showing());

  Design(true);
  for (const TProbe& p : probes) EXPECT_EQ(PixelAt(p.x, p.y), ColorToRGB(p.designing)) << p.x << "," << p.y;
  EXPECT_EQ(hidden_->Top(), 20);  // aligned below the top panel, as it will be when shown
  EXPECT_TRUE(hidden_->Showing());
  EXPECT_FALSE(hidden_->Visible());
  EXPECT_FALSE(swatch_->Visible());

  Design(false);
  for (const TProbe& p : probes) EXPECT_EQ(PixelAt(p.x, p.y), ColorToRGB(p.running)) << p.x << "," << p.y;
}

TEST_F(DesignVisibilityTest, AHiddenControlSwitchedAloneShowsAndLeavesAgain) {
  EXPECT_EQ(PixelAt(10, 30), ColorToRGB(clWhite));
  hidden_->HandleNeeded();
  hidden_->SetDesigning(true);
  EXPECT_EQ(PixelAt(10, 30), ColorToRGB(clBlue));
  EXPECT_EQ(hidden_->Top(), 20);
  EXPECT_NE(hidden_->WindowHandle()->Style() & WS_VISIBLE, 0u);  // its window shows too
  hidden_->SetDesigning(false);
  EXPECT_EQ(PixelAt(10, 30), ColorToRGB(clWhite));
  EXPECT_EQ(hidden_->WindowHandle()->Style() & WS_VISIBLE, 0u);
}

TEST_F(DesignVisibilityTest, ADesignerReachesHiddenAndDisabledControls) {
  auto* disabled = new TSwatch(form_.get());
  disabled->SetBounds(10, 100, 30, 20);
  disabled->SetEnabled(false);
  disabled->SetParent(form_.get());
  auto* disabledPanel = AddPanel(clGray, alBottom, 10);
  disabledPanel->SetEnabled(false);
  form_->Show();
  ProcessPendingMessages();
  TForm* form = form_.get();
  // What the mouse reaches at a point of the form: at run time the form itself.
  struct TCase {
    TPoint at;
    TControl* designing;
  };
  const std::vector<TCase> cases = {
      {{130, 110}, swatch_},         // hidden graphic control
      {{170, 110}, form},            // a class that stays out of designers
      {{20, 110}, disabled},         // disabled graphic control
      {{10, 30}, hidden_},           // hidden panel
      {{10, 145}, disabledPanel},    // disabled panel
  };
  for (const TCase& k : cases)
    EXPECT_EQ(InputRouter().ControlAtScreen(form->ClientToScreen(k.at)), form) << k.at.X << "," << k.at.Y;
  Design(true);
  ProcessPendingMessages();
  for (const TCase& k : cases)
    EXPECT_EQ(InputRouter().ControlAtScreen(form->ClientToScreen(k.at)), k.designing) << k.at.X << "," << k.at.Y;
}

}  // namespace
}  // namespace ui
