// Whole forms to and from streams and files, in either encoding.
#include "ui/streaming/form_file.h"

#include <algorithm>
#include <cstring>

#include "ui/streaming/form_convert.h"
#include "ui/streaming/reader.h"
#include "ui/streaming/value_types.h"
#include "ui/streaming/writer.h"

namespace ui {

// Inputs shorter than four bytes are never binary. Only the first four bytes are compared with
// kFormSignature, so any input starting with them is taken as binary.
bool IsBinaryForm(std::span<const uint8_t> bytes) {
  return bytes.size() >= 4 && std::memcmp(bytes.data(), kFormSignature, 4) == 0;
}

void WriteComponentToStream(TComponent* root, rtl::TStream& output, TFormFormat format) {
  if (format == TFormFormat::Binary) {
    TWriter writer(output);
    writer.WriteRootComponent(root);
    return;
  }
  // Text output is made by writing the binary form into memory and converting that whole buffer,
  // so both formats go through the same TWriter path.
  rtl::TMemoryStream binary;
  {
    TWriter writer(binary);
    writer.WriteRootComponent(root);
  }
  std::string text = BinaryFormToText(std::span<const uint8_t>(binary.Memory(), static_cast<size_t>(binary.Size())));
  output.WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
}

TComponent* ReadComponentFromStream(rtl::TStream& input, TComponent* root, const TFormReadOptions& options) {
  int64_t start = input.Position();
  // Everything from the position to the end is read up front to detect the encoding. A position at
  // or past the end gives an empty buffer, which is treated as text.
  std::vector<uint8_t> data(static_cast<size_t>(std::max<int64_t>(input.Size() - start, 0)));
  if (!data.empty()) input.ReadBuffer(data.data(), static_cast<int64_t>(data.size()));
  if (IsBinaryForm(data)) {
    // Binary forms are read again from the original stream, so that TReader can leave the stream
    // just after the form.
    input.SetPosition(start);
    TReader reader(input);
    reader.SetIgnoreHandlers(options.ignoreHandlers);
    reader.OnBeforeLoaded = options.beforeLoaded;
    return reader.ReadRootComponent(root);
  }
  TFormLineMap lines;
  std::vector<uint8_t> binary =
      TextFormToBinary(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()), &lines);
  TReader reader(std::move(binary));
  reader.SetIgnoreHandlers(options.ignoreHandlers);
  reader.OnBeforeLoaded = options.beforeLoaded;
  try {
    return reader.ReadRootComponent(root);
  } catch (const rtl::EReadError& e) {
    // The reader's position is an offset into the converted binary, and the line map turns it into
    // a text line. When no line is found (0), the exception is rethrown unchanged.
    int line = LineOfOffset(lines, reader.Position());
    if (line == 0) throw;
    throw rtl::EReadError("Line " + std::to_string(line) + ": " + e.Message());
  }
}

void SaveFormFile(const std::string& path, TComponent* root, TFormFormat format) {
  rtl::TMemoryStream data;
  WriteComponentToStream(root, data, format);
  data.SaveToFile(path);
}

TComponent* LoadFormFile(const std::string& path, TComponent* root, const TFormReadOptions& options) {
  rtl::TMemoryStream data;
  data.LoadFromFile(path);
  // ReadComponentFromStream starts at the current position, so the loaded stream is rewound first.
  data.SetPosition(0);
  return ReadComponentFromStream(data, root, options);
}

}  // namespace ui
