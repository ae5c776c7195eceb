// Combo box: keyboard selection in every style, the drop-down list chosen by keyboard
// and mouse, closing without a choice, the edit part and its read-only state, and
// changes made in code that do not run Change.
#include <string>
#include <vector>

#include "stdctrls_fixture.h"
#include "ui/controls/screen.h"
#include "ui/stdctrls/combo_box.h"
#include "ui/text/custom_edit.h"

namespace ui::testing {
namespace {

class ComboBoxTest : public StdCtrlsTest {
 protected:
  TComboBox* MakeCombo(TComboBoxStyle style, int top = 20) {
    auto* combo = Place<TComboBox>(20, top, 150, 0);
    combo->SetStyle(style);
    for (const char* s : {"Red", "Green", "Blue", "Black", "White"}) combo->Items()->Add(s);
    combo->OnChange = [this, combo](rtl::TObject*) { changes_.push_back(combo->GetText()); };
    combo->OnClick = [this](rtl::TObject*) { ++clicks_; };
    ProcessPendingMessages();
    return combo;
  }
  // A point on item i of the dropped-down list, in the list's client coordinates.
  static TPoint ItemPoint(TComboBox* combo, int i) {
    return {10, combo->ListPart()->ItemRect(i).Top + 2};
  }
  std::vector<std::string> changes_;
  int clicks_ = 0;
};

TEST_F(ComboBoxTest, ArrowKeysChooseItemsInEveryStyle) {
  for (TComboBoxStyle style : {csDropDownList, csDropDown, csSimple}) {
    changes_.clear();
    clicks_ = 0;
    TComboBox* combo = MakeCombo(style, style == csSimple ? 200 : 20);
    if (style == csSimple) combo->SetHeight(120);
    combo->SetFocus();
    Key(VK_DOWN);
    Key(VK_DOWN);
    Key(VK_UP);
    EXPECT_EQ(combo->ItemIndex(), 0) << style;
    EXPECT_EQ(combo->GetText(), "Red") << style;
    EXPECT_EQ(changes_, (std::vector<std::string>{"Red", "Green", "Red"})) << style;
    EXPECT_EQ(clicks_, 3) << style;
    EXPECT_FALSE(combo->DroppedDown());
    delete combo;
  }
}

TEST_F(ComboBoxTest, TheDropDownListIsChosenByKeyboard) {
  TComboBox* combo = MakeCombo(csDropDownList);
  combo->SetFocus();
  Key(VK_DOWN, host::hsAlt);
  ASSERT_TRUE(combo->DroppedDown());
  Key(VK_DOWN);
  Key(VK_DOWN);
  EXPECT_EQ(combo->ListPart()->ItemIndex(), 1);
  Key(VK_RETURN);
  EXPECT_FALSE(combo->DroppedDown());
  EXPECT_EQ(combo->GetText(), "Green");
  // F4 drops it down; Escape closes it.
  Key(VK_F4);
  EXPECT_TRUE(combo->DroppedDown());
  Key(VK_ESCAPE);
  EXPECT_FALSE(combo->DroppedDown());
  EXPECT_EQ(combo->GetText(), "Green");
  // Typed letters search the items.
  Type("w");
  EXPECT_EQ(combo->GetText(), "White");
  AdvanceTime(1500);
  Type("b");
  EXPECT_EQ(combo->GetText(), "Blue");
  Type("b");
  EXPECT_EQ(combo->GetText(), "Black");
}

TEST_F(ComboBoxTest, TheDropDownListIsChosenByMouse) {
  TComboBox* combo = MakeCombo(csDropDownList);
  int dropped = 0;
  combo->OnDropDown = [&](rtl::TObject*) { ++dropped; };
  Click(combo, 20, 5);
  ASSERT_TRUE(combo->DroppedDown());
  EXPECT_EQ(dropped, 1);
  TCustomListBox* list = combo->ListPart();
  // Below the box, as wide as the box.
  TPoint listTop = list->ClientToScreen({0, 0});
  EXPECT_GE(listTop.Y, combo->ClientToScreen({0, combo->ClientHeight()}).Y);
  EXPECT_EQ(list->Width(), combo->Width());
  Click(list, ItemPoint(combo, 2).X, ItemPoint(combo, 2).Y);
  EXPECT_FALSE(combo->DroppedDown());
  EXPECT_EQ(combo->GetText(), "Blue");
  EXPECT_EQ(changes_, std::vector<std::string>{"Blue"});
  // A press elsewhere closes it without a choice.
  Click(combo, 20, 5);
  ASSERT_TRUE(combo->DroppedDown());
  Click(form_, 400, 300);
  EXPECT_FALSE(combo->DroppedDown());
  EXPECT_EQ(combo->GetText(), "Blue");
  EXPECT_EQ(changes_.size(), 1u);
}

TEST_F(ComboBoxTest, TheListHoldsAtMostDropDownCountRowsAndOpensUpwardsNearTheBottom) {
  TComboBox* combo = MakeCombo(csDropDownList);
  combo->SetDropDownCount(3);
  combo->SetDroppedDown(true);
  int rows = combo->ListPart()->ClientHeight() / combo->ListPart()->ItemHeight();
  EXPECT_EQ(rows, 3);
  combo->SetDroppedDown(false);
  // The form moved so the box sits near the screen's bottom.
  form_->SetTop(Screen->Height() - 80);
  combo->SetDroppedDown(true);
  EXPECT_LE(combo->ListPart()->Top() + combo->ListPart()->Height(), combo->ClientToScreen({0, 0}).Y);
}

TEST_F(ComboBoxTest, TheEditPartTakesTextAndItsReadOnlyState) {
  TComboBox* combo = MakeCombo(csDropDown);
  ASSERT_NE(combo->EditPart(), nullptr);
  combo->SetFocus();
  EXPECT_TRUE(combo->EditPart()->Focused());
  Type("Gre");
  EXPECT_EQ(combo->GetText(), "Gre");
  EXPECT_EQ(combo->ItemIndex(), -1);
  Type("en");
  EXPECT_EQ(combo->ItemIndex(), 1);  // the text names an item exactly
  EXPECT_EQ(changes_, (std::vector<std::string>{"G", "Gr", "Gre", "Gree", "Green"}));
  // Read-only through the edit window's message, sent to the box.
  changes_.clear();
  combo->Perform(EM_SETREADONLY, 1, 0);
  EXPECT_TRUE(combo->EditPart()->ReadOnly());
  Type("x");
  EXPECT_EQ(combo->GetText(), "Green");
  EXPECT_TRUE(changes_.empty());
  combo->EditPart()->Perform(EM_SETREADONLY, 0, 0);
  Type("x");
  EXPECT_EQ(combo->GetText(), "Greenx");
  // The list-only styles have no edit part: the message does nothing there.
  combo->SetStyle(csDropDownList);
  EXPECT_EQ(combo->EditPart(), nullptr);
  EXPECT_EQ(combo->Perform(EM_SETREADONLY, 1, 0), 0);
}

TEST_F(ComboBoxTest, ChangesInCodeDoNotRunChange) {
  TComboBox* combo = MakeCombo(csDropDown);
  combo->SetItemIndex(2);
  EXPECT_EQ(combo->GetText(), "Blue");
  combo->SetText("Purple");
  EXPECT_EQ(combo->ItemIndex(), -1);
  combo->SetItemIndex(9);
  EXPECT_EQ(combo->ItemIndex(), -1);
  EXPECT_EQ(combo->GetText(), "");
  TComboBox* list = MakeCombo(csDropDownList, 60);
  list->SetText("white");  // letter case ignored in the list-only styles
  EXPECT_EQ(list->ItemIndex(), 4);
  EXPECT_EQ(list->GetText(), "White");
  list->SetText("Purple");
  EXPECT_EQ(list->ItemIndex(), -1);
  EXPECT_TRUE(changes_.empty());
  EXPECT_EQ(clicks_, 0);
}

TEST_F(ComboBoxTest, TheSimpleStyleShowsItsListAlways) {
  TComboBox* combo = MakeCombo(csSimple);
  combo->SetHeight(120);
  ProcessPendingMessages();
  TCustomListBox* list = combo->ListPart();
  ASSERT_TRUE(list->Visible());
  EXPECT_EQ(combo->Height(), 120);
  Click(list, 10, list->ItemRect(3).Top + 2);
  EXPECT_EQ(combo->GetText(), "Black");
  EXPECT_EQ(changes_, std::vector<std::string>{"Black"});
}

}  // namespace
}  // namespace ui::testing
