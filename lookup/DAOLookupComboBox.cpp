// TDAOPopupDataList and TDAOLookupComboBox: the pop-up window of the drop-down list,
// and the combo box's geometry, dropping down and closing up, keys, mouse transfer
// into the dropped list and painting.
#include "lookup/DAOLookupComboBox.h"

#include <exception>

#include "ui/controls/screen.h"
#include "ui/controls/window.h"
#include "ui/controls/window_system.h"
#include "ui/graphics/draw_flags.h"

namespace korvane {

// Implements the one-line lookup box and the pop-up list box it drops. DropDown copies the box's
// colour, font, bindings, shown field names and key into the pop-up, places it on screen and sets
// dropped_. CloseUp hides the pop-up, detaches it from both data controls and, when accepting,
// selects the key the pop-up ended on. While dropped, most keys go to the pop-up, and a press
// dragged from the box into the pop-up is handed to it as a new button-down. The pop-up's
// mouse-up, a focus loss or a cancel-mode message from another control closes it. Painting reads
// dropped_ and buttonPressed_.
const ui::TEnumInfo& TDAODropDownAlignInfo() {
  // The names follow the order of TDAODropDownAlign, so each value's integer is its index here.
  static const ui::TEnumInfo info("TDAODropDownAlign", {"daLeft", "daRight", "daCenter"});
  return info;
}

// ------------------------------------------------------------- pop-up list

TDAOPopupDataList::TDAOPopupDataList(ui::TComponent* AOwner) : TDAOLookupListBox(AOwner) {
  SetIsPopup(true);
  // The pop-up is no stop of the form's tab order: Tab moves on from the combo box.
  SetTabStop(false);
  ui::TControlStyle style = ControlStyle();
  style.Include(ui::csNoDesignVisible);
  style.Include(ui::csReplicatable);
  SetControlStyle(style);
}

void TDAOPopupDataList::CreateParams(ui::TCreateParams& Params) {
  TDAOLookupListBox::CreateParams(Params);
  // Style is replaced, not extended: whatever styles the list box's own CreateParams chose, the
  // pop-up is a top-level popup with a thin border.
  Params.Style = ui::WS_POPUP | ui::WS_BORDER;
  Params.ExStyle = ui::WS_EX_TOOLWINDOW;
  Params.WindowClassStyle = ui::CS_SAVEBITS;
}

void TDAOPopupDataList::WMMouseActivate(ui::TMessage& Message) { Message.Result = ui::MA_NOACTIVATE; }

// ------------------------------------------------------------- combo box

TDAOLookupComboBox::TDAOLookupComboBox(ui::TComponent* AOwner) : TDAOLookupControl(AOwner) {
  ui::TControlStyle style = ControlStyle();
  style.Include(ui::csReplicatable);
  SetControlStyle(style);
  // Any height given here is discarded by SetBounds, which derives it from the font. The 0 only
  // asks for that recomputation, as after font and 3D changes.
  SetWidth(145);
  SetHeight(0);
  popupList_ = new TDAOPopupDataList(this);
  popupList_->SetVisible(false);
  popupList_->SetParent(this);
  // The lambda captures this, so the destructor must clear this handler.
  popupList_->OnMouseUp = [this](rtl::TObject* Sender, ui::TMouseButton Button, ui::TShiftState Shift, int X,
                                 int Y) { PopupMouseUp(Sender, Button, Shift, X, Y); };
  // The drop button is as wide as a system vertical scroll bar.
  dropButtonWidth_ = ui::GetSystemMetrics(ui::SM_CXVSCROLL);
  dropDownRows_ = 7;
}

TDAOLookupComboBox::~TDAOLookupComboBox() {
  // Keeps a mouse-up that reaches the still-living pop-up from calling into a box being destroyed.
  if (popupList_) popupList_->OnMouseUp = nullptr;
}

void TDAOLookupComboBox::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  // AHeight is ignored. For example, a text height of 16 and a border size of 4 give a height of
  // 24 whatever the caller passed.
  TDAOLookupControl::SetBounds(ALeft, ATop, AWidth, GetTextHeight() + GetBorderSize() + 4);
}

