// The object inspector: rows of property editors, the value editor over the selected
// row, and how typed or chosen text reaches the editors.
#include "tools/designer/inspector.h"

#include <algorithm>
#include <cctype>

#include "designer/registration.h"
#include "rtl/classes.h"
#include "ui/controls/dialogs.h"
#include "ui/core/class_builder.h"
#include "ui/graphics/canvas.h"

namespace formdesigner {

namespace {

constexpr int kRowHeight = 20;
constexpr int kNameWidth = 120;

bool Has(const designer::TPropertyAttributes& a, designer::TPropertyAttribute x) { return a.Contains(x); }

// Value lists sort as the desktop's lists do: letter case ignored.
bool LessText(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::toupper(static_cast<unsigned char>(x)) < std::toupper(static_cast<unsigned char>(y));
  });
}

}  // namespace

const ui::TClassInfo& TInspector::ClassInfo() {
  static const ui::TClassInfo info =
      ui::TClassBuilder<TInspector>("TInspector", &ui::TCustomGrid::ClassInfo())
          .Property("PropertyName", &TInspector::PropertyName, &TInspector::SetPropertyName)
          .Property("Value", &TInspector::Value)
          .Build();
  return info;
}

TInspector::TInspector(ui::TComponent* owner) : TCustomGrid(owner) {
  SetColCount(2);
  SetRowCount(1);
  SetFixedCols(1);
  SetFixedRows(0);
  SetDefaultRowHeight(kRowHeight);
  SetScrollBars(ui::ssVertical);
  SetOptions({ui::goFixedVertLine, ui::goFixedHorzLine, ui::goVertLine, ui::goHorzLine, ui::goThumbTracking});
  SetColWidths(0, kNameWidth);
  SetColor(ui::clBtnFace);

  valueEdit_ = new ui::TEdit(this);
  valueEdit_->SetName("ValueEdit");
  valueEdit_->SetVisible(false);
  valueEdit_->SetParent(this);
  valueList_ = new ui::TComboBox(this);
  valueList_->SetName("ValueList");
  valueList_->SetVisible(false);
  valueList_->SetDropDownCount(12);
  valueList_->SetParent(this);
  ellipsis_ = new ui::TButton(this);
  ellipsis_->SetName("Ellipsis");
  ellipsis_->SetCaption("...");
  ellipsis_->SetVisible(false);
  ellipsis_->SetParent(this);

  ShowError = [](const std::string& text) { ui::MessageDlg(text, ui::mtError, {ui::mbOK}); };

  valueEdit_->OnKeyDown = [this](rtl::TObject*, uint16_t& key, ui::TShiftState shift) {
    if (key == ui::VK_RETURN) {
      key = 0;
      CommitText(valueEdit_->GetText());
    } else if (key == ui::VK_ESCAPE) {
      key = 0;
      LoadValue();
    } else if (key == ui::VK_UP || key == ui::VK_DOWN) {
      MoveRow(key == ui::VK_UP ? -1 : 1);
      key = 0;
    }
  };
  valueEdit_->OnExit = [this](rtl::TObject*) {
    if (!valueEdit_->Modified()) return;
    CommitPending();
    LoadValue();
  };
  valueEdit_->OnKeyPress = [](rtl::TObject*, char32_t& key) {
    if (key == 13 || key == 27) key = 0;  // handled as keys
  };
  valueList_->OnDropDown = [this](rtl::TObject*) { FillValueList(); };
  // Typed text is held until Enter or until the row is left; an item chosen from the
  // list is taken at once (OnClick), and its text is no longer pending then.
  valueList_->OnChange = [this](rtl::TObject*) {
    if (!committing_) listTyped_ = true;
  };
  valueList_->OnExit = [this](rtl::TObject*) {
    if (!listTyped_) return;
    CommitPending();
    LoadValue();
  };
  valueList_->OnKeyDown = [this](rtl::TObject*, uint16_t& key, ui::TShiftState) {
    // Up and Down step through the values without dropping the list down.
    if ((key == ui::VK_UP || key == ui::VK_DOWN) && !valueList_->DroppedDown()) FillValueList();
  };
  valueList_->OnKeyPress = [this](rtl::TObject*, char32_t& key) {
    if (key == 13) {
      key = 0;
      if (valueList_->DroppedDown()) {
        int i = valueList_->ListPart()->ItemIndex();
        valueList_->SetDroppedDown(false);
        if (i >= 0) valueList_->SetItemIndex(i);
      }
      CommitFromList();
    } else if (key == 27 && !valueList_->DroppedDown()) {
      key = 0;
      LoadValue();
    }
  };
  // An item chosen with the mouse, or stepped to with Up and Down, is taken at once.
  valueList_->OnClick = [this](rtl::TObject*) {
    if (!valueList_->DroppedDown() && !committing_) CommitFromList();
  };
  ellipsis_->OnClick = [this](rtl::TObject*) { EditSelected(); };
}

