// The field-bound controls' unit initialization: their classes registered for form
// files (and unregistered again at finalization). The package runs these after the
// data control's unit.
#pragma once

namespace korvane {

void ControlsInitialization();
void ControlsFinalization();

}  // namespace korvane
