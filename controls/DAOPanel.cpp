// TDAOPanel: construction, the property table and the caption of the field-bound panel.
#include "controls/DAOPanel.h"

#include "controls/StandardProperties.h"
#include "ui/core/class_builder.h"

namespace korvane {

const ui::TClassInfo& TDAOPanel::ClassInfo() {
  // The panel keeps focus and tab properties but drops the key events; TabStop defaults to false.
  static const ui::TClassInfo info =
      ui::TClassBuilder<TDAOPanel>("TDAOPanel", &ui::TCustomPanel::ClassInfo())
          .Property("DataFieldName", &TDAOPanel::GetDataField, &TDAOPanel::SetDataField)
          .Property("DataControl", &TDAOPanel::GetDataSource, &TDAOPanel::SetDataSource)
          .With(TStandardProperties({"OnKeyDown", "OnKeyPress", "OnKeyUp"}))
          .Republish({"Align", "Alignment", "BevelInner", "BevelOuter", "BevelWidth", "BorderWidth", "BorderStyle",
                      "OnResize"})
          .Republish("Color")
          .Default(ui::clBtnFace)
          .Republish("ParentColor")
          .Default(false)
          .Republish("TabStop")
          .Default(false)
          .Build();
  return info;
}

TDAOPanel::TDAOPanel(ui::TComponent* AOwner) : ui::TCustomPanel(AOwner), binding_(*this) {
  // Display only: there is no activation handler and no write-back.
  binding_.Wire({.Activated = nullptr, .Display = [this] { DataChanged(nullptr); }, .WriteBack = nullptr});
}

TDAOPanel::~TDAOPanel() = default;

std::string TDAOPanel::GetCaptionString() const {
  // Unlike the label, this tests the link's Active state rather than whether a field is held.
  if (!binding_.Active()) return binding_.InactiveText();
  return binding_.ValueText();
}

void TDAOPanel::DataChanged(rtl::TObject*) {
  SetCaption(GetCaptionString());
  // The caption is repainted explicitly after it is set.
  Invalidate();
}

}  // namespace korvane
