// The designed form: selection, grab handles, placing, moving, resizing and deleting
// components, and the design hook that brings the form's input here.
#include "tools/designer/form_designer.h"

#include <algorithm>
#include <cctype>

#include "designer/registration.h"
#include "rtl/classes.h"
#include "tools/designer/component_clipboard.h"
#include "ui/controls/custom_control.h"
#include "ui/controls/win_control.h"
#include "ui/controls/window_system.h"
#include "ui/graphics/bitmap.h"
#include "ui/graphics/canvas.h"

namespace formdesigner {

// --- Geometry ------------------------------------------------------------------------

ui::TRect GrabHandleRect(const ui::TRect& b, TGrabPosition pos) {
  // Each handle is a kGrabSize square centred on a corner or edge midpoint of b, so half the
  // square lies outside the control. For example, with b = (10,20)-(110,70) and gpRight, x = 110
  // and y = 20 + 50/2 = 45, and the handle is Bounds(107, 42, 6, 6).
  int half = kGrabSize / 2;
  int cx = b.Left + b.Width() / 2;
  int cy = b.Top + b.Height() / 2;
  int x = b.Left, y = b.Top;
  switch (pos) {
    case gpTopLeft: x = b.Left; y = b.Top; break;
    case gpTop: x = cx; y = b.Top; break;
    case gpTopRight: x = b.Right; y = b.Top; break;
    case gpRight: x = b.Right; y = cy; break;
    case gpBottomRight: x = b.Right; y = b.Bottom; break;
    case gpBottom: x = cx; y = b.Bottom; break;
    case gpBottomLeft: x = b.Left; y = b.Bottom; break;
    case gpLeft: x = b.Left; y = cy; break;
  }
  return ui::Bounds(x - half, y - half, kGrabSize, kGrabSize);
}

ui::TRect MovedBounds(const ui::TRect& start, int dx, int dy, int grid) {
  // Only the position is snapped, to the start corner plus the whole offset; width and height come
  // unchanged from start.
  int left = SnapToGrid(start.Left + dx, grid);
  int top = SnapToGrid(start.Top + dy, grid);
  return ui::Bounds(left, top, start.Width(), start.Height());
}

ui::TRect ResizedBounds(const ui::TRect& start, TGrabPosition pos, int dx, int dy, int grid) {
  // A corner handle sets two of these flags and an edge handle sets one, so an edge handle moves
  // only its own edge.
  bool left = pos == gpTopLeft || pos == gpLeft || pos == gpBottomLeft;
  bool right = pos == gpTopRight || pos == gpRight || pos == gpBottomRight;
  bool top = pos == gpTopLeft || pos == gpTop || pos == gpTopRight;
  bool bottom = pos == gpBottomLeft || pos == gpBottom || pos == gpBottomRight;
  ui::TRect r = start;
  // The clamp runs after snapping, so the dragged edge never passes kMinExtent short of the
  // opposite one. With Left 10 and Right 50, Left can be no more than 46, even if that value is
  // off the grid.
  if (left) r.Left = std::min(SnapToGrid(start.Left + dx, grid), start.Right - kMinExtent);
  if (right) r.Right = std::max(SnapToGrid(start.Right + dx, grid), start.Left + kMinExtent);
  if (top) r.Top = std::min(SnapToGrid(start.Top + dy, grid), start.Bottom - kMinExtent);
  if (bottom) r.Bottom = std::max(SnapToGrid(start.Bottom + dy, grid), start.Top + kMinExtent);
  return r;
}

std::unique_ptr<ui::TBitmap> PaletteGlyph(const ui::TClassInfo& cls) {
  // No palette bytes means no glyph, and the marker then draws only its frame.
  std::vector<uint8_t> bytes = designer::PaletteBitmap(cls);
  if (bytes.empty()) return nullptr;
  try {
    rtl::TMemoryStream stream;
    stream.WriteBuffer(bytes.data(), bytes.size());
    // The stream is rewound after writing so the bitmap loads from the first byte. Any exception
    // from loading also ends in null.
    stream.SetPosition(0);
    auto bitmap = std::make_unique<ui::TBitmap>();
    bitmap->LoadFromStream(stream);
    return bitmap;
  } catch (const std::exception&) {
    return nullptr;  // shown without a picture
  }
}

// --- Grab handles and markers -----------------------------------------------------------

// A small black square on the selection's border; dragging it resizes the selection.
class TGrabHandle : public ui::TCustomControl {
 public:
  TGrabHandle(TFormDesigner& designer, TGrabPosition pos) : TCustomControl(nullptr), designer_(designer), pos_(pos) {
    // Each diagonal pair shares a cursor: the default branch covers gpTopRight and gpBottomLeft.
    switch (pos) {
      case gpTop:
      case gpBottom: SetCursor(ui::crSizeNS); break;
      case gpLeft:
      case gpRight: SetCursor(ui::crSizeWE); break;
      case gpTopLeft:
      case gpBottomRight: SetCursor(ui::crSizeNWSE); break;
      default: SetCursor(ui::crSizeNESW); break;
    }
    SetColor(ui::clBlack);
  }
  TGrabPosition Position() const { return pos_; }

