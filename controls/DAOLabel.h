// Unit DAOLabel: TDAOLabel, a label whose caption is the value of one field of the
// current record. Display only: no edit, no write-back, no ReadOnly, no placeholders
// (a memo field shows its whole text); an ampersand in the value shows as it is.
#pragma once

#include <string>

#include "controls/FieldBinding.h"
#include "rtl/variant.h"
#include "ui/stdctrls/label.h"

namespace korvane {

class TDAOLabel : public ui::TCustomLabel {
  KORVANE_PUBLISHED
 public:
  explicit TDAOLabel(ui::TComponent* AOwner);
  ~TDAOLabel() override;

  // The published names are DataFieldName and DataControl; field name first, so a
  // stored form sets it before the data control.
  const std::string& GetDataField() const { return binding_.GetDataFieldName(); }
  void SetDataField(const std::string& Value) { binding_.SetDataFieldName(Value); }
  TDAOData* GetDataSource() const { return binding_.GetDataControl(); }
  void SetDataSource(TDAOData* Value) { binding_.SetDataControl(Value); }

  rtl::Variant GetField() const { return binding_.GetField(); }
  // The caption the current state calls for.
  std::string GetCaptionString() const;
  TDAOFieldDataLink& DataLink() { return binding_.Link(); }

  void DataChanged(rtl::TObject* Sender);

 private:
  TFieldBinding binding_;
};

}  // namespace korvane
