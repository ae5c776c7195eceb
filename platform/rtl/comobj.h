// Class lookup, the analogue of the component object model's class registry: a class
// identifier maps to a factory, registered in-process or found through a line-based
// registration file that names the shared library implementing the class.
//
// Registration file (path from KORVANE_CLASS_REGISTRY, else korvane-classes.reg next
// to the run-time library): one class per line, "{CLSID} /path/to/library.so";
// blank lines and lines starting with '#' are ignored. A library exports
//   extern "C" rtl::HResult KorvaneDllGetClassObject(const rtl::GUID& clsid,
//                                                    const rtl::GUID& iid, void** out);
// which creates one instance of the class answering the interface iid.
#pragma once

#include <functional>
#include <string>

#include "rtl/dispatch.h"

namespace rtl {

// Creates one instance answering iid; returns a status. On success *out holds an
// IDispatch* carrying one reference for the caller (every interface of ours derives
// from IDispatch).
using ClassFactory = std::function<HResult(const GUID& iid, void** out)>;
using DllGetClassObjectFn = HResult (*)(const GUID& clsid, const GUID& iid, void** out);
inline constexpr const char* kDllGetClassObjectName = "KorvaneDllGetClassObject";

// In-process registration (tests, applications that link a server). Replaces an
// existing in-process registration of the same class.
void RegisterClassFactory(const GUID& clsid, ClassFactory factory);
void UnregisterClassFactory(const GUID& clsid);

// Looks a class up: in-process registrations first, then the registration file.
// S_OK with the factory; REGDB_E_CLASSNOTREG when no one registers the class;
// CO_E_DLLNOTFOUND when the registered library cannot be loaded; CO_E_ERRORINDLL
// when it lacks the entry point. A malformed registration file raises
// EClassRegistryError naming the file and line.
HResult CoGetClassObject(const GUID& clsid, ClassFactory& out);
// Creates an instance (CoCreateInstance): the status of the lookup or of the factory.
HResult CoCreateInstance(const GUID& clsid, const GUID& iid, void** out);
// Creates an instance answering iid as a dispatch interface; raises EOleSysError for
// a failing status (the platform's CreateComObject).
DispatchPtr CreateComObject(const GUID& clsid, const GUID& iid);

// The registration file in use (KORVANE_CLASS_REGISTRY or the default beside the library).
std::string ClassRegistryPath();
// Forget what was read from the registration file so the next lookup reads it again
// (libraries already loaded stay loaded).
void ReloadClassRegistry();
// Observer called with every class identifier looked up (tests count lookups).
void SetClassLookupObserver(std::function<void(const GUID&)> observer);

// OLE initialisation per thread: counted calls. CoInitialize answers S_OK for the
// first call on a thread and S_FALSE for nested ones.
HResult CoInitialize();
void CoUninitialize();
int CoInitializeCount();  // calls not yet balanced on this thread

}  // namespace rtl
