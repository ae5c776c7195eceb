// Ownership, names, notifications and state flags of TComponent.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ui/core/class_builder.h"
#include "ui/core/component.h"

namespace {

using ui::TComponent;

// Records the notifications it receives and keeps a reference that must be cleared
// when the referenced component goes away.
class TWatcher : public TComponent {
  KORVANE_PUBLISHED
 public:
  using TComponent::TComponent;
  std::vector<std::string>* log = nullptr;
  TComponent* ref = nullptr;
  void Notification(TComponent* c, ui::TOperation op) override {
    TComponent::Notification(c, op);
    if (log) log->push_back(Name() + (op == ui::opInsert ? " +" : " -") + c->Name());
    if (op == ui::opRemove && c == ref) ref = nullptr;
  }
};

class TFormWithFields : public TComponent {
  KORVANE_PUBLISHED
 public:
  using TComponent::TComponent;
  TWatcher* Watcher1 = nullptr;
};

const ui::TClassInfo& TWatcher::ClassInfo() {
  static const ui::TClassInfo info = ui::TClassBuilder<TWatcher>("TWatcher", &TComponent::ClassInfo()).Build();
  return info;
}

const ui::TClassInfo& TFormWithFields::ClassInfo() {
  static const ui::TClassInfo info = ui::TClassBuilder<TFormWithFields>("TFormWithFields", &TComponent::ClassInfo())
                                         .Field("Watcher1", &TFormWithFields::Watcher1)
                                         .Build();
  return info;
}

TEST(ComponentOwnership, OwnerDestroysOwnedLastFirstAndSiblingsAreTold) {
  std::vector<std::string> log;
  auto* form = new TWatcher(nullptr);
  form->SetName("Form");
  auto* a = new TWatcher(form);
  a->SetName("A");
  auto* b = new TWatcher(form);
  b->SetName("B");
  a->log = &log;
  a->ref = b;
  EXPECT_EQ(form->ComponentCount(), 2);
  EXPECT_EQ(form->Components(0), a);
  EXPECT_EQ(b->Owner(), form);
  delete form;  // B goes first: A hears of it and drops its reference
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front(), "A -B");
}

TEST(ComponentOwnership, DeletingAnOwnedComponentLeavesTheOwner) {
  TWatcher form(nullptr);
  auto* a = new TWatcher(&form);
  auto* b = new TWatcher(&form);
  delete a;
  EXPECT_EQ(form.ComponentCount(), 1);
  EXPECT_EQ(form.Components(0), b);
  EXPECT_EQ(b->ComponentIndex(), 0);
  EXPECT_THROW(form.Components(1), rtl::EListError);
}

TEST(ComponentOwnership, FreeNotificationAcrossOwnersClearsReferences) {
  auto* form1 = new TWatcher(nullptr);
  TWatcher form2(nullptr);
  auto* target = new TWatcher(form1);
  target->SetName("Target");
  auto* holder = new TWatcher(&form2);
  holder->ref = target;
  holder->FreeNotification(target);
  EXPECT_TRUE(target->ComponentState().Contains(ui::csFreeNotification));
  delete form1;
  EXPECT_EQ(holder->ref, nullptr);
  // The holder's own destruction must not touch the destroyed target.
  delete holder;
}

TEST(ComponentOwnership, InsertRemoveMovesBetweenOwners) {
  TWatcher a(nullptr), b(nullptr);
  auto* c = new TWatcher(&a);
  c->SetName("C");
  b.InsertComponent(c);
  EXPECT_EQ(c->Owner(), &b);
  EXPECT_EQ(a.ComponentCount(), 0);
  EXPECT_EQ(b.FindComponent("c"), c);
}

