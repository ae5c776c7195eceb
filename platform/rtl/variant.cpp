// Variant storage, copying, conversions between kinds, arrays and comparison.
#include "rtl/variant.h"

#include <cassert>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>

#include "rtl/classes.h"
#include "rtl/dispatch.h"

namespace rtl {

// Shared array storage: only one of items or bytes is used, chosen by elemType.
struct Variant::ArrayData {
  VarType elemType = varVariant;
  std::vector<VarArrayBound> bounds;
  std::vector<Variant> items;   // element storage for varVariant arrays (row-major: last index fastest)
  std::vector<uint8_t> bytes;   // element storage for byte arrays

  // Row-major offset. Bounds [1..3][0..4], index (2, 3): off = 0*3 + (2-1) = 1, then 1*5 + (3-0) =
  // 8. A wrong number of indices or an index outside its bound raises.
  size_t Offset(std::initializer_list<int> idx) const {
    if (idx.size() != bounds.size()) throw EVariantError("Variant array index out of bounds");
    size_t off = 0;
    size_t d = 0;
    for (int i : idx) {
      const auto& b = bounds[d++];
      if (i < b.low || i > b.high) throw EVariantError("Variant array index out of bounds");
      off = off * static_cast<size_t>(b.count()) + static_cast<size_t>(i - b.low);
    }
    return off;
  }
  // Product of the dimension lengths; a bound with high = low - 1 counts 0, making the whole array
  // empty.
  size_t Total() const {
    size_t n = 1;
    for (const auto& b : bounds) n *= static_cast<size_t>(std::max(0, b.count()));
    return n;
  }
};

// Rounds to four decimals: 1.23456 becomes 12345.6, rounded to 12346 scaled. NaN fails both
// comparisons and raises as well.
Currency Currency::FromDouble(double v) {
  double s = std::round(v * 10000.0);
  if (!(s >= -9.2233720368547758e18 && s <= 9.2233720368547758e18)) throw EVariantError("Currency overflow");
  return Currency{static_cast<int64_t>(s)};
}

Variant::Variant(DispatchPtr d) : type_(varDispatch) {
  // Takes over the holder's reference without AddRef, so the count stays the same.
  u_.disp = d.detach();
}

Variant::Variant(IDispatch* d) : type_(varDispatch) {
  u_.disp = d;
  if (d) d->AddRef();
}

Variant Variant::Null() {
  Variant v;
  v.type_ = varNull;
  return v;
}

Variant Variant::OleStr(std::string s) {
  Variant v(std::move(s));
  v.type_ = varOleStr;
  return v;
}

Variant Variant::Error(int32_t code) {
  Variant v;
  v.type_ = varError;
  v.u_.i32 = code;
  return v;
}

Variant Variant::ByteArray(std::span<const uint8_t> bytes, int lowBound) {
  Variant v;
  v.type_ = static_cast<VarType>(varArray | varByte);
  v.array_ = std::make_shared<ArrayData>();
  v.array_->elemType = varByte;
  // An empty span gives high = low - 1, a valid array with no elements.
  v.array_->bounds = {VarArrayBound{lowBound, lowBound + static_cast<int>(bytes.size()) - 1}};
  v.array_->bytes.assign(bytes.begin(), bytes.end());
  return v;
}

Variant Variant::Array(std::initializer_list<VarArrayBound> bounds, VarType elemType) {
  return Array(std::vector<VarArrayBound>(bounds), elemType);
}

Variant Variant::Array(const std::vector<VarArrayBound>& bounds, VarType elemType) {
  // The element storage is filled per kind: zero bytes, or Empty variants.
  Variant v = UnfilledArray(bounds, elemType);
  if (elemType == varByte) {
    v.array_->bytes.assign(v.array_->Total(), 0);
  } else {
    v.array_->items.resize(v.array_->Total());
  }
  return v;
}

Variant Variant::ArrayOf(const std::vector<VarArrayBound>& bounds, std::vector<Variant>&& items) {
  Variant v = UnfilledArray(bounds, varVariant);
  // Raises on a count mismatch before taking the items, so they stay with the caller.
  if (items.size() != v.array_->Total()) throw EVariantError("Variant array element count does not match its bounds");
  v.array_->items = std::move(items);
  return v;
}

Variant Variant::UnfilledArray(const std::vector<VarArrayBound>& bounds, VarType elemType) {
  // Accepts one or two dimensions and varVariant or varByte elements; a bound with high = low - 1
  // is an empty dimension, anything lower raises.
  if (bounds.empty() || bounds.size() > 2) throw EVariantError("Variant arrays have one or two dimensions");
  if (elemType != varVariant && elemType != varByte) throw EVariantError("Unsupported variant array element type");
  for (const auto& b : bounds)
    if (b.high < b.low - 1) throw EVariantError("Invalid variant array bounds");
  Variant v;
  v.type_ = static_cast<VarType>(varArray | elemType);
  v.array_ = std::make_shared<ArrayData>();
  v.array_->elemType = elemType;
  v.array_->bounds = bounds;
  return v;
}

// Called after the tag and union were copied: shares the array storage (copy-on-write) and takes a
// reference for an interface.
void Variant::CopyParts(const Variant& o) {
  str_ = o.str_;
  array_ = o.array_;
  if (type_ == varDispatch && u_.disp) u_.disp->AddRef();
}

void Variant::MoveParts(Variant& o) noexcept {
  str_ = std::move(o.str_);
  array_ = std::move(o.array_);
  // Clearing the union keeps the source's destructor from releasing anything.
  o.u_.i64 = 0;  // an interface moved along is no longer the source's to release
}

Variant& Variant::CopyAssign(const Variant& o) {
  // Copying into a temporary first leaves this variant untouched if the copy raises, and lets
  // MoveAssign release the old value.
  if (this != &o) {
    Variant tmp(o);
    *this = std::move(tmp);
  }
  return *this;
}

Variant& Variant::MoveAssign(Variant& o) noexcept {
  if (this != &o) {
    // The old interface is saved before the union is overwritten, since the new value's union
    // replaces it.
    IDispatch* old = type_ == varDispatch ? u_.disp : nullptr;
    type_ = o.type_;
    u_ = o.u_;
    str_ = std::move(o.str_);
    array_ = std::move(o.array_);
    o.type_ = varEmpty;
    o.u_.i64 = 0;
    // Released last: the release may run code that touches this variant's old value.
    if (old) old->Release();
  }
  return *this;
}

void Variant::ReleaseInterface() noexcept { u_.disp->Release(); }

// Going through move assignment releases a held interface and drops string and array storage.
void Variant::Clear() { *this = Variant(); }

// Booleans and dates are not numeric here, although the conversions accept them.
bool Variant::IsNumeric() const {
  switch (type_) {
    case varByte: case varSmallint: case varInteger: case varInt64:
    case varSingle: case varDouble: case varCurrency:
      return true;
    default:
      return false;
  }
}

bool Variant::IsOrdinal() const {
  return type_ == varByte || type_ == varSmallint || type_ == varInteger || type_ == varInt64;
}

std::string VarTypeName(VarType t) {
  if (t & varArray) return "Array " + VarTypeName(static_cast<VarType>(t & varTypeMask));
  switch (t) {
    case varEmpty: return "Empty";
    case varNull: return "Null";
    case varSmallint: return "Smallint";
    case varInteger: return "Integer";
    case varSingle: return "Single";
    case varDouble: return "Double";
    case varCurrency: return "Currency";
    case varDate: return "Date";
    case varOleStr: return "OleStr";
    case varDispatch: return "Dispatch";
    case varError: return "Error";
    case varBoolean: return "Boolean";
    case varVariant: return "Variant";
    case varByte: return "Byte";
    case varInt64: return "Int64";
    case varString: return "String";
    default: return "Unknown";
  }
}

void Variant::ConvertError(VarType to) const {
  throw EVariantError("Could not convert variant of type (" + VarTypeName(type_) + ") into type (" +
                      VarTypeName(to) + ")");
}

namespace {
// Numeric value of a scalar variant as a double, or false if it has none.
bool NumericValue(const Variant& v, double& out) {
  switch (v.Type()) {
    case varByte: case varSmallint: case varInteger: case varInt64:
      out = static_cast<double>(v.AsInt64());
      return true;
    case varSingle: case varDouble: case varDate:
      out = v.AsDouble();
      return true;
    case varCurrency:
      out = v.AsCurrency().ToDouble();
      return true;
    case varBoolean:
      // True is -1, as the platform numbers Booleans.
      out = v.AsBoolean() ? -1 : 0;
      return true;
    default:
      return false;
  }
}
}  // namespace

int64_t Variant::AsInt64() const {
  switch (type_) {
    case varByte: return u_.u8;
    case varSmallint: return u_.i16;
    case varInteger: return u_.i32;
    case varInt64: return u_.i64;
    case varBoolean: return u_.b ? -1 : 0;
    case varSingle: case varDouble: case varDate: {
      double d = type_ == varSingle ? u_.f : u_.d;
      // Under the default rounding mode 2.5 becomes 2 and 3.5 becomes 4; results outside the
      // 64-bit range raise.
      double r = std::nearbyint(d);  // banker's rounding, as the platform rounds
      if (!(r >= -9.2233720368547758e18 && r < 9.2233720368547758e18)) ConvertError(varInt64);
      return static_cast<int64_t>(r);
    }
    case varCurrency: {
      // Round half to even on the scaled value.
      int64_t q = u_.i64 / 10000, r = u_.i64 % 10000;
      if (r > 5000 || (r == 5000 && (q & 1))) ++q;
      if (r < -5000 || (r == -5000 && (q & 1))) --q;
      return q;
    }
    case varString: case varOleStr: {
      int64_t v;
      // "12" gives 12; "2.5" fails as an integer, parses as a float and rounds through the double
      // case to 2.
      if (TryStrToInt64(str_, v)) return v;
      double d;
      if (TryStrToFloat(str_, d)) return Variant(d).AsInt64();
      ConvertError(varInteger);
    }
    default:
      ConvertError(varInteger);
  }
}

int32_t Variant::AsInteger() const {
  int64_t v = AsInt64();
  // 3000000000 fits AsInt64 but raises here with the overflow message.
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
    throw EVariantError("Overflow while converting variant of type (" + VarTypeName(type_) +
                        ") into type (Integer)");
  }
  return static_cast<int32_t>(v);
}