 protected:
  void Paint() override {
    Canvas()->GetBrush().SetColor(ui::clBlack);
    Canvas()->FillRect(GetClientRect());
  }
  void MouseDown(ui::TMouseButton button, ui::TShiftState shift, int x, int y) override {
    TCustomControl::MouseDown(button, shift, x, y);
    // Points go to the designer in screen coordinates because dragStart_ and the later DragTo and
    // EndDrag calls compare points in that space.
    if (button == ui::mbLeft) designer_.BeginResize(pos_, ClientToScreen({x, y}));
  }
  void MouseMove(ui::TShiftState shift, int x, int y) override {
    TCustomControl::MouseMove(shift, x, y);
    // Moves count only while the left button is held, which matches the press that BeginResize
    // started.
    if (shift.Contains(ui::ssLeft)) designer_.DragTo(ClientToScreen({x, y}));
  }
  void MouseUp(ui::TMouseButton button, ui::TShiftState shift, int x, int y) override {
    TCustomControl::MouseUp(button, shift, x, y);
    if (button == ui::mbLeft) designer_.EndDrag(ClientToScreen({x, y}));
  }

 private:
  TFormDesigner& designer_;
  TGrabPosition pos_;
};

// The picture of a non-visual component on the form (it has no window of its own):
// its palette bitmap in a raised frame; a press selects the component.
class TComponentMarker : public ui::TCustomControl {
 public:
  TComponentMarker(TFormDesigner& designer, ui::TComponent* component)
      : TCustomControl(nullptr), designer_(designer), component_(component) {
    // The glyph may be null, and Paint then skips it.
    glyph_ = PaletteGlyph(component->GetClassInfo());
    SetColor(ui::clBtnFace);
    SetHint(component->Name() + ": " + component->GetClassInfo().Name());
    SetShowHint(true);
  }
  ui::TComponent* Component() const { return component_; }
  void SetSelected(bool value) {
    // It repaints only on a real change, because UpdateMarkers calls this for every marker on each
    // modification.
    if (selected_ == value) return;
    selected_ = value;
    Invalidate();
  }

 protected:
  void Paint() override {
    ui::TCanvas& c = *Canvas();
    ui::TRect r = GetClientRect();
    c.GetBrush().SetColor(ui::clBtnFace);
    c.FillRect(r);
    c.DrawEdge(r, ui::EDGE_RAISED, ui::BF_RECT);
    // The glyph is centred. A 16×16 glyph in the 28×28 marker set by UpdateMarkers is drawn at
    // (6,6).
    if (glyph_) c.Draw((Width() - glyph_->GetWidth()) / 2, (Height() - glyph_->GetHeight()) / 2, *glyph_);
    if (selected_) {
      c.GetBrush().SetColor(ui::clHighlight);
      c.FrameRect(GetClientRect());
    }
  }
  void MouseDown(ui::TMouseButton button, ui::TShiftState shift, int x, int y) override {
    TCustomControl::MouseDown(button, shift, x, y);
    // Any mouse button selects the component. Markers start no drag.
    designer_.Select(component_);
  }

