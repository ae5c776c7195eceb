// Plain-text loading and saving of the rich-text document.
#include "ui/richtext/plain_text.h"

#include "ui/richtext/code_pages.h"
#include "ui/richtext/utf8.h"

namespace ui {

void LoadPlainText(TRichDocument& doc, std::string_view bytes) {
  // The mark is dropped before the check, so a valid UTF-8 file that starts with a mark is used as
  // is.
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  if (utf8::IsValid(bytes)) {
    doc.SetText(bytes);
    return;
  }
  // Each byte goes through the Windows-1252 table and then back to UTF-8.
  codepage::TDecoder decoder;
  std::u32string chars;
  decoder.Decode(codepage::kDefaultAnsi, bytes, chars);
  std::string text;
  for (char32_t c : chars) utf8::Append(text, c);
  doc.SetText(text);
}

std::string SavePlainText(const TRichDocument& doc) { return doc.GetText(); }

}  // namespace ui