bool Variant::AsBoolean() const {
  switch (type_) {
    case varBoolean: return u_.b;
    case varString: case varOleStr: {
      const auto& fs = DefaultFormatSettings();
      // Text is trimmed and compared case-insensitively with the settings' true and false words
      // and with the English words; otherwise a number decides, "0" being false.
      std::string up = UpperCase(Trim(str_));
      if (up == UpperCase(fs.trueBoolStr) || up == "TRUE") return true;
      if (up == UpperCase(fs.falseBoolStr) || up == "FALSE") return false;
      double d;
      if (TryStrToFloat(str_, d)) return d != 0;
      ConvertError(varBoolean);
    }
    default: {
      double d;
      // Empty, Null and other kinds without a numeric value raise.
      if (NumericValue(*this, d)) return d != 0;
      ConvertError(varBoolean);
    }
  }
}

double Variant::AsDouble() const {
  switch (type_) {
    case varSingle: return u_.f;
    case varDouble: case varDate: return u_.d;
    case varString: case varOleStr: {
      double d;
      if (TryStrToFloat(str_, d)) return d;
      DateTime dt;
      // A string that is not a number may still be a date, whose day count is returned.
      if (TryStrToDateTime(str_, dt)) return dt.value;
      ConvertError(varDouble);
    }
    default: {
      double d;
      if (NumericValue(*this, d)) return d;
      ConvertError(varDouble);
    }
  }
}

