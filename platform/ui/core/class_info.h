// The property table: for each published class, its published properties in
// declaration order (name, kind, reader, writer, declared default, stored rule), the
// methods that form files may bind events to, and the component fields that reading
// a form fills by name. One table per class drives form reading and writing, the UI
// scripts and the designer's inspector. Tables are declared with TClassBuilder
// (ui/core/class_builder.h).
#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "rtl/classes.h"
#include "rtl/variant.h"
#include "ui/core/type_info.h"

namespace ui {

class TClassInfo;
class TComponent;
class TFiler;

// Raised for a missing property, a value that does not fit a property, or a write
// to a read-only property.
class EPropertyError : public rtl::Exception {
 public:
  using rtl::Exception::Exception;
  const char* ClassName() const override { return "EPropertyError"; }
};

// What an object with a property table offers: TPersistent implements it; classes
// that must derive from another base (collection items) mix it in.
class IPublished {
 public:
  virtual const TClassInfo& GetClassInfo() const = 0;
  // Declares properties the object stores itself, beyond its published ones.
  virtual void DefineProperties(TFiler& filer) {}

 protected:
  ~IPublished() = default;
};

// The object's property table, or null when it has none.
const TClassInfo* ClassInfoOf(const rtl::TObject* obj);
IPublished* PublishedOf(rtl::TObject* obj);

enum class TPropKind {
  Integer,      // any integral type (64-bit values included)
  Boolean,
  Enumeration,  // an enum with a TEnumInfo
  Set,          // a TSet<E> with the TEnumInfo of E
  String,       // UTF-8 std::string
  Float,        // see TFloatType
  Char,         // one byte
  Class,        // an owned object: a persistent (nested properties), rtl::TStrings, rtl::TCollection
  Component,    // a reference to a component, stored by name
  Event,        // a TEvent, stored as the handler's method name
  Variant,      // an rtl::Variant held as it is (a DAO object, Null...)
};
const char* PropKindName(TPropKind kind);

// How a Float property is held and stored.
enum class TFloatType {
  Extended,  // double, stored as the 10-byte extended value
  Single,    // float
  Currency,  // rtl::Currency
  Date,      // rtl::DateTime
};

// One published property. The accessors take the object whose class declared it.
//
// Values in their generic form (getValue/setValue) are rtl::Variant: Integer as a
// 64-bit integer, Boolean, Enumeration as the ordinal (32-bit), Set as the bit layout
// (64-bit), String, Float as double/float/Currency/DateTime after floatType, Char as a
// one-character string, Variant as itself. Class and Component use getObject/setObject; Event uses
// getHandlerName/bindHandler.
struct TPropInfo {
  std::string name;
  TPropKind kind = TPropKind::Integer;
  TFloatType floatType = TFloatType::Extended;
  const TEnumInfo* enumInfo = nullptr;  // Enumeration, Set
  const TIdentMap* identMap = nullptr;  // Integer values written as names
  // Component: the class a referenced component must have.
  const TClassInfo& (*componentClass)() = nullptr;
  std::type_index eventSignature = typeid(void);  // Event: the handler's signature R(A...)

  bool published = true;
  bool hasDefault = false;  // without a declared default the property is always stored
  rtl::Variant defaultValue;
  bool storedFlag = true;
  std::function<bool(const rtl::TObject&)> storedPredicate;

  std::function<rtl::Variant(const rtl::TObject&)> getValue;
  std::function<void(rtl::TObject&, const rtl::Variant&)> setValue;  // empty: read-only
  std::function<rtl::TObject*(const rtl::TObject&)> getObject;
  std::function<void(rtl::TObject&, rtl::TObject*)> setObject;  // empty: read-only
  std::function<std::string(const rtl::TObject&)> getHandlerName;
  // Binds the named handler; handler holds the std::function of eventSignature,
  // or nothing (the name is kept without a callable); an empty name clears the event.
  std::function<void(rtl::TObject&, const std::string&, const std::any&)> bindHandler;

  bool IsWritable() const;
  // The stored flag or predicate says the property belongs in a form file.
  bool IsStored(const rtl::TObject& obj) const;
  // A scalar property with a declared default that currently holds it.
  bool IsDefault(const rtl::TObject& obj) const;
};

// A method that form files bind events to by name ("DAOData1Reposition").
struct TMethodInfo {
  std::string name;
  std::type_index signature = typeid(void);
  // Makes the handler for a root object of the declaring class: a std::function of
  // the signature, wrapped in std::any.
  std::function<std::any(rtl::TObject& root)> bind;
};

// A component field of a root class ("DAOEdit1"): reading a form stores the owned
// component of that name there, destroying it clears the field.
struct TFieldInfo {
  std::string name;
  std::function<TComponent*(const rtl::TObject& root)> get;
  // False when the component is not of the field's class.
  std::function<bool(rtl::TObject& root, TComponent* value)> set;
};

class TClassInfo {
 public:
  TClassInfo(TClassInfo&&) = default;
  TClassInfo(const TClassInfo&) = delete;
  TClassInfo& operator=(const TClassInfo&) = delete;

  const std::string& Name() const { return name_; }
  const TClassInfo* Parent() const { return parent_; }
  std::type_index Type() const { return type_; }
  bool InheritsFrom(const TClassInfo& other) const;
  // Published properties, inherited ones first, in declaration order.
  const std::vector<const TPropInfo*>& Properties() const { return published_; }
  // A published property by name (case-insensitive), or null.
  const TPropInfo* FindProperty(std::string_view name) const;
  // Every declared property, unpublished ones included (for derived classes' tables).
  const std::vector<std::unique_ptr<TPropInfo>>& AllProperties() const { return all_; }
  // A method of this class or an ancestor, or null.
  const TMethodInfo* FindMethod(std::string_view name) const;
  const std::vector<TMethodInfo>& Methods() const { return methods_; }
  const TFieldInfo* FindField(std::string_view name) const;
  const std::vector<TFieldInfo>& Fields() const { return fields_; }

  bool IsComponentClass() const { return isComponent_; }
  // A component class with a constructor taking the owner.
  bool CanCreate() const { return static_cast<bool>(factory_); }
  // Creates a component of this class; raises EPropertyError for abstract classes.
  TComponent* CreateComponent(TComponent* owner) const;

 private:
  template <class T>
  friend class TClassBuilder;
  TClassInfo(std::string name, const TClassInfo* parent, std::type_index type);
  TClassInfo& operator=(TClassInfo&&) = default;
  void Publish();

  std::string name_;
  const TClassInfo* parent_ = nullptr;
  std::type_index type_;
  std::vector<std::unique_ptr<TPropInfo>> all_;
  std::vector<const TPropInfo*> published_;
  std::vector<TMethodInfo> methods_;  // inherited ones included
  std::vector<TFieldInfo> fields_;    // inherited ones included
  bool isComponent_ = false;
  std::function<TComponent*(TComponent*)> factory_;
};

}  // namespace ui
