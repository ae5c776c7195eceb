// TReader: binary forms to component trees, with reference fix-ups, Loaded, and
// clean failure.
#include "ui/streaming/reader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <unordered_set>

#include "ui/core/class_registry.h"
#include "ui/core/property_access.h"
#include "ui/core/value_text.h"

namespace ui {

namespace {

// An EReadError that already names the property being read, so that enclosing
// properties (collection items) do not wrap it again.
class EPropertyReadError : public rtl::EReadError {
 public:
  using rtl::EReadError::EReadError;
  // The class name reported is that of a plain EReadError, so callers see no separate error class.
  const char* ClassName() const override { return "EReadError"; }
};

// Limit on active nesting scopes across ReadComponent, ReadCollection and SkipValue, which bounds
// recursion on deeply nested or hostile input.
constexpr int kMaxNesting = 200;

bool IsIntegerTag(uint8_t t) { return t == vaInt8 || t == vaInt16 || t == vaInt32 || t == vaInt64; }

// Splits a dotted property path: "Font.Name" gives {"Font", "Name"}. An empty path gives {""}, and
// a doubled dot yields an empty part, which no property lookup will match.
std::vector<std::string> SplitPath(const std::string& path) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t dot = path.find('.', start);
    parts.push_back(path.substr(start, dot - start));
    if (dot == std::string::npos) return parts;
    start = dot + 1;
  }
}

}  // namespace

// All bytes from the current position to the end are copied into buffer_ and parsed from there.
// in_ starts on an empty span and is pointed at buffer_ only once buffer_ is filled. streamStart_
// lets ReadRootComponent put the stream just after the form.
TReader::TReader(rtl::TStream& stream) : stream_(&stream), in_(std::span<const uint8_t>()) {
  streamStart_ = stream.Position();
  int64_t size = stream.Size() - streamStart_;
  buffer_.resize(static_cast<size_t>(std::max<int64_t>(size, 0)));
  if (!buffer_.empty()) stream.ReadBuffer(buffer_.data(), static_cast<int64_t>(buffer_.size()));
  in_ = TFormBinaryReader(buffer_);
}

// Reads from owned bytes with no stream; ReadRootComponent then leaves no stream position to
// update.
TReader::TReader(std::vector<uint8_t> data) : buffer_(std::move(data)), in_(std::span<const uint8_t>()) {
  in_ = TFormBinaryReader(buffer_);
}

TReader::~TReader() = default;

// The check comes before NestingScope increments depth_. Entering at depth 199 is allowed and
// reaches 200, so at most 200 scopes are active at once.
void TReader::EnterNesting() {
  if (depth_ >= kMaxNesting) throw rtl::EReadError("Form nesting too deep");
}

namespace {
// Restores depth_ on every exit, including exceptions, so a failed nested read does not shrink the
// limit for later reads.
struct NestingScope {
  int& depth;
  explicit NestingScope(int& d) : depth(d) { ++depth; }
  ~NestingScope() { --depth; }
};
}  // namespace

