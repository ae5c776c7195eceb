// TDAOLookupListBox: the list form of the lookup control. A box of whole-height rows
// shows the window of the list link (one line per record, one column per shown
// field) with the selected key's row highlighted. Clicks, dragging (with auto-scroll
// while the pointer is above or below the box), the navigation keys and typed
// characters move the list data control's recordset and select the key of the record
// arrived at; the scroll bar moves the list without selecting.
#pragma once

#include "lookup/DAOLookupControl.h"
#include "ui/controls/control_types.h"

namespace korvane {

// The auto-scroll timer's identifier.
inline constexpr unsigned kScrollTimerId = 1;
inline constexpr int kMinRowCount = 1;
inline constexpr int kMaxRowCount = 100;

class TDAOLookupListBox : public TDAOLookupControl {
  KORVANE_PUBLISHED
 public:
  explicit TDAOLookupListBox(ui::TComponent* AOwner);
  ~TDAOLookupListBox() override;

  // The box is always a whole number of rows high; the list link is asked for as many
  // window rows.
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

  // --- Published ---
  int GetRowCount() const { return rowCount_; }
  // Clamps to 1 .. 100 and fits the height to that many rows.
  void SetRowCount(int Value);
  ui::TBorderStyle GetBorderStyle() const { return borderStyle_; }
  void SetBorderStyle(ui::TBorderStyle Value);

  // --- State ---
  int GetCurrentRow() const { return currentRow_; }
  bool GetIsPopup() const { return isPopup_; }
  bool GetHasSelection() const { return hasSelection_; }
  bool GetTracking() const { return tracking_; }
  bool GetScrollTimerOn() const { return scrollTimerOn_; }

  // Input handlers; public so that the combo box passes its keys to its list.
  void KeyDown(uint16_t& Key, ui::TShiftState Shift) override;
  // Typed characters drive the incremental search (after OnKeyPress).
  void KeyPress(char32_t& Key) override;

 protected:
  void CreateParams(ui::TCreateParams& Params) override;
  void CreateWnd() override;
  void Paint() override;
  void KeyValueChanged() override;
  void ListLinkActiveChanged() override;
  void ListLinkRecordPositionChanged() override;
  void MouseDown(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) override;
  void MouseMove(ui::TShiftState Shift, int X, int Y) override;
  void MouseUp(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) override;
  void CMCtl3DChanged(ui::TMessage& Message) override;
  void CMFontChanged(ui::TMessage& Message) override;
  void WMCancelMode(ui::TMessage& Message) override;
  void WMTimer(ui::TMessage& Message) override;
  void WMVScroll(ui::TMessage& Message) override;

  void SetIsPopup(bool Value) { isPopup_ = Value; }

 private:
  // The list recordset (the list link's), called without InternalDispatch: every move
  // is a navigation of the list data control.
  rtl::Variant ListRecordset() const { return GetListLink().GetRecordset(); }
  void AfterListActiveChanged();
  // Window row of the selected key, -1 when it is not in the window.
  int FindKeyRow() const;
  // Selects the key of the list's current record, leaving the list where it is.
  void SelectListRecord();
  void SelectRowAt(int X, int Y);
  void RefreshScrollBar();
  void ScrollTimerStep();
  void KillScrollTimer();
  void EndTracking();

  int currentRow_ = 0;        // window row of the list's current record
  int rowCount_ = 7;
  ui::TBorderStyle borderStyle_ = ui::bsSingle;
  bool isPopup_ = false;      // the drop-down list of a combo box
  bool hasSelection_ = false; // a key is selected or the list is not empty
  bool tracking_ = false;     // left button down on the box, mouse captured
  bool scrollTimerOn_ = false;
  bool keepListPosition_ = false;  // the box itself is selecting a key
  int lastMouseY_ = 0;
};

}  // namespace korvane
