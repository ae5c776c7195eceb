// The late-bound call path: the process-wide VarDispProc, the default routine and
// its two halves (name resolution, invocation), and status texts.
#include "rtl/dispatch.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace rtl {

const GUID IID_NULL{};
const GUID IID_IUnknown = GUID::Parse("{00000000-0000-0000-C000-000000000046}");
const GUID IID_IDispatch = GUID::Parse("{00020400-0000-0000-C000-000000000046}");

TVarDispProc VarDispProc = &DefaultVarDispProc;

uint32_t GetThreadLocale() { return 0x0409; }

std::string SysErrorMessage(HResult code) {
  switch (code) {
    case E_NOTIMPL: return "Not implemented";
    case E_NOINTERFACE: return "Interface not supported";
    case E_POINTER: return "Invalid pointer";
    case E_FAIL: return "Unspecified error";
    case E_UNEXPECTED: return "Catastrophic failure";
    case E_OUTOFMEMORY: return "Not enough storage is available to complete this operation";
    case E_INVALIDARG: return "The parameter is incorrect";
    case DISP_E_UNKNOWNINTERFACE: return "Unknown interface.";
    case DISP_E_MEMBERNOTFOUND: return "Member not found.";
    case DISP_E_PARAMNOTFOUND: return "Parameter not found.";
    case DISP_E_TYPEMISMATCH: return "Type mismatch.";
    case DISP_E_UNKNOWNNAME: return "Unknown name.";
    case DISP_E_BADVARTYPE: return "Bad variable type.";
    case DISP_E_EXCEPTION: return "Exception occurred.";
    case DISP_E_OVERFLOW: return "Out of present range.";
    case DISP_E_BADINDEX: return "Invalid index.";
    case DISP_E_BADPARAMCOUNT: return "Invalid number of parameters.";
    case REGDB_E_CLASSNOTREG: return "Class not registered";
    case CLASS_E_CLASSNOTAVAILABLE: return "ClassFactory cannot supply requested class";
    case CO_E_DLLNOTFOUND: return "DLL for class not found";
    case CO_E_ERRORINDLL: return "Error in the DLL";
    case CO_E_NOTINITIALIZED: return "CoInitialize has not been called.";
    default: {
      char buf[48];
      std::snprintf(buf, sizeof buf, "Error %08X", static_cast<uint32_t>(code));
      return buf;
    }
  }
}

[[noreturn]] void OleError(HResult code) { throw EOleSysError(SysErrorMessage(code), code); }

HResult OleCheck(HResult code) {
  if (Failed(code)) OleError(code);
  return code;
}

IDispatch* DispatchOf(const Variant& instance) {
  if (instance.Type() != varDispatch) throw EVariantError("Variant does not reference an automation object");
  IDispatch* d = instance.DispatchPointer();
  if (!d) throw EVariantError("Variant does not reference an automation object");
  return d;
}

namespace {

// Identifiers remembered by type identity and member name: a small direct-mapped table
// per thread, of plain slots (no construction, nothing to destroy). Entries of an older
// generation (before a library was unloaded) are stale; names longer than a slot holds
// are asked for each time.
//
// A name is keyed by two words read from its start and its end; for names of up to 16
// bytes they cover every byte, so the key alone tells the name (longer ones are
// compared in full as well).
struct NameKey {
  uint64_t head;
  uint64_t tail;
  uint64_t length;
  friend bool operator==(const NameKey&, const NameKey&) = default;
};
constexpr size_t kKeyedWhole = 16;

[[gnu::always_inline]] inline NameKey KeyOf(std::string_view name) {
  const char* p = name.data();
  const size_t n = name.size();
  NameKey k{};
  k.length = n;
  if (n >= 8) {
    std::memcpy(&k.head, p, 8);
    std::memcpy(&k.tail, p + n - 8, 8);
  } else if (n >= 4) {
    uint32_t a, b;
    std::memcpy(&a, p, 4);
    std::memcpy(&b, p + n - 4, 4);
    k.head = a;
    k.tail = b;
  } else if (n > 0) {
    k.head = static_cast<unsigned char>(p[0]) | static_cast<unsigned char>(p[n / 2]) << 8 |
             static_cast<unsigned char>(p[n - 1]) << 16;
  }
  return k;
}

struct RememberedId {
  const void* type;
  uint64_t generation;
  NameKey key;
  DispId id;
  char rest[36];  // a longer name, compared in full
};
// Two ways per set, so two members read in turn by a loop never push each other out.
// The set comes from the name and from the type's offset within its page: the loader
// moves libraries by whole pages, so which names share a set is the same on every run
// of a build and a loop's speed does not depend on where the program happened to load.
constexpr size_t kRememberedSets = 128;
constexpr size_t kWays = 2;
constexpr size_t kLongestRemembered = sizeof(RememberedId::rest);
std::atomic<uint64_t> rememberedGeneration{1};
// The run-time library is loaded with the program, never opened later, so its
// per-thread data may sit in the initial block and be reached without a call.
[[gnu::tls_model("initial-exec")]] thread_local RememberedId rememberedIds[kRememberedSets][kWays];

[[gnu::always_inline]] inline RememberedId* RememberedSet(const void* type, const NameKey& key) {
  constexpr uintptr_t kPageOffset = 0xFFF;
  uint64_t h = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(type) & kPageOffset) ^ key.length;
  h = (h ^ key.head) * 0x9E3779B97F4A7C15ull;
  h = (h ^ key.tail) * 0xC2B2AE3D27D4EB4Full;
  return rememberedIds[h >> (64 - 7)];
}
static_assert(kRememberedSets == 128, "the set is the hash's top 7 bits");

