// Registration of the text controls' classes.
#include "ui/text/text_controls.h"

#include "ui/core/class_registry.h"
#include "ui/text/custom_edit.h"
#include "ui/text/custom_memo.h"
#include "ui/text/rich_edit.h"

namespace ui {

void RegisterTextControls() { RegisterClasses({&TEdit::ClassInfo(), &TMemo::ClassInfo(), &TRichEdit::ClassInfo()}); }

}  // namespace ui
