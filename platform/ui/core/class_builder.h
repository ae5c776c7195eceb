// TClassBuilder<T>: declares the property table of class T, usually in T::ClassInfo():
//
//   const ui::TClassInfo& TDaoWorkspace::ClassInfo() {
//     static const ui::TClassInfo info =
//         ui::TClassBuilder<TDaoWorkspace>("TDaoWorkspace", &TComponent::ClassInfo())
//             .Property("Active", &TDaoWorkspace::GetActive, &TDaoWorkspace::SetActive).Default(false)
//             .Property("User", &TDaoWorkspace::GetUser, &TDaoWorkspace::SetUser)
//             .Build();
//     return info;
//   }
//
// Readers are member functions, data members or callables taking const T&; writers are
// member functions, data members or callables taking (T&, value); no writer makes the
// property read-only. The kind follows the reader's type (integers, bool, std::string,
// char, double/float/rtl::Currency/rtl::DateTime, pointers to components or to other
// objects); enumerations and sets are declared with Enum/Set and their member names.
// Modifiers (Default, NoDefault, Stored, Idents, Unpublished) apply to the property
// declared or re-published last.
#pragma once

#include <concepts>
#include <functional>
#include <initializer_list>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>

#include "ui/core/class_info.h"
#include "ui/core/component.h"
#include "ui/core/events.h"
#include "ui/core/type_info.h"

namespace ui {

namespace detail {

template <class T, class G>
decltype(auto) ReadAccessor(const T& obj, const G& get) {
  return std::invoke(get, obj);
}

template <class T, class S, class V>
void WriteAccessor(T& obj, const S& set, V&& v) {
  if constexpr (std::is_member_object_pointer_v<S>) {
    obj.*set = std::forward<V>(v);
  } else {
    std::invoke(set, obj, std::forward<V>(v));
  }
}

template <class V>
rtl::Variant ToVariant(const V& v) {
  if constexpr (std::is_same_v<V, bool>) {
    return rtl::Variant(v);
  } else if constexpr (std::is_same_v<V, char>) {
    return rtl::Variant(std::string(1, v));
  } else if constexpr (std::is_enum_v<V>) {
    return rtl::Variant(static_cast<int32_t>(v));
  } else if constexpr (IsTSet<V>::value) {
    return rtl::Variant(static_cast<int64_t>(v.Bits()));
  } else if constexpr (std::is_integral_v<V>) {
    return rtl::Variant(static_cast<int64_t>(v));
  } else if constexpr (std::is_same_v<V, float> || std::is_same_v<V, double> ||
                       std::is_same_v<V, rtl::Currency> || std::is_same_v<V, rtl::DateTime>) {
    return rtl::Variant(v);
  } else if constexpr (std::is_same_v<V, long double>) {
    return rtl::Variant(static_cast<double>(v));
  } else if constexpr (std::is_convertible_v<V, std::string_view>) {
    return rtl::Variant(std::string(std::string_view(v)));
  } else if constexpr (std::is_same_v<V, rtl::Variant>) {
    return v;
  } else {
    static_assert(sizeof(V) == 0, "no generic form for this property type");
  }
}

// Converts a generic value to the C++ type of a property; EPropertyError when it
// does not fit.
int64_t CheckedInteger(const rtl::Variant& v, int64_t lo, uint64_t hi, const std::string& prop);
int32_t CheckedOrdinal(const rtl::Variant& v, const TEnumInfo& info, const std::string& prop);
uint64_t CheckedSetBits(const rtl::Variant& v, const TEnumInfo& info, const std::string& prop);
char CheckedChar(const rtl::Variant& v, const std::string& prop);
[[noreturn]] void ThrowWrongClass(const TPropInfo& prop, const rtl::TObject* value);

template <class V>
V FromVariant(const rtl::Variant& v, const TPropInfo& p) {
  if constexpr (std::is_same_v<V, bool>) {
    return v.AsBoolean();
  } else if constexpr (std::is_same_v<V, char>) {
    return CheckedChar(v, p.name);
  } else if constexpr (std::is_enum_v<V>) {
    return static_cast<V>(CheckedOrdinal(v, *p.enumInfo, p.name));
  } else if constexpr (IsTSet<V>::value) {
    return V::FromBits(CheckedSetBits(v, *p.enumInfo, p.name));
  } else if constexpr (std::is_integral_v<V>) {
    return static_cast<V>(CheckedInteger(v, static_cast<int64_t>(std::numeric_limits<V>::min()),
                                         static_cast<uint64_t>(std::numeric_limits<V>::max()), p.name));
  } else if constexpr (std::is_same_v<V, float>) {
    return static_cast<float>(v.AsDouble());
  } else if constexpr (std::is_same_v<V, double> || std::is_same_v<V, long double>) {
    return static_cast<V>(v.AsDouble());
  } else if constexpr (std::is_same_v<V, rtl::Currency>) {
    return v.AsCurrency();
  } else if constexpr (std::is_same_v<V, rtl::DateTime>) {
    return v.AsDate();
  } else if constexpr (std::is_same_v<V, std::string>) {
    return v.AsString();
  } else if constexpr (std::is_same_v<V, rtl::Variant>) {
    return v;
  } else {
    static_assert(sizeof(V) == 0, "no generic form for this property type");
  }
}

}  // namespace detail

template <class T>
class TClassBuilder {
  static_assert(std::is_base_of_v<rtl::TObject, T>, "published classes derive from rtl::TObject");