Currency Variant::AsCurrency() const {
  switch (type_) {
    case varCurrency: return Currency{u_.i64};
    case varByte: case varSmallint: case varInteger: case varInt64: case varBoolean: {
      int64_t v = AsInt64();
      // Integers and Booleans are scaled by 10000 after a range check; True becomes -10000.
      if (v > INT64_MAX / 10000 || v < INT64_MIN / 10000) ConvertError(varCurrency);
      return Currency{v * 10000};
    }
    case varString: case varOleStr:
      try {
        return StrToCurr(str_);
      } catch (const EConvertError&) {
        // The parser's EConvertError is replaced by the variant conversion message.
        ConvertError(varCurrency);
      }
    default: {
      double d;
      if (NumericValue(*this, d)) return Currency::FromDouble(d);
      ConvertError(varCurrency);
    }
  }
}

DateTime Variant::AsDate() const {
  switch (type_) {
    case varDate: return DateTime{u_.d};
    case varString: case varOleStr: {
      DateTime dt;
      if (TryStrToDateTime(str_, dt)) return dt;
      ConvertError(varDate);
    }
    default: {
      double d;
      // Booleans are excluded; other numbers are taken as a day count.
      if (type_ != varBoolean && NumericValue(*this, d)) return DateTime{d};
      ConvertError(varDate);
    }
  }
}

