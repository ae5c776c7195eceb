// The exception rich-text reading raises for input it cannot read.
#pragma once

#include <cstddef>
#include <string>

#include "rtl/exceptions.h"

namespace ui {

// Message: "RTF error at byte offset <n>: <what>"; Offset() gives n.
class ERichTextError : public rtl::Exception {
 public:
  ERichTextError(const std::string& what, size_t offset)
      : rtl::Exception("RTF error at byte offset " + std::to_string(offset) + ": " + what),
        offset_(offset) {}
  const char* ClassName() const override { return "ERichTextError"; }
  size_t Offset() const { return offset_; }

 private:
  size_t offset_;
};

}  // namespace ui
