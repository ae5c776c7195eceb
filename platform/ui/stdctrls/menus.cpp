// Menu items, menus and the pop-up menu with its window.
#include "ui/stdctrls/menus.h"
#include "ui/core/class_builder.h"
#include "ui/stdctrls/popup_menu_window.h"

#include <algorithm>

#include "ui/controls/button.h"
#include "ui/controls/custom_control.h"
#include "ui/controls/form.h"
#include "ui/controls/screen.h"
#include "ui/controls/window_system.h"
#include "ui/stdctrls/text_utils.h"

namespace ui {

// --- TMenuItem --------------------------------------------------------------------

const TClassInfo& TMenuItem::ClassInfo() {
  // Registers the item's published properties with their defaults, so streaming stores only values
  // that differ from them; the static is built on the first call and reused after.
  static const TClassInfo info =
      TClassBuilder<TMenuItem>("TMenuItem", &TComponent::ClassInfo())
          .Property("Caption", &TMenuItem::Caption, &TMenuItem::SetCaption).Default(std::string())
          .Property("Checked", &TMenuItem::Checked, &TMenuItem::SetChecked).Default(false)
          .Property("Default", &TMenuItem::Default, &TMenuItem::SetDefault).Default(false)
          .Property("Enabled", &TMenuItem::Enabled, &TMenuItem::SetEnabled).Default(true)
          .Property("Hint", &TMenuItem::Hint, &TMenuItem::SetHint).Default(std::string())
          .Property("Visible", &TMenuItem::Visible, &TMenuItem::SetVisible).Default(true)
          .Event("OnClick", &TMenuItem::OnClick)
          .Build();
  return info;
}

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner) {}

TMenuItem::~TMenuItem() {
  // Detaching first keeps the parent's list from holding a pointer to an item that is being
  // destroyed.
  if (parent_) parent_->Remove(this);
  // Sub-items go with their item, whoever owns them.
  while (!items_.empty()) {
    TMenuItem* child = items_.back();
    items_.pop_back();
    // Clearing the child's parent before deleting it keeps the child's own destructor from calling
    // Remove on this item while its list is being emptied.
    child->parent_ = nullptr;
    delete child;
  }
}

// Setting true clears default_ on every sibling, this item included, before setting its own, so at
// most one item per level is the default. Setting false touches only this item, and an item with
// no parent changes no other item.
void TMenuItem::SetDefault(bool value) {
  // One default item per level.
  if (value && parent_)
    for (TMenuItem* sibling : parent_->items_) sibling->default_ = false;
  default_ = value;
}

TMenuItem* TMenuItem::Items(int index) const {
  // An index outside 0..Count()-1 throws EListError; for example Items(3) on an item with three
  // sub-items.
  if (index < 0 || index >= Count()) throw rtl::EListError(rtl::Format("List index out of bounds (%d)", index));
  return items_[static_cast<size_t>(index)];
}

int TMenuItem::MenuIndex() const {
  // An item with no parent has no position and answers -1.
  if (!parent_) return -1;
  auto it = std::find(parent_->items_.begin(), parent_->items_.end(), this);
  return static_cast<int>(it - parent_->items_.begin());
}

void TMenuItem::Add(TMenuItem* item) { Insert(Count(), item); }

void TMenuItem::Insert(int index, TMenuItem* item) {
  // A null item is ignored.
  if (!item) return;
  // An item that already has a parent throws rather than sitting in two lists.
  if (item->parent_) throw EComponentError("Menu inserted twice");
  // Out-of-range positions are clamped: with 3 sub-items, Insert(-5, x) puts x first and
  // Insert(99, x) appends it at 3.
  index = std::clamp(index, 0, Count());
  items_.insert(items_.begin() + index, item);
  item->parent_ = this;
}

void TMenuItem::Remove(TMenuItem* item) {
  auto it = std::find(items_.begin(), items_.end(), item);
  // An item that is not a sub-item is ignored. A removed item is only unlinked, not deleted.
  if (it == items_.end()) return;
  items_.erase(it);
  item->parent_ = nullptr;
}

TMenu* TMenuItem::GetParentMenu() const {
  // Walks up to the root item; only a menu's root has menu_ set, so an item in a tree attached to
  // no menu yields null.
  const TMenuItem* i = this;
  while (i->parent_) i = i->parent_;
  return i->menu_;
}

void TMenuItem::Click() {
  if (OnClick) OnClick(this);
}

// Always claims a parent, so streaming treats items as child components of GetParentComponent.
bool TMenuItem::HasParent() const { return true; }

TComponent* TMenuItem::GetParentComponent() const {
  // Top-level items report the menu itself rather than its hidden root item; deeper items report
  // their parent item.
  if (parent_ && parent_->menu_) return parent_->menu_;
  return parent_;
}

void TMenuItem::SetParentComponent(TComponent* value) {
  // Moves the item: it leaves any current parent, then goes to the end of the menu's items or the
  // item's sub-items; any other value leaves it detached.
  if (parent_) parent_->Remove(this);
  if (auto* menu = dynamic_cast<TMenu*>(value))
    menu->Items()->Add(this);
  else if (auto* item = dynamic_cast<TMenuItem*>(value))
    item->Add(this);
}

void TMenuItem::GetChildren(const std::function<void(TComponent*)>& proc, TComponent*) {
  // Only direct sub-items are reported; each of them reports its own in turn.
  for (TMenuItem* item : items_) proc(item);
}

