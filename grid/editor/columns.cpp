// TfrmEditColumns: the "Column Editor" dialog, its layout resource and its handlers.
#include "grid/editor/columns.h"

#include <algorithm>

#include "grid/editor/ColumnGlyphs.h"
#include "grid/editor/DialogLayout.h"
#include "grid/editor/EditCol.h"
#include "ui/controls/dialogs.h"
#include "ui/core/class_builder.h"

namespace korvane {

// Set by the grid's Columns editor through ShowDialogAs for the length of ShowModal.
TfrmEditColumns* frmEditColumns = nullptr;

namespace {

// The dialog's form resource. Windowed controls come in tab order, so each one's
// TabOrder is its place when it is read.
constexpr const char* kLayout = R"(object frmEditColumns: TfrmEditColumns
  BorderStyle = bsDialog
  Caption = 'Column Editor'
  ClientHeight = 241
  ClientWidth = 306
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Position = poScreenCenter
  ActiveControl = lbxFields
  OnShow = FormShow
  object Bevel1: TBevel
    Left = 8
    Top = 8
    Width = 205
    Height = 225
    Style = bsRaised
  end
  object Label1: TLabel
    Left = 24
    Top = 12
    Caption = 'Fields:'
  end
  object btnOk: TButton
    Left = 223
    Top = 8
    Width = 75
    Height = 25
    Caption = '&OK'
    Default = True
    ModalResult = mrOk
    TabOrder = 0
    OnClick = btnOkClick
  end
  object btnCancel: TButton
    Left = 223
    Top = 44
    Width = 75
    Height = 25
    Cancel = True
    Caption = '&Cancel'
    ModalResult = mrCancel
    TabOrder = 1
  end
  object lbxFields: TListBox
    Left = 22
    Top = 28
    Width = 147
    Height = 193
    ItemHeight = 13
    PopupMenu = mnuEdit
    TabOrder = 2
    OnEndDrag = lbxFieldsEndDrag
    OnDragOver = lbxFieldsDragOver
    OnKeyDown = lbxFieldsKeyDown
    OnMouseDown = lbxFieldsMouseDown
    OnStartDrag = lbxFieldsStartDrag
  end
  object btnUp: TBitBtn
    Left = 176
    Top = 68
    Width = 29
    Height = 29
    TabOrder = 3
    OnMouseDown = btnUpDownMouseDown
  end
  object btnDown: TBitBtn
    Left = 176
    Top = 152
    Width = 29
    Height = 29
    TabOrder = 4
    OnMouseDown = btnUpDownMouseDown
  end
  object btnReset: TButton
    Left = 223
    Top = 196
    Width = 75
    Height = 25
    Caption = '&Reset'
    TabOrder = 5
    OnClick = btnResetClick
  end
  object mnuEdit: TPopupMenu
    object idmChangeName: TMenuItem
      Caption = '&Edit Title'
      Default = True
      OnClick = OnEditTitle
    end
    object N1: TMenuItem
      Caption = '-'
    end
    object Cancel1: TMenuItem
      Caption = '&Cancel'
    end
  end
end
)";

}  // namespace

const ui::TClassInfo& TfrmEditColumns::ClassInfo() {
  // Every Field and Method name must match an object name or handler value in kLayout; the reader
  // binds by these strings.
  static const ui::TClassInfo info =
      ui::TClassBuilder<TfrmEditColumns>("TfrmEditColumns", &ui::TForm::ClassInfo())
          .Field("Bevel1", &TfrmEditColumns::Bevel1)
          .Field("Label1", &TfrmEditColumns::Label1)
          .Field("lbxFields", &TfrmEditColumns::lbxFields)
          .Field("btnUp", &TfrmEditColumns::btnUp)
          .Field("btnDown", &TfrmEditColumns::btnDown)
          .Field("btnOk", &TfrmEditColumns::btnOk)
          .Field("btnCancel", &TfrmEditColumns::btnCancel)
          .Field("btnReset", &TfrmEditColumns::btnReset)
          .Field("mnuEdit", &TfrmEditColumns::mnuEdit)
          .Field("idmChangeName", &TfrmEditColumns::idmChangeName)
          .Field("N1", &TfrmEditColumns::N1)
          .Field("Cancel1", &TfrmEditColumns::Cancel1)
          .Method("FormShow", &TfrmEditColumns::FormShow)
          .Method("lbxFieldsMouseDown", &TfrmEditColumns::lbxFieldsMouseDown)
          .Method("lbxFieldsStartDrag", &TfrmEditColumns::lbxFieldsStartDrag)
          .Method("lbxFieldsDragOver", &TfrmEditColumns::lbxFieldsDragOver)
          .Method("lbxFieldsEndDrag", &TfrmEditColumns::lbxFieldsEndDrag)
          .Method("lbxFieldsKeyDown", &TfrmEditColumns::lbxFieldsKeyDown)
          .Method("btnUpDownMouseDown", &TfrmEditColumns::btnUpDownMouseDown)
          .Method("btnResetClick", &TfrmEditColumns::btnResetClick)
          .Method("OnEditTitle", &TfrmEditColumns::OnEditTitle)
          .Method("btnOkClick", &TfrmEditColumns::btnOkClick)
          .Build();
  return info;
}

