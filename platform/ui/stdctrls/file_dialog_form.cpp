// TOpenDialogForm: the file dialog's layout, folder navigation, filtering and the
// checks of OK.
#include "ui/stdctrls/file_dialog_form.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "rtl/classes.h"
#include "ui/controls/dialogs.h"

namespace fs = std::filesystem;

namespace ui {

namespace {

// True for '*' or '?' anywhere in the text, the folder part included.
bool HasWildcards(const std::string& s) { return s.find_first_of("*?") != std::string::npos; }

// Orders without regard to case by comparing upper-cased copies, so "b.db" sorts after "A.db".
bool LessText(const std::string& a, const std::string& b) { return rtl::UpperCase(a) < rtl::UpperCase(b); }

template <class T>
T* Make(TForm* form, int left, int top, int width, int height) {
  // The bounds are set before the parent is assigned.
  auto* c = new T(form);
  c->SetBounds(left, top, width, height);
  c->SetParent(form);
  return c;
}

}  // namespace

// No owner is passed, so the unique_ptr in Execute decides how long the form lives.
TOpenDialogForm::TOpenDialogForm(TOpenDialog& dialog) : TForm(nullptr), dialog_(dialog) {
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetCaption(dialog.Title().empty() ? "Open" : dialog.Title());
  SetClientWidth(426);
  SetClientHeight(286);

  lblFileName_ = Make<TLabel>(this, 8, 8, 200, 16);
  lblFileName_->SetCaption("File &name:");
  edtFileName_ = Make<TEdit>(this, 8, 24, 200, 21);
  lbxFiles_ = Make<TListBox>(this, 8, 50, 200, 150);
  lblFilter_ = Make<TLabel>(this, 8, 206, 200, 16);
  lblFilter_->SetCaption("List files of &type:");
  cbxFilter_ = Make<TComboBox>(this, 8, 222, 200, 0);
  cbxFilter_->SetStyle(csDropDownList);
  lblFolders_ = Make<TLabel>(this, 220, 8, 198, 16);
  lblFolders_->SetCaption("&Folders:");
  lblPath_ = Make<TLabel>(this, 220, 26, 198, 16);
  lblPath_->SetAutoSize(false);
  lblPath_->SetShowAccelChar(false);
  lbxFolders_ = Make<TListBox>(this, 220, 50, 198, 150);
  chkReadOnly_ = Make<TCheckBox>(this, 220, 224, 120, 17);
  chkReadOnly_->SetCaption("&Read only");
  chkReadOnly_->SetChecked(dialog.Options().Contains(ofReadOnly));
  chkReadOnly_->SetVisible(!dialog.Options().Contains(ofHideReadOnly));
  btnOk_ = Make<TButton>(this, 262, 254, 75, 25);
  btnOk_->SetCaption("OK");
  btnOk_->SetDefault(true);
  btnCancel_ = Make<TButton>(this, 343, 254, 75, 25);
  btnCancel_->SetCaption("Cancel");
  btnCancel_->SetCancel(true);
  btnCancel_->SetModalResult(mrCancel);
  // Named parts, so that UI scripts can fill the dialog in; the dialog is named
  // after its component ("OpenDialog" when that has no name).
  SetName(dialog.Name().empty() ? std::string("OpenDialog") : dialog.Name());
  edtFileName_->SetName("FileNameEdit");
  lbxFiles_->SetName("FileList");
  cbxFilter_->SetName("FilterCombo");
  lbxFolders_->SetName("FolderList");
  chkReadOnly_->SetName("ReadOnlyCheck");
  btnOk_->SetName("OkButton");
  btnCancel_->SetName("CancelButton");

  filters_ = ParseFileFilter(dialog.Filter());
  // A filter text that yields no entry gets a single "*.*" entry. This keeps filters_ non-empty,
  // which FillLists relies on when it indexes it.
  if (filters_.empty()) filters_.push_back({"All Files (*.*)", {"*.*"}});
  for (const TFileFilter& f : filters_) cbxFilter_->Items()->Add(f.Description);
  // FilterIndex is clamped into 1..count and turned 0-based. With two filters, 0 selects the first
  // and 7 selects the second.
  cbxFilter_->SetItemIndex(std::clamp(dialog.FilterIndex(), 1, static_cast<int>(filters_.size())) - 1);

  // OK runs Accept, which may only change the folder or the filter and return false, and then the
  // dialog stays open.
  btnOk_->OnClick = [this](rtl::TObject*) {
    // Enter in the folder list opens the folder, as the desktop's dialogs do.
    if (lbxFolders_->Focused() && lbxFolders_->ItemIndex() >= 0) {
      FolderChosen();
      return;
    }
    if (Accept()) SetModalResult(mrOk);
  };
  cbxFilter_->OnChange = [this](rtl::TObject*) {
    // A typed pattern is dropped so that the newly chosen filter takes effect.
    customPatterns_.clear();
    FillLists();
  };
  lbxFiles_->OnClick = [this](rtl::TObject*) {
    // A single click only copies the name into the box; the file is accepted by OK or by a double
    // click.
    if (lbxFiles_->ItemIndex() >= 0) edtFileName_->SetText(lbxFiles_->Items()->Get(lbxFiles_->ItemIndex()));
  };
  lbxFiles_->OnDblClick = [this](rtl::TObject*) {
    if (lbxFiles_->ItemIndex() >= 0 && Accept()) SetModalResult(mrOk);
  };
  lbxFolders_->OnDblClick = [this](rtl::TObject*) { FolderChosen(); };

  // The dialog opens on the folder of the present file name, else InitialDir, else
  // the working folder.
  std::string start = dialog.InitialDir();
  std::string name = dialog.FileName();
  if (!name.empty()) {
    // "/data/a.mdb" opens in "/data" when that is a folder and puts "a.mdb" in the name box. A
    // bare name keeps InitialDir as the start.
    fs::path p(name);
    if (p.has_parent_path() && !p.parent_path().empty()) {
      std::error_code ec;
      if (fs::is_directory(p.parent_path(), ec)) start = p.parent_path().string();
    }
    edtFileName_->SetText(p.filename().string());
  }
  std::error_code ec;
  // When the start folder is empty or cannot be read, the working folder is shown instead.
  if (start.empty() || !ChangeFolder(start)) ChangeFolder(fs::current_path(ec).string());
  SetActiveControl(edtFileName_);
}

// absolute and then weakly_canonical fold "." and "..", so "/data/sub/.." becomes "/data". The
// directory iterator then checks that the folder can be listed. folder_, the caption and the lists
// change only after all of these checks pass.
bool TOpenDialogForm::ChangeFolder(const std::string& path) {
  std::error_code ec;
  fs::path p = fs::absolute(path, ec);
  if (ec) return false;
  p = fs::weakly_canonical(p, ec);
  if (ec || !fs::is_directory(p, ec)) return false;
  fs::directory_iterator probe(p, ec);
  if (ec) return false;
  folder_ = p.string();
  lblPath_->SetCaption(folder_);
  FillLists();
  return true;
}

void TOpenDialogForm::FillLists() {
  std::vector<std::string> files;
  std::vector<std::string> folders;
  // A typed pattern overrides the combo. An ItemIndex of -1 falls back to the first filter.
  const std::vector<std::string>& patterns =
      !customPatterns_.empty() ? customPatterns_ : filters_[static_cast<size_t>(std::max(0, cbxFilter_->ItemIndex()))].Patterns;
  std::error_code ec;
  // Listing stops at the first error and keeps whatever was read up to that point.
  for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (name.empty() || name[0] == '.') continue;  // hidden entries stay hidden
    std::error_code typeEc;
    // An entry whose type cannot be read does not count as a folder and is matched as a file.
    if (it->is_directory(typeEc)) {
      folders.push_back(name);
    } else if (MatchesFilePattern(name, patterns)) {
      files.push_back(name);
    }
  }
  std::sort(files.begin(), files.end(), LessText);
  std::sort(folders.begin(), folders.end(), LessText);
  // ".." is offered everywhere except at the root, where the path equals its own root path.
  if (fs::path(folder_) != fs::path(folder_).root_path()) folders.insert(folders.begin(), "..");
  lbxFiles_->Items()->Clear();
  for (const std::string& f : files) lbxFiles_->Items()->Add(f);
  lbxFolders_->Items()->Clear();
  for (const std::string& f : folders) lbxFolders_->Items()->Add(f);
}