[[gnu::always_inline]] inline bool Holds(const RememberedId& slot, const void* type, uint64_t generation, const NameKey& key,
           std::string_view name) {
  return slot.type == type && slot.generation == generation && slot.key == key &&
         (key.length <= kKeyedWhole || std::memcmp(slot.rest, name.data(), key.length) == 0);
}

[[gnu::tls_model("initial-exec")]] thread_local ExcepInfo threadExcepInfo;

std::vector<DispId> AskDispIds(IDispatch* target, const CallDesc& desc) {
  std::vector<std::string> names;
  names.reserve(1 + desc.namedArgNames.size());
  names.emplace_back(desc.name);
  for (const auto& n : desc.namedArgNames) names.push_back(n);
  std::vector<DispId> ids;
  HResult hr = target->GetIDsOfNames(IID_NULL, names, GetThreadLocale(), ids);
  if (hr == DISP_E_UNKNOWNNAME)
    throw EOleError("Method '" + std::string(desc.name) + "' not supported by automation object");
  OleCheck(hr);
  if (ids.size() != names.size()) OleError(E_UNEXPECTED);
  return ids;
}

// Asks the target for a member's identifier on a miss and remembers it in the set,
// the newest entry first; the one it displaces stays as the second way.
[[gnu::noinline]] DispId AskAndRemember(IDispatch* target, const CallDesc& desc, const void* type,
                                        uint64_t generation, const NameKey& key, RememberedId* set) {
  DispId id = AskDispIds(target, desc)[0];
  set[1] = set[0];
  RememberedId& slot = set[0];
  slot.type = type;
  slot.generation = generation;
  slot.key = key;
  slot.id = id;
  std::copy(desc.name.begin(), desc.name.end(), slot.rest);
  return id;
}

// The member's identifier of a call without named arguments, remembered when the
// target's type has an identity.
[[gnu::always_inline]] inline DispId MemberId(IDispatch* target, const CallDesc& desc) {
  const void* type = target->TypeIdentity();
  if (!type || desc.name.size() > kLongestRemembered) [[unlikely]] return AskDispIds(target, desc)[0];
  const uint64_t generation = rememberedGeneration.load(std::memory_order_relaxed);
  const NameKey key = KeyOf(desc.name);
  RememberedId* set = RememberedSet(type, key);
  if (Holds(set[0], type, generation, key, desc.name)) [[likely]] return set[0].id;
  if (Holds(set[1], type, generation, key, desc.name)) return set[1].id;
  return AskAndRemember(target, desc, type, generation, key, set);
}

// Turns the error information of a failed call into the exception the caller sees,
// emptying the thread's record.
[[noreturn, gnu::noinline, gnu::cold]] void RaiseCallFailure(ExcepInfo& ei) {
  ExcepInfo failed = std::exchange(ei, ExcepInfo{});
  if (failed.code == 0 && failed.scode != 0 && failed.description.empty()) OleError(failed.scode);
  throw EOleException(std::move(failed.description), failed.code ? failed.code : failed.scode,
                      std::move(failed.source), std::move(failed.helpFile), failed.helpContext);
}

[[gnu::noinline, gnu::cold]] void ClearExcepInfo(ExcepInfo& ei) { ei = ExcepInfo{}; }

// The invocation itself, with the named identifiers already arranged for the target
// (a put's value named last) and a result slot to write.
inline void Perform(IDispatch* target, DispatchKind descKind, DispId member, std::span<const DispId> namedIds,
                    std::vector<Variant>& params, Variant* out) {
  if (namedIds.size() > params.size()) [[unlikely]] OleError(DISP_E_BADPARAMCOUNT);
  DispParams dp;
  dp.args = params;
  dp.namedIds = namedIds;
  // The error information is filled only when a call fails: one record per thread,
  // taken out and cleared by the failing call, costs the calls that succeed nothing.
  // (A call made from inside a target's handler has finished, and emptied the record,
  // before the handler's own failure fills it.)
  ExcepInfo& ei = threadExcepInfo;
  uint32_t argErr = 0;
  // Reading a property also accepts a method call, and a method call a property read,
  // as automation callers expect.
  const DispatchKind kind = descKind == DISPATCH_PROPERTYGET || descKind == DISPATCH_METHOD
                                ? static_cast<DispatchKind>(DISPATCH_PROPERTYGET | DISPATCH_METHOD)
                                : descKind;
  const HResult hr = target->Invoke(member, IID_NULL, GetThreadLocale(), kind, dp, out, &ei, &argErr);
  if (hr == DISP_E_EXCEPTION) [[unlikely]] RaiseCallFailure(ei);
  // A target that filled the record yet succeeded leaves nothing for the next failure.
  if ((ei.code | ei.scode) != 0 || !ei.description.empty()) [[unlikely]] ClearExcepInfo(ei);
  if (Failed(hr)) [[unlikely]] OleError(hr);
}

