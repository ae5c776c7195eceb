// The automation variant: a tagged value that carries everything a late-bound call
// passes or returns (empty, Null, numbers, currency, dates, two kinds of string, byte
// arrays, variant arrays with explicit bounds, dispatch interfaces), with the
// platform's conversions to and from text and its comparison rules.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "rtl/exceptions.h"

namespace rtl {

class IDispatch;
struct CallDesc;

// Type codes as the automation variant numbers them.
enum VarType : uint16_t {
  varEmpty = 0x0000,
  varNull = 0x0001,
  varSmallint = 0x0002,
  varInteger = 0x0003,
  varSingle = 0x0004,
  varDouble = 0x0005,
  varCurrency = 0x0006,
  varDate = 0x0007,
  varOleStr = 0x0008,
  varDispatch = 0x0009,
  varError = 0x000A,
  varBoolean = 0x000B,
  varVariant = 0x000C,
  varByte = 0x0011,
  varInt64 = 0x0014,
  varString = 0x0100,
  varTypeMask = 0x0FFF,
  varArray = 0x2000,
};

// Currency: a 64-bit integer scaled by 10,000, exact for four decimals.
struct Currency {
  int64_t scaled = 0;
  static Currency FromScaled(int64_t v) { return Currency{v}; }
  static Currency FromDouble(double v);
  double ToDouble() const { return static_cast<double>(scaled) / 10000.0; }
  friend bool operator==(Currency a, Currency b) { return a.scaled == b.scaled; }
  friend auto operator<=>(Currency a, Currency b) { return a.scaled <=> b.scaled; }
};

// Date: days since 30 December 1899, the fraction being the time of day.
struct DateTime {
  double value = 0;
  friend bool operator==(DateTime a, DateTime b) { return a.value == b.value; }
};

// Calendar helpers for DateTime (proleptic Gregorian calendar).
DateTime EncodeDate(int year, int month, int day);
DateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int ms = 0);
void DecodeDateTime(DateTime d, int& year, int& month, int& day, int& hour, int& minute, int& second,
                    int& ms);
bool IsValidDate(int year, int month, int day);

// How values turn into text and back. Defaults come from the environment's locale;
// tests set their own so that results are reproducible.
struct FormatSettings {
  char decimalSeparator = '.';
  char thousandSeparator = ',';
  char dateSeparator = '/';
  char timeSeparator = ':';
  std::string shortDateFormat = "m/d/yyyy";  // tokens: d dd m mm yy yyyy
  std::string longTimeFormat = "h:nn:ss";    // tokens: h hh n nn s ss
  std::string trueBoolStr = "True";
  std::string falseBoolStr = "False";
};
// The process-wide settings used when no FormatSettings is passed.
FormatSettings& DefaultFormatSettings();
// Settings read from the environment's locale (LC_ALL, LC_TIME, LC_NUMERIC, LANG).
FormatSettings FormatSettingsFromEnvironment();

std::string FloatToStr(double v, const FormatSettings& fs = DefaultFormatSettings());
std::string CurrToStr(Currency v, const FormatSettings& fs = DefaultFormatSettings());
std::string DateTimeToStr(DateTime v, const FormatSettings& fs = DefaultFormatSettings());
std::string DateToStr(DateTime v, const FormatSettings& fs = DefaultFormatSettings());
std::string TimeToStr(DateTime v, const FormatSettings& fs = DefaultFormatSettings());
// Parsers raise EConvertError with the platform's texts ("'x' is not a valid floating point value").
double StrToFloat(std::string_view s, const FormatSettings& fs = DefaultFormatSettings());
bool TryStrToFloat(std::string_view s, double& out, const FormatSettings& fs = DefaultFormatSettings());
int64_t StrToInt64(std::string_view s);
bool TryStrToInt64(std::string_view s, int64_t& out);
Currency StrToCurr(std::string_view s, const FormatSettings& fs = DefaultFormatSettings());
// Accepts the short date format's order, ISO "yyyy-mm-dd[ hh:nn[:ss]]" and a time part.
DateTime StrToDateTime(std::string_view s, const FormatSettings& fs = DefaultFormatSettings());
bool TryStrToDateTime(std::string_view s, DateTime& out, const FormatSettings& fs = DefaultFormatSettings());

// Reference-counted holder of a dispatch interface (AddRef on copy, Release on drop).
class DispatchPtr {
 public:
  DispatchPtr() = default;
  DispatchPtr(IDispatch* p, bool addRef = true);  // NOLINT: implicit by design
  DispatchPtr(const DispatchPtr& o);
  DispatchPtr(DispatchPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  DispatchPtr& operator=(const DispatchPtr& o);
  DispatchPtr& operator=(DispatchPtr&& o) noexcept;
  ~DispatchPtr();
  IDispatch* get() const { return p_; }
  IDispatch* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }
  void reset();
  // Gives up ownership without releasing.
  IDispatch* detach() { return std::exchange(p_, nullptr); }
  friend bool operator==(const DispatchPtr& a, const DispatchPtr& b) { return a.p_ == b.p_; }

