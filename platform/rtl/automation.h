// Helpers for implementing automation objects: a reference-counted IDispatch base
// whose members come from a table (name -> dispatch identifier -> handler). Names are
// matched without regard to letter case, as automation names are.
//
//   class Counter : public rtl::DispatchObject<Counter> {
//    public:
//     static const rtl::MemberTable<Counter>& Members() {
//       static const auto t = rtl::MemberTable<Counter>()
//           .Property("Value", 1, [](Counter& c, rtl::Args&) { return rtl::Variant(c.v); },
//                     [](Counter& c, rtl::Args&, const rtl::Variant& v) { c.v = v.AsInteger(); })
//           .Method("Add", 2, [](Counter& c, rtl::Args& a) { c.v += a[0].AsInteger(); return rtl::Variant(); },
//                   {"Amount"});
//       return t;
//     }
//     int v = 0;
//   };
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "rtl/dispatch.h"

namespace rtl {

// Case-insensitive (ASCII) comparison and folding of member names.
std::string FoldName(std::string_view s);
bool SameText(std::string_view a, std::string_view b);

// Hashing and equality of names without regard to ASCII letter case, for maps that
// look names up as they come (no folded copy is made for each lookup).
struct FoldedNameHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const noexcept {
    uint64_t h = 14695981039346656037ull;  // FNV-1a
    for (unsigned char c : s) {
      if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c - 'A' + 'a');
      h = (h ^ c) * 1099511628211ull;
    }
    return static_cast<size_t>(h);
  }
};
struct FoldedNameEqual {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const noexcept {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
      unsigned char x = static_cast<unsigned char>(a[i]);
      unsigned char y = static_cast<unsigned char>(b[i]);
      if (x == y) continue;
      if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
      if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
      if (x != y) return false;
    }
    return true;
  }
};

// Arguments of one call, by parameter position: named arguments land in the slot of
// their parameter. A missing optional argument is Empty (Missing() tells). Calls
// without named arguments lend their arguments in place; nothing is copied.
class Args {
 public:
  Args() = default;
  Args(std::vector<Variant> values, std::vector<bool> present);
  Args(const Args&) = delete;
  Args& operator=(const Args&) = delete;
  size_t size() const { return size_; }
  // The argument at a position; an absent one reads as Empty.
  const Variant& operator[](size_t i) const { return Has(i) ? items_[i] : Absent(); }
  bool Has(size_t i) const {
    if (i >= size_) return false;
    return !owned_ ? i < lent_ && items_[i].Type() != varError : static_cast<bool>(owned_->present[i]);
  }
  bool Missing(size_t i) const { return !Has(i); }
  // Raises DISP_E_BADPARAMCOUNT (as an EOleSysError) unless at least n are present.
  void Require(size_t n) const;

  // Lending: the first n slots are the caller's values, which must outlive the call
  // (an error value among them marks an omitted one); slots up to size are absent.
  void Lend(const Variant* values, size_t n, size_t size) {
    owned_.reset();
    items_ = values;
    lent_ = n;
    size_ = std::max(n, size);
  }
  // Filling copies: Resize makes n absent slots (growing only), Set fills one.
  void Resize(size_t n);
  void Set(size_t i, const Variant& v);

 private:
  static const Variant& Absent();
  // Copies, made only for calls with named arguments; kept behind a pointer so that the
  // usual call, which lends, sets up and tears down four words.
  struct Owned {
    std::vector<Variant> values;
    std::vector<bool> present;
  };
  const Variant* items_ = nullptr;  // the lent values, or owned_'s
  size_t lent_ = 0;
  size_t size_ = 0;
  std::unique_ptr<Owned> owned_;  // null while the values are lent
};

// One member: a method, or a property with a getter and optionally a setter.
template <class T>
struct Member {
  std::string name;
  DispId id = 0;
  std::vector<std::string> params;  // parameter names for named arguments
  std::function<Variant(T&, Args&)> method;
  std::function<Variant(T&, Args&)> get;
  std::function<void(T&, Args&, const Variant&)> put;
};

