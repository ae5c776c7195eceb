// Unit DAOPanel: TDAOPanel, a panel whose caption is the value of one field of the
// current record. Display only, like the field-bound label.
#pragma once

#include <string>

#include "controls/FieldBinding.h"
#include "rtl/variant.h"
#include "ui/controls/panel.h"

namespace korvane {

class TDAOPanel : public ui::TCustomPanel {
  KORVANE_PUBLISHED
 public:
  explicit TDAOPanel(ui::TComponent* AOwner);
  ~TDAOPanel() override;

  // Published as DataFieldName and DataControl, field name first.
  const std::string& GetDataField() const { return binding_.GetDataFieldName(); }
  void SetDataField(const std::string& Value) { binding_.SetDataFieldName(Value); }
  TDAOData* GetDataSource() const { return binding_.GetDataControl(); }
  void SetDataSource(TDAOData* Value) { binding_.SetDataControl(Value); }

  rtl::Variant GetField() const { return binding_.GetField(); }
  std::string GetCaptionString() const;
  TDAOFieldDataLink& DataLink() { return binding_.Link(); }

  void DataChanged(rtl::TObject* Sender);

 private:
  TFieldBinding binding_;
};

}  // namespace korvane
