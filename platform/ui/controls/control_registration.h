// Registers the window layer's component classes by name, so that form files can
// create them (TForm, TPanel, TButton, TBevel, TSpeedButton, TTimer).
#pragma once

namespace ui {

void RegisterControlClasses();

}  // namespace ui
