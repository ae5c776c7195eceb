// Drag and drop between controls: a source control starts a drag (at once, or once
// the mouse has moved a few pixels with the button held), the control under the
// pointer is asked through its OnDragOver whether it accepts what is dragged, and the
// release drops it there (the target's OnDragDrop) and ends the drag (the source's
// OnEndDrag with the target, or null, and the point in the target's coordinates).
// The source holds the mouse capture while the drag is tracked and passes its mouse
// messages here first (RouteDragMessage).
#pragma once

#include "ui/controls/control.h"

namespace ui {

class TDragTracker {
 public:
  // Starts tracking a drag from source; threshold < 0 takes the system's drag
  // distance. A drag already tracked for another source is cancelled first.
  static void BeginDrag(TControl* source, bool immediate, int threshold = -1);
  // Ends the drag: with drop, the accepting control under the pointer gets it.
  static void EndDrag(bool drop);
  static void CancelDrag() { EndDrag(false); }
  // The control whose drag is tracked (pending or started), or null.
  static TControl* Source();
  // The drag has started (the mouse moved far enough, or it started at once).
  static bool Dragging(const TControl* source);
  // The target that accepted the drag at the last mouse move, or null.
  static TControl* AcceptingTarget();
  // Handles a mouse message of the source while its drag is tracked; true when the
  // message was used by the drag and must not reach the source's own handling.
  static bool RouteDragMessage(TControl* source, TMessage& m);
  // A control going away stops being source or target.
  static void ControlDestroyed(TControl* control);
};

}  // namespace ui