// A root passed by the caller is read into. A null root is created from the stored class name and
// owned by the caller on success. On any failure, everything created during this read is deleted
// before the exception is rethrown.
TComponent* TReader::ReadRootComponent(TComponent* root) {
  in_.ReadSignature();
  bool createdRoot = false;
  try {
    uint8_t b = in_.PeekByte();
    // A byte whose high nibble is 0xF is a flags prefix; its low nibble holds the ff flags. For
    // the root only the child position matters, and its value is read and discarded.
    if ((b & 0xF0) == 0xF0) {
      in_.ReadByte();
      if (b & ffChildPos) in_.ReadIntegerPayload(in_.ReadByte());
    }
    std::string className = in_.ReadShortString();
    std::string name = in_.ReadShortString();
    if (!root) {
      const TClassInfo* cls = GetClass(className);
      if (!cls) throw rtl::EReadError("Class " + className + " not found");
      if (!cls->IsComponentClass() || !cls->CanCreate()) throw rtl::EReadError("Class " + className + " cannot be created");
      root = cls->CreateComponent(nullptr);
      createdRoot = true;
    }
    root_ = root;
    owner_ = root;
    parent_ = root;
    // Both states stay set while properties and children are read. csReading is cleared once
    // ReadData is done, and csLoading is left to the Loaded phase.
    root->SetStreamingState(csLoading, true);
    root->SetStreamingState(csReading, true);
    // loaded_ lists components in the order they were first reached, root first, which is the
    // order Loaded is called in.
    loaded_.push_back(root);
    if (name != root->Name()) {
      try {
        root->SetName(name);
      } catch (const rtl::Exception& e) {
        throw rtl::EReadError("Error reading " + name + ": " + e.Message());
      }
    }
    // Fix-ups run only after the whole tree is read, so a reference may name a component that
    // appears later in the form. OnBeforeLoaded then sees the root with every reference set,
    // before any Loaded runs.
    ReadData(root);
    root->SetStreamingState(csReading, false);
    ResolveFixups();
    if (OnBeforeLoaded) OnBeforeLoaded(root);
    for (TComponent* c : loaded_) c->Loaded();
  } catch (...) {
    // The set is built before the deletions so that loaded_ entries can be matched by pointer
    // without touching freed components.
    std::unordered_set<TComponent*> gone(created_.begin(), created_.end());
    // Deletion runs in reverse creation order, so components made later, such as children, go
    // before the ones made earlier.
    for (auto it = created_.rbegin(); it != created_.rend(); ++it) delete *it;
    created_.clear();
    // A root the reader created is deleted outright. A caller's root survives, so its streaming
    // states and those of surviving reused components are cleared instead.
    if (createdRoot) {
      delete root;
    } else {
      for (TComponent* c : loaded_) {
        if (gone.count(c)) continue;
        c->SetStreamingState(csReading, false);
        c->SetStreamingState(csLoading, false);
      }
    }
    loaded_.clear();
    fixups_.clear();
    throw;
  }
  // The stream is positioned after the bytes the form used, not at the end of the data copied into
  // buffer_.
  if (stream_) stream_->SetPosition(streamStart_ + static_cast<int64_t>(in_.Position()));
  created_.clear();
  loaded_.clear();
  return root;
}

TComponent* TReader::ReadComponent(TComponent* parentComponent) {
  EnterNesting();
  NestingScope scope(depth_);
  uint8_t flags = 0;
  uint8_t b = in_.PeekByte();
  if ((b & 0xF0) == 0xF0) {
    in_.ReadByte();
    flags = b & 0x0F;
    if (flags & ffChildPos) in_.ReadIntegerPayload(in_.ReadByte());
  }
  std::string className = in_.ReadShortString();
  std::string name = in_.ReadShortString();
  // Children are owned by what GetChildOwner returns, falling back to the root, and parented by
  // what GetChildParent returns, falling back to the component being read.
  TComponent* owner = parentComponent->GetChildOwner();
  if (!owner) owner = root_;
  TComponent* parent = parentComponent->GetChildParent();
  if (!parent) parent = parentComponent;

  TComponent* c = nullptr;
  TComponent* existing = name.empty() ? nullptr : owner->FindComponent(name);
  // A component the owner already has under this name and class (names compared with SameText) is
  // read into rather than created. A flagged inherited component must exist this way.
  if (existing && SameText(existing->GetClassInfo().Name(), className)) {
    c = existing;  // made by the owner's constructor: read into it
  } else if (flags & ffInherited) {
    throw rtl::EReadError("Ancestor for '" + name + "' not found");
  } else {
    const TClassInfo* cls = GetClass(className);
    if (!cls) throw rtl::EReadError("Class " + className + " not found");
    if (!cls->IsComponentClass() || !cls->CanCreate()) throw rtl::EReadError("Class " + className + " cannot be created");
    c = cls->CreateComponent(owner);
    // The new component is recorded before SetName, so a rejected name still has it deleted by
    // ReadRootComponent's rollback.
    created_.push_back(c);
    try {
      c->SetName(name);
    } catch (const rtl::Exception& e) {
      throw rtl::EReadError("Error reading " + name + ": " + e.Message());
    }
  }
  c->SetStreamingState(csLoading, true);
  c->SetStreamingState(csReading, true);
  if (flags & ffInline) c->SetStreamingState(csInline, true);
  // A reused component may already be listed, and the check keeps Loaded to one call per
  // component.
  if (std::find(loaded_.begin(), loaded_.end(), c) == loaded_.end()) loaded_.push_back(c);
  if (c->HasParent()) {
    try {
      c->SetParentComponent(parent);
    } catch (const rtl::Exception& e) {
      throw rtl::EReadError("Error reading " + name + ": " + e.Message());
    }
  }
  // owner_ and parent_ hold the context for this component's nested reads and are restored once
  // its data is read.
  TComponent* savedOwner = owner_;
  TComponent* savedParent = parent_;
  owner_ = owner;
  parent_ = parent;
  ReadData(c);
  owner_ = savedOwner;
  parent_ = savedParent;
  c->SetStreamingState(csReading, false);
  return c;
}