 private:
  IDispatch* p_ = nullptr;
};

struct VarArrayBound {
  int low = 0;
  int high = -1;
  int count() const { return high - low + 1; }
};

class Variant;

// A named argument of a late-bound call: rs.Call("OpenDatabase", Named("ReadOnly", true)).
struct NamedArg;

class Variant {
 public:
  Variant() = default;  // Empty (unassigned)
  Variant(bool v) : type_(varBoolean) { u_.b = v; }
  Variant(uint8_t v) : type_(varByte) { u_.u8 = v; }
  Variant(int16_t v) : type_(varSmallint) { u_.i16 = v; }
  Variant(int32_t v) : type_(varInteger) { u_.i32 = v; }
  Variant(int64_t v) : type_(varInt64) { u_.i64 = v; }
  Variant(float v) : type_(varSingle) { u_.f = v; }
  Variant(double v) : type_(varDouble) { u_.d = v; }
  Variant(Currency v) : type_(varCurrency) { u_.i64 = v.scaled; }
  Variant(DateTime v) : type_(varDate) { u_.d = v.value; }
  Variant(const char* s) : type_(varString), str_(s) {}
  Variant(std::string s) : type_(varString), str_(std::move(s)) {}
  Variant(std::string_view s) : type_(varString), str_(s) {}
  Variant(DispatchPtr d);
  Variant(IDispatch* d);  // takes a new reference

  // Deleted so that a stray pointer never becomes a Boolean.
  Variant(const void*) = delete;

  static Variant Null();
  static Variant OleStr(std::string s);
  // An error value (varError); DISP_E_PARAMNOTFOUND marks an omitted optional argument.
  static Variant Error(int32_t code);
  static Variant ByteArray(std::span<const uint8_t> bytes, int lowBound = 0);
  // An array of the given element type (varVariant or varByte) and bounds (1 or 2 dimensions).
  static Variant Array(std::initializer_list<VarArrayBound> bounds, VarType elemType = varVariant);
  static Variant Array(const std::vector<VarArrayBound>& bounds, VarType elemType = varVariant);
  // A variant array taking over ready elements, in storage order (the last index runs
  // fastest: element (i, j) of a two-dimensional array is items[(i - low1) * count2 +
  // (j - low2)]); their number must match the bounds. Fills a large array without
  // placing its elements one by one.
  static Variant ArrayOf(const std::vector<VarArrayBound>& bounds, std::vector<Variant>&& items);

  // Copying, moving and destroying a value held wholly in the tag and the union
  // (numbers, dates, Booleans, Empty, Null, errors) takes no call; strings, arrays and
  // interfaces go the long way.
  Variant(const Variant& o) : type_(o.type_), u_(o.u_) {
    if (!Plain(type_)) CopyParts(o);
  }
  Variant(Variant&& o) noexcept : type_(o.type_), u_(o.u_) {
    if (type_ == varDispatch) {
      o.u_.disp = nullptr;  // the reference moves along in the union
    } else if (!Plain(type_)) {
      MoveParts(o);
    }
    o.type_ = varEmpty;
  }
  Variant& operator=(const Variant& o) {
    if (!Plain(type_) || !Plain(o.type_)) return CopyAssign(o);
    type_ = o.type_;
    u_ = o.u_;
    return *this;
  }
  Variant& operator=(Variant&& o) noexcept {
    // Over a plain value nothing is released, and an interface, like a plain value,
    // lives wholly in the union: a late-bound call's object result lands here.
    if (!Plain(type_) || !(Plain(o.type_) || o.type_ == varDispatch)) return MoveAssign(o);
    const VarType t = o.type_;
    o.type_ = varEmpty;  // before taking the kind over, so that v = std::move(v) keeps v
    type_ = t;
    u_ = o.u_;
    if (t == varDispatch) o.u_.disp = nullptr;
    return *this;
  }
  ~Variant() {
    if (type_ == varDispatch && u_.disp) ReleaseInterface();
  }

  VarType Type() const { return type_; }
  bool IsEmpty() const { return type_ == varEmpty; }
  bool IsNull() const { return type_ == varNull; }
  bool IsEmptyOrNull() const { return type_ == varEmpty || type_ == varNull; }
  bool IsArray() const { return (type_ & varArray) != 0; }
  bool IsString() const { return type_ == varString || type_ == varOleStr; }
  bool IsNumeric() const;  // integer, floating, currency (not Boolean, not date)
  bool IsOrdinal() const;  // byte, small integer, integer, 64-bit integer
  bool IsDispatch() const { return type_ == varDispatch; }
  void Clear();  // back to Empty