void TDAOLookupComboBox::CreateParams(ui::TCreateParams& Params) {
  TDAOLookupControl::CreateParams(Params);
  // This choice changes GetBorderSize and therefore the height SetBounds computes.
  if (ui::NewStyleControls && Ctl3D())
    Params.ExStyle |= ui::WS_EX_CLIENTEDGE;
  else
    Params.Style |= ui::WS_BORDER;
}

void TDAOLookupComboBox::CMFontChanged(ui::TMessage& Message) {
  TDAOLookupControl::CMFontChanged(Message);
  SetHeight(0);
}

void TDAOLookupComboBox::CMCtl3DChanged(ui::TMessage& Message) {
  if (ui::NewStyleControls) {
    // The border style is only applied in CreateParams, so the window must be rebuilt.
    // SetHeight(0) then re-derives the height from the new border size.
    RecreateWnd();
    SetHeight(0);
  }
  TDAOLookupControl::CMCtl3DChanged(Message);
}

void TDAOLookupComboBox::CMGetDataLink(ui::TMessage& Message) {
  // Answers with the address of the field data link, valid as long as the control lives.
  Message.Result = reinterpret_cast<ui::LRESULT>(&GetDataLink());
}

// ------------------------------------------------------------- key and list

void TDAOLookupComboBox::KeyValueChanged() {
  // Cleared first, so an inactive list, no chosen key or a key not in the list all show empty
  // text.
  displayText_.clear();
  if (GetListActive() && LocateKey()) {
    try {
      // LocateKey has just moved the list recordset to the key's record, so the list field holds
      // that record's text. A failing read shows empty text.
      displayText_ = rtl::VarToStr(GetListField().Get("Value"));
    } catch (const std::exception&) {
      displayText_.clear();
    }
  }
  Invalidate();
}

void TDAOLookupComboBox::ListLinkActiveChanged() {
  try {
    // The base clears listActive_ before anything can throw, for example on a circular binding.
    TDAOLookupControl::ListLinkActiveChanged();
  } catch (...) {
    // The text is refreshed even when the rebuild fails, so it matches the emptied lists; then the
    // error propagates.
    KeyValueChanged();
    throw;
  }
  KeyValueChanged();
}

// ------------------------------------------------------------- dropping down

void TDAOLookupComboBox::DropDown() {
  if (dropped_ || !GetListActive()) return;
  // Runs before any setting is copied, so a handler can still change the width, rows or alignment
  // used below.
  if (OnDropDown) OnDropDown(this);
  popupList_->SetColor(Color());
  popupList_->Font()->Assign(*Font());
  // A drop-down width of 0 or less means the box's own width.
  popupList_->SetWidth(dropDownWidth_ > 0 ? dropDownWidth_ : Width());
  popupList_->SetDataControl(GetDataControl());
  popupList_->SetDataFieldName(GetDataFieldName());
  popupList_->SetReadOnly(!CanModify());
  popupList_->SetRowCount(dropDownRows_);
  popupList_->SetKeyFieldName(GetKeyFieldName());
  // The list shows exactly the fields this box found, in its order.
  std::string names;
  TDAOListDataLink& link = GetListLink();
  {
    TDAODataLink::DispatchScope on(link);
    // For shown fields Name and City this builds "Name;City;". A box that fell back to its key
    // field passes that field's name.
    for (int i = 0; i < GetListFields().GetCount(); ++i) names += GetListFields().GetField(i).Get("Name").AsString() + ";";
  }
  popupList_->SetListFieldName(names);
  popupList_->SetListFieldIndex(GetListFieldIndex());
  popupList_->SetListControl(GetListControl());
  popupList_->SetKeyValue(GetKeyValue());

  // Screen position of the box's top-left corner.
  const ui::TPoint p = Parent() ? Parent()->ClientToScreen({Left(), Top()}) : ClientOrigin();
  const int listWidth = popupList_->Width();
  const int listHeight = popupList_->Height();
  int y = p.Y + Height();
  // For example, on a screen 768 high, with the box bottom at 700 and a list 100 high: 800 > 768,
  // so the list is placed with its bottom at the box's top.
  if (y + listHeight > ui::Screen->Height()) y = p.Y - listHeight;  // opens upwards
  int x = p.X;
  // With a list 200 wide and a box 145 wide, right alignment gives x = p.X - 55 (right edges meet)
  // and centring gives x = p.X - 27 (integer division).
  if (dropDownAlign_ == daRight)
    x = p.X - (listWidth - Width());
  else if (dropDownAlign_ == daCenter)
    x = p.X - (listWidth - Width()) / 2;
  popupList_->SetBounds(x, y, listWidth, listHeight);
  popupList_->SetVisible(true);
  dropped_ = true;
  // Paint drops the focus highlight while dropped, so the box is redrawn at once.
  Repaint();
}

