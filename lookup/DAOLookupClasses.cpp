// The lookup controls' property tables and the unit's registration of their classes
// for form files.
#include "lookup/daolkup.h"
#include "ui/core/class_builder.h"
#include "ui/core/class_registry.h"

namespace korvane {

namespace {

// The lookup properties both controls publish, in their order.
template <class T>
ui::TClassBuilder<T>& LookupProperties(ui::TClassBuilder<T>& b) {
  // Each Default or NoDefault call qualifies the property added just before it: ListFieldIndex
  // defaults to 0, ReadOnly to false.
  b.Property("DataControl", &T::GetDataControl, &T::SetDataControl)
      .Property("DataFieldName", &T::GetDataFieldName, &T::SetDataFieldName)
      .Property("KeyFieldName", &T::GetKeyFieldName, &T::SetKeyFieldName)
      .Property("ListControl", &T::GetListControl, &T::SetListControl)
      .Property("ListFieldName", &T::GetListFieldName, &T::SetListFieldName)
      .Property("ListFieldIndex", &T::GetListFieldIndex, &T::SetListFieldIndex)
      .Default(0)
      // The list link's size; no declared default, so it is always stored.
      .Property("ListMaxBufferSize", &T::GetListMaxBufferSize, &T::SetListMaxBufferSize)
      .NoDefault()
      .Property("ReadOnly", &T::GetReadOnly, &T::SetReadOnly)
      .Default(false);
  // The same builder comes back for chaining; both callers ignore it and keep using b.
  return b;
}

// The platform properties and events both controls publish again.
template <class T>
ui::TClassBuilder<T>& PlatformProperties(ui::TClassBuilder<T>& b) {
  // Here too each Default belongs to the property before it: Color to clWindow, ParentColor to
  // false, TabStop to true.
  b.Republish("Color")
      .Default(ui::clWindow)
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
      .Republish("ShowHint")
      .Republish("TabOrder")
      .Republish("TabStop")
      .Default(true)
      .Republish("Visible")
      .Republish("OnClick")
      .Republish("OnDragDrop")
      .Republish("OnDragOver")
      .Republish("OnEndDrag")
      .Republish("OnEnter")
      .Republish("OnExit")
      .Republish("OnKeyDown")
      .Republish("OnKeyPress")
      .Republish("OnKeyUp")
      .Republish("OnMouseDown")
      .Republish("OnMouseMove")
      .Republish("OnMouseUp")
      .Republish("OnStartDrag");
  return b;
}

}  // namespace

// The common base adds no published properties; it only links the lookup classes into the chain
// under TCustomControl.
const ui::TClassInfo& TDAOLookupControl::ClassInfo() {
  static const ui::TClassInfo info =
      ui::TClassBuilder<TDAOLookupControl>("TDAOLookupControl", &ui::TCustomControl::ClassInfo()).Build();
  return info;
}

const ui::TClassInfo& TDAOLookupListBox::ClassInfo() {
  // Built once in a lambda so the builder can be filled in steps; the step order is the order the
  // properties are published in.
  static const ui::TClassInfo info = [] {
    ui::TClassBuilder<TDAOLookupListBox> b("TDAOLookupListBox", &TDAOLookupControl::ClassInfo());
    LookupProperties(b);
    b.Republish("Align");
    b.Enum("BorderStyle", ui::BorderStyleInfo, &TDAOLookupListBox::GetBorderStyle, &TDAOLookupListBox::SetBorderStyle)
        .Default(ui::bsSingle);
    // The height is stored; the rows follow from it.
    b.Property("RowCount", &TDAOLookupListBox::GetRowCount, &TDAOLookupListBox::SetRowCount).Stored(false);
    PlatformProperties(b);
    b.Republish("OnDblClick");
    return b.Build();
  }();
  return info;
}

// Adds nothing to the list box's table; it inherits all of it.
const ui::TClassInfo& TDAOPopupDataList::ClassInfo() {
  static const ui::TClassInfo info =
      ui::TClassBuilder<TDAOPopupDataList>("TDAOPopupDataList", &TDAOLookupListBox::ClassInfo()).Build();
  return info;
}

// Unlike the list box, the combo box publishes no Align, BorderStyle, RowCount or OnDblClick;
// DropDownRows defaults to 7 and DropDownWidth to 0.
const ui::TClassInfo& TDAOLookupComboBox::ClassInfo() {
  static const ui::TClassInfo info = [] {
    ui::TClassBuilder<TDAOLookupComboBox> b("TDAOLookupComboBox", &TDAOLookupControl::ClassInfo());
    LookupProperties(b);
    b.Enum("DropDownAlign", TDAODropDownAlignInfo(), &TDAOLookupComboBox::GetDropDownAlign,
           &TDAOLookupComboBox::SetDropDownAlign)
        .Default(daLeft)
        .Property("DropDownRows", &TDAOLookupComboBox::GetDropDownRows, &TDAOLookupComboBox::SetDropDownRows)
        .Default(7)
        .Property("DropDownWidth", &TDAOLookupComboBox::GetDropDownWidth, &TDAOLookupComboBox::SetDropDownWidth)
        .Default(0)
        .Event("OnDropDown", &TDAOLookupComboBox::OnDropDown)
        .Event("OnCloseUp", &TDAOLookupComboBox::OnCloseUp);
    PlatformProperties(b);
    return b.Build();
  }();
  return info;
}

void DAOLookupInitialization() {
  // Only these two classes become creatable by name from form files; the base and the pop-up list
  // are not registered here.
  ui::RegisterClasses({&TDAOLookupListBox::ClassInfo(), &TDAOLookupComboBox::ClassInfo()});
}

void DAOLookupFinalization() {
  // Unregisters the two classes in the reverse order of registration.
  ui::UnRegisterClass(TDAOLookupComboBox::ClassInfo());
  ui::UnRegisterClass(TDAOLookupListBox::ClassInfo());
}

}  // namespace korvane