template <class T>
class MemberTable {
 public:
  MemberTable& Method(std::string name, DispId id, std::function<Variant(T&, Args&)> fn,
                      std::vector<std::string> params = {}) {
    Member<T> m;
    m.name = std::move(name);
    m.id = id;
    m.method = std::move(fn);
    m.params = std::move(params);
    return Add(std::move(m));
  }
  MemberTable& Property(std::string name, DispId id, std::function<Variant(T&, Args&)> get,
                        std::function<void(T&, Args&, const Variant&)> put = {},
                        std::vector<std::string> params = {}) {
    Member<T> m;
    m.name = std::move(name);
    m.id = id;
    m.get = std::move(get);
    m.put = std::move(put);
    m.params = std::move(params);
    return Add(std::move(m));
  }
  const Member<T>* FindName(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : &members_[it->second];
  }
  const Member<T>* FindId(DispId id) const {
    if (id >= 0 && static_cast<size_t>(id) < dense_.size()) {
      const uint16_t slot = dense_[static_cast<size_t>(id)];
      return slot ? &members_[slot - 1u] : nullptr;
    }
    auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : &members_[it->second];
  }
  const std::vector<Member<T>>& All() const { return members_; }

 private:
  MemberTable& Add(Member<T> m) {
    byName_.insert_or_assign(m.name, members_.size());
    byId_[m.id] = members_.size();
    // Small identifiers (most of them) are found by indexing, without hashing.
    if (m.id >= 0 && m.id < kDenseIds && members_.size() < UINT16_MAX) {
      if (static_cast<size_t>(m.id) >= dense_.size()) dense_.resize(static_cast<size_t>(m.id) + 1, 0);
      dense_[static_cast<size_t>(m.id)] = static_cast<uint16_t>(members_.size() + 1);
    }
    members_.push_back(std::move(m));
    return *this;
  }
  static constexpr DispId kDenseIds = 8192;
  std::vector<uint16_t> dense_;  // identifier -> position + 1, 0 for none
  std::vector<Member<T>> members_;
  std::unordered_map<std::string, size_t, FoldedNameHash, FoldedNameEqual> byName_;
  std::unordered_map<DispId, size_t> byId_;
};

// Counts live automation objects of every class built on DispatchObject, so tests
// can see that releasing the last reference destroys them.
std::atomic<long>& LiveAutomationObjects();

// Turns a table-driven member call into an Invoke result; shared by all DispatchObjects.
namespace detail {
void ArrangeArgs(const std::vector<std::string>& params, DispParams& dp, bool isPut, Args& out);
HResult Fail(ExcepInfo* excep, const std::exception& e);
}  // namespace detail

template <class T>
class DispatchObject : public IDispatch {
 public:
  DispatchObject() : members_(&T::Members()) { ++LiveAutomationObjects(); }
  DispatchObject(const DispatchObject&) = delete;
  DispatchObject& operator=(const DispatchObject&) = delete;

