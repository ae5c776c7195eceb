// The table of hosts by name.
#include "ui/controls/host_registry.h"

#include <cstdlib>
#include <map>

namespace ui {

namespace {
std::map<std::string, THostFactory>& Factories() {
  static std::map<std::string, THostFactory> factories;
  return factories;
}
}  // namespace

// Registering a name again replaces its factory.
void RegisterHost(const std::string& name, THostFactory factory) { Factories()[name] = std::move(factory); }

bool IsHostRegistered(const std::string& name) { return Factories().count(name) != 0; }

std::vector<std::string> RegisteredHosts() {
  std::vector<std::string> names;
  // The names come out in sorted order, because the table is a std::map.
  for (const auto& [name, f] : Factories()) names.push_back(name);
  return names;
}

std::unique_ptr<host::THost> CreateHost(const std::string& name) {
  auto it = Factories().find(name);
  if (it == Factories().end()) throw EHostError("Host '" + name + "' is not available");
  return it->second();
}

std::string DefaultHostName() {
  // A non-empty KORVANE_HOST is returned without checking that it is registered, and CreateHost
  // then throws for an unknown name. Otherwise a display means "sdl" if that is registered; any
  // other case gives "headless".
  if (const char* env = std::getenv("KORVANE_HOST"); env && *env) return env;
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  bool hasDisplay = (display && *display) || (wayland && *wayland);
  if (hasDisplay && IsHostRegistered("sdl")) return "sdl";
  return "headless";
}

}  // namespace ui
