// Drag and drop between controls.
#include "ui/controls/drag_drop.h"

#include <cstdlib>

#include "ui/controls/input_router.h"
#include "ui/controls/window.h"
#include "ui/controls/window_system.h"

namespace ui {

namespace {

// The controls taking part, tracked so that their destruction ends the drag safely.
class TDragSession : public TComponent {
 public:
  // The session has no owner and lives as the function-local static in State().
  TDragSession() : TComponent(nullptr) {}
  void SetSource(TControl* c) { Track(source, c); }
  void SetTarget(TControl* c) { Track(target, c); }
  // If the source is destroyed, the drag ends without further calls. A destroyed target is only
  // forgotten, so it gets no leave notice.
  void Notification(TComponent* component, TOperation operation) override {
    TComponent::Notification(component, operation);
    if (operation != opRemove) return;
    if (component == source) {
      source = nullptr;
      pending = active = false;
    }
    if (component == target) target = nullptr;
  }
  TControl* source = nullptr;
  TControl* target = nullptr;
  rtl::TObject* dragObject = nullptr;
  bool pending = false;
  bool active = false;
  TPoint start;
  int threshold = 5;
  bool accepted = false;

 private:
  void Track(TControl*& slot, TControl* c) {
    if (slot == c) return;
    if (slot && slot != source && slot != target) slot->RemoveFreeNotification(this);
    slot = c;
    // Registering for a free notice lets Notification clear the slot when the control is
    // destroyed.
    if (c) c->FreeNotification(this);
  }
};

TDragSession& State() {
  static TDragSession state;
  return state;
}

}  // namespace

TDragManager& DragManager() {
  static TDragManager manager;
  return manager;
}

// This is true both while waiting for the threshold and during an active drag.
bool TDragManager::Pending() const { return State().pending || State().active; }
bool TDragManager::Active() const { return State().active; }
TControl* TDragManager::Source() const { return State().source; }

void TDragManager::Begin(TControl* source, bool immediate, int threshold) {
  TDragSession& s = State();
  if (Pending()) Cancel();
  s.SetSource(source);
  s.SetTarget(nullptr);
  s.dragObject = nullptr;
  s.accepted = false;
  // A negative threshold means the system drag width plus one.
  s.threshold = threshold < 0 ? GetSystemMetrics(SM_CXDRAG) + 1 : threshold;
  // The start point is in screen coordinates, as are the points Move compares against it.
  s.start = InputRouter().LastPoint();
  s.pending = true;
  s.active = false;
  // The mouse is captured to the source so that later moves and the release reach it.
  SetCaptureControl(source);
  if (immediate) {
    s.active = true;
    source->DoStartDrag(s.dragObject);
  }
}

void TDragManager::Move(TPoint screen) {
  TDragSession& s = State();
  if (!s.source) return;
  if (!s.active) {
    // The drag starts once either axis moves by threshold pixels. With a threshold of 5, a move of
    // (3,5) starts it and (4,4) does not.
    if (std::abs(screen.X - s.start.X) < s.threshold && std::abs(screen.Y - s.start.Y) < s.threshold) return;
    s.active = true;
    s.source->DoStartDrag(s.dragObject);
    // DoStartDrag may destroy the source, and Notification then clears it, so the drag stops here.
    if (!s.source) return;
  }
  // Targets see the drag object DoStartDrag supplied, or else the source itself.
  rtl::TObject* what = s.dragObject ? s.dragObject : s.source;
  TControl* over = InputRouter().ControlAtScreen(screen);
  // On a change of target, the old one gets a leave notice (its answer is ignored) and the new one
  // an enter notice. accepted is reset before every query, so only the latest answer counts.
  if (over != s.target) {
    if (s.target) {
      TPoint p = s.target->ScreenToClient(screen);
      bool ignored = false;
      s.target->DragOver(what, p.X, p.Y, dsDragLeave, ignored);
    }
    s.SetTarget(over);
    if (over) {
      TPoint p = over->ScreenToClient(screen);
      s.accepted = false;
      over->DragOver(what, p.X, p.Y, dsDragEnter, s.accepted);
    }
    return;
  }
  if (over) {
    TPoint p = over->ScreenToClient(screen);
    s.accepted = false;
    over->DragOver(what, p.X, p.Y, dsDragMove, s.accepted);
  }
}

void TDragManager::Finish(TPoint screen, bool drop) {
  TDragSession& s = State();
  TControl* source = s.source;
  if (!source) {
    s.pending = s.active = false;
    return;
  }
  bool wasActive = s.active;
  // The target answers once more for the release point while the drag still runs.
  if (wasActive && drop) Move(screen);
  s.pending = s.active = false;
  if (GetCaptureControl() == source) SetCaptureControl(nullptr);
  // A drag that never passed the threshold ends silently, without DoEndDrag.
  if (!wasActive) {
    s.SetSource(nullptr);
    return;
  }
  // The drop goes only to a target whose last answer accepted it. Otherwise the end is reported
  // with a null target and the point in the source's client coordinates.
  TControl* target = drop && s.accepted ? s.target : nullptr;
  rtl::TObject* what = s.dragObject ? s.dragObject : source;
  TPoint p = target ? target->ScreenToClient(screen) : source->ScreenToClient(screen);
  if (target) target->DragDrop(what, p.X, p.Y);
  // The source is checked again because DragDrop may have destroyed it.
  if (s.source) s.source->DoEndDrag(target, p.X, p.Y);
  s.SetTarget(nullptr);
  s.SetSource(nullptr);
}

void TDragManager::Cancel() {
  TDragSession& s = State();
  if (!s.source) {
    s.pending = s.active = false;
    return;
  }
  // Cancelling finishes at the start point without a drop, so the source still gets DoEndDrag with
  // no target if the drag was active.
  Finish(s.start, false);
}

// --- TControl's side -------------------------------------------------------------------

void TControl::BeginDrag(bool immediate, int threshold) { DragManager().Begin(this, immediate, threshold); }

// Only the source of a drag that has passed the threshold reports true.
bool TControl::Dragging() const { return DragManager().Active() && DragManager().Source() == this; }

void TControl::EndDrag(bool drop) {
  // Only the drag's source can end it; calls from other controls are ignored.
  if (DragManager().Source() != this) return;
  if (drop) {
    DragManager().Finish(InputRouter().LastPoint(), true);
  } else {
    DragManager().Cancel();
  }
}

}  // namespace ui
