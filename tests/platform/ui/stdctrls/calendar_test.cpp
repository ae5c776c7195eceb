// Calendar: the month's layout, Change for dates set in code and by the user, the
// year, month and day elements, keyboard movement, and ReadOnly refusing clicks.
#include <vector>

#include "stdctrls_fixture.h"
#include "ui/stdctrls/calendar.h"

namespace ui::testing {
namespace {

// The calendar starts on 14 February 2024. changes_ counts only the OnChange calls after that date
// is set.
class CalendarTest : public StdCtrlsTest {
 protected:
  void SetUp() override {
    StdCtrlsTest::SetUp();
    cal_ = Place<TCalendar>(20, 20, 7 * 30 + 4 + 6, 7 * 20 + 4 + 6);
    cal_->SetCalendarDate(rtl::EncodeDate(2024, 2, 14));  // a Wednesday
    cal_->OnChange = [this](rtl::TObject*) { ++changes_; };
  }
  // The centre of the cell showing day d.
  TPoint DayPoint(int d) {
    for (int r = 1; r < 7; ++r)
      for (int c = 0; c < 7; ++c)
        if (cal_->CellText(c, r) == std::to_string(d)) {
          TRect rect = cal_->CellRect(c, r);
          return {(rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2};
        }
    ADD_FAILURE() << "day " << d << " not shown";
    return {};
  }
  TCalendar* cal_ = nullptr;
  int changes_ = 0;
};

// With Monday first, the 1st falls in column 3. That puts the 14th in column 2 of row 3, whose
// week is the 12th..18th. With Sunday first, both move one column right.
TEST_F(CalendarTest, TheMonthIsLaidOutFromStartOfWeek) {
  // February 2024 begins on a Thursday; weeks start on Monday.
  EXPECT_EQ(cal_->CellText(0, 0), "Mon");
  EXPECT_EQ(cal_->CellText(6, 0), "Sun");
  EXPECT_EQ(cal_->CellText(2, 1), "");
  EXPECT_EQ(cal_->CellText(3, 1), "1");
  EXPECT_EQ(cal_->CellText(3, 5), "29");  // a leap year
  EXPECT_EQ(cal_->CellText(4, 5), "");
  EXPECT_EQ(cal_->Col(), 2);
  EXPECT_EQ(cal_->Row(), 3);  // the 14th
  cal_->SetStartOfWeek(0);
  EXPECT_EQ(cal_->CellText(0, 0), "Sun");
  EXPECT_EQ(cal_->CellText(4, 1), "1");
  EXPECT_EQ(cal_->Col(), 3);
}

// Each accepted change runs OnChange once. Going from December 31 to month 2 clamps the day to 28,
// as 2023 is not a leap year. Invalid values are ignored and leave the count at 4.
TEST_F(CalendarTest, DatesSetInCodeRunChange) {
  cal_->SetCalendarDate(rtl::EncodeDate(2023, 12, 31));
  EXPECT_EQ(changes_, 1);
  EXPECT_EQ(cal_->Year(), 2023);
  EXPECT_EQ(cal_->Month(), 12);
  EXPECT_EQ(cal_->Day(), 31);
  cal_->SetMonth(2);  // no 31st: the month's last day
  EXPECT_EQ(cal_->Day(), 28);
  cal_->SetYear(2024);
  cal_->SetDay(29);
  EXPECT_EQ(cal_->CalendarDate(), rtl::EncodeDate(2024, 2, 29));
  EXPECT_EQ(changes_, 4);
  cal_->SetDay(30);   // not in February
  cal_->SetMonth(13);
  cal_->SetYear(0);
  EXPECT_EQ(cal_->CalendarDate(), rtl::EncodeDate(2024, 2, 29));
  EXPECT_EQ(changes_, 4);
}

// A click on a blank cell changes nothing and runs no OnChange.
TEST_F(CalendarTest, AClickPicksTheDay) {
  TPoint p = DayPoint(20);
  Click(cal_, p.X, p.Y);
  EXPECT_EQ(cal_->Day(), 20);
  EXPECT_EQ(changes_, 1);
  // A blank cell picks nothing.
  TRect blank = cal_->CellRect(0, 1);
  Click(cal_, blank.Left + 3, blank.Top + 3);
  EXPECT_EQ(cal_->Day(), 20);
  EXPECT_EQ(changes_, 1);
}

// Trace from 14 Feb 2024: Right gives 15, Left 14, and three Downs 21, 28 and 6 Mar. PageUp then
// gives 6 Feb and End 29 Feb. Ctrl+PageDown gives 28 Feb 2025, as there is no 29th; Home gives 1
// Feb and Up 25 Jan.
TEST_F(CalendarTest, KeysMoveByDayWeekMonthAndYear) {
  cal_->SetFocus();
  struct Case {
    uint16_t key;
    unsigned shift;
    int y, m, d;
  } cases[] = {
      {VK_RIGHT, 0, 2024, 2, 15}, {VK_LEFT, 0, 2024, 2, 14},  {VK_DOWN, 0, 2024, 2, 21},
      {VK_DOWN, 0, 2024, 2, 28},  {VK_DOWN, 0, 2024, 3, 6},   {VK_PRIOR, 0, 2024, 2, 6},
      {VK_END, 0, 2024, 2, 29},   {VK_NEXT, host::hsCtrl, 2025, 2, 28}, {VK_HOME, 0, 2025, 2, 1},
      {VK_UP, 0, 2025, 1, 25},
  };
  for (const Case& c : cases) {
    Key(c.key, c.shift);
    EXPECT_EQ(cal_->CalendarDate(), rtl::EncodeDate(c.y, c.m, c.d)) << "key " << c.key;
  }
}

// ReadOnly blocks clicks and keys, but code may still set the day. The current cell follows the
// day set in code.
TEST_F(CalendarTest, ReadOnlyRefusesClicksAndKeysButNotCode) {
  cal_->SetReadOnly(true);
  TPoint p = DayPoint(20);
  Click(cal_, p.X, p.Y);
  cal_->SetFocus();
  Key(VK_RIGHT);
  Key(VK_NEXT);
  EXPECT_EQ(cal_->Day(), 14);
  EXPECT_EQ(changes_, 0);
  cal_->SetDay(3);
  EXPECT_EQ(cal_->Day(), 3);
  EXPECT_EQ(changes_, 1);
  EXPECT_EQ(cal_->CellText(cal_->Col(), cal_->Row()), "3");
}

TEST_F(CalendarTest, UseCurrentDateShowsToday) {
  cal_->SetUseCurrentDate(true);
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  EXPECT_EQ(cal_->Year(), local.tm_year + 1900);
  EXPECT_EQ(cal_->Month(), local.tm_mon + 1);
  // Setting a day that differs from today's turns UseCurrentDate off.
  cal_->SetDay(cal_->Day() == 1 ? 2 : 1);
  EXPECT_FALSE(cal_->UseCurrentDate());
}

}  // namespace
}  // namespace ui::testing