TfrmEditColumns::TfrmEditColumns(ui::TComponent* AOwner) : ui::TForm(AOwner) {
  ReadDialogLayout(*this, kLayout);
  // The glyphs are set after reading the layout because btnUp and btnDown are null until the
  // reader creates them.
  btnUp->SetGlyph(ColumnArrowGlyph(true).get());
  btnDown->SetGlyph(ColumnArrowGlyph(false).get());
}

// The list is rebuilt on each show: every item's text is its column's title and its object the
// column itself. With Columns null the list stays empty. The first item is selected so the buttons
// and Edit Title have a selection to act on.
void TfrmEditColumns::FormShow(rtl::TObject*) {
  rtl::TStrings* items = lbxFields->Items();
  items->Clear();
  if (Columns)
    for (int i = 0; i < Columns->Count(); ++i) items->AddObject(Columns->GetCol(i)->Title, Columns->GetCol(i));
  if (items->Count() > 0) lbxFields->SetItemIndex(0);
}

int TfrmEditColumns::ItemAtY(int Y) const {
  if (Y < 0) return -1;
  // Example: item height 13, top index 2, Y = 30 gives 30 / 13 + 2 = item 4.
  return Y / lbxFields->ItemHeight() + lbxFields->TopIndex();
}

void TfrmEditColumns::lbxFieldsMouseDown(rtl::TObject*, ui::TMouseButton Button, ui::TShiftState, int, int Y) {
  const int index = ItemAtY(Y);
  // A press below the last item (or above the list) neither starts a drag nor changes the
  // selection.
  if (index < 0 || index >= lbxFields->Count()) return;
  if (Button == ui::mbLeft) {
    // The drag starts once the mouse has moved, so a plain click only selects.
    lbxFields->BeginDrag(false);
  } else if (Button == ui::mbRight) {
    // The pop-up menu, shown on release, acts on the item under the mouse.
    lbxFields->SetItemIndex(index);
  }
}

void TfrmEditColumns::lbxFieldsStartDrag(rtl::TObject*, rtl::TObject*&) {
  // The dragged item is the one selected when the drag begins; DragRect is emptied so the first
  // DragOver has nothing to erase.
  DragIndex = lbxFields->ItemIndex();
  DragRect = ui::TRect{};
}

void TfrmEditColumns::InvertDragRect(const ui::TRect& r) {
  // An empty rectangle is skipped, so erasing before anything has been drawn, or after the drop,
  // draws nothing.
  if (!r.IsEmpty()) lbxFields->Canvas()->DrawFocusRect(r);
}

void TfrmEditColumns::lbxFieldsDragOver(rtl::TObject*, rtl::TObject* Source, int, int Y, ui::TDragState,
                                        bool& Accept) {
  Accept = Source == lbxFields;
  if (!Accept) return;
  // The slot under the pointer; the focus rectangle follows it from slot to slot.
  const int height = lbxFields->ItemHeight();
  // The slot counts from the list's visible top, not from TopIndex, because the rectangle is drawn
  // in client coordinates. Example: height 13, Y = 30 gives slot 2, rectangle rows 26 to 39.
  const int slot = Y < 0 ? -1 : Y / height;
  const ui::TRect target{0, slot * height, lbxFields->ClientWidth(), (slot + 1) * height};
  // Unchanged slot: nothing is redrawn, since drawing the same rectangle again would erase it.
  if (target == DragRect) return;
  // The old rectangle is erased before the new one is drawn, so only one is ever on screen.
  InvertDragRect(DragRect);
  InvertDragRect(target);
  DragRect = target;
}

