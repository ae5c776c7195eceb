// The grid and the naming rule of new components.
#include "tools/designer/design_rules.h"

namespace formdesigner {

// Returns v unchanged when grid is 1 or less, since no multiple is finer than v.
int SnapToGrid(int v, int grid) {
  if (grid <= 1) return v;
  // Halves round away from zero, mirrored for negatives: with grid 4, 6 gives (6+2)/4 = 2, so 8;
  // -6 gives -((6+2)/4) = -2, so -8; 5 gives 7/4 = 1, so 4.
  int q = v >= 0 ? (v + grid / 2) / grid : -((-v + grid / 2) / grid);
  return q * grid;
}

std::string FreeComponentName(const std::string& className, const std::function<bool(const std::string&)>& taken) {
  std::string base = className;
  // Only one leading T or t goes, and only when more follows, so "T" stays and gives "T1".
  if (base.size() > 1 && (base[0] == 'T' || base[0] == 't')) base.erase(0, 1);
  if (base.empty()) base = "Component";
  for (int n = 1;; ++n) {
    std::string name = base + std::to_string(n);
    if (!taken(name)) return name;
  }
}

std::string UniqueComponentName(const ui::TComponent& root, const std::string& className) {
  return FreeComponentName(className, [&root](const std::string& name) {
    return root.FindComponent(name) || ui::SameText(root.Name(), name);
  });
}

}  // namespace formdesigner
