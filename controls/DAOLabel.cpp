// TDAOLabel: construction, the property table and the caption of the field-bound label.
#include "controls/DAOLabel.h"

#include "controls/StandardProperties.h"
#include "ui/core/class_builder.h"

namespace korvane {

const ui::TClassInfo& TDAOLabel::ClassInfo() {
  // The label publishes only DataFieldName and DataControl from the binding, not ReadOnly, and
  // drops the focus and keyboard properties listed.
  static const ui::TClassInfo info =
      ui::TClassBuilder<TDAOLabel>("TDAOLabel", &ui::TCustomLabel::ClassInfo())
          .Property("DataFieldName", &TDAOLabel::GetDataField, &TDAOLabel::SetDataField)
          .Property("DataControl", &TDAOLabel::GetDataSource, &TDAOLabel::SetDataSource)
          // A graphic control: no window, so no focus, tab order or keys.
          .With(TStandardProperties({"Ctl3D", "ParentCtl3D", "TabOrder", "TabStop", "OnEnter", "OnExit", "OnKeyDown",
                                     "OnKeyPress", "OnKeyUp"}))
          .Republish({"Align", "Alignment", "Transparent"})
          .Republish("AutoSize")
          .Default(false)
          .Republish("Color")
          .Default(ui::clWindow)
          .Republish("ParentColor")
          .Default(true)
          .Build();
  return info;
}

TDAOLabel::TDAOLabel(ui::TComponent* AOwner) : ui::TCustomLabel(AOwner), binding_(*this) {
  SetAutoSize(false);
  SetShowAccelChar(false);
  // Only the display hook is wired: the label starts no edit, writes nothing back and has no
  // activation handling of its own.
  binding_.Wire({.Activated = nullptr, .Display = [this] { DataChanged(nullptr); }, .WriteBack = nullptr});
}

TDAOLabel::~TDAOLabel() = default;

std::string TDAOLabel::GetCaptionString() const {
  // A missing field, meaning the link is not active, shows the binding's inactive text in place of
  // a value.
  if (binding_.GetField().IsNull()) return binding_.InactiveText();
  return binding_.ValueText();
}

void TDAOLabel::DataChanged(rtl::TObject*) { SetCaption(GetCaptionString()); }

}  // namespace korvane
