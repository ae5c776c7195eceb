// Registration of the text controls' classes, so that form files can name them.
#pragma once

namespace ui {

// Registers TEdit, TMemo and TRichEdit (with their ancestors). Calling it again does
// nothing.
void RegisterTextControls();

}  // namespace ui
