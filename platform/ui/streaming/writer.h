// TWriter: writes a component tree as a binary form: published properties in table
// order (except those equal to their declared default or not stored), then the
// properties the object defines itself, then the child components in creation order.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "rtl/classes.h"
#include "rtl/variant.h"
#include "ui/core/component.h"
#include "ui/streaming/filer.h"
#include "ui/streaming/form_binary.h"

namespace ui {

class TWriter : public TFiler {
 public:
  // Output is buffered: WriteRootComponent hands it to the stream when done; after
  // WriteComponent or single values call FlushBuffer. Unflushed output is dropped.
  explicit TWriter(rtl::TStream& stream);
  ~TWriter() override;
  TWriter(const TWriter&) = delete;
  TWriter& operator=(const TWriter&) = delete;

  // The signature and root with everything it stores.
  void WriteRootComponent(TComponent* root);
  // One component (its header, properties and children) as part of the current root.
  void WriteComponent(TComponent* component);
  void WriteSignature();
  // Published and defined properties of any object with a property table.
  void WriteProperties(const rtl::TObject& obj);
  // Hands the buffered bytes to the stream.
  void FlushBuffer();

  // Values, for DefineProperty writers.
  void WriteListBegin();
  void WriteListEnd();
  void WriteInteger(int64_t value);
  void WriteBoolean(bool value);
  void WriteString(std::string_view value);
  void WriteChar(char value);
  void WriteFloat(double value);
  void WriteSingle(float value);
  void WriteCurrency(rtl::Currency value);
  void WriteDate(rtl::DateTime value);
  void WriteIdent(std::string_view ident);
  void WriteBinary(std::span<const uint8_t> bytes);
  void WriteNil();
  void WriteCollection(const rtl::TCollection& collection);
  void WriteStrings(const rtl::TStrings& strings);

  void DefineProperty(const std::string& name, const TReaderProc& readData, const TWriterProc& writeData,
                      bool hasData) override;
  void DefineBinaryProperty(const std::string& name, const TStreamProc& readData, const TStreamProc& writeData,
                            bool hasData) override;

 private:
  void WritePropName(std::string_view name);
  void WritePropertiesWithPrefix(const rtl::TObject& obj, const std::string& prefix);
  void WriteProperty(const rtl::TObject& obj, const TPropInfo& prop, const std::string& prefix);
  std::string ReferenceName(const TComponent* c) const;

  rtl::TStream& stream_;
  TFormBinaryWriter out_;
  std::string prefix_;  // dotted path of the nested object whose properties are written
};

}  // namespace ui
