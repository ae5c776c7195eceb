// Event properties: a typed callable with the sender first, plus the name of the
// handler it was bound to, so that a form file can store the binding by name and bind
// it again on reading.
#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <utility>

namespace rtl {
class TObject;
}

namespace ui {

template <class Sig>
class TEvent;

template <class R, class... A>
class TEvent<R(A...)> {
 public:
  using Signature = R(A...);
  using Function = std::function<R(A...)>;

  TEvent() = default;
  // Assigning a callable in code clears the handler name: such a handler is not
  // a method of the form and is not written to form files.
  template <class F>
    requires std::is_constructible_v<Function, F> && (!std::is_same_v<std::decay_t<F>, TEvent>) &&
             (!std::is_same_v<std::decay_t<F>, std::nullptr_t>)
  TEvent(F&& f) : fn_(std::forward<F>(f)) {}  // NOLINT: assignment from lambdas is the point
  TEvent(std::nullptr_t) {}                   // NOLINT

  // Binds a named handler (what the form reader does); fn may be empty when the
  // reader ignores handlers, which keeps the name for writing the form back.
  void Bind(std::string methodName, Function fn) {
    name_ = std::move(methodName);
    fn_ = std::move(fn);
  }
  void Clear() {
    name_.clear();
    fn_ = nullptr;
  }
  const std::string& MethodName() const { return name_; }
  const Function& Handler() const { return fn_; }

  explicit operator bool() const { return static_cast<bool>(fn_); }
  R operator()(A... args) const { return fn_(std::forward<A>(args)...); }

 private:
  Function fn_;
  std::string name_;
};

// The plain notification: only the sender.
using TNotifyEvent = TEvent<void(rtl::TObject* sender)>;

}  // namespace ui
