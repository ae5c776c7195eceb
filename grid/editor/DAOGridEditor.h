// The grid's design-time support: TDAOColumnsPropertyEditor, the inspector's editor
// of a grid's Columns, which runs the "Column Editor" dialog against the grid, and
// the unit's registration with the designer (DAOGrid::Register, declared with the
// other units' entry points).
#pragma once

#include <string>
#include <vector>

#include "designer/property_editor.h"
#include "grid/DAOGrid.h"

namespace korvane {

inline constexpr const char* kMustBeConnected = "Must be connected to an active data control.";
inline constexpr const char* kColumnsValueText = "(TDAOColumns)";

class TDAOColumnsPropertyEditor : public designer::TPropertyEditor {
 public:
  using designer::TPropertyEditor::TPropertyEditor;

  // Runs the column editor on the grid; an inactive grid gets a message box instead.
  void Edit() override;
  // The dialog attribute only: the inspector shows an ellipsis button.
  designer::TPropertyAttributes GetAttributes() const override;
  std::string GetValue() const override;

  // The first edited component as a grid (null when it is none).
  TDAOGrid* Grid() const;

 private:
  // The dialog's answers applied to the grid.
  void ApplyOrder(TDAOGrid& grid);
  void ApplyReset(TDAOGrid& grid);
};

}  // namespace korvane
