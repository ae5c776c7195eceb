// The property tables of the test classes.
#include "widgets.h"
#include "ui/core/class_builder.h"

namespace designer::testing {

// The names are listed in ordinal order, the same order as the enums in widgets.h. The value lists
// and numeric input such as "2" for shNone follow it.
const ui::TEnumInfo ShadeInfo("TShade", {"shLight", "shDark", "shNone"});
const ui::TEnumInfo SideInfo("TSide", {"sdLeft", "sdTop", "sdRight"});
// Value lists show these names in this order. A stored 255 is displayed as clRed, and any number
// without an entry is shown as digits.
const ui::TIdentMap ColourNames{{0xFF, "clRed"}, {-16777201, "clBtnFace"}};

// Built once, on the first call, into a static. The parent's class info links TFancyWidget's table
// to this one. The order of the calls is the order the inspector lists the properties. Lines and
// Fixed are given only a reader, with no setter.
const ui::TClassInfo& TWidget::ClassInfo() {
  static const ui::TClassInfo info =
      ui::TClassBuilder<TWidget>("TWidget", &TComponent::ClassInfo())
          .Property("Width", &TWidget::width, &TWidget::width)
          .Property("Flag", &TWidget::flag, &TWidget::flag)
          .Enum("Shade", ShadeInfo, &TWidget::shade, &TWidget::shade)
          .Set("Sides", SideInfo, &TWidget::sides, &TWidget::sides)
          .Property("Caption", &TWidget::caption, &TWidget::caption)
          .Property("Accel", &TWidget::accel, &TWidget::accel)
          .Property("Ratio", &TWidget::ratio, &TWidget::ratio)
          .Property("Price", &TWidget::price, &TWidget::price)
          .Property("Stamp", &TWidget::stamp, &TWidget::stamp)
          .Property("Colour", &TWidget::colour, &TWidget::colour).Idents(ColourNames)
          .Property("Lines", [](const TWidget& w) { return &w.lines; })
          .Property("Buddy", &TWidget::buddy, &TWidget::buddy)
          .Event("OnPoke", &TWidget::OnPoke)
          .Property("Fixed", &TWidget::fixed)
          .Build();
  return info;
}

// Adds only Motto; every other property comes through the TWidget parent.
const ui::TClassInfo& TFancyWidget::ClassInfo() {
  static const ui::TClassInfo info = ui::TClassBuilder<TFancyWidget>("TFancyWidget", &TWidget::ClassInfo())
                                         .Property("Motto", &TFancyWidget::motto, &TFancyWidget::motto)
                                         .Build();
  return info;
}

// Derives straight from TComponent, so this Caption shares only TComponent's properties with
// TWidget's, which is why a mixed selection keeps just Tag.
const ui::TClassInfo& TGadget::ClassInfo() {
  static const ui::TClassInfo info = ui::TClassBuilder<TGadget>("TGadget", &TComponent::ClassInfo())
                                         .Property("Caption", &TGadget::caption, &TGadget::caption)
                                         .Build();
  return info;
}

}  // namespace designer::testing
