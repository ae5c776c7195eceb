// The value a text typed into a bound control (an edit box, a grid cell) stands for
// in a field of a given DAO type, before the engine converts it.
#pragma once

#include <string>

#include "rtl/variant.h"

namespace korvane {

// An empty text is Null for every field that is not text or memo (a cleared number
// or date has no value; a required field then gets the engine's own error). For a
// currency field the currency sign "$" and the thousands separators the key filter
// lets through are taken out, so "$1,234.50" is the currency value 1234.5. Any other
// text is passed on unchanged for the engine to convert (or refuse with its error).
rtl::Variant FieldValueOfText(const std::string& Text, int FieldType);

}  // namespace korvane
