// Unit DAOMemo: TDAOMemo, the multi-line edit bound to one field. It is the edit box
// of DAOEdit in a multi-line window, except that a memo field shows and edits its
// text: only long binary and GUID fields get a placeholder, forced read-only and the
// discarding key filter.
#pragma once

#include <string>

#include "controls/FieldBinding.h"
#include "rtl/variant.h"
#include "ui/text/custom_memo.h"

namespace korvane {

class TDAOMemo : public ui::TCustomMemo {
  KORVANE_PUBLISHED
 public:
  explicit TDAOMemo(ui::TComponent* AOwner);
  ~TDAOMemo() override;

  TDAOData* GetDataControl() const { return binding_.GetDataControl(); }
  void SetDataControl(TDAOData* Value) { binding_.SetDataControl(Value); }
  const std::string& GetDataFieldName() const { return binding_.GetDataFieldName(); }
  void SetDataFieldName(const std::string& Value) { binding_.SetDataFieldName(Value); }
  // The control's own flag; the window's state is ui::TCustomEdit::ReadOnly.
  bool GetReadOnly() const { return binding_.ReadOnly(); }
  void SetReadOnly(bool Value) { binding_.SetReadOnly(Value); }

  rtl::Variant GetField() const { return binding_.GetField(); }
  std::string GetTextString() const { return binding_.TextString(); }
  int GetFieldType() const { return binding_.FieldType(); }
  TDAOFieldDataLink& DataLink() { return binding_.Link(); }

  void ActiveChanged(rtl::TObject*) { binding_.ActiveChanged(); }
  void DataChanged(rtl::TObject*) { binding_.DataChanged(); }
  void UpdateData(rtl::TObject*) { binding_.UpdateData(); }

 protected:
  void Change() override;
  void WMChar(ui::TMessage& Message) override;

 private:
  TTextFieldBinding binding_;
};

}  // namespace korvane