void TDAOLookupComboBox::CloseUp(bool Accept) {
  if (!dropped_) return;
  // The control holding the mouse, such as the box while tracking its button, ends its press
  // first.
  if (ui::TControl* captured = ui::GetCaptureControl()) captured->Perform(ui::WM_CANCELMODE, 0, 0);
  // Read before the pop-up is hidden and unbound.
  const rtl::Variant chosen = popupList_->GetKeyValue();
  popupList_->SetVisible(false);
  dropped_ = false;
  // The hidden pop-up keeps no binding to either data control until the next DropDown sets them
  // again.
  popupList_->SetDataControl(nullptr);
  popupList_->SetListControl(nullptr);
  Invalidate();
  ClearSearchText();
  // An empty list offers nothing to accept.
  if (Accept && CanModify() && !ListIsEmpty()) SelectKeyValue(chosen);
  if (OnCloseUp) OnCloseUp(this);
}

// ------------------------------------------------------------- keys

void TDAOLookupComboBox::KeyDown(uint16_t& Key, ui::TShiftState Shift) {
  TDAOLookupControl::KeyDown(Key, Shift);
  // Only Up and Down with a usable list are handled here.
  if (GetListActive() && (Key == ui::VK_UP || Key == ui::VK_DOWN)) {
    if (Shift.Contains(ui::ssAlt)) {
      if (dropped_)
        CloseUp(true);
      else
        DropDown();
      Key = 0;
    } else if (!dropped_ && CanModify()) {
      // An empty list has no record to step to.
      if (GetListLink().GetRecordCount() > 0) {
        const rtl::Variant rs = GetListLink().GetRecordset();
        // When the current key is not in the list, the first record is chosen. Otherwise the list
        // moves one record back or forward.
        if (!LocateKey())
          rs.Call("MoveFirst");
        else
          rs.Call("Move", Key == ui::VK_UP ? -1 : 1);
        // The key field follows the recordset's new current record.
        SelectKeyValue(GetKeyField().Get("Value"));
      }
      Key = 0;
    }
  }
  // Up or Down without Alt while dropped reach here unchanged and move the pop-up's selection.
  if (Key != 0 && dropped_) popupList_->KeyDown(Key, Shift);
}

void TDAOLookupComboBox::KeyPress(char32_t& Key) {
  TDAOLookupControl::KeyPress(Key);
  // The base may have consumed the character.
  if (Key == 0) return;
  if (dropped_) {
    if (Key == 13)
      CloseUp(true);
    else if (Key == 27)
      CloseUp(false);
    else
      popupList_->KeyPress(Key);
    return;
  }
  // Closed box: typed characters search the list from the box itself.
  ProcessSearchKey(Key);
}

// ------------------------------------------------------------- mouse

void TDAOLookupComboBox::MouseDown(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) {
  if (Button == ui::mbLeft) {
    SetFocus();
    // If the focus went elsewhere, the press is dropped entirely and not even passed to the base.
    if (!GetHasFocus()) return;
    if (dropped_) {
      CloseUp(false);
    } else if (GetListActive()) {
      // A press anywhere on the box drops the list, not only on the button.
      SetMouseCapture(true);
      buttonTracking_ = true;
      // Sets the pressed look for where the press landed.
      TrackDropButton(X, Y);
      DropDown();
    }
  }
  TDAOLookupControl::MouseDown(Button, Shift, X, Y);
}

void TDAOLookupComboBox::MouseMove(ui::TShiftState Shift, int X, int Y) {
  if (buttonTracking_) {
    TrackDropButton(X, Y);
    if (dropped_) {
      // Converts the box's client point to the pop-up's client coordinates through the screen.
      const ui::TPoint p = popupList_->ScreenToClient(ClientToScreen({X, Y}));
      if (popupList_->GetClientRect().Contains(p)) {
        // The list takes over the press and tracks the pointer itself.
        EndButtonTracking();
        popupList_->Perform(ui::WM_LBUTTONDOWN, 0, ui::MakeLParam(p.X, p.Y));
        return;
      }
    }
  }
  TDAOLookupControl::MouseMove(Shift, X, Y);
}

