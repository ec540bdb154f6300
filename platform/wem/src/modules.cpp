// Libraries bound by name: loaded, their exports looked up, or nothing.
#include "wem_modules.h"

#include <cstdarg>
#include <cstring>
#include <vector>

// All arguments are gathered before loading, because the list of pointers is needed twice: to bind
// them and, on failure, to clear them.
HMODULE WEM_Register(HINSTANCE, LPCSTR moduleName, int count, ...) {
    struct Entry {
        LPCSTR name;
        void* slot;  // where the function pointer goes
    };
    std::vector<Entry> entries;
    va_list args;
    va_start(args, count);
    for (int i = 0; i < count; ++i) {
        const LPCSTR name = va_arg(args, LPCSTR);
        entries.push_back({name, va_arg(args, void*)});
    }
    va_end(args);

    HMODULE module = LoadLibrary(moduleName);
    bool complete = module != nullptr;
    for (const Entry& entry : entries) {
        // The loop goes on after a miss, so each pointer is written either way.
        FARPROC proc = module && entry.name ? GetProcAddress(module, entry.name) : nullptr;
        complete = complete && proc != nullptr;
        // The slot's real type is some function pointer unknown here, so the address is copied as
        // bytes.
        if (entry.slot) std::memcpy(entry.slot, &proc, sizeof proc);
    }
    if (complete) return module;
    for (const Entry& entry : entries) {
        const FARPROC none = nullptr;
        if (entry.slot) std::memcpy(entry.slot, &none, sizeof none);
    }
    if (module) FreeLibrary(module);
    return nullptr;
}
