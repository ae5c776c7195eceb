// Templates behind Variant::Call/Get/Put: they gather positional and named
// arguments and hand them to Variant::InvokeLate, which builds the call descriptor
// and goes through rtl::VarDispProc.
#pragma once

#include <type_traits>

namespace rtl {
namespace detail {
// Argument lists reused from call to call on this thread, so a call with arguments
// does not allocate one each time (a list lost to an exception is simply freed).
std::vector<Variant> TakeArgList();
void GiveArgList(std::vector<Variant>&& list);

inline void AddArg(std::vector<Variant>& pos, std::vector<Variant>& named, std::vector<std::string>& names,
                   NamedArg a) {
  named.push_back(std::move(a.value));
  names.push_back(std::move(a.name));
}
template <class T>
void AddArg(std::vector<Variant>& pos, std::vector<Variant>& named, std::vector<std::string>&, T&& v) {
  if (!named.empty()) throw EVariantError("Positional argument after a named argument");
  pos.emplace_back(std::forward<T>(v));
}
}  // namespace detail

template <class... A>
Variant Variant::Late(int kind, std::string_view name, A&&... args) const {
  if constexpr (sizeof...(A) == 0) {
    return InvokeLate(kind, name, nullptr, 0);
  } else if constexpr (!(std::is_same_v<std::remove_cvref_t<A>, NamedArg> || ...)) {
    // Positional arguments only, the usual call: made here and moved into a list the
    // thread keeps for calls of this depth.
    Variant list[] = {Variant(std::forward<A>(args))...};
    return InvokeLate(kind, name, list, sizeof...(A));
  } else {
    std::vector<Variant> pos = detail::TakeArgList();
    std::vector<Variant> named;
    std::vector<std::string> names;
    (detail::AddArg(pos, named, names, std::forward<A>(args)), ...);
    for (auto& n : named) pos.push_back(std::move(n));
    Variant result = InvokeLate(kind, name, pos, std::move(names));
    detail::GiveArgList(std::move(pos));
    return result;
  }
}

template <class... A>
Variant Variant::Call(std::string_view name, A&&... args) const {
  return Late(1, name, std::forward<A>(args)...);
}

template <class... A>
Variant Variant::Get(std::string_view name, A&&... args) const {
  return Late(2, name, std::forward<A>(args)...);
}

template <class... A>
void Variant::Put(std::string_view name, A&&... args) const {
  static_assert(sizeof...(A) >= 1, "Put needs a value");
  Variant list[] = {Variant(std::forward<A>(args))...};
  InvokeLate(4, name, list, sizeof...(A));
}
}  // namespace rtl
