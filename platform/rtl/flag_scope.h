// FlagScope: a bool set for a scope and put back as it was when the scope ends, also
// when a call inside it raises (so a nested scope keeps the outer one's value).
#pragma once

namespace rtl {

class FlagScope {
 public:
  explicit FlagScope(bool& flag, bool value = true) : flag_(flag), previous_(flag) { flag_ = value; }
  ~FlagScope() { flag_ = previous_; }
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;

 private:
  bool& flag_;
  bool previous_;
};

}  // namespace rtl