 public:
  // parent: the base class's table (&Base::ClassInfo()), or null for a root class.
  TClassBuilder(std::string name, const TClassInfo* parent)
      : info_(std::move(name), parent, typeid(T)) {
    if (parent) {
      for (const auto& p : parent->AllProperties()) info_.all_.push_back(std::make_unique<TPropInfo>(*p));
      info_.methods_ = parent->Methods();
      info_.fields_ = parent->Fields();
    }
    if constexpr (std::is_base_of_v<TComponent, T>) {
      info_.isComponent_ = true;
      if constexpr (!std::is_abstract_v<T> && std::is_constructible_v<T, TComponent*>) {
        info_.factory_ = [](TComponent* owner) -> TComponent* { return new T(owner); };
      }
    }
  }

  // A property whose kind follows the reader's type.
  template <class G, class S = std::nullptr_t>
  TClassBuilder& Property(std::string name, G get, S set = nullptr) {
    using V = std::remove_cvref_t<std::invoke_result_t<const G&, const T&>>;
    TPropInfo& p = Declare(std::move(name));
    if constexpr (std::is_pointer_v<V>) {
      using P = std::remove_pointer_t<V>;
      static_assert(std::is_base_of_v<rtl::TObject, P>, "object properties hold rtl::TObject descendants");
      DeclareObject<P>(p, get, set);
    } else {
      static_assert(!std::is_enum_v<V>, "declare enumeration properties with Enum()");
      static_assert(!IsTSet<V>::value, "declare set properties with Set()");
      if constexpr (std::is_same_v<V, bool>) {
        p.kind = TPropKind::Boolean;
      } else if constexpr (std::is_same_v<V, char>) {
        p.kind = TPropKind::Char;
      } else if constexpr (std::is_integral_v<V>) {
        p.kind = TPropKind::Integer;
      } else if constexpr (std::is_same_v<V, std::string>) {
        p.kind = TPropKind::String;
      } else if constexpr (std::is_same_v<V, float>) {
        p.kind = TPropKind::Float;
        p.floatType = TFloatType::Single;
      } else if constexpr (std::is_same_v<V, double> || std::is_same_v<V, long double>) {
        p.kind = TPropKind::Float;
      } else if constexpr (std::is_same_v<V, rtl::Currency>) {
        p.kind = TPropKind::Float;
        p.floatType = TFloatType::Currency;
      } else if constexpr (std::is_same_v<V, rtl::DateTime>) {
        p.kind = TPropKind::Float;
        p.floatType = TFloatType::Date;
      } else if constexpr (std::is_same_v<V, rtl::Variant>) {
        p.kind = TPropKind::Variant;
      } else {
        static_assert(sizeof(V) == 0, "unsupported property type");
      }
      DeclareScalar<V>(p, get, set);
    }
    return *this;
  }

