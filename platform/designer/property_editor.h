// The designer's property editors: how the inspector shows, lists and accepts the
// value of one published property of the selected components. The designer makes
// one editor per property through CreatePropertyEditor (registration.h), which
// picks the best registered editor class or the default one for the property's
// kind, then calls Initialize.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "rtl/variant.h"
#include "ui/core/class_info.h"
#include "ui/core/component.h"
#include "ui/core/persistent.h"
#include "ui/core/type_info.h"

namespace designer {

// Raised by editors for a value they refuse ("Invalid value: 7"); the inspector
// shows the message and keeps the old value.
using EPropertyError = ui::EPropertyError;

enum TPropertyAttribute {
  paValueList,      // the inspector offers GetValues in a drop-down list
  paSubProperties,  // the value has nested properties (a font, a class property)
  paDialog,         // an ellipsis button calls Edit
  paMultiSelect,    // stays editable when several components are selected
  paAutoUpdate,     // SetValue after every keystroke
  paSortList,       // the inspector sorts the value list
  paReadOnly,       // the value cannot be typed
  paRevertable,     // the designer may put the inherited value back
};
using TPropertyAttributes = ui::TSet<TPropertyAttribute>;
extern const ui::TEnumInfo PropertyAttributeInfo;

// What the designer offers the editors working on its form.
class IFormDesigner {
 public:
  virtual ~IFormDesigner() = default;
  // Something on the designed form changed: the designer marks the form unsaved and
  // refreshes its inspector.
  virtual void Modified() = 0;
  // The designed form (the root of every component the editors see).
  virtual ui::TComponent* GetRoot() const = 0;
  // The file the designed form is saved in, as a full path; empty while it has none.
  virtual std::string GetFileName() const { return {}; }
};

using TGetStrProc = std::function<void(const std::string&)>;

class TPropertyEditor {
 public:
  // components: the selected objects that have the property (at least one), first
  // the one the inspector shows. designer may be null outside a designer (tests).
  TPropertyEditor(IFormDesigner* designer, std::vector<ui::TPersistent*> components,
                  const ui::TPropInfo& prop);
  virtual ~TPropertyEditor();
  TPropertyEditor(const TPropertyEditor&) = delete;
  TPropertyEditor& operator=(const TPropertyEditor&) = delete;

  // Called once after construction, before anything else is asked.
  virtual void Initialize() {}
  virtual TPropertyAttributes GetAttributes() const;  // base: paMultiSelect, paRevertable
  // The name the inspector shows; the property's own name by default.
  virtual std::string GetName() const;
  // The value as the inspector shows it; base: "(unknown)".
  virtual std::string GetValue() const;
  // Accepts text typed or chosen in the inspector; base: does nothing. Raises
  // EPropertyError for text the property cannot take, leaving the value as it was.
  virtual void SetValue(const std::string& value);
  // Calls proc for each value of the drop-down list (with paValueList).
  virtual void GetValues(const TGetStrProc& proc);
  // The ellipsis button (with paDialog), or a double click on the value.
  virtual void Edit();

  IFormDesigner* Designer() const { return designer_; }
  const ui::TPropInfo& GetPropInfo() const { return *prop_; }
  int PropCount() const { return static_cast<int>(components_.size()); }
  // The index-th edited object; raises rtl::EListError when out of range.
  ui::TPersistent* GetComponent(int index) const;
  // Tells the designer the form changed (no-op without a designer).
  void Modified();

  // The property's value on the first object, and setting it on every object
  // (then one Modified). Setting a read-only property raises EPropertyError.
  rtl::Variant GetVarValue() const;
  void SetVarValue(const rtl::Variant& value);
  int64_t GetOrdValue() const;
  void SetOrdValue(int64_t value);
  std::string GetStrValue() const;
  void SetStrValue(const std::string& value);
  double GetFloatValue() const;
  void SetFloatValue(double value);
  // Class and Component properties.
  rtl::TObject* GetObjectValue() const;
  void SetObjectValue(rtl::TObject* value);
  // Every edited object holds the same value as the first.
  bool AllEqual() const;

 private:
  IFormDesigner* designer_;
  std::vector<ui::TPersistent*> components_;
  const ui::TPropInfo* prop_;
};

// Integer properties: decimal text; SetValue accepts an integer in the property's
// range and raises EPropertyError "Invalid property value" otherwise.
class TIntegerProperty : public TPropertyEditor {
 public:
  using TPropertyEditor::TPropertyEditor;
  std::string GetValue() const override;
  void SetValue(const std::string& value) override;
};

// String properties: the text as it stands; paAutoUpdate is not set.
class TStringProperty : public TPropertyEditor {
 public:
  using TPropertyEditor::TPropertyEditor;
  TPropertyAttributes GetAttributes() const override;  // + paMultiSelect, paRevertable
  std::string GetValue() const override;
  void SetValue(const std::string& value) override;
};

}  // namespace designer
