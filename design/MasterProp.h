// Unit MasterProp: the editors of a data control's master/detail link. MasterControl
// offers the form's other data controls that can be its master (not itself, not one
// that follows it); MasterFieldNames offers the fields of the master's source,
// DetailFieldNames those of the control's own source.
#pragma once

#include "design/fnmeprop.h"
#include "designer/default_editors.h"
#include "designer/property_editor.h"

namespace korvane {

class TMasterControlProperty : public designer::TComponentProperty {
 public:
  using designer::TComponentProperty::TComponentProperty;
  void GetValues(const designer::TGetStrProc& proc) override;
};

class TMasterFieldNamesProperty : public TFieldNameListProperty {
 public:
  using TFieldNameListProperty::TFieldNameListProperty;
  void GetValues(const designer::TGetStrProc& proc) override;  // fields of "MasterControl"
};

class TDetailFieldNamesProperty : public TFieldNameListProperty {
 public:
  using TFieldNameListProperty::TFieldNameListProperty;
  void GetValues(const designer::TGetStrProc& proc) override;  // fields of the control itself
};

}  // namespace korvane
