// TComponent: the component of the class library. Components are owned (an owner
// destroys what it owns), named uniquely among siblings, notified when a component
// they know goes away, and carry the state flags that tell setters whether the form
// is being read (csReading, csLoading) or designed.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/core/events.h"
#include "ui/core/persistent.h"
#include "ui/core/type_info.h"

namespace ui {

enum TComponentStateFlag {
  csLoading,           // created by the form reader; cleared by Loaded
  csReading,           // its properties are being read
  csWriting,           // its properties are being written
  csDestroying,        // its destructor has started
  csDesigning,         // it sits on a form in the designer
  csAncestor,          // it comes from an ancestor form
  csUpdating,          // the designer is updating it
  csFixups,            // it has unresolved references while reading
  csFreeNotification, // FreeNotification was called on it
  csInline,            // it is a frame embedded in a form
  csDesignInstance,    // it is the designer's root
};
using TComponentState = TSet<TComponentStateFlag>;

enum TComponentStyleFlag {
  csInheritable,     // descendant forms may inherit it
  csCheckPropAvail,  // the designer checks its properties' availability
  csSubComponent,    // it is stored as part of its owner
  csTransient,       // it is never stored
};
using TComponentStyle = TSet<TComponentStyleFlag>;

enum TOperation { opInsert, opRemove };

// Raised for invalid or duplicate component names.
class EComponentError : public rtl::Exception {
 public:
  using rtl::Exception::Exception;
  const char* ClassName() const override { return "EComponentError"; }
};

class TComponent : public TPersistent {
  KORVANE_PUBLISHED
 public:
  // A component with an owner must be created with new: the owner deletes it.
  explicit TComponent(TComponent* owner);
  // Tells components that asked for free notification, destroys the owned
  // components (last first), then leaves the owner. This runs after the destructors of
  // derived classes: a class whose owned components (or children stored elsewhere) call
  // back into its own members while they go must detach them, or call Destroying() and
  // DestroyComponents(), in its own destructor.
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  TComponent* Owner() const { return owner_; }
  int ComponentCount() const { return static_cast<int>(components_.size()); }
  // Owned component by index, in creation order; rtl::EListError when out of range.
  TComponent* Components(int index) const;
  // Index in the owner's list, or -1.
  int ComponentIndex() const;
  void SetComponentIndex(int index);
  // The owned component with this name (case-insensitive), or null.
  TComponent* FindComponent(std::string_view name) const;

  const std::string& Name() const { return name_; }
  // EComponentError "'1x' is not a valid component name" or "A component named
  // Edit1 already exists"; the name stays as it was.
  virtual void SetName(const std::string& newName);
  int64_t Tag() const { return tag_; }
  void SetTag(int64_t v) { tag_ = v; }

  TComponentState ComponentState() const { return state_; }
  TComponentStyle ComponentStyle() const { return style_; }
  bool IsLoading() const { return state_.Contains(csLoading); }
  bool IsReading() const { return state_.Contains(csReading); }
  bool IsDesigning() const { return state_.Contains(csDesigning); }
  bool IsDestroying() const { return state_.Contains(csDestroying); }
  // The state flags the form reader and writer manage (csLoading, csReading, csWriting,
  // csFixups, csInline, csAncestor, csUpdating).
  void SetStreamingState(TComponentStateFlag flag, bool on);

  void InsertComponent(TComponent* component);
  void RemoveComponent(TComponent* component);
  // Destroys every owned component, last first.
  void DestroyComponents();
  // Sets csDestroying here and in the owned components.
  void Destroying();

  // Asks for Notification(component, opRemove) when component is destroyed; mutual,
  // so a component that refers to one owned elsewhere never keeps a dangling pointer.
  void FreeNotification(TComponent* component);
  void RemoveFreeNotification(TComponent* component);

  // Called by the form reader once the whole form is read and every reference is
  // fixed, once per component in creation order. Clears csLoading; overrides call
  // the inherited version first.
  virtual void Loaded();
  // Turns design mode on or off here and, by default, in the owned components. Every
  // component whose mode changed then hears DesigningChanged, once all flags are set.
  void SetDesigning(bool value, bool setChildren = true);
  void SetAncestor(bool value);
  void SetInline(bool value);
  void SetSubComponent(bool value);

  // Streaming hooks for containers. GetChildren reports the components stored inside
  // this one; the default reports, when this component is the root being written, the
  // owned components whose kind has no parent. Controls report their child controls.
  virtual void GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root);
  // Owner for components read inside this one (null: the form's root).
  virtual TComponent* GetChildOwner() { return nullptr; }
  // Parent for components read inside this one (null: this component).
  virtual TComponent* GetChildParent() { return this; }
  // True for kinds of component that live inside a parent (controls), also before they
  // have one: the reader gives them the enclosing component with SetParentComponent.
  virtual bool HasParent() const { return false; }
  virtual TComponent* GetParentComponent() const { return nullptr; }
  virtual void SetParentComponent(TComponent* value) {}

  std::string GetNamePath() const override;

  // Told about components inserted into or removed from the owner's family and about
  // components this one asked free notification of. The base removes the free
  // notification, clears root fields naming a removed owned component and forwards
  // to the owned components; overrides call it.
  virtual void Notification(TComponent* component, TOperation operation);
  // Checks a new name for component (owned by this one): raises EComponentError for a
  // duplicate.
  virtual void ValidateRename(TComponent* component, std::string_view currentName,
                              std::string_view newName);
 protected:
  TPersistent* GetOwner() const override { return owner_; }
  // Design mode was turned on or off for this component. Runs after SetDesigning has
  // set the flag of every component it reaches, so an override sees its whole family
  // in the new mode (controls lay out and paint again). The base does nothing.
  virtual void DesigningChanged() {}
  void SetComponentStyle(TComponentStyle style) { style_ = style; }
  void ChangeName(const std::string& newName) { name_ = newName; }

 private:
  // Points the owner's field of this component's name at this component (or at null).
  void SetReference(bool enable);
  // Sets the design flag here (and in the owned components) and lists the components
  // whose flag changed.
  void SetDesigningFlags(bool value, bool setChildren, std::vector<TComponent*>& changed);
  void Insert(TComponent* component);
  void Remove(TComponent* component);

  TComponent* owner_ = nullptr;
  std::vector<TComponent*> components_;     // owned, in creation order
  std::vector<TComponent*> freeNotifies_;   // to notify when destroyed
  std::string name_;
  int64_t tag_ = 0;
  TComponentState state_;
  TComponentStyle style_{csInheritable};
};

}  // namespace ui
