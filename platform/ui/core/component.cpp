// TComponent: ownership, names, notifications and the state flags.
#include "ui/core/component.h"

#include <algorithm>

#include "ui/core/class_builder.h"

namespace ui {

const TClassInfo& TComponent::ClassInfo() {
  static const TClassInfo info =
      TClassBuilder<TComponent>("TComponent", &TPersistent::ClassInfo())
          // The name stands in the component's header in form files, not among its properties.
          .Property("Name", &TComponent::Name, &TComponent::SetName).Stored(false)
          .Property("Tag", &TComponent::Tag, &TComponent::SetTag).Default(0)
          .Build();
  return info;
}

TComponent::TComponent(TComponent* owner) {
  // The name is still empty here, so the duplicate check in InsertComponent has nothing to reject.
  if (owner) owner->InsertComponent(this);
}

TComponent::~TComponent() {
  // Marks the whole owned tree csDestroying before anyone is notified, so code that runs during
  // the notifications can test IsDestroying.
  Destroying();
  // Each partner is popped, and this component is erased from the partner's list before the
  // partner's Notification runs. The partner's RemoveFreeNotification therefore finds nothing left
  // to erase on either side.
  while (!freeNotifies_.empty()) {
    TComponent* other = freeNotifies_.back();
    freeNotifies_.pop_back();
    auto& theirs = other->freeNotifies_;
    theirs.erase(std::remove(theirs.begin(), theirs.end(), this), theirs.end());
    other->Notification(this, opRemove);
  }
  // Owned components go while this component is still attached to its owner. Each one leaves this
  // list through its own destructor.
  DestroyComponents();
  // Leaving last sends opRemove through the owner's family, which also clears the owner's field
  // that names this component.
  if (owner_) owner_->RemoveComponent(this);
}

TComponent* TComponent::Components(int index) const {
  // With 3 owned components, index 3 raises "List index out of bounds (3)".
  if (index < 0 || index >= ComponentCount()) throw rtl::EListError(rtl::Format("List index out of bounds (%d)", index));
  return components_[static_cast<size_t>(index)];
}

int TComponent::ComponentIndex() const {
  if (!owner_) return -1;
  auto& list = owner_->components_;
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void TComponent::SetComponentIndex(int index) {
  if (!owner_) return;
  int current = ComponentIndex();
  if (current < 0) return;
  auto& list = owner_->components_;
  // With 4 siblings, 9 becomes 3 and -2 becomes 0. After the erase the list has 3 items, so
  // inserting at the clamped index (at most 3) puts this component exactly there.
  index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  if (index == current) return;
  list.erase(list.begin() + current);
  list.insert(list.begin() + index, this);
}

TComponent* TComponent::FindComponent(std::string_view name) const {
  // An empty name never matches, so unnamed siblings can't be found by "".
  if (name.empty()) return nullptr;
  for (TComponent* c : components_) {
    if (SameText(c->name_, name)) return c;
  }
  return nullptr;
}

void TComponent::SetName(const std::string& newName) {
  if (newName == name_) return;
  // The empty name is allowed and means unnamed.
  if (!newName.empty() && !IsValidIdent(newName)) {
    throw EComponentError("'" + newName + "' is not a valid component name");
  }
  // The base ValidateRename returns at once for a null component, so an unowned component only
  // gets the identifier check.
  if (owner_) {
    owner_->ValidateRename(this, name_, newName);
  } else {
    ValidateRename(nullptr, name_, newName);
  }
  // Unbinds the owner's field for the old name before renaming and binds the field for the new
  // name afterwards.
  SetReference(false);
  ChangeName(newName);
  SetReference(true);
}

void TComponent::ValidateRename(TComponent* component, std::string_view currentName, std::string_view newName) {
  // Case-only renames ("edit1" to "Edit1") pass, because SameText treats them as the same name.
  if (!component || newName.empty() || SameText(currentName, newName)) return;
  TComponent* existing = FindComponent(newName);
  // Re-validating a component under its own name is not a duplicate.
  if (existing && existing != component) {
    throw EComponentError("A component named " + std::string(newName) + " already exists");
  }
}

void TComponent::SetStreamingState(TComponentStateFlag flag, bool on) {
  if (on) {
    state_.Include(flag);
  } else {
    state_.Exclude(flag);
  }
}

void TComponent::InsertComponent(TComponent* component) {
  // Inserting into the current owner again does nothing.
  if (!component || component->owner_ == this) return;
  if (component->owner_) component->owner_->RemoveComponent(component);
  // The empty current name makes any sibling of that name, in any case, reject the insert. By then
  // the component has already left its old owner.
  ValidateRename(component, "", component->name_);
  Insert(component);
  component->SetReference(true);
  // Only turns design mode on. A non-designing owner leaves the component's flag as it is.
  if (IsDesigning()) component->SetDesigning(true);
  Notification(component, opInsert);
}

void TComponent::RemoveComponent(TComponent* component) {
  if (!component || component->owner_ != this) return;
  // Notifies before detaching, so receivers still see this component as the owner.
  Notification(component, opRemove);
  component->SetReference(false);
  Remove(component);
}

void TComponent::Insert(TComponent* component) {
  components_.push_back(component);
  component->owner_ = this;
}

void TComponent::Remove(TComponent* component) {
  components_.erase(std::remove(components_.begin(), components_.end(), component), components_.end());
  component->owner_ = nullptr;
}

void TComponent::DestroyComponents() {
  while (!components_.empty()) {
    // Deleting the last component removes it from components_ through its destructor, which is
    // what shrinks the list and ends this loop.
    TComponent* last = components_.back();
    // The owned component's destructor leaves this owner (and tells the siblings).
    delete last;
  }
}

void TComponent::Destroying() {
  // The guard lets derived destructors call this before the base destructor does, without walking
  // the subtree twice.
  if (state_.Contains(csDestroying)) return;
  state_.Include(csDestroying);
  for (TComponent* c : components_) c->Destroying();
}

void TComponent::FreeNotification(TComponent* component) {
  if (!component || component == this) return;
  // Both sides keep a link without duplicates, so whichever is destroyed first finds and removes
  // the other.
  if (std::find(freeNotifies_.begin(), freeNotifies_.end(), component) == freeNotifies_.end()) {
    freeNotifies_.push_back(component);
  }
  auto& theirs = component->freeNotifies_;
  if (std::find(theirs.begin(), theirs.end(), this) == theirs.end()) theirs.push_back(this);
  state_.Include(csFreeNotification);
  component->state_.Include(csFreeNotification);
}

void TComponent::RemoveFreeNotification(TComponent* component) {
  if (!component) return;
  freeNotifies_.erase(std::remove(freeNotifies_.begin(), freeNotifies_.end(), component), freeNotifies_.end());
  auto& theirs = component->freeNotifies_;
  theirs.erase(std::remove(theirs.begin(), theirs.end(), this), theirs.end());
}

void TComponent::Notification(TComponent* component, TOperation operation) {
  // Drops both links to a removed component before forwarding, so neither side notifies the other
  // again.
  if (operation == opRemove && component) RemoveFreeNotification(component);
  // Counting down and re-clamping: a notified component may destroy others.
  int i = ComponentCount() - 1;
  while (i >= 0) {
    components_[static_cast<size_t>(i)]->Notification(component, operation);
    --i;
    // Example: with 5 components, if the call at i=4 destroys three of them, the count is 2 and
    // --i gives 3, which is clamped to 1.
    if (i >= ComponentCount()) i = ComponentCount() - 1;
  }
}

void TComponent::Loaded() { state_.Exclude(csLoading); }

void TComponent::SetDesigning(bool value, bool setChildren) {
  std::vector<TComponent*> changed;
  // Two passes: the flags are set first, then each changed component hears DesigningChanged.
  SetDesigningFlags(value, setChildren, changed);
  for (TComponent* c : changed) c->DesigningChanged();
}

void TComponent::SetDesigningFlags(bool value, bool setChildren, std::vector<TComponent*>& changed) {
  // Only components whose flag really changes are listed. The recursion still goes into children
  // whose flag already matched.
  if (IsDesigning() != value) {
    SetStreamingState(csDesigning, value);
    changed.push_back(this);
  }
  if (setChildren) {
    for (TComponent* c : components_) c->SetDesigningFlags(value, true, changed);
  }
}

void TComponent::SetAncestor(bool value) {
  SetStreamingState(csAncestor, value);
  // Unlike SetInline, this reaches every owned component.
  for (TComponent* c : components_) c->SetAncestor(value);
}

void TComponent::SetInline(bool value) { SetStreamingState(csInline, value); }

void TComponent::SetSubComponent(bool value) {
  if (value) {
    style_.Include(csSubComponent);
  } else {
    style_.Exclude(csSubComponent);
  }
}

void TComponent::GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) {
  // Reports children only when this component is the root being written.
  if (root != this) return;
  for (size_t i = 0; i < components_.size(); ++i) {
    TComponent* c = components_[i];
    if (!c->HasParent()) proc(c);
  }
}

std::string TComponent::GetNamePath() const { return name_; }

void TComponent::SetReference(bool enable) {
  // An unowned or unnamed component has no field to bind.
  if (!owner_ || name_.empty()) return;
  const TClassInfo* info = ClassInfoOf(owner_);
  // Looks up a field of the owner's class named like the component, e.g. a form's Button1 field.
  const TFieldInfo* field = info ? info->FindField(name_) : nullptr;
  if (!field) return;
  if (enable) {
    field->set(*owner_, this);
  } else if (field->get(*owner_) == this) {
    field->set(*owner_, nullptr);
  }
}

}  // namespace ui
