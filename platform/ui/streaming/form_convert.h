// Conversion between the binary and the text encoding of forms. It works on the
// syntax alone, so it needs no registered classes, and it is lossless: text made from
// a binary form converts back to the same bytes (strings that are not valid UTF-8
// excepted: they come back as UTF-8).
//
// Text form:
//   object DAOData1: TDAOData
//     Left = 8
//     Caption = 'Customers'
//     Hints.Strings = (
//       'First'
//       'Prior')
//     VisibleButtons = [btFirst, btNext]
//     Items = <
//       item
//         Title = 'Name'
//       end>
//     Data = {
//       0A0B0C}
//     object DAOEdit1: TDAOEdit
//       DataControl = DAOData1
//     end
//   end
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "rtl/classes.h"
#include "rtl/exceptions.h"

namespace ui {

// A malformed binary form, with the offset of the value where reading stopped.
class EFormBinaryError : public rtl::EReadError {
 public:
  EFormBinaryError(const std::string& message, size_t offset)
      : rtl::EReadError("Offset " + std::to_string(offset) + ": " + message), offset_(offset), detail_(message) {}
  size_t Offset() const { return offset_; }
  const std::string& Detail() const { return detail_; }
  const char* ClassName() const override { return "EFormBinaryError"; }

 private:
  size_t offset_;
  std::string detail_;
};

// Offsets in a binary form paired with the text lines they came from, in order.
using TFormLineMap = std::vector<std::pair<size_t, int>>;

// Binary form (signature included) to text; consumed (if given) receives the number
// of bytes the form took. Raises EFormBinaryError.
std::string BinaryFormToText(std::span<const uint8_t> binary, size_t* consumed = nullptr);
// Text form to binary; raises EFormTextError with line and column. lines (if given)
// receives where each component and property started.
std::vector<uint8_t> TextFormToBinary(std::string_view text, TFormLineMap* lines = nullptr);
// The text line of a binary offset according to a line map (0 when none).
int LineOfOffset(const TFormLineMap& lines, size_t offset);

// Stream forms of the two conversions: read from the input's position to its end.
void ObjectBinaryToText(rtl::TStream& input, rtl::TStream& output);
void ObjectTextToBinary(rtl::TStream& input, rtl::TStream& output);

}  // namespace ui
