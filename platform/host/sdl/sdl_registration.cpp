// Registers the SDL host with the layer's host registry when the library loads, and
// on request for programs that link the host statically.
#include "host/sdl/sdl_host.h"
#include "ui/controls/host_registry.h"

namespace host {

void RegisterSdlHost() {
  ui::RegisterHost("sdl", [] { return std::unique_ptr<THost>(new TSdlHost()); });
}

namespace {
// Runs at load time of the shared platform library (whole archive) and of programs
// that link this object.
const bool registered = (RegisterSdlHost(), true);
}  // namespace

}  // namespace host