void TOpenDialogForm::FolderChosen() {
  int i = lbxFolders_->ItemIndex();
  if (i < 0) return;
  // ".." is joined as it stands; the canonical form in ChangeFolder removes it.
  ChangeFolder((fs::path(folder_) / lbxFolders_->Items()->Get(i)).string());
}

// A relative name is taken from folder_ and normalized lexically: with folder_ "/data", "../x.db"
// gives "/x.db". An absolute name is only normalized.
std::string TOpenDialogForm::Resolve(const std::string& name) const {
  fs::path p(name);
  if (p.is_relative()) p = fs::path(folder_) / p;
  return p.lexically_normal().string();
}

// The order is pattern, folder, default extension, path check, file check. Only the final path
// sets chosen_ and returns true.
bool TOpenDialogForm::Accept() {
  std::string name = rtl::Trim(edtFileName_->GetText());
  if (name.empty()) return false;
  std::error_code ec;
  // A pattern becomes the filter of the list.
  if (HasWildcards(name)) {
    fs::path p(name);
    std::string dir = p.has_parent_path() ? Resolve(p.parent_path().string()) : folder_;
    if (!ChangeFolder(dir)) {
      MessageBox("The folder \"" + dir + "\" does not exist.", Caption(), MB_OK | MB_ICONWARNING);
      return false;
    }
    // Parsing "x|" plus the pattern reuses the ';' splitting and trimming, so "*.mdb; *.db" yields
    // two patterns.
    customPatterns_ = ParseFileFilter("x|" + p.filename().string()).empty()
                          ? std::vector<std::string>{}
                          : ParseFileFilter("x|" + p.filename().string())[0].Patterns;
    FillLists();
    // Returning false keeps the dialog open on the new list.
    return false;
  }
  std::string full = Resolve(name);
  // A folder is entered.
  if (fs::is_directory(full, ec)) {
    ChangeFolder(full);
    // The box is emptied once the folder has been entered.
    edtFileName_->SetText("");
    return false;
  }
  if (!fs::path(full).has_extension() && !dialog_.DefaultExt().empty()) {
    std::string withExt = full + "." + dialog_.DefaultExt();
    // "report" with DefaultExt "txt" becomes "report.txt" when that file exists. It also does when
    // ofFileMustExist is set, so a missing file is reported with its extension. Otherwise the name
    // stays without one.
    if (fs::exists(withExt, ec) || dialog_.Options().Contains(ofFileMustExist)) full = withExt;
  }
  // full is absolute, so this is the folder the file would be in.
  fs::path parent = fs::path(full).parent_path();
  if (dialog_.Options().Contains(ofPathMustExist) && !fs::is_directory(parent, ec)) {
    MessageBox(fs::path(full).filename().string() + "\nPath does not exist.\nCheck the path and try again.",
               Caption(), MB_OK | MB_ICONWARNING);
    return false;
  }
  if (dialog_.Options().Contains(ofFileMustExist) && !fs::is_regular_file(full, ec)) {
    MessageBox(fs::path(full).filename().string() + "\nFile not found.\nCheck the file name and try again.",
               Caption(), MB_OK | MB_ICONWARNING);
    return false;
  }
  chosen_ = full;
  return true;
}

}  // namespace ui
