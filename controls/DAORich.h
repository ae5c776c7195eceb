// Unit DAORich: TDAORichEdit, the rich edit bound to a memo or long binary field. The
// field's bytes are the rich edit's own stream form (rich text format, or plain text
// while PlainText is on), read and written by chunks, so records written by one
// program stay readable by another. A Null field shows empty text with the default
// attributes the form gave the control.
#pragma once

#include <memory>
#include <string>

#include "controls/FieldBinding.h"
#include "rtl/variant.h"
#include "ui/text/rich_edit.h"

namespace korvane {

class TDAORichEdit : public ui::TRichEdit {
  KORVANE_PUBLISHED
 public:
  explicit TDAORichEdit(ui::TComponent* AOwner);
  ~TDAORichEdit() override;

  TDAOData* GetDataControl() const { return binding_.GetDataControl(); }
  void SetDataControl(TDAOData* Value) { binding_.SetDataControl(Value); }
  const std::string& GetDataFieldName() const { return binding_.GetDataFieldName(); }
  void SetDataFieldName(const std::string& Value) { binding_.SetDataFieldName(Value); }
  // The control's own flag; the window's state is ui::TCustomEdit::ReadOnly.
  bool GetReadOnly() const { return binding_.ReadOnly(); }
  void SetReadOnly(bool Value);

  // Loads the field into the control now (nothing while the control has no parent).
  void GetStoredData();
  // The link's Edit and its result.
  bool Edit() { return binding_.Link().Edit(); }
  rtl::Variant GetField() const { return binding_.GetField(); }
  TDAOFieldDataLink& DataLink() { return binding_.Link(); }
  // The default attributes put back whenever the control clears its text.
  const ui::TTextAttributes& SavedDefAttributes() const { return *savedDefAttributes_; }

  void ActiveChanged(rtl::TObject* Sender);
  void DataChanged(rtl::TObject* Sender);
  void UpdateData(rtl::TObject* Sender);

 protected:
  // After the form set the control up: its default attributes are the ones to keep.
  void Loaded() override;
  void Change() override;

 private:
  // Empty text in the saved default attributes.
  void ClearToDefaults();

  TFieldBinding binding_;
  std::unique_ptr<ui::TTextAttributes> savedDefAttributes_;  // a detached copy
};

}  // namespace korvane
