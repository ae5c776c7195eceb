// Unit CnstProp: TConstProperty, the inspector's editor for integer properties that
// hold one of a few named constants. The inspector shows a constant as its number,
// " - " and its name ("4 - dbOpenSnapshot"), lists every constant, and accepts the
// number, the name or the shown text; any other entry is refused.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "designer/property_editor.h"
#include "rtl/classes.h"

namespace korvane {

class TConstProperty : public designer::TIntegerProperty {
 public:
  using designer::TIntegerProperty::TIntegerProperty;
  ~TConstProperty() override;

  // With a loaded list: value list, multi-select, revertable; without, the integer
  // editor's.
  designer::TPropertyAttributes GetAttributes() const override;
  // The shown text of the first constant with the property's value; a value that is
  // no constant shows as its bare number.
  std::string GetValue() const override;
  // The shown texts of all constants, in list order.
  void GetValues(const designer::TGetStrProc& proc) override;
  // Takes a constant's number, or (letter case and surrounding spaces ignored) its
  // shown text or its name. Anything else raises EPropertyError "Invalid value: "
  // followed by the entry, and the property keeps its value.
  void SetValue(const std::string& value) override;

  // The format of a constant's number in its shown text.
  virtual std::string GetFormatStr() const;

  // Makes the constant list: Names[i] with the value Values[i] as its object.
  // Raises rtl::EListError when the two differ in length.
  void LoadConstList(const std::vector<int>& Values, const std::vector<std::string>& Names);
  // The shown text of constant Index: its number in GetFormatStr, " - ", its name.
  std::string MakeConstStr(int Index) const;

  // The constants: each entry's name, with its value as the entry's object.
  const rtl::TStringList* GetConstList() const { return constList_.get(); }
  // Number of constants; 0 while no list is loaded.
  int GetCount() const { return count_; }
  // The value of constant Index.
  int ConstValue(int Index) const;

 private:
  std::string FormatNumber(int Value) const;

  std::unique_ptr<rtl::TStringList> constList_;  // owned; null until LoadConstList
  int count_ = 0;
};

}  // namespace korvane
