// The binary form stream: signature and value tags, documented in one place.
//
// A binary form is "TPF0" followed by one component:
//   [prefix]  optional: one byte 0xF0 | flags (1 inherited, 2 child position, 4 inline),
//             then, with flag 2, the child position as a tagged integer
//   class     short string (one length byte, then the bytes)
//   name      short string (empty for an unnamed component)
//   properties  each: name as a short string (dotted for nested properties:
//             "Font.Name", "Hints.Strings"), then one tagged value; a 0 byte ends them
//   children  components in the same layout; a 0 byte ends them
//
// Each value starts with one tag byte; multi-byte numbers are little-endian:
//   0  vaNull        end of a list, collection or property list
//   1  vaList        values follow until vaNull
//   2  vaInt8        1 byte, signed: -128 .. 127
//   3  vaInt16       2 bytes, signed: -32768 .. 32767 outside the range above
//   4  vaInt32       4 bytes, signed: any other 32-bit value
//   5  vaExtended    10 bytes: 80-bit extended float (64-bit mantissa, 15-bit exponent, sign)
//   6  vaString      1 length byte, then up to 255 bytes of ASCII text
//   7  vaIdent       short string: an enumeration member, an event handler's method
//                    name or a component reference ("DAOData1", "Form2.Table1")
//   8  vaFalse, 9 vaTrue   no payload
//   10 vaBinary      4-byte length, then the bytes
//   11 vaSet         identifiers as short strings, ended by an empty one
//   12 vaLString     4-byte length, then ASCII text of 256 bytes or more
//   13 vaNil         no payload: an empty reference or event
//   14 vaCollection  items until vaNull: each an optional integer (its order), then
//                    vaList, the item's properties as above, vaNull
//   15 vaSingle      4-byte float
//   16 vaCurrency    8-byte integer scaled by 10,000
//   17 vaDate        8-byte double: days since 30 December 1899
//   18 vaWString     4-byte count of UTF-16 units, then the units (read, never written)
//   19 vaInt64       8 bytes, signed: values outside the 32-bit range
//   20 vaUTF8String  4-byte length, then UTF-8 text that is not plain ASCII
//
// Writers use the smallest integer tag that holds a value and vaString, vaLString or
// vaUTF8String after a string's length and content; readers accept every integer tag
// for an integer and every string tag for a string.
#pragma once

#include <cstdint>

namespace ui {

enum TValueType : uint8_t {
  vaNull = 0,
  vaList = 1,
  vaInt8 = 2,
  vaInt16 = 3,
  vaInt32 = 4,
  vaExtended = 5,
  vaString = 6,
  vaIdent = 7,
  vaFalse = 8,
  vaTrue = 9,
  vaBinary = 10,
  vaSet = 11,
  vaLString = 12,
  vaNil = 13,
  vaCollection = 14,
  vaSingle = 15,
  vaCurrency = 16,
  vaDate = 17,
  vaWString = 18,
  vaInt64 = 19,
  vaUTF8String = 20,
};

// The last valid tag.
inline constexpr uint8_t kLastValueType = vaUTF8String;

// Prefix flags of a component header.
enum TFilerFlag : uint8_t {
  ffInherited = 1,
  ffChildPos = 2,
  ffInline = 4,
};

// The longest class name a binary form can hold: the length byte of a longer one
// would read as the prefix byte (0xF0 and above).
inline constexpr size_t kMaxClassNameLength = 0xEF;

inline constexpr char kFormSignature[4] = {'T', 'P', 'F', '0'};

// Words for messages ("integer", "string", "end of list").
const char* ValueTypeName(uint8_t tag);

}  // namespace ui
