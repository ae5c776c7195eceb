// IPendingInput: the interface of components that hold input the user entered and
// has not saved yet (a data control and its bound controls), so that a closing form
// and an ending program save it first instead of dropping it.
#pragma once

namespace ui {

class TComponent;

class IPendingInput {
 public:
  // Hands on and saves what the user entered and has not saved yet. Raises when that
  // fails, leaving the entry in place so the user can mend it.
  virtual void SavePendingInput() = 0;

 protected:
  ~IPendingInput() = default;
};

// SavePendingInput of every component root owns (and theirs, in creation order) that
// implements IPendingInput. The first failure propagates.
void SaveOwnedPendingInput(TComponent& root);
// SavePendingInput of every form on the screen, for a program that ends without
// closing its forms. The first failure propagates; the forms stay as they are.
void SaveAllPendingInput();

}  // namespace ui
