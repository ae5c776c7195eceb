// The field-bound calendar over a real table: any value read as a date-time number,
// Null as 30 December 1899, writing the picked day back, the date elements while closed
// or read-only, UseCurrentDate always false, and no mouse while closed.
#include <string>

#include "BoundControlFixture.h"
#include "controls/DAOClndr.h"
#include "engine/Dao.h"

namespace korvane::test {
namespace {

class DAOCalendarTest : public BoundControlTest {
 protected:
  TDAOCalendar* MakeCalendar(const std::string& field = "Born") {
    auto* cal = Place<TDAOCalendar>(field, 20, 20, 280, 180);
    cal->OnChange = [this](rtl::TObject*) { ++changes_; };
    return cal;
  }
  int changes_ = 0;
};

TEST_F(DAOCalendarTest, TheFieldsDateIsSelectedAndNullIsDayZero) {
  TDAOCalendar* cal = MakeCalendar();
  Open();
  EXPECT_EQ(cal->CalendarDate().value, rtl::EncodeDate(2020, 1, 31).value);
  EXPECT_EQ(cal->GetDateElement(1), 2020);
  EXPECT_EQ(cal->GetDateElement(2), 1);
  EXPECT_EQ(cal->GetDateElement(3), 31);
  Button(btNext);  // the time of day comes along
  EXPECT_DOUBLE_EQ(cal->CalendarDate().value, rtl::EncodeDate(1999, 12, 31).value + 0.5);
  Button(btLast);
  EXPECT_EQ(cal->CalendarDate().value, 0);
  EXPECT_EQ(cal->GetDateElement(1), 1899);
  EXPECT_EQ(cal->GetDateElement(2), 12);
  EXPECT_EQ(cal->GetDateElement(3), 30);
  EXPECT_EQ(data_->GetEditMode(), 0);  // showing dates starts no edit
}

TEST_F(DAOCalendarTest, ANumericFieldShowsTheDateOfItsNumber) {
  TDAOCalendar* cal = MakeCalendar("Count");
  Open();
  Button(btNext);  // 43861
  EXPECT_EQ(cal->CalendarDate().value, 43861);
  EXPECT_EQ(cal->GetDateElement(1), 2020);
  EXPECT_EQ(cal->GetDateElement(2), 1);
  EXPECT_EQ(cal->GetDateElement(3), 31);
  // A text that is no number gives day 0.
  TDAOCalendar* byName = MakeCalendar("Name");
  EXPECT_EQ(byName->CalendarDate().value, 0);
}

TEST_F(DAOCalendarTest, APickedDayIsWrittenOnSaveAndCancelRestores) {
  TDAOCalendar* cal = MakeCalendar();
  Button(btFirst);
  Open();
  Button(btLast);  // the Null date
  cal->SetDateElement(3, 29);
  EXPECT_EQ(data_->GetEditMode(), 1);
  Button(btUpdate);
  EXPECT_EQ(Stored("Born", 3), "1899-12-29 00:00:00");
  Button(btFirst);
  cal->SetDateElement(2, 2);  // 31 January becomes the end of February
  EXPECT_EQ(cal->GetDateElement(3), 29);
  Button(btCancel);
  EXPECT_EQ(cal->GetDateElement(2), 1);
  EXPECT_EQ(Stored("Born", 1), "2020-01-31 00:00:00");
}

TEST_F(DAOCalendarTest, ElementsReadZeroAndIgnoreWritesWhileClosedOrReadOnly) {
  TDAOCalendar* cal = MakeCalendar();
  for (int i : {1, 2, 3}) EXPECT_EQ(cal->GetDateElement(i), 0);
  double before = cal->CalendarDate().value;
  cal->SetDateElement(1, 2001);
  EXPECT_EQ(cal->CalendarDate().value, before);
  Open();
  EXPECT_EQ(cal->GetDateElement(4), 0);
  cal->SetReadOnly(true);
  cal->SetDateElement(1, 2001);
  EXPECT_EQ(cal->GetDateElement(1), 2020);
  EXPECT_EQ(data_->GetEditMode(), 0);
  // Year, Month and Day are not stored with a form.
  for (const char* name : {"Year", "Month", "Day"}) {
    const ui::TPropInfo* p = TDAOCalendar::ClassInfo().FindProperty(name);
    ASSERT_NE(p, nullptr) << name;
    EXPECT_FALSE(p->IsStored(*cal)) << name;
  }
}

TEST_F(DAOCalendarTest, UseCurrentDateAlwaysReadsFalseAndLeavesTheDate) {
  TDAOCalendar* cal = MakeCalendar();
  Open();
  cal->SetUseCurrentDate(true);
  EXPECT_FALSE(cal->GetUseCurrentDate());
  EXPECT_EQ(cal->GetDateElement(1), 2020);
  EXPECT_EQ(data_->GetEditMode(), 0);
}

TEST_F(DAOCalendarTest, ReadOnlyRuleAndItsMessage) {
  TDAOCalendar* cal = MakeCalendar();
  EXPECT_TRUE(cal->ReadOnly());  // the base calendar's state after construction
  data_->SetRecordsetType(4);
  Open();
  EXPECT_TRUE(cal->GetReadOnly());
  try {
    cal->SetReadOnly(false);
    FAIL() << "no error";
  } catch (const EKorvaneError& e) {
    EXPECT_STREQ(e.what(), "Cannot set ReadOnly to False when underlying Recordset is read only");
  }
  data_->SetActive(false);
  EXPECT_FALSE(cal->ReadOnly());
}

TEST_F(DAOCalendarTest, AClosedCalendarIgnoresTheMouse) {
  TDAOCalendar* cal = MakeCalendar();
  int downs = 0;
  cal->OnMouseDown = [&](rtl::TObject*, ui::TMouseButton, ui::TShiftState, int, int) { ++downs; };
  double before = cal->CalendarDate().value;
  Click(cal, 20, 170);
  EXPECT_EQ(downs, 0);
  EXPECT_EQ(cal->CalendarDate().value, before);
  Open();
  Click(cal, 20, 170);
  EXPECT_EQ(downs, 1);
}

TEST_F(DAOCalendarTest, AClosedCalendarIsBlankWithItsNameTopLeftAtDesignTime) {
  TDAOCalendar* cal = MakeCalendar();
  cal->SetName("CalendarBorn");
  const ui::TRect client = cal->GetClientRect();
  const ui::TRect nameArea{0, 0, 120, 20};
  const ui::TRect belowName{0, 24, client.Right, client.Bottom};
  Open();
  const ui::TColor blank = PixelAt(cal, client.Right - 1, client.Bottom - 1);
  EXPECT_GT(PixelsUnlike(cal, belowName, blank), 0);  // open: the grid and its days
  data_->SetActive(false);
  EXPECT_EQ(PixelsUnlike(cal, client, blank), 0);  // run time: nothing at all

  cal->SetDesigning(true);
  cal->Invalidate();
  EXPECT_GT(PixelsUnlike(cal, nameArea, blank), 0);  // the name, top left
  EXPECT_EQ(PixelsUnlike(cal, belowName, blank), 0);
  EXPECT_EQ(PixelsUnlike(cal, {nameArea.Right, 0, client.Right, 24}, blank), 0);
}

}  // namespace
}  // namespace korvane::test
