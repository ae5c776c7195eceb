// Property tables: kinds, defaults, stored rules, inheritance, re-publishing,
// case-insensitive lookup, events bound by method name, class registration.
#include <gtest/gtest.h>

#include "ui/core/class_builder.h"
#include "ui/core/class_registry.h"
#include "ui/core/component.h"

namespace {

using ui::TPropKind;

enum TShade { shLight, shDark, shNone };
enum TSide { sdLeft, sdTop, sdRight, sdBottom };
using TSides = ui::TSet<TSide>;
const ui::TEnumInfo ShadeInfo("TShade", {"shLight", "shDark", "shNone"});
const ui::TEnumInfo SideInfo("TSide", {"sdLeft", "sdTop", "sdRight", "sdBottom"});

// Width goes through the getter/setter pair to width_, which starts at 10, matching the declared
// default.
class TBase : public ui::TComponent {
  KORVANE_PUBLISHED
 public:
  using TComponent::TComponent;
  int GetWidth() const { return width_; }
  void SetWidth(int v) { width_ = v; }
  int width_ = 10;
  TShade shade = shLight;
  TSides sides{sdLeft, sdTop};
  std::string caption;
  bool flag = true;
  int hidden = 3;
  // Getter-only, so the Computed property is not writable.
  int computed() const { return width_ * 2; }
};

class TDerived : public TBase {
  KORVANE_PUBLISHED
 public:
  // Starting width_ at 25 matches the default that TDerived declares when it re-publishes Width.
  explicit TDerived(ui::TComponent* owner) : TBase(owner) { width_ = 25; }
  double ratio = 0.5;
  TBase* buddy = nullptr;
  ui::TNotifyEvent OnPing;
  void Ping(rtl::TObject*) { ++pings; }
  // Takes an int, so its signature cannot match the TObject* signature of OnPing.
  void WrongSignature(int) {}
  int pings = 0;
};

// Default values feed IsDefault. Flag's Stored rule depends on width_ > 0. Hidden is unpublished,
// so TBase's list leaves it out.
const ui::TClassInfo& TBase::ClassInfo() {
  static const ui::TClassInfo info =
      ui::TClassBuilder<TBase>("TBase", &TComponent::ClassInfo())
          .Property("Width", &TBase::GetWidth, &TBase::SetWidth).Default(10)
          .Enum("Shade", ShadeInfo, &TBase::shade, &TBase::shade).Default(shLight)
          .Set("Sides", SideInfo, &TBase::sides, &TBase::sides).Default(TSides{sdLeft, sdTop})
          .Property("Caption", &TBase::caption, &TBase::caption)
          .Property("Flag", &TBase::flag, &TBase::flag).Default(true).Stored([](const TBase& b) { return b.width_ > 0; })
          .Property("Hidden", &TBase::hidden, &TBase::hidden).Unpublished()
          .Property("Computed", &TBase::computed)
          .Build();
  return info;
}

const ui::TClassInfo& TDerived::ClassInfo() {
  // Republish exposes an inherited property again with a new default; it is how Hidden becomes
  // visible in TDerived.
  static const ui::TClassInfo info =
      ui::TClassBuilder<TDerived>("TDerived", &TBase::ClassInfo())
          .Republish("Width").Default(25)
          .Republish("Hidden").Default(3)
          .Property("Ratio", &TDerived::ratio, &TDerived::ratio)
          .Property("Buddy", &TDerived::buddy, &TDerived::buddy)
          .Event("OnPing", &TDerived::OnPing)
          .Method("Ping", &TDerived::Ping)
          .Method("WrongSignature", &TDerived::WrongSignature)
          .Build();
  return info;
}

// Collects the property names in table order.
std::vector<std::string> Names(const ui::TClassInfo& info) {
  std::vector<std::string> out;
  for (const ui::TPropInfo* p : info.Properties()) out.push_back(p->name);
  return out;
}

TEST(PropertyTable, DeclarationOrderInheritanceAndKinds) {
  // Name and Tag lead the list because they come from TComponent's table.
  EXPECT_EQ(Names(TBase::ClassInfo()),
            (std::vector<std::string>{"Name", "Tag", "Width", "Shade", "Sides", "Caption", "Flag", "Computed"}));
  // Re-published properties keep their place; Hidden becomes visible in TDerived.
  EXPECT_EQ(Names(TDerived::ClassInfo()), (std::vector<std::string>{"Name", "Tag", "Width", "Shade", "Sides", "Caption",
                                                                     "Flag", "Hidden", "Computed", "Ratio", "Buddy",
                                                                     "OnPing"}));
  const auto& d = TDerived::ClassInfo();
  struct KindCase {
    const char* name;
    TPropKind kind;
  } kinds[] = {{"width", TPropKind::Integer},   {"SHADE", TPropKind::Enumeration}, {"sides", TPropKind::Set},
               {"Caption", TPropKind::String},  {"Flag", TPropKind::Boolean},      {"Ratio", TPropKind::Float},
               {"Buddy", TPropKind::Component}, {"onping", TPropKind::Event},      {"Tag", TPropKind::Integer}};
  // The lookups use mixed case, so these cases also show that FindProperty ignores case.
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.name);
    const ui::TPropInfo* p = d.FindProperty(k.name);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->kind, k.kind);
  }
  EXPECT_EQ(d.FindProperty("Nope"), nullptr);
  EXPECT_EQ(TBase::ClassInfo().FindProperty("Hidden"), nullptr);
  EXPECT_FALSE(d.FindProperty("Computed")->IsWritable());
  EXPECT_TRUE(d.InheritsFrom(ui::TComponent::ClassInfo()));
  EXPECT_FALSE(TBase::ClassInfo().InheritsFrom(d));
}

