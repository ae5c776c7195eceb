// Unit EditCol: TfrmChangeTitle, the "Change Column Title" dialog. The caller sets
// Title, shows the dialog modally and reads Title back when the result is OK; every
// change of the edit's text is copied to Title at once.
#pragma once

#include <string>

#include "ui/controls/button.h"
#include "ui/controls/form.h"
#include "ui/text/custom_edit.h"

namespace korvane {

inline constexpr const char* kChangeTitleCaption = "Change Column Title";

class TfrmChangeTitle : public ui::TForm {
  KORVANE_PUBLISHED
 public:
  // Builds the dialog from its layout resource.
  explicit TfrmChangeTitle(ui::TComponent* AOwner);

  // Controls, pointed at by reading the layout.
  ui::TEdit* edtTitle = nullptr;
  ui::TButton* btnOk = nullptr;
  ui::TButton* btnCancel = nullptr;

  // Handlers, bound by name from the layout.
  void FormShow(rtl::TObject* Sender);
  void edtTitleChange(rtl::TObject* Sender);

  std::string Title;  // the title being edited
};

// The title dialog being shown, or null.
extern TfrmChangeTitle* frmChangeTitle;

}  // namespace korvane