std::string Variant::AsString(const FormatSettings& fs) const {
  switch (type_) {
    case varString: case varOleStr: return str_;
    case varBoolean: return u_.b ? fs.trueBoolStr : fs.falseBoolStr;
    case varByte: case varSmallint: case varInteger: case varInt64: return std::to_string(AsInt64());
    case varSingle: return FloatToStr(static_cast<double>(u_.f), fs);
    case varDouble: return FloatToStr(u_.d, fs);
    case varCurrency: return CurrToStr(Currency{u_.i64}, fs);
    case varDate: return DateTimeToStr(DateTime{u_.d}, fs);
    // Empty and Null raise here; VarToStr maps them to empty text.
    default: ConvertError(varString);
  }
}

DispatchPtr Variant::AsDispatch() const {
  if (type_ != varDispatch) {
    // Empty and Null give a null holder; otherwise the holder takes a new reference.
    if (type_ == varEmpty || type_ == varNull) return DispatchPtr();
    ConvertError(varDispatch);
  }
  return DispatchPtr(u_.disp);
}

std::vector<uint8_t> Variant::AsBytes() const {
  auto s = Bytes();
  return std::vector<uint8_t>(s.begin(), s.end());
}

std::span<const uint8_t> Variant::Bytes() const {
  if (type_ != (varArray | varByte)) ConvertError(static_cast<VarType>(varArray | varByte));
  return std::span<const uint8_t>(array_->bytes.data(), array_->bytes.size());
}

Variant Variant::AsType(VarType t, const FormatSettings& fs) const {
  // The same type gives a copy; Byte and Smallint check the range of the 64-bit value, so 300
  // raises for Byte.
  if (t == type_) return *this;
  switch (t) {
    case varEmpty: return Variant();
    case varNull: return Null();
    case varBoolean: return Variant(AsBoolean());
    case varByte: {
      int64_t v = AsInt64();
      if (v < 0 || v > 255) ConvertError(t);
      return Variant(static_cast<uint8_t>(v));
    }
    case varSmallint: {
      int64_t v = AsInt64();
      if (v < INT16_MIN || v > INT16_MAX) ConvertError(t);
      return Variant(static_cast<int16_t>(v));
    }
    case varInteger: return Variant(AsInteger());
    case varInt64: return Variant(AsInt64());
    case varSingle: return Variant(static_cast<float>(AsDouble()));
    case varDouble: return Variant(AsDouble());
    case varCurrency: return Variant(AsCurrency());
    case varDate: return Variant(AsDate());
    case varString: return Variant(AsString(fs));
    case varOleStr: return OleStr(AsString(fs));
    case varDispatch: return Variant(AsDispatch());
    default: ConvertError(t);
  }
}

