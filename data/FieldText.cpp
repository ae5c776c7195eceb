// Text typed into a bound control turned into the value written to its field.
#include "data/FieldText.h"

#include "engine/DaoConst.h"

namespace korvane {

rtl::Variant FieldValueOfText(const std::string& Text, int FieldType) {
  // Type 0 is a field whose type could not be read: its text goes on as typed.
  const bool textual = FieldType == 0 || FieldType == dbText || FieldType == dbMemo;
  if (Text.empty()) return textual ? rtl::Variant(Text) : rtl::Variant::Null();
  if (FieldType != dbCurrency) return rtl::Variant(Text);
  const char thousands = rtl::DefaultFormatSettings().thousandSeparator;
  std::string plain;
  for (char c : Text) {
    if (c != '$' && c != thousands) plain += c;
  }
  rtl::Currency value;
  try {
    value = rtl::StrToCurr(plain);
  } catch (const std::exception&) {
    // Not a number even without the sign: the engine gives its conversion error.
    return rtl::Variant(Text);
  }
  return rtl::Variant(value);
}

}  // namespace korvane
