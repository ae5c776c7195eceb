// Tagged values of binary form streams, bounds-checked reading, and the 80-bit
// extended float.
#include "ui/streaming/form_binary.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "rtl/classes.h"
#include "ui/core/value_text.h"

namespace ui {

// Feeds error messages such as "Integer expected but ... found". Several tags share one word, so a
// message names the kind of value rather than the exact tag.
const char* ValueTypeName(uint8_t tag) {
  switch (tag) {
    case vaNull: return "end of list";
    case vaList: return "list";
    case vaInt8:
    case vaInt16:
    case vaInt32:
    case vaInt64: return "integer";
    case vaExtended: return "float";
    case vaString:
    case vaLString:
    case vaWString:
    case vaUTF8String: return "string";
    case vaIdent: return "identifier";
    case vaFalse:
    case vaTrue: return "Boolean";
    case vaBinary: return "binary data";
    case vaSet: return "set";
    case vaNil: return "nil";
    case vaCollection: return "collection";
    case vaSingle: return "single";
    case vaCurrency: return "currency";
    case vaDate: return "date";
    default: return "unknown value";
  }
}

// Extended layout: bytes 0-7 hold a 64-bit mantissa with an explicit integer bit, least
// significant byte first. Bytes 8-9 hold the sign and a 15-bit exponent biased by 16383 instead of
// double's 1023. For 1.0, exp 1023 becomes 16383 (0x3FFF) and the mantissa is 1<<63, giving bytes
// 00×7, 80, FF, 3F.
void DoubleToExtended(double value, uint8_t out[10]) {
  uint64_t bits;
  std::memcpy(&bits, &value, 8);
  uint16_t sign = (bits >> 63) ? 0x8000 : 0;
  int exp = static_cast<int>((bits >> 52) & 0x7FF);
  uint64_t frac = bits & ((uint64_t{1} << 52) - 1);
  uint64_t mant;
  uint16_t e;
  // The sign is still applied at the end, so -0.0 becomes sign 0x8000 with a zero exponent and
  // mantissa.
  if (exp == 0 && frac == 0) {
    mant = 0;
    e = 0;
  } else if (exp == 0x7FF) {
    e = 0x7FFF;
    // Shifting by 11 puts double's 52 fraction bits just under the explicit integer bit.
    mant = (uint64_t{1} << 63) | (frac << 11);  // infinity or NaN (payload kept)
  } else if (exp == 0) {
    // A subnormal double is a normal extended: shift until the top bit is set.
    mant = frac << 11;
    // A subnormal is 0.frac × 2^(1-1023), so it starts from that exponent rebased to 16383. Each
    // left shift until bit 63 is set lowers the exponent by one. The loop ends because frac is
    // nonzero here.
    int e2 = 1 - 1023 + 16383;
    while ((mant & (uint64_t{1} << 63)) == 0) {
      mant <<= 1;
      --e2;
    }
    e = static_cast<uint16_t>(e2);
  } else {
    mant = (uint64_t{1} << 63) | (frac << 11);
    e = static_cast<uint16_t>(exp - 1023 + 16383);
  }
  for (int i = 0; i < 8; ++i) out[i] = static_cast<uint8_t>(mant >> (8 * i));
  uint16_t se = static_cast<uint16_t>(sign | e);
  out[8] = static_cast<uint8_t>(se & 0xFF);
  out[9] = static_cast<uint8_t>(se >> 8);
}

// The result is mantissa × 2^(e − 16383 − 63), with an exponent of 0 read as 1 for extended
// denormals. For example, mantissa 1<<63 with e = 16383 gives 2^63 × 2^-63 = 1.0.
double ExtendedToDouble(const uint8_t in[10]) {
  uint64_t mant = 0;
  for (int i = 7; i >= 0; --i) mant = (mant << 8) | in[i];
  uint16_t se = static_cast<uint16_t>(in[8] | (in[9] << 8));
  bool negative = (se & 0x8000) != 0;
  int e = se & 0x7FFF;
  double v;
  if (e == 0x7FFF) {
    // Any set bit below the integer bit means NaN; the payload is not carried over.
    bool isNaN = (mant & ~(uint64_t{1} << 63)) != 0;
    v = isNaN ? std::numeric_limits<double>::quiet_NaN() : std::numeric_limits<double>::infinity();
  } else if (mant == 0) {
    v = 0.0;
  } else {
    // The 64-bit mantissa converts to double with one rounding; ldexp scales exactly
    // except where the result leaves double's range.
    int exp2 = (e == 0 ? 1 : e) - 16383 - 63;
    v = std::ldexp(static_cast<double>(mant), exp2);
  }
  // Negating after the zero case keeps -0.0 for a stored negative zero.
  return negative ? -v : v;
}

// Every bounds failure of the reader ends here, so all of them raise the same EReadError.
void TFormBinaryReader::Truncated() const { throw rtl::EReadError("Unexpected end of form stream"); }

uint8_t TFormBinaryReader::PeekByte() const {
  if (pos_ >= data_.size()) Truncated();
  return data_[pos_];
}

uint8_t TFormBinaryReader::ReadByte() {
  if (pos_ >= data_.size()) Truncated();
  return data_[pos_++];
}

void TFormBinaryReader::ReadBytes(void* out, size_t count) {
  // The length check comes before any copy, so a short stream throws without partial writes. The
  // memcpy is skipped for zero bytes because an empty span's data() may be null.
  if (count > Remaining()) Truncated();
  if (count) std::memcpy(out, data_.data() + pos_, count);
  pos_ += count;
}

std::span<const uint8_t> TFormBinaryReader::ReadSpan(size_t count) {
  if (count > Remaining()) Truncated();
  // The returned span views the reader's underlying buffer. It stays valid only while that memory
  // does.
  auto s = data_.subspan(pos_, count);
  pos_ += count;
  return s;
}

int16_t TFormBinaryReader::ReadInt16() {
  uint8_t b[2];
  ReadBytes(b, 2);
  // The int16_t cast gives the sign: bytes FE FF read as 0xFFFE, which is -2.
  return static_cast<int16_t>(b[0] | (b[1] << 8));
}

uint32_t TFormBinaryReader::ReadUInt32() {
  uint8_t b[4];
  ReadBytes(b, 4);
  return static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) | (static_cast<uint32_t>(b[2]) << 16) |
         (static_cast<uint32_t>(b[3]) << 24);
}