void TDAOLookupComboBox::MouseUp(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) {
  // A release anywhere ends tracking; without tracking this does nothing.
  EndButtonTracking();
  TDAOLookupControl::MouseUp(Button, Shift, X, Y);
}

void TDAOLookupComboBox::PopupMouseUp(rtl::TObject*, ui::TMouseButton Button, ui::TShiftState, int X, int Y) {
  if (Button == ui::mbLeft) CloseUp(popupList_->GetClientRect().Contains({X, Y}));
}

void TDAOLookupComboBox::TrackDropButton(int X, int Y) {
  const int w = ClientWidth();
  // The button is the rightmost dropButtonWidth_ pixels. For example, with a width of 145 and a
  // button of 17, X from 128 to 144 is pressed.
  const bool pressed = X >= w - dropButtonWidth_ && X < w && Y >= 0 && Y < ClientHeight();
  if (pressed == buttonPressed_) return;
  buttonPressed_ = pressed;
  Repaint();
}

void TDAOLookupComboBox::EndButtonTracking() {
  if (!buttonTracking_) return;
  // (-1, -1) is always outside, so the button is redrawn unpressed if it was pressed.
  TrackDropButton(-1, -1);
  buttonTracking_ = false;
  SetMouseCapture(false);
}

// ------------------------------------------------------------- closing on outside events

void TDAOLookupComboBox::WMKillFocus(ui::TMessage& Message) {
  TDAOLookupControl::WMKillFocus(Message);
  // Losing focus always closes the list without accepting.
  CloseUp(false);
}

void TDAOLookupComboBox::CMCancelMode(ui::TMessage& Message) {
  auto* sender = reinterpret_cast<ui::TControl*>(Message.LParam);
  // LParam names the control that sent the message. Messages from the box or its own pop-up do not
  // close the list.
  if (sender != this && sender != popupList_) CloseUp(false);
}

void TDAOLookupComboBox::WMGetDlgCode(ui::TMessage& Message) {
  TDAOLookupControl::WMGetDlgCode(Message);
  if (dropped_) Message.Result |= ui::DLGC_WANTALLKEYS;
}

void TDAOLookupComboBox::WMCancelMode(ui::TMessage& Message) {
  // Lets a cancel-mode, such as the one CloseUp sends, release the capture.
  EndButtonTracking();
  TDAOLookupControl::WMCancelMode(Message);
}

// ------------------------------------------------------------- painting

void TDAOLookupComboBox::Paint() {
  ui::TCanvas& canvas = *Canvas();
  const ui::TRect client = GetClientRect();
  canvas.SetFont(*Font());
  canvas.GetBrush().SetColor(Color());
  canvas.FillRect(client);
  // When painting a copy, the data field's own value is drawn instead of displayText_, and the box
  // is never highlighted.
  const bool copy = ControlState().Contains(ui::csPaintCopy);
  const bool selected = GetHasFocus() && !dropped_ && !copy;
  if (selected) {
    canvas.GetFont().SetColor(ui::clHighlightText);
    canvas.GetBrush().SetColor(ui::clHighlight);
  }
  std::string text = displayText_;
  if (copy && GetDataField().IsDispatch()) {
    try {
      text = rtl::VarToStr(GetDataField().Get("Value"));
    } catch (const std::exception&) {
      text.clear();
    }
  }
  // The text area stops at the drop button, is inset by 1 pixel, and the text starts 2 pixels in.
  const int w = client.Width() - dropButtonWidth_;
  const ui::TRect textRect{1, 1, w - 1, client.Height() - 1};
  canvas.TextRect(textRect, 2, 2, text);
  if (selected) canvas.DrawFocusRect(textRect);
  const ui::TRect button{w, 0, client.Width(), client.Height()};
  unsigned state = ui::DFCS_SCROLLCOMBOBOX;
  // A disabled button is shown for an unusable list, a flat pushed one while the pointer holds it.
  if (!GetListActive())
    state |= ui::DFCS_INACTIVE;
  else if (buttonPressed_)
    state |= ui::DFCS_FLAT | ui::DFCS_PUSHED;
  canvas.DrawFrameControl(button, ui::DFC_SCROLL, state);
}

}  // namespace korvane
