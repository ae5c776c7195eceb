// Class lookup: in-process factories, the registration file, loading server libraries
// with dlopen, instance creation and the per-thread OLE initialisation count.
#include "rtl/comobj.h"

#include <dlfcn.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>

#include "rtl/classes.h"

namespace rtl {

namespace {

struct FileEntry {
  std::string library;
};

struct Registry {
  std::mutex mu;
  std::map<GUID, ClassFactory> inProcess;
  bool fileRead = false;
  std::string filePath;
  std::map<GUID, FileEntry> fromFile;
  std::map<std::string, void*> loaded;  // library path -> dlopen handle (kept for the process)
  std::function<void(const GUID&)> observer;
};

Registry& Reg() {
  static Registry* r = new Registry;  // never destroyed: libraries may call in at exit
  return *r;
}

std::string DefaultRegistryPath() {
  Dl_info info{};
  // dladdr on a function of this file yields the path of the library or executable holding it, so
  // the registration file is looked for beside that binary.
  if (dladdr(reinterpret_cast<void*>(&DefaultRegistryPath), &info) && info.dli_fname) {
    std::filesystem::path p(info.dli_fname);
    return (p.parent_path() / "korvane-classes.reg").string();
  }
  return "korvane-classes.reg";
}

// Reads the registration file once; raises EClassRegistryError naming file and line.
void ReadFile(Registry& r) {
  if (r.fileRead) return;
  r.filePath = ClassRegistryPath();
  r.fromFile.clear();
  std::ifstream in(r.filePath);
  // A missing or unreadable file leaves the table empty yet marked read, so classes from the file
  // stay unregistered until ReloadClassRegistry.
  if (in) {
    std::string line;
    int lineNo = 0;
    std::map<GUID, FileEntry> entries;
    while (std::getline(in, line)) {
      ++lineNo;
      std::string t = Trim(line);
      if (t.empty() || t[0] == '#') continue;
      // A usable line is a braced class identifier of 38 characters, then whitespace, then the
      // library path; the whole trimmed rest is taken, so the path may contain spaces.
      auto sp = t.find_first_of(" \t");
      std::string guidText = t.substr(0, sp);
      GUID g;
      if (guidText.size() != 38 || !GUID::TryParse(guidText, g)) {
        throw EClassRegistryError(r.filePath + ":" + std::to_string(lineNo) + ": '" + guidText +
                                  "' is not a class identifier in braces");
      }
      std::string lib = sp == std::string::npos ? std::string() : Trim(t.substr(sp));
      if (lib.empty()) {
        throw EClassRegistryError(r.filePath + ":" + std::to_string(lineNo) + ": class " + guidText +
                                  " names no library");
      }
      entries[g] = FileEntry{lib};
    }
    // Entries are published only after every line has parsed. A bad line throws with fromFile
    // already cleared and fileRead still false, so the next lookup reads the file again. A
    // repeated identifier keeps its last library.
    r.fromFile = std::move(entries);
  }
  r.fileRead = true;
}

thread_local int oleInitCount = 0;

}  // namespace

std::string ClassRegistryPath() {
  const char* env = std::getenv("KORVANE_CLASS_REGISTRY");
  if (env && *env) return env;
  return DefaultRegistryPath();
}

void ReloadClassRegistry() {
  std::lock_guard<std::mutex> lock(Reg().mu);
  // Only the flag is reset, so the file is read again at the next lookup that no in-process
  // factory answers, and loaded libraries stay loaded.
  Reg().fileRead = false;
}

void SetClassLookupObserver(std::function<void(const GUID&)> observer) {
  std::lock_guard<std::mutex> lock(Reg().mu);
  Reg().observer = std::move(observer);
}

void RegisterClassFactory(const GUID& clsid, ClassFactory factory) {
  std::lock_guard<std::mutex> lock(Reg().mu);
  Reg().inProcess[clsid] = std::move(factory);
}

void UnregisterClassFactory(const GUID& clsid) {
  std::lock_guard<std::mutex> lock(Reg().mu);
  Reg().inProcess.erase(clsid);
}

HResult CoGetClassObject(const GUID& clsid, ClassFactory& out) {
  Registry& r = Reg();
  std::function<void(const GUID&)> observer;
  {
    std::lock_guard<std::mutex> lock(r.mu);
    observer = r.observer;
  }
  // The observer is copied under the lock and called outside it, so it may call these registry
  // functions without deadlocking on the mutex.
  if (observer) observer(clsid);
  std::lock_guard<std::mutex> lock(r.mu);
  // In-process factories win over the file for the same identifier.
  auto ip = r.inProcess.find(clsid);
  if (ip != r.inProcess.end()) {
    out = ip->second;
    return S_OK;
  }
  ReadFile(r);
  auto fe = r.fromFile.find(clsid);
  if (fe == r.fromFile.end()) return REGDB_E_CLASSNOTREG;
  const std::string& lib = fe->second.library;
  void* handle;
  // Each library path is opened once and its handle reused; none is closed, so the returned entry
  // point stays valid.
  auto h = r.loaded.find(lib);
  if (h != r.loaded.end()) {
    handle = h->second;
  } else {
    handle = dlopen(lib.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) return CO_E_DLLNOTFOUND;
    r.loaded[lib] = handle;
  }
  auto fn = reinterpret_cast<DllGetClassObjectFn>(dlsym(handle, kDllGetClassObjectName));
  if (!fn) return CO_E_ERRORINDLL;
  GUID id = clsid;
  // The identifier is bound into the returned factory; the library's entry point is looked up by
  // dlsym on each call here.
  out = [fn, id](const GUID& iid, void** obj) { return fn(id, iid, obj); };
  return S_OK;
}

HResult CoCreateInstance(const GUID& clsid, const GUID& iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  // The output was cleared above, so it is null on every failure.
  ClassFactory f;
  HResult hr = CoGetClassObject(clsid, f);
  if (Failed(hr)) return hr;
  return f(iid, out);
}

DispatchPtr CreateComObject(const GUID& clsid, const GUID& iid) {
  void* obj = nullptr;
  OleCheck(CoCreateInstance(clsid, iid, &obj));
  // A success that leaves no pointer is raised as E_NOINTERFACE.
  if (!obj) OleError(E_NOINTERFACE);
  // The factory handed over one reference; the pointer adopts it.
  return DispatchPtr(static_cast<IDispatch*>(obj), false);
}

// The count is per thread: the first call on a thread returns S_OK and later ones S_FALSE, and
// CoUninitialize never takes it below zero.
HResult CoInitialize() { return oleInitCount++ == 0 ? S_OK : S_FALSE; }

void CoUninitialize() {
  if (oleInitCount > 0) --oleInitCount;
}

int CoInitializeCount() { return oleInitCount; }

}  // namespace rtl
