// TDesignerWindow: the designer's main window. A toolbar with the file commands (New,
// Open, Save, Save As) and the component palette (a tab for each page, then a pointer
// button and one button per class of the chosen page with its bitmap and its class
// name as hint), the component list of the designed form, and the object inspector; Ctrl+N, Ctrl+O and Ctrl+S run
// the file commands, here and on the designed form. Cut, Copy and Paste move the
// selected component through the desktop's clipboard as form-file text (Ctrl+X,
// Ctrl+C, Ctrl+V on the designed form; elsewhere those keys stay the text boxes').
// The designed form has a window of its own beside it. Scripts reach the parts by
// name: NewButton, OpenButton, SaveButton, SaveAsButton, CutButton, CopyButton,
// PasteButton, PaletteTabs (TabIndex, ActivePage), Palette (its buttons are named
// after their classes, the pointer "Pointer"), ComponentList, Inspector, StatusBar.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "designer/registration.h"
#include "tools/designer/form_designer.h"
#include "tools/designer/inspector.h"
#include "tools/designer/palette_tabs.h"
#include "ui/controls/button.h"
#include "ui/controls/form.h"
#include "ui/controls/panel.h"
#include "ui/controls/speed_button.h"
#include "ui/stdctrls/list_box.h"

namespace formdesigner {

class TDesignerWindow : public ui::TForm {
 public:
  TDesignerWindow();
  ~TDesignerWindow() override;

  TFormDesigner& Designer() { return designer_; }
  TInspector* Inspector() const { return inspector_; }
  ui::TListBox* ComponentList() const { return componentList_; }
  // The palette's buttons in palette order (the pointer first), of every page.
  const std::vector<ui::TSpeedButton*>& PaletteButtons() const { return paletteButtons_; }
  TPaletteTabs* PaletteTabs() const { return paletteTabs_; }

  // Fills the palette from the registered pages (the page "Korvane" first), or from
  // the pages given; the first page is shown.
  void BuildPalette();
  void BuildPalette(std::vector<designer::TPalettePage> pages);

  // The form file being designed (empty: not saved yet).
  std::string FileName() const { return designer_.GetFileName(); }

  // Starts a new empty form; the file name to save it under may be given.
  void NewForm(const std::string& fileName = {});
  // Reads a form file for designing. A file that cannot be read is reported (in a
  // message box, or in *error when given) and the form designed so far stays; false
  // then.
  bool OpenFile(const std::string& path, std::string* error = nullptr);
  // Writes the form as text to path; the file is replaced only once the whole form
  // is written (a failure is reported and leaves any old file as it was). False on
  // failure.
  bool SaveToFile(const std::string& path);

  // The commands of the toolbar, with their questions and dialogs.
  void CommandNew();
  void CommandOpen();
  bool CommandSave();
  bool CommandSaveAs();
  // The selected component to the clipboard (Cut removes it then); false when the
  // form itself is selected.
  bool CommandCut();
  bool CommandCopy();
  // The component on the clipboard onto the designed form; text that cannot be
  // pasted is reported in a message box and changes nothing (false then).
  bool CommandPaste();

 private:
  // Asks whether to save a modified form; false when the user cancelled.
  bool ConfirmDiscard();
  void ShowDesignedForm();
  void RefreshComponentList();
  void SelectionChanged();
  void UpdateCaption();
  void PaletteClicked(ui::TSpeedButton* button);
  // Shows the buttons of the chosen page; placing goes back to the pointer.
  void ShowPalettePage();
  // Ctrl+N, Ctrl+O, Ctrl+S; on the designed form also Ctrl+X, Ctrl+C, Ctrl+V (elsewhere
  // those stay the text boxes'). True when the key was taken.
  bool CommandKey(uint16_t key, ui::TShiftState shift, bool onDesignedForm);
  // Relative names in the form (database files) resolve against the form's folder,
  // as they do when the form runs.
  static void EnterFolderOf(const std::string& path);

  TFormDesigner designer_;
  ui::TPanel* toolbar_;
  TPaletteTabs* paletteTabs_;
  ui::TPanel* palette_;
  ui::TListBox* componentList_;
  TInspector* inspector_;
  ui::TPanel* statusBar_;
  std::vector<ui::TSpeedButton*> paletteButtons_;
  std::vector<int> paletteButtonPages_;  // each button's page (-1: the pointer, on every page)
  std::vector<ui::TComponent*> listed_;  // the components the list shows, in its order
  bool refreshingList_ = false;
};

}  // namespace formdesigner
