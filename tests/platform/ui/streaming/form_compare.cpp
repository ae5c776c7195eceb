// Property-by-property comparison of objects and component trees.
#include "form_compare.h"

#include <gtest/gtest.h>

#include "sample_components.h"
#include "ui/core/property_access.h"

namespace sample {

// Walks the property table of the expected object's class and recurses into nested objects. The
// path gets ".Name" for each property and "[i]" for each collection item, so a failure names the
// exact value, for example "Form.Columns[1].Title".
void ExpectSameProperties(const rtl::TObject& expected, const rtl::TObject& actual, const std::string& path) {
  const ui::TClassInfo* info = ui::ClassInfoOf(&expected);
  ASSERT_NE(info, nullptr) << path;
  // ASSERT in a void function returns at once, so a class mismatch stops this level before any
  // getter runs on the other object.
  ASSERT_EQ(info, ui::ClassInfoOf(&actual)) << path;
  for (const ui::TPropInfo* p : info->Properties()) {
    std::string where = path + "." + p->name;
    // Non-object kinds are compared through their text form, so a mismatch prints readable values.
    if (p->kind != ui::TPropKind::Class) {
      EXPECT_EQ(ui::FormatPropertyText(expected, *p), ui::FormatPropertyText(actual, *p)) << where;
      continue;
    }
    rtl::TObject* e = p->getObject(expected);
    rtl::TObject* a = p->getObject(actual);
    // Both objects must be nil or both must be set; only then are they dereferenced below.
    ASSERT_EQ(e == nullptr, a == nullptr) << where;
    if (!e) continue;
    if (auto* es = dynamic_cast<rtl::TStrings*>(e)) {
      EXPECT_TRUE(es->Equals(*dynamic_cast<rtl::TStrings*>(a))) << where;
    } else if (auto* ec = dynamic_cast<rtl::TCollection*>(e)) {
      auto* ac = dynamic_cast<rtl::TCollection*>(a);
      ASSERT_EQ(ec->Count(), ac->Count()) << where;
      for (int i = 0; i < ec->Count(); ++i) {
        ExpectSameProperties(*ec->GetItem(i), *ac->GetItem(i), where + "[" + std::to_string(i) + "]");
      }
    } else {
      ExpectSameProperties(*e, *a, where);
    }
  }
  // These two fields are checked directly, in addition to the property table, and only when both
  // sides are TSampleComponent.
  auto* es = dynamic_cast<const TSampleComponent*>(&expected);
  auto* as = dynamic_cast<const TSampleComponent*>(&actual);
  if (es && as) {
    EXPECT_EQ(es->extra, as->extra) << path << ".Extra";
    EXPECT_EQ(es->blob, as->blob) << path << ".Blob";
  }
}

void ExpectSameTree(const ui::TComponent& expected, const ui::TComponent& actual) {
  // The root's name starts every path reported for this tree.
  ExpectSameProperties(expected, actual, expected.Name());
  EXPECT_EQ(expected.Name(), actual.Name());
  ASSERT_EQ(expected.ComponentCount(), actual.ComponentCount()) << expected.Name();
  // Owned components are paired by index, so a reordering counts as a difference even when all
  // names match.
  for (int i = 0; i < expected.ComponentCount(); ++i) {
    EXPECT_EQ(expected.Components(i)->ClassName(), actual.Components(i)->ClassName());
    ExpectSameTree(*expected.Components(i), *actual.Components(i));
  }
}

}  // namespace sample
