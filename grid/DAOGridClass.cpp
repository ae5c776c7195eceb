// TDAOGrid's property table (the base grid's properties it publishes again, its own
// properties with their defaults, its events) and its registration for form files.
#include "grid/DAOGrid.h"
#include "ui/core/class_builder.h"
#include "ui/core/class_registry.h"

namespace korvane {

// Builds TDAOGrid's class description on top of TCustomGrid's. Republish publishes a base grid
// property again under the same name, and each Default, NoDefault or Stored call sets how the
// property just before it is stored. For example, Color defaults to clWindow, TabStop to true, and
// Columns is not stored.
const ui::TClassInfo& TDAOGrid::ClassInfo() {
  // A function-local static is built once, on the first call, and C++ makes that initialization
  // thread-safe; later calls return the same table without running the builder again.
  static const ui::TClassInfo info =
      ui::TClassBuilder<TDAOGrid>("TDAOGrid", &ui::TCustomGrid::ClassInfo())
          .Republish("Align")
          .Republish("BorderStyle")
          .Republish("Color")
          .Default(ui::clWindow)
          // The column list is stored as "DAOColumns", not as a property of its own.
          .Property("Columns", &TDAOGrid::GetColumns)
          .Stored(false)
          .Republish("Ctl3D")
          .Property("DataControl", &TDAOGrid::GetDataControl, &TDAOGrid::SetDataControl)
          .Property("DefaultColWidth", &TDAOGrid::GetDefaultColWidth, &TDAOGrid::SetDefaultColWidth)
          .NoDefault()
          .Republish("DragCursor")
          .Republish("DragMode")
          .Republish("Enabled")
          .Republish("FixedColor")
          .Republish("Font")
          .Republish("GridLineWidth")
          .Set("GridOptions", TDAOGridOptionInfo(), &TDAOGrid::GetGridOptions, &TDAOGrid::SetGridOptions)
          .NoDefault()
          .Property("MaxBufferSize", &TDAOGrid::GetMaxBufferSize, &TDAOGrid::SetMaxBufferSize)
          .NoDefault()
          .Republish("ParentColor")
          .Default(false)
          .Republish("ParentCtl3D")
          .Republish("ParentFont")
          .Republish("ParentShowHint")
          .Republish("PopupMenu")
          .Republish("ShowHint")
          .Republish("TabOrder")
          .Republish("TabStop")
          .Default(true)
          .Republish("Visible")
          .Event("OnColumnMoved", &TDAOGrid::OnColumnMoved)
          .Republish("OnDblClick")
          .Republish("OnDragDrop")
          .Republish("OnDragOver")
          .Event("OnDrawCell", &TDAOGrid::OnDrawCell)
          .Republish("OnEndDrag")
          .Republish("OnEnter")
          .Republish("OnExit")
          .Republish("OnKeyDown")
          .Republish("OnKeyPress")
          .Republish("OnKeyUp")
          .Event("OnSelectCell", &TDAOGrid::OnSelectCell)
          .Republish("OnStartDrag")
          .Event("OnTopLeftChanged", &TDAOGrid::OnTopLeftChanged)
          .Build();
  // Returns a reference to that one static table, so every caller sees the same object.
  return info;
}

// Registration lets a form file that names TDAOGrid create one.
void DAOGridInitialization() { ui::RegisterClass(TDAOGrid::ClassInfo()); }

// Passes the same static table that DAOGridInitialization registered, so the entry that
// registration added is the one removed.
void DAOGridFinalization() { ui::UnRegisterClass(TDAOGrid::ClassInfo()); }

}  // namespace korvane
