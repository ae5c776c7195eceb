// Stream loading and saving of the rich-text document.
#include "ui/richtext/rich_text_stream.h"

#include <string>

#include "ui/richtext/plain_text.h"
#include "ui/richtext/rtf_writer.h"

namespace ui {

// Reads the whole stream into one byte string before parsing, so the reader sees the complete
// document at once; any read that returns zero or a negative count ends the loop.
void LoadRichTextFromStream(TRichDocument& doc, rtl::TStream& stream, bool plainText,
                            const TRtfReadOptions& options) {
  std::string bytes;
  char buffer[16384];
  for (;;) {
    const int64_t got = stream.Read(buffer, sizeof buffer);
    if (got <= 0) break;
    bytes.append(buffer, static_cast<size_t>(got));
  }
  if (plainText) {
    LoadPlainText(doc, bytes);
  } else {
    LoadRtf(doc, bytes, options);
  }
}

// When the saved bytes are empty, no write is made, so the stream's position and size stay as they
// were.
void SaveRichTextToStream(const TRichDocument& doc, rtl::TStream& stream, bool plainText) {
  const std::string bytes = plainText ? SavePlainText(doc) : WriteRtf(doc);
  if (!bytes.empty()) stream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
}

}  // namespace ui
