// Reads rich text format into the rich-text document model: the RTF that real
// writers (word processors, LibreOffice, pandoc, rich edit controls) produce.
// Formatting the model cannot hold (styles, tables, pictures, fields' codes,
// headers, footers, notes) is dropped; the text of tables and fields is kept.
#pragma once

#include <string_view>
#include <vector>

#include "ui/richtext/rich_document.h"
#include "ui/richtext/rich_text_error.h"

namespace ui {

struct TRtfReadOptions {
  // Read a document that ends before its groups are closed (a truncated file)
  // as far as it goes, as word processors do, instead of raising ERichTextError.
  bool AcceptTruncated = false;
};

// Deepest group nesting the reader accepts.
constexpr int kMaxRtfGroupDepth = 1000;

// True when data starts like an RTF document ("{\rtf", after optional white space).
bool IsRtf(std::string_view data);

// The paragraphs of an RTF document. Raises ERichTextError for input that is not
// RTF or is malformed, naming the byte offset where reading stopped.
std::vector<TRichParagraph> ReadRtf(std::string_view rtf, const TRtfReadOptions& options = {});

// Replaces doc's content with the RTF document; on error doc is left unchanged.
void LoadRtf(TRichDocument& doc, std::string_view rtf, const TRtfReadOptions& options = {});

}  // namespace ui
