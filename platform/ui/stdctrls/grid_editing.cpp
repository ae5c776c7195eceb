// TCustomGrid editing: showing, moving and hiding the in-place editor, loading it
// with the cell's text and reporting its text back.
#include "ui/stdctrls/grid.h"
#include "rtl/flag_scope.h"
#include "ui/stdctrls/inplace_edit.h"

namespace ui {

// Makes the editor with the grid as its owner. UpdateEdit is the only caller here and sets its
// parent afterwards. A derived grid may return null to turn editing off; UpdateEdit then clears
// editorMode_.
TInplaceEdit* TCustomGrid::CreateEditor() { return new TInplaceEdit(this); }

// Focus inside the editor counts as the grid's focus, so CanEditShow keeps the editor shown while
// the user types in it.
bool TCustomGrid::GridFocused() const { return Focused() || (editor_ && editor_->Focused()); }

bool TCustomGrid::CanEditShow() const {
  return options_.Contains(goEditing) && !options_.Contains(goRowSelect) && editorMode_ && !IsDesigning() &&
         HandleAllocated() && (options_.Contains(goAlwaysShowEditor) || GridFocused());
}

void TCustomGrid::SetEditorMode(bool value) {
  if (value)
    ShowEditor();
  else
    HideEditor();
}

void TCustomGrid::ShowEditor() {
  editorMode_ = true;
  UpdateEdit();
  // If UpdateEdit could not show the editor, editor mode stays on only under goAlwaysShowEditor
  // with goEditing. The editor then appears on the next focus or move.
  if (!editor_ || !editor_->Visible()) editorMode_ = options_.Contains(goAlwaysShowEditor) && options_.Contains(goEditing);
}

void TCustomGrid::HideEditor() {
  editorMode_ = false;
  if (!editor_) return;
  // Clearing editorCell_ makes the next UpdateEdit reload the text, even for the same cell. The
  // editor's text is not reported here.
  editorCell_ = {-1, -1};
  if (editor_->Visible()) {
    bool hadFocus = editor_->Focused();
    editor_->SetVisible(false);
    // Focus goes back to the grid only when the editor held it, so keys keep reaching the grid.
    if (hadFocus && CanFocus()) SetFocus();
    InvalidateCell(current_.X, current_.Y);
  }
}

void TCustomGrid::LoadEditor() {
  editorCell_ = current_;
  {
    // updatingEditor_ is held for the block, marking that the grid, not the user, sets the
    // editor's text. SelectAll runs after it.
    rtl::FlagScope updatingEditor(updatingEditor_);
    std::string text = GetEditText(current_.X, current_.Y);
    editOriginal_ = text;
    editor_->SetText(text);
    editor_->SetMaxLength(GetEditLimit());
    editor_->SetReadOnly(!CanEditModify());
  }
  editor_->SelectAll();
}

void TCustomGrid::UpdateEdit() {
  // With goAlwaysShowEditor, every update switches editor mode back on.
  if (options_.Contains(goAlwaysShowEditor) && options_.Contains(goEditing) && !options_.Contains(goRowSelect))
    editorMode_ = true;
  if (!CanEditShow()) {
    // Losing focus alone does not hide a visible editor. Only turning the mode or goEditing off
    // does.
    if (editor_ && editor_->Visible() && (!editorMode_ || !options_.Contains(goEditing))) HideEditor();
    return;
  }
  if (!editor_) {
    editor_ = CreateEditor();
    if (!editor_) {
      editorMode_ = false;
      return;
    }
    editor_->SetParent(this);
  }
  // The editor reloads only when the cell changed, so scrolling or resizing keeps the user's
  // unsaved text.
  if (!(editorCell_ == current_)) LoadEditor();
  TRect r = CellRect(current_.X, current_.Y);
  // When the cell is scrolled out of view, the editor is only hidden. editorMode_ and editorCell_
  // stay, so it returns with its text.
  if (r.IsEmpty()) {
    editor_->SetVisible(false);
    return;
  }
  editor_->Move(r);
}

void TCustomGrid::UpdateText() {
  // editorCell_.X >= 0 means the editor was loaded since the last hide. The text goes to the cell
  // it was loaded for, which may differ from current_.
  if (editor_ && editorMode_ && editorCell_.X >= 0) SetEditText(editorCell_.X, editorCell_.Y, editor_->GetText());
}

}  // namespace ui
