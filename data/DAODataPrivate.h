// Helpers shared by the data-control unit's source files: the InternalDispatch scope
// and the pieces that depend on the window layer.
#pragma once

#include "data/DAOData.h"

namespace korvane {

// Switches a data control's InternalDispatch on, and off again when it leaves scope,
// also when a call in between fails.
class InternalDispatchOn {
 public:
  explicit InternalDispatchOn(TDAOData& control) : control_(&control) { control_->SetInternalDispatch(true); }
  ~InternalDispatchOn() { Off(); }
  void Off() {
    if (control_) control_->SetInternalDispatch(false);
    control_ = nullptr;
  }
  InternalDispatchOn(const InternalDispatchOn&) = delete;
  InternalDispatchOn& operator=(const InternalDispatchOn&) = delete;

 private:
  TDAOData* control_;
};

// Control style of a new data control: takes no child controls, paints all of itself.
void InitDataControlStyle(TDAOData& control);
// No bevels, 241 x 25.
void InitDataControlLook(TDAOData& control);
// Loads a glyph bitmap resource into a navigator button (one glyph).
void LoadButtonGlyph(TDAODataButton& button, const char* resourceName);
// Shows the exception being handled through the application's exception display.
void ShowDesignTimeError(ui::TComponent* sender);
// The platform's simple message box.
void ShowMessageBox(const std::string& text);
// The platform's Yes/No confirmation; true unless the answer is No.
bool ConfirmYesNo(const std::string& text);

}  // namespace korvane
