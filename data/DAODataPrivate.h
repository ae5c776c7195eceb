// Helpers shared by the data-control unit's source files: the pieces that depend on
// the window layer.
#pragma once

#include "data/DAOData.h"

namespace korvane {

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
// The same question where only Yes may go on: a box closed without an answer is a No.
bool ConfirmOnlyYes(const std::string& text);

}  // namespace korvane
