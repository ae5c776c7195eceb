// A small in-process automation server loaded by the class-lookup tests through a
// registration file: one class whose Answer property reads 42.
#include "rtl/automation.h"
#include "rtl/comobj.h"

namespace {

const rtl::GUID kClass = rtl::GUID::Parse("{6F1B2C3D-0000-4000-8000-0000000000A1}");

class Answer : public rtl::DispatchObject<Answer> {
 public:
  static const rtl::MemberTable<Answer>& Members() {
    static const auto t = rtl::MemberTable<Answer>().Property(
        "Answer", 1, [](Answer&, rtl::Args&) { return rtl::Variant(42); });
    return t;
  }
};

}  // namespace

extern "C" rtl::HResult KorvaneDllGetClassObject(const rtl::GUID& clsid, const rtl::GUID& iid, void** out) {
  if (clsid != kClass) return rtl::CLASS_E_CLASSNOTAVAILABLE;
  auto* obj = new Answer;
  rtl::HResult hr = obj->QueryInterface(iid, out);
  if (rtl::Failed(hr)) delete obj;
  return hr;
}