 private:
  TFormDesigner& designer_;
  ui::TComponent* component_;
  std::unique_ptr<ui::TBitmap> glyph_;
  bool selected_ = false;
};

// --- The designer ------------------------------------------------------------------------

TFormDesigner::TFormDesigner() { previousHook_ = ui::SetDesignHook(this); }

TFormDesigner::~TFormDesigner() {
  // The form goes before the hook is handed back, so its own teardown still runs through this
  // designer's hook.
  DropForm();
  ui::SetDesignHook(previousHook_);
}

TDesignedForm* TFormDesigner::NewForm() {
  // The form is not yet designed. It is meant for SetForm, which turns design mode on and takes
  // ownership.
  auto* form = new TDesignedForm(nullptr);
  form->SetName("Form1");
  form->SetCaption("Form1");
  form->SetBounds(0, 0, 400, 300);
  return form;
}

void TFormDesigner::DropForm() {
  // Capture is released only when dragSender_ holds it; capture held by some other control is left
  // alone.
  if (ui::GetCaptureControl() && (ui::GetCaptureControl() == dragSender_)) ui::SetCaptureControl(nullptr);
  drag_ = TDragKind::None;
  dragSender_ = nullptr;
  // Handles and markers are children of the form and are deleted here while the form still exists.
  ClearHandles();
  ClearMarkers();
  selection_ = nullptr;
  names_.clear();
  // The callback captures this, so it is cut before deletion to keep anything fired during
  // teardown from reaching Modified.
  if (form_) form_->OnBoundsChanged = nullptr;
  delete form_;
  form_ = nullptr;
}

void TFormDesigner::SetForm(TDesignedForm* form) {
  DropForm();
  form_ = form;
  modified_ = false;
  placing_ = nullptr;
  names_.clear();
  if (form_) {
    // Controls hidden at run time take their places and show: the form lays out and
    // paints itself again as it turns to design mode.
    form_->SetDesigning(true);
    // Moving or sizing the form reports through FormBoundsChanged, which ShowForm can mute.
    form_->OnBoundsChanged = [this] { FormBoundsChanged(); };
    selection_ = form_;
    UpdateMarkers();
    // names_ is empty at this point, so no caption changes in this call; it only records the names
    // for later comparison.
    FollowRenames();  // the names as they stand now
  }
  if (OnSelectionChanged) OnSelectionChanged();
}

namespace {

// The property that shows a control's name while it is new: Caption, else Text.
const ui::TPropInfo* CaptionProperty(const ui::TComponent& c) {
  // Only controls flagged csSetCaption qualify. A Caption property is preferred over Text, and it
  // must be a string with both a getter and a setter.
  auto* ctl = dynamic_cast<const ui::TControl*>(&c);
  if (!ctl || !ctl->ControlStyle().Contains(ui::csSetCaption)) return nullptr;
  const ui::TPropInfo* p = c.GetClassInfo().FindProperty("Caption");
  if (!p) p = c.GetClassInfo().FindProperty("Text");
  if (!p || p->kind != ui::TPropKind::String || !p->getValue || !p->setValue) return nullptr;
  return p;
}

}  // namespace

void TFormDesigner::FollowRenames() {
  // This takes a snapshot of the form and each component it owns, with the name each has now.
  std::vector<std::pair<ui::TComponent*, std::string>> now;
  if (form_) {
    now.emplace_back(form_, form_->Name());
    for (int i = 0; i < form_->ComponentCount(); ++i) now.emplace_back(form_->Components(i), form_->Components(i)->Name());
  }
  for (const auto& [c, name] : now) {
    auto before = std::find_if(names_.begin(), names_.end(), [c = c](const auto& e) { return e.first == c; });
    // Components not seen last time, and unrenamed ones, are skipped. The lookup is a linear
    // search per component.
    if (before == names_.end() || before->second == name) continue;
    // The form's caption follows too: it is not a control in a parent but shows
    // its name the same way.
    const ui::TPropInfo* caption = c == form_ ? form_->GetClassInfo().FindProperty("Caption") : CaptionProperty(*c);
    // A caption follows only while it still equals the old name. For example, Button1 renamed to
    // OK with Caption "Button1" becomes "OK", while a caption the user changed to "Cancel" stays.
    if (caption && caption->getValue(*c).AsString() == before->second) caption->setValue(*c, rtl::Variant(name));
  }
  names_ = std::move(now);
}

void TFormDesigner::ShowForm(const ui::TPoint* at) {
  if (!form_) return;
  // The flag mutes FormBoundsChanged for the move and for any placement Show makes. The catch
  // clears it before rethrowing so a failed show does not leave later moves unreported.
  placingForm_ = true;
  try {
    if (at) form_->SetBounds(at->X, at->Y, form_->Width(), form_->Height());
    form_->Show();
  } catch (...) {
    placingForm_ = false;
    throw;
  }
  placingForm_ = false;
}

void TFormDesigner::FormBoundsChanged() {
  if (!placingForm_) Modified();
}

void TFormDesigner::Modified() {
  // Names come first, then handles follow the new bounds and markers are rebuilt or moved, and
  // listeners are told last.
  modified_ = true;
  FollowRenames();
  UpdateHandles();
  UpdateMarkers();
  if (OnModified) OnModified();
}

ui::TControl* TFormDesigner::SelectedControl() const {
  // It returns null for the form and for components that are not controls, so moves, resizes and
  // handles apply only to controls on the form.
  if (!selection_ || selection_ == form_) return nullptr;
  return dynamic_cast<ui::TControl*>(selection_);
}

void TFormDesigner::Select(ui::TComponent* component) {
  if (!form_) return;
  // A component owned by another form, or null, falls back to the form itself.
  if (!component || (component != form_ && component->Owner() != form_)) component = form_;
  bool changed = component != selection_;
  selection_ = component;
  // Handles are refreshed even when the selection is the same, because its bounds may have
  // changed.
  UpdateHandles();
  for (TComponentMarker* m : markers_) m->SetSelected(m->Component() == selection_);
  if (changed && OnSelectionChanged) OnSelectionChanged();
}

ui::TComponent* TFormDesigner::ComponentOfControl(ui::TControl* control) const {
  if (!form_) return nullptr;
  // A part of a component (a navigator's button) stands for the component.
  for (ui::TControl* c = control; c; c = c->Parent()) {
    if (c == form_) return form_;
    if (c->Owner() == form_) return c;
  }
  return nullptr;
}

// --- Handles and markers ---------------------------------------------------------------

void TFormDesigner::ClearHandles() {
  for (TGrabHandle* h : handles_) delete h;
  handles_.clear();
}

void TFormDesigner::UpdateHandles() {
  ui::TControl* c = SelectedControl();
  if (!c || !c->Parent() || !form_) {
    ClearHandles();
    return;
  }
  // Handles lie on the form, above every control: new ones are made when the
  // selection changes, so they come last in the form's child order.
  ui::TPoint origin = form_->ScreenToClient(c->Parent()->ClientToScreen({c->Left(), c->Top()}));
  ui::TRect b = ui::Bounds(origin.X, origin.Y, c->Width(), c->Height());
  // The Tag holds the control the handles were made for. The same control only moves its handles;
  // a different one makes new handles, so they stay last in the form's child order.
  bool fresh = handles_.empty() || handles_.front()->Tag() != reinterpret_cast<intptr_t>(c);
  if (fresh) {
    ClearHandles();
    // This loop depends on the enum running gpTopLeft to gpLeft with no gaps, which gives eight
    // handles.
    for (int p = gpTopLeft; p <= gpLeft; ++p) {
      auto* h = new TGrabHandle(*this, static_cast<TGrabPosition>(p));
      h->SetTag(reinterpret_cast<intptr_t>(c));
      h->SetBoundsRect(GrabHandleRect(b, static_cast<TGrabPosition>(p)));
      h->SetParent(form_);
      handles_.push_back(h);
    }
  } else {
    for (TGrabHandle* h : handles_) h->SetBoundsRect(GrabHandleRect(b, h->Position()));
  }
}

void TFormDesigner::ClearMarkers() {
  for (TComponentMarker* m : markers_) delete m;
  markers_.clear();
}

void TFormDesigner::UpdateMarkers() {
  if (!form_) {
    ClearMarkers();
    return;
  }
  std::vector<ui::TComponent*> plain;
  for (int i = 0; i < form_->ComponentCount(); ++i)
    if (!form_->Components(i)->HasParent()) plain.push_back(form_->Components(i));
  bool same = plain.size() == markers_.size();
  // Markers are rebuilt only when the set or order of such components differs; otherwise the
  // existing ones are repositioned.
  for (size_t i = 0; same && i < plain.size(); ++i) same = markers_[i]->Component() == plain[i];
  if (!same) {
    ClearMarkers();
    for (ui::TComponent* c : plain) {
      auto* m = new TComponentMarker(*this, c);
      m->SetParent(form_);
      markers_.push_back(m);
    }
  }
  // Markers line up along the bottom of the form.
  int x = 8;
  for (TComponentMarker* m : markers_) {
    // Markers are 28-pixel squares 4 pixels apart, 36 pixels above the client bottom. With
    // ClientHeight 300 they sit at y 264 and x 8, 40, 72, and on a form under 36 pixels high they
    // sit at y 0.
    m->SetBounds(x, std::max(0, form_->ClientHeight() - 36), 28, 28);
    m->SetSelected(m->Component() == selection_);
    // The hint is reset each time so that a rename shows.
    m->SetHint(m->Component()->Name() + ": " + m->Component()->GetClassInfo().Name());
    x += 32;
  }
}

// --- Adding and removing ---------------------------------------------------------------

ui::TComponent* TFormDesigner::AddComponent(const ui::TClassInfo& cls, ui::TWinControl* parent, ui::TPoint at,
                                            const ui::TRect* bounds) {
  if (!form_) return nullptr;
  // The name is chosen before creation so it cannot collide with the new component itself.
  std::string name = UniqueComponentName(*form_, cls.Name());
  ui::TComponent* c = cls.CreateComponent(form_);
  try {
    c->SetName(name);
    if (auto* ctl = dynamic_cast<ui::TControl*>(c)) {
      // Controls whose caption shows their name start with it ("Panel1").
      if (const ui::TPropInfo* caption = CaptionProperty(*ctl)) caption->setValue(*ctl, rtl::Variant(name));
      ui::TWinControl* host = parent ? parent : form_;
      if (bounds) {
        // Dragged bounds snap on all four values, and each side is at least kMinExtent.
        ctl->SetBounds(SnapToGrid(bounds->Left, kGridSize), SnapToGrid(bounds->Top, kGridSize),
                       std::max(kMinExtent, SnapToGrid(bounds->Width(), kGridSize)),
                       std::max(kMinExtent, SnapToGrid(bounds->Height(), kGridSize)));
      } else {
        // A click keeps the class's default size and snaps only the corner.
        ctl->SetBounds(SnapToGrid(at.X, kGridSize), SnapToGrid(at.Y, kGridSize), ctl->Width(), ctl->Height());
      }
      ctl->SetParent(host);
    }
  } catch (...) {
    // If naming or placing throws, the half-made component is deleted so it does not stay owned by
    // the form.
    delete c;
    throw;
  }
  Select(c);
  Modified();
  return c;
}

void TFormDesigner::DeleteSelection() {
  if (!form_ || !selection_ || selection_ == form_) return;
  ui::TComponent* doomed = selection_;
  // Handles are dropped and the form is selected before deletion, so nothing still points at the
  // component when it goes.
  ClearHandles();
  selection_ = form_;
  if (OnSelectionChanged) OnSelectionChanged();  // the inspector lets go of its editors first
  delete doomed;
  // Modified rebuilds the markers, which drops the deleted component's marker.
  Modified();
}

void TFormDesigner::NudgeSelection(int dx, int dy, bool resize) {
  ui::TControl* c = SelectedControl();
  if (!c) return;
  ui::TRect b = c->BoundsRect();
  if (resize) {
    // Keyboard steps are not snapped. Shift-Left on a control 4 wide leaves it at kMinExtent.
    c->SetBounds(b.Left, b.Top, std::max(kMinExtent, b.Width() + dx), std::max(kMinExtent, b.Height() + dy));
  } else {
    c->SetBounds(b.Left + dx, b.Top + dy, b.Width(), b.Height());
  }
  Modified();
}

// --- Copy and paste --------------------------------------------------------------------

std::string TFormDesigner::SelectionText() const {
  if (!form_ || !selection_ || selection_ == form_) return {};
  // The form itself is never given as text, so copying the form yields nothing.
  return ComponentText(*form_, *selection_);
}

ui::TComponent* TFormDesigner::PasteText(const std::string& text) {
  if (!form_) return nullptr;
  // Into the selected container, or beside the selected control.
  ui::TWinControl* parent = form_;
  if (auto* c = dynamic_cast<ui::TWinControl*>(SelectedControl()); c && c->ControlStyle().Contains(ui::csAcceptsControls)) {
    parent = c;
  } else if (ui::TControl* c = SelectedControl(); c && c->Parent() && ComponentOfControl(c->Parent()) == c->Parent()) {
    parent = c->Parent();
  }
  std::vector<ui::TComponent*> made = ReadComponentText(*form_, text, parent);
  // If nothing was read, the selection and modified state stay as they were.
  if (made.empty()) return nullptr;
  Select(made.front());
  Modified();
  return made.front();
}

// --- Dragging ------------------------------------------------------------------------

void TFormDesigner::BeginResize(TGrabPosition pos, ui::TPoint screen) {
  ui::TControl* c = SelectedControl();
  if (!c) return;
  drag_ = TDragKind::Resize;
  grab_ = pos;
  dragStart_ = screen;
  startBounds_ = c->BoundsRect();
  // Clearing dragged_ makes the 3-pixel slack apply to this resize too.
  dragged_ = false;
}

void TFormDesigner::DragTo(ui::TPoint screen) {
  int dx = screen.X - dragStart_.X;
  int dy = screen.Y - dragStart_.Y;
  // Under 3 pixels on both axes is still a click. Once past the slack, every move counts; for
  // example dx=2, dy=2 is ignored and dx=3 starts the drag.
  if (!dragged_ && std::abs(dx) < 3 && std::abs(dy) < 3) return;  // a click, not a drag yet
  dragged_ = true;
  ui::TControl* c = SelectedControl();
  switch (drag_) {
    case TDragKind::Move:
      // Bounds come from startBounds_ plus the total offset, so snapping does not build up error
      // over many moves.
      if (c) c->SetBoundsRect(MovedBounds(startBounds_, dx, dy, kGridSize));
      UpdateHandles();
      break;
    case TDragKind::Resize:
      if (c) c->SetBoundsRect(ResizedBounds(startBounds_, grab_, dx, dy, kGridSize));
      UpdateHandles();
      break;
    default: break;
  }
}

void TFormDesigner::EndDrag(ui::TPoint screen) {
  TDragKind kind = drag_;
  // The drag state is reset first, so a callback or exception below cannot leave a drag running.
  drag_ = TDragKind::None;
  if (dragSender_ && ui::GetCaptureControl() == dragSender_) ui::SetCaptureControl(nullptr);
  dragSender_ = nullptr;
  if (kind == TDragKind::Place) {
    const ui::TClassInfo* cls = placing_;
    // The palette choice is spent, and OnPlaced called, even when nothing is added because no
    // parent was found.
    placing_ = nullptr;
    if (OnPlaced) OnPlaced();
    if (!cls || !placeParent_) return;
    ui::TPoint a = placeParent_->ScreenToClient(dragStart_);
    ui::TPoint b = placeParent_->ScreenToClient(screen);
    if (dragged_) {
      // The rectangle is normalised so dragging up or left works. A press at (50,40) released at
      // (20,10) gives (20,10)-(50,40).
      ui::TRect r{std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)};
      AddComponent(*cls, placeParent_, a, &r);
    } else {
      AddComponent(*cls, placeParent_, a);
    }
    return;
  }
  if ((kind == TDragKind::Move || kind == TDragKind::Resize) && dragged_) {
    // The release point is applied once more. A press without movement neither moves the control
    // nor marks the form modified.
    DragTo(screen);
    Modified();
  }
}