  // Conversions; each raises EVariantError ("Could not convert variant of type
  // (Null) into type (Integer)") where the value cannot be converted.
  bool AsBoolean() const;
  int32_t AsInteger() const;
  int64_t AsInt64() const;
  double AsDouble() const;
  Currency AsCurrency() const;
  DateTime AsDate() const;
  std::string AsString(const FormatSettings& fs = DefaultFormatSettings()) const;
  DispatchPtr AsDispatch() const;
  // The interface held, without taking a reference; null unless the variant holds one.
  IDispatch* DispatchPointer() const { return type_ == varDispatch ? u_.disp : nullptr; }
  // Byte array contents (varArray|varByte).
  std::vector<uint8_t> AsBytes() const;
  // Direct access to a byte array's storage without copying; raises if not a byte array.
  std::span<const uint8_t> Bytes() const;
  // Returns the value converted to another type (VarAsType).
  Variant AsType(VarType t, const FormatSettings& fs = DefaultFormatSettings()) const;

  // Arrays.
  int ArrayDimCount() const;
  int ArrayLowBound(int dim) const;   // dim is 1-based as in the automation API
  int ArrayHighBound(int dim) const;
  VarType ArrayElementType() const;
  const Variant& At(int i) const;
  const Variant& At(int i, int j) const;
  void SetAt(int i, Variant v);
  void SetAt(int i, int j, Variant v);
  uint8_t ByteAt(int i) const;
  // Resizes the last dimension (VarArrayRedim), keeping what fits.
  void Redim(int newHigh);

  // Late-bound calls through rtl::VarDispProc; the variant must hold a dispatch interface.
  template <class... A>
  Variant Call(std::string_view name, A&&... args) const;
  template <class... A>
  Variant Get(std::string_view name, A&&... args) const;
  // Put(name, value) or Put(name, index..., value).
  template <class... A>
  void Put(std::string_view name, A&&... args) const;

  // Platform equality: Null equals only Null, Empty equals only Empty, numbers
  // compare numerically across kinds, strings compare exactly, dispatch by identity;
  // a comparison between a string and a number converts the string (and raises if it can't).
  friend bool operator==(const Variant& a, const Variant& b);
  friend bool operator!=(const Variant& a, const Variant& b) { return !(a == b); }

  // Raw access for implementers of automation objects.
  std::string& StringRef() { return str_; }
  const std::string& StringRef() const { return str_; }

 private:
  struct ArrayData;
  template <class... A>
  Variant Late(int kind, std::string_view name, A&&... args) const;
  Variant InvokeLate(int kind, std::string_view name, std::vector<Variant>& args,
                     std::vector<std::string>&& names) const;
  // A call with positional arguments only (none when args is null), taken from the caller.
  Variant InvokeLate(int kind, std::string_view name, Variant* args, size_t n) const;
  // Kinds whose whole value is the tag and the union: all but strings, interfaces
  // and arrays (whose string and array members stay empty otherwise).
  static bool Plain(VarType t) { return t < varOleStr || (t > varDispatch && t < varString); }
  void CopyParts(const Variant& o);
  void MoveParts(Variant& o) noexcept;
  Variant& CopyAssign(const Variant& o);
  Variant& MoveAssign(Variant& o) noexcept;
  void ReleaseInterface() noexcept;
  [[noreturn]] void ConvertError(VarType to) const;
  ArrayData& MutableArray();
  // An array of checked bounds whose element storage is still empty.
  static Variant UnfilledArray(const std::vector<VarArrayBound>& bounds, VarType elemType);
  const ArrayData& ArrayRef() const;

  VarType type_ = varEmpty;
  union {
    bool b;
    uint8_t u8;
    int16_t i16;
    int32_t i32;
    int64_t i64;  // also currency, scaled
    float f;
    double d;     // also date
    IDispatch* disp;
  } u_{};
  std::string str_;                    // varString, varOleStr
  std::shared_ptr<ArrayData> array_;   // copy-on-write for arrays
};

struct NamedArg {
  std::string name;
  Variant value;
};
inline NamedArg Named(std::string name, Variant v) { return NamedArg{std::move(name), std::move(v)}; }

// Name of a type code as the platform's messages show it ("Integer", "String", "Null" ...).
std::string VarTypeName(VarType t);
// VarToStr: Null and Empty become the empty text.
std::string VarToStr(const Variant& v, const FormatSettings& fs = DefaultFormatSettings());

// Compares two variants for ordering: -1, 0, 1; raises EVariantError where they cannot be compared.
int VarCompare(const Variant& a, const Variant& b);

}  // namespace rtl

#include "rtl/variant_calls.h"
