// TDAOAboutBox: the dialog's layout, its property table and FormCreate.
#include "design/DAOAbout.h"

#include "resources/PackageResources.h"
#include "ui/core/class_builder.h"
#include "ui/graphics/bitmap.h"

namespace korvane {

namespace {

// Creates a control owned by the form, so the form frees it. It gives the control the name it is
// published under and its bounds, then sets the form as its parent so it is shown on it.
template <class T>
T* Make(ui::TForm* form, const char* name, int left, int top, int width, int height) {
  auto* c = new T(form);
  c->SetName(name);
  c->SetBounds(left, top, width, height);
  c->SetParent(form);
  return c;
}

// The product's picture: the data control's palette bitmap.
void LoadProductPicture(ui::TImage& image) {
  // The resource bytes are copied into a memory stream and the stream is rewound to position 0.
  // Without the rewind, LoadFromStream would start reading at the end of the data.
  std::vector<uint8_t> bytes = LoadResBitmap("TDAODATA");
  rtl::TMemoryStream s;
  s.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
  s.SetPosition(0);
  image.Picture()->GetBitmap().LoadFromStream(s);
}

}  // namespace

// Built once, on the first call, as a function-local static with TForm's class info as its parent.
// The three parts are listed as fields and FormCreate as a method, each by name, which is how
// scripts find them.
const ui::TClassInfo& TDAOAboutBox::ClassInfo() {
  static const ui::TClassInfo info = ui::TClassBuilder<TDAOAboutBox>("TDAOAboutBox", &ui::TForm::ClassInfo())
                                         .Field("icoProgram", &TDAOAboutBox::icoProgram)
                                         .Field("lblProductName", &TDAOAboutBox::lblProductName)
                                         .Field("btnOK", &TDAOAboutBox::btnOK)
                                         .Method("FormCreate", &TDAOAboutBox::FormCreate)
                                         .Build();
  return info;
}

// The dialog is laid out first and DoCreate runs last. By then lblProductName already holds
// kProductName, which FormCreate extends.
TDAOAboutBox::TDAOAboutBox(ui::TComponent* AOwner) : ui::TForm(AOwner) {
  SetName("DAOAboutBox");
  SetBorderStyle(ui::bsDialog);
  SetPosition(ui::poScreenCenter);
  SetCaption(kAboutCaption);
  SetClientWidth(346);
  SetClientHeight(233);
  Font()->SetName("MS Sans Serif");
  Font()->SetHeight(-11);

  icoProgram = Make<ui::TImage>(this, "icoProgram", 8, 8, 44, 44);
  icoProgram->SetCenter(true);
  icoProgram->SetTransparent(true);  // the picture's olive background
  LoadProductPicture(*icoProgram);

  lblProductName = Make<ui::TLabel>(this, "lblProductName", 68, 8, 269, 22);
  lblProductName->SetAutoSize(false);
  lblProductName->SetParentFont(false);
  lblProductName->Font()->SetName("Arial");
  lblProductName->Font()->SetHeight(-19);
  lblProductName->Font()->SetStyle({ui::fsBold});
  lblProductName->Font()->SetColor(ui::clBlack);
  lblProductName->SetCaption(kProductName);

  btnOK = Make<ui::TButton>(this, "btnOK", 249, 192, 88, 25);
  btnOK->SetCaption("&OK");
  btnOK->SetDefault(true);
  btnOK->SetCancel(true);
  btnOK->SetModalResult(ui::mrOk);

  // Set before DoCreate so the create event reaches FormCreate; assigning it after DoCreate would
  // leave the caption without its version.
  OnCreate = [this](rtl::TObject* Sender) { FormCreate(Sender); };
  DoCreate();
}

void TDAOAboutBox::FormCreate(rtl::TObject*) {
  // "Korvane" becomes "Korvane 1.1.5". Each call appends again, so a second call would give
  // "Korvane 1.1.5 1.1.5".
  lblProductName->SetCaption(lblProductName->Caption() + " " + kProductVersion);
}

}  // namespace korvane
