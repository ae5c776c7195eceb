// Unit columns: TfrmEditColumns, the "Column Editor" dialog in which the designer
// reorders a grid's columns (dragging in the list, the up and down buttons, Ctrl with
// the arrow keys), renames their titles through "Change Column Title", or asks for
// the recordset's default columns. Order changes reach the column list at once, so
// the list box and the columns always have the same order; titles reach the columns
// only when the dialog is left with OK.
#pragma once

#include <string>

#include "grid/DAOColumns.h"
#include "ui/controls/bevel.h"
#include "ui/controls/button.h"
#include "ui/controls/form.h"
#include "ui/stdctrls/bit_btn.h"
#include "ui/stdctrls/label.h"
#include "ui/stdctrls/list_box.h"
#include "ui/stdctrls/menus.h"

namespace korvane {

// Direction of MoveField.
enum class TMotion { Up, Down, None };

// The dialog's modal result when the designer confirmed "Reset columns to default?".
inline constexpr ui::TModalResult mrResetColumns = 1001;

inline constexpr const char* kColumnEditorCaption = "Column Editor";
inline constexpr const char* kResetColumnsQuestion = "Reset columns to default?";

class TfrmEditColumns : public ui::TForm {
  KORVANE_PUBLISHED
 public:
  // Builds the dialog from its layout resource.
  explicit TfrmEditColumns(ui::TComponent* AOwner);

  // Controls, pointed at by reading the layout.
  ui::TBevel* Bevel1 = nullptr;
  ui::TLabel* Label1 = nullptr;
  ui::TListBox* lbxFields = nullptr;
  ui::TBitBtn* btnUp = nullptr;
  ui::TBitBtn* btnDown = nullptr;
  ui::TButton* btnOk = nullptr;
  ui::TButton* btnCancel = nullptr;
  ui::TButton* btnReset = nullptr;
  ui::TPopupMenu* mnuEdit = nullptr;
  ui::TMenuItem* idmChangeName = nullptr;
  ui::TMenuItem* N1 = nullptr;
  ui::TMenuItem* Cancel1 = nullptr;

  // Handlers, bound by name from the layout.
  void FormShow(rtl::TObject* Sender);
  void lbxFieldsMouseDown(rtl::TObject* Sender, ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y);
  void lbxFieldsStartDrag(rtl::TObject* Sender, rtl::TObject*& DragObject);
  void lbxFieldsDragOver(rtl::TObject* Sender, rtl::TObject* Source, int X, int Y, ui::TDragState State,
                         bool& Accept);
  void lbxFieldsEndDrag(rtl::TObject* Sender, rtl::TObject* Target, int X, int Y);
  void lbxFieldsKeyDown(rtl::TObject* Sender, uint16_t& Key, ui::TShiftState Shift);
  void btnUpDownMouseDown(rtl::TObject* Sender, ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y);
  // Moves the selected item and its column one place in the direction of Motion.
  void MoveField();
  void btnResetClick(rtl::TObject* Sender);
  void OnEditTitle(rtl::TObject* Sender);
  void btnOkClick(rtl::TObject* Sender);

  int DragIndex = 0;            // list item being dragged
  TMotion Motion = TMotion::None;  // direction for MoveField
  ui::TRect DragRect{};         // focus rectangle drawn over the list while dragging; empty when none
  TDAOColumns* Columns = nullptr;  // the grid's column list, set by the caller; not owned

 private:
  // The list item a point of the list's client area stands on (Y div item height +
  // top index), which may lie past the last item; -1 above the list.
  int ItemAtY(int Y) const;
  // Draws (or, drawn a second time, erases) the focus rectangle over the list.
  void InvertDragRect(const ui::TRect& r);
};

// The column editor being shown, or null.
extern TfrmEditColumns* frmEditColumns;

}  // namespace korvane
