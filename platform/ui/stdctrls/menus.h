// TMenuItem, TMenu and TPopupMenu: menu items with '&' accelerator captions,
// separators (caption "-"), a default item drawn in bold, check marks, enabled and
// visible states and OnClick. A pop-up menu is shown at a screen point in a pop-up
// window of its own: on a right click over a control whose PopupMenu it is, on the
// menu key or Shift+F10, or by Popup in code. While shown it holds the mouse and the
// keyboard: the pointer or the arrow keys pick an item, a release over an item, Enter
// or the item's accelerator letter chooses it, Escape or a press outside closes it.
// Items stored in form files are child components of their menu or parent item.
#pragma once

#include <string>
#include <vector>

#include "ui/controls/control.h"

namespace ui {

class TMenu;
class TPopupMenuWindow;

class TMenuItem : public TComponent {
  KORVANE_PUBLISHED
 public:
  explicit TMenuItem(TComponent* owner);
  ~TMenuItem() override;

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& value) { caption_ = value; }
  bool Checked() const { return checked_; }
  void SetChecked(bool value) { checked_ = value; }
  bool Default() const { return default_; }
  void SetDefault(bool value);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool value) { enabled_ = value; }
  bool Visible() const { return visible_; }
  void SetVisible(bool value) { visible_ = value; }
  const std::string& Hint() const { return hint_; }
  void SetHint(const std::string& value) { hint_ = value; }
  // A separator line: the caption is "-".
  bool IsLine() const { return caption_ == "-"; }

  // Sub-items (the items of a menu are the sub-items of its root item).
  int Count() const { return static_cast<int>(items_.size()); }
  TMenuItem* Items(int index) const;
  TMenuItem* Parent() const { return parent_; }
  int MenuIndex() const;
  void Add(TMenuItem* item);
  void Insert(int index, TMenuItem* item);
  void Remove(TMenuItem* item);
  // The item's menu, through its parents.
  TMenu* GetParentMenu() const;

  // Fires OnClick.
  virtual void Click();
  TNotifyEvent OnClick;

  bool HasParent() const override;
  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* value) override;
  void GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) override;

 private:
  friend class TMenu;
  std::string caption_;
  bool checked_ = false;
  bool default_ = false;
  bool enabled_ = true;
  bool visible_ = true;
  std::string hint_;
  std::vector<TMenuItem*> items_;  // sub-items, owned by their components' owner
  TMenuItem* parent_ = nullptr;
  TMenu* menu_ = nullptr;          // set on a menu's root item
};

class TMenu : public TComponent {
  KORVANE_PUBLISHED
 public:
  explicit TMenu(TComponent* owner);
  ~TMenu() override;
  // The root item whose sub-items are the menu's items.
  TMenuItem* Items() const { return items_; }
  void GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) override;

 private:
  TMenuItem* items_;  // owned
};

enum TPopupAlignment { paLeft, paRight, paCenter };
extern const TEnumInfo PopupAlignmentInfo;

class TPopupMenu : public TMenu, public IPopupMenu {
  KORVANE_PUBLISHED
 public:
  explicit TPopupMenu(TComponent* owner);
  ~TPopupMenu() override;

  bool AutoPopup() const { return autoPopup_; }
  void SetAutoPopup(bool value) { autoPopup_ = value; }
  TPopupAlignment Alignment() const { return alignment_; }
  void SetAlignment(TPopupAlignment value) { alignment_ = value; }
  // The control the menu was last shown for.
  TComponent* PopupComponent() const { return popupComponent_; }
  void SetPopupComponent(TComponent* value) { popupComponent_ = value; }

  // Shows the menu with its top-left corner (or the alignment's point) at the
  // screen point. The menu stays shown until an item is chosen or it is closed.
  virtual void Popup(int x, int y);
  void PopupFor(TControl* control, TPoint screenPoint) override;
  // Closes the menu without choosing.
  void CloseMenu();
  bool IsShown() const;
  // The pop-up window while shown (tests find items on it).
  TPopupMenuWindow* Window() const { return window_; }

  TNotifyEvent OnPopup;

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  friend class TPopupMenuWindow;
  void WindowClosed(TMenuItem* chosen);
  // A window of this menu is being destroyed by someone else (the form it sits on).
  void WindowDestroyed(TPopupMenuWindow* window);

  bool autoPopup_ = true;
  TPopupAlignment alignment_ = paLeft;
  TComponent* popupComponent_ = nullptr;
  TPopupMenuWindow* window_ = nullptr;
  TPopupMenuWindow* retired_ = nullptr;  // the last closed window, freed after its message
};

// Shows the control's pop-up menu when key is the menu key or Shift+F10, at the
// control's top-left corner; true when a menu was shown.
bool ShowPopupMenuByKey(TControl* control, uint16_t key, TShiftState shift);

}  // namespace ui
