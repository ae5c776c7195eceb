// korvane-albums: an application built against the installed Korvane package.
//
// It reads the sample albums form (albums.kfm) into a form class of its own that adds
// the code the form file names: when the album changes, the tracks data control is
// reopened on that album's tracks and the label above the grid shows how many tracks
// the album has and how long they play. When the form closes, the album last shown is
// printed on standard output.
//
//   korvane-albums [--host=headless|sdl] [--script=FILE] [--screenshot=FILE] [FORM.kfm]
//
// Without FORM the installed sample form is used (KORVANE_EXAMPLES_DIR at build time).
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>

#include "data/DAOData.h"
#include "lookup/daolkup.h"
#include "package/package.h"
#include "ui/controls/application.h"
#include "ui/controls/control_registration.h"
#include "ui/controls/form.h"
#include "ui/core/class_builder.h"
#include "ui/core/class_info.h"
#include "ui/core/class_registry.h"
#include "ui/script/platform_options.h"
#include "ui/stdctrls/stdctrls_registration.h"
#include "ui/streaming/form_file.h"
#include "ui/text/text_controls.h"

namespace fs = std::filesystem;

namespace {

// What the form showed last: printed when the program ends.
std::string lastShown;

// A field of the current record of a data control, read without moving it: calls made
// with InternalDispatch on go straight to the engine.
rtl::Variant CurrentValue(korvane::TDAOData& data, const std::string& field) {
  korvane::TDAODataLink::DispatchScope on(data);
  rtl::Variant rs = data.GetRecordset();
  // A new record being added, or no record at all, has no key to follow yet.
  if (rs.Get("BOF").AsBoolean() || rs.Get("EOF").AsBoolean() || rs.Get("EditMode").AsInteger() == 2)
    return rtl::Variant::Null();
  return rs.Get("Fields", field).Get("Value");
}

std::string Duration(long long ms) {
  long long s = ms / 1000;
  char buf[32];
  if (s >= 3600)
    std::snprintf(buf, sizeof buf, "%lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
  else
    std::snprintf(buf, sizeof buf, "%lld:%02lld", s / 60, s % 60);
  return buf;
}

}  // namespace

class TAlbumsForm : public ui::TForm {
  KORVANE_PUBLISHED
 public:
  explicit TAlbumsForm(ui::TComponent* owner) : ui::TForm(owner) {}

  // The albums data control's OnReposition: the tracks follow the album.
  void DAOAlbumsReposition(rtl::TObject*) {
    auto* albums = dynamic_cast<korvane::TDAOData*>(FindComponent("DAOAlbums"));
    auto* tracks = dynamic_cast<korvane::TDAOData*>(FindComponent("DAOTracks"));
    auto* label = dynamic_cast<ui::TControl*>(FindComponent("LabelTracks"));
    if (!albums || !tracks || !albums->GetActive()) return;
    rtl::Variant id = CurrentValue(*albums, "AlbumId");
    const std::string key = id.IsNull() ? "NULL" : std::to_string(id.AsInteger());
    // The form links the tracks to the albums without code (MasterControl); this
    // program shows the route by code instead, so it takes the link off first.
    tracks->SetMasterControl(nullptr);
    // A data control's source changes only while it is closed.
    tracks->SetActive(false);
    tracks->SetRecordSource(
        "SELECT TrackId, Name, Composer, printf('%d:%02d', Milliseconds / 60000, Milliseconds / 1000 % 60) "
        "AS Length, UnitPrice FROM Track WHERE AlbumId = " + key + " ORDER BY TrackId");
    tracks->SetActive(true);

    // The album's totals, from a snapshot of its own: the tracks recordset stays put.
    rtl::Variant stats = albums->GetDatabase().Call(
        "OpenRecordset", "SELECT COUNT(*) AS N, SUM(Milliseconds) AS Ms FROM Track WHERE AlbumId = " + key, 4);
    const int count = stats.Get("Fields", "N").Get("Value").AsInteger();
    const rtl::Variant ms = stats.Get("Fields", "Ms").Get("Value");
    stats.Call("Close");
    const std::string summary =
        "Tracks: " + std::to_string(count) + (ms.IsNull() ? std::string() : ", " + Duration(ms.AsInt64()));
    if (label) label->SetCaption(summary);
  }

  // The controls are still there while the form's own destructor runs.
  ~TAlbumsForm() override {
    auto* title = dynamic_cast<ui::TControl*>(FindComponent("EditTitle"));
    auto* artist = dynamic_cast<korvane::TDAOLookupComboBox*>(FindComponent("ComboArtist"));
    auto* label = dynamic_cast<ui::TControl*>(FindComponent("LabelTracks"));
    if (title && artist && label)
      lastShown = title->GetText() + " by " + artist->GetDisplayText() + " (" + label->GetText() + ")";
  }
};

const ui::TClassInfo& TAlbumsForm::ClassInfo() {
  static const ui::TClassInfo info = ui::TClassBuilder<TAlbumsForm>("TAlbumsForm", &ui::TForm::ClassInfo())
                                         .Method("DAOAlbumsReposition", &TAlbumsForm::DAOAlbumsReposition)
                                         .Build();
  return info;
}

int main(int argc, char** argv) {
  try {
    ui::InitializePlatform(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << "korvane-albums: " << e.what() << std::endl;
    return 2;
  }
  fs::path form;
  if (argc == 2) {
    form = fs::absolute(argv[1]);
  } else if (argc == 1) {
    form = fs::path(KORVANE_EXAMPLES_DIR) / "chinook" / "albums.kfm";
  } else {
    std::cerr << "usage: korvane-albums [--host=headless|sdl] [--script=FILE] [--screenshot=FILE] [FORM.kfm]\n";
    return 2;
  }

  int status = 0;
  try {
    ui::RegisterControlClasses();
    ui::RegisterTextControls();
    ui::RegisterStandardControls();
    KorvanePackageInitialize();  // the package's units: engine, data control, controls
    ui::RegisterClass(TAlbumsForm::ClassInfo());

    // The form names its database relative to its own folder.
    fs::current_path(form.parent_path());
    auto* root = new TAlbumsForm(nullptr);
    ui::Application->AddForm(root);
    ui::LoadFormFile(form.string(), root);
    root->DAOAlbumsReposition(root);  // the first album's tracks
    status = ui::RunPlatform();
  } catch (const std::exception& e) {
    std::cerr << "korvane-albums: " << form.filename().string() << ": " << e.what() << std::endl;
    status = 1;
  }
  ui::FinalizePlatform();  // closes the form
  if (!lastShown.empty()) std::cout << lastShown << "\n";
  try {
    KorvanePackageFinalize();
  } catch (const std::exception& e) {
    std::cerr << "korvane-albums: " << e.what() << std::endl;
    if (status == 0) status = 1;
  }
  return status;
}
