// TPersistent: the root of objects with published properties, copyable by Assign and
// able to store data of their own in form files (DefineProperties).
#pragma once

#include <string>

#include "rtl/classes.h"
#include "ui/core/class_info.h"

namespace ui {

// Declares the property table of a class (inside the class body). Define
// `const ui::TClassInfo& X::ClassInfo()` in the class's source file with a TClassBuilder.
#define KORVANE_PUBLISHED                                       \
 public:                                                        \
  static const ::ui::TClassInfo& ClassInfo();                   \
  const ::ui::TClassInfo& GetClassInfo() const override {      \
    return ClassInfo();                                         \
  }

class TPersistent : public rtl::TObject, public IPublished {
 public:
  static const TClassInfo& ClassInfo();
  const TClassInfo& GetClassInfo() const override { return ClassInfo(); }

  // The class name as the property table declares it.
  std::string ClassName() const override;

  // Copies source into this object. The base asks source to AssignTo this object;
  // when neither side knows the other, raises rtl::EConvertError
  // "Cannot assign a TFont to a TStrings".
  virtual void Assign(const TPersistent& source);
  void DefineProperties(TFiler& filer) override {}
  // Name for the designer and messages ("Form1.DAOData1.Font").
  virtual std::string GetNamePath() const;

 protected:
  virtual void AssignTo(TPersistent& dest) const;
  // The object that owns this one, for GetNamePath.
  virtual TPersistent* GetOwner() const { return nullptr; }
};

}  // namespace ui
