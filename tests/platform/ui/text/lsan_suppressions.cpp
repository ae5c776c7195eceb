// Leak-checker suppressions for this test binary: fontconfig keeps its parsed
// configuration and font patterns (reached through Pango's font caches, which text
// layout fills) for the life of the process, and the leak checker reports them at
// exit. Only allocations made inside fontconfig are suppressed.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