  // An enumeration property; info names the members in ordinal order.
  template <class G, class S = std::nullptr_t>
  TClassBuilder& Enum(std::string name, const TEnumInfo& info, G get, S set = nullptr) {
    using V = std::remove_cvref_t<std::invoke_result_t<const G&, const T&>>;
    static_assert(std::is_enum_v<V>, "Enum() needs an enumeration reader");
    TPropInfo& p = Declare(std::move(name));
    p.kind = TPropKind::Enumeration;
    p.enumInfo = &info;
    DeclareScalar<V>(p, get, set);
    return *this;
  }

  // A set property (TSet<E>); info names the members of E.
  template <class G, class S = std::nullptr_t>
  TClassBuilder& Set(std::string name, const TEnumInfo& info, G get, S set = nullptr) {
    using V = std::remove_cvref_t<std::invoke_result_t<const G&, const T&>>;
    static_assert(IsTSet<V>::value, "Set() needs a TSet reader");
    TPropInfo& p = Declare(std::move(name));
    p.kind = TPropKind::Set;
    p.enumInfo = &info;
    DeclareScalar<V>(p, get, set);
    return *this;
  }

  // An event property held in a TEvent data member.
  template <class C, class Sig>
  TClassBuilder& Event(std::string name, TEvent<Sig> C::*field) {
    static_assert(std::is_base_of_v<C, T>);
    TPropInfo& p = Declare(std::move(name));
    p.kind = TPropKind::Event;
    p.eventSignature = typeid(Sig);
    p.getHandlerName = [field](const rtl::TObject& o) -> std::string {
      return (static_cast<const T&>(o).*field).MethodName();
    };
    p.bindHandler = [field](rtl::TObject& o, const std::string& method, const std::any& fn) {
      TEvent<Sig>& ev = static_cast<T&>(o).*field;
      if (method.empty()) {
        ev.Clear();
      } else if (fn.has_value()) {
        ev.Bind(method, std::any_cast<std::function<Sig>>(fn));
      } else {
        ev.Bind(method, nullptr);
      }
    };
    return *this;
  }

  // A method that events may be bound to by name when an object of T is the root.
  template <class C, class R, class... A>
  TClassBuilder& Method(std::string name, R (C::*method)(A...)) {
    static_assert(std::is_base_of_v<C, T>);
    TMethodInfo m;
    m.name = std::move(name);
    m.signature = typeid(R(A...));
    m.bind = [method](rtl::TObject& root) -> std::any {
      C* self = static_cast<T*>(&root);
      return std::function<R(A...)>([self, method](A... args) -> R {
        return (self->*method)(std::forward<A>(args)...);
      });
    };
    for (auto& existing : info_.methods_) {
      if (SameText(existing.name, m.name)) {
        existing = std::move(m);
        return *this;
      }
    }
    info_.methods_.push_back(std::move(m));
    return *this;
  }

  // A field that reading a form (T being the root) points at the owned component of
  // the same name.
  template <class C, class P>
  TClassBuilder& Field(std::string name, P* C::*field) {
    static_assert(std::is_base_of_v<C, T> && std::is_base_of_v<TComponent, P>);
    TFieldInfo f;
    f.name = std::move(name);
    f.get = [field](const rtl::TObject& root) -> TComponent* { return static_cast<const T&>(root).*field; };
    f.set = [field](rtl::TObject& root, TComponent* value) {
      P* typed = value ? dynamic_cast<P*>(value) : nullptr;
      if (value && !typed) return false;
      static_cast<T&>(root).*field = typed;
      return true;
    };
    info_.fields_.push_back(std::move(f));
    return *this;
  }

  // Publishes an inherited property again (also one declared Unpublished), e.g. to
  // give it another default: .Republish("Color").Default(clBtnFace).
  TClassBuilder& Republish(std::string_view name) {
    for (auto& p : info_.all_) {
      if (SameText(p->name, name)) {
        p->published = true;
        current_ = p.get();
        return *this;
      }
    }
    throw EPropertyError("Cannot republish " + std::string(name) + " in " + info_.name_ +
                         ": no such property");
  }

