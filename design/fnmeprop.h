// Unit fnmeprop: the field name editors. TDataFieldNameProperty lists the fields of
// the source of the component's DataControl, TListFieldNameProperty those of its
// ListControl (a lookup control's key and shown fields). The source is opened apart
// from the data control, read-only; a failure is shown in a message box and the
// names read before it stay in the list.
#pragma once

#include <string_view>

#include "designer/property_editor.h"

namespace korvane {

class TDAOData;

// Offers the field names of the source of the data control held by the component's
// published property controlProperty, in field order. Nothing is offered when the
// component has no such property, the property holds no object, or the object is no
// data control.
void GetDataControlFieldNames(ui::TPersistent& component, std::string_view controlProperty,
                              const designer::TGetStrProc& proc);

// Offers the field names of the source of control (nothing for none), read the same way.
void GetFieldNamesOf(TDAOData* control, const designer::TGetStrProc& proc);

// A field name typed or chosen from a sorted value list; multi-select.
class TFieldNameListProperty : public designer::TStringProperty {
 public:
  using designer::TStringProperty::TStringProperty;
  designer::TPropertyAttributes GetAttributes() const override;  // value list, multi-select, sorted
};

class TDataFieldNameProperty : public TFieldNameListProperty {
 public:
  using TFieldNameListProperty::TFieldNameListProperty;
  void GetValues(const designer::TGetStrProc& proc) override;  // fields of "DataControl"
};

class TListFieldNameProperty : public TFieldNameListProperty {
 public:
  using TFieldNameListProperty::TFieldNameListProperty;
  void GetValues(const designer::TGetStrProc& proc) override;  // fields of "ListControl"
};

}  // namespace korvane
