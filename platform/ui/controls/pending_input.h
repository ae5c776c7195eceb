// IPendingInput: the interface of components that hold input the user entered and
// has not saved yet (a data control and its bound controls), so that a closing form
// and an ending program save it first instead of dropping it.
#pragma once

#include <exception>
#include <functional>

namespace ui {

class TComponent;

class IPendingInput {
 public:
  // Hands on and saves what the user entered and has not saved yet. Raises when that
  // fails, leaving the entry in place so the user can mend it.
  virtual void SavePendingInput() = 0;
  // Drops the entry after a final save failed and was reported, so the component can
  // go without trying (and reporting) again.
  virtual void DiscardPendingInput() = 0;

 protected:
  ~IPendingInput() = default;
};

// SavePendingInput of every component root owns (and theirs, in creation order) that
// implements IPendingInput. The first failure propagates.
void SaveOwnedPendingInput(TComponent& root);
// The last save of what root's components hold, before they go: each failure is
// passed to report and that component's entry discarded, and the walk goes on.
// Returns false when any save failed.
bool SaveOrDiscardOwnedPendingInput(TComponent& root, const std::function<void(const std::exception&)>& report);

}  // namespace ui
