// Loaded by the module tests; records its entry calls in the environment so
// that the test can see attach and detach without linking to us.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
BOOL entry(HINSTANCE instance, DWORD reason, LPVOID) {
    char own[MAX_PATH];
    GetModuleFileName(instance, own, MAX_PATH);
    std::string log = getenv("SOMENAME_ENTRY_LOG") ? getenv("SOMENAME_ENTRY_LOG") : "";
    log += reason == DLL_PROCESS_ATTACH ? "attach:" : "detach:";
    log += own;
    log += ";";
    setenv("SOMENAME_ENTRY_LOG", log.c_str(), 1);
    return TRUE;
}
}  // namespace
DLL_ENTRY_POINT(entry)

extern "C" int someNameAnswer(int x) { return x * 2 + 1; }
