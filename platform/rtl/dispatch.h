// Late-bound automation: the dispatch interface that automation objects implement,
// the call descriptor, the one process-wide replaceable routine VarDispProc that
// every late-bound call goes through, and the pieces of the default routine
// (name resolution, invocation) exposed so that a replacement can reuse them.
#pragma once

#include <atomic>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "rtl/guid.h"
#include "rtl/variant.h"

namespace rtl {

using DispId = int32_t;

// Status codes (HRESULT values) that the layer produces or understands.
inline constexpr HResult S_OK = 0;
inline constexpr HResult S_FALSE = 1;
inline constexpr HResult E_NOTIMPL = static_cast<HResult>(0x80004001);
inline constexpr HResult E_NOINTERFACE = static_cast<HResult>(0x80004002);
inline constexpr HResult E_POINTER = static_cast<HResult>(0x80004003);
inline constexpr HResult E_FAIL = static_cast<HResult>(0x80004005);
inline constexpr HResult E_UNEXPECTED = static_cast<HResult>(0x8000FFFF);
inline constexpr HResult E_OUTOFMEMORY = static_cast<HResult>(0x8007000E);
inline constexpr HResult E_INVALIDARG = static_cast<HResult>(0x80070057);
inline constexpr HResult DISP_E_UNKNOWNINTERFACE = static_cast<HResult>(0x80020001);
inline constexpr HResult DISP_E_MEMBERNOTFOUND = static_cast<HResult>(0x80020003);
inline constexpr HResult DISP_E_PARAMNOTFOUND = static_cast<HResult>(0x80020004);
inline constexpr HResult DISP_E_TYPEMISMATCH = static_cast<HResult>(0x80020005);
inline constexpr HResult DISP_E_UNKNOWNNAME = static_cast<HResult>(0x80020006);
inline constexpr HResult DISP_E_BADVARTYPE = static_cast<HResult>(0x80020008);
inline constexpr HResult DISP_E_EXCEPTION = static_cast<HResult>(0x80020009);
inline constexpr HResult DISP_E_OVERFLOW = static_cast<HResult>(0x8002000A);
inline constexpr HResult DISP_E_BADINDEX = static_cast<HResult>(0x8002000B);
inline constexpr HResult DISP_E_BADPARAMCOUNT = static_cast<HResult>(0x8002000E);
inline constexpr HResult REGDB_E_CLASSNOTREG = static_cast<HResult>(0x80040154);
inline constexpr HResult CLASS_E_CLASSNOTAVAILABLE = static_cast<HResult>(0x80040111);
inline constexpr HResult CO_E_DLLNOTFOUND = static_cast<HResult>(0x800401F8);
inline constexpr HResult CO_E_ERRORINDLL = static_cast<HResult>(0x800401F9);
inline constexpr HResult CO_E_NOTINITIALIZED = static_cast<HResult>(0x800401F0);

inline constexpr DispId DISPID_UNKNOWN = -1;
inline constexpr DispId DISPID_VALUE = 0;
inline constexpr DispId DISPID_PROPERTYPUT = -3;

inline bool Succeeded(HResult h) { return h >= 0; }
inline bool Failed(HResult h) { return h < 0; }

// The platform's text for a status code ("Class not registered", "Unknown name." ...).
std::string SysErrorMessage(HResult code);

enum DispatchKind : uint8_t {
  DISPATCH_METHOD = 1,
  DISPATCH_PROPERTYGET = 2,
  DISPATCH_PROPERTYPUT = 4,
};

// Error information an object fills when Invoke answers DISP_E_EXCEPTION.
struct ExcepInfo {
  int32_t code = 0;          // the object's own error number (DAO error numbers)
  std::string source;
  std::string description;
  std::string helpFile;
  int32_t helpContext = 0;
  HResult scode = 0;         // a status code when code is 0
};

// Arguments of one invocation. Positional arguments in call order come first, then
// the named ones; namedIds holds the parameter identifier of each named argument in
// the order they follow the positional ones. For a property put the value is the
// last argument and the last named identifier is DISPID_PROPERTYPUT.
struct DispParams {
  std::span<Variant> args;           // the caller's, lent for the call
  std::span<const DispId> namedIds;  // the caller's, valid for the call
  size_t positionalCount() const { return args.size() - namedIds.size(); }
};

extern const GUID IID_NULL;
extern const GUID IID_IUnknown;
extern const GUID IID_IDispatch;

// Reference-counted base interface. Objects start with a count of zero; the first
// DispatchPtr (or AddRef) takes a reference, and the last Release destroys the object.
class IUnknown {
 public:
  virtual HResult QueryInterface(const GUID& iid, void** out) = 0;
  virtual uint32_t AddRef() = 0;
  virtual uint32_t Release() = 0;

