// Compares two objects property by property through their property tables, and two
// component trees component by component: the meaning of "a form read back equals
// the original".
#pragma once

#include <string>

#include "ui/core/component.h"

namespace sample {

// Adds a test failure for every property that differs, naming it by path.
void ExpectSameProperties(const rtl::TObject& expected, const rtl::TObject& actual, const std::string& path);
// The same for a root and everything it owns (by name and class, in creation order).
void ExpectSameTree(const ui::TComponent& expected, const ui::TComponent& actual);

}  // namespace sample
