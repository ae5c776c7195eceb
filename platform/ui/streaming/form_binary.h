// Byte-level reading and writing of binary form streams: tagged values, short
// strings, the 10-byte extended float. Shared by TReader, TWriter and the converter.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "rtl/exceptions.h"
#include "ui/streaming/value_types.h"

namespace ui {

// 80-bit extended <-> double. Conversion to double rounds to nearest; values beyond
// double's range become infinities, NaNs stay NaNs.
void DoubleToExtended(double value, uint8_t out[10]);
double ExtendedToDouble(const uint8_t in[10]);

// A cursor over a binary form in memory. Every read checks the remaining length and
// raises rtl::EReadError "Unexpected end of form stream" instead of reading past it.
class TFormBinaryReader {
 public:
  explicit TFormBinaryReader(std::span<const uint8_t> data) : data_(data) {}
  size_t Position() const { return pos_; }
  size_t Remaining() const { return data_.size() - pos_; }
  bool AtEnd() const { return pos_ >= data_.size(); }

  uint8_t PeekByte() const;
  uint8_t ReadByte();
  void ReadBytes(void* out, size_t count);
  std::span<const uint8_t> ReadSpan(size_t count);
  int16_t ReadInt16();
  int32_t ReadInt32();
  uint32_t ReadUInt32();
  int64_t ReadInt64();
  // One length byte, then the bytes.
  std::string ReadShortString();
  // A 4-byte length (checked against what is left), then the bytes.
  std::string ReadLongString();
  // A 4-byte count of UTF-16 units, converted to UTF-8.
  std::string ReadWideString();
  void ReadSignature();

  // The integer payload of an integer tag already read.
  int64_t ReadIntegerPayload(uint8_t tag);

  [[noreturn]] void Truncated() const;

 private:
  std::span<const uint8_t> data_;
  size_t pos_ = 0;
};

// Appends a binary form to a byte buffer.
class TFormBinaryWriter {
 public:
  std::vector<uint8_t>& Data() { return data_; }
  size_t Size() const { return data_.size(); }

  void WriteByte(uint8_t b) { data_.push_back(b); }
  void WriteBytes(const void* p, size_t count);
  void WriteTag(TValueType t) { data_.push_back(t); }
  // A short string; raises rtl::EWriteError for names longer than 255 bytes.
  void WriteShortString(std::string_view s);
  // A component's class name; EWriteError past kMaxClassNameLength.
  void WriteClassName(std::string_view s);
  void WriteUInt32(uint32_t v);
  void WriteSignature();

  // Tagged values.
  void WriteInteger(int64_t v);  // smallest tag
  void WriteString(std::string_view s);  // vaString, vaLString or vaUTF8String
  void WriteExtended(double v);
  void WriteSingle(float v);
  void WriteCurrency(int64_t scaled);
  void WriteDate(double v);
  void WriteBinary(std::span<const uint8_t> bytes);
  void WriteIdent(std::string_view s);

 private:
  std::vector<uint8_t> data_;
};

}  // namespace ui
