// Exceptions raised by the graphics classes: an image that cannot be read, and an
// operation the graphic or canvas cannot do in its present state.
#pragma once

#include <string>

#include "rtl/exceptions.h"

namespace ui {

// Messages, as the class library words them.
inline constexpr const char* SInvalidBitmap = "Bitmap image is not valid";
inline constexpr const char* SUnknownExtension = "Unknown picture file extension (.%s)";
inline constexpr const char* SNoCanvasHandle = "Canvas does not allow drawing";
inline constexpr const char* SInvalidImageSize = "Invalid image size";
inline constexpr const char* SImageIndexError = "Invalid ImageList Index";
inline constexpr const char* SInvalidPixelFormat = "Invalid pixel format";

// A graphic's data cannot be read. Message() is the user-facing text; Reason() says
// what exactly was wrong (kept apart so messages stay the same across causes).
class EInvalidGraphic : public rtl::Exception {
 public:
  explicit EInvalidGraphic(std::string message, std::string reason = {})
      : rtl::Exception(std::move(message)), reason_(std::move(reason)) {}
  const std::string& Reason() const { return reason_; }
  const char* ClassName() const override { return "EInvalidGraphic"; }

 private:
  std::string reason_;
};

// An operation the graphic or canvas cannot do in its present state.
class EInvalidGraphicOperation : public rtl::Exception {
 public:
  using rtl::Exception::Exception;
  const char* ClassName() const override { return "EInvalidGraphicOperation"; }
};

}  // namespace ui
