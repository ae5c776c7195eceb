// TOpenDialog: filters, pattern matching and the modal run of its form.
#include "ui/stdctrls/file_dialog.h"

#include <fnmatch.h>

#include <filesystem>
#include <memory>

#include "rtl/classes.h"
#include "ui/core/class_builder.h"
#include "ui/stdctrls/file_dialog_form.h"

namespace ui {

// Names in the order of the TOpenOption values in file_dialog.h, so each name's position is the
// value it stands for in the Options set.
const TEnumInfo OpenOptionInfo("TOpenOption",
                               {"ofReadOnly", "ofOverwritePrompt", "ofHideReadOnly", "ofNoChangeDir", "ofShowHelp",
                                "ofNoValidate", "ofAllowMultiSelect", "ofExtensionDifferent", "ofPathMustExist",
                                "ofFileMustExist", "ofCreatePrompt", "ofShareAware", "ofNoReadOnlyReturn",
                                "ofNoTestFileCreate"});

// Splits on '|' into alternating description and pattern parts, then splits each pattern part on
// ';' and trims each piece. "Data (*.MDB)|*.MDB; *.db|All|*.*" gives two entries, the first with
// "*.MDB" and "*.db". An empty filter gives one empty part and so no entry. A trailing description
// with no pattern part is dropped, and so is a pattern part with only blanks.
std::vector<TFileFilter> ParseFileFilter(const std::string& filter) {
  std::vector<std::string> parts;
  size_t start = 0;
  // Using "<=" lets a trailing '|', or an empty text, still add one last, empty part.
  while (start <= filter.size()) {
    size_t bar = filter.find('|', start);
    if (bar == std::string::npos) bar = filter.size();
    parts.push_back(filter.substr(start, bar - start));
    start = bar + 1;
  }
  std::vector<TFileFilter> result;
  for (size_t i = 0; i + 1 < parts.size(); i += 2) {
    TFileFilter f;
    f.Description = parts[i];
    size_t p = 0;
    const std::string& pats = parts[i + 1];
    while (p <= pats.size()) {
      size_t semi = pats.find(';', p);
      if (semi == std::string::npos) semi = pats.size();
      std::string pat = rtl::Trim(pats.substr(p, semi - p));
      if (!pat.empty()) f.Patterns.push_back(pat);
      p = semi + 1;
    }
    if (!f.Patterns.empty()) result.push_back(f);
  }
  return result;
}

bool MatchesFilePattern(const std::string& name, const std::vector<std::string>& patterns) {
  for (const std::string& pattern : patterns) {
    // "*.*" names every file, as it always has on the desktop.
    if (pattern == "*.*" || pattern == "*") return true;
    // FNM_PERIOD makes a leading dot match only a literal dot, so "*.db" does not match ".x.db".
    // FNM_CASEFOLD lets "*.MDB" match "a.mdb".
    if (fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD | FNM_PERIOD) == 0) return true;
  }
  return false;
}

// The defaults agree with the field initializers in file_dialog.h: empty strings, FilterIndex 1
// and no options.
const TClassInfo& TOpenDialog::ClassInfo() {
  static const TClassInfo info =
      TClassBuilder<TOpenDialog>("TOpenDialog", &TComponent::ClassInfo())
          .Property("DefaultExt", &TOpenDialog::DefaultExt, &TOpenDialog::SetDefaultExt).Default(std::string())
          .Property("FileName", &TOpenDialog::FileName, &TOpenDialog::SetFileName).Default(std::string())
          .Property("Filter", &TOpenDialog::Filter, &TOpenDialog::SetFilter).Default(std::string())
          .Property("FilterIndex", &TOpenDialog::FilterIndex, &TOpenDialog::SetFilterIndex).Default(1)
          .Property("InitialDir", &TOpenDialog::InitialDir, &TOpenDialog::SetInitialDir).Default(std::string())
          .Set("Options", OpenOptionInfo, &TOpenDialog::Options, &TOpenDialog::SetOptions).Default(TOpenOptions{})
          .Property("Title", &TOpenDialog::Title, &TOpenDialog::SetTitle).Default(std::string())
          .Event("OnClose", &TOpenDialog::OnClose)
          .Event("OnShow", &TOpenDialog::OnShow)
          .Build();
  return info;
}

TOpenDialog::TOpenDialog(TComponent* owner) : TComponent(owner) {}

TOpenDialog::~TOpenDialog() = default;

// Form() points at the form only while it runs. form_ is cleared on both the normal and the
// exceptional path before the unique_ptr destroys the form.
bool TOpenDialog::Execute() {
  auto form = std::make_unique<TOpenDialogForm>(*this);
  form_ = form.get();
  TModalResult result = mrCancel;
  try {
    // OnShow runs inside the try, so an exception from it also clears form_ before it propagates.
    if (OnShow) OnShow(this);
    result = form->ShowModal();
  } catch (...) {
    form_ = nullptr;
    throw;
  }
  form_ = nullptr;
  // Closed with OK other than by its button (a script's answer, say): the dialog
  // checks the name as its OK button does, and a name that is no file cancels.
  if (result == mrOk && form->ChosenPath().empty() && !form->Accept()) result = mrCancel;
  if (result == mrOk) {
    fileName_ = form->ChosenPath();
    // ItemIndex is 0-based, and adding 1 keeps FilterIndex 1-based, so the first entry stores 1.
    filterIndex_ = form->FilterCombo()->ItemIndex() + 1;
    if (form->ReadOnlyCheck()->Checked()) options_.Include(ofReadOnly);
    else options_.Exclude(ofReadOnly);
  }
  // OnClose fires on both outcomes, after FileName, FilterIndex and the read-only option have been
  // updated.
  if (OnClose) OnClose(this);
  return result == mrOk;
}

}  // namespace ui
