// Unit daolkup: the lookup controls. A lookup control shows records of a list data
// control and writes the key of the chosen record into a field of another data
// control's current record: the list box TDAOLookupListBox and the combo box
// TDAOLookupComboBox with its drop-down TDAOPopupDataList, on the common base
// TDAOLookupControl, the list link TDAOListDataLink and the shown-field lists.
#pragma once

#include "lookup/DAOListDataLink.h"
#include "lookup/DAOLookupComboBox.h"
#include "lookup/DAOLookupControl.h"
#include "lookup/DAOLookupListBox.h"
#include "lookup/FieldLists.h"

namespace korvane {

// Unit initialization: registers TDAOLookupListBox and TDAOLookupComboBox for form
// files; the finalization removes them. Runs after the data control's unit.
void DAOLookupInitialization();
void DAOLookupFinalization();

}  // namespace korvane