// --- Input ---------------------------------------------------------------------------

void TFormDesigner::MouseDown(ui::TControl* sender, ui::TMessage& m) {
  // LParam carries the press in the sender's client coordinates, low word X and high word Y.
  ui::TPoint screen = sender->ClientToScreen({ui::LoWord(static_cast<uintptr_t>(m.LParam)),
                                              ui::HiWord(static_cast<uintptr_t>(m.LParam))});
  ui::TComponent* target = ComponentOfControl(sender);
  if (!target) return;
  dragStart_ = screen;
  dragged_ = false;
  dragSender_ = sender;
  if (placing_) {
    // The new component goes into the container under the pointer.
    auto* container = dynamic_cast<ui::TWinControl*>(target);
    // The press goes into the control under the pointer only when it accepts children; otherwise
    // it goes to the form.
    if (!container || !container->ControlStyle().Contains(ui::csAcceptsControls)) container = form_;
    placeParent_ = container;
    drag_ = TDragKind::Place;
    ui::SetCaptureControl(sender);
    return;
  }
  Select(target);
  // When the form itself ends up selected, no move starts and capture is not taken.
  if (ui::TControl* c = SelectedControl()) {
    drag_ = TDragKind::Move;
    startBounds_ = c->BoundsRect();
    ui::SetCaptureControl(sender);
  } else {
    drag_ = TDragKind::None;
    dragSender_ = nullptr;
  }
}