// Properties come first and end at a vaNull, then child components follow and end at a second
// vaNull. Unnamed components are identified by class name in error paths.
void TReader::ReadData(TComponent* instance) {
  std::string where = instance->Name().empty() ? instance->GetClassInfo().Name() : instance->Name();
  while (!EndOfList()) ReadProperty(*instance, where);
  ReadListEnd();
  while (!EndOfList()) ReadComponent(instance);
  ReadListEnd();
}

// Every part of a dotted path except the last must be a Class property holding an object. The last
// part is tried as a TStrings' Strings, then as a published property, then as a defined property
// from DefineProperties.
void TReader::ReadProperty(rtl::TObject& instance, const std::string& owningWhere) {
  std::string path = in_.ReadShortString();
  std::string where = owningWhere + "." + path;
  std::string savedWhere = currentWhere_;
  currentWhere_ = where;
  try {
    std::vector<std::string> parts = SplitPath(path);
    rtl::TObject* obj = &instance;
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
      const TClassInfo* info = ClassInfoOf(obj);
      const TPropInfo* prop = info ? info->FindProperty(parts[i]) : nullptr;
      if (!prop) throw rtl::EReadError("Property " + parts[i] + " does not exist");
      if (prop->kind != TPropKind::Class) throw rtl::EReadError("Property " + parts[i] + " has no nested properties");
      obj = prop->getObject(*obj);
      if (!obj) throw rtl::EReadError("Property " + parts[i] + " holds no object");
    }
    const std::string& last = parts.back();
    if (auto* strings = dynamic_cast<rtl::TStrings*>(obj); strings && SameText(last, "Strings")) {
      ReadStrings(*strings);
    } else if (const TPropInfo* prop = ClassInfoOf(obj) ? ClassInfoOf(obj)->FindProperty(last) : nullptr) {
      ReadPropValue(*obj, *prop, where);
    } else {
      bool handled = false;
      // pendingName_ and pendingHandled_ are saved and restored around DefineProperties, because a
      // defined property's reader can itself read nested properties through this method.
      if (IPublished* pub = PublishedOf(obj)) {
        std::string savedName = pendingName_;
        bool savedHandled = pendingHandled_;
        pendingName_ = last;
        pendingHandled_ = false;
        try {
          pub->DefineProperties(*this);
        } catch (...) {
          pendingName_ = savedName;
          pendingHandled_ = savedHandled;
          throw;
        }
        handled = pendingHandled_;
        pendingName_ = savedName;
        pendingHandled_ = savedHandled;
      }
      if (!handled) {
        std::string message = "Property " + last + " does not exist";
        // An OnError handler returning true skips the unknown property's value and reading
        // continues; otherwise the error is raised.
        if (OnError && OnError("Error reading " + where + ": " + message)) {
          SkipValue();
        } else {
          throw rtl::EReadError(message);
        }
      }
    }
  } catch (const EPropertyReadError&) {
    currentWhere_ = savedWhere;
    throw;
  } catch (const rtl::Exception& e) {
    currentWhere_ = savedWhere;
    throw EPropertyReadError("Error reading " + where + ": " + e.Message());
  }
  currentWhere_ = savedWhere;
}

