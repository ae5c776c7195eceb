// The designer's main window: toolbar, palette, component list, inspector, and the
// file commands.
#include "tools/designer/designer_window.h"

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <system_error>

#include "designer/registration.h"
#include "rtl/classes.h"
#include "ui/controls/application.h"
#include "ui/controls/clipboard.h"
#include "ui/controls/dialogs.h"
#include "ui/controls/screen.h"
#include "ui/graphics/bitmap.h"
#include "ui/stdctrls/file_dialog.h"
#include "ui/stdctrls/file_dialog_form.h"
#include "ui/stdctrls/label.h"
#include "ui/streaming/form_file.h"

namespace fs = std::filesystem;

namespace formdesigner {

namespace {

// Pairs of description and pattern split by '|', shared by the Open and Save As dialogs.
constexpr const char* kFormFilter = "Korvane forms (*.kfm)|*.kfm|All Files (*.*)|*.*";
// Palette buttons are square; the palette panel is this plus 6 high, with the buttons at y = 3.
constexpr int kPaletteButtonSize = 28;

// Makes a control owned by owner and shown inside parent; the two differ for the toolbar buttons
// (owned by the window, inside toolbar_).
template <class T>
T* Make(ui::TComponent* owner, ui::TWinControl* parent, const std::string& name, int left, int top, int width,
        int height) {
  auto* c = new T(owner);
  c->SetName(name);
  c->SetBounds(left, top, width, height);
  c->SetParent(parent);
  return c;
}

// The pointer of the palette: an arrow drawn on a 24 x 24 picture.
std::unique_ptr<ui::TBitmap> PointerGlyph() {
  auto bitmap = std::make_unique<ui::TBitmap>();
  bitmap->SetSize(24, 24);
  ui::TCanvas& c = bitmap->GetCanvas();
  c.GetBrush().SetStyle(ui::bsSolid);
  c.GetBrush().SetColor(ui::clOlive);  // the transparent colour (bottom-left pixel)
  c.FillRect(ui::Rect(0, 0, 24, 24));
  // Seven vertices, from the tip at (7,3) down the left edge to (7,19), out along the tail to
  // (14,21) and back to (18,14).
  const ui::TPoint arrow[] = {{7, 3}, {7, 19}, {11, 15}, {14, 21}, {16, 20}, {13, 14}, {18, 14}};
  c.GetBrush().SetColor(ui::clBlack);
  c.GetPen().SetColor(ui::clBlack);
  c.Polygon(arrow);
  return bitmap;
}

}  // namespace

TDesignerWindow::TDesignerWindow() : TForm(nullptr) {
  SetName("Designer");
  SetBounds(8, 8, 560, 620);
  // Lets the palette buttons' hints, their class names, appear.
  SetShowHint(true);

  // 90 high holds the command buttons (y 4 to 28), the tabs (32 to 52) and the palette (52 to 86).
  toolbar_ = Make<ui::TPanel>(this, this, "Toolbar", 0, 0, 560, 90);
  toolbar_->SetAlign(ui::alTop);
  toolbar_->SetBevelOuter(ui::bvNone);
  toolbar_->SetCaption("");
  // The file commands, left to right.
  struct {
    const char* name;
    const char* caption;
    int width;
    std::function<void()> command;
  } commands[] = {
      {"NewButton", "New", 64, [this] { CommandNew(); }},
      {"OpenButton", "Open...", 64, [this] { CommandOpen(); }},
      {"SaveButton", "Save", 64, [this] { CommandSave(); }},
      {"SaveAsButton", "Save As...", 72, [this] { CommandSaveAs(); }},
      {"CutButton", "Cut", 48, [this] { CommandCut(); }},
      {"CopyButton", "Copy", 48, [this] { CommandCopy(); }},
      {"PasteButton", "Paste", 48, [this] { CommandPaste(); }},
  };
  // Buttons sit 4 apart: New at 4, Open at 72, Save at 140, Save As at 208, Cut at 284, Copy at
  // 336, Paste at 388.
  int x = 4;
  for (auto& c : commands) {
    auto* button = Make<ui::TButton>(this, toolbar_, c.name, x, 4, c.width, 24);
    button->SetCaption(c.caption);
    // The command is copied into the handler because commands is a local array that is gone once
    // the constructor returns.
    button->OnClick = [command = c.command](rtl::TObject*) { command(); };
    x += c.width + 4;
  }

  paletteTabs_ = Make<TPaletteTabs>(this, toolbar_, "PaletteTabs", 4, 32, 552, 20);
  paletteTabs_->OnChange = [this] { ShowPalettePage(); };
  palette_ = Make<ui::TPanel>(this, toolbar_, "Palette", 4, 52, 552, kPaletteButtonSize + 6);
  palette_->SetBevelOuter(ui::bvLowered);
  palette_->SetCaption("");

  componentList_ = Make<ui::TListBox>(this, this, "ComponentList", 0, 90, 560, 120);
  componentList_->SetAlign(ui::alTop);
  componentList_->OnClick = [this](rtl::TObject*) {
    if (refreshingList_) return;
    int i = componentList_->ItemIndex();
    // While the list is being rebuilt nothing is selected from it; the bounds check skips index -1
    // and any index past listed_.
    if (i >= 0 && i < static_cast<int>(listed_.size())) designer_.Select(listed_[static_cast<size_t>(i)]);
  };

  statusBar_ = Make<ui::TPanel>(this, this, "StatusBar", 0, 600, 560, 20);
  statusBar_->SetAlign(ui::alBottom);
  statusBar_->SetBevelOuter(ui::bvLowered);
  statusBar_->SetAlignment(ui::taLeftJustify);

  // With alTop for the toolbar and list, alBottom for the status bar and alClient here, the
  // inspector takes the space left between them.
  inspector_ = Make<TInspector>(this, this, "Inspector", 0, 192, 560, 400);
  inspector_->SetAlign(ui::alClient);
  // An edited value may change the form's look, a component's name in the list, or the modified
  // mark in the caption.
  inspector_->OnValueChanged = [this] {
    if (ui::TForm* f = designer_.Form()) f->Invalidate();
    RefreshComponentList();
    UpdateCaption();
  };

  designer_.OnSelectionChanged = [this] { SelectionChanged(); };
  // Any change of the design outside the inspector refreshes its shown values as well as the list
  // and caption.
  designer_.OnModified = [this] {
    inspector_->RefreshValues();
    RefreshComponentList();
    UpdateCaption();
  };
  designer_.OnPlaced = [this] {
    // After a component is placed, the palette goes back to the pointer.
    for (ui::TSpeedButton* b : paletteButtons_) b->SetDown(b->Name() == "Pointer");
  };

  // Closing the window asks to save a modified form; Cancel keeps it open.
  OnCloseQuery = [this](rtl::TObject*, bool& canClose) { canClose = ConfirmDiscard(); };
  // Ctrl+N, Ctrl+O and Ctrl+S from anywhere in the window.
  SetKeyPreview(true);
  OnKeyDown = [this](rtl::TObject*, uint16_t& key, ui::TShiftState shift) {
    // Setting key to 0 keeps a taken shortcut from reaching the focused control.
    if (CommandKey(key, shift, false)) key = 0;
  };
  // Keys from the designed form come with onDesignedForm true, which also lets them reach the
  // clipboard commands.
  designer_.OnCommandKey = [this](uint16_t key, ui::TShiftState shift) { return CommandKey(key, shift, true); };
}

TDesignerWindow::~TDesignerWindow() {
  // The inspector's editors refer to the designed form: they go first.
  inspector_->Clear();
  designer_.SetForm(nullptr);
}

bool TDesignerWindow::CommandKey(uint16_t key, ui::TShiftState shift, bool onDesignedForm) {
  // Ctrl+Alt combinations are never taken.
  if (!shift.Contains(ui::ssCtrl) || shift.Contains(ui::ssAlt)) return false;
  switch (key) {
    case 'N': CommandNew(); return true;
    case 'O': CommandOpen(); return true;
    case 'S': CommandSave(); return true;
    default: break;
  }
  // From the designer's own window Ctrl+X, Ctrl+C and Ctrl+V stay with the focused text box.
  if (!onDesignedForm) return false;
  switch (key) {
    case 'X': CommandCut(); return true;
    case 'C': CommandCopy(); return true;
    case 'V': CommandPaste(); return true;
    default: return false;
  }
}

// --- Palette ---------------------------------------------------------------------------

void TDesignerWindow::BuildPalette() { BuildPalette(designer::PalettePages()); }

void TDesignerWindow::BuildPalette(std::vector<designer::TPalettePage> pages) {
  // Old buttons are deleted here, so a second build does not leave the first build's buttons in
  // the palette.
  for (ui::TSpeedButton* b : paletteButtons_) delete b;
  paletteButtons_.clear();
  paletteButtonPages_.clear();
  // Reset to 1 for each page, so its first class button lands at x = 32, right of the pointer at x
  // = 4.
  int onPage = 0;  // buttons so far on the page being filled, the pointer included
  auto add = [this, &onPage](const std::string& name, const std::string& hint, std::unique_ptr<ui::TBitmap> glyph,
                             int page) {
    int x = 4 + onPage++ * kPaletteButtonSize;
    auto* b = Make<ui::TSpeedButton>(palette_, palette_, name, x, 3, kPaletteButtonSize, kPaletteButtonSize);
    // All palette buttons share group 1, the pointer included.
    b->SetGroupIndex(1);
    b->SetHint(hint);
    b->SetShowHint(true);
    if (glyph) {
      b->SetGlyph(glyph.get());
    } else {
      // Without a bitmap the button shows the first three letters of its name.
      b->SetCaption(name.substr(0, 3));
    }
    b->OnClick = [this, b](rtl::TObject*) { PaletteClicked(b); };
    paletteButtons_.push_back(b);
    paletteButtonPages_.push_back(page);
    return b;
  };
  // Page -1 marks the pointer, shown on every page and down at the start.
  add("Pointer", "Select", PointerGlyph(), -1)->SetDown(true);
  // The package's page comes first; the other pages follow in registration order.
  std::stable_partition(pages.begin(), pages.end(), [](const designer::TPalettePage& p) { return p.name == "Korvane"; });
  std::vector<std::string> names;
  int widest = 1;
  for (const designer::TPalettePage& page : pages) {
    onPage = 1;
    for (const designer::TPaletteEntry& e : page.entries) {
      const std::string& cls = e.componentClass->Name();
      // Buttons are owned by palette_ and named after their class, so a class already found there
      // keeps only its first page's button.
      if (palette_->FindComponent(cls)) continue;  // on an earlier page already
      // The page index is the tab this page will get; the tag holds the class info that
      // PaletteClicked reads back.
      add(cls, cls, PaletteGlyph(*e.componentClass), static_cast<int>(names.size()))
          ->SetTag(reinterpret_cast<intptr_t>(e.componentClass));
    }
    widest = std::max(widest, onPage);
    names.push_back(page.name);
  }
  paletteTabs_->SetTabs(names);
  ShowPalettePage();
  // widest counts the pointer: a page of five classes gives 6, so 8 + 6 * 28 = 176, widened to the
  // 200 minimum.
  int width = 8 + widest * kPaletteButtonSize;
  palette_->SetWidth(std::max(width, 200));
  paletteTabs_->SetWidth(palette_->Width());
  // The window grows to hold the palette with 12 to spare, but never shrinks here.
  if (Width() < palette_->Width() + 12) SetWidth(palette_->Width() + 12);
}

void TDesignerWindow::ShowPalettePage() {
  const int page = paletteTabs_->TabIndex();
  for (size_t i = 0; i < paletteButtons_.size(); ++i) {
    paletteButtons_[i]->SetVisible(paletteButtonPages_[i] < 0 || paletteButtonPages_[i] == page);
    // Every class button goes up and the pointer down, in step with placing being cancelled next.
    paletteButtons_[i]->SetDown(paletteButtonPages_[i] < 0);
  }
  designer_.SetPlacingClass(nullptr);
}

void TDesignerWindow::PaletteClicked(ui::TSpeedButton* button) {
  const auto* cls = reinterpret_cast<const ui::TClassInfo*>(button->Tag());
  // A button left up by its click places nothing, and the pointer goes down again.
  if (!button->Down()) cls = nullptr;
  designer_.SetPlacingClass(cls);
  if (!cls) {
    for (ui::TSpeedButton* b : paletteButtons_) b->SetDown(b->Name() == "Pointer");
  }
}

// --- Lists and captions -------------------------------------------------------------------

void TDesignerWindow::RefreshComponentList() {
  refreshingList_ = true;
  listed_.clear();
  componentList_->Items()->Clear();
  if (ui::TForm* f = designer_.Form()) {
    // The form comes first, then its components in component order, so a list index is an index
    // into listed_.
    listed_.push_back(f);
    for (int i = 0; i < f->ComponentCount(); ++i) listed_.push_back(f->Components(i));
  }
  int selected = -1;
  for (size_t i = 0; i < listed_.size(); ++i) {
    componentList_->Items()->Add(listed_[i]->Name() + ": " + listed_[i]->GetClassInfo().Name());
    if (listed_[i] == designer_.Selection()) selected = static_cast<int>(i);
  }
  // -1 clears the list's selection when the selected component is not listed.
  componentList_->SetItemIndex(selected);
  refreshingList_ = false;
}

void TDesignerWindow::SelectionChanged() {
  inspector_->Inspect(&designer_, designer_.Selection());
  RefreshComponentList();
}

void TDesignerWindow::UpdateCaption() {
  // The status bar names the file; its hint gives the whole path.
  const std::string file = designer_.GetFileName();
  // Only the file's name is shown; the status bar's hint holds the full path.
  std::string shown = file.empty() ? std::string("(not saved)") : fs::path(file).filename().string();
  statusBar_->SetHint(file);
  std::string form = designer_.Form() ? designer_.Form()->Name() : std::string();
  SetCaption("Korvane Designer - " + form + (designer_.IsModified() ? " *" : ""));
  statusBar_->SetCaption(" " + shown + (designer_.IsModified() ? "  (modified)" : ""));
}

// --- Files ----------------------------------------------------------------------------------

void TDesignerWindow::EnterFolderOf(const std::string& path) {
  std::error_code ec;
  fs::path folder = fs::absolute(path, ec).parent_path();
  // On any error the working folder stays as it was.
  if (!ec && !folder.empty()) fs::current_path(folder, ec);
}

void TDesignerWindow::ShowDesignedForm() {
  ui::TForm* f = designer_.Form();
  if (!f) return;
  // Closing the designed form's window would lose it from view: it stays. (A handler
  // the form file names is kept as it is, to be written back.)
  if (f->OnCloseQuery.MethodName().empty())
    f->OnCloseQuery = [](rtl::TObject*, bool& canClose) { canClose = false; };
  // A form under the designer's window is shown beside it; that is no change of the
  // design.
  ui::TPoint beside{Left() + Width() + 8, Top()};
  // Covered when the form's top-left lies left of the designer's right edge and above its bottom
  // edge, only for poDesigned; with the window at 8, 8, 560 x 620, a form at 100, 100 is shown at
  // 576, 8.
  bool covered = f->Left() < Left() + Width() && f->Top() < Top() + Height() && f->Position() == ui::poDesigned;
  designer_.ShowForm(covered ? &beside : nullptr);
  designer_.Select(f);
  SelectionChanged();
  UpdateCaption();
}

void TDesignerWindow::NewForm(const std::string& fileName) {
  // The inspector lets go of the old form before the designer replaces it.
  inspector_->Clear();
  designer_.SetForm(TFormDesigner::NewForm());
  // The name is kept absolute, so later folder changes do not move it.
  designer_.SetFileName(fileName.empty() ? std::string() : fs::absolute(fileName).string());
  if (!designer_.GetFileName().empty()) EnterFolderOf(designer_.GetFileName());
  ShowDesignedForm();
}

bool TDesignerWindow::OpenFile(const std::string& path, std::string* error) {
  std::error_code ec;
  std::string full = fs::absolute(path, ec).string();
  // When the path cannot be made absolute it is used as given.
  if (ec) full = path;
  // Kept to return to when reading fails.
  std::string previousFolder = fs::current_path(ec).string();
  auto form = std::make_unique<TDesignedForm>(nullptr);
  // The form is marked as designing before its file is read.
  form->SetDesigning(true);
  try {
    // Relative names in the form resolve against its folder while it is read.
    EnterFolderOf(full);
    ui::TFormReadOptions options;
    options.ignoreHandlers = true;
    ui::LoadFormFile(full, form.get(), options);
  } catch (const std::exception& e) {
    // On failure the half-read form is deleted and the folder restored; the form designed so far
    // is untouched.
    form.reset();
    fs::current_path(previousFolder, ec);
    std::string message = "Cannot open " + full + ":\n" + e.what();
    if (error) {
      *error = message;
    } else {
      ui::MessageDlg(message, ui::mtError, {ui::mbOK});
    }
    return false;
  }
  // Only after a successful read does the designer take ownership of the new form.
  inspector_->Clear();
  designer_.SetForm(form.release());
  designer_.SetFileName(full);
  ShowDesignedForm();
  return true;
}

bool TDesignerWindow::SaveToFile(const std::string& path) {
  ui::TForm* f = designer_.Form();
  if (!f) return false;
  std::error_code ec;
  fs::path target = fs::absolute(path, ec);
  if (ec) target = path;
  // The whole form is written to a file beside the target, which then takes the
  // target's place: a failure on the way leaves the old file as it was.
  fs::path temporary = target;
  // For "Main.kfm" the form is first written to "Main.kfm.saving".
  temporary += ".saving";
  try {
    ui::SaveFormFile(temporary.string(), f, ui::TFormFormat::Text);
    // std::filesystem::rename replaces an existing target.
    fs::rename(temporary, target);
  } catch (const std::exception& e) {
    // Removing with an error code means a temporary that was never made raises nothing.
    fs::remove(temporary, ec);
    ui::MessageDlg("Cannot save " + target.string() + ":\n" + e.what(), ui::mtError, {ui::mbOK});
    return false;
  }
  // The saved path becomes the form's file, so a later Save writes there.
  designer_.SetFileName(target.string());
  designer_.SetModified(false);
  UpdateCaption();
  return true;
}

// --- Clipboard ------------------------------------------------------------------------------

bool TDesignerWindow::CommandCopy() {
  std::string text;
  try {
    text = designer_.SelectionText();
  } catch (const std::exception& e) {
    ui::MessageDlg(std::string("Cannot copy the component: ") + e.what(), ui::mtError, {ui::mbOK});
    return false;
  }
  // Empty text (the form itself selected) copies nothing and leaves the clipboard alone.
  if (text.empty()) return false;
  ui::Clipboard()->SetAsText(text);
  return true;
}

bool TDesignerWindow::CommandCut() {
  // Cut deletes only after the copy succeeded, so a failed copy loses nothing.
  if (!CommandCopy()) return false;
  designer_.DeleteSelection();
  return true;
}

bool TDesignerWindow::CommandPaste() {
  if (!designer_.Form()) return false;
  try {
    // A non-null result means a component was pasted; errors from PasteText reach the user as
    // their message.
    return designer_.PasteText(ui::Clipboard()->AsText()) != nullptr;
  } catch (const std::exception& e) {
    ui::MessageDlg(e.what(), ui::mtError, {ui::mbOK});
    return false;
  }
}

bool TDesignerWindow::ConfirmDiscard() {
  // Nothing to lose: no form, or no change since the last save.
  if (!designer_.Form() || !designer_.IsModified()) return true;
  int answer = ui::MessageDlg("Save changes to " + designer_.Form()->Name() + "?", ui::mtConfirmation,
                              {ui::mbYes, ui::mbNo, ui::mbCancel});
  // Yes goes ahead only when the save succeeded; a dismissed Save As or a failed save stops the
  // discard.
  if (answer == ui::mrYes) return CommandSave();
  // No discards; Cancel, or closing the box, does not.
  return answer == ui::mrNo;
}

void TDesignerWindow::CommandNew() {
  if (ConfirmDiscard()) NewForm();
}

void TDesignerWindow::CommandOpen() {
  if (!ConfirmDiscard()) return;
  ui::TOpenDialog dialog(nullptr);
  dialog.SetTitle("Open");
  dialog.SetFilter(kFormFilter);
  dialog.SetOptions({ui::ofHideReadOnly, ui::ofPathMustExist, ui::ofFileMustExist});
  dialog.SetName("OpenDialog");  // the dialog scripts fill in
  if (dialog.Execute()) OpenFile(dialog.FileName());
}

bool TDesignerWindow::CommandSave() {
  // A form never saved goes through Save As.
  if (designer_.GetFileName().empty()) return CommandSaveAs();
  return SaveToFile(designer_.GetFileName());
}

bool TDesignerWindow::CommandSaveAs() {
  if (!designer_.Form()) return false;
  ui::TOpenDialog dialog(nullptr);
  dialog.SetTitle("Save As");
  dialog.SetFilter(kFormFilter);
  dialog.SetOptions({ui::ofHideReadOnly, ui::ofPathMustExist, ui::ofOverwritePrompt});
  const std::string file = designer_.GetFileName();
  // The dialog starts from the current file, or for an unsaved form from its name, such as
  // "Form1.kfm".
  dialog.SetFileName(file.empty() ? designer_.Form()->Name() + ".kfm" : file);
  dialog.SetName("SaveDialog");
  if (!dialog.Execute()) return false;
  fs::path chosen = dialog.FileName();
  // "Report" becomes "Report.kfm"; a name with any extension, such as "a.txt", is kept.
  if (!chosen.has_extension()) chosen += ".kfm";
  std::error_code ec;
  // The question is asked only for an existing file other than the one being designed, compared by
  // absolute path.
  if (fs::exists(chosen, ec) && fs::absolute(chosen, ec).string() != file) {
    int answer = ui::MessageDlg(chosen.string() + " already exists.\nDo you want to replace it?", ui::mtConfirmation,
                                {ui::mbYes, ui::mbNo});
    if (answer != ui::mrYes) return false;
  }
  if (!SaveToFile(chosen.string())) return false;
  // After Save As the working folder follows the file to its new folder.
  EnterFolderOf(designer_.GetFileName());
  return true;
}

}  // namespace formdesigner