  HResult QueryInterface(const GUID& iid, void** out) override {
    if (!out) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_NULL || SupportsInterface(iid)) {
      AddRef();
      *out = static_cast<IDispatch*>(this);
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  uint32_t AddRef() override { return ++refs_; }
  uint32_t Release() override {
    uint32_t r = --refs_;
    // An object whose last reference goes inside one of its own calls is deleted when
    // that call returns (see Invoke).
    if (r == 0) {
      if (calls_.load(std::memory_order_relaxed) == 0) delete this;
      else orphaned_.store(true, std::memory_order_relaxed);
    }
    return r;
  }
  uint32_t RefCount() const { return refs_; }
  // Every object of T answers names from T's one member table; the identity is a tag
  // of T's own, so asking for it costs no look at the table.
  const void* TypeIdentity() const override { return &kTypeTag; }
  bool OutlivesOwnCalls() const override { return true; }

  HResult GetIDsOfNames(const GUID&, const std::vector<std::string>& names, uint32_t,
                        std::vector<DispId>& ids) override {
    ids.assign(names.size(), DISPID_UNKNOWN);
    if (names.empty()) return E_INVALIDARG;
    const Member<T>* m = T::Members().FindName(names[0]);
    if (!m) return DISP_E_UNKNOWNNAME;
    ids[0] = m->id;
    HResult hr = S_OK;
    for (size_t i = 1; i < names.size(); ++i) {
      auto it = std::find_if(m->params.begin(), m->params.end(),
                             [&](const std::string& p) { return SameText(p, names[i]); });
      if (it == m->params.end()) {
        hr = DISP_E_UNKNOWNNAME;
      } else {
        ids[i] = static_cast<DispId>(it - m->params.begin());
      }
    }
    return hr;
  }

  HResult Invoke(DispId id, const GUID&, uint32_t, DispatchKind kind, DispParams& params, Variant* result,
                 ExcepInfo* excep, uint32_t*) override {
    const Member<T>* m = members_->FindId(id);
    if (!m) return DISP_E_MEMBERNOTFOUND;
    T& self = static_cast<T&>(*this);
    CallScope scope(*this);
    try {
      Args a;
      if (kind & DISPATCH_PROPERTYPUT) {
        if (!m->put) return DISP_E_MEMBERNOTFOUND;
        if (params.args.empty()) return DISP_E_BADPARAMCOUNT;
        detail::ArrangeArgs(m->params, params, true, a);
        m->put(self, a, params.args.back());
        return S_OK;
      }
      if (params.namedIds.empty()) {
        a.Lend(params.args.data(), params.args.size(), m->params.size());
      } else {
        detail::ArrangeArgs(m->params, params, false, a);
      }
      const std::function<Variant(T&, Args&)>* handler = nullptr;
      if ((kind & DISPATCH_METHOD) && m->method) {
        handler = &m->method;
      } else if ((kind & DISPATCH_PROPERTYGET) && m->get) {
        handler = &m->get;
      } else if ((kind & DISPATCH_METHOD) && m->get) {
        handler = &m->get;  // automation lets a property be read with a method call
      } else if ((kind & DISPATCH_PROPERTYGET) && m->method && m->params.empty()) {
        handler = &m->method;
      } else {
        return DISP_E_MEMBERNOTFOUND;
      }
      if (result) {
        // The handler's value is made in the caller's slot itself, with no temporary to
        // move and destroy (the routine's callers pass a fresh slot; one whose handler
        // fails is left Empty).
        result->~Variant();
        try {
          ::new (static_cast<void*>(result)) Variant((*handler)(self, a));
        } catch (...) {
          ::new (static_cast<void*>(result)) Variant();
          throw;
        }
      } else {
        (*handler)(self, a);
      }
      return S_OK;
    } catch (const std::exception& e) {
      return detail::Fail(excep, e);
    }
  }

 protected:
  ~DispatchObject() override { --LiveAutomationObjects(); }
  // Further interfaces an object answers QueryInterface for (an engine's class interface).
  virtual bool SupportsInterface(const GUID&) const { return false; }

 private:
  // Counts the calls running on the object, so that a call that drops the object's last
  // reference (a Close that clears the caller's variant) finishes on a live object. An
  // object serves one thread at a time, so the count needs no locked instruction; the
  // reference count does, as references may be handed between threads.
  class CallScope {
   public:
    explicit CallScope(DispatchObject& o) : o_(o) {
      o_.calls_.store(o_.calls_.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    }
    ~CallScope() {
      const uint32_t left = o_.calls_.load(std::memory_order_relaxed) - 1;
      o_.calls_.store(left, std::memory_order_relaxed);
      if (left != 0 || !o_.orphaned_.load(std::memory_order_relaxed)) return;
      // A reference taken again during the call keeps the object.
      o_.orphaned_.store(false, std::memory_order_relaxed);
      if (o_.refs_.load() == 0) delete &o_;
    }
    CallScope(const CallScope&) = delete;
    CallScope& operator=(const CallScope&) = delete;

   private:
    DispatchObject& o_;
  };
  static constexpr char kTypeTag = 0;
  // T's member table, taken once here rather than through its guarded getter per call.
  const MemberTable<T>* members_;
  std::atomic<uint32_t> refs_{0};
  std::atomic<uint32_t> calls_{0};
  std::atomic<bool> orphaned_{false};  // the last reference went during a call
};

// Raise from inside a member handler to report an automation error with a number
// (DAO error numbers); the caller sees EOleException with that code and description.
[[noreturn]] void RaiseAutomationError(int32_t code, std::string description, std::string source = {});

}  // namespace rtl