void TReader::ReadPropValue(rtl::TObject& holder, const TPropInfo& p, const std::string& where) {
  auto set = [&](const rtl::Variant& v) {
    if (!p.setValue) throw rtl::EReadError("Property " + p.name + " is read-only");
    p.setValue(holder, v);
  };
  switch (p.kind) {
    case TPropKind::Integer:
      // An integer property may be stored as an identifier, which is translated through its
      // identMap. A missing map or an unknown name is an error.
      if (NextValue() == vaIdent) {
        std::string ident = ReadIdent();
        auto value = p.identMap ? p.identMap->ValueOf(ident) : std::nullopt;
        if (!value) throw rtl::EReadError("Invalid property value " + ident);
        set(rtl::Variant(*value));
      } else {
        set(rtl::Variant(ReadInt64()));
      }
      return;
    case TPropKind::Boolean: set(rtl::Variant(ReadBoolean())); return;
    case TPropKind::Enumeration: {
      std::string ident = ReadIdent();
      int ord = p.enumInfo->Ordinal(ident);
      if (ord < 0) throw rtl::EReadError(ident + " is not a member of " + p.enumInfo->TypeName());
      set(rtl::Variant(static_cast<int32_t>(ord)));
      return;
    }
    case TPropKind::Set: {
      // Set members are short strings ending in an empty one, and each member's ordinal sets one
      // bit. If btFirst and btNext had ordinals 0 and 2, the value would be 5. Ordinals of 64 or
      // more cannot fit and are rejected.
      uint8_t t = ReadValue();
      if (t != vaSet) WrongValue("Set", t);
      uint64_t bits = 0;
      for (;;) {
        std::string member = in_.ReadShortString();
        if (member.empty()) break;
        int ord = p.enumInfo->Ordinal(member);
        if (ord < 0 || ord >= 64) throw rtl::EReadError(member + " is not a member of " + p.enumInfo->TypeName());
        bits |= uint64_t{1} << ord;
      }
      set(rtl::Variant(static_cast<int64_t>(bits)));
      return;
    }
    case TPropKind::String: set(rtl::Variant(ReadString())); return;
    case TPropKind::Char: set(rtl::Variant(std::string(1, ReadChar()))); return;
    case TPropKind::Float:
      switch (p.floatType) {
        case TFloatType::Extended: set(rtl::Variant(ReadFloat())); return;
        case TFloatType::Single: set(rtl::Variant(static_cast<float>(ReadFloat()))); return;
        case TFloatType::Currency: set(rtl::Variant(ReadCurrency())); return;
        case TFloatType::Date: set(rtl::Variant(ReadDate())); return;
      }
      return;
    // The object a Class property holds is filled in place. A collection is accepted only with
    // vaCollection and a TStrings only with vaList, while vaNil is consumed and leaves the object
    // as it is.
    case TPropKind::Class: {
      rtl::TObject* o = p.getObject(holder);
      uint8_t t = NextValue();
      if (auto* coll = dynamic_cast<rtl::TCollection*>(o); coll && t == vaCollection) {
        ReadCollection(*coll);
      } else if (auto* strings = dynamic_cast<rtl::TStrings*>(o); strings && t == vaList) {
        ReadStrings(*strings);
      } else if (t == vaNil) {
        ReadValue();
      } else {
        WrongValue(dynamic_cast<rtl::TCollection*>(o) ? "Collection" : "Nested properties", t);
      }
      return;
    }
    // A nil reference is set at once. A named reference becomes a fix-up carrying its error path,
    // because the target may not have been read yet.
    case TPropKind::Component: {
      uint8_t t = ReadValue();
      if (!p.setObject) throw rtl::EReadError("Property " + p.name + " is read-only");
      if (t == vaNil) {
        p.setObject(holder, nullptr);
      } else if (t == vaIdent) {
        fixups_.push_back(Fixup{&holder, &p, in_.ReadShortString(), where});
      } else {
        WrongValue("Component reference", t);
      }
      return;
    }
    case TPropKind::Event: ReadEvent(holder, p); return;
    case TPropKind::Variant: throw rtl::EReadError("Property " + p.name + " cannot be read from a form");
  }
}

