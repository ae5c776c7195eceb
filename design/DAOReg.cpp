// Unit DAOReg and the units' Register procedures: each puts its components on the
// palette page "Korvane" and registers its property editors; DAOReg::Register runs
// them in the package's registration order.
#include "controls/DAOCheck.h"
#include "controls/DAOClndr.h"
#include "controls/DAOEdit.h"
#include "controls/DAOImage.h"
#include "controls/DAOLabel.h"
#include "controls/DAOMemo.h"
#include "controls/DAOPanel.h"
#include "controls/DAORadio.h"
#include "controls/DAORich.h"
#include "controls/daocombo.h"
#include "controls/daolist.h"
#include "data/DAOData.h"
#include "design/DAODataEditors.h"
#include "design/DAOabprp.h"
#include "design/MasterProp.h"
#include "design/UnitRegistration.h"
#include "design/fnmeprop.h"
#include "designer/registration.h"
#include "engine/DaoWS.h"
#include "lookup/daolkup.h"

namespace korvane {

namespace {

using designer::EditorClassOf;
using designer::RegisterPropertyEditor;
using designer::TPropertyType;

// A field-bound control: on the palette, with the field name list for DataFieldName.
void RegisterFieldBoundControl(const ui::TClassInfo& controlClass) {
  // Adds the class to the palette, then binds the field name editor to its string property
  // DataFieldName for this class only. That editor reads the fields of the control held in the
  // component's "DataControl" property.
  designer::RegisterComponents(kPalettePage, {&controlClass});
  RegisterPropertyEditor(TPropertyType::String(), &controlClass, "DataFieldName",
                         EditorClassOf<TDataFieldNameProperty>("TDataFieldNameProperty"));
}

}  // namespace

namespace DAOData {
// Adds the data control to the palette, then registers its editors. Each editor is keyed by
// property type, class and property name.
void Register() {
  const ui::TClassInfo& data = TDAOData::ClassInfo();
  designer::RegisterComponents(kPalettePage, {&data});
  // The string property About becomes the "(About)" entry that opens the dialog.
  RegisterPropertyEditor(TPropertyType::String(), &data, "About", EditorClassOf<TDAOAboutProperty>("TDAOAboutProperty"));
  // BOFAction, EOFAction and RecordsetType are integer properties, each shown through its own
  // constant table.
  RegisterPropertyEditor(TPropertyType::Integer(), &data, "BOFAction",
                         EditorClassOf<TBOFActionProperty>("TBOFActionProperty"));
  RegisterPropertyEditor(TPropertyType::Integer(), &data, "EOFAction",
                         EditorClassOf<TEOFActionProperty>("TEOFActionProperty"));
  RegisterPropertyEditor(TPropertyType::Integer(), &data, "RecordsetType",
                         EditorClassOf<TRecordsetTypeProperty>("TRecordsetTypeProperty"));
  RegisterPropertyEditor(TPropertyType::String(), &data, "DatabaseName",
                         EditorClassOf<TDatabaseNameProperty>("TDatabaseNameProperty"));
  RegisterPropertyEditor(TPropertyType::String(), &data, "Connect",
                         EditorClassOf<TDAOConnectProperty>("TDAOConnectProperty"));
  RegisterPropertyEditor(TPropertyType::String(), &data, "RecordSource",
                         EditorClassOf<TDAORecordsourceProperty>("TDAORecordsourceProperty"));
  // MasterControl is matched as a component property of class "TDAOData". Its editor leaves out
  // the control itself and any control whose chain of masters reaches it.
  RegisterPropertyEditor(TPropertyType{ui::TPropKind::Component, "TDAOData", nullptr}, &data, "MasterControl",
                         EditorClassOf<TMasterControlProperty>("TMasterControlProperty"));
  // Both field name lists use the same base editor: MasterFieldNames reads the master's source,
  // DetailFieldNames the control's own.
  RegisterPropertyEditor(TPropertyType::String(), &data, "MasterFieldNames",
                         EditorClassOf<TMasterFieldNamesProperty>("TMasterFieldNamesProperty"));
  RegisterPropertyEditor(TPropertyType::String(), &data, "DetailFieldNames",
                         EditorClassOf<TDetailFieldNamesProperty>("TDetailFieldNamesProperty"));
}
}  // namespace DAOData

namespace DaoWS {
// The workspace only goes on the palette; it has no property editors.
void Register() { designer::RegisterComponents(kPalettePage, {&TDaoWorkspace::ClassInfo()}); }
}  // namespace DaoWS

namespace DAOCheck {
// Every field-bound control below registers the same way, through the helper.
void Register() { RegisterFieldBoundControl(TDAOCheckBox::ClassInfo()); }
}  // namespace DAOCheck

namespace DAOEdit {
void Register() { RegisterFieldBoundControl(TDAOEdit::ClassInfo()); }
}  // namespace DAOEdit

namespace DAOLabel {
void Register() { RegisterFieldBoundControl(TDAOLabel::ClassInfo()); }
}  // namespace DAOLabel

namespace DAOMemo {
void Register() { RegisterFieldBoundControl(TDAOMemo::ClassInfo()); }
}  // namespace DAOMemo

namespace DAOImage {
void Register() { RegisterFieldBoundControl(TDAOImage::ClassInfo()); }
}  // namespace DAOImage

namespace DAOPanel {
void Register() { RegisterFieldBoundControl(TDAOPanel::ClassInfo()); }
}  // namespace DAOPanel

namespace daolist {
void Register() { RegisterFieldBoundControl(TDAOListBox::ClassInfo()); }
}  // namespace daolist

namespace daocombo {
void Register() { RegisterFieldBoundControl(TDAOComboBox::ClassInfo()); }
}  // namespace daocombo

namespace DAORadio {
void Register() { RegisterFieldBoundControl(TDAORadioGroup::ClassInfo()); }
}  // namespace DAORadio

namespace DAORich {
void Register() { RegisterFieldBoundControl(TDAORichEdit::ClassInfo()); }
}  // namespace DAORich

namespace DAOClndr {
void Register() { RegisterFieldBoundControl(TDAOCalendar::ClassInfo()); }
}  // namespace DAOClndr

namespace daolkup {
void Register() {
  // Both lookup controls go on the palette in one call.
  designer::RegisterComponents(kPalettePage, {&TDAOLookupListBox::ClassInfo(), &TDAOLookupComboBox::ClassInfo()});
  // Registered for the common base, so they serve both lookup controls.
  const ui::TClassInfo& lookup = TDAOLookupControl::ClassInfo();
  // DataFieldName reads the fields of "DataControl". KeyFieldName and ListFieldName share
  // TListFieldNameProperty, which reads the fields of "ListControl".
  RegisterPropertyEditor(TPropertyType::String(), &lookup, "DataFieldName",
                         EditorClassOf<TDataFieldNameProperty>("TDataFieldNameProperty"));
  RegisterPropertyEditor(TPropertyType::String(), &lookup, "KeyFieldName",
                         EditorClassOf<TListFieldNameProperty>("TListFieldNameProperty"));
  RegisterPropertyEditor(TPropertyType::String(), &lookup, "ListFieldName",
                         EditorClassOf<TListFieldNameProperty>("TListFieldNameProperty"));
}
}  // namespace daolkup

namespace DAOReg {
// Runs the units in this fixed order. An exception from any unit skips the rest and reaches
// KorvanePackageRegister, which then unregisters the whole module.
void Register() {
  DAOData::Register();
  DaoWS::Register();
  DAOCheck::Register();
  DAOEdit::Register();
  DAOLabel::Register();
  DAOMemo::Register();
  DAOImage::Register();
  DAOPanel::Register();
  daolist::Register();
  daocombo::Register();
  DAORadio::Register();
  DAORich::Register();
  DAOClndr::Register();
  DAOGrid::Register();
  daolkup::Register();
}
}  // namespace DAOReg

}  // namespace korvane