const Variant::ArrayData& Variant::ArrayRef() const {
  // Every array accessor goes through this check; a non-array raises.
  if (!(type_ & varArray) || !array_) throw EVariantError("Variant is not an array");
  return *array_;
}

Variant::ArrayData& Variant::MutableArray() {
  ArrayRef();
  // Copy-on-write: storage shared with a copy is cloned before a change, so other variants never
  // see it. ArrayRef runs only for its check.
  if (array_.use_count() > 1) array_ = std::make_shared<ArrayData>(*array_);
  return *array_;
}

int Variant::ArrayDimCount() const { return IsArray() ? static_cast<int>(ArrayRef().bounds.size()) : 0; }

int Variant::ArrayLowBound(int dim) const {
  const auto& a = ArrayRef();
  if (dim < 1 || dim > static_cast<int>(a.bounds.size())) throw EVariantError("Variant array index out of bounds");
  return a.bounds[dim - 1].low;
}

int Variant::ArrayHighBound(int dim) const {
  const auto& a = ArrayRef();
  if (dim < 1 || dim > static_cast<int>(a.bounds.size())) throw EVariantError("Variant array index out of bounds");
  return a.bounds[dim - 1].high;
}

VarType Variant::ArrayElementType() const { return ArrayRef().elemType; }

const Variant& Variant::At(int i) const {
  const auto& a = ArrayRef();
  if (a.elemType != varVariant) throw EVariantError("Use ByteAt for byte arrays");
  return a.items[a.Offset({i})];
}

const Variant& Variant::At(int i, int j) const {
  const auto& a = ArrayRef();
  if (a.elemType != varVariant) throw EVariantError("Use ByteAt for byte arrays");
  return a.items[a.Offset({i, j})];
}

void Variant::SetAt(int i, Variant v) {
  auto& a = MutableArray();
  if (a.elemType == varByte) {
    // The value goes through AsInteger and is then cut to 8 bits: 300 is stored as 44.
    a.bytes[a.Offset({i})] = static_cast<uint8_t>(v.AsInteger());
  } else {
    a.items[a.Offset({i})] = std::move(v);
  }
}

void Variant::SetAt(int i, int j, Variant v) {
  auto& a = MutableArray();
  if (a.elemType == varByte) throw EVariantError("Byte arrays have one dimension");
  a.items[a.Offset({i, j})] = std::move(v);
}

uint8_t Variant::ByteAt(int i) const {
  const auto& a = ArrayRef();
  if (a.elemType != varByte) throw EVariantError("Not a byte array");
  return a.bytes[a.Offset({i})];
}

void Variant::Redim(int newHigh) {
  auto& a = MutableArray();
  auto& last = a.bounds.back();
  // The new high may be low - 1, emptying the last dimension.
  if (newHigh < last.low - 1) throw EVariantError("Invalid variant array bounds");
  if (a.bounds.size() == 1) {
    last.high = newHigh;
    // resize keeps the leading elements; new ones are Empty or zero bytes.
    if (a.elemType == varByte) a.bytes.resize(a.Total()); else a.items.resize(a.Total());
    return;
  }
  // Two dimensions, last index fastest: rebuild rows with the new width.
  ArrayData n = a;
  // Bounds [0..1][0..2] redimmed to 3 give a 2 by 4 array with each row's columns 0..2 copied;
  // redimmed to 1, columns 0..1 are kept.
  n.bounds.back().high = newHigh;
  n.items.assign(n.Total(), Variant());
  int keep = std::min(last.high, newHigh);
  for (int i = a.bounds[0].low; i <= a.bounds[0].high; ++i)
    for (int j = last.low; j <= keep; ++j) n.items[n.Offset({i, j})] = a.items[a.Offset({i, j})];
  a = std::move(n);
}

std::string VarToStr(const Variant& v, const FormatSettings& fs) {
  if (v.IsEmptyOrNull()) return std::string();
  return v.AsString(fs);
}

