// TOpenDialog: choosing a file in a modal dialog drawn by the toolkit: a file name
// box, the files of the current folder that match the chosen filter (patterns such
// as "*.MDB;*.db", letter case ignored), the folders to go into ("..", subfolders),
// the filter list, and a read-only check box unless ofHideReadOnly. A name typed with
// wildcards becomes the filter; a folder typed or double-clicked is entered. OK
// checks ofPathMustExist and ofFileMustExist and keeps the dialog open with a message
// when they fail. Execute returns true when the user confirmed; FileName then holds
// the full path.
#pragma once

#include <string>
#include <vector>

#include "ui/controls/form.h"

namespace ui {

enum TOpenOption {
  ofReadOnly,
  ofOverwritePrompt,
  ofHideReadOnly,
  ofNoChangeDir,
  ofShowHelp,
  ofNoValidate,
  ofAllowMultiSelect,
  ofExtensionDifferent,
  ofPathMustExist,
  ofFileMustExist,
  ofCreatePrompt,
  ofShareAware,
  ofNoReadOnlyReturn,
  ofNoTestFileCreate,
};
using TOpenOptions = TSet<TOpenOption>;
extern const TEnumInfo OpenOptionInfo;

// One entry of a filter text: its description and its patterns.
struct TFileFilter {
  std::string Description;
  std::vector<std::string> Patterns;
};
// Splits "Access Databases (*.MDB)|*.MDB|All Files (*.*)|*.*" into its entries.
std::vector<TFileFilter> ParseFileFilter(const std::string& filter);
// The name matches one of the patterns (* and ?), letter case ignored; "*.*"
// matches every name, with or without an extension.
bool MatchesFilePattern(const std::string& name, const std::vector<std::string>& patterns);

class TOpenDialogForm;

class TOpenDialog : public TComponent {
  KORVANE_PUBLISHED
 public:
  explicit TOpenDialog(TComponent* owner);
  ~TOpenDialog() override;

  const std::string& FileName() const { return fileName_; }
  void SetFileName(const std::string& value) { fileName_ = value; }
  const std::string& Filter() const { return filter_; }
  void SetFilter(const std::string& value) { filter_ = value; }
  // 1-based index of the filter in use.
  int FilterIndex() const { return filterIndex_; }
  void SetFilterIndex(int value) { filterIndex_ = value; }
  const std::string& InitialDir() const { return initialDir_; }
  void SetInitialDir(const std::string& value) { initialDir_ = value; }
  const std::string& DefaultExt() const { return defaultExt_; }
  void SetDefaultExt(const std::string& value) { defaultExt_ = value; }
  const std::string& Title() const { return title_; }
  void SetTitle(const std::string& value) { title_ = value; }
  TOpenOptions Options() const { return options_; }
  void SetOptions(TOpenOptions value) { options_ = value; }

  // Shows the dialog modally; true with FileName set when the user confirmed.
  virtual bool Execute();
  // The dialog while Execute runs (tests and scripts reach its controls).
  TOpenDialogForm* Form() const { return form_; }

  TNotifyEvent OnShow;
  TNotifyEvent OnClose;

 private:
  std::string fileName_;
  std::string filter_;
  int filterIndex_ = 1;
  std::string initialDir_;
  std::string defaultExt_;
  std::string title_;
  TOpenOptions options_;
  TOpenDialogForm* form_ = nullptr;
};

}  // namespace ui
