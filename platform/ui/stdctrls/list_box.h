// TCustomListBox and TListBox: a bordered list of text items, one of which may be
// selected. Like the desktop's own list box, the selecting itself (by mouse, arrow
// and page keys, and by typing the first letters of an item) is the control's
// default handling of its messages; the virtual KeyDown/KeyPress and the mouse
// message handlers run first, so a derived class can discard a key after the base
// KeyDown or answer a press without selecting. Click runs on every selection change
// the user makes; setting ItemIndex in code does not run it. Items may be drawn by
// the owner (OnDrawItem, and OnMeasureItem for items of varying height). A drag
// started from the list (BeginDrag) stops its selecting by mouse.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "rtl/classes.h"
#include "ui/controls/custom_control.h"
#include "ui/stdctrls/text_utils.h"

namespace ui {

enum TListBoxStyle { lbStandard, lbOwnerDrawFixed, lbOwnerDrawVariable };
extern const TEnumInfo ListBoxStyleInfo;

enum TOwnerDrawStateFlag { odSelected, odGrayed, odDisabled, odChecked, odFocused };
using TOwnerDrawState = TSet<TOwnerDrawStateFlag>;

using TDrawItemEvent = TEvent<void(rtl::TObject* sender, int index, TRect rect, TOwnerDrawState state)>;
using TMeasureItemEvent = TEvent<void(rtl::TObject* sender, int index, int& height)>;

class TCustomListBox : public TCustomControl {
  KORVANE_PUBLISHED
 public:
  explicit TCustomListBox(TComponent* owner);
  ~TCustomListBox() override;

  rtl::TStrings* Items() const { return items_.get(); }
  void SetItems(rtl::TStrings* value);
  // The selected item, or -1. Values outside the list select nothing.
  int ItemIndex() const { return itemIndex_; }
  void SetItemIndex(int value);
  // The first item shown.
  int TopIndex() const { return topIndex_; }
  void SetTopIndex(int value);
  // Height of an item: for lbStandard the font's line height unless set; for the
  // owner-draw styles the value set (16 at first).
  int ItemHeight() const;
  void SetItemHeight(int value);
  TListBoxStyle Style() const { return style_; }
  void SetStyle(TListBoxStyle value);
  bool IntegralHeight() const { return integralHeight_; }
  void SetIntegralHeight(bool value);
  bool Sorted() const { return sorted_; }
  void SetSorted(bool value);
  TBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TBorderStyle value);

  // With IntegralHeight the height is cut to whole items.
  void SetBounds(int left, int top, int width, int height) override;

  int Count() const { return items_->Count(); }
  void Clear() { items_->Clear(); }
  // Rectangle of an item in client coordinates (it may lie outside the client area).
  TRect ItemRect(int index) const;
  // The item at a client point, or -1 (existing: only items, else the one the point
  // would fall on past the end).
  int ItemAtPos(TPoint pos, bool existing) const;
  // Whole items that fit the client height, at least 1.
  int VisibleItemCount() const;

  TDrawItemEvent OnDrawItem;
  TMeasureItemEvent OnMeasureItem;

 protected:
  // Draws one item; the base fires OnDrawItem for the owner-draw styles when
  // assigned, else draws the text. The canvas comes prepared with the selection's
  // colours and the rectangle filled.
  virtual void DrawItem(int index, TRect rect, TOwnerDrawState state);
  // Height of item index for lbOwnerDrawVariable; the base asks OnMeasureItem.
  virtual void MeasureItem(int index, int& height);
  void Paint() override;
  void CreateParams(TCreateParams& params) override;
  void CreateWnd() override;
  void DefaultHandler(TMessage& m) override;
  void WMGetDlgCode(TMessage& m) override;
  void WMSetFocus(TMessage& m) override;
  void WMKillFocus(TMessage& m) override;
  void WMSize(TMessage& m) override;
  void WMVScroll(TMessage& m) override;
  void CMFontChanged(TMessage& m) override;
  void CMCtl3DChanged(TMessage& m) override;
  void Loaded() override;

  // The default handling of a key the control kept (navigation) and of a typed
  // character (incremental search); derived classes reach them through the messages.
  void NavigateByKey(uint16_t key, TShiftState shift);
  void SearchByChar(char32_t ch);
  // Selects index as the user did: scrolls it into view, repaints, and runs Click
  // when the selection changed.
  void SelectByUser(int index);

 private:
  void ItemsChanged();
  void UpdateScrollBar();
  void MakeVisible(int index);
  int MaxTopIndex() const;
  int ItemHeightOf(int index) const;
  int BorderHeight() const;

  std::unique_ptr<rtl::TStringList> items_;
  int itemIndex_ = -1;
  int topIndex_ = 0;
  int itemHeight_ = 16;
  bool itemHeightSet_ = false;  // lbStandard: an explicit height overrides the font's
  TListBoxStyle style_ = lbStandard;
  bool integralHeight_ = false;
  bool sorted_ = false;
  TBorderStyle borderStyle_ = bsSingle;
  bool tracking_ = false;       // the left button went down on an item
  TTypedSearch search_;         // the incremental search by typed letters
};

class TListBox : public TCustomListBox {
  KORVANE_PUBLISHED
 public:
  explicit TListBox(TComponent* owner);
};

}  // namespace ui
