// TInspector: the object inspector. One row per property editor of the selection, in
// property order: the editor's name on the left, its value on the right. The selected
// row carries the value editor: a text box (ValueEdit), or, for editors with a value
// list, a combo box (ValueList) whose items come from the editor when it drops down;
// an ellipsis button (Ellipsis) runs the editor's dialog. Enter or choosing an item
// hands the text to the editor (so does leaving the row or the box with typed text);
// a refused value is reported in a message box and the
// old one shown again. Scripts choose a row by setting PropertyName.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "designer/property_editor.h"
#include "ui/controls/button.h"
#include "ui/stdctrls/combo_box.h"
#include "ui/stdctrls/grid.h"
#include "ui/text/custom_edit.h"

namespace formdesigner {

class TInspector : public ui::TCustomGrid {
  KORVANE_PUBLISHED
 public:
  explicit TInspector(ui::TComponent* owner);
  ~TInspector() override;

  // Shows the editors of the object (null: nothing). The row of the property shown
  // before stays selected when the new object has it.
  void Inspect(designer::IFormDesigner* designer, ui::TPersistent* object);
  // Lets go of the editors.
  void Clear();
  // Shows the editors' values again.
  void RefreshValues();

  int EditorCount() const { return static_cast<int>(editors_.size()); }
  designer::TPropertyEditor* Editor(int row) const;
  designer::TPropertyEditor* SelectedEditor() const { return Editor(Row()); }

  // The selected row's name ("(About)", "DatabaseName"); setting it selects the row
  // of that name, letter case ignored (EPropertyError when there is none).
  std::string PropertyName() const;
  void SetPropertyName(const std::string& name);
  // The selected row's value as its editor shows it.
  std::string Value() const;

  // Hands text to the selected row's editor. A refusal (or any failure) is shown with
  // ShowError and the old value comes back; false then.
  bool CommitText(const std::string& text);
  // Runs the selected row's dialog (the ellipsis).
  void EditSelected();

  ui::TEdit* ValueEdit() const { return valueEdit_; }
  ui::TComboBox* ValueList() const { return valueList_; }
  ui::TButton* Ellipsis() const { return ellipsis_; }

  // How failures are shown (a message box with an error icon by default).
  std::function<void(const std::string&)> ShowError;
  // After a value was accepted or a dialog ran.
  std::function<void()> OnValueChanged;

 protected:
  void DrawCell(int col, int row, ui::TRect rect, ui::TGridDrawState state) override;
  void KeyDown(uint16_t& key, ui::TShiftState shift) override;
  // Typing on the grid starts typing into the selected row's value.
  void KeyPress(char32_t& key) override;
  void MouseDown(ui::TMouseButton button, ui::TShiftState shift, int x, int y) override;
  void TopLeftChanged() override;
  void WMSize(ui::TMessage& m) override;

 private:
  // Puts the value editor over the selected row's value cell (or hides it).
  void PlaceEditors();
  // The value editor shows the selected editor's value.
  void LoadValue();
  void FillValueList();
  void MoveRow(int delta);
  bool CommitFromList();
  // Hands text typed (into the value box or the value list) but not yet entered to
  // the editor of its row.
  void CommitPending();
  // Gives the editor the text. When the component refuses it after taking it (a
  // setter that raises once the value is in), the value it had before is put back,
  // so a refused value is neither kept nor saved; the refusal propagates.
  static void SetValueOrRestore(designer::TPropertyEditor& e, const std::string& text);

  std::vector<std::unique_ptr<designer::TPropertyEditor>> editors_;
  ui::TEdit* valueEdit_ = nullptr;      // owned (a component of the inspector)
  ui::TComboBox* valueList_ = nullptr;  // owned
  ui::TButton* ellipsis_ = nullptr;     // owned
  int shownRow_ = -1;         // the row the value editor was loaded for
  bool listFilled_ = false;   // the value list holds the editor's values
  bool listTyped_ = false;    // text typed into the value list, not yet handed over
  bool committing_ = false;   // a value is being handed to an editor
};

}  // namespace formdesigner
