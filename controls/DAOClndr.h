// Unit DAOClndr: TDAOCalendar, a month calendar showing a field of the current record as
// its selected day and writing the day the user picks back. Any value is read as a
// date-time number (days since 30 December 1899), so Null shows that day. While the
// data control is closed the calendar is blank and ignores the mouse.
#pragma once

#include <string>

#include "controls/FieldBinding.h"
#include "rtl/variant.h"
#include "ui/stdctrls/calendar.h"

namespace korvane {

class TDAOCalendar : public ui::TCalendar {
  KORVANE_PUBLISHED
 public:
  explicit TDAOCalendar(ui::TComponent* AOwner);
  ~TDAOCalendar() override;

  // --- Published properties ---
  TDAOData* GetDataControl() const { return binding_.GetDataControl(); }
  void SetDataControl(TDAOData* Value) { binding_.SetDataControl(Value); }
  const std::string& GetDataFieldName() const { return binding_.GetDataFieldName(); }
  void SetDataFieldName(const std::string& Value) { binding_.SetDataFieldName(Value); }
  bool GetReadOnly() const { return binding_.ReadOnly(); }
  // The ReadOnly rule, applied to the own flag and the base calendar's read-only state.
  void SetReadOnly(bool Value);
  // Always false: setting it changes nothing.
  bool GetUseCurrentDate() const { return useCurrentDate_; }
  void SetUseCurrentDate(bool Value);
  // Year (1), month (2) or day (3) of the selected date; 0 while the link is not
  // active or for another index.
  int GetDateElement(int Index) const;
  // Ignored while the link is not active or ReadOnly is on.
  void SetDateElement(int Index, int Value);

  // The date the field calls for: its value as a number; 0 for Null, while the link is
  // not active, or when the value cannot be read or converted.
  double GetStoredDate() const;
  rtl::Variant GetField() const { return binding_.GetField(); }
  TDAOFieldDataLink& DataLink() { return binding_.Link(); }

  void ActiveChanged(rtl::TObject* Sender);
  void DataChanged(rtl::TObject* Sender);
  void UpdateData(rtl::TObject* Sender);

 protected:
  // A date change that does not come from the field starts the record's edit.
  void Change() override;
  void Paint() override;
  void MouseDown(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) override;
  void MouseMove(ui::TShiftState Shift, int X, int Y) override;
  void MouseUp(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) override;

 private:
  void SetBaseReadOnly(bool Value) { ui::TCalendar::SetReadOnly(Value); }

  TFieldBinding binding_;
  bool useCurrentDate_ = false;  // the published UseCurrentDate, always false
};

}  // namespace korvane
