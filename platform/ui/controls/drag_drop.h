// The drag-and-drop state machine behind TControl::BeginDrag: one drag at a time,
// driven by the input router's mouse and key events.
#pragma once

#include "ui/controls/control.h"

namespace ui {

class TDragManager {
 public:
  void Begin(TControl* source, bool immediate, int threshold);
  // A drag has been asked for (possibly still below its threshold).
  bool Pending() const;
  // The drag is under way (the threshold was passed).
  bool Active() const;
  TControl* Source() const;
  // The pointer moved (screen coordinates): starts the drag past the threshold and
  // asks the control under the pointer whether it accepts.
  void Move(TPoint screen);
  // The button was released: drops on an accepting target, then ends the drag.
  void Finish(TPoint screen, bool drop);
  void Cancel();
};

TDragManager& DragManager();

}  // namespace ui
