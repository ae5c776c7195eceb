// TDAOAboutProperty: the "(About)" inspector entry.
#include "design/DAOabprp.h"

#include <memory>

#include "design/DAOAbout.h"

namespace korvane {

designer::TPropertyAttributes TDAOAboutProperty::GetAttributes() const {
  return {designer::paDialog, designer::paReadOnly};
}

std::string TDAOAboutProperty::GetName() const { return "(About)"; }

std::string TDAOAboutProperty::GetValue() const { return {}; }

// The box has no owner, so the unique_ptr alone frees it, both when ShowModal returns and when it
// throws.
void TDAOAboutProperty::Edit() {
  auto box = std::make_unique<TDAOAboutBox>(nullptr);
  box->ShowModal();
}

}  // namespace korvane
