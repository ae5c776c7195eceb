// Class identifiers of the two engine versions and the factory entry points.
#include "daoengine/class_factory.h"

#include "daoengine/automation_objects.h"

namespace daoengine {

const rtl::GUID CLSID_DBEngine35 = rtl::GUID::Parse("{00000010-0000-0010-8000-00AA006D2EA4}");
const rtl::GUID IID_DBEngine35 = rtl::GUID::Parse("{00000021-0000-0010-8000-00AA006D2EA4}");
const rtl::GUID CLSID_DBEngine30 = rtl::GUID::Parse("{00025E15-0000-0000-C000-000000000046}");
const rtl::GUID IID_DBEngine30 = rtl::GUID::Parse("{00025E17-0000-0000-C000-000000000046}");

namespace {

// Shared by both registered factories and the exported entry point. It sets *out to null before
// trying, so a thrown failure still leaves it null. It builds a fresh engine of the given version
// and returns whatever QueryInterface gives for iid. A std::bad_alloc becomes E_OUTOFMEMORY and
// any other std::exception becomes E_FAIL.
rtl::HResult CreateEngine(EngineVersion version, const rtl::GUID& iid, void** out) {
  if (!out) return rtl::E_POINTER;
  *out = nullptr;
  try {
    rtl::DispatchPtr engine = NewEngineObject(version);
    return engine->QueryInterface(iid, out);
  } catch (const std::bad_alloc&) {
    return rtl::E_OUTOFMEMORY;
  } catch (const std::exception&) {
    return rtl::E_FAIL;
  }
}

}  // namespace

void RegisterEngineClasses() {
  // Each lambda fixes the engine version for its class, so one CreateEngine serves both
  // identifiers.
  rtl::RegisterClassFactory(CLSID_DBEngine35, [](const rtl::GUID& iid, void** out) {
    return CreateEngine(EngineVersion::Dao35, iid, out);
  });
  rtl::RegisterClassFactory(CLSID_DBEngine30, [](const rtl::GUID& iid, void** out) {
    return CreateEngine(EngineVersion::Dao30, iid, out);
  });
}

void UnregisterEngineClasses() {
  rtl::UnregisterClassFactory(CLSID_DBEngine35);
  rtl::UnregisterClassFactory(CLSID_DBEngine30);
}

}  // namespace daoengine

// Matches the class identifier itself instead of going through the registered factories, so it
// answers whether or not RegisterEngineClasses has run. An unknown class clears *out when one is
// given and returns CLASS_E_CLASSNOTAVAILABLE.
extern "C" rtl::HResult KorvaneDllGetClassObject(const rtl::GUID& clsid, const rtl::GUID& iid, void** out) {
  if (clsid == daoengine::CLSID_DBEngine35) return daoengine::CreateEngine(daoengine::EngineVersion::Dao35, iid, out);
  if (clsid == daoengine::CLSID_DBEngine30) return daoengine::CreateEngine(daoengine::EngineVersion::Dao30, iid, out);
  if (out) *out = nullptr;
  return rtl::CLASS_E_CLASSNOTAVAILABLE;
}
