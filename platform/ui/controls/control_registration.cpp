// Registration of the window layer's classes with the class registry.
#include "ui/controls/control_registration.h"

#include "ui/controls/bevel.h"
#include "ui/controls/button.h"
#include "ui/controls/form.h"
#include "ui/controls/panel.h"
#include "ui/controls/speed_button.h"
#include "ui/controls/timer.h"
#include "ui/core/class_registry.h"

namespace ui {

void RegisterControlClasses() {
  RegisterClasses({&TForm::ClassInfo(), &TPanel::ClassInfo(), &TButton::ClassInfo(), &TBevel::ClassInfo(),
                   &TSpeedButton::ClassInfo(), &TTimer::ClassInfo()});
}

}  // namespace ui
