// The library's entry: keeps its module instance for resource lookups.
#include "library.h"

namespace pixutil {
namespace {

HINSTANCE gInstance = nullptr;

BOOL libraryEntry(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH)
        gInstance = instance;
    return TRUE;
}

DLL_ENTRY_POINT(libraryEntry)

}  // namespace

HINSTANCE moduleInstance() { return gInstance; }

}  // namespace pixutil