  // Publishes several inherited properties again, as Republish does each; modifiers
  // then apply to the last one.
  TClassBuilder& Republish(std::initializer_list<std::string_view> names) {
    for (std::string_view name : names) Republish(name);
    return *this;
  }

  // Applies a part of a table that several classes share: fragment is called with this
  // builder (a function or generic lambda taking TClassBuilder<T>&).
  template <class F>
  TClassBuilder& With(F&& fragment) {
    std::forward<F>(fragment)(*this);
    return *this;
  }

  template <class V>
  TClassBuilder& Default(const V& value) {
    Current().hasDefault = true;
    Current().defaultValue = detail::ToVariant(value);
    return *this;
  }
  // No declared default: the property is always stored.
  TClassBuilder& NoDefault() {
    Current().hasDefault = false;
    Current().defaultValue.Clear();
    return *this;
  }
  TClassBuilder& Stored(bool stored) {
    Current().storedFlag = stored;
    Current().storedPredicate = nullptr;
    return *this;
  }
  // Stored when pred (a const member function or a callable on const T&) says so.
  template <class Pred>
    requires std::is_invocable_r_v<bool, const Pred&, const T&>
  TClassBuilder& Stored(Pred pred) {
    Current().storedFlag = true;
    Current().storedPredicate = [pred](const rtl::TObject& o) -> bool {
      return std::invoke(pred, static_cast<const T&>(o));
    };
    return *this;
  }
  // Names for some values of an integer property.
  TClassBuilder& Idents(const TIdentMap& map) {
    Current().identMap = &map;
    return *this;
  }
  // Declared for descendants but not published by this class.
  TClassBuilder& Unpublished() {
    Current().published = false;
    return *this;
  }

  TClassInfo Build() {
    info_.Publish();
    return std::move(info_);
  }

 private:
  TPropInfo& Current() {
    if (!current_) throw EPropertyError("A property modifier needs a property declared before it");
    return *current_;
  }

  // A new property, or a redeclaration of an inherited one (which keeps its place).
  TPropInfo& Declare(std::string name) {
    for (auto& p : info_.all_) {
      if (SameText(p->name, name)) {
        *p = TPropInfo{};
        p->name = std::move(name);
        current_ = p.get();
        return *p;
      }
    }
    info_.all_.push_back(std::make_unique<TPropInfo>());
    current_ = info_.all_.back().get();
    current_->name = std::move(name);
    return *current_;
  }

  template <class V, class G, class S>
  void DeclareScalar(TPropInfo& p, G get, S set) {
    p.getValue = [get](const rtl::TObject& o) -> rtl::Variant {
      return detail::ToVariant<V>(detail::ReadAccessor(static_cast<const T&>(o), get));
    };
    if constexpr (!std::is_null_pointer_v<S>) {
      const TPropInfo* info = &p;
      p.setValue = [set, info](rtl::TObject& o, const rtl::Variant& v) {
        detail::WriteAccessor(static_cast<T&>(o), set, detail::FromVariant<V>(v, *info));
      };
    }
  }

  template <class P, class G, class S>
  void DeclareObject(TPropInfo& p, G get, S set) {
    constexpr bool isComponent = std::is_base_of_v<TComponent, P>;
    p.kind = isComponent ? TPropKind::Component : TPropKind::Class;
    if constexpr (isComponent) p.componentClass = &P::ClassInfo;
    p.getObject = [get](const rtl::TObject& o) -> rtl::TObject* {
      return const_cast<std::remove_const_t<P>*>(detail::ReadAccessor(static_cast<const T&>(o), get));
    };
    if constexpr (!std::is_null_pointer_v<S>) {
      const TPropInfo* info = &p;
      p.setObject = [set, info](rtl::TObject& o, rtl::TObject* value) {
        P* typed = value ? dynamic_cast<P*>(value) : nullptr;
        if (value && !typed) detail::ThrowWrongClass(*info, value);
        detail::WriteAccessor(static_cast<T&>(o), set, typed);
      };
    }
  }

  TClassInfo info_;
  TPropInfo* current_ = nullptr;
};

}  // namespace ui
