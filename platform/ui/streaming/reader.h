// TReader: reads a binary form into components. Components named in the form are
// created from their registered classes (or, when the owner already has a component
// of that name and class, read into it), get csReading while their own data is read
// and csLoading until their Loaded, which runs once per component in creation order
// after every component reference in the form has been resolved by name. Any
// failure raises rtl::EReadError ("Error reading Grid1.ColWidths: ...") after the
// components this read created are destroyed again.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "rtl/classes.h"
#include "rtl/variant.h"
#include "ui/core/component.h"
#include "ui/streaming/filer.h"
#include "ui/streaming/form_binary.h"

namespace ui {

class TReader : public TFiler {
 public:
  // Takes the rest of the stream; reading leaves the stream just after the form.
  explicit TReader(rtl::TStream& stream);
  // Reads a form held in memory.
  explicit TReader(std::vector<uint8_t> data);
  ~TReader() override;
  TReader(const TReader&) = delete;
  TReader& operator=(const TReader&) = delete;

  // Event handler names are kept but not bound to methods (for running forms without
  // their code); otherwise an unknown handler name is an error.
  void SetIgnoreHandlers(bool value) { ignoreHandlers_ = value; }
  bool IgnoreHandlers() const { return ignoreHandlers_; }
  // Called with the message of an unknown property; returning true skips its value
  // instead of failing (the designer's lenient loading).
  std::function<bool(const std::string& message)> OnError;
  // Called once the whole form is read and its references resolved, before any
  // component's Loaded: a form runner sets there what forms never store (a password).
  std::function<void(TComponent* root)> OnBeforeLoaded;

  // Reads the signature and the root. root null: the root is created from its
  // registered class and returned (the caller owns it); else the form is read into
  // root, which is returned.
  TComponent* ReadRootComponent(TComponent* root);

  // Offset in the form of the value being read (for error positions).
  size_t Position() const { return in_.Position(); }
  // Owner and parent of the components being read.
  TComponent* Owner() const { return owner_; }
  TComponent* Parent() const { return parent_; }

  // Values, for DefineProperty readers. Each raises rtl::EReadError when the next value
  // has another kind ("Integer expected but string found"). Strings come back as UTF-8
  // (bytes of older forms that are not UTF-8 are read as Latin-1).
  TValueType NextValue();
  TValueType ReadValue();
  bool EndOfList();
  void ReadListBegin();
  void ReadListEnd();
  int32_t ReadInteger();
  int64_t ReadInt64();
  bool ReadBoolean();
  std::string ReadString();
  char ReadChar();
  double ReadFloat();  // any float tag or integer
  float ReadSingle();
  rtl::Currency ReadCurrency();
  rtl::DateTime ReadDate();
  std::string ReadIdent();
  std::vector<uint8_t> ReadBinary();
  // Skips one value of any kind.
  void SkipValue();
  void ReadCollection(rtl::TCollection& collection);
  void ReadStrings(rtl::TStrings& strings);

  void DefineProperty(const std::string& name, const TReaderProc& readData, const TWriterProc& writeData,
                      bool hasData) override;
  void DefineBinaryProperty(const std::string& name, const TStreamProc& readData, const TStreamProc& writeData,
                            bool hasData) override;

 private:
  struct Fixup {
    rtl::TObject* object;
    const TPropInfo* prop;
    std::string name;   // the referenced component
    std::string where;  // "Edit1.DataControl" for messages
  };

  TComponent* ReadComponent(TComponent* parentComponent);
  void ReadData(TComponent* instance);
  void ReadProperty(rtl::TObject& instance, const std::string& owningWhere);
  void ReadPropValue(rtl::TObject& holder, const TPropInfo& prop, const std::string& where);
  void ReadEvent(rtl::TObject& holder, const TPropInfo& prop);
  void ResolveFixups();
  void DropFixupsOf(const rtl::TCollection& collection);
  [[noreturn]] void WrongValue(const char* expected, uint8_t found) const;
  void EnterNesting();
  std::string ReadRawString();

  rtl::TStream* stream_ = nullptr;
  int64_t streamStart_ = 0;
  std::vector<uint8_t> buffer_;
  TFormBinaryReader in_;
  bool ignoreHandlers_ = false;
  TComponent* owner_ = nullptr;
  TComponent* parent_ = nullptr;
  std::vector<TComponent*> created_;  // by this read, destroyed again if it fails
  std::vector<TComponent*> loaded_;   // in creation order, for Loaded
  std::vector<Fixup> fixups_;
  std::string currentWhere_;  // "Grid1.Columns" while its value is read
  int depth_ = 0;
  // DefineProperty matching while one property is read
  std::string pendingName_;
  bool pendingHandled_ = false;
};

}  // namespace ui
