// TDAOData's property table: the published properties with their declared defaults
// and writers, in the order form files store them, and the events.
#include "data/DAOData.h"
#include "engine/DaoWS.h"
#include "ui/core/class_builder.h"

namespace korvane {

// Returns one class description for TDAOData, chained to TCustomPanel's; every call hands back the
// same object, so callers may keep the reference for the life of the program.
const ui::TClassInfo& TDAOData::ClassInfo() {
  // A function-local static is initialised once, on the first call, and C++ makes that
  // initialisation thread-safe, so the builder chain runs only then. Each Default applies to the
  // entry just before it: Color takes clBtnFace and TabStop takes false. Entries with no Default
  // call, such as DatabaseName, RecordSource and the master and detail field names, declare none.
  // The static_cast gives SetVisible the exact member-pointer type taking a TDAODataBtnSet, which
  // selects that writer to pair with GetVisibleButtons.
  static const ui::TClassInfo info =
      ui::TClassBuilder<TDAOData>("TDAOData", &ui::TCustomPanel::ClassInfo())
          // The panel's properties published again as the base panel publishes them.
          .Republish("Align")
          .Republish("Caption")
          .Republish("Ctl3D")
          .Republish("Color")
          .Default(ui::clBtnFace)
          .Republish("DragCursor")
          .Republish("DragMode")
          .Republish("Enabled")
          .Republish("Font")
          .Republish("ParentCtl3D")
          .Republish("ParentShowHint")
          .Republish("PopupMenu")
          .Republish("ShowHint")
          .Republish("TabOrder")
          .Republish("TabStop")
          .Default(false)
          .Republish("Visible")
          .Republish("OnDblClick")
          .Republish("OnDragDrop")
          .Republish("OnDragOver")
          .Republish("OnEndDrag")
          .Republish("OnEnter")
          .Republish("OnExit")
          .Republish("OnResize")
          .Republish("OnStartDrag")
          // The data control's own.
          // Strings that start empty are not stored while they stay empty.
          .Property("About", &TDAOData::GetAbout, &TDAOData::SetAbout)
          .Default(std::string())
          .Property("Active", &TDAOData::GetActive, &TDAOData::SetActive)
          .Default(false)
          .Property("BOFAction", &TDAOData::GetBOFAction, &TDAOData::SetBOFAction)
          .Default(0)
          .Property("Connect", &TDAOData::GetConnect, &TDAOData::SetConnect)
          .Default(std::string())
          .Property("ConfirmDelete", &TDAOData::GetConfirmDelete, &TDAOData::SetConfirmDelete)
          .Default(true)
          .Property("DatabaseName", &TDAOData::GetDatabaseName, &TDAOData::SetDatabaseName)
          .Property("DAOWorkspace", &TDAOData::GetDAOWorkspace, &TDAOData::SetDAOWorkspace)
          .Property("EOFAction", &TDAOData::GetEOFAction, &TDAOData::SetEOFAction)
          .Default(0)
          .Property("Exclusive", &TDAOData::GetExclusive, &TDAOData::SetExclusive)
          .Default(false)
          .Property("Hints", &TDAOData::GetHints, &TDAOData::SetHints)
          .Property("MasterControl", &TDAOData::GetMasterControl, &TDAOData::SetMasterControl)
          .Property("MasterFieldNames", &TDAOData::GetMasterFieldNames, &TDAOData::SetMasterFieldNames)
          .Property("DetailFieldNames", &TDAOData::GetDetailFieldNames, &TDAOData::SetDetailFieldNames)
          .Property("Options", &TDAOData::GetOptions, &TDAOData::SetOptions)
          .Default(32)
          .Property("ReadOnly", &TDAOData::GetReadOnly, &TDAOData::SetReadOnly)
          .Default(false)
          .Property("RecordsetType", &TDAOData::GetRecordsetType, &TDAOData::SetRecordsetType)
          .Default(2)
          .Property("RecordSource", &TDAOData::GetRecordSource, &TDAOData::SetRecordSource)
          .Set("VisibleButtons", TDAODataBtnInfo(), &TDAOData::GetVisibleButtons,
               static_cast<void (TDAOData::*)(TDAODataBtnSet)>(&TDAOData::SetVisible))
          .Default(kAllDAODataBtns)
          .Event("OnActivate", &TDAOData::OnActivate)
          .Event("OnClick", &TDAOData::OnClick)
          .Event("OnDeactivate", &TDAOData::OnDeactivate)
          .Event("OnError", &TDAOData::OnError)
          .Event("OnReposition", &TDAOData::OnReposition)
          .Event("OnValidate", &TDAOData::OnValidate)
          .Build();
  // The static outlives every TDAOData, so the reference stays valid after the controls are gone.
  return info;
}

}  // namespace korvane
