// Small published classes the designer tests edit.
#pragma once

#include <string>

#include "rtl/classes.h"
#include "ui/core/class_builder.h"
#include "ui/core/component.h"
#include "ui/core/events.h"

namespace designer::testing {

// The enumerators must stay in the same order as the names in ShadeInfo and SideInfo.
enum TShade { shLight, shDark, shNone };
enum TSide { sdLeft, sdTop, sdRight };
extern const ui::TEnumInfo ShadeInfo;
extern const ui::TEnumInfo SideInfo;
extern const ui::TIdentMap ColourNames;

class TWidget : public ui::TComponent {
  KORVANE_PUBLISHED
 public:
  using TComponent::TComponent;
  // The default 10 differs from the 3 set on the second widget in the multi-select test, which
  // makes AllEqual false there.
  int width = 10;
  bool flag = false;
  TShade shade = shLight;
  ui::TSet<TSide> sides;
  std::string caption;
  char accel = 'a';
  double ratio = 0;
  rtl::Currency price;
  rtl::DateTime stamp;
  int colour = 0;
  rtl::TStringList lines;
  // A plain pointer to another component; the widget does not own it.
  TWidget* buddy = nullptr;
  ui::TNotifyEvent OnPoke;
  // A getter with no setter member, registered with only a reader, so the editor refuses any text
  // for Fixed.
  int fixed() const { return 7; }
};

class TFancyWidget : public TWidget {
  KORVANE_PUBLISHED
 public:
  using TWidget::TWidget;
  std::string motto;
};

// Declares its own Caption, unrelated to TWidget's.
class TGadget : public ui::TComponent {
  KORVANE_PUBLISHED
 public:
  using TComponent::TComponent;
  std::string caption;
};

}  // namespace designer::testing
