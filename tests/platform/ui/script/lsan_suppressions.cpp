// Leak-checker settings for the programs of this folder: fontconfig keeps its parsed
// configuration and font patterns (reached through Pango's and Cairo's font caches)
// for the life of the process and never frees them; only allocations made inside
// fontconfig are suppressed. The demo's standard error is compared by the tests, so
// the list of suppressions used is not printed.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
extern "C" const char* __lsan_default_options();
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
