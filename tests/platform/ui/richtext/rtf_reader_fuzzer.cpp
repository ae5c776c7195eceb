// libFuzzer target for the RTF reader: any input either reads or raises
// ERichTextError; what it reads must survive the writer and a second reading.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "ui/richtext/rich_document.h"
#include "ui/richtext/rtf_reader.h"
#include "ui/richtext/rtf_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  for (const bool truncatedToo : {false, true}) {
    ui::TRtfReadOptions options;
    options.AcceptTruncated = truncatedToo;
    ui::TRichDocument doc;
    try {
      ui::LoadRtf(doc, input, options);
    } catch (const ui::ERichTextError&) {
      continue;
    }
    // Our own output must read back to the same paragraphs.
    ui::TRichDocument again;
    ui::LoadRtf(again, ui::WriteRtf(doc));
    if (!(again.Paragraphs() == doc.Paragraphs())) std::abort();
  }
  return 0;
}
