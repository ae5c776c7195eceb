// korvane-formconv: converts form files between the binary and the text encoding, or
// checks one. Works on the syntax alone, like the platform's text/binary conversion.
//
//   korvane-formconv --to-binary IN OUT
//   korvane-formconv --to-text IN OUT
//   korvane-formconv --check IN
//
// The input's encoding is recognised by the binary signature. Exit status: 0 done (or
// well formed), 1 malformed form, 2 wrong usage or a file that cannot be read or written.
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "rtl/classes.h"
#include "ui/core/value_text.h"
#include "ui/streaming/form_convert.h"
#include "ui/streaming/form_file.h"

namespace {

constexpr int kMalformed = 1;
constexpr int kUsage = 2;

int Usage() {
  std::fputs(
      "usage: korvane-formconv --to-binary IN OUT\n"
      "       korvane-formconv --to-text IN OUT\n"
      "       korvane-formconv --check IN\n",
      stderr);
  return kUsage;
}

std::vector<uint8_t> ReadFile(const std::string& path) {
  rtl::TMemoryStream data;
  data.LoadFromFile(path);
  return std::vector<uint8_t>(data.Memory(), data.Memory() + data.Size());
}

// Writes through a temporary file so that a failed write leaves OUT as it was.
void WriteFile(const std::string& path, const void* bytes, size_t size) {
  std::string temp = path + ".tmp";
  {
    rtl::TFileStream out(temp, rtl::fmCreate);
    out.WriteBuffer(bytes, static_cast<int64_t>(size));
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    std::filesystem::remove(temp, ec);
    throw rtl::EWriteError("Cannot write " + path + ": " + ec.message());
  }
}

// The binary encoding of any form (binary input is checked by converting it).
std::vector<uint8_t> ToBinary(const std::vector<uint8_t>& input) {
  if (ui::IsBinaryForm(input)) {
    size_t consumed = 0;
    ui::BinaryFormToText(input, &consumed);
    return std::vector<uint8_t>(input.begin(), input.begin() + static_cast<std::ptrdiff_t>(consumed));
  }
  return ui::TextFormToBinary(std::string_view(reinterpret_cast<const char*>(input.data()), input.size()));
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty() || args[0] == "--help" || args[0] == "-h") return Usage();
  const std::string& mode = args[0];
  bool check = mode == "--check";
  if (check ? args.size() != 2 : (args.size() != 3 || (mode != "--to-binary" && mode != "--to-text"))) return Usage();
  const std::string& in = args[1];

  std::vector<uint8_t> input;
  try {
    input = ReadFile(in);
  } catch (const rtl::Exception& e) {
    std::fprintf(stderr, "korvane-formconv: %s\n", e.Message().c_str());
    return kUsage;
  }

  std::vector<uint8_t> binary;
  try {
    binary = ToBinary(input);
  } catch (const rtl::EReadError& e) {
    // Text errors start with "Line N, column M", binary ones with "Offset N".
    std::fprintf(stderr, "%s: %s\n", in.c_str(), e.Message().c_str());
    return kMalformed;
  }
  if (check) {
    std::printf("%s: well formed (%s)\n", in.c_str(), ui::IsBinaryForm(input) ? "binary" : "text");
    return 0;
  }

  try {
    if (mode == "--to-binary") {
      WriteFile(args[2], binary.data(), binary.size());
    } else {
      std::string text = ui::BinaryFormToText(binary);
      WriteFile(args[2], text.data(), text.size());
    }
  } catch (const rtl::Exception& e) {
    std::fprintf(stderr, "korvane-formconv: %s\n", e.Message().c_str());
    return kUsage;
  }
  return 0;
}
