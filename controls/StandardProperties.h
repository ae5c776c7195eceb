// The parts of the property tables that the field-bound controls share, declared once:
// the standard properties and events every control of the family takes over from its
// platform base, the field binding (DataControl, DataFieldName), and the drag mode that
// some controls publish as "Dragmode". A control's table applies them with
// TClassBuilder::With, then declares its own properties and the defaults in which it
// differs from its base. Table order stays the base's: republishing moves nothing.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "ui/controls/control.h"
#include "ui/core/class_builder.h"

namespace korvane {

// The standard set: colour, font, hints, pop-up menu, visibility, enabled state and
// dragging; the 3-D look, tab order and focus events of windowed controls; the mouse
// and key events.
inline constexpr std::string_view kStandardProperties[] = {
    "Color",     "Ctl3D",     "DragCursor", "DragMode",   "Enabled",    "Font",        "ParentColor",
    "ParentCtl3D", "ParentFont", "ParentShowHint", "PopupMenu", "ShowHint", "TabOrder",  "TabStop",
    "Visible",   "OnClick",   "OnDblClick", "OnDragDrop", "OnDragOver", "OnEndDrag",   "OnEnter",
    "OnExit",    "OnKeyDown", "OnKeyPress", "OnKeyUp",    "OnMouseDown", "OnMouseMove", "OnMouseUp",
    "OnStartDrag"};

// Republishes the standard set less the names in except, which must belong to the set
// (a misspelt exception is an EPropertyError, not a property quietly published).
class TStandardProperties {
 public:
  TStandardProperties(std::initializer_list<std::string_view> except = {}) : except_(except) {
    for (std::string_view name : except_) {
      if (std::find(std::begin(kStandardProperties), std::end(kStandardProperties), name) ==
          std::end(kStandardProperties))
        throw ui::EPropertyError(std::string(name) + " is not a standard property");
    }
  }
  template <class T>
  void operator()(ui::TClassBuilder<T>& table) const {
    for (std::string_view name : kStandardProperties) {
      if (std::find(except_.begin(), except_.end(), name) == except_.end()) table.Republish(name);
    }
  }

 private:
  std::vector<std::string_view> except_;
};

// DataControl, then DataFieldName, on the control's GetDataControl/SetDataControl and
// GetDataFieldName/SetDataFieldName.
inline constexpr auto FieldBindingProperties = []<class T>(ui::TClassBuilder<T>& table) {
  table.Property("DataControl", &T::GetDataControl, &T::SetDataControl)
      .Property("DataFieldName", &T::GetDataFieldName, &T::SetDataFieldName);
};

// The platform's DragMode published under the name "Dragmode" (edit, memo, rich edit,
// combo box), default dmManual.
inline constexpr auto DragmodeProperty = []<class T>(ui::TClassBuilder<T>& table) {
  table.Enum("Dragmode", ui::DragModeInfo, &T::DragMode, &T::SetDragMode).Default(ui::dmManual);
};

}  // namespace korvane