// --- TMenu ------------------------------------------------------------------------

const TClassInfo& TMenu::ClassInfo() {
  static const TClassInfo info = TClassBuilder<TMenu>("TMenu", &TComponent::ClassInfo()).Build();
  return info;
}

// The root item has no owner and belongs to the menu; marking it with menu_ lets GetParentMenu and
// GetParentComponent find the menu. Deleting it in the destructor also deletes every sub-item.
TMenu::TMenu(TComponent* owner) : TComponent(owner), items_(new TMenuItem(nullptr)) { items_->menu_ = this; }

TMenu::~TMenu() { delete items_; }

void TMenu::GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) {
  items_->GetChildren(proc, root);
}

// --- The pop-up window ------------------------------------------------------------

// --- TPopupMenu -------------------------------------------------------------------

const TEnumInfo PopupAlignmentInfo("TPopupAlignment", {"paLeft", "paRight", "paCenter"});

const TClassInfo& TPopupMenu::ClassInfo() {
  static const TClassInfo info =
      TClassBuilder<TPopupMenu>("TPopupMenu", &TMenu::ClassInfo())
          .Enum("Alignment", PopupAlignmentInfo, &TPopupMenu::Alignment, &TPopupMenu::SetAlignment).Default(paLeft)
          .Property("AutoPopup", &TPopupMenu::AutoPopup, &TPopupMenu::SetAutoPopup).Default(true)
          .Event("OnPopup", &TPopupMenu::OnPopup)
          .Build();
  return info;
}

TPopupMenu::TPopupMenu(TComponent* owner) : TMenu(owner) {}

TPopupMenu::~TPopupMenu() {
  // ForgetMenu comes before each delete so the window's destructor does not call WindowDestroyed
  // on a menu that is being destroyed.
  for (TPopupMenuWindow* w : {window_, retired_}) {
    if (!w) continue;
    w->ForgetMenu();
    delete w;
  }
}

void TPopupMenu::WindowDestroyed(TPopupMenuWindow* window) {
  // Clears whichever slot held the window, so the menu never deletes it a second time.
  if (window_ == window) window_ = nullptr;
  if (retired_ == window) retired_ = nullptr;
}

bool TPopupMenu::IsShown() const { return window_ && window_->Visible(); }

void TPopupMenu::Popup(int x, int y) {
  // CloseMenu retires any shown window through WindowClosed, and the next lines free it. OnPopup
  // runs before the window is built, so a handler can change which items are visible.
  CloseMenu();
  delete retired_;
  retired_ = nullptr;
  if (OnPopup) OnPopup(this);
  TWinControl* parent = nullptr;
  if (auto* control = dynamic_cast<TControl*>(popupComponent_)) parent = control->GetParentForm();
  // The window sits on the form of the control the menu was last shown for, else on the active
  // form.
  if (!parent) parent = Screen->ActiveForm();
  window_ = new TPopupMenuWindow(this, parent);
  // With no visible item the window is discarded and nothing is shown.
  if (window_->ShownItems().empty()) {
    delete window_;
    window_ = nullptr;
    return;
  }
  window_->ShowAt(x, y);
}

void TPopupMenu::PopupFor(TControl* control, TPoint screenPoint) {
  // With AutoPopup off, nothing is shown and the popup component is left unchanged.
  if (!autoPopup_) return;
  if (popupComponent_ != control) {
    if (popupComponent_) popupComponent_->RemoveFreeNotification(this);
    popupComponent_ = control;
    // The free notification lets Notification clear popupComponent_ when the control is freed.
    if (control) control->FreeNotification(this);
  }
  Popup(screenPoint.X, screenPoint.Y);
}

void TPopupMenu::CloseMenu() {
  // Close reports back through WindowClosed, which clears window_.
  if (window_) window_->Close(nullptr);
}

void TPopupMenu::WindowClosed(TMenuItem* chosen) {
  TPopupMenuWindow* w = window_;
  // window_ is cleared before the click, so an OnClick handler that calls Popup starts with no
  // shown window.
  window_ = nullptr;
  // The window may be in the middle of its own message: free it once that is done.
  if (w) {
    w->SetParent(nullptr);
    // Only the most recently closed window is kept; the one retired before it is freed here.
    delete retired_;
    retired_ = w;
  }
  // The chosen item's OnClick runs after the window is hidden.
  if (chosen) chosen->Click();
}

void TPopupMenu::Notification(TComponent* component, TOperation operation) {
  TMenu::Notification(component, operation);
  // Forgets the control once it is freed, so a later Popup does not reach a freed control.
  if (operation == opRemove && component == popupComponent_) popupComponent_ = nullptr;
}

bool ShowPopupMenuByKey(TControl* control, uint16_t key, TShiftState shift) {
  // Only the menu key or Shift+F10 counts; F10 alone returns false.
  bool menuKey = key == VK_APPS || (key == VK_F10 && shift.Contains(ssShift));
  if (!menuKey || !control) return false;
  auto* menu = dynamic_cast<TPopupMenu*>(control->PopupMenu());
  if (!menu) return false;
  // The menu appears at the control's client origin, converted to screen coordinates.
  menu->PopupFor(control, control->ClientToScreen({0, 0}));
  return true;
}

}  // namespace ui