// vaNil binds an empty handler. With ignoreHandlers_ the name is kept with no bound method.
// Otherwise the method must be found in the root's class with the event's exact signature.
void TReader::ReadEvent(rtl::TObject& holder, const TPropInfo& p) {
  uint8_t t = ReadValue();
  if (t == vaNil) {
    p.bindHandler(holder, "", std::any());
    return;
  }
  if (t != vaIdent) WrongValue("Method name", t);
  std::string method = in_.ReadShortString();
  if (ignoreHandlers_) {
    p.bindHandler(holder, method, std::any());
    return;
  }
  const TClassInfo& rootClass = root_->GetClassInfo();
  const TMethodInfo* m = rootClass.FindMethod(method);
  if (!m) throw rtl::EReadError("Method " + method + " not found in " + rootClass.Name());
  if (m->signature != p.eventSignature) throw rtl::EReadError("Method " + method + " does not fit event " + p.name);
  p.bindHandler(holder, m->name, m->bind(*root_));
}

// Each name is looked up from the root by FindComponentByPath. The path recorded when the
// reference was read is used in messages, since currentWhere_ has moved on by now.
void TReader::ResolveFixups() {
  for (const Fixup& f : fixups_) {
    TComponent* c = FindComponentByPath(root_, f.name);
    if (!c) throw rtl::EReadError("Error reading " + f.where + ": Component " + f.name + " not found");
    try {
      f.prop->setObject(*f.object, c);
    } catch (const rtl::Exception& e) {
      throw rtl::EReadError("Error reading " + f.where + ": " + e.Message());
    }
  }
  fixups_.clear();
}

// Runs before a collection is cleared and refilled, so no pending fix-up is left pointing at an
// item that the clear removes.
void TReader::DropFixupsOf(const rtl::TCollection& collection) {
  std::unordered_set<const rtl::TObject*> items;
  for (int i = 0; i < collection.Count(); ++i) items.insert(collection.GetItem(i));
  std::erase_if(fixups_, [&](const Fixup& f) { return items.count(f.object) != 0; });
}

void TReader::WrongValue(const char* expected, uint8_t found) const {
  throw rtl::EReadError(std::string(expected) + " expected but " + ValueTypeName(found) + " found");
}

TValueType TReader::NextValue() { return static_cast<TValueType>(in_.PeekByte()); }

// Tags beyond kLastValueType are rejected here. NextValue only peeks and checks nothing.
TValueType TReader::ReadValue() {
  uint8_t t = in_.ReadByte();
  if (t > kLastValueType) throw rtl::EReadError("Invalid value type " + std::to_string(t));
  return static_cast<TValueType>(t);
}

bool TReader::EndOfList() { return in_.PeekByte() == vaNull; }

void TReader::ReadListBegin() {
  uint8_t t = ReadValue();
  if (t != vaList) WrongValue("List", t);
}

void TReader::ReadListEnd() {
  uint8_t t = ReadValue();
  if (t != vaNull) WrongValue("End of list", t);
}

int64_t TReader::ReadInt64() { return in_.ReadIntegerPayload(ReadValue()); }

// Values outside the 32-bit range are rejected rather than truncated; for example, 2147483648
// stored as vaInt64 fails.
int32_t TReader::ReadInteger() {
  int64_t v = ReadInt64();
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
    throw rtl::EReadError("Integer value " + std::to_string(v) + " out of range");
  }
  return static_cast<int32_t>(v);
}

bool TReader::ReadBoolean() {
  uint8_t t = ReadValue();
  if (t != vaTrue && t != vaFalse) WrongValue("Boolean", t);
  return t == vaTrue;
}

