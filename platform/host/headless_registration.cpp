// Registers the headless host with the layer's host registry when the library loads,
// and on request for programs that link the host statically.
#include "host/headless_host.h"
#include "ui/controls/host_registry.h"

namespace host {

void RegisterHeadlessHost() {
  ui::RegisterHost("headless", [] { return std::unique_ptr<THost>(new THeadlessHost()); });
}

namespace {
// Runs at load time of the shared platform library (whole archive) and of programs
// that link this object.
const bool registered = (RegisterHeadlessHost(), true);
}  // namespace

}  // namespace host