TInspector::~TInspector() { editors_.clear(); }

designer::TPropertyEditor* TInspector::Editor(int row) const {
  if (row < 0 || row >= EditorCount()) return nullptr;
  return editors_[static_cast<size_t>(row)].get();
}

void TInspector::Clear() {
  valueEdit_->SetModified(false);  // the objects typed for go away
  listTyped_ = false;
  editors_.clear();
  shownRow_ = -1;
  SetRowCount(1);
  PlaceEditors();
  Invalidate();
}

void TInspector::Inspect(designer::IFormDesigner* designer, ui::TPersistent* object) {
  std::string keep = PropertyName();
  CommitPending();
  editors_.clear();
  shownRow_ = -1;
  if (object) editors_ = designer::GetComponentProperties(designer, {object});
  SetRowCount(std::max(1, EditorCount()));
  int row = 0;
  for (int i = 0; i < EditorCount(); ++i)
    if (!keep.empty() && ui::SameText(editors_[static_cast<size_t>(i)]->GetName(), keep)) row = i;
  SetTopRow(0);
  FocusCell(1, row);
  PlaceEditors();
  Invalidate();
}

void TInspector::RefreshValues() {
  if (!committing_) LoadValue();
  Invalidate();
}

std::string TInspector::PropertyName() const {
  designer::TPropertyEditor* e = SelectedEditor();
  return e ? e->GetName() : std::string();
}

void TInspector::SetPropertyName(const std::string& name) {
  for (int i = 0; i < EditorCount(); ++i) {
    if (ui::SameText(editors_[static_cast<size_t>(i)]->GetName(), name)) {
      FocusCell(1, i);
      PlaceEditors();
      return;
    }
  }
  throw ui::EPropertyError("The inspector has no property " + name);
}

std::string TInspector::Value() const {
  designer::TPropertyEditor* e = SelectedEditor();
  if (!e) return {};
  try {
    return e->GetValue();
  } catch (const std::exception&) {
    return {};
  }
}

// --- Accepting values ---------------------------------------------------------------

bool TInspector::CommitText(const std::string& text) {
  designer::TPropertyEditor* e = SelectedEditor();
  if (!e || committing_) return false;
  // Read-only values cannot be typed; from a value list they can still be chosen.
  designer::TPropertyAttributes a = e->GetAttributes();
  if (Has(a, designer::paReadOnly) && !Has(a, designer::paValueList)) return false;
  committing_ = true;
  bool ok = true;
  try {
    SetValueOrRestore(*e, text);
  } catch (const std::exception& ex) {
    ok = false;
    committing_ = false;
    LoadValue();
    if (ShowError) ShowError(ex.what());
  }
  committing_ = false;
  LoadValue();
  Invalidate();
  if (ok && OnValueChanged) OnValueChanged();
  return ok;
}

void TInspector::SetValueOrRestore(designer::TPropertyEditor& e, const std::string& text) {
  std::string before;
  bool readable = true;
  try {
    before = e.GetValue();
  } catch (const std::exception&) {
    readable = false;
  }
  try {
    e.SetValue(text);
  } catch (const std::exception&) {
    if (readable) {
      try {
        if (e.GetValue() != before) e.SetValue(before);
      } catch (const std::exception&) {
        // The old value does not go back either; the refusal is what is reported.
      }
    }
    throw;
  }
}

