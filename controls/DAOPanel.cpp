// TDAOPanel: construction, the property table and the caption of the field-bound panel.
#include "controls/DAOPanel.h"

#include "ui/core/class_builder.h"

namespace korvane {

const ui::TClassInfo& TDAOPanel::ClassInfo() {
  static const ui::TClassInfo info =
      ui::TClassBuilder<TDAOPanel>("TDAOPanel", &ui::TCustomPanel::ClassInfo())
          .Property("DataFieldName", &TDAOPanel::GetDataField, &TDAOPanel::SetDataField)
          .Property("DataControl", &TDAOPanel::GetDataSource, &TDAOPanel::SetDataSource)
          .Republish("Align")
          .Republish("Alignment")
          .Republish("BevelInner")
          .Republish("BevelOuter")
          .Republish("BevelWidth")
          .Republish("BorderWidth")
          .Republish("BorderStyle")
          .Republish("Color")
          .Default(ui::clBtnFace)
          .Republish("Ctl3D")
          .Republish("DragCursor")
          .Republish("DragMode")
          .Republish("Enabled")
          .Republish("Font")
          .Republish("ParentColor")
          .Default(false)
          .Republish("ParentCtl3D")
          .Republish("ParentFont")
          .Republish("ParentShowHint")
          .Republish("PopupMenu")
          .Republish("TabOrder")
          .Republish("TabStop")
          .Default(false)
          .Republish("ShowHint")
          .Republish("Visible")
          .Republish("OnClick")
          .Republish("OnDblClick")
          .Republish("OnDragDrop")
          .Republish("OnDragOver")
          .Republish("OnEndDrag")
          .Republish("OnEnter")
          .Republish("OnExit")
          .Republish("OnMouseDown")
          .Republish("OnMouseMove")
          .Republish("OnMouseUp")
          .Republish("OnResize")
          .Republish("OnStartDrag")
          .Build();
  return info;
}

TDAOPanel::TDAOPanel(ui::TComponent* AOwner) : ui::TCustomPanel(AOwner), binding_(*this) {
  binding_.Wire({.Activated = nullptr, .Display = [this] { DataChanged(nullptr); }, .WriteBack = nullptr});
}

TDAOPanel::~TDAOPanel() = default;

std::string TDAOPanel::GetCaptionString() const {
  if (!binding_.Active()) return binding_.InactiveText();
  return binding_.ValueText();
}

void TDAOPanel::DataChanged(rtl::TObject*) {
  SetCaption(GetCaptionString());
  Invalidate();
}

}  // namespace korvane
