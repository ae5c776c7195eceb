// Alignment of children inside windows and panels.
#include "headless_fixture.h"
#include "ui/controls/bevel.h"
#include "ui/controls/form.h"
#include "ui/controls/panel.h"

namespace ui::testing {
namespace {

// bsNone makes the client area the full 200x100. Top takes rows 0..20, bottom rows 90..100, left
// columns 0..30 between them, and client the rest. Each panel keeps its given size only along its
// aligned axis.
TEST_F(HeadlessTest, AlignedChildrenShareTheClientArea) {
  auto* form = Application->CreateForm<TForm>();
  form->SetBorderStyle(bsNone);
  form->SetBounds(0, 0, 200, 100);
  auto make = [&](TAlign align, int w, int h) {
    auto* p = new TPanel(form);
    p->SetBounds(0, 0, w, h);
    p->SetParent(form);
    p->SetAlign(align);
    return p;
  };
  TPanel* top = make(alTop, 10, 20);
  TPanel* bottom = make(alBottom, 10, 10);
  TPanel* left = make(alLeft, 30, 10);
  TPanel* client = make(alClient, 10, 10);
  EXPECT_EQ(top->BoundsRect(), (TRect{0, 0, 200, 20}));
  EXPECT_EQ(bottom->BoundsRect(), (TRect{0, 90, 200, 100}));
  EXPECT_EQ(left->BoundsRect(), (TRect{0, 20, 30, 90}));
  EXPECT_EQ(client->BoundsRect(), (TRect{30, 20, 200, 90}));
  // After the resize, the client panel spans x 30..300 and y 20..140.
  form->SetBounds(0, 0, 300, 150);  // resizing lays them out again
  EXPECT_EQ(client->BoundsRect(), (TRect{30, 20, 300, 140}));
  // Hiding the top panel gives its rows back, so the left panel starts at y 0.
  top->SetVisible(false);
  EXPECT_EQ(left->BoundsRect(), (TRect{0, 0, 30, 140}));
}

// The lowered inner bevel and the 3-pixel border width together inset the alClient child by 5 on
// every side of the 100x60 panel.
TEST_F(HeadlessTest, PanelAlignsInsideItsBevelsAndBorder) {
  TPanel panel(nullptr);
  panel.SetBounds(0, 0, 100, 60);
  panel.SetBevelInner(bvLowered);
  panel.SetBorderWidth(3);
  auto* child = new TBevel(&panel);
  child->SetParent(&panel);
  child->SetAlign(alClient);
  EXPECT_EQ(child->BoundsRect(), (TRect{5, 5, 95, 55}));
}

// Inner follows outer's font by default and its colour once ParentColor is set. Giving inner a
// font height of its own clears ParentFont, so outer's later font change no longer reaches it.
TEST_F(HeadlessTest, ParentFontAndColorFlowDown) {
  TPanel outer(nullptr);
  auto* inner = new TPanel(&outer);
  inner->SetParent(&outer);
  inner->SetParentColor(true);
  outer.Font()->SetName("Arial");
  outer.SetColor(clRed);
  EXPECT_EQ(inner->Font()->GetName(), "Arial");
  EXPECT_TRUE(inner->ParentFont());
  EXPECT_EQ(inner->Color(), clRed);
  inner->Font()->SetHeight(-20);  // its own font now
  EXPECT_FALSE(inner->ParentFont());
  outer.Font()->SetName("Courier New");
  EXPECT_EQ(inner->Font()->GetName(), "Arial");
}

}  // namespace
}  // namespace ui::testing