bool TInspector::CommitFromList() { return CommitText(valueList_->GetText()); }

void TInspector::CommitPending() {
  // Text typed into the value box or the value list and left without Enter is taken
  // as it stands, for the row it was typed in.
  if (committing_) return;
  bool fromList = valueList_->Visible() && listTyped_;
  if (!fromList && (!valueEdit_->Visible() || !valueEdit_->Modified())) return;
  std::string text = fromList ? valueList_->GetText() : valueEdit_->GetText();
  valueEdit_->SetModified(false);
  listTyped_ = false;
  designer::TPropertyEditor* e = Editor(shownRow_);
  if (!e) return;
  // Read-only values cannot be typed; from a value list they can still be chosen.
  designer::TPropertyAttributes a = e->GetAttributes();
  if (Has(a, designer::paReadOnly) && !(fromList && Has(a, designer::paValueList))) return;
  if (fromList) {
    // Text typed back to the value as it stands (or an item already taken) changes
    // nothing.
    try {
      if (text == e->GetValue()) return;
    } catch (const std::exception&) {
      // A value that cannot be read is replaced.
    }
  }
  committing_ = true;
  try {
    SetValueOrRestore(*e, text);
  } catch (const std::exception& ex) {
    committing_ = false;
    if (ShowError) ShowError(ex.what());
  }
  committing_ = false;
  Invalidate();
}

void TInspector::EditSelected() {
  designer::TPropertyEditor* e = SelectedEditor();
  if (!e || committing_) return;
  committing_ = true;
  try {
    e->Edit();
  } catch (const std::exception& ex) {
    committing_ = false;
    LoadValue();
    if (ShowError) ShowError(ex.what());
    return;
  }
  committing_ = false;
  LoadValue();
  Invalidate();
  if (OnValueChanged) OnValueChanged();
}

// --- The value editor ---------------------------------------------------------------

void TInspector::LoadValue() {
  designer::TPropertyEditor* e = SelectedEditor();
  std::string value = Value();
  listFilled_ = false;
  listTyped_ = false;
  valueList_->Items()->Clear();
  valueEdit_->SetText(value);
  valueEdit_->SetModified(false);
  valueList_->SetText(value);
  valueEdit_->SetReadOnly(!e || Has(e->GetAttributes(), designer::paReadOnly));
}

void TInspector::FillValueList() {
  designer::TPropertyEditor* e = SelectedEditor();
  if (listFilled_ || !e) return;
  listFilled_ = true;
  std::vector<std::string> values;
  try {
    e->GetValues([&](const std::string& v) { values.push_back(v); });
  } catch (const std::exception& ex) {
    // The editor could not list its values (a database that does not open): what
    // it offered so far stays.
    if (ShowError) ShowError(ex.what());
  }
  if (Has(e->GetAttributes(), designer::paSortList))
    std::stable_sort(values.begin(), values.end(), LessText);
  // The text typed so far stays; a list without an edit part shows the value.
  std::string text = valueList_->Style() == ui::csDropDownList ? Value() : valueList_->GetText();
  valueList_->Items()->Clear();
  for (const std::string& v : values) valueList_->Items()->Add(v);
  int index = -1;
  for (size_t i = 0; i < values.size(); ++i)
    if (values[i] == text) index = static_cast<int>(i);
  if (index >= 0) {
    valueList_->SetItemIndex(index);
  } else {
    valueList_->SetText(text);
  }
}

