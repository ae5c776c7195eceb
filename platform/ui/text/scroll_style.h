// Which scroll bars a control shows (memo, rich edit; the grid uses the same type).
#pragma once

#include "ui/core/type_info.h"

#ifndef KORVANE_UI_SCROLL_STYLE
#define KORVANE_UI_SCROLL_STYLE
namespace ui {
enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
}  // namespace ui
#endif

namespace ui {
// Member names of TScrollStyle for the text controls' property tables.
const TEnumInfo& TextScrollStyleInfo();
}  // namespace ui
