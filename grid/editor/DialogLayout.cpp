// Reading a dialog's text form resource into the dialog.
#include "grid/editor/DialogLayout.h"

#include "rtl/classes.h"
#include "ui/controls/bevel.h"
#include "ui/controls/button.h"
#include "ui/controls/form.h"
#include "ui/core/class_registry.h"
#include "ui/stdctrls/bit_btn.h"
#include "ui/stdctrls/label.h"
#include "ui/stdctrls/list_box.h"
#include "ui/stdctrls/menus.h"
#include "ui/streaming/form_convert.h"
#include "ui/streaming/form_file.h"
#include "ui/text/custom_edit.h"

namespace korvane {

void ReadDialogLayout(ui::TComponent& root, std::string_view layout) {
  // The reader makes controls by class name; the dialogs' classes are registered here
  // so a host that registered none of them still shows the dialogs (registering a
  // class again does nothing).
  ui::RegisterClasses({&ui::TBevel::ClassInfo(), &ui::TLabel::ClassInfo(), &ui::TListBox::ClassInfo(),
                       &ui::TButton::ClassInfo(), &ui::TBitBtn::ClassInfo(), &ui::TEdit::ClassInfo(),
                       &ui::TPopupMenu::ClassInfo(), &ui::TMenuItem::ClassInfo()});
  rtl::TMemoryStream stream;
  stream.Data() = ui::TextFormToBinary(layout);
  ui::ReadComponentFromStream(stream, &root);
}

}  // namespace korvane