int32_t TFormBinaryReader::ReadInt32() { return static_cast<int32_t>(ReadUInt32()); }

// The low 32 bits are stored first, matching WriteInteger and WriteCurrency.
int64_t TFormBinaryReader::ReadInt64() {
  uint64_t lo = ReadUInt32();
  uint64_t hi = ReadUInt32();
  return static_cast<int64_t>(lo | (hi << 32));
}

std::string TFormBinaryReader::ReadShortString() {
  size_t len = ReadByte();
  auto s = ReadSpan(len);
  return std::string(reinterpret_cast<const char*>(s.data()), s.size());
}

std::string TFormBinaryReader::ReadLongString() {
  // ReadSpan checks the 4-byte length against what is left before any string is built. A bogus
  // length therefore throws instead of allocating.
  size_t len = ReadUInt32();
  auto s = ReadSpan(len);
  return std::string(reinterpret_cast<const char*>(s.data()), s.size());
}

std::string TFormBinaryReader::ReadWideString() {
  size_t units = ReadUInt32();
  // Each unit takes two bytes. Rejecting the count here keeps reserve from being asked for more
  // than the stream could hold, and keeps the surrogate peek below inside the data.
  if (units > Remaining() / 2) Truncated();
  std::string out;
  out.reserve(units);
  for (size_t i = 0; i < units; ++i) {
    auto u = static_cast<uint16_t>(ReadInt16());
    uint32_t cp = u;
    // A high surrogate is paired only with a low unit that is still within the counted units. For
    // example, D83D DE00 gives 0x10000 + (0x3D<<10) + 0x200 = 0x1F600.
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units) {
      auto low = static_cast<uint16_t>(data_[pos_] | (data_[pos_ + 1] << 8));
      if (low >= 0xDC00 && low <= 0xDFFF) {
        pos_ += 2;
        ++i;
        cp = 0x10000 + ((static_cast<uint32_t>(u) - 0xD800) << 10) + (low - 0xDC00);
      }
    }
    // An unpaired high or low surrogate becomes U+FFFD instead of invalid UTF-8.
    if (cp >= 0xD800 && cp <= 0xDFFF) cp = 0xFFFD;  // a lone surrogate
    AppendUtf8(out, cp);
  }
  return out;
}

void TFormBinaryReader::ReadSignature() {
  char sig[4];
  // The length is checked first, so a stream shorter than four bytes reports a bad format rather
  // than truncation.
  if (Remaining() < 4) throw rtl::EReadError("Invalid stream format");
  ReadBytes(sig, 4);
  if (std::memcmp(sig, kFormSignature, 4) != 0) throw rtl::EReadError("Invalid stream format");
}

int64_t TFormBinaryReader::ReadIntegerPayload(uint8_t tag) {
  switch (tag) {
    // The int8_t cast sign-extends, so payload 0xFF reads as -1.
    case vaInt8: return static_cast<int8_t>(ReadByte());
    case vaInt16: return ReadInt16();
    case vaInt32: return ReadInt32();
    case vaInt64: return ReadInt64();
    default: throw rtl::EReadError(std::string("Integer expected but ") + ValueTypeName(tag) + " found");
  }
}

