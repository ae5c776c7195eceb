// TCustomRadioGroup and TRadioGroup: a framed group with a caption and one radio
// button per line of Items, laid out in Columns. A click on a button, Space on the
// focused button, or an arrow key (which moves the focus to the previous or next
// button) chooses that button, but only when the virtual CanModify allows it; a
// choice that changes ItemIndex runs the virtual Click. Setting ItemIndex in code
// checks the button without Click. Only the checked button (or the first, while none
// is) is a tab stop, as in a dialog's radio group.
#pragma once

#include <memory>
#include <vector>

#include "rtl/classes.h"
#include "ui/controls/custom_control.h"

namespace ui {

class TGroupButton;

class TCustomRadioGroup : public TCustomControl {
  KORVANE_PUBLISHED
 public:
  explicit TCustomRadioGroup(TComponent* owner);
  ~TCustomRadioGroup() override;

  rtl::TStrings* Items() const { return items_.get(); }
  void SetItems(rtl::TStrings* value);
  // The checked button, or -1; a bad index checks none.
  int ItemIndex() const { return itemIndex_; }
  void SetItemIndex(int value);
  int Columns() const { return columns_; }
  // 1 to 16 columns.
  void SetColumns(int value);
  // The buttons, one per item (tests and derived classes reach them here).
  int ButtonCount() const { return static_cast<int>(buttons_.size()); }
  TGroupButton* Buttons(int index) const;

 protected:
  // Asked before the user's choice takes effect; the base allows it.
  virtual bool CanModify() { return true; }
  void Paint() override;
  void WMSize(TMessage& m) override;
  void CMTextChanged(TMessage& m) override;
  void CMFontChanged(TMessage& m) override;
  void CMEnabledChanged(TMessage& m) override;

 private:
  friend class TGroupButton;
  void ItemsChanged();
  void UpdateButtons();
  void ArrangeButtons();
  // The user chose button index (mouse, Space, arrows).
  void ButtonChosen(int index);
  void UpdateTabStops();

  std::unique_ptr<rtl::TStringList> items_;
  std::vector<TGroupButton*> buttons_;  // child controls, freed with the group
  int itemIndex_ = -1;
  int columns_ = 1;
  bool updating_ = false;  // the group itself checks buttons
};

// One radio button of a group.
class TGroupButton : public TCustomControl {
 public:
  TGroupButton(TCustomRadioGroup* group, int index);
  bool Checked() const { return checked_; }
  int Index() const { return index_; }

 protected:
  void Paint() override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void KeyDown(uint16_t& key, TShiftState shift) override;
  void KeyPress(char32_t& key) override;
  void WMGetDlgCode(TMessage& m) override;
  void WMSetFocus(TMessage& m) override;
  void WMKillFocus(TMessage& m) override;
  void CMDialogChar(TMessage& m) override;

 private:
  friend class TCustomRadioGroup;
  TCustomRadioGroup* group_;
  int index_;
  bool checked_ = false;
  bool pressed_ = false;
};

class TRadioGroup : public TCustomRadioGroup {
  KORVANE_PUBLISHED
 public:
  explicit TRadioGroup(TComponent* owner);
};

}  // namespace ui