void TFormDesigner::KeyDown(unsigned key, ui::TShiftState state) {
  if (state.Contains(ui::ssCtrl)) {
    // Ctrl keys go only to OnCommandKey, whatever it returns; none of the keys below run with Ctrl
    // held.
    if (OnCommandKey) OnCommandKey(static_cast<uint16_t>(key), state);
    return;
  }
  bool shift = state.Contains(ui::ssShift);
  switch (key) {
    case ui::VK_DELETE: DeleteSelection(); break;
    case ui::VK_ESCAPE: {
      // Up to the parent of the selection.
      ui::TControl* c = SelectedControl();
      // With the form selected, c is null and the form stays selected.
      Select(c && c->Parent() ? ComponentOfControl(c->Parent()) : form_);
      break;
    }
    case ui::VK_LEFT: NudgeSelection(-1, 0, shift); break;
    case ui::VK_RIGHT: NudgeSelection(1, 0, shift); break;
    case ui::VK_UP: NudgeSelection(0, -1, shift); break;
    case ui::VK_DOWN: NudgeSelection(0, 1, shift); break;
    default: break;
  }
}

bool TFormDesigner::IsDesignMsg(ui::TControl* sender, ui::TMessage& m) {
  // Messages for controls outside the designed form go on as usual. Every other message is
  // consumed, so design-mode controls never see their own input.
  if (!form_ || !ComponentOfControl(sender)) return false;
  switch (m.Msg) {
    case ui::WM_LBUTTONDOWN:
    // A double-click acts as a plain press.
    case ui::WM_LBUTTONDBLCLK:
      MouseDown(sender, m);
      return true;
    case ui::WM_MOUSEMOVE:
      if (drag_ != TDragKind::None && (m.WParam & ui::MK_LBUTTON)) {
        ui::TPoint p{ui::LoWord(static_cast<uintptr_t>(m.LParam)), ui::HiWord(static_cast<uintptr_t>(m.LParam))};
        ui::TPoint screen = sender->ClientToScreen(p);
        if (drag_ == TDragKind::Place) {
          // During placement, moves only record whether the slack was passed; the component is
          // made at release.
          dragged_ = dragged_ || std::abs(screen.X - dragStart_.X) >= 3 || std::abs(screen.Y - dragStart_.Y) >= 3;
        } else {
          DragTo(screen);
        }
      }
      return true;
    case ui::WM_LBUTTONUP: {
      ui::TPoint p{ui::LoWord(static_cast<uintptr_t>(m.LParam)), ui::HiWord(static_cast<uintptr_t>(m.LParam))};
      if (drag_ != TDragKind::None) EndDrag(sender->ClientToScreen(p));
      return true;
    }
    case ui::WM_GETDLGCODE:
      // This asks for all keys, so arrows, Tab and Escape reach the designer instead of moving
      // focus.
      m.Result = ui::DLGC_WANTALLKEYS | ui::DLGC_WANTARROWS | ui::DLGC_WANTTAB | ui::DLGC_WANTCHARS;
      return true;
    case ui::WM_KEYDOWN: {
      ui::TShiftState state;
      // GetKeyState is negative while the key is down.
      if (ui::GetKeyState(ui::VK_SHIFT) < 0) state.Include(ui::ssShift);
      if (ui::GetKeyState(ui::VK_CONTROL) < 0) state.Include(ui::ssCtrl);
      if (ui::GetKeyState(ui::VK_MENU) < 0) state.Include(ui::ssAlt);
      KeyDown(static_cast<unsigned>(m.WParam), state);
      return true;
    }
    default:
      // Other buttons, the wheel, key releases and characters do nothing to a
      // designed control.
      return true;
  }
}

}  // namespace formdesigner
