// Registration of the field-bound controls' classes for form files.
#include "controls/Controls.h"

#include "controls/DAOCheck.h"
#include "controls/DAOClndr.h"
#include "controls/DAOEdit.h"
#include "controls/DAOImage.h"
#include "controls/DAOLabel.h"
#include "controls/DAOMemo.h"
#include "controls/DAOPanel.h"
#include "controls/DAORadio.h"
#include "controls/DAORich.h"
#include "controls/daocombo.h"
#include "controls/daolist.h"
#include "ui/core/class_registry.h"

namespace korvane {

namespace {

// Every field-bound control class a form file may name.
const ui::TClassInfo* const* ControlClasses(size_t& count) {
  // Built once, on the first call. Initialization and finalization both walk this same list.
  static const ui::TClassInfo* const classes[] = {
      &TDAOEdit::ClassInfo(),     &TDAOMemo::ClassInfo(),  &TDAOCheckBox::ClassInfo(),
      &TDAORadioGroup::ClassInfo(), &TDAOLabel::ClassInfo(), &TDAOPanel::ClassInfo(),
      &TDAORichEdit::ClassInfo(), &TDAOListBox::ClassInfo(), &TDAOComboBox::ClassInfo(),
      &TDAOImage::ClassInfo(),    &TDAOCalendar::ClassInfo(),
  };
  // The count comes from the array's size, so adding a class to the list needs no other change.
  count = sizeof(classes) / sizeof(classes[0]);
  return classes;
}

}  // namespace

void ControlsInitialization() {
  size_t n = 0;
  const ui::TClassInfo* const* classes = ControlClasses(n);
  // Classes are registered one at a time, in list order.
  for (size_t i = 0; i < n; ++i) ui::RegisterClasses({classes[i]});
}

void ControlsFinalization() {
  size_t n = 0;
  const ui::TClassInfo* const* classes = ControlClasses(n);
  // Each class registered above is unregistered again, from the same list.
  for (size_t i = 0; i < n; ++i) ui::UnRegisterClass(*classes[i]);
}

}  // namespace korvane
