// The engine as an in-process automation server: its two class identifiers (DAO
// 3.5 and DAO 3.0), the entry point the class lookup calls, and registration of
// both factories inside the process (for tests and programs that link the engine).
#pragma once

#include "rtl/comobj.h"

namespace daoengine {

extern const rtl::GUID CLSID_DBEngine35;  // {00000010-0000-0010-8000-00AA006D2EA4}
extern const rtl::GUID IID_DBEngine35;    // {00000021-0000-0010-8000-00AA006D2EA4}
extern const rtl::GUID CLSID_DBEngine30;  // {00025E15-0000-0000-C000-000000000046}
extern const rtl::GUID IID_DBEngine30;    // {00025E17-0000-0000-C000-000000000046}

// Registers both engine classes with the run-time layer's in-process class lookup.
void RegisterEngineClasses();
void UnregisterEngineClasses();

}  // namespace daoengine

// Creates one engine of the class asked for, answering the interface iid.
extern "C" rtl::HResult KorvaneDllGetClassObject(const rtl::GUID& clsid, const rtl::GUID& iid, void** out);
