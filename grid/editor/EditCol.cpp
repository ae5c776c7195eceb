// TfrmChangeTitle: the "Change Column Title" dialog and its layout resource.
#include "grid/editor/EditCol.h"

#include "grid/editor/DialogLayout.h"
#include "ui/core/class_builder.h"

namespace korvane {

// Set only through ShowDialogAs in the column editor's OnEditTitle, which clears it again when
// ShowModal returns or throws.
TfrmChangeTitle* frmChangeTitle = nullptr;

namespace {

// Each object name here must match a Field in ClassInfo, and each handler name (FormShow,
// edtTitleChange) a Method there; renaming one side alone makes reading the layout fail.
constexpr const char* kLayout = R"(object frmChangeTitle: TfrmChangeTitle
  BorderStyle = bsDialog
  Caption = 'Change Column Title'
  ClientHeight = 92
  ClientWidth = 221
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Position = poScreenCenter
  ActiveControl = edtTitle
  OnShow = FormShow
  object edtTitle: TEdit
    Left = 24
    Top = 20
    Width = 173
    Height = 21
    TabOrder = 0
    OnChange = edtTitleChange
  end
  object btnOk: TButton
    Left = 24
    Top = 56
    Width = 77
    Height = 25
    Caption = '&OK'
    Default = True
    ModalResult = mrOk
    TabOrder = 1
  end
  object btnCancel: TButton
    Left = 120
    Top = 56
    Width = 77
    Height = 25
    Cancel = True
    Caption = '&Cancel'
    ModalResult = mrCancel
    TabOrder = 2
  end
end
)";

}  // namespace

const ui::TClassInfo& TfrmChangeTitle::ClassInfo() {
  // Built once, on first call, as a function-local static; the form reader uses these names to set
  // the control pointers and bind the handlers.
  static const ui::TClassInfo info = ui::TClassBuilder<TfrmChangeTitle>("TfrmChangeTitle", &ui::TForm::ClassInfo())
                                         .Field("edtTitle", &TfrmChangeTitle::edtTitle)
                                         .Field("btnOk", &TfrmChangeTitle::btnOk)
                                         .Field("btnCancel", &TfrmChangeTitle::btnCancel)
                                         .Method("FormShow", &TfrmChangeTitle::FormShow)
                                         .Method("edtTitleChange", &TfrmChangeTitle::edtTitleChange)
                                         .Build();
  return info;
}

TfrmChangeTitle::TfrmChangeTitle(ui::TComponent* AOwner) : ui::TForm(AOwner) { ReadDialogLayout(*this, kLayout); }

// The edit gets Title only when the form is shown, so the caller must set Title before ShowModal.
void TfrmChangeTitle::FormShow(rtl::TObject*) { edtTitle->SetText(Title); }

// Title follows every keystroke, so after Cancel it holds the edited text too; callers read it
// only on an OK result.
void TfrmChangeTitle::edtTitleChange(rtl::TObject*) { Title = edtTitle->GetText(); }

}  // namespace korvane
