// TDAOColumnsPropertyEditor and the grid unit's registration.
#include "grid/editor/DAOGridEditor.h"

#include <algorithm>
#include <memory>

#include "design/UnitRegistration.h"
#include "designer/registration.h"
#include "grid/editor/DialogLayout.h"
#include "grid/editor/columns.h"
#include "ui/controls/application.h"
#include "ui/controls/dialogs.h"

namespace korvane {

TDAOGrid* TDAOColumnsPropertyEditor::Grid() const { return dynamic_cast<TDAOGrid*>(GetComponent(0)); }

designer::TPropertyAttributes TDAOColumnsPropertyEditor::GetAttributes() const {
  return designer::TPropertyAttributes{designer::paDialog};
}

std::string TDAOColumnsPropertyEditor::GetValue() const { return kColumnsValueText; }

void TDAOColumnsPropertyEditor::Edit() {
  TDAOGrid* grid = Grid();
  if (!grid || !grid->GetActive()) {
    ui::MessageBox(kMustBeConnected, kColumnEditorCaption, ui::MB_OK | ui::MB_ICONERROR);
    return;
  }
  TDAOColumns& columns = *grid->GetColumns();
  // The order before the dialog: the dialog reorders the grid's own list as it goes,
  // so leaving it any other way than OK or Reset puts this order back.
  const std::vector<void*> remembered = columns.Items();
  auto restoreOrder = [&] {
    // Only the order can have changed: titles reach the columns on OK alone.
    std::vector<void*>& now = columns.Items();
    if (std::is_permutation(remembered.begin(), remembered.end(), now.begin(), now.end())) now = remembered;
    grid->Invalidate();
  };
  ui::TModalResult result = ui::mrCancel;
  try {
    auto dialog = std::make_unique<TfrmEditColumns>(ui::Application);
    dialog->Columns = &columns;
    result = ShowDialogAs(*dialog, frmEditColumns);
  } catch (...) {
    restoreOrder();
    throw;
  }
  if (result == ui::mrOk) {
    ApplyOrder(*grid);
  } else if (result == mrResetColumns) {
    ApplyReset(*grid);
  } else {
    restoreOrder();
  }
}

void TDAOColumnsPropertyEditor::ApplyOrder(TDAOGrid& grid) {
  TDAOColumns& columns = *grid.GetColumns();
  // Widths follow their columns to their new places; the lock keeps the grid from
  // copying half-moved widths back into the columns meanwhile.
  struct Unlock {
    TDAOColumns& columns;
    ~Unlock() { columns.LockWidths = false; }
  } unlock{columns};
  columns.LockWidths = true;
  try {
    for (int i = 1; i < grid.ColCount(); ++i) grid.SetColWidths(i, columns.GetCol(i - 1)->Width);
  } catch (...) {
    grid.ResetColumns();
  }
  Modified();
  grid.Invalidate();
}

void TDAOColumnsPropertyEditor::ApplyReset(TDAOGrid& grid) {
  Modified();
  grid.ResetColumns();
  grid.Invalidate();
}

namespace DAOGrid {

void Register() {
  designer::RegisterComponents(kPalettePage, {&TDAOGrid::ClassInfo()});
  designer::RegisterPropertyEditor(designer::TPropertyType::Class("TDAOColumns"), &TDAOGrid::ClassInfo(), "Columns",
                                   designer::EditorClassOf<TDAOColumnsPropertyEditor>("TDAOColumnsPropertyEditor"));
}

}  // namespace DAOGrid

}  // namespace korvane