 protected:
  virtual ~IUnknown() = default;
};

class IDispatch : public IUnknown {
 public:
  // names[0] is the member, names[1..] the named arguments; ids receives one
  // identifier each (DISPID_UNKNOWN for the unknown ones, with DISP_E_UNKNOWNNAME).
  virtual HResult GetIDsOfNames(const GUID& iid, const std::vector<std::string>& names, uint32_t lcid,
                                std::vector<DispId>& ids) = 0;
  virtual HResult Invoke(DispId member, const GUID& iid, uint32_t lcid, DispatchKind kind,
                         DispParams& params, Variant* result, ExcepInfo* excep, uint32_t* argErr) = 0;
  // The identity of the object's type, as a type-information interface gives it: objects
  // answering the same non-null identity give every name the same identifier for good,
  // so callers may remember identifiers per identity and name. Null: not known.
  virtual const void* TypeIdentity() const { return nullptr; }
  // True when the object stays alive until each of its calls returns even if the call
  // releases its last reference; a dispatch routine need not hold such a target.
  virtual bool OutlivesOwnCalls() const { return false; }
};

// A late-bound call as the compiler would describe it: the kind, the member name,
// the argument count and the names of the named arguments (which come last). The
// name is the caller's, valid for the call (a routine that keeps it makes a copy).
struct CallDesc {
  DispatchKind kind = DISPATCH_METHOD;
  std::string_view name;
  int argCount = 0;
  std::vector<std::string> namedArgNames;
};

// The replaceable routine. result may be null when the caller ignores the result;
// params are in call order (named arguments last, in namedArgNames order; for a put
// the value is last).
using TVarDispProc = void (*)(Variant* result, const Variant& instance, const CallDesc& desc,
                              std::vector<Variant>& params);
extern TVarDispProc VarDispProc;

// The platform's default routine: resolve names, invoke, turn failures into exceptions.
void DefaultVarDispProc(Variant* result, const Variant& instance, const CallDesc& desc,
                        std::vector<Variant>& params);

// The locale identifier late-bound calls pass (the calling thread's default).
uint32_t GetThreadLocale();

// Pieces of the default routine.
// The dispatch interface of a variant; raises EVariantError "Variant does not reference
// an automation object" when it holds none.
IDispatch* DispatchOf(const Variant& instance);
// Asks the target for the identifiers of the member and of the named arguments.
// An unknown name raises EOleError "Method 'X' not supported by automation object";
// any other failing status raises EOleSysError.
// Identifiers of calls without named arguments are remembered per type identity and
// name, so a repeated call asks the target only once.
std::vector<DispId> ResolveDispIds(IDispatch* target, const CallDesc& desc);
// Performs the call with identifiers already resolved (the platform's DispatchInvoke).
// Raises EOleException for DISP_E_EXCEPTION with the object's error information and
// EOleSysError for any other failing status. The arguments are lent to the target and
// are back in params when it returns. result (when not null) is the target's to write:
// pass a fresh variant, whose content is unspecified when the call fails.
void DispatchInvoke(IDispatch* target, const CallDesc& desc, std::span<const DispId> ids,
                    std::vector<Variant>& params, Variant* result);
// Both halves in one: resolves (remembered identifiers first) and invokes, without
// building identifier lists for calls without named arguments.
void InvokeByName(IDispatch* target, const CallDesc& desc, std::vector<Variant>& params, Variant* result);
// InvokeByName with the target kept alive for the call even if the call drops the last
// outside reference to it (a Close that clears the caller's variant).
void InvokeKeepingTarget(IDispatch* target, const CallDesc& desc, std::vector<Variant>& params, Variant* result);
// Forgets remembered identifiers (a library whose types gave them was unloaded).
void ForgetRememberedDispIds();

// Raises the platform's OLE error for a failing status (EOleSysError with its text).
[[noreturn]] void OleError(HResult code);
// OleCheck: raises for a failing status, returns it otherwise.
HResult OleCheck(HResult code);

}  // namespace rtl
