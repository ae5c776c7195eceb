// The editors the designer uses for a property no registered editor serves, one per
// kind of property: integers (with named values), characters, enumerations,
// booleans, sets, floating values, strings, string lists, other class-typed
// properties, component references and event handlers.
#pragma once

#include "designer/property_editor.h"

namespace designer {

// Integers with names for some values (colours, cursors): shows the name when the
// value has one, offers the names, accepts a name or a number.
class TIdentIntegerProperty : public TIntegerProperty {
 public:
  using TIntegerProperty::TIntegerProperty;
  TPropertyAttributes GetAttributes() const override;
  std::string GetValue() const override;
  void GetValues(const TGetStrProc& proc) override;
  void SetValue(const std::string& value) override;
};

// One character; "#9" style codes for control characters.
class TCharProperty : public TPropertyEditor {
 public:
  using TPropertyEditor::TPropertyEditor;
  std::string GetValue() const override;
  void SetValue(const std::string& value) override;
};

// Enumerations: the member's name; the members in declaration order as value list.
class TEnumProperty : public TPropertyEditor {
 public:
  using TPropertyEditor::TPropertyEditor;
  TPropertyAttributes GetAttributes() const override;
  std::string GetValue() const override;
  void GetValues(const TGetStrProc& proc) override;
  void SetValue(const std::string& value) override;
};

// Booleans: "False" and "True".
class TBoolProperty : public TEnumProperty {
 public:
  using TEnumProperty::TEnumProperty;
  std::string GetValue() const override;
  void GetValues(const TGetStrProc& proc) override;
  void SetValue(const std::string& value) override;
};

// Sets: "[member,member]"; accepts the same with or without brackets and blanks.
class TSetProperty : public TPropertyEditor {
 public:
  using TPropertyEditor::TPropertyEditor;
  TPropertyAttributes GetAttributes() const override;
  std::string GetValue() const override;
  void SetValue(const std::string& value) override;
};

// Floating values, currency and dates in the user's format settings.
class TFloatProperty : public TPropertyEditor {
 public:
  using TPropertyEditor::TPropertyEditor;
  std::string GetValue() const override;
  void SetValue(const std::string& value) override;
};

// Class-typed properties: "(TFont)"; nothing to type.
class TClassProperty : public TPropertyEditor {
 public:
  using TPropertyEditor::TPropertyEditor;
  TPropertyAttributes GetAttributes() const override;
  std::string GetValue() const override;
};

// A component's Name: one component at a time, since names are unique.
class TComponentNameProperty : public TStringProperty {
 public:
  using TStringProperty::TStringProperty;
  TPropertyAttributes GetAttributes() const override;
};

// String lists: "(TStrings)"; the ellipsis opens the "String List Editor", one line
// an item.
class TStringListProperty : public TClassProperty {
 public:
  using TClassProperty::TClassProperty;
  TPropertyAttributes GetAttributes() const override;
  void Edit() override;
};

// Component references: the referenced component's name; offers the components of
// the designed form that have the property's class; an empty text clears it.
class TComponentProperty : public TPropertyEditor {
 public:
  using TPropertyEditor::TPropertyEditor;
  TPropertyAttributes GetAttributes() const override;
  std::string GetValue() const override;
  void GetValues(const TGetStrProc& proc) override;
  void SetValue(const std::string& value) override;
};

// Event handlers: the handler's method name (forms designed here keep the name only).
class TMethodProperty : public TPropertyEditor {
 public:
  using TPropertyEditor::TPropertyEditor;
  TPropertyAttributes GetAttributes() const override;
  std::string GetValue() const override;
  void SetValue(const std::string& value) override;
};

// The default editor for a property of this kind.
std::unique_ptr<TPropertyEditor> CreateDefaultPropertyEditor(IFormDesigner* designer,
                                                             std::vector<ui::TPersistent*> components,
                                                             const ui::TPropInfo& prop);

// The string list editor as a dialog of its own: edits lines in a memo; OK copies
// them into list. Returns whether the user confirmed.
bool EditStringList(rtl::TStrings& list, const std::string& caption = "String List Editor");

}  // namespace designer
