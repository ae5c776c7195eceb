// The data control's uses of the window layer: control style and look, message
// boxes, the design-time exception display and glyph loading.
#include <exception>

#include "data/DAODataPrivate.h"
#include "resources/PackageResources.h"
#include "rtl/classes.h"
#include "ui/controls/application.h"
#include "ui/controls/dialogs.h"
#include "ui/graphics/bitmap.h"

namespace korvane {

void InitDataControlStyle(TDAOData& control) {
  ui::TControlStyle style = control.ControlStyle();
  style.Exclude(ui::csAcceptsControls);
  style.Include(ui::csOpaque);
  control.SetControlStyle(style);
}

void InitDataControlLook(TDAOData& control) {
  control.SetBevelOuter(ui::bvNone);
  control.SetBevelInner(ui::bvNone);
  // Goes through the control's own SetBounds, so the button layout's size rule applies to this
  // default size.
  control.SetBounds(control.Left(), control.Top(), 241, 25);
}

// Must be called inside a catch block, because the bare throw rethrows the exception being
// handled. Exceptions not derived from std::exception leave this function. Without an Application,
// the error is dropped.
void ShowDesignTimeError(ui::TComponent* sender) {
  try {
    throw;
  } catch (const std::exception& e) {
    if (ui::Application) {
      ui::Application->HandleException(sender, e);
    }
  }
}

void TDAOData::ReportFailure(const std::exception& e) {
  if (ui::Application) ui::Application->HandleException(this, e);
}

void ShowMessageBox(const std::string& text) { ui::ShowMessage(text); }

bool ConfirmYesNo(const std::string& text) {
  // Closing the box without an answer counts as Yes here.
  return ui::MessageDlg(text, ui::mtConfirmation, ui::TMsgDlgButtons{ui::mbYes, ui::mbNo}) != ui::mrNo;
}

bool ConfirmOnlyYes(const std::string& text) {
  // Only an explicit Yes returns true.
  return ui::MessageDlg(text, ui::mtConfirmation, ui::TMsgDlgButtons{ui::mbYes, ui::mbNo}) == ui::mrYes;
}

void LoadButtonGlyph(TDAODataButton& button, const char* resourceName) {
  std::vector<uint8_t> bytes = LoadResBitmap(resourceName);
  rtl::TMemoryStream stream;
  stream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
  // Rewinds the stream so that LoadFromStream reads the bitmap from its first byte.
  stream.SetPosition(0);
  button.Glyph()->LoadFromStream(stream);
  button.SetNumGlyphs(1);
}

}  // namespace korvane
