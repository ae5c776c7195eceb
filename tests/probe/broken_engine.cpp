// An engine class that can be created but whose Version fails: the probe must then
// say that DAO is not installed.
#include "rtl/automation.h"
#include "rtl/comobj.h"

namespace {

class BrokenEngine : public rtl::DispatchObject<BrokenEngine> {
 public:
  static const rtl::MemberTable<BrokenEngine>& Members() {
    static const auto t = rtl::MemberTable<BrokenEngine>().Property(
        "Version", 1, [](BrokenEngine&, rtl::Args&) -> rtl::Variant {
          rtl::RaiseAutomationError(3000, "Reserved error (-1601); there is no message for this error.");
        });
    return t;
  }
  bool SupportsInterface(const rtl::GUID&) const override { return true; }
};

}  // namespace

extern "C" rtl::HResult KorvaneDllGetClassObject(const rtl::GUID&, const rtl::GUID& iid, void** out) {
  auto* e = new BrokenEngine;
  rtl::HResult hr = e->QueryInterface(iid, out);
  if (rtl::Failed(hr)) delete e;
  return hr;
}
