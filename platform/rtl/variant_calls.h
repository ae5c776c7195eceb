// Templates behind Variant::Call/Get/Put: they gather positional and named
// arguments and hand them to Variant::InvokeLate, which builds the call descriptor
// and goes through rtl::VarDispProc.
#pragma once

namespace rtl {
namespace detail {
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
Variant Variant::Call(std::string_view name, A&&... args) const {
  std::vector<Variant> pos, named;
  std::vector<std::string> names;
  pos.reserve(sizeof...(A));
  (detail::AddArg(pos, named, names, std::forward<A>(args)), ...);
  for (auto& n : named) pos.push_back(std::move(n));
  return InvokeLate(1, name, pos, std::move(names));
}

template <class... A>
Variant Variant::Get(std::string_view name, A&&... args) const {
  std::vector<Variant> pos, named;
  std::vector<std::string> names;
  pos.reserve(sizeof...(A));
  (detail::AddArg(pos, named, names, std::forward<A>(args)), ...);
  for (auto& n : named) pos.push_back(std::move(n));
  return InvokeLate(2, name, pos, std::move(names));
}

template <class... A>
void Variant::Put(std::string_view name, A&&... args) const {
  static_assert(sizeof...(A) >= 1, "Put needs a value");
  std::vector<Variant> pos;
  pos.reserve(sizeof...(A));
  (pos.emplace_back(std::forward<A>(args)), ...);
  InvokeLate(4, name, pos, {});
}
}  // namespace rtl
