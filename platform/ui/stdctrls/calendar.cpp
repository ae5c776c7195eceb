// TCalendar: dates, the month's layout on the grid, picking and moving days.
#include "ui/stdctrls/calendar.h"

#include "rtl/flag_scope.h"
#include "ui/core/class_builder.h"

#include <algorithm>
#include <cmath>
#include <ctime>

namespace ui {

namespace {
// Sunday comes first so that the weekday numbers from WeekDay index this table directly; CellText
// reads it at (startOfWeek_ + col) % 7.
const char* const kDayNames[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

// Only the date parts are wanted; the time parts are decoded and then dropped.
void Decode(rtl::DateTime d, int& year, int& month, int& day) {
  int h, n, s, ms;
  rtl::DecodeDateTime(d, year, month, day, h, n, s, ms);
}

// 0 Sunday .. 6 Saturday; day 0 of the date scale (30 December 1899) was a Saturday.
int WeekDay(rtl::DateTime d) {
  // Flooring first makes a date before day 0 fall on the day before it, not the day after. The
  // outer +7 then keeps a negative remainder in 0..6: days -7 gives (-1) % 7 = -1, and that
  // becomes 6, a Saturday.
  auto days = static_cast<long long>(std::floor(d.value));
  return static_cast<int>(((days + 6) % 7 + 7) % 7);
}

// Today's local date with no time of day; localtime_r is the POSIX thread-safe form.
rtl::DateTime Today() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return rtl::EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}
}  // namespace

// A month outside 1..12 gives 0. The leap rule makes 2000 a leap year and 1900 not, so February
// has 29 days in 2000 and 28 in 1900.
int DaysInMonth(int year, int month) {
  static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : days[month - 1];
}

// The date properties are marked not stored, so only ReadOnly, StartOfWeek, UseCurrentDate and the
// republished members carry saved values.
const TClassInfo& TCalendar::ClassInfo() {
  static const TClassInfo info =
      TClassBuilder<TCalendar>("TCalendar", &TCustomGrid::ClassInfo())
          .Property("CalendarDate", &TCalendar::CalendarDate, &TCalendar::SetCalendarDate).Stored(false)
          .Property("Day", &TCalendar::Day, &TCalendar::SetDay).Stored(false)
          .Property("Month", &TCalendar::Month, &TCalendar::SetMonth).Stored(false)
          .Property("Year", &TCalendar::Year, &TCalendar::SetYear).Stored(false)
          .Property("ReadOnly", &TCalendar::ReadOnly, &TCalendar::SetReadOnly).Default(false)
          .Property("StartOfWeek", &TCalendar::StartOfWeek, &TCalendar::SetStartOfWeek).Default(1)
          .Property("UseCurrentDate", &TCalendar::UseCurrentDate, &TCalendar::SetUseCurrentDate).Default(true)
          .Republish("Align").Republish("BorderStyle").Republish("Color").Republish("Ctl3D")
          .Republish("DragCursor").Republish("DragMode").Republish("Enabled").Republish("Font")
          .Republish("GridLineWidth").Republish("ParentColor").Republish("ParentFont").Republish("ParentShowHint")
          .Republish("PopupMenu").Republish("ShowHint").Republish("TabOrder").Republish("TabStop").Default(true)
          .Republish("Visible")
          .Event("OnChange", &TCalendar::OnChange)
          .Republish("OnClick").Republish("OnDblClick").Republish("OnDragDrop").Republish("OnDragOver")
          .Republish("OnEndDrag").Republish("OnEnter").Republish("OnExit").Republish("OnKeyDown")
          .Republish("OnKeyPress").Republish("OnKeyUp").Republish("OnStartDrag")
          .Build();
  return info;
}

TCalendar::TCalendar(TComponent* owner) : TCustomGrid(owner) {
  // updating_ marks these grid changes as the calendar's own, so SelectCell and Click treat them
  // as such.
  updating_ = true;
  SetFixedCols(0);
  SetColCount(7);
  SetRowCount(7);
  SetFixedRows(1);
  SetScrollBars(ssNone);
  SetOptions((Options() - TGridOptions{goRangeSelect}) + TGridOptions{goDrawFocusSelected});
  updating_ = false;
  // The date is assigned directly, so no OnChange fires during construction. The grid already has
  // its 7 x 7 cells when UpdateCalendar focuses the day.
  date_ = Today();
  UpdateCalendar();
  FitCells();
}

int TCalendar::Year() const {
  int y, m, d;
  Decode(date_, y, m, d);
  return y;
}

int TCalendar::Month() const {
  int y, m, d;
  Decode(date_, y, m, d);
  return m;
}

int TCalendar::Day() const {
  int y, m, d;
  Decode(date_, y, m, d);
  return d;
}

int TCalendar::DaysThisMonth() const { return DaysInMonth(Year(), Month()); }

// There is no range check and no same-date test: every call moves the selection and runs Change.
void TCalendar::SetCalendarDate(rtl::DateTime value) {
  date_ = value;
  UpdateCalendar();
  Change();
}

void TCalendar::SetDate(int year, int month, int day) {
  // Years outside 1..9999 and bad months are ignored. A day past the month's end is clamped, so 31
  // carried into April becomes 30.
  if (year < 1 || year > 9999 || month < 1 || month > 12) return;
  day = std::clamp(day, 1, DaysInMonth(year, month));
  // The time of day the date carries stays.
  double time = date_.value - std::floor(date_.value);
  rtl::DateTime d = rtl::EncodeDate(year, month, day);
  // Only whole days are compared. If the day is the same, nothing happens: no Change, and
  // UseCurrentDate stays as it was.
  if (d.value == std::floor(date_.value)) return;
  d.value += time;
  // Any change made through here turns UseCurrentDate off.
  useCurrentDate_ = false;
  SetCalendarDate(d);
}

// Month and day are kept. 29 February 2024 moved to 2023 is clamped by SetDate to the 28th.
void TCalendar::SetYear(int value) {
  if (value > 0) SetDate(value, Month(), Day());
}

void TCalendar::SetMonth(int value) {
  if (value >= 1 && value <= 12) SetDate(Year(), value, Day());
}

// Unlike SetDate, an out-of-range day is ignored here rather than clamped.
void TCalendar::SetDay(int value) {
  if (value >= 1 && value <= DaysThisMonth()) SetDate(Year(), Month(), value);
}

void TCalendar::SetStartOfWeek(TDayOfWeek value) {
  // Any integer is folded into 0..6, so -1 becomes 6 and 8 becomes 1.
  value = ((value % 7) + 7) % 7;
  if (startOfWeek_ == value) return;
  startOfWeek_ = value;
  UpdateCalendar();
}

// Turning it off only clears the flag. Turning it on always sets today and fires Change, even if
// the date is already today.
void TCalendar::SetUseCurrentDate(bool value) {
  useCurrentDate_ = value;
  if (value) SetCalendarDate(Today());
}

void TCalendar::MoveMonths(int months) {
  int y = Year(), m = Month();
  // The months are counted from year 0. January 2024 moved back one month gives total 24287, which
  // is year 2023 and month 11 + 1 = 12. SetDate clamps the day, so 31 January plus one month gives
  // 29 February 2024.
  int total = y * 12 + (m - 1) + months;
  SetDate(total / 12, total % 12 + 1, Day());
}

void TCalendar::MoveDays(int days) {
  // Adding days to the date value carries across month and year ends. SetDate then keeps the old
  // time of day.
  rtl::DateTime d{date_.value + days};
  int y, m, day;
  Decode(d, y, m, day);
  SetDate(y, m, day);
}

// Gives the day number shown in column 0 of the first week row; it is 1 or less. A month starting
// on a Wednesday (3) with StartOfWeek 1 has 2 leading cells, so the offset is -1 and day 1 sits in
// column 2.
int TCalendar::MonthOffset() const {
  int y = Year(), m = Month();
  int leading = (WeekDay(rtl::EncodeDate(y, m, 1)) - startOfWeek_ + 7) % 7;
  return 1 - leading;
}

std::string TCalendar::CellText(int col, int row) const {
  if (col < 0 || col > 6 || row < 0 || row > 6) return {};
  if (row == 0) return kDayNames[(startOfWeek_ + col) % 7];
  // Cells before day 1 or after the month's last day come out empty.
  int day = MonthOffset() + col + (row - 1) * 7;
  if (day < 1 || day > DaysThisMonth()) return {};
  return std::to_string(day);
}

void TCalendar::UpdateCalendar() {
  // index is the day's zero-based position in the six week rows. Day 1 with offset -1 gives 2,
  // which is column 2 of row 1, below the day names.
  int index = Day() - MonthOffset();
  {
    // While updating_ is set, SelectCell lets the move through even under ReadOnly, and Click does
    // not set the day again.
    rtl::FlagScope updating(updating_);
    FocusCell(index % 7, index / 7 + 1);
  }
  Invalidate();
}

bool TCalendar::SelectCell(int col, int row) {
  // ReadOnly refuses only the user's moves. Blank cells outside the month can never be selected.
  if (!updating_ && readOnly_) return false;
  if (CellText(col, row).empty()) return false;
  return TCustomGrid::SelectCell(col, row);
}

void TCalendar::Click() {
  std::string text = CellText(Col(), Row());
  // The number in the current cell becomes the day through SetDay, which runs Change.
  if (!updating_ && !text.empty()) SetDay(std::stoi(text));
  TCustomGrid::Click();
}

void TCalendar::Change() {
  if (OnChange) OnChange(this);
}

void TCalendar::KeyDown(uint16_t& key, TShiftState shift) {
  // The key events fire; the days move here rather than cell by cell in the grid.
  TWinControl::KeyDown(key, shift);
  // A zero key was consumed by an OnKeyDown handler.
  if (key == 0) return;
  bool ctrl = shift.Contains(ssCtrl);
  switch (key) {
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_HOME:
    case VK_END:
      break;
    default:
      TCustomGrid::KeyDown(key, shift);
      return;
  }
  // The navigation keys are swallowed even under ReadOnly, so the grid never moves the selection
  // itself.
  if (!readOnly_) {
    switch (key) {
      case VK_LEFT: MoveDays(-1); break;
      case VK_RIGHT: MoveDays(1); break;
      case VK_UP: MoveDays(-7); break;
      case VK_DOWN: MoveDays(7); break;
      case VK_PRIOR: MoveMonths(ctrl ? -12 : -1); break;
      case VK_NEXT: MoveMonths(ctrl ? 12 : 1); break;
      case VK_HOME: SetDay(1); break;
      case VK_END: SetDay(DaysThisMonth()); break;
      default: break;
    }
  }
  // Clearing the key stops any further handling of it.
  key = 0;
}

void TCalendar::DrawCell(int col, int row, TRect rect, TGridDrawState state) {
  // Empty cells get nothing drawn here, and their text is centred in both directions.
  std::string text = CellText(col, row);
  if (text.empty()) return;
  TCanvas& c = *Canvas();
  int x = rect.Left + (rect.Width() - c.TextWidth(text)) / 2;
  int y = rect.Top + (rect.Height() - c.TextHeight(text)) / 2;
  c.TextRect(rect, x, y, text);
}

void TCalendar::FitCells() {
  // The seven columns and rows share the client area.
  int w = ClientWidth();
  // Seven cells share the space of six grid lines. A width of 210 with line width 1 gives (210 -
  // 6) / 7 = 29 per column.
  int h = ClientHeight();
  int lw = GridLineWidth();
  int colWidth = std::max(1, (w - 6 * lw) / 7);
  int rowHeight = std::max(1, (h - 6 * lw) / 7);
  if (colWidth != DefaultColWidth()) SetDefaultColWidth(colWidth);
  if (rowHeight != DefaultRowHeight()) SetDefaultRowHeight(rowHeight);
  // Everything fits: the whole month is in view.
  SetLeftCol(0);
  // Row 0 is the fixed row of day names, so the first scrollable row is 1.
  SetTopRow(1);
}

void TCalendar::SetBounds(int left, int top, int width, int height) {
  // The cells are refitted after each size change.
  TCustomGrid::SetBounds(left, top, width, height);
  FitCells();
}

void TCalendar::WMSize(TMessage& m) {
  // Size messages are handled too, so the cells are refitted however the size changes.
  TCustomGrid::WMSize(m);
  FitCells();
}

}  // namespace ui