std::string TReader::ReadRawString() {
  uint8_t t = ReadValue();
  switch (t) {
    case vaString: return in_.ReadShortString();
    case vaLString:
    case vaUTF8String: return in_.ReadLongString();
    case vaWString: return in_.ReadWideString();
    default: WrongValue("String", t);
  }
}

// Only decoded strings go through ToValidUtf8. ReadChar uses the raw bytes, so a one-byte
// character stays one byte.
std::string TReader::ReadString() { return ToValidUtf8(ReadRawString()); }

char TReader::ReadChar() {
  // A character is one byte, stored as a one-byte string.
  std::string s = ReadRawString();
  if (s.size() != 1) throw rtl::EReadError("Character expected but string of " + std::to_string(s.size()) + " bytes found");
  return s[0];
}

// Any numeric tag is accepted. Integers are converted, currency is unscaled (a stored 12345
// becomes 1.2345), and the identifier NaN, in any case, gives a quiet NaN.
double TReader::ReadFloat() {
  uint8_t t = ReadValue();
  switch (t) {
    case vaExtended: {
      uint8_t ext[10];
      in_.ReadBytes(ext, 10);
      return ExtendedToDouble(ext);
    }
    case vaSingle: {
      uint32_t bits = in_.ReadUInt32();
      float f;
      std::memcpy(&f, &bits, 4);
      return f;
    }
    case vaDate: {
      int64_t bits = in_.ReadInt64();
      double d;
      std::memcpy(&d, &bits, 8);
      return d;
    }
    case vaCurrency: return static_cast<double>(in_.ReadInt64()) / 10000.0;
    case vaIdent: {
      std::string ident = in_.ReadShortString();
      if (SameText(ident, "NaN")) return std::numeric_limits<double>::quiet_NaN();
      throw rtl::EReadError("Float expected but identifier " + ident + " found");
    }
    default:
      if (IsIntegerTag(t)) return static_cast<double>(in_.ReadIntegerPayload(t));
      WrongValue("Float", t);
  }
}

float TReader::ReadSingle() { return static_cast<float>(ReadFloat()); }

// Currency is kept exact when possible: vaCurrency is taken as already scaled, and an integer is
// scaled by 10000 (5 becomes 50000) after a check that the product fits in int64.
rtl::Currency TReader::ReadCurrency() {
  if (NextValue() == vaCurrency) {
    ReadValue();
    return rtl::Currency::FromScaled(in_.ReadInt64());
  }
  if (IsIntegerTag(NextValue())) {
    int64_t v = ReadInt64();
    if (v > std::numeric_limits<int64_t>::max() / 10000 || v < std::numeric_limits<int64_t>::min() / 10000) {
      throw rtl::EReadError("Currency value out of range");
    }
    return rtl::Currency::FromScaled(v * 10000);
  }
  double d = ReadFloat();
  // 9.2e14 lies just under the int64 maximum divided by 10000. Written as a negated comparison, it
  // also rejects NaN.
  if (!(std::fabs(d) < 9.2e14)) throw rtl::EReadError("Currency value out of range");
  return rtl::Currency::FromDouble(d);
}

rtl::DateTime TReader::ReadDate() { return rtl::DateTime{ReadFloat()}; }

// The False, True and nil tags are returned as identifier spellings, so enumerations and ident
// maps can receive them.
std::string TReader::ReadIdent() {
  uint8_t t = ReadValue();
  switch (t) {
    case vaIdent: return in_.ReadShortString();
    case vaFalse: return "False";
    case vaTrue: return "True";
    case vaNil: return "nil";
    default: WrongValue("Identifier", t);
  }
}

