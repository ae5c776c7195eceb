// The guarded edit start of the list controls, which must know whether it failed: a
// failed start shows the stored value again and the control's own click or change
// event is then not fired.
#pragma once

#include "controls/FieldBinding.h"

namespace korvane {

// The link's Edit; when it raises, the link's Reset and false (the error swallowed).
bool StartEditOrReset(TFieldBinding& Binding);

}  // namespace korvane
