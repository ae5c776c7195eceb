// Engine access: opening the DAO engine by class lookup and releasing it at the end.
#include "engine/Dao.h"

#include <unistd.h>

#include <climits>
#include <filesystem>

#include "rtl/classes.h"
#include "rtl/comobj.h"

namespace korvane {

rtl::Variant DBEngine;
bool DeferEngineInDesignEnvironment = false;

namespace {

// The engine classes in the order they are tried, with the interface asked of each.
struct EngineClass {
  const char* clsid;
  const char* iid;
};
const EngineClass kEngineClasses[] = {
    {"{00000010-0000-0010-8000-00AA006D2EA4}", "{00000021-0000-0010-8000-00AA006D2EA4}"},  // DAO 3.5
    {"{00025E15-0000-0000-C000-000000000046}", "{00025E17-0000-0000-C000-000000000046}"},  // DAO 3.0
};

bool engineOpen = false;
rtl::IDispatch* engineRef = nullptr;  // the reference this unit owns

// Drops this unit's references: DBEngine first, then the engine reference. Returns
// the engine reference's release result; throws what the release throws.
void ReleaseAll(bool untilNoReferences) {
  rtl::IDispatch* ref = engineRef;
  engineRef = nullptr;
  engineOpen = false;
  DBEngine = rtl::Variant::Null();
  if (ref) {
    if (untilNoReferences) {
      while (ref->Release() > 0) {
      }
    } else {
      ref->Release();
    }
  }
  rtl::CoUninitialize();
}

}  // namespace

bool DBEngineOpen() { return engineOpen; }

void OpenDBEngine() {
  if (engineOpen) return;
  rtl::CoInitialize();
  rtl::ClassFactory factory;
  size_t row = 0;
  rtl::HResult hr = rtl::CoGetClassObject(rtl::GUID::Parse(kEngineClasses[0].clsid), factory);
  if (rtl::Failed(hr)) {
    row = 1;
    hr = rtl::CoGetClassObject(rtl::GUID::Parse(kEngineClasses[1].clsid), factory);
  }
  if (rtl::Failed(hr)) {
    rtl::CoUninitialize();
    rtl::OleError(hr);
  }
  void* obj = nullptr;
  hr = factory(rtl::GUID::Parse(kEngineClasses[row].iid), &obj);
  if (rtl::Failed(hr) || !obj) {
    rtl::CoUninitialize();
    rtl::OleError(rtl::Failed(hr) ? hr : rtl::E_NOINTERFACE);
  }
  engineRef = static_cast<rtl::IDispatch*>(obj);
  engineOpen = true;
  DBEngine = rtl::Variant(engineRef);
}

std::string HostExecutableName() {
  char buf[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return std::string();
  buf[n] = '\0';
  return rtl::UpperCase(std::filesystem::path(buf).filename().string());
}

void DaoInitialization() {
  engineOpen = false;
  try {
    if (!(DeferEngineInDesignEnvironment && HostExecutableName() == kDesignEnvironmentExeName)) OpenDBEngine();
  } catch (const std::exception&) {
    throw EKorvaneError(kEngineOpenFailedMessage);
  }
}

void DaoFinalization() {
  if (!engineOpen) return;
  try {
    ReleaseAll(false);
  } catch (const std::exception&) {
    DBEngine = rtl::Variant::Null();
    throw EKorvaneError(kEngineReleaseFailedMessage);
  }
}

void DaoFinalizationCheckProgram() {
  if (!engineOpen) return;
  try {
    ReleaseAll(true);
  } catch (const std::exception&) {
    DBEngine = rtl::Variant::Null();
    throw EKorvaneError(kEngineReleaseFailedMessage);
  }
}

}  // namespace korvane
