// TCollection and TCollectionItem: an owning, ordered list of items with stable IDs.
#include <algorithm>

#include "rtl/classes.h"

namespace rtl {

// Keeps an ordered list of items that the collection owns and deletes, each stamped with an ID
// from a counter that only grows. Items join and leave through SetCollection, which calls the
// collection's private InsertItem and RemoveItem. Only those two set the item's back pointer, ID
// and position. Changes reach the virtual Update hook. They are held back while BeginUpdate calls
// are unbalanced, and one is sent by the EndUpdate that brings the count to zero.
TCollectionItem::TCollectionItem(TCollection* collection) { SetCollection(collection); }

TCollectionItem::~TCollectionItem() { SetCollection(nullptr); }

void TCollectionItem::SetCollection(TCollection* c) {
  if (c == collection_) return;
  if (collection_) collection_->RemoveItem(this);
  // Joining appends and draws a fresh ID, so an item moved from one collection to another gets a
  // new ID there.
  if (c) c->InsertItem(this, c->Count());
}

int TCollectionItem::Index() const {
  if (!collection_) return -1;
  auto& v = collection_->items_;
  auto it = std::find(v.begin(), v.end(), this);
  return it == v.end() ? -1 : static_cast<int>(it - v.begin());
}

void TCollectionItem::SetIndex(int value) {
  int cur = Index();
  if (cur < 0 || value == cur) return;
  auto& v = collection_->items_;
  // Bounds are checked against the current size, which the erase and insert leave unchanged. With
  // A,B,C, C.SetIndex(0) removes slot 2 and inserts at 0, giving C,A,B.
  if (value < 0 || value >= static_cast<int>(v.size())) throw EListError(Format("List index out of bounds (%d)", value));
  v.erase(v.begin() + cur);
  v.insert(v.begin() + value, this);
  Changed(true);
}

std::string TCollectionItem::GetDisplayName() const { return ClassName(); }

void TCollectionItem::Assign(const TCollectionItem& source) {
  throw Exception("Cannot assign a " + source.ClassName() + " to a " + ClassName());
}

void TCollectionItem::Changed(bool allItems) {
  if (collection_ && collection_->UpdateCount() == 0) collection_->Update(allItems ? nullptr : this);
}

TCollection::TCollection(ItemFactory factory) : factory_(std::move(factory)) {}

TCollection::~TCollection() {
  destroying_ = true;
  // A count of 1 keeps Clear's EndUpdate from reaching zero, so no Update is sent while the
  // collection is being destroyed.
  updateCount_ = 1;
  Clear();
}

TCollectionItem* TCollection::GetItem(int index) const {
  if (index < 0 || index >= Count()) throw EListError(Format("List index out of bounds (%d)", index));
  return items_[static_cast<size_t>(index)];
}

void TCollection::SetItem(int index, const TCollectionItem& value) { GetItem(index)->Assign(value); }

TCollectionItem* TCollection::Add() {
  // The factory's item constructor inserts itself at the end.
  TCollectionItem* item = factory_(this);
  Changed();
  return item;
}

TCollectionItem* TCollection::Insert(int index) {
  TCollectionItem* item = Add();
  item->SetIndex(index);
  return item;
}

void TCollection::Delete(int index) { delete GetItem(index); }

void TCollection::Clear() {
  if (items_.empty()) return;
  // Each item's destructor removes itself through RemoveItem, which shrinks the vector so the loop
  // ends. The update bracket turns the many removals into one Update.
  BeginUpdate();
  while (!items_.empty()) delete items_.back();
  EndUpdate();
}

TCollectionItem* TCollection::FindItemID(int id) const {
  for (auto* i : items_)
    if (i->id_ == id) return i;
  return nullptr;
}

void TCollection::Assign(const TCollection& source) {
  if (&source == this) return;
  BeginUpdate();
  Clear();
  for (auto* i : source.items_) Add()->Assign(*i);
  EndUpdate();
}

void TCollection::BeginUpdate() { ++updateCount_; }

void TCollection::EndUpdate() {
  if (updateCount_ > 0 && --updateCount_ == 0) Changed();
}

void TCollection::Changed() {
  if (updateCount_ == 0) Update(nullptr);
}

void TCollection::InsertItem(TCollectionItem* item, int index) {
  items_.insert(items_.begin() + index, item);
  item->collection_ = this;
  item->id_ = nextId_++;
}

void TCollection::RemoveItem(TCollectionItem* item) {
  auto it = std::find(items_.begin(), items_.end(), item);
  if (it != items_.end()) items_.erase(it);
  item->collection_ = nullptr;
  if (!destroying_) Changed();
}

}  // namespace rtl
