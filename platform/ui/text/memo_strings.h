// TMemoStrings: the Lines of a multi-line edit as a string list. Each line is a
// paragraph (a line the user ended with Enter; wrapping does not split it); a last
// empty line after a final line break is not counted, so "a\nb\n" has two lines.
// Changing the list changes the text as code does (OnChange fires).
#pragma once

#include "rtl/classes.h"

namespace ui {

class TCustomEdit;

class TMemoStrings : public rtl::TStrings {
 public:
  explicit TMemoStrings(TCustomEdit& edit) : edit_(edit) {}
  int Count() const override;
  std::string Get(int index) const override;
  void Put(int index, const std::string& s) override;
  rtl::TObject* GetObject(int) const override { return nullptr; }
  void PutObject(int, rtl::TObject*) override {}
  void Insert(int index, const std::string& s) override;
  void Delete(int index) override;
  void Clear() override;
  void SetText(std::string_view text) override;

 protected:
  TCustomEdit& Edit() const { return edit_; }

 private:
  void CheckIndex(int index, int count) const;
  void ReplaceRange(size_t start, size_t count, const std::string& text);

  TCustomEdit& edit_;
};

}  // namespace ui
