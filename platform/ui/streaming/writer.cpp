// TWriter: component trees to binary forms.
#include "ui/streaming/writer.h"

#include <algorithm>
#include <typeinfo>

#include "ui/core/class_info.h"

namespace ui {

// The stream is held by reference and receives bytes only in FlushBuffer, so it must outlive the
// writer.
TWriter::TWriter(rtl::TStream& stream) : stream_(stream) {}

// Whatever is still buffered is dropped: after a failure the stream gets no half form.
TWriter::~TWriter() = default;

// Hands every byte gathered in out_ to the stream in one WriteBuffer call, then clears the buffer
// so the next flush does not write them again; an empty buffer writes nothing.
void TWriter::FlushBuffer() {
  auto& data = out_.Data();
  if (data.empty()) return;
  stream_.WriteBuffer(data.data(), static_cast<int64_t>(data.size()));
  data.clear();
}

void TWriter::WriteSignature() { out_.WriteSignature(); }

// root_ is set before anything is written because ReferenceName and GetChildren judge every
// component against it; the single flush at the end means a throw anywhere in the tree leaves the
// stream untouched.
void TWriter::WriteRootComponent(TComponent* root) {
  root_ = root;
  WriteSignature();
  WriteComponent(root);
  FlushBuffer();
}

void TWriter::WriteComponent(TComponent* component) {
  // Called on its own, the first component written becomes the root for reference names.
  if (!root_) root_ = component;
  const TClassInfo& info = component->GetClassInfo();
  // The header names info.Name(), so a subclass that only inherits its base's table would be
  // stored under the base class's name; such components are refused instead.
  if (info.Type() != typeid(*component)) {
    throw rtl::EWriteError("Cannot store a component of a class without its own property table (" +
                           component->Name() + " is stored as " + info.Name() + ")");
  }
  // Clears csWriting again when this scope ends, including when a nested write throws.
  struct WritingFlag {
    TComponent* c;
    explicit WritingFlag(TComponent* comp) : c(comp) { c->SetStreamingState(csWriting, true); }
    ~WritingFlag() { c->SetStreamingState(csWriting, false); }
  } writing(component);
  // Only the inline flag is written as a prefix; no inherited flag or child position is ever
  // emitted here.
  if (component->ComponentState().Contains(csInline)) out_.WriteByte(0xF0 | ffInline);
  out_.WriteClassName(info.Name());
  out_.WriteShortString(component->Name());
  WritePropertiesWithPrefix(*component, "");
  // Ends the property list; the second vaNull after the children ends the child list.
  out_.WriteTag(vaNull);
  component->GetChildren(
      [this](TComponent* child) {
        // Transient children are left out together with their whole subtree, since the recursion
        // never reaches them.
        if (!child->ComponentStyle().Contains(csTransient)) WriteComponent(child);
      },
      root_);
  out_.WriteTag(vaNull);
}

void TWriter::WriteProperties(const rtl::TObject& obj) { WritePropertiesWithPrefix(obj, ""); }

// prefix_ is the dotted path set by WritePropertiesWithPrefix, so a DefineProperty of the font of
// a label is stored as "Font.<name>".
void TWriter::WritePropName(std::string_view name) { out_.WriteShortString(std::string(prefix_) + std::string(name)); }

void TWriter::WritePropertiesWithPrefix(const rtl::TObject& obj, const std::string& prefix) {
  // Objects without a property table contribute nothing, not even their defined properties.
  const TClassInfo* info = ClassInfoOf(&obj);
  if (!info) return;
  // Nested objects that lead back to their holder would never end.
  if (std::count(prefix.begin(), prefix.end(), '.') > 32) {
    throw rtl::EWriteError("Nested properties too deep at " + prefix);
  }
  for (const TPropInfo* p : info->Properties()) {
    if (p->IsStored(obj)) WriteProperty(obj, *p, prefix);
  }
  // DefineProperties may itself write nested objects that change prefix_, so the outer value is
  // saved and put back.
  std::string saved = prefix_;
  prefix_ = prefix;
  PublishedOf(const_cast<rtl::TObject*>(&obj))->DefineProperties(*this);
  prefix_ = saved;
}

// The root, components it owns and ownerless components are referred to by bare name; others as
// "Owner.Name", e.g. "Form2.Table1". An owner without a name gives an empty string, which
// WriteProperty treats as nothing to store.
std::string TWriter::ReferenceName(const TComponent* c) const {
  if (c == root_ || c->Owner() == root_ || !c->Owner()) return c->Name();
  if (c->Owner()->Name().empty()) return {};
  return c->Owner()->Name() + "." + c->Name();
}

void TWriter::WriteProperty(const rtl::TObject& obj, const TPropInfo& p, const std::string& prefix) {
  std::string name = prefix + p.name;
  switch (p.kind) {
    case TPropKind::Class: {
      rtl::TObject* o = p.getObject(obj);
      if (!o) return;
      // String lists go under name + ".Strings" as a vaList, collections under the plain name as
      // vaCollection, and any other object with a table is flattened into dotted properties such
      // as "Font.Name"; empty lists and collections are not stored at all.
      if (auto* strings = dynamic_cast<rtl::TStrings*>(o)) {
        if (strings->Count() == 0) return;
        out_.WriteShortString(name + ".Strings");
        WriteStrings(*strings);
      } else if (auto* coll = dynamic_cast<rtl::TCollection*>(o)) {
        if (coll->Count() == 0) return;
        out_.WriteShortString(name);
        WriteCollection(*coll);
      } else if (ClassInfoOf(o)) {
        WritePropertiesWithPrefix(*o, name + ".");
      }
      return;
    }
    case TPropKind::Component: {
      auto* c = dynamic_cast<TComponent*>(p.getObject(obj));
      // A read-only reference could not be assigned when read back, so it is skipped.
      if (!c || !p.IsWritable()) return;
      std::string ref = ReferenceName(c);
      if (ref.empty()) return;  // an unnamed component cannot be found again by name
      out_.WriteShortString(name);
      out_.WriteIdent(ref);
      return;
    }
    case TPropKind::Event: {
      std::string handler = p.getHandlerName(obj);
      if (handler.empty()) return;
      out_.WriteShortString(name);
      out_.WriteIdent(handler);
      return;
    }
    default: break;
  }
  // Scalars: read-only ones cannot be read back, defaults need not be; a variant
  // (an automation object, Null) has no stored form.
  if (!p.IsWritable() || p.IsDefault(obj) || p.kind == TPropKind::Variant) return;
  rtl::Variant v = p.getValue(obj);
  out_.WriteShortString(name);
  switch (p.kind) {
    case TPropKind::Integer: {
      int64_t i = v.AsInt64();
      // An integer that identMap knows by name is stored as that identifier; any other value is
      // stored with the smallest integer tag.
      const std::string* ident = p.identMap ? p.identMap->NameOf(i) : nullptr;
      if (ident) {
        out_.WriteIdent(*ident);
      } else {
        out_.WriteInteger(i);
      }
      break;
    }
    case TPropKind::Boolean: out_.WriteTag(v.AsBoolean() ? vaTrue : vaFalse); break;
    case TPropKind::Enumeration: {
      int ord = v.AsInteger();
      const std::string& member = p.enumInfo->Name(ord);
      // An ordinal with no member name (outside the enumeration) cannot be stored as an identifier
      // and fails the write.
      if (member.empty()) throw rtl::EWriteError("Invalid value " + std::to_string(ord) + " of property " + name);
      out_.WriteIdent(member);
      break;
    }
    case TPropKind::Set: {
      // Each set bit writes its member name, bit i naming member i: bits 0b101 write members 0 and
      // 2; bits past the member count or 64 are ignored, and the 0 byte is the empty short string
      // ending the set.
      auto bits = static_cast<uint64_t>(v.AsInt64());
      out_.WriteTag(vaSet);
      for (int i = 0; i < p.enumInfo->Count() && i < 64; ++i) {
        if (bits & (uint64_t{1} << i)) out_.WriteShortString(p.enumInfo->Name(i));
      }
      out_.WriteByte(0);
      break;
    }
    case TPropKind::String: out_.WriteString(v.AsString()); break;
    // An empty string is stored as the character 0.
    case TPropKind::Char: WriteChar(v.AsString().empty() ? '\0' : v.AsString()[0]); break;
    case TPropKind::Float:
      switch (p.floatType) {
        case TFloatType::Extended: out_.WriteExtended(v.AsDouble()); break;
        case TFloatType::Single: out_.WriteSingle(static_cast<float>(v.AsDouble())); break;
        case TFloatType::Currency: out_.WriteCurrency(v.AsCurrency().scaled); break;
        case TFloatType::Date: out_.WriteDate(v.AsDate().value); break;
      }
      break;
    default: break;
  }
}

void TWriter::WriteListBegin() { out_.WriteTag(vaList); }
void TWriter::WriteListEnd() { out_.WriteTag(vaNull); }
void TWriter::WriteInteger(int64_t value) { out_.WriteInteger(value); }
void TWriter::WriteBoolean(bool value) { out_.WriteTag(value ? vaTrue : vaFalse); }
void TWriter::WriteString(std::string_view value) { out_.WriteString(value); }
void TWriter::WriteFloat(double value) { out_.WriteExtended(value); }
void TWriter::WriteSingle(float value) { out_.WriteSingle(value); }
void TWriter::WriteCurrency(rtl::Currency value) { out_.WriteCurrency(value.scaled); }
void TWriter::WriteDate(rtl::DateTime value) { out_.WriteDate(value.value); }
void TWriter::WriteIdent(std::string_view ident) { out_.WriteIdent(ident); }
void TWriter::WriteBinary(std::span<const uint8_t> bytes) { out_.WriteBinary(bytes); }
void TWriter::WriteNil() { out_.WriteTag(vaNil); }

void TWriter::WriteChar(char value) {
  // One byte, as a short string: that is how the format stores characters.
  out_.WriteTag(vaString);
  out_.WriteByte(1);
  out_.WriteByte(static_cast<uint8_t>(value));
}

void TWriter::WriteStrings(const rtl::TStrings& strings) {
  WriteListBegin();
  for (int i = 0; i < strings.Count(); ++i) WriteString(strings.Get(i));
  WriteListEnd();
}

// prefix_ is cleared because item properties belong to the item, not to the holder's dotted path.
// Each item is written as vaList, properties, vaNull without the optional order integer, and a
// last vaNull ends the collection.
void TWriter::WriteCollection(const rtl::TCollection& collection) {
  out_.WriteTag(vaCollection);
  std::string saved = prefix_;
  prefix_.clear();
  for (int i = 0; i < collection.Count(); ++i) {
    WriteListBegin();
    WritePropertiesWithPrefix(*collection.GetItem(i), "");
    WriteListEnd();
  }
  prefix_ = saved;
  WriteListEnd();
}

void TWriter::DefineProperty(const std::string& name, const TReaderProc&, const TWriterProc& writeData, bool hasData) {
  // Nothing is written, not even the name, when the object has no data or no writer.
  if (!hasData || !writeData) return;
  WritePropName(name);
  writeData(*this);
}

void TWriter::DefineBinaryProperty(const std::string& name, const TStreamProc&, const TStreamProc& writeData,
                                   bool hasData) {
  if (!hasData || !writeData) return;
  // The data goes to a memory stream first so its length is known for the vaBinary header; the
  // name is written only after writeData returns, so a throw there leaves no half property.
  rtl::TMemoryStream data;
  writeData(data);
  WritePropName(name);
  out_.WriteBinary(std::span<const uint8_t>(data.Memory(), static_cast<size_t>(data.Size())));
}

}  // namespace ui
