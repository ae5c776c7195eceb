// Unit DAOAbout: TDAOAboutBox, the small About dialog of the package: the product's
// picture and name with its version, and an OK button that closes it. Its parts are
// published under their names, so UI scripts reach them ("lblProductName.Caption").
#pragma once

#include <string>

#include "rtl/classes.h"
#include "ui/controls/button.h"
#include "ui/controls/form.h"
#include "ui/stdctrls/image.h"
#include "ui/stdctrls/label.h"

namespace korvane {

inline constexpr const char* kAboutCaption = "About Korvane";
inline constexpr const char* kProductName = "Korvane";
inline constexpr const char* kProductVersion = "1.1.5";

class TDAOAboutBox : public ui::TForm {
  KORVANE_PUBLISHED
 public:
  // Builds the dialog (caption, client 346 x 233, centred on the screen, fixed dialog
  // border) and runs FormCreate.
  explicit TDAOAboutBox(ui::TComponent* AOwner);

  ui::TImage* icoProgram = nullptr;      // the product's picture, centred
  ui::TLabel* lblProductName = nullptr;  // the product's name
  ui::TButton* btnOK = nullptr;          // Enter and Escape press it; closes with mrOk

  // Appends a blank and the version to the product name.
  void FormCreate(rtl::TObject* Sender);
};

}  // namespace korvane
