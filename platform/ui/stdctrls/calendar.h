// TCalendar: a month calendar on the base grid: a row of day names (starting with
// StartOfWeek, 0 = Sunday) over six rows of day numbers; the current cell is the
// selected day. CalendarDate and its Year, Month and Day elements set the date; each
// change of the date, by the user or by code, runs the virtual Change (OnChange).
// The user picks a day with the mouse, moves a day with Left and Right, a week with
// Up and Down, a month with Page Up and Page Down (a year with Ctrl), and goes to the
// first or last day with Home and End; ReadOnly refuses all of that while the date
// can still be set in code. A derived class may replace the painting (Paint) and the
// mouse handling (MouseDown, MouseMove, MouseUp) of the grid.
#pragma once

#include <string>

#include "rtl/variant.h"
#include "ui/stdctrls/grid.h"

namespace ui {

using TDayOfWeek = int;  // 0 Sunday .. 6 Saturday

class TCalendar : public TCustomGrid {
  KORVANE_PUBLISHED
 public:
  explicit TCalendar(TComponent* owner);

  rtl::DateTime CalendarDate() const { return date_; }
  void SetCalendarDate(rtl::DateTime value);
  int Year() const;
  int Month() const;
  int Day() const;
  // Each keeps the other elements; a day past the new month's end becomes its last
  // day; values outside the calendar are ignored.
  void SetYear(int value);
  void SetMonth(int value);
  void SetDay(int value);
  TDayOfWeek StartOfWeek() const { return startOfWeek_; }
  void SetStartOfWeek(TDayOfWeek value);
  bool UseCurrentDate() const { return useCurrentDate_; }
  // On: the calendar shows today.
  void SetUseCurrentDate(bool value);
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool value) { readOnly_ = value; }

  void NextMonth() { MoveMonths(1); }
  void PrevMonth() { MoveMonths(-1); }
  void NextYear() { MoveMonths(12); }
  void PrevYear() { MoveMonths(-12); }
  int DaysThisMonth() const;
  // The text of a cell: a day name, a day number, or empty.
  std::string CellText(int col, int row) const;

  TNotifyEvent OnChange;
  // A day picked in the grid becomes the date; then OnClick.
  void Click() override;
  // The seven columns and rows share the new size.
  void SetBounds(int left, int top, int width, int height) override;

 protected:
  virtual void Change();
  void DrawCell(int col, int row, TRect rect, TGridDrawState state) override;
  bool SelectCell(int col, int row) override;
  void KeyDown(uint16_t& key, TShiftState shift) override;
  void WMSize(TMessage& m) override;
  // Moves the selection to the date's day.
  void UpdateCalendar();

 private:
  void MoveMonths(int months);
  void MoveDays(int days);
  void SetDate(int year, int month, int day);
  void FitCells();
  int MonthOffset() const;

  rtl::DateTime date_;
  TDayOfWeek startOfWeek_ = 1;
  bool useCurrentDate_ = true;
  bool readOnly_ = false;
  bool updating_ = false;  // the calendar moves its own selection
};

// Days in a month of the Gregorian calendar.
int DaysInMonth(int year, int month);

}  // namespace ui
