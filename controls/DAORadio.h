// Unit DAORadio: TDAORadioGroup, a radio group bound to one field. The button whose
// value equals the field's text (exactly) is selected; choosing a button stores its
// value, which is written when the data control saves. A button's value is its entry
// in Values when that is present and not empty, else its caption in Items.
#pragma once

#include <memory>
#include <string>

#include "controls/FieldBinding.h"
#include "rtl/classes.h"
#include "rtl/variant.h"
#include "ui/stdctrls/radio_group.h"

namespace korvane {

class TDAORadioGroup : public ui::TCustomRadioGroup {
  KORVANE_PUBLISHED
 public:
  explicit TDAORadioGroup(ui::TComponent* AOwner);
  // Destroys the link, then the values list.
  ~TDAORadioGroup() override;

  TDAOData* GetDataControl() const { return binding_.GetDataControl(); }
  void SetDataControl(TDAOData* Value) { binding_.SetDataControl(Value); }
  const std::string& GetDataFieldName() const { return binding_.GetDataFieldName(); }
  void SetDataFieldName(const std::string& Value) { binding_.SetDataFieldName(Value); }
  bool GetReadOnly() const { return binding_.ReadOnly(); }
  void SetReadOnly(bool Value) { binding_.SetReadOnly(Value); }
  rtl::TStrings* GetItems() const { return Items(); }
  // Assigns the captions, re-matches the selection to the value, then redisplays.
  void SetItems(rtl::TStrings* Value);
  rtl::TStrings* GetValues() const { return values_.get(); }
  // Assigns the button values, re-matches the selection, then redisplays.
  void SetValues(rtl::TStrings* Value);

  // The value last set: the field's text or the chosen button's value.
  const std::string& GetValue() const { return value_; }
  // Selects the first button whose value equals V (none when no button matches),
  // stores V and fires OnChange; nothing when V is the stored value.
  void SetValue(const std::string& V);
  // The value of button Index (see the unit comment).
  std::string GetButtonValue(int Index) const;
  rtl::Variant GetField() const { return binding_.GetField(); }
  TDAOFieldDataLink& DataLink() { return binding_.Link(); }

  void ActiveChanged(rtl::TObject* Sender);
  void DataChanged(rtl::TObject* Sender);
  void UpdateData(rtl::TObject* Sender);

  ui::TNotifyEvent OnChange;

 protected:
  virtual void Change();
  // The base group asks before the user's choice: not while ReadOnly.
  bool CanModify() override { return !binding_.ReadOnly(); }
  // The user chose a button: an edit start and the button's value.
  void Click() override;

 private:
  std::string FieldText() const { return binding_.ValueText(); }
  // Selects the first button whose value equals V, or none.
  void SelectButtonOf(const std::string& V);

  TFieldBinding binding_;
  std::string value_;                        // the value last set
  std::unique_ptr<rtl::TStringList> values_; // button values by index
};

}  // namespace korvane
