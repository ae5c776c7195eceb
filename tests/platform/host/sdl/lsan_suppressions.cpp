// Leak-checker suppressions for the SDL host's programs: fontconfig keeps its parsed
// configuration and font patterns for the life of the process, and SDL keeps its
// D-Bus connection (libdbus caches it until exit). Only allocations made inside those
// libraries are suppressed.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\nleak:libdbus-1.so\nleak:libSDL2\n";
}
