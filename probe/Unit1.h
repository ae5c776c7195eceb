// The check program's one form: a panel that tells whether the DAO engine answers,
// and an OK button that ends the program.
#pragma once

#include "ui/controls/button.h"
#include "ui/controls/form.h"
#include "ui/controls/panel.h"

namespace korvane {

class TForm1 : public ui::TForm {
  KORVANE_PUBLISHED
 public:
  // Creates the form and reads its stored layout.
  explicit TForm1(ui::TComponent* owner);

  ui::TPanel* Panel1 = nullptr;
  ui::TButton* Button1 = nullptr;

  // Reports the engine's version, or that no engine answers.
  void FormCreate(rtl::TObject* sender);
  void Button1Click(rtl::TObject* sender);
};

// The caption FormCreate gives the panel when the engine answers with this version.
std::string InstalledCaption(const std::string& version);
inline constexpr const char* kNotInstalledCaption = "Microsoft DAO 3.X is NOT installed on this computer.";

}  // namespace korvane
