// Leak-checker suppressions for these programs: fontconfig keeps its parsed
// configuration and font patterns (reached through Pango's and Cairo's font caches)
// for the life of the process and never frees them. Only allocations made inside
// fontconfig are suppressed.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
