// TCollection ownership, ordering and change notification.
#include <gtest/gtest.h>

#include "rtl/classes.h"

using namespace rtl;

namespace {

// Counts Column objects now alive, so the tests can see the collection free its items.
int g_live = 0;

class Column : public TCollectionItem {
 public:
  explicit Column(TCollection* c) : TCollectionItem(c) { ++g_live; }
  ~Column() override { --g_live; }
  void Assign(const TCollectionItem& src) override { title = static_cast<const Column&>(src).title; }
  std::string title;
};

class Columns : public TCollection {
 public:
  Columns() : TCollection([](TCollection* c) { return new Column(c); }) {}
  void Update(TCollectionItem* item) override { updates.push_back(item); }
  std::vector<TCollectionItem*> updates;
};

TEST(TCollection, OwnsItemsAndKeepsOrder) {
  {
    Columns cols;
    auto* a = static_cast<Column*>(cols.Add());
    auto* b = static_cast<Column*>(cols.Add());
    auto* c = static_cast<Column*>(cols.Add());
    a->title = "A";
    b->title = "B";
    c->title = "C";
    a->SetIndex(2);  // A onto the third slot: B, C, A
    EXPECT_EQ(ItemAs<Column>(cols, 0)->title, "B");
    EXPECT_EQ(ItemAs<Column>(cols, 2)->title, "A");
    EXPECT_EQ(a->Index(), 2);
    EXPECT_EQ(cols.FindItemID(c->ID()), c);
    // This removes B, leaving C and A. A live count of 2 shows the deleted item was destroyed.
    cols.Delete(0);
    EXPECT_EQ(cols.Count(), 2);
    EXPECT_EQ(g_live, 2);
    // Index 2 is past the end once only two items remain.
    EXPECT_THROW(cols.GetItem(2), EListError);

    Columns copy;
    // Assign creates two new Columns in copy and fills each title through Column::Assign, so four
    // are alive.
    copy.Assign(cols);
    EXPECT_EQ(ItemAs<Column>(copy, 1)->title, "A");
    EXPECT_EQ(g_live, 4);
  }
  // Both collections are out of scope, so every item they owned has been destroyed.
  EXPECT_EQ(g_live, 0);
}

TEST(TCollection, UpdatesAreBatched) {
  Columns cols;
  cols.BeginUpdate();
  cols.Add();
  cols.Add();
  EXPECT_TRUE(cols.updates.empty());
  cols.EndUpdate();
  ASSERT_EQ(cols.updates.size(), 1u);
  // The two Adds inside the update produce one notification, with a null item, instead of one for
  // each Add.
  EXPECT_EQ(cols.updates[0], nullptr);
}

}  // namespace