void TInspector::PlaceEditors() {
  if (!valueEdit_ || !valueList_ || !ellipsis_) return;  // still being built
  designer::TPropertyEditor* e = SelectedEditor();
  ui::TRect cell = e ? CellRect(1, Row()) : ui::TRect{};
  if (!e || cell.IsEmpty()) {
    valueEdit_->SetVisible(false);
    valueList_->SetVisible(false);
    ellipsis_->SetVisible(false);
    return;
  }
  designer::TPropertyAttributes a = e->GetAttributes();
  bool dialog = Has(a, designer::paDialog);
  bool list = Has(a, designer::paValueList);
  if (shownRow_ != Row()) {
    CommitPending();
    shownRow_ = Row();
    // A list that cannot be typed into shows only its items: it is filled at once.
    if (list) valueList_->SetStyle(Has(a, designer::paReadOnly) ? ui::csDropDownList : ui::csDropDown);
    LoadValue();
    if (list && valueList_->Style() == ui::csDropDownList) FillValueList();
  }
  int buttonWidth = dialog ? cell.Height() : 0;
  ui::TRect box{cell.Left, cell.Top, cell.Right - buttonWidth, cell.Bottom};
  if (list) {
    valueList_->SetBounds(box.Left, box.Top, box.Width(), box.Height());
  } else {
    valueEdit_->SetBounds(box.Left, box.Top, box.Width(), box.Height());
  }
  valueEdit_->SetVisible(!list);
  valueList_->SetVisible(list);
  if (dialog) ellipsis_->SetBounds(cell.Right - buttonWidth, cell.Top, buttonWidth, cell.Height());
  ellipsis_->SetVisible(dialog);
}

void TInspector::MoveRow(int delta) {
  int row = std::clamp(Row() + delta, 0, std::max(0, EditorCount() - 1));
  if (row == Row()) return;
  FocusCell(1, row);
  PlaceEditors();
}

// --- Drawing and input --------------------------------------------------------------

void TInspector::DrawCell(int col, int row, ui::TRect rect, ui::TGridDrawState state) {
  designer::TPropertyEditor* e = Editor(row);
  if (!e) return;
  ui::TCanvas& c = *Canvas();
  std::string text;
  try {
    text = col == 0 ? e->GetName() : e->GetValue();
  } catch (const std::exception&) {
    text.clear();  // a value that cannot be read shows empty
  }
  bool current = row == Row();
  c.GetBrush().SetColor(col == 0 && current ? ui::clHighlight : ui::clBtnFace);
  c.FillRect(rect);
  c.GetBrush().SetStyle(ui::bsClear);
  c.GetFont().SetColor(col == 0 ? (current ? ui::clHighlightText : ui::clBlack) : ui::clNavy);
  c.TextRect(rect, rect.Left + 3, rect.Top + (rect.Height() - c.TextHeight("Ag")) / 2, text);
  c.GetBrush().SetStyle(ui::bsSolid);
}

void TInspector::KeyDown(uint16_t& key, ui::TShiftState shift) {
  TCustomGrid::KeyDown(key, shift);
  PlaceEditors();
}

void TInspector::KeyPress(char32_t& key) {
  TCustomGrid::KeyPress(key);
  if (key < 32 || key == 127) return;
  ui::TWinControl* box = valueEdit_->Visible() ? static_cast<ui::TWinControl*>(valueEdit_)
                                               : static_cast<ui::TWinControl*>(valueList_);
  if (!box->Visible() || !box->CanFocus() || (box == valueEdit_ && valueEdit_->ReadOnly())) return;
  box->SetFocus();
  if (box == valueEdit_) valueEdit_->SelectAll();
  box->Perform(ui::WM_CHAR, key, 0);
  key = 0;
}

void TInspector::MouseDown(ui::TMouseButton button, ui::TShiftState shift, int x, int y) {
  TCustomGrid::MouseDown(button, shift, x, y);
  int col = -1, row = -1;
  MouseToCell(x, y, col, row);
  if (col == 0 && row >= 0 && row < EditorCount()) FocusCell(1, row);
  PlaceEditors();
}

void TInspector::TopLeftChanged() {
  TCustomGrid::TopLeftChanged();
  PlaceEditors();
}

void TInspector::WMSize(ui::TMessage& m) {
  TCustomGrid::WMSize(m);
  int nameWidth = std::min(kNameWidth, std::max(40, ClientWidth() / 2));
  SetColWidths(0, nameWidth);
  SetColWidths(1, std::max(20, ClientWidth() - nameWidth - 1));
  PlaceEditors();
}

}  // namespace formdesigner
