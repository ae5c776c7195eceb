// Writes the rich-text document model as RTF that word processors and rich edit
// controls open: \rtf1\ansi\ansicpg1252 with a font table, a colour table, one
// \pard per paragraph and each run's full set of attributes; non-ASCII text as
// \uN with a Windows-1252 (or "?") fallback for readers without Unicode.
#pragma once

#include <string>

#include "ui/richtext/rich_document.h"

namespace ui {

std::string WriteRtf(const TRichDocument& doc);

}  // namespace ui
