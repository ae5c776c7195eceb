// The rich edit's plain-text form (PlainText on): the document's text as UTF-8,
// paragraphs separated by line feeds, without any formatting.
#pragma once

#include <string>
#include <string_view>

#include "ui/richtext/rich_document.h"

namespace ui {

// Replaces doc's content with text in the default attributes. A UTF-8 byte order
// mark is dropped; bytes that are not UTF-8 are read as Windows-1252, so that no
// byte of a legacy file is lost. CR, LF and CR LF end a paragraph.
void LoadPlainText(TRichDocument& doc, std::string_view bytes);

// The document's plain text (GetText), UTF-8 without a byte order mark.
std::string SavePlainText(const TRichDocument& doc);

}  // namespace ui