void TfrmEditColumns::lbxFieldsEndDrag(rtl::TObject*, rtl::TObject* Target, int, int Y) {
  // The last rectangle is erased whether or not the drop landed on the list.
  InvertDragRect(DragRect);
  DragRect = ui::TRect{};
  if (Target != lbxFields) return;
  rtl::TStrings* items = lbxFields->Items();
  const int count = items->Count();
  if (DragIndex < 0 || DragIndex >= count) return;
  // Dropping below the last item moves the dragged one to the end.
  const int drop = std::clamp(ItemAtY(Y), 0, count - 1);
  const std::string text = items->Get(DragIndex);
  rtl::TObject* column = items->GetObject(DragIndex);
  // Removing first means drop is an index into the shortened list; dragging item 1 to 3 of 5
  // leaves it at index 3.
  items->Delete(DragIndex);
  items->InsertObject(drop, text, column);
  // The column list gets the same move only when both indexes lie within it, keeping the columns
  // in the list's order.
  if (Columns && DragIndex < Columns->Count() && drop < Columns->Count()) Columns->Move(DragIndex, drop);
  lbxFields->SetItemIndex(drop);
}

void TfrmEditColumns::lbxFieldsKeyDown(rtl::TObject*, uint16_t& Key, ui::TShiftState Shift) {
  // Without Ctrl the key is left to the list box's own handling.
  if (!Shift.Contains(ui::ssCtrl)) return;
  switch (Key) {
    case ui::VK_UP:
    case ui::VK_RIGHT:
      Motion = TMotion::Up;
      break;
    case ui::VK_DOWN:
    case ui::VK_LEFT:
      Motion = TMotion::Down;
      break;
    default:
      return;
  }
  MoveField();
  // Clearing Key stops the list box from also moving its selection with the arrow key.
  Key = 0;
}

void TfrmEditColumns::btnUpDownMouseDown(rtl::TObject* Sender, ui::TMouseButton, ui::TShiftState, int, int) {
  // Both buttons share this handler; the move happens on the press rather than on release.
  Motion = Sender == btnUp ? TMotion::Up : TMotion::Down;
  MoveField();
}

void TfrmEditColumns::MoveField() {
  const int i = lbxFields->ItemIndex();
  const int count = lbxFields->Count();
  int other;
  // Example with 4 items: Up at item 0 and Down at item 3 both reach the return below.
  if (Motion == TMotion::Up && i > 0 && i < count) {
    other = i - 1;
  } else if (Motion == TMotion::Down && i >= 0 && i < count - 1) {
    other = i + 1;
  } else {
    return;  // nothing selected, already at the end, or no direction
  }
  lbxFields->Items()->Exchange(i, other);
  // The columns swap too, so the list and the grid's column list keep the same order.
  if (Columns && std::max(i, other) < Columns->Count()) Columns->Exchange(i, other);
  lbxFields->SetItemIndex(other);
}

void TfrmEditColumns::btnResetClick(rtl::TObject*) {
  // Setting this modal result ends ShowModal; the property editor then resets the grid's columns.
  // Choosing Cancel in the question leaves the dialog open.
  if (ui::MessageDlg(kResetColumnsQuestion, ui::mtConfirmation, {ui::mbOK, ui::mbCancel}) == ui::mrOk)
    SetModalResult(mrResetColumns);
}

void TfrmEditColumns::OnEditTitle(rtl::TObject*) {
  const int index = lbxFields->ItemIndex();
  if (index < 0 || index >= lbxFields->Count()) return;
  // Owned by this dialog while shown; freed when the call ends, also on failure.
  std::unique_ptr<TfrmChangeTitle> dialog = std::make_unique<TfrmChangeTitle>(this);
  // The list's text is used, so a title edited earlier in this session is edited again rather than
  // the column's stored one.
  dialog->Title = lbxFields->Items()->Get(index);
  const ui::TModalResult result = ShowDialogAs(*dialog, frmChangeTitle);
  if (result != ui::mrOk) return;
  // The new title goes to the list only; btnOkClick copies it to the column.
  lbxFields->Items()->Put(index, dialog->Title);
  lbxFields->SetItemIndex(index);
}

void TfrmEditColumns::btnOkClick(rtl::TObject*) {
  if (!Columns) return;
  // Because order changes already reached Columns, index i names the same column in both; min
  // keeps i inside the shorter one.
  const int count = std::min(Columns->Count(), lbxFields->Count());
  for (int i = 0; i < count; ++i) Columns->GetCol(i)->Title = lbxFields->Items()->Get(i);
}

}  // namespace korvane
