// Exception classes of the run-time layer: the base Exception with its Message,
// and the families raised by lists, streams, variants and automation calls.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace rtl {

using HResult = int32_t;

// Base of every exception the platform and the package raise.
class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : message_(std::move(message)) {}
  const std::string& Message() const { return message_; }
  void SetMessage(std::string m) { message_ = std::move(m); }
  const char* what() const noexcept override { return message_.c_str(); }
  // Name of the most derived class, as shown by exception displays.
  virtual const char* ClassName() const { return "Exception"; }

 private:
  std::string message_;
};

// Declares an exception class that adds nothing but its name; usable in any namespace
// with a qualified base (RTL_EXCEPTION_CLASS(EFooError, rtl::Exception)).
#define RTL_EXCEPTION_CLASS(Name, Base)                         \
  class Name : public Base {                                    \
    using BaseClass = Base;                                     \
                                                                \
   public:                                                      \
    using BaseClass::BaseClass;                                 \
    const char* ClassName() const override { return #Name; }    \
  };

RTL_EXCEPTION_CLASS(EListError, Exception)
RTL_EXCEPTION_CLASS(EStringListError, Exception)
RTL_EXCEPTION_CLASS(EConvertError, Exception)
RTL_EXCEPTION_CLASS(EVariantError, Exception)
RTL_EXCEPTION_CLASS(EStreamError, Exception)
RTL_EXCEPTION_CLASS(EReadError, EStreamError)
RTL_EXCEPTION_CLASS(EWriteError, EStreamError)
RTL_EXCEPTION_CLASS(EFOpenError, EStreamError)
RTL_EXCEPTION_CLASS(EFCreateError, EStreamError)
RTL_EXCEPTION_CLASS(EClassRegistryError, Exception)
RTL_EXCEPTION_CLASS(EOleError, Exception)

// An automation call failed with a status code.
class EOleSysError : public EOleError {
 public:
  EOleSysError(std::string message, HResult code) : EOleError(std::move(message)), code_(code) {}
  HResult ErrorCode() const { return code_; }
  const char* ClassName() const override { return "EOleSysError"; }

 private:
  HResult code_;
};

// An automation object reported an error with its own description; for the DAO
// engine the error code is the DAO error number (3021 "No current record." ...).
class EOleException : public EOleSysError {
 public:
  EOleException(std::string description, int32_t code, std::string source = {},
                std::string helpFile = {}, int32_t helpContext = 0)
      : EOleSysError(std::move(description), code),
        source_(std::move(source)),
        helpFile_(std::move(helpFile)),
        helpContext_(helpContext) {}
  const std::string& Source() const { return source_; }
  const std::string& HelpFile() const { return helpFile_; }
  int32_t HelpContext() const { return helpContext_; }
  const char* ClassName() const override { return "EOleException"; }

 private:
  std::string source_;
  std::string helpFile_;
  int32_t helpContext_;
};

}  // namespace rtl
