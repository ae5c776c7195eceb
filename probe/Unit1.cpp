// The check program's form: layout from its stored form, FormCreate and Button1Click.
#include "probe/Unit1.h"

#include "engine/Dao.h"
#include "probe/Unit1_form.h"
#include "rtl/classes.h"
#include "ui/core/class_builder.h"
#include "ui/streaming/form_file.h"

namespace korvane {

// Built once on the first call, since a function-local static is initialised only then, and the
// same object is returned afterwards. It registers the two published fields and the two handlers
// under the names they are published by.
const ui::TClassInfo& TForm1::ClassInfo() {
  static const ui::TClassInfo info = ui::TClassBuilder<TForm1>("TForm1", &ui::TForm::ClassInfo())
                                         .Field("Panel1", &TForm1::Panel1)
                                         .Field("Button1", &TForm1::Button1)
                                         .Method("FormCreate", &TForm1::FormCreate)
                                         .Method("Button1Click", &TForm1::Button1Click)
                                         .Build();
  return info;
}

TForm1::TForm1(ui::TComponent* owner) : ui::TForm(owner) {
  rtl::TMemoryStream s;
  // Subtracting one from sizeof leaves out the array's last byte, the terminating null of the
  // stored text, so only the text itself goes into the stream.
  s.WriteBuffer(kUnit1Form, static_cast<int64_t>(sizeof kUnit1Form - 1));
  // WriteBuffer leaves the position at the end, so without this rewind the reader would start past
  // all the data.
  s.SetPosition(0);
  ui::ReadComponentFromStream(s, this);
}

std::string InstalledCaption(const std::string& version) {
  return "Microsoft DAO " + version + " is correctly installed on this computer.";
}

void TForm1::FormCreate(rtl::TObject*) {
  std::string caption;
  // Any std::exception from opening the engine or reading its Version property gives the
  // not-installed caption instead. The panel's caption is set either way.
  try {
    OpenDBEngine();
    caption = InstalledCaption(DBEngine.Get("Version").AsString());
  } catch (const std::exception&) {
    caption = kNotInstalledCaption;
  }
  Panel1->SetCaption(caption);
}

void TForm1::Button1Click(rtl::TObject*) { Close(); }

}  // namespace korvane