TEST(ComponentNames, ValidationAndUniqueness) {
  TWatcher form(nullptr);
  auto* a = new TWatcher(&form);
  auto* b = new TWatcher(&form);
  a->SetName("Edit1");
  struct Case {
    const char* name;
    const char* error;  // null: accepted
  } cases[] = {
      {"1Edit", "'1Edit' is not a valid component name"},
      {"Edit 2", "'Edit 2' is not a valid component name"},
      {"Édit", "'Édit' is not a valid component name"},
      {"edit1", "A component named edit1 already exists"},
      {"_edit2", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string before = b->Name();
    if (c.error) {
      try {
        b->SetName(c.name);
        ADD_FAILURE() << "accepted";
      } catch (const ui::EComponentError& e) {
        EXPECT_EQ(e.Message(), c.error);
      }
      EXPECT_EQ(b->Name(), before);
    } else {
      b->SetName(c.name);
      EXPECT_EQ(b->Name(), c.name);
    }
  }
  a->SetName("EDIT1");  // a case change of its own name is no duplicate
  EXPECT_EQ(a->Name(), "EDIT1");
  EXPECT_EQ(form.FindComponent("edit1"), a);
  TWatcher other(nullptr);
  auto* c = new TWatcher(&other);
  c->SetName("Edit1");  // unique among its own siblings only
  c->SetName("");
  // Moving a component into an owner with a sibling of the same name is refused.
  c->SetName("EDIT1");
  EXPECT_THROW(form.InsertComponent(c), ui::EComponentError);
  EXPECT_EQ(c->Owner(), nullptr);
  delete c;
}

TEST(ComponentNames, RootFieldFollowsNameAndDestruction) {
  TFormWithFields form(nullptr);
  auto* w = new TWatcher(&form);
  EXPECT_EQ(form.Watcher1, nullptr);
  w->SetName("Watcher1");
  EXPECT_EQ(form.Watcher1, w);
  w->SetName("Other");
  EXPECT_EQ(form.Watcher1, nullptr);
  w->SetName("watcher1");
  EXPECT_EQ(form.Watcher1, w);
  delete w;
  EXPECT_EQ(form.Watcher1, nullptr);
}

TEST(ComponentState, DesigningPropagatesAndLoadedClearsLoading) {
  TWatcher form(nullptr);
  auto* a = new TWatcher(&form);
  form.SetDesigning(true);
  EXPECT_TRUE(a->IsDesigning());
  auto* b = new TWatcher(&form);  // joins a designing owner
  EXPECT_TRUE(b->IsDesigning());
  b->SetStreamingState(ui::csLoading, true);
  EXPECT_TRUE(b->IsLoading());
  b->Loaded();
  EXPECT_FALSE(b->IsLoading());
  EXPECT_TRUE(form.ComponentStyle().Contains(ui::csInheritable));
}

TEST(ComponentState, DesignModeChangesAreHeardOnceTheWholeFamilyIsSwitched) {
  // Each component whose mode changed hears it once, and by then every component the
  // switch reaches is in the new mode.
  struct TListener : TComponent {
    using TComponent::TComponent;
    std::vector<std::string>* log = nullptr;
    void DesigningChanged() override {
      std::string entry = Name() + (IsDesigning() ? "+" : "-");
      for (int i = 0; i < Owner()->ComponentCount(); ++i)
        if (Owner()->Components(i)->IsDesigning() != IsDesigning()) entry += "!";  // a sibling lags
      log->push_back(entry);
    }
  };
  TWatcher form(nullptr);
  std::vector<std::string> log;
  for (const char* name : {"A", "B", "C"}) {
    auto* c = new TListener(&form);
    c->SetName(name);
    c->log = &log;
  }
  form.FindComponent("B")->SetDesigning(true);
  EXPECT_EQ(log, (std::vector<std::string>{"B+!!"}));  // alone, as asked: A and C stay at run time
  log.clear();
  form.SetDesigning(true);
  EXPECT_EQ(log, (std::vector<std::string>{"A+", "C+"}));  // B was designing already
  log.clear();
  form.SetDesigning(true);
  EXPECT_TRUE(log.empty());
  form.SetDesigning(false, false);
  EXPECT_TRUE(log.empty());  // the owned ones were left as they were
  form.SetDesigning(false);
  EXPECT_EQ(log, (std::vector<std::string>{"A-", "B-", "C-"}));
}

TEST(ComponentState, DestroyingIsSetBeforeOwnedComponentsGo) {
  struct TProbe : TComponent {
    using TComponent::TComponent;
    bool* ownerWasDestroying = nullptr;
    ~TProbe() override { *ownerWasDestroying = Owner() && Owner()->IsDestroying(); }
  };
  bool seen = false;
  auto* form = new TWatcher(nullptr);
  auto* p = new TProbe(form);
  p->ownerWasDestroying = &seen;
  delete form;
  EXPECT_TRUE(seen);
}

}  // namespace