// A 32-bit length is followed by that many bytes, which are copied out of the buffer.
std::vector<uint8_t> TReader::ReadBinary() {
  uint8_t t = ReadValue();
  if (t != vaBinary) WrongValue("Binary data", t);
  auto bytes = in_.ReadSpan(in_.ReadUInt32());
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// Consumes one value of any type without interpreting it. Lists and collections recurse through
// SkipValue, and each level counts toward the nesting limit.
void TReader::SkipValue() {
  EnterNesting();
  NestingScope scope(depth_);
  uint8_t t = ReadValue();
  switch (t) {
    case vaNull:
    case vaFalse:
    case vaTrue:
    case vaNil: return;
    case vaList:
      while (!EndOfList()) SkipValue();
      ReadListEnd();
      return;
    case vaInt8:
    case vaInt16:
    case vaInt32:
    case vaInt64: in_.ReadIntegerPayload(t); return;
    case vaExtended: in_.ReadSpan(10); return;
    case vaString:
    case vaIdent: in_.ReadShortString(); return;
    case vaLString:
    case vaUTF8String:
    case vaBinary: in_.ReadSpan(in_.ReadUInt32()); return;
    case vaWString: in_.ReadWideString(); return;
    case vaSet:
      while (!in_.ReadShortString().empty()) {
      }
      return;
    case vaCollection:
      while (!EndOfList()) {
        // Each collection item is an optional integer order followed by a list of name and value
        // pairs.
        if (IsIntegerTag(NextValue())) ReadInt64();
        ReadListBegin();
        while (!EndOfList()) {
          in_.ReadShortString();
          SkipValue();
        }
        ReadListEnd();
      }
      ReadListEnd();
      return;
    case vaSingle: in_.ReadSpan(4); return;
    case vaCurrency:
    case vaDate: in_.ReadSpan(8); return;
    default: return;
  }
}

// currentWhere_ is the collection property's path set by ReadProperty, and each item extends it
// with its index, as in "DAOData1.Items[0]". EndUpdate runs from a destructor, so it is paired
// with BeginUpdate even when an item fails.
void TReader::ReadCollection(rtl::TCollection& collection) {
  EnterNesting();
  NestingScope scope(depth_);
  uint8_t t = ReadValue();
  if (t != vaCollection) WrongValue("Collection", t);
  std::string where = currentWhere_;
  DropFixupsOf(collection);
  collection.BeginUpdate();
  struct EndUpdate {
    rtl::TCollection& c;
    ~EndUpdate() { c.EndUpdate(); }
  } endUpdate{collection};
  collection.Clear();
  while (!EndOfList()) {
    // The order value is read and discarded; items are added in stream order.
    if (IsIntegerTag(NextValue())) ReadInt64();  // the item's order: items are read in stream order
    ReadListBegin();
    rtl::TCollectionItem* item = collection.Add();
    std::string itemWhere = where + "[" + std::to_string(collection.Count() - 1) + "]";
    while (!EndOfList()) ReadProperty(*item, itemWhere);
    ReadListEnd();
  }
  ReadListEnd();
}

// Existing strings are replaced, and each entry is decoded by ReadString. EndUpdate is paired
// through a destructor as in ReadCollection.
void TReader::ReadStrings(rtl::TStrings& strings) {
  ReadListBegin();
  strings.BeginUpdate();
  struct EndUpdate {
    rtl::TStrings& s;
    ~EndUpdate() { s.EndUpdate(); }
  } endUpdate{strings};
  strings.Clear();
  while (!EndOfList()) strings.Add(ReadString());
  ReadListEnd();
}

// Only the first definition whose name matches the pending property (compared with SameText) reads
// it, and later matches are ignored. The writer procedure is not used when reading.
void TReader::DefineProperty(const std::string& name, const TReaderProc& readData, const TWriterProc&, bool) {
  if (pendingHandled_ || pendingName_.empty() || !readData || !SameText(name, pendingName_)) return;
  pendingHandled_ = true;
  readData(*this);
}

// The binary value is copied into a memory stream rewound to 0, so readData reads it from the
// start.
void TReader::DefineBinaryProperty(const std::string& name, const TStreamProc& readData, const TStreamProc&, bool) {
  if (pendingHandled_ || pendingName_.empty() || !readData || !SameText(name, pendingName_)) return;
  pendingHandled_ = true;
  std::vector<uint8_t> bytes = ReadBinary();
  rtl::TMemoryStream data;
  if (!bytes.empty()) data.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
  data.SetPosition(0);
  readData(data);
}

}  // namespace ui