int VarCompare(const Variant& a, const Variant& b) {
  if (a.IsNull() || b.IsNull() || a.IsEmpty() || b.IsEmpty()) {
    // Ranks: Empty 0, Null 1, any value 2. Empty against Null gives -1, Null against 5 gives -1,
    // two Nulls give 0.
    int ra = a.IsEmpty() ? 0 : a.IsNull() ? 1 : 2;
    int rb = b.IsEmpty() ? 0 : b.IsNull() ? 1 : 2;
    if (ra == rb && ra < 2) return 0;
    // Null and Empty sort before any value, but only compare equal to their own kind.
    return ra < rb ? -1 : ra > rb ? 1 : 0;
  }
  if (a.IsArray() || b.IsArray()) throw EVariantError("Invalid variant operation");
  if (a.IsDispatch() || b.IsDispatch()) {
    if (a.IsDispatch() && b.IsDispatch()) {
      // Interfaces compare by pointer identity only.
      auto pa = a.AsDispatch().get(), pb = b.AsDispatch().get();
      return pa == pb ? 0 : (pa < pb ? -1 : 1);
    }
    throw EVariantError("Invalid variant operation");
  }
  if (a.IsString() && b.IsString()) {
    // Byte-wise and case-sensitive.
    int c = a.StringRef().compare(b.StringRef());
    return c < 0 ? -1 : c > 0 ? 1 : 0;
  }
  if (a.IsOrdinal() && b.IsOrdinal()) {
    // Integers compare exactly as 64-bit values, without going through double.
    int64_t x = a.AsInt64(), y = b.AsInt64();
    return x < y ? -1 : x > y ? 1 : 0;
  }
  if (a.Type() == varCurrency && b.Type() == varCurrency) {
    auto x = a.AsCurrency(), y = b.AsCurrency();
    return x < y ? -1 : y < x ? 1 : 0;
  }
  // Mixed kinds: compare numerically; a string that is not a number cannot be compared.
  double x = a.AsDouble(), y = b.AsDouble();
  // Booleans reach this step, True as -1; a string that does not convert raises in AsDouble.
  return x < y ? -1 : x > y ? 1 : 0;
}

bool operator==(const Variant& a, const Variant& b) {
  if (a.IsEmpty() || b.IsEmpty()) return a.IsEmpty() && b.IsEmpty();
  if (a.IsNull() || b.IsNull()) return a.IsNull() && b.IsNull();
  if (a.IsArray() || b.IsArray()) {
    if (a.Type() != b.Type()) return false;
    // Byte arrays compare by length and contents; their low bounds are not compared.
    if (a.ArrayElementType() == varByte) return a.Bytes().size() == b.Bytes().size() &&
                                                 std::equal(a.Bytes().begin(), a.Bytes().end(), b.Bytes().begin());
    // Variant arrays must match in dimension count and every bound, then compare element by
    // element with this operator.
    if (a.ArrayDimCount() != b.ArrayDimCount()) return false;
    for (int d = 1; d <= a.ArrayDimCount(); ++d)
      if (a.ArrayLowBound(d) != b.ArrayLowBound(d) || a.ArrayHighBound(d) != b.ArrayHighBound(d)) return false;
    if (a.ArrayDimCount() == 1) {
      for (int i = a.ArrayLowBound(1); i <= a.ArrayHighBound(1); ++i)
        if (!(a.At(i) == b.At(i))) return false;
    } else {
      for (int i = a.ArrayLowBound(1); i <= a.ArrayHighBound(1); ++i)
        for (int j = a.ArrayLowBound(2); j <= a.ArrayHighBound(2); ++j)
          if (!(a.At(i, j) == b.At(i, j))) return false;
    }
    return true;
  }
  // Two Booleans compare by value before the general rule.
  if (a.Type() == varBoolean && b.Type() == varBoolean) return a.AsBoolean() == b.AsBoolean();
  return VarCompare(a, b) == 0;
}

