// TOpenDialogForm: the form TOpenDialog shows: its controls, folder navigation, the
// file list filtered by the chosen filter, and the checks made when OK is pressed.
#pragma once

#include <string>
#include <vector>

#include "ui/controls/button.h"
#include "ui/stdctrls/check_box.h"
#include "ui/stdctrls/combo_box.h"
#include "ui/stdctrls/file_dialog.h"
#include "ui/stdctrls/label.h"
#include "ui/stdctrls/list_box.h"
#include "ui/text/custom_edit.h"

namespace ui {

class TOpenDialogForm : public TForm {
 public:
  TOpenDialogForm(TOpenDialog& dialog);

  TEdit* FileNameEdit() const { return edtFileName_; }
  TListBox* FileList() const { return lbxFiles_; }
  TListBox* FolderList() const { return lbxFolders_; }
  TComboBox* FilterCombo() const { return cbxFilter_; }
  TCheckBox* ReadOnlyCheck() const { return chkReadOnly_; }
  TButton* OkButton() const { return btnOk_; }
  TButton* CancelButton() const { return btnCancel_; }
  const std::string& Folder() const { return folder_; }

  // Shows the folder's contents; false (nothing changes) when it cannot be read.
  bool ChangeFolder(const std::string& path);
  // What OK does: enters a folder, takes a pattern as the filter, or checks and
  // accepts a file (true: the form closes with mrOk).
  bool Accept();
  // The chosen file's full path after Accept.
  const std::string& ChosenPath() const { return chosen_; }

 private:
  void FillLists();
  void FolderChosen();
  std::string Resolve(const std::string& name) const;

  TOpenDialog& dialog_;
  std::vector<TFileFilter> filters_;
  std::vector<std::string> customPatterns_;  // a pattern typed into the name box
  std::string folder_;
  std::string chosen_;
  TLabel* lblFileName_ = nullptr;
  TEdit* edtFileName_ = nullptr;
  TListBox* lbxFiles_ = nullptr;
  TLabel* lblFilter_ = nullptr;
  TComboBox* cbxFilter_ = nullptr;
  TLabel* lblFolders_ = nullptr;
  TLabel* lblPath_ = nullptr;
  TListBox* lbxFolders_ = nullptr;
  TCheckBox* chkReadOnly_ = nullptr;
  TButton* btnOk_ = nullptr;
  TButton* btnCancel_ = nullptr;
};

}  // namespace ui
