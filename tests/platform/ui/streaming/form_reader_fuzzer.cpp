// libFuzzer target for the form readers: the binary and text converters and TReader
// reading into real components. Besides crashes and sanitizer findings it aborts when
// a conversion result is not accepted back: text made from any binary form must parse,
// binary made from any text must convert, and text is stable after one round.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "sample_components.h"
#include "ui/streaming/form_convert.h"
#include "ui/streaming/reader.h"

namespace {

void ReadWithComponents(std::vector<uint8_t> binary) {
  ui::TReader reader(std::move(binary));
  try {
    std::unique_ptr<ui::TComponent> root(reader.ReadRootComponent(nullptr));
  } catch (const rtl::Exception&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool registered = (sample::RegisterSampleClasses(), true);
  (void)registered;
  std::vector<uint8_t> input(data, data + size);
  std::vector<uint8_t> binary;
  if (size >= 4 && data[0] == 'T' && data[1] == 'P' && data[2] == 'F' && data[3] == '0') {
    std::string text;
    size_t consumed = 0;
    try {
      text = ui::BinaryFormToText(input, &consumed);
    } catch (const rtl::EReadError&) {
      ReadWithComponents(input);
      return 0;
    }
    std::vector<uint8_t> again = ui::TextFormToBinary(text);  // must not throw
    if (ui::BinaryFormToText(again) != text) std::abort();
    binary.assign(input.begin(), input.begin() + static_cast<std::ptrdiff_t>(consumed));
  } else {
    try {
      binary = ui::TextFormToBinary(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const rtl::EReadError&) {
      return 0;
    }
    std::string text = ui::BinaryFormToText(binary);  // must not throw
    if (ui::TextFormToBinary(text) != binary) std::abort();
  }
  ReadWithComponents(std::move(binary));
  return 0;
}
