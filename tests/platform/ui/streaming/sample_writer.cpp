// Writes the rich sample form (with a grid stand-in holding two data columns) as a
// binary form file, for the cross-check with Free Pascal's reader. Single, currency
// and date values stay at their defaults: that reader's text converter has no text
// for those three tags.
#include <cstdio>

#include "sample_components.h"
#include "ui/streaming/form_file.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: form_sample_writer OUT\n", stderr);
    return 2;
  }
  sample::TSampleForm* form = sample::BuildRichForm();
  for (int i = 0; i < form->ComponentCount(); ++i) {
    auto* c = static_cast<sample::TSampleComponent*>(form->Components(i));
    c->scale = 1;
    c->price = rtl::Currency{};
    c->stamp = rtl::DateTime{};
  }
  auto* grid = new sample::TGridStandIn(form);
  grid->SetName("Grid1");
  grid->colCount = 3;
  grid->colWidths = {11, 64, 120};
  grid->columns = {{"Name", 0, 64}, {"City", 3, 120}};
  grid->active = true;
  try {
    ui::SaveFormFile(argv[1], form, ui::TFormFormat::Binary);
  } catch (const rtl::Exception& e) {
    std::fprintf(stderr, "form_sample_writer: %s\n", e.Message().c_str());
    delete form;
    return 1;
  }
  delete form;
  return 0;
}