void TFormBinaryWriter::WriteBytes(const void* p, size_t count) {
  auto* b = static_cast<const uint8_t*>(p);
  data_.insert(data_.end(), b, b + count);
}

void TFormBinaryWriter::WriteShortString(std::string_view s) {
  // The message quotes only the first 40 bytes of the overlong name.
  if (s.size() > 255) throw rtl::EWriteError("Name too long for a form stream: " + std::string(s.substr(0, 40)) + "...");
  data_.push_back(static_cast<uint8_t>(s.size()));
  WriteBytes(s.data(), s.size());
}

void TFormBinaryWriter::WriteClassName(std::string_view s) {
  // This check runs before WriteShortString, so an overlong class name gets its own message
  // instead of the 255-byte one.
  if (s.size() > kMaxClassNameLength)
    throw rtl::EWriteError("Class name too long for a form stream: " + std::string(s.substr(0, 40)) + "...");
  WriteShortString(s);
}

void TFormBinaryWriter::WriteUInt32(uint32_t v) {
  for (int i = 0; i < 4; ++i) data_.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void TFormBinaryWriter::WriteSignature() { WriteBytes(kFormSignature, 4); }

// Picks the smallest tag that holds v. For example, 100 gives vaInt8 64. 200 gives vaInt16 C8 00.
// -129 is 0xFF7F as uint16, giving vaInt16 7F FF.
void TFormBinaryWriter::WriteInteger(int64_t v) {
  if (v >= -128 && v <= 127) {
    WriteTag(vaInt8);
    data_.push_back(static_cast<uint8_t>(v));
  } else if (v >= -32768 && v <= 32767) {
    WriteTag(vaInt16);
    auto u = static_cast<uint16_t>(v);
    data_.push_back(static_cast<uint8_t>(u));
    data_.push_back(static_cast<uint8_t>(u >> 8));
  } else if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max()) {
    WriteTag(vaInt32);
    WriteUInt32(static_cast<uint32_t>(v));
  } else {
    WriteTag(vaInt64);
    auto u = static_cast<uint64_t>(v);
    WriteUInt32(static_cast<uint32_t>(u));
    WriteUInt32(static_cast<uint32_t>(u >> 32));
  }
}

void TFormBinaryWriter::WriteString(std::string_view s) {
  // Any non-ASCII byte selects vaUTF8String with a 4-byte length, even for short text. Otherwise
  // ASCII text of up to 255 bytes gets vaString with one length byte, and longer text gets
  // vaLString.
  if (HasNonAscii(s)) {
    WriteTag(vaUTF8String);
    WriteUInt32(static_cast<uint32_t>(s.size()));
  } else if (s.size() <= 255) {
    WriteTag(vaString);
    data_.push_back(static_cast<uint8_t>(s.size()));
  } else {
    WriteTag(vaLString);
    WriteUInt32(static_cast<uint32_t>(s.size()));
  }
  WriteBytes(s.data(), s.size());
}

void TFormBinaryWriter::WriteExtended(double v) {
  WriteTag(vaExtended);
  uint8_t ext[10];
  DoubleToExtended(v, ext);
  WriteBytes(ext, 10);
}

void TFormBinaryWriter::WriteSingle(float v) {
  WriteTag(vaSingle);
  uint32_t bits;
  // The float's raw IEEE bits are stored as a little-endian 32-bit word.
  std::memcpy(&bits, &v, 4);
  WriteUInt32(bits);
}

void TFormBinaryWriter::WriteCurrency(int64_t scaled) {
  WriteTag(vaCurrency);
  // The scaled integer goes out as 8 little-endian bytes, as ReadInt64 reads it back.
  auto u = static_cast<uint64_t>(scaled);
  WriteUInt32(static_cast<uint32_t>(u));
  WriteUInt32(static_cast<uint32_t>(u >> 32));
}

void TFormBinaryWriter::WriteDate(double v) {
  WriteTag(vaDate);
  uint64_t u;
  // Unlike WriteExtended, a date keeps the double's own 8 bytes.
  std::memcpy(&u, &v, 8);
  WriteUInt32(static_cast<uint32_t>(u));
  WriteUInt32(static_cast<uint32_t>(u >> 32));
}

void TFormBinaryWriter::WriteBinary(std::span<const uint8_t> bytes) {
  // The size check comes before the tag, so nothing is appended when the data is too large for the
  // 4-byte length.
  if (bytes.size() > std::numeric_limits<uint32_t>::max()) throw rtl::EWriteError("Binary value too large for a form stream");
  WriteTag(vaBinary);
  WriteUInt32(static_cast<uint32_t>(bytes.size()));
  WriteBytes(bytes.data(), bytes.size());
}

void TFormBinaryWriter::WriteIdent(std::string_view s) {
  WriteTag(vaIdent);
  WriteShortString(s);
}

}  // namespace ui
