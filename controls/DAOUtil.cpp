// Chunked copying between long binary fields and streams.
#include "controls/DAOUtil.h"

#include <exception>

namespace korvane {

std::vector<TBinaryChunk> BinaryChunkPlan(int64_t Size) {
  std::vector<TBinaryChunk> chunks;
  if (Size <= 0) return chunks;
  const int64_t first = Size % kBinaryChunkSize == 0 ? kBinaryChunkSize : Size % kBinaryChunkSize;
  chunks.push_back({0, first});
  for (int64_t offset = first; offset < Size; offset += kBinaryChunkSize) {
    chunks.push_back({offset, kBinaryChunkSize});
  }
  return chunks;
}

bool ReadBinaryField(const rtl::Variant& Field, rtl::TStream& Stream) {
  const int64_t size = Field.Get("FieldSize").AsInt64();
  if (size <= 0) return false;
  for (const TBinaryChunk& chunk : BinaryChunkPlan(size)) {
    rtl::Variant bytes = Field.Call("GetChunk", static_cast<int32_t>(chunk.Offset),
                                    static_cast<int32_t>(chunk.Length));
    if (bytes.IsArray()) {
      std::span<const uint8_t> b = bytes.Bytes();
      Stream.WriteBuffer(b.data(), static_cast<int64_t>(b.size()));
    } else if (bytes.IsString()) {
      // A memo field hands its chunks over as text.
      const std::string& s = bytes.StringRef();
      Stream.WriteBuffer(s.data(), static_cast<int64_t>(s.size()));
    }
  }
  Stream.SetPosition(0);
  return true;
}

namespace {

// The next chunk of Stream as a byte array with lower bound 1.
rtl::Variant ReadChunkArray(rtl::TStream& Stream, int64_t Length) {
  std::vector<uint8_t> buffer(static_cast<size_t>(Length));
  Stream.ReadBuffer(buffer.data(), Length);
  return rtl::Variant::ByteArray(buffer, 1);
}

}  // namespace

bool WriteBinaryField(rtl::TStream& Stream, const rtl::Variant& Field) {
  const int64_t size = Stream.Size();
  if (size <= 0) return false;
  const std::vector<TBinaryChunk> plan = BinaryChunkPlan(size);
  Stream.SetPosition(0);
  // The first chunk is read before the field is emptied, so a stream that cannot be
  // read leaves the field's content alone.
  rtl::Variant first = ReadChunkArray(Stream, plan.front().Length);
  Field.Put("Value", std::string());
  Field.Call("AppendChunk", first);
  for (size_t i = 1; i < plan.size(); ++i) Field.Call("AppendChunk", ReadChunkArray(Stream, plan[i].Length));
  return true;
}

void SaveBinaryFieldToStream(const rtl::Variant& Field, rtl::TStream& Stream) {
  try {
    ReadBinaryField(Field, Stream);
  } catch (const std::exception&) {
    // Copying never fails the caller; the stream keeps what arrived.
  }
}

void SaveStreamToBinaryField(rtl::TStream& Stream, const rtl::Variant& Field) {
  try {
    WriteBinaryField(Stream, Field);
  } catch (const std::exception&) {
    // Copying never fails the caller; the field keeps what was appended.
  }
}

}  // namespace korvane
