// The designer's rules that the form designer and the clipboard both follow: the grid
// that positions and sizes snap to, and the name a new component gets.
#pragma once

#include <functional>
#include <string>

#include "ui/core/component.h"

namespace formdesigner {

inline constexpr int kGridSize = 4;    // positions and sizes snap to this grid

// v rounded to the nearest multiple of grid (grid <= 1: v itself).
int SnapToGrid(int v, int grid);

// The first free name for a new component of the class on root: the class name
// without its leading T and the smallest number from 1 that no component of root
// (nor root itself) is named with ("TDAOEdit" -> "DAOEdit1").
std::string UniqueComponentName(const ui::TComponent& root, const std::string& className);
// The same rule against any set of names: the first such name for which taken is false.
std::string FreeComponentName(const std::string& className, const std::function<bool(const std::string&)>& taken);

}  // namespace formdesigner
