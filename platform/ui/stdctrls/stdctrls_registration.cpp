// Registration of the standard controls' classes.
#include "ui/stdctrls/stdctrls_registration.h"

#include "ui/core/class_registry.h"
#include "ui/stdctrls/bit_btn.h"
#include "ui/stdctrls/calendar.h"
#include "ui/stdctrls/check_box.h"
#include "ui/stdctrls/combo_box.h"
#include "ui/stdctrls/file_dialog.h"
#include "ui/stdctrls/grid.h"
#include "ui/stdctrls/image.h"
#include "ui/stdctrls/label.h"
#include "ui/stdctrls/list_box.h"
#include "ui/stdctrls/menus.h"
#include "ui/stdctrls/radio_group.h"

namespace ui {

// Hands the class info of all thirteen listed classes (controls, the two menu classes and the open
// dialog) to RegisterClasses in one call. To make another standard class nameable in form files,
// add its ClassInfo() to this list.
void RegisterStandardControls() {
  RegisterClasses({&TCheckBox::ClassInfo(), &TRadioGroup::ClassInfo(), &TLabel::ClassInfo(), &TBitBtn::ClassInfo(),
                   &TImage::ClassInfo(), &TListBox::ClassInfo(), &TComboBox::ClassInfo(), &TDrawGrid::ClassInfo(),
                   &TStringGrid::ClassInfo(), &TCalendar::ClassInfo(), &TPopupMenu::ClassInfo(),
                   &TMenuItem::ClassInfo(), &TOpenDialog::ClassInfo()});
}

}  // namespace ui
