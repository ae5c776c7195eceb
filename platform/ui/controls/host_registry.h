// The host registry: hosts register a factory under their name ("headless", "sdl"),
// and a program picks one by name, by KORVANE_HOST, or by what the desktop offers.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/host.h"
#include "rtl/exceptions.h"

namespace ui {

class EHostError : public rtl::Exception {
 public:
  using Exception::Exception;
  const char* ClassName() const override { return "EHostError"; }
};

using THostFactory = std::function<std::unique_ptr<host::THost>()>;

// Registering a name again replaces its factory.
void RegisterHost(const std::string& name, THostFactory factory);
bool IsHostRegistered(const std::string& name);
std::vector<std::string> RegisteredHosts();
// A new host of that name; EHostError "Host 'x' is not available" when none is
// registered under it.
std::unique_ptr<host::THost> CreateHost(const std::string& name);
// The host a program uses when no --host option is given: KORVANE_HOST when set,
// else "sdl" when a display is available and that host is registered, else "headless".
std::string DefaultHostName();

}  // namespace ui