namespace detail {

namespace {
// spare[0..count-1] hold emptied lists ready for reuse on this thread.
constexpr size_t kPooledArgLists = 16;  // calls nest only a few deep
constexpr size_t kPooledArgCapacity = 16;  // longer lists are not kept
struct ArgListPool {
  std::vector<Variant> spare[kPooledArgLists];
  size_t count = 0;
};
// Reached without a call, as the run-time library is loaded with the program.
[[gnu::tls_model("initial-exec")]] thread_local ArgListPool argLists;
}  // namespace

// Gives a pooled list when one is spare, else a new one with room for four arguments.
std::vector<Variant> TakeArgList() {
  ArgListPool& pool = argLists;
  if (pool.count == 0) {
    std::vector<Variant> list;
    list.reserve(4);
    return list;
  }
  return std::move(pool.spare[--pool.count]);
}

void GiveArgList(std::vector<Variant>&& list) {
  ArgListPool& pool = argLists;
  // A full pool or a list grown beyond 16 elements is dropped rather than kept.
  if (pool.count == kPooledArgLists || list.capacity() > kPooledArgCapacity) return;
  list.clear();
  pool.spare[pool.count++] = std::move(list);
}

}  // namespace detail

Variant Variant::InvokeLate(int kind, std::string_view name, std::vector<Variant>& args,
                            std::vector<std::string>&& names) const {
  CallDesc desc;
  desc.kind = static_cast<DispatchKind>(kind);
  desc.name = name;
  desc.argCount = static_cast<int>(args.size());
  desc.namedArgNames = std::move(names);
  Variant result;
  // A property put passes no result slot, so the returned variant stays Empty.
  VarDispProc(kind == DISPATCH_PROPERTYPUT ? nullptr : &result, *this, desc, args);
  return result;
}

namespace {
// Argument lists of positional calls, one per depth of nesting (a handler's own calls
// go one deeper), each keeping its storage from call to call.
constexpr size_t kCallDepths = 8;
struct PositionalLists {
  std::vector<Variant> lists[kCallDepths];
  size_t depth = 0;
};
[[gnu::tls_model("initial-exec")]] thread_local PositionalLists positionalLists;

// Gives a depth's list back emptied, also when the call fails.
class ListInUse {
 public:
  // Takes the list of the current depth and raises the depth, so a nested call made while this one
  // runs uses the next list.
  explicit ListInUse(PositionalLists& p) : p_(p), list_(p.lists[p.depth++]) {}
  ~ListInUse() {
    list_.clear();
    // Storage grown beyond the pooled capacity is freed rather than kept.
    if (list_.capacity() > detail::kPooledArgCapacity) std::vector<Variant>().swap(list_);
    --p_.depth;
  }
  ListInUse(const ListInUse&) = delete;
  ListInUse& operator=(const ListInUse&) = delete;
  std::vector<Variant>& list() { return list_; }

 private:
  PositionalLists& p_;
  std::vector<Variant>& list_;
};
}  // namespace

Variant Variant::InvokeLate(int kind, std::string_view name, Variant* args, size_t n) const {
  CallDesc desc;
  desc.kind = static_cast<DispatchKind>(kind);
  desc.name = name;
  desc.argCount = static_cast<int>(n);
  Variant result;
  Variant* out = kind == DISPATCH_PROPERTYPUT ? nullptr : &result;
  // With no arguments no list is taken from the pool.
  if (n == 0) {
    std::vector<Variant> none;
    VarDispProc(out, *this, desc, none);
    return result;
  }
  PositionalLists& pool = positionalLists;
  // Beyond eight nested calls each call builds its own list, moving the arguments in.
  if (pool.depth == kCallDepths) [[unlikely]] {
    std::vector<Variant> list(std::make_move_iterator(args), std::make_move_iterator(args + n));
    VarDispProc(out, *this, desc, list);
    return result;
  }
  ListInUse use(pool);
  std::vector<Variant>& list = use.list();
  // The arguments are moved out of the caller's array, leaving those entries Empty.
  for (size_t i = 0; i < n; ++i) list.push_back(std::move(args[i]));
  VarDispProc(out, *this, desc, list);
  return result;
}

}  // namespace rtl
