// Unit DAOUtil: chunked copying between a long binary (or memo) field and a stream,
// 32768 bytes a chunk through the field's GetChunk and AppendChunk, and the chunk
// plan both directions share.
#pragma once

#include <cstdint>
#include <vector>

#include "rtl/classes.h"
#include "rtl/variant.h"

namespace korvane {

// Bytes one GetChunk or AppendChunk call moves at most.
inline constexpr int64_t kBinaryChunkSize = 32768;

// One chunk of a copy: where it starts and how many bytes it carries.
struct TBinaryChunk {
  int64_t Offset = 0;
  int64_t Length = 0;
};

// The chunks that copy Size bytes: none for 0; otherwise ceiling(Size / C) chunks, the
// first carrying Size mod C bytes (C when that is 0) and every other one C bytes, so
// that the later chunks all line up on whole multiples of C from the end.
std::vector<TBinaryChunk> BinaryChunkPlan(int64_t Size);

// Appends the field's content to Stream at its position, then puts Stream's position at
// 0. An empty field leaves Stream untouched. Every error is swallowed: the stream then
// holds what had been copied before the failure.
void SaveBinaryFieldToStream(const rtl::Variant& Field, rtl::TStream& Stream);

// Replaces the field's content with Stream's whole content. An empty stream leaves the
// field as it was. Every error is swallowed: the field then holds what had been
// appended before the failure.
void SaveStreamToBinaryField(rtl::TStream& Stream, const rtl::Variant& Field);

// The same copies letting errors through, for callers that report them (the image).
// ReadBinaryField returns false, leaving Stream untouched, when the field is empty.
bool ReadBinaryField(const rtl::Variant& Field, rtl::TStream& Stream);
// Returns false, leaving the field untouched, when Stream is empty.
bool WriteBinaryField(rtl::TStream& Stream, const rtl::Variant& Field);

}  // namespace korvane
