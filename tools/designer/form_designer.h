// TFormDesigner: the form being designed and what the mouse and keyboard do to it.
// Components on the form are in design mode, so their own input handlers stay quiet:
// the designer takes their mouse and key messages through the window layer's design
// hook. A press selects the component under the pointer (or places the class chosen
// on the palette), dragging its body moves it, dragging one of the eight grab handles
// around the selection resizes it, arrow keys move it by a pixel (with Shift: size
// it), Delete removes it. Positions snap to a grid. Moving or sizing the form itself
// is a change of the design too. The editors of the inspector see the designer as
// their IFormDesigner.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "designer/property_editor.h"
#include "tools/designer/design_rules.h"
#include "tools/designer/designed_form.h"
#include "ui/controls/design_hook.h"
#include "ui/controls/form.h"
#include "ui/graphics/bitmap.h"

namespace formdesigner {

// The eight grab handles around a selected control, clockwise from the top left.
enum TGrabPosition { gpTopLeft, gpTop, gpTopRight, gpRight, gpBottomRight, gpBottom, gpBottomLeft, gpLeft };

inline constexpr int kGrabSize = 6;    // side of a grab handle's square
inline constexpr int kMinExtent = 4;   // a control is never made smaller than this

// The square of a grab handle, centred on the selection's border (parent coordinates).
ui::TRect GrabHandleRect(const ui::TRect& bounds, TGrabPosition pos);
// Bounds of a control dragged by its body by (dx, dy): the top-left corner snaps to
// the grid, the size stays.
ui::TRect MovedBounds(const ui::TRect& start, int dx, int dy, int grid);
// Bounds after dragging one handle by (dx, dy): the edges the handle holds move and
// snap to the grid, the opposite edges stay; the size never goes below kMinExtent.
ui::TRect ResizedBounds(const ui::TRect& start, TGrabPosition pos, int dx, int dy, int grid);

// The palette picture of a registered class as a bitmap, or null when it has none.
std::unique_ptr<ui::TBitmap> PaletteGlyph(const ui::TClassInfo& cls);

class TGrabHandle;
class TComponentMarker;

class TFormDesigner : public designer::IFormDesigner, public ui::IDesignHook {
 public:
  TFormDesigner();
  ~TFormDesigner() override;
  TFormDesigner(const TFormDesigner&) = delete;
  TFormDesigner& operator=(const TFormDesigner&) = delete;

  // Takes the form to design (the designer owns it and puts it and everything it
  // owns in design mode, laid out again as design mode shows it); the form designed
  // before is destroyed. Null: no form.
  void SetForm(TDesignedForm* form);
  TDesignedForm* Form() const { return form_; }
  // A new empty form "Form1" of the usual size.
  static TDesignedForm* NewForm();
  // Shows the designed form, first moved to at when given. Neither the move nor
  // where the window layer puts the form while showing it is a change of the design.
  void ShowForm(const ui::TPoint* at = nullptr);

  // IFormDesigner
  void Modified() override;
  ui::TComponent* GetRoot() const override { return form_; }
  std::string GetFileName() const override { return fileName_; }
  // The form's file (a full path; empty: not saved yet).
  void SetFileName(const std::string& value) { fileName_ = value; }

  bool IsModified() const { return modified_; }
  void SetModified(bool value) { modified_ = value; }

  // The selected component (the form itself when nothing on it is).
  ui::TComponent* Selection() const { return selection_; }
  // Selects a component of the form (null or a stranger: the form).
  void Select(ui::TComponent* component);

  // The class a click on the form places next (null: a click selects).
  const ui::TClassInfo* PlacingClass() const { return placing_; }
  void SetPlacingClass(const ui::TClassInfo* cls) { placing_ = cls; }
  // Creates a component of the class on the form with a fresh name, a control as a
  // child of parent (the form when null) at the point (parent's client coordinates,
  // snapped) with its own default size or the given bounds; selects it.
  ui::TComponent* AddComponent(const ui::TClassInfo& cls, ui::TWinControl* parent, ui::TPoint at,
                               const ui::TRect* bounds = nullptr);
  // Removes the selected component (never the form); the form is selected after.
  void DeleteSelection();
  // Moves or sizes the selected control by a step (keyboard).
  void NudgeSelection(int dx, int dy, bool resize);
  // The selected component as form-file text (empty when the form is selected).
  std::string SelectionText() const;
  // Reads the component that form-file text describes onto the selected container
  // (the parent of a selected control that holds none; the form), clear of what
  // stands there, with fresh names where the form's are taken; selects it. Raises
  // rtl::Exception with a message for the user, the form unchanged, when the text
  // cannot be pasted.
  ui::TComponent* PasteText(const std::string& text);

  // Called after the selection changed, after anything was modified, and after a
  // component was placed (so the palette can drop its choice).
  std::function<void()> OnSelectionChanged;
  std::function<void()> OnModified;
  std::function<void()> OnPlaced;
  // Keys with Ctrl pressed on the designed form go here first (the window's
  // commands); true: the key was taken.
  std::function<bool(uint16_t key, ui::TShiftState shift)> OnCommandKey;

  // IDesignHook
  bool IsDesignMsg(ui::TControl* sender, ui::TMessage& message) override;

  // The component of the form a control on it stands for: the control itself, or the
  // nearest parent owned by the form (parts such as a navigator's buttons); null for
  // controls of other forms.
  ui::TComponent* ComponentOfControl(ui::TControl* control) const;

  // Grab handles and markers call these while the user drags them.
  void BeginResize(TGrabPosition pos, ui::TPoint screen);
  void DragTo(ui::TPoint screen);
  void EndDrag(ui::TPoint screen);

 private:
  std::string fileName_;  // the designed form's file
  enum class TDragKind { None, Move, Resize, Place };

  void MouseDown(ui::TControl* sender, ui::TMessage& m);
  void KeyDown(unsigned key, ui::TShiftState shift);
  void UpdateHandles();
  void ClearHandles();
  void UpdateMarkers();
  void ClearMarkers();
  void DropForm();
  // A component renamed since the last look whose caption showed its old name shows
  // the new one.
  void FollowRenames();
  ui::TControl* SelectedControl() const;

  // The form's bounds changed: a change of the design unless the designer placed it.
  void FormBoundsChanged();

  TDesignedForm* form_ = nullptr;             // owned; its components are in design mode
  ui::TComponent* selection_ = nullptr;       // form_ or a component it owns
  const ui::TClassInfo* placing_ = nullptr;   // palette choice for the next click
  bool modified_ = false;
  bool placingForm_ = false;                  // the form's bounds change by the designer's own doing
  std::vector<TGrabHandle*> handles_;         // children of the form, owned here
  std::vector<TComponentMarker*> markers_;    // one per non-visual component, owned here
  ui::IDesignHook* previousHook_ = nullptr;
  std::vector<std::pair<ui::TComponent*, std::string>> names_;  // names as last seen

  TDragKind drag_ = TDragKind::None;
  TGrabPosition grab_ = gpTopLeft;
  ui::TPoint dragStart_;        // screen point where the drag began
  ui::TRect startBounds_;       // the selection's bounds then
  ui::TWinControl* placeParent_ = nullptr;
  ui::TControl* dragSender_ = nullptr;  // holds the mouse during a move or placement
  bool dragged_ = false;                // the pointer moved beyond the click slack
};

}  // namespace formdesigner
