// TDAOLookupComboBox: the one-line lookup control. It shows the text field of the
// list record whose key is selected, with a drop-down button at its right edge.
// Dropping it down shows a TDAOPopupDataList, a lookup list box in a borderless
// pop-up window below the box (above it near the screen's bottom), attached while
// shown to the same data control and list data control; the record the list ends on
// becomes the selection when the list closes with acceptance. Up and Down change the
// selection without dropping down; typed characters search the list by its text.
#pragma once

#include "lookup/DAOLookupListBox.h"
#include "ui/core/type_info.h"

namespace korvane {

enum TDAODropDownAlign { daLeft, daRight, daCenter };
const ui::TEnumInfo& TDAODropDownAlignInfo();

class TDAOLookupComboBox;

class TDAOPopupDataList : public TDAOLookupListBox {
  KORVANE_PUBLISHED
 public:
  explicit TDAOPopupDataList(ui::TComponent* AOwner);

 protected:
  void CreateParams(ui::TCreateParams& Params) override;
  // Clicking the list leaves the focus on the combo box.
  void WMMouseActivate(ui::TMessage& Message) override;
};

class TDAOLookupComboBox : public TDAOLookupControl {
  KORVANE_PUBLISHED
 public:
  explicit TDAOLookupComboBox(ui::TComponent* AOwner);
  ~TDAOLookupComboBox() override;

  // The height is always text height + border size + 4.
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

  // --- Published ---
  TDAODropDownAlign GetDropDownAlign() const { return dropDownAlign_; }
  void SetDropDownAlign(TDAODropDownAlign Value) { dropDownAlign_ = Value; }
  int GetDropDownRows() const { return dropDownRows_; }
  void SetDropDownRows(int Value) { dropDownRows_ = Value; }
  int GetDropDownWidth() const { return dropDownWidth_; }
  void SetDropDownWidth(int Value) { dropDownWidth_ = Value; }
  ui::TNotifyEvent OnDropDown;
  ui::TNotifyEvent OnCloseUp;

  // --- Operations ---
  // Shows the list under (or above) the box; nothing when dropped or the list is not
  // active.
  void DropDown();
  // Hides the list; with Accept (and CanModify) the key the list ended on is selected.
  void CloseUp(bool Accept);

  // --- State ---
  TDAOPopupDataList* GetPopupList() const { return popupList_; }
  const std::string& GetDisplayText() const { return displayText_; }
  bool GetDropped() const { return dropped_; }
  bool GetButtonPressed() const { return buttonPressed_; }
  bool GetButtonTracking() const { return buttonTracking_; }
  int GetDropButtonWidth() const { return dropButtonWidth_; }

 protected:
  void CreateParams(ui::TCreateParams& Params) override;
  void Paint() override;
  void KeyValueChanged() override;
  void ListLinkActiveChanged() override;
  void KeyDown(uint16_t& Key, ui::TShiftState Shift) override;
  void KeyPress(char32_t& Key) override;
  void MouseDown(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) override;
  void MouseMove(ui::TShiftState Shift, int X, int Y) override;
  void MouseUp(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) override;
  void CMCancelMode(ui::TMessage& Message) override;
  void CMCtl3DChanged(ui::TMessage& Message) override;
  void CMFontChanged(ui::TMessage& Message) override;
  void CMGetDataLink(ui::TMessage& Message) override;
  void WMCancelMode(ui::TMessage& Message) override;
  // While dropped, Enter and Escape are the list's: they close it.
  void WMGetDlgCode(ui::TMessage& Message) override;
  void WMKillFocus(ui::TMessage& Message) override;

 private:
  // The list's OnMouseUp: a left release inside the list accepts, elsewhere cancels.
  void PopupMouseUp(rtl::TObject* Sender, ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y);
  void TrackDropButton(int X, int Y);
  void EndButtonTracking();

  TDAOPopupDataList* popupList_ = nullptr;  // owned (as component) by the combo box
  int dropButtonWidth_ = 0;
  std::string displayText_;
  int dropDownRows_ = 7;
  int dropDownWidth_ = 0;  // 0: the combo box's width
  TDAODropDownAlign dropDownAlign_ = daLeft;
  bool dropped_ = false;
  bool buttonPressed_ = false;
  bool buttonTracking_ = false;
};

}  // namespace korvane
