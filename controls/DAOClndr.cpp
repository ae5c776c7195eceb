// TDAOCalendar: the property table, activation, display, write-back, the date
// elements, and the blank, mouse-deaf calendar while the link is not active.
#include "controls/DAOClndr.h"

#include "controls/StandardProperties.h"
#include "ui/core/class_builder.h"

namespace korvane {

const ui::TClassInfo& TDAOCalendar::ClassInfo() {
  static const ui::TClassInfo info =
      ui::TClassBuilder<TDAOCalendar>("TDAOCalendar", &ui::TCalendar::ClassInfo())
          // The calendar publishes the standard set already.
          .With(FieldBindingProperties)
          .Property("ReadOnly", &TDAOCalendar::GetReadOnly, &TDAOCalendar::SetReadOnly)
          .NoDefault()
          .Property("Year", [](const TDAOCalendar& c) { return c.GetDateElement(1); },
                    [](TDAOCalendar& c, int v) { c.SetDateElement(1, v); })
          .Stored(false)
          .Property("Month", [](const TDAOCalendar& c) { return c.GetDateElement(2); },
                    [](TDAOCalendar& c, int v) { c.SetDateElement(2, v); })
          .Stored(false)
          .Property("Day", [](const TDAOCalendar& c) { return c.GetDateElement(3); },
                    [](TDAOCalendar& c, int v) { c.SetDateElement(3, v); })
          .Stored(false)
          .Property("UseCurrentDate", &TDAOCalendar::GetUseCurrentDate, &TDAOCalendar::SetUseCurrentDate)
          .Default(false)
          .Build();
  return info;
}

TDAOCalendar::TDAOCalendar(ui::TComponent* AOwner) : ui::TCalendar(AOwner), binding_(*this) {
  // The calendar starts read-only and becomes editable only through activation.
  SetBaseReadOnly(true);
  ui::TCalendar::SetUseCurrentDate(false);
  binding_.Wire({.Activated = [this] { ActiveChanged(nullptr); },
                 .Display = [this] { DataChanged(nullptr); },
                 .WriteBack = [this] { UpdateData(nullptr); }});
}

TDAOCalendar::~TDAOCalendar() = default;

void TDAOCalendar::SetReadOnly(bool Value) {
  binding_.SetReadOnly(Value, [this](bool window) { SetBaseReadOnly(window); });
}

// Whatever is passed, useCurrentDate_ ends false.
void TDAOCalendar::SetUseCurrentDate(bool) { useCurrentDate_ = false; }

int TDAOCalendar::GetDateElement(int Index) const {
  // An inactive link reads 0 for every element, and an unknown Index reads 0 too.
  if (!binding_.Active()) return 0;
  switch (Index) {
    case 1:
      return Year();
    case 2:
      return Month();
    case 3:
      return Day();
    default:
      return 0;
  }
}

void TDAOCalendar::SetDateElement(int Index, int Value) {
  // Setting an element is ignored while inactive or read-only.
  if (!binding_.Active() || binding_.ReadOnly()) return;
  switch (Index) {
    case 1:
      SetYear(Value);
      break;
    case 2:
      SetMonth(Value);
      break;
    case 3:
      SetDay(Value);
      break;
    default:
      break;
  }
}

double TDAOCalendar::GetStoredDate() const {
  if (!binding_.Active()) return 0;
  try {
    rtl::Variant v = binding_.Link().GetFieldValue();
    // A null field gives 0 as the date-time number, and so does any exception.
    return v.IsNull() ? 0 : v.AsDouble();
  } catch (...) {
    return 0;
  }
}

void TDAOCalendar::ActiveChanged(rtl::TObject*) {
  if (binding_.Active()) {
    // The calendar does not look at the field's type; the date follows with the
    // position notification.
    binding_.ApplyActivationReadOnly({}, [this](bool window) { SetBaseReadOnly(window); }, false);
    return;
  }
  {
    // On deactivation the guard is held only around the read-only reset. The repaint below then
    // takes the blank path in Paint.
    TFieldBinding::UpdatingDisplay updating(binding_);
    SetBaseReadOnly(false);
  }
  Invalidate();
}

void TDAOCalendar::DataChanged(rtl::TObject*) {
  {
    TFieldBinding::UpdatingDisplay updating(binding_);
    // The guard is held while the calendar date is set from the field.
    SetCalendarDate(rtl::DateTime{GetStoredDate()});
  }
  Invalidate();
}

void TDAOCalendar::UpdateData(rtl::TObject*) {
  // The date-time number, time of day included.
  binding_.WriteValue(rtl::Variant(CalendarDate().value));
}

void TDAOCalendar::Change() {
  // The binding hears of the change before the base Change runs.
  binding_.UserChanged();
  ui::TCalendar::Change();
}

void TDAOCalendar::Paint() {
  if (binding_.Active()) {
    ui::TCalendar::Paint();
    return;
  }
  // While inactive the calendar is only cleared, with its Name drawn at design time.
  ui::TCanvas& c = *Canvas();
  c.FillRect(c.GetClipRect());
  if (IsDesigning()) c.TextOut(0, 0, Name());
}

void TDAOCalendar::MouseDown(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) {
  // Mouse input reaches the calendar only while the link is active.
  if (binding_.Active()) ui::TCalendar::MouseDown(Button, Shift, X, Y);
}

void TDAOCalendar::MouseMove(ui::TShiftState Shift, int X, int Y) {
  if (binding_.Active()) ui::TCalendar::MouseMove(Shift, X, Y);
}

void TDAOCalendar::MouseUp(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) {
  if (binding_.Active()) ui::TCalendar::MouseUp(Button, Shift, X, Y);
}

}  // namespace korvane
