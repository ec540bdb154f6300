// The font library keeps its configuration cache until the process ends
// and never frees it; the leak checker would report that cache after every
// test that draws text in a window.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
