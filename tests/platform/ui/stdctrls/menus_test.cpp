// Pop-up menu: shown on a right click over its control and from the keyboard; items
// chosen by mouse, arrow keys and Enter, or their accelerator; separators and
// disabled items cannot be chosen; Escape and a press outside close it. Items read
// from a form file hang under their menu.
#include <string>
#include <vector>

#include "stdctrls_fixture.h"
#include "ui/controls/panel.h"
#include "ui/core/class_registry.h"
#include "ui/stdctrls/list_box.h"
#include "ui/stdctrls/menus.h"
#include "ui/stdctrls/popup_menu_window.h"
#include "ui/streaming/reader.h"
#include "ui/streaming/writer.h"

namespace ui::testing {
namespace {

class MenusTest : public StdCtrlsTest {
 protected:
  void SetUp() override {
    StdCtrlsTest::SetUp();
    menu_ = new TPopupMenu(form_);
    for (const char* caption : {"&Edit Title", "-", "&Delete", "&Cancel"}) {
      auto* item = new TMenuItem(form_);
      item->SetCaption(caption);
      item->OnClick = [this, caption](rtl::TObject*) { chosen_.push_back(caption); };
      menu_->Items()->Add(item);
    }
    menu_->Items()->Items(0)->SetDefault(true);
    menu_->Items()->Items(2)->SetEnabled(false);
    list_ = Place<TListBox>(20, 20, 150, 100);
    list_->SetPopupMenu(menu_);
  }
  TPoint ItemCentre(int i) {
    TRect r = menu_->Window()->ItemRect(i);
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }
  TPopupMenu* menu_ = nullptr;
  TListBox* list_ = nullptr;
  std::vector<std::string> chosen_;
};

TEST_F(MenusTest, ARightClickShowsTheMenuWhereThePointerIs) {
  RightClick(list_, 30, 40);
  ASSERT_TRUE(menu_->IsShown());
  EXPECT_EQ(menu_->PopupComponent(), list_);
  EXPECT_EQ(menu_->Window()->Left(), list_->ClientToScreen({30, 40}).X);
  EXPECT_EQ(menu_->Window()->Top(), list_->ClientToScreen({30, 40}).Y);
  TPoint p = ItemCentre(3);
  Click(menu_->Window(), p.X, p.Y);
  EXPECT_FALSE(menu_->IsShown());
  EXPECT_EQ(chosen_, std::vector<std::string>{"&Cancel"});
}

TEST_F(MenusTest, SeparatorsAndDisabledItemsAreNotChosen) {
  RightClick(list_, 30, 40);
  for (int i : {1, 2}) {
    TPoint p = ItemCentre(i);
    Click(menu_->Window(), p.X, p.Y);
    EXPECT_TRUE(menu_->IsShown());
  }
  EXPECT_TRUE(chosen_.empty());
  // A press outside closes it without a choice.
  Click(form_, 400, 300);
  EXPECT_FALSE(menu_->IsShown());
  EXPECT_TRUE(chosen_.empty());
}

TEST_F(MenusTest, TheKeyboardShowsAndDrivesTheMenu) {
  list_->SetFocus();
  Key(VK_F10, host::hsShift);
  ASSERT_TRUE(menu_->IsShown());
  Key(VK_DOWN);  // Edit Title
  Key(VK_DOWN);  // past the separator and the disabled item: Cancel
  Key(VK_UP);    // back to Edit Title
  Key(VK_RETURN);
  EXPECT_FALSE(menu_->IsShown());
  EXPECT_EQ(chosen_, std::vector<std::string>{"&Edit Title"});
  EXPECT_TRUE(list_->Focused());  // the focus is back where it was
  Key(VK_APPS);
  ASSERT_TRUE(menu_->IsShown());
  Type("c");  // the accelerator
  EXPECT_EQ(chosen_.back(), "&Cancel");
  Key(VK_APPS);
  Key(VK_ESCAPE);
  EXPECT_FALSE(menu_->IsShown());
  EXPECT_EQ(chosen_.size(), 2u);
}

TEST_F(MenusTest, AutoPopupOffLeavesTheRightClickAlone) {
  menu_->SetAutoPopup(false);
  RightClick(list_, 30, 40);
  EXPECT_FALSE(menu_->IsShown());
  menu_->Popup(100, 100);  // code can still show it
  EXPECT_TRUE(menu_->IsShown());
  menu_->CloseMenu();
  EXPECT_FALSE(menu_->IsShown());
}

TEST(MenuStreamingTest, ItemsAreStoredUnderTheirMenu) {
  RegisterClasses({&TPopupMenu::ClassInfo(), &TMenuItem::ClassInfo()});
  TComponent root(nullptr);
  root.SetName("Module1");
  auto* menu = new TPopupMenu(&root);
  menu->SetName("mnuEdit");
  const char* names[] = {"idmChangeName", "N1", "Cancel1"};
  const char* captions[] = {"&Edit Title", "-", "&Cancel"};
  for (int i = 0; i < 3; ++i) {
    auto* item = new TMenuItem(&root);
    item->SetName(names[i]);
    item->SetCaption(captions[i]);
    menu->Items()->Add(item);
  }
  menu->Items()->Items(0)->SetDefault(true);
  menu->Items()->Items(2)->SetEnabled(false);
  rtl::TMemoryStream stream;
  {
    TWriter writer(stream);
    writer.WriteRootComponent(&root);
  }
  TComponent copy(nullptr);
  TReader reader(stream.Data());
  reader.ReadRootComponent(&copy);
  auto* read = dynamic_cast<TPopupMenu*>(copy.FindComponent("mnuEdit"));
  ASSERT_NE(read, nullptr);
  ASSERT_EQ(read->Items()->Count(), 3);
  EXPECT_EQ(read->Items()->Items(0)->Caption(), "&Edit Title");
  EXPECT_EQ(read->Items()->Items(0)->Name(), "idmChangeName");
  EXPECT_TRUE(read->Items()->Items(0)->Default());
  EXPECT_TRUE(read->Items()->Items(1)->IsLine());
  EXPECT_FALSE(read->Items()->Items(2)->Enabled());
  EXPECT_EQ(read->Items()->Items(2)->GetParentMenu(), read);
}

}  // namespace
}  // namespace ui::testing
