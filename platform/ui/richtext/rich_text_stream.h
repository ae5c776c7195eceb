// Loading and saving the rich-text document through the class library's streams,
// in the rich edit's stream form: RTF, or plain text while PlainText is on.
#pragma once

#include "rtl/classes.h"
#include "ui/richtext/rich_document.h"
#include "ui/richtext/rtf_reader.h"

namespace ui {

// Reads stream from its position to its end into doc. In RTF form, bytes that are
// not RTF raise ERichTextError and leave doc unchanged.
void LoadRichTextFromStream(TRichDocument& doc, rtl::TStream& stream, bool plainText,
                            const TRtfReadOptions& options = {});

// Writes doc at the stream's position.
void SaveRichTextToStream(const TRichDocument& doc, rtl::TStream& stream, bool plainText);

}  // namespace ui