TEST(PropertyTable, DefaultsAndStoredRules) {
  TBase base(nullptr);
  TDerived derived(nullptr);
  const ui::TPropInfo* baseWidth = TBase::ClassInfo().FindProperty("Width");
  const ui::TPropInfo* derivedWidth = TDerived::ClassInfo().FindProperty("Width");
  EXPECT_TRUE(baseWidth->IsDefault(base));        // 10
  EXPECT_TRUE(derivedWidth->IsDefault(derived));  // 25 re-published
  // IsDefault compares against the default of the table it comes from: derived holds 25, but the
  // TBase default is 10.
  EXPECT_FALSE(baseWidth->IsDefault(derived));
  const ui::TPropInfo* sides = TBase::ClassInfo().FindProperty("Sides");
  EXPECT_TRUE(sides->IsDefault(base));
  base.sides.Include(sdBottom);
  // Adding sdBottom makes the set differ from the default {sdLeft, sdTop}.
  EXPECT_FALSE(sides->IsDefault(base));
  // No declared default: never "default", so always stored.
  EXPECT_FALSE(TBase::ClassInfo().FindProperty("Caption")->IsDefault(base));
  EXPECT_FALSE(TBase::ClassInfo().FindProperty("Name")->IsStored(base));
  const ui::TPropInfo* flag = TBase::ClassInfo().FindProperty("Flag");
  // The Stored predicate is width_ > 0: 10 is stored, 0 is not.
  EXPECT_TRUE(flag->IsStored(base));
  base.width_ = 0;
  EXPECT_FALSE(flag->IsStored(base));
}

TEST(PropertyTable, EventsBindToRootMethodsBySignature) {
  const auto& info = TDerived::ClassInfo();
  TDerived root(nullptr);
  const ui::TMethodInfo* m = info.FindMethod("ping");
  ASSERT_NE(m, nullptr);
  const ui::TPropInfo* ev = info.FindProperty("OnPing");
  EXPECT_EQ(m->signature, ev->eventSignature);
  // The handler is bound together with the method's name, so MethodName reports "Ping", taken from
  // the table, even though the lookup used "ping".
  ev->bindHandler(root, m->name, m->bind(root));
  ASSERT_TRUE(root.OnPing);
  root.OnPing(&root);
  EXPECT_EQ(root.pings, 1);
  EXPECT_EQ(root.OnPing.MethodName(), "Ping");
  EXPECT_NE(info.FindMethod("WrongSignature")->signature, ev->eventSignature);
  root.OnPing = [](rtl::TObject*) {};  // assigned in code: no method name to store
  EXPECT_TRUE(root.OnPing.MethodName().empty());
}

TEST(PropertyTable, ComponentFactoryAndAbstractClasses) {
  TBase owner(nullptr);
  // The factory creates the component with the given owner.
  ui::TComponent* c = TDerived::ClassInfo().CreateComponent(&owner);
  EXPECT_EQ(c->Owner(), &owner);
  EXPECT_EQ(c->ClassName(), "TDerived");
  // TPersistent cannot be created, so asking it for a component throws.
  EXPECT_FALSE(ui::TPersistent::ClassInfo().CanCreate());
  EXPECT_THROW(ui::TPersistent::ClassInfo().CreateComponent(nullptr), ui::EPropertyError);
}

TEST(ClassRegistry, RegistersAncestorsAndFindsByName) {
  // Registering TDerived also registers its ancestors: TBase and TComponent are found without
  // being registered directly, and names match in any case.
  ui::RegisterClass(TDerived::ClassInfo());
  EXPECT_EQ(ui::GetClass("tderived"), &TDerived::ClassInfo());
  EXPECT_EQ(ui::GetClass("TBase"), &TBase::ClassInfo());
  EXPECT_EQ(&ui::FindClass("TComponent"), &ui::TComponent::ClassInfo());
  ui::RegisterClass(TDerived::ClassInfo());  // again: no effect
  // FindClass throws where GetClass would return null.
  try {
    ui::FindClass("TMissing");
    ADD_FAILURE();
  } catch (const ui::EClassNotFound& e) {
    EXPECT_EQ(e.Message(), "Class TMissing not found");
  }
  // A different class info using an already registered name is refused, while registering the same
  // info twice has no effect.
  static const ui::TClassInfo impostor =
      ui::TClassBuilder<TBase>("TDerived", &ui::TComponent::ClassInfo()).Build();
  EXPECT_THROW(ui::RegisterClass(impostor), rtl::EClassRegistryError);
  // After unregistering, GetClass no longer finds the class.
  ui::UnRegisterClass(TDerived::ClassInfo());
  EXPECT_EQ(ui::GetClass("TDerived"), nullptr);
}

}  // namespace
