// TCustomComboBox and TComboBox: a one-line text with a list of choices. The styles:
// csDropDown (an edit part and a list that drops down), csSimple (an edit part over a
// list that is always shown), csDropDownList (no edit part: the chosen item is the
// text) and the owner-drawn list styles. The edit part is a TCustomEdit child; its
// read-only state is set with EM_SETREADONLY, sent to it or to the combo box (which
// passes it on; the list-only styles ignore it). The list drops down in a pop-up
// window below the box (above it near the screen's bottom), at most DropDownCount
// items high; the mouse or the keys pick an item in it. Up and Down choose the
// previous or next item in every style without dropping down, Alt+Down and F4 drop it
// down or close it, typed letters search the items in csDropDownList. Change (virtual)
// runs on every change of the text or the selection the user makes, and fires
// OnChange; setting Text or ItemIndex in code does not run it.
#pragma once

#include <memory>
#include <string>

#include "rtl/classes.h"
#include "ui/controls/custom_control.h"
#include "ui/stdctrls/list_box.h"

namespace ui {

class TCustomEdit;
class TComboEditPart;
class TComboListPart;

enum TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };
extern const TEnumInfo ComboBoxStyleInfo;

class TCustomComboBox : public TCustomControl {
  KORVANE_PUBLISHED
 public:
  explicit TCustomComboBox(TComponent* owner);
  ~TCustomComboBox() override;

  rtl::TStrings* Items() const { return items_.get(); }
  void SetItems(rtl::TStrings* value);
  int ItemIndex() const { return itemIndex_; }
  // Selects an item (its text becomes the text); -1 or a bad index selects nothing.
  void SetItemIndex(int value);
  std::string GetText() const override;
  // The edit styles show the text as it is; the list-only styles select the first
  // item equal to it (letter case ignored) or nothing.
  void SetText(const std::string& value) override;
  TComboBoxStyle Style() const { return style_; }
  void SetStyle(TComboBoxStyle value);
  int DropDownCount() const { return dropDownCount_; }
  void SetDropDownCount(int value) { dropDownCount_ = value < 1 ? 1 : value; }
  bool Sorted() const { return sorted_; }
  void SetSorted(bool value);
  int MaxLength() const { return maxLength_; }
  void SetMaxLength(int value);
  int ItemHeight() const;
  void SetItemHeight(int value);
  bool DroppedDown() const;
  void SetDroppedDown(bool value);

  // The edit part (csDropDown, csSimple), or null.
  TCustomEdit* EditPart() const;
  // The list: the drop-down list, or the always-shown list of csSimple.
  TCustomListBox* ListPart() const;
  // The box or its edit part has the focus.
  bool ComboFocused() const;

  void SetBounds(int left, int top, int width, int height) override;

  TNotifyEvent OnChange;
  TNotifyEvent OnDropDown;
  TDrawItemEvent OnDrawItem;
  TMeasureItemEvent OnMeasureItem;

 protected:
  // The user changed the text or the selection; fires OnChange.
  virtual void Change();
  virtual void DropDown();
  void Paint() override;
  void CreateParams(TCreateParams& params) override;
  void CreateWnd() override;
  void KeyDown(uint16_t& key, TShiftState shift) override;
  void KeyPress(char32_t& key) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void WMGetDlgCode(TMessage& m) override;
  void WMSetFocus(TMessage& m) override;
  void WMKillFocus(TMessage& m) override;
  void WMSize(TMessage& m) override;
  void EMSetReadOnly(TMessage& m) override;
  void CMCancelMode(TMessage& m) override;
  void CMFontChanged(TMessage& m) override;
  void CMEnabledChanged(TMessage& m) override;

 private:
  friend class TComboEditPart;
  friend class TComboListPart;
  void Layout();
  void MakeParts();
  int EditHeight() const;
  TRect ButtonRect() const;
  void ItemsChanged();
  // The user picked item index (keys, the list, the search): text, Click, Change.
  void SelectByUser(int index);
  void EditChanged();
  void CloseUp(bool accept);
  void ListChose(int index);
  bool HandleComboKey(uint16_t key, TShiftState shift);
  void SetTextQuietly(const std::string& value);

  std::unique_ptr<rtl::TStringList> items_;
  int itemIndex_ = -1;
  std::string listText_;          // the text of the list-only styles
  TComboBoxStyle style_ = csDropDown;
  int dropDownCount_ = 8;
  bool sorted_ = false;
  int maxLength_ = 0;
  int itemHeight_ = 16;
  bool itemHeightSet_ = false;
  TComboEditPart* edit_ = nullptr;  // child control, freed with the box
  TComboListPart* list_ = nullptr;  // child control (a pop-up window while dropped down)
  bool settingText_ = false;        // the box itself sets the edit part's text
  int droppedFrom_ = -1;            // the selection when the list dropped down
  TTypedSearch search_;             // typed letters (csDropDownList)
  bool editReadOnly_ = false;       // the read-only state last sent to the edit part
};

class TComboBox : public TCustomComboBox {
  KORVANE_PUBLISHED
 public:
  explicit TComboBox(TComponent* owner);
};

}  // namespace ui
