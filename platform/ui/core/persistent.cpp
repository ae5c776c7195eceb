// TPersistent: class name from the property table, Assign/AssignTo, name paths.
#include "ui/core/persistent.h"

#include "ui/core/class_builder.h"

namespace ui {

const TClassInfo& TPersistent::ClassInfo() {
  static const TClassInfo info = TClassBuilder<TPersistent>("TPersistent", nullptr).Build();
  return info;
}

std::string TPersistent::ClassName() const { return GetClassInfo().Name(); }

// Double dispatch: when the target class doesn't override Assign, the source's AssignTo override
// can still do the copy.
void TPersistent::Assign(const TPersistent& source) { source.AssignTo(*this); }

void TPersistent::AssignTo(TPersistent& dest) const {
  throw rtl::EConvertError("Cannot assign a " + ClassName() + " to a " + dest.ClassName());
}

std::string TPersistent::GetNamePath() const {
  const TPersistent* owner = GetOwner();
  // Recurses up GetOwner. The topmost object, which has no owner, supplies its class name.
  return owner ? owner->GetNamePath() : ClassName();
}

}  // namespace ui
