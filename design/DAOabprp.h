// Unit DAOabprp: TDAOAboutProperty, which turns the data control's empty About
// property into an "(About)" entry of the inspector whose ellipsis opens the About
// dialog.
#pragma once

#include <string>

#include "designer/property_editor.h"

namespace korvane {

class TDAOAboutProperty : public designer::TPropertyEditor {
 public:
  using designer::TPropertyEditor::TPropertyEditor;
  designer::TPropertyAttributes GetAttributes() const override;  // dialog, read-only
  std::string GetName() const override;                          // "(About)"
  std::string GetValue() const override;                         // empty
  // Shows TDAOAboutBox modally and frees it, also when showing fails.
  void Edit() override;
};

}  // namespace korvane
