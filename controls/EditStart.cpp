// The list controls' guarded edit start.
#include "controls/EditStart.h"

namespace korvane {

bool StartEditOrReset(TFieldBinding& Binding) {
  try {
    Binding.Link().Edit();
    return true;
  } catch (...) {
    try {
      Binding.Link().Reset();
    } catch (...) {
      // The stored value could not be shown again either; the control keeps its text.
    }
    return false;
  }
}

}  // namespace korvane
