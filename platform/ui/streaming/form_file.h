// Reading and writing whole forms in either encoding, from streams and files.
#pragma once

#include <functional>
#include <span>
#include <string>

#include "rtl/classes.h"
#include "ui/core/component.h"

namespace ui {

enum class TFormFormat { Binary, Text };

struct TFormReadOptions {
  // Keep event handler names without binding them (forms run without their code).
  bool ignoreHandlers = false;
  // Called with the root once the form is read, before any component's Loaded (see
  // TReader::OnBeforeLoaded).
  std::function<void(TComponent* root)> beforeLoaded;
};

// True when the bytes start with the binary form signature.
bool IsBinaryForm(std::span<const uint8_t> bytes);

// Writes root and everything it stores.
void WriteComponentToStream(TComponent* root, rtl::TStream& output, TFormFormat format = TFormFormat::Binary);
// Reads a form in either encoding from the stream's position. root null: creates the
// root from its registered class and returns it (the caller owns it). Errors are
// rtl::EReadError; for text forms the message starts with the line ("Line 12: ...").
TComponent* ReadComponentFromStream(rtl::TStream& input, TComponent* root = nullptr,
                                    const TFormReadOptions& options = {});

void SaveFormFile(const std::string& path, TComponent* root, TFormFormat format);
TComponent* LoadFormFile(const std::string& path, TComponent* root = nullptr, const TFormReadOptions& options = {});

}  // namespace ui
