// The field name editors: the data control read through the component's published
// property, its source opened as a read-only snapshot, its field names offered.
#include "design/fnmeprop.h"

#include <exception>
#include <string>

#include "data/DAOData.h"
#include "engine/Dao.h"
#include "engine/DaoConst.h"
#include "ui/controls/dialogs.h"

namespace korvane {

namespace {

// Looks up the published property by name. It returns null when the component has no class info,
// the property is missing, has no object getter, is not of class or component kind, or holds no
// TDAOData.
TDAOData* PublishedDataControl(ui::TPersistent& component, std::string_view controlProperty) {
  const ui::TClassInfo* info = ui::ClassInfoOf(&component);
  const ui::TPropInfo* prop = info ? info->FindProperty(controlProperty) : nullptr;
  if (!prop || !prop->getObject) return nullptr;
  if (prop->kind != ui::TPropKind::Class && prop->kind != ui::TPropKind::Component) return nullptr;
  return dynamic_cast<TDAOData*>(prop->getObject(component));
}

}  // namespace

void GetDataControlFieldNames(ui::TPersistent& component, std::string_view controlProperty,
                              const designer::TGetStrProc& proc) {
  GetFieldNamesOf(PublishedDataControl(component, controlProperty), proc);
}

// A null control, as from a missing or empty property, offers nothing and shows no message.
void GetFieldNamesOf(TDAOData* control, const designer::TGetStrProc& proc) {
  if (!control) return;
  std::string failure;
  bool failed = false;
  rtl::Variant database;
  // Any failure while opening or reading is caught here. Names already passed to proc before the
  // failure stay offered.
  try {
    database = DBEngine.Call("OpenDatabase", control->GetDatabaseName(), false, true, control->GetConnect());
    // The record source is opened as a read-only snapshot; only its field names are read.
    rtl::Variant recordset = database.Call("OpenRecordset", control->GetRecordSource(), dbOpenSnapshot, dbReadOnly);
    int count = recordset.Get("Fields").Get("Count").AsInteger();
    for (int i = 0; i < count; ++i) proc(recordset.Get("Fields", i).Get("Name").AsString());
  } catch (const std::exception& e) {
    failed = true;
    failure = e.what();
  }
  // Close runs whenever the database was opened, even after a failure. Its own error is kept only
  // if nothing failed before, so the first error is the one reported.
  if (database.IsDispatch()) {
    try {
      database.Call("Close");
    } catch (const std::exception& e) {
      if (!failed) {
        failed = true;
        failure = e.what();
      }
    }
  }
  // One error dialog is shown, after the database is closed.
  if (failed) ui::MessageDlg(failure, ui::mtError, {ui::mbOK});
}

designer::TPropertyAttributes TFieldNameListProperty::GetAttributes() const {
  return {designer::paValueList, designer::paMultiSelect, designer::paSortList};
}

void TDataFieldNameProperty::GetValues(const designer::TGetStrProc& proc) {
  // The control whose source is listed is the one held in the component's "DataControl" property.
  GetDataControlFieldNames(*GetComponent(0), "DataControl", proc);
}

void TListFieldNameProperty::GetValues(const designer::TGetStrProc& proc) {
  // The control whose source is listed is the one held in the component's "ListControl" property.
  GetDataControlFieldNames(*GetComponent(0), "ListControl", proc);
}

}  // namespace korvane