// Perform with the identifiers as ResolveDispIds gives them (the member's first, then
// the named arguments') and the caller's result, which may be null.
void PerformResolved(IDispatch* target, const CallDesc& desc, std::span<const DispId> ids,
                     std::vector<Variant>& params, Variant* result) {
  if (ids.empty()) OleError(E_UNEXPECTED);
  static constexpr DispId kPutOnly[] = {DISPID_PROPERTYPUT};
  std::span<const DispId> namedIds = ids.subspan(1);
  std::vector<DispId> named;
  if (desc.kind == DISPATCH_PROPERTYPUT) {
    if (ids.size() == 1) {
      namedIds = kPutOnly;
    } else {
      named.assign(ids.begin() + 1, ids.end());
      named.push_back(DISPID_PROPERTYPUT);
      namedIds = named;
    }
  }
  // The target writes the caller's slot itself (the routine's callers pass a fresh
  // variant, dropped when the call fails); a caller that ignores the result gets a
  // scratch one.
  if (result) {
    Perform(target, desc.kind, ids[0], namedIds, params, result);
  } else {
    Variant ignored;
    Perform(target, desc.kind, ids[0], namedIds, params, &ignored);
  }
}

// The usual call: no named arguments, the member's identifier remembered.
inline void PerformByName(IDispatch* target, const CallDesc& desc, std::vector<Variant>& params, Variant* result) {
  if (!desc.namedArgNames.empty()) [[unlikely]] {
    std::vector<DispId> ids = AskDispIds(target, desc);
    PerformResolved(target, desc, ids, params, result);
    return;
  }
  static constexpr DispId kPutOnly[] = {DISPID_PROPERTYPUT};
  const DispId id = MemberId(target, desc);
  const std::span<const DispId> namedIds =
      desc.kind == DISPATCH_PROPERTYPUT ? std::span<const DispId>(kPutOnly) : std::span<const DispId>();
  if (result) {
    Perform(target, desc.kind, id, namedIds, params, result);
  } else {
    Variant ignored;
    Perform(target, desc.kind, id, namedIds, params, &ignored);
  }
}

}  // namespace

void ForgetRememberedDispIds() { rememberedGeneration.fetch_add(1, std::memory_order_relaxed); }

std::vector<DispId> ResolveDispIds(IDispatch* target, const CallDesc& desc) {
  if (desc.namedArgNames.empty()) return {MemberId(target, desc)};
  return AskDispIds(target, desc);
}

void DispatchInvoke(IDispatch* target, const CallDesc& desc, std::span<const DispId> ids,
                    std::vector<Variant>& params, Variant* result) {
  PerformResolved(target, desc, ids, params, result);
}

void DefaultVarDispProc(Variant* result, const Variant& instance, const CallDesc& desc,
                        std::vector<Variant>& params) {
  InvokeKeepingTarget(DispatchOf(instance), desc, params, result);
}

void InvokeKeepingTarget(IDispatch* target, const CallDesc& desc, std::vector<Variant>& params, Variant* result) {
  // Objects that see to their own life during a call are spared the two locked
  // reference-count changes of a hold.
  if (target->OutlivesOwnCalls()) [[likely]] {
    PerformByName(target, desc, params, result);
    return;
  }
  DispatchPtr hold(target);
  PerformByName(target, desc, params, result);
}

void InvokeByName(IDispatch* target, const CallDesc& desc, std::vector<Variant>& params, Variant* result) {
  PerformByName(target, desc, params, result);
}

}  // namespace rtl

namespace rtl {

DispatchPtr::DispatchPtr(IDispatch* p, bool addRef) : p_(p) {
  if (p_ && addRef) p_->AddRef();
}
DispatchPtr::DispatchPtr(const DispatchPtr& o) : p_(o.p_) {
  if (p_) p_->AddRef();
}
DispatchPtr& DispatchPtr::operator=(const DispatchPtr& o) {
  if (o.p_) o.p_->AddRef();
  IDispatch* old = std::exchange(p_, o.p_);
  if (old) old->Release();
  return *this;
}
DispatchPtr& DispatchPtr::operator=(DispatchPtr&& o) noexcept {
  if (this != &o) {
    IDispatch* old = std::exchange(p_, std::exchange(o.p_, nullptr));
    if (old) old->Release();
  }
  return *this;
}
DispatchPtr::~DispatchPtr() {
  if (p_) p_->Release();
}
void DispatchPtr::reset() {
  IDispatch* old = std::exchange(p_, nullptr);
  if (old) old->Release();
}

}  // namespace rtl
