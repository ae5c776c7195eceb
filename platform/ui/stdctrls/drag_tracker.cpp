// Drag tracking: threshold, target search under the pointer, enter/move/leave
// questions to the targets, drop and end notifications.
#include "ui/stdctrls/drag_tracker.h"

#include <cstdlib>

#include "ui/controls/input_router.h"
#include "ui/controls/window_system.h"

namespace ui {

namespace {

struct TDragSession {
  TControl* source = nullptr;
  rtl::TObject* dragObject = nullptr;  // what OnStartDrag named, or null for the source
  bool started = false;
  int threshold = 0;
  TPoint start;                        // screen point where tracking began
  TPoint last;                         // screen point of the last move
  TControl* target = nullptr;          // control under the pointer
  bool accepted = false;               // target accepted at the last move
};

TDragSession& Session() {
  static TDragSession session;
  return session;
}

// Where the last press on a routed control happened: a drag started from the press
// handler measures its distance from there.
struct TPress {
  TControl* control = nullptr;
  TPoint screen;
};
TPress& LastPress() {
  static TPress press;
  return press;
}

rtl::TObject* DraggedObject() {
  TDragSession& s = Session();
  return s.dragObject ? s.dragObject : s.source;
}

// Asks target whether it takes the drag at a screen point; no handler means no.
bool AskTarget(TControl* target, TPoint screen, TDragState state) {
  if (!target || !target->OnDragOver) return false;
  TPoint p = target->ScreenToClient(screen);
  bool accept = false;
  target->OnDragOver(target, DraggedObject(), p.X, p.Y, state, accept);
  return accept;
}

void StartDrag() {
  TDragSession& s = Session();
  s.started = true;
  s.dragObject = nullptr;
  if (s.source->OnStartDrag) s.source->OnStartDrag(s.source, s.dragObject);
}

void MoveTo(TPoint screen) {
  TDragSession& s = Session();
  s.last = screen;
  TControl* under = InputRouter().ControlAtScreen(screen);
  if (under != s.target) {
    if (s.target) AskTarget(s.target, screen, dsDragLeave);
    s.target = under;
    s.accepted = AskTarget(s.target, screen, dsDragEnter);
  } else {
    s.accepted = AskTarget(s.target, screen, dsDragMove);
  }
}

}  // namespace

void TDragTracker::BeginDrag(TControl* source, bool immediate, int threshold) {
  if (!source) return;
  if (Session().source) EndDrag(false);
  TDragSession& s = Session();
  TPoint press = LastPress().control == source ? LastPress().screen : TPoint{};
  s = TDragSession{};
  s.source = source;
  s.threshold = threshold < 0 ? GetSystemMetrics(SM_CXDRAG) : threshold;
  s.start = s.last = press;
  source->SetMouseCapture(true);
  if (immediate) StartDrag();
}

void TDragTracker::EndDrag(bool drop) {
  TDragSession s = Session();
  if (!s.source) return;
  Session() = TDragSession{};
  if (s.source->MouseCapture()) s.source->SetMouseCapture(false);
  if (!s.started) return;
  TControl* target = drop && s.accepted ? s.target : nullptr;
  TPoint p = target ? target->ScreenToClient(s.last) : TPoint{};
  if (target && target->OnDragDrop) target->OnDragDrop(target, s.dragObject ? s.dragObject : s.source, p.X, p.Y);
  if (s.source->OnEndDrag) s.source->OnEndDrag(s.source, target, p.X, p.Y);
}

TControl* TDragTracker::Source() { return Session().source; }

bool TDragTracker::Dragging(const TControl* source) {
  return Session().source && Session().source == source && Session().started;
}

TControl* TDragTracker::AcceptingTarget() { return Session().accepted ? Session().target : nullptr; }

bool TDragTracker::RouteDragMessage(TControl* source, TMessage& m) {
  if (m.Msg == WM_LBUTTONDOWN || m.Msg == WM_LBUTTONDBLCLK || m.Msg == WM_RBUTTONDOWN) {
    TWMMouse mm{m};
    LastPress() = {source, source->ClientToScreen({mm.XPos(), mm.YPos()})};
  }
  TDragSession& s = Session();
  if (!s.source || s.source != source) return false;
  switch (m.Msg) {
    case WM_MOUSEMOVE: {
      TWMMouse mm{m};
      TPoint screen = source->ClientToScreen({mm.XPos(), mm.YPos()});
      if (!s.started) {
        s.last = screen;
        if (std::abs(screen.X - s.start.X) <= s.threshold && std::abs(screen.Y - s.start.Y) <= s.threshold)
          return true;
        StartDrag();
        if (Session().source != source) return true;  // OnStartDrag cancelled it
      }
      MoveTo(screen);
      return true;
    }
    case WM_LBUTTONUP: {
      if (!s.started) {
        // Released before the mouse moved far enough: an ordinary click.
        Session() = TDragSession{};
        return false;
      }
      TWMMouse mm{m};
      MoveTo(source->ClientToScreen({mm.XPos(), mm.YPos()}));
      EndDrag(true);
      return true;
    }
    case WM_CANCELMODE:
    case WM_CAPTURECHANGED:
      EndDrag(false);
      return false;
    default:
      return false;
  }
}

void TDragTracker::ControlDestroyed(TControl* control) {
  TDragSession& s = Session();
  if (LastPress().control == control) LastPress() = {};
  if (s.source == control) {
    s = TDragSession{};
    return;
  }
  if (s.target == control) {
    s.target = nullptr;
    s.accepted = false;
  }
}

}  // namespace ui
