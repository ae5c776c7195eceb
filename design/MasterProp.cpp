// The master/detail editors: the data controls that can be a control's master, and
// the field names of the master's and of the control's own source.
#include "design/MasterProp.h"

#include "data/DAOData.h"
#include "design/fnmeprop.h"
#include "ui/core/property_access.h"

namespace korvane {

void TMasterControlProperty::GetValues(const designer::TGetStrProc& proc) {
  auto* detail = dynamic_cast<TDAOData*>(GetComponent(0));
  ui::TComponent* root = Designer() && Designer()->GetRoot() ? Designer()->GetRoot()
                         : detail                             ? ui::LookupRootOf(*detail)
                                                              : nullptr;
  // The form's data controls whose chain of masters does not reach this control.
  designer::TComponentProperty::GetValues([&](const std::string& name) {
    auto* candidate = dynamic_cast<TDAOData*>(root ? ui::FindComponentByPath(root, name) : nullptr);
    for (TDAOData* m = candidate; m && detail; m = m->GetMasterControl())
      if (m == detail) return;
    proc(name);
  });
}

void TMasterFieldNamesProperty::GetValues(const designer::TGetStrProc& proc) {
  GetDataControlFieldNames(*GetComponent(0), "MasterControl", proc);
}

void TDetailFieldNamesProperty::GetValues(const designer::TGetStrProc& proc) {
  GetFieldNamesOf(dynamic_cast<TDAOData*>(GetComponent(0)), proc);
}

}  // namespace korvane
