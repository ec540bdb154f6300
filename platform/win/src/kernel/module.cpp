// Modules: Windows module names mapped to shared libraries in the program's
// own folder. A handle is the address of a record that lives as long as the
// process, so a handle stays comparable even after its library is unloaded.
#include "win/kernel.h"

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace fs = std::filesystem;

namespace {

struct Module {
    std::string path;
    void* dl = nullptr;  // handle of our own dlopen calls
    int loadCount = 0;   // LoadLibrary calls not yet matched by FreeLibrary
    int dataCount = 0;   // the same for loads as a data file
};

struct ModuleTable {
    std::recursive_mutex lock;
    std::map<std::string, std::unique_ptr<Module>> byPath;
};

ModuleTable& table() {
    static ModuleTable* t = new ModuleTable;  // never destroyed: handles outlive statics
    return *t;
}

Module* recordFor(const std::string& path) {
    auto& t = table();
    std::lock_guard guard(t.lock);
    auto& slot = t.byPath[path];
    if (!slot) {
        slot = std::make_unique<Module>();
        slot->path = path;
    }
    return slot.get();
}

Module* moduleFromHandle(HMODULE h) {
    auto& t = table();
    std::lock_guard guard(t.lock);
    for (auto& [path, m] : t.byPath)
        if (reinterpret_cast<HMODULE>(m.get()) == h) return m.get();
    return nullptr;
}

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

const std::string& programPath() {
    static const std::string path = [] {
        std::error_code ec;
        return fs::read_symlink("/proc/self/exe", ec).string();
    }();
    return path;
}

// "C:\\bin\\ZylFile.DLL" -> "<library folder>/libzylfile.so" (matched in any case).
std::string resolveModuleName(LPCSTR name) {
    std::string base = name;
    size_t slash = base.find_last_of("/\\");
    if (slash != std::string::npos) base = base.substr(slash + 1);
    size_t dot = base.find_last_of('.');
    if (dot != std::string::npos && dot > 0) base = base.substr(0, dot);
    if (base.empty()) return {};
    const std::string wanted = "lib" + lower(base) + ".so";
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(winLibraryFolder(), ec)) {
        if (lower(entry.path().filename().string()) == wanted) return entry.path().string();
    }
    return {};
}

// The file of the library a module name stands for; empty, with the
// error set, for no name or no such library.
std::string libraryPath(LPCSTR moduleName) {
    if (!moduleName || !*moduleName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return {};
    }
    std::string path = resolveModuleName(moduleName);
    if (path.empty()) SetLastError(ERROR_MOD_NOT_FOUND);
    return path;
}

}  // namespace

const char* winLibraryFolder() {
    static const std::string folder = fs::path(programPath()).parent_path().string();
    return folder.c_str();
}

HMODULE winModuleFromAddress(const void* address) {
    Dl_info info{};
    if (!dladdr(address, &info) || !info.dli_fname) return nullptr;
    std::error_code ec;
    std::string path = fs::canonical(info.dli_fname, ec).string();
    if (ec || path.empty()) path = programPath();  // the main program reports its argv[0]
    return reinterpret_cast<HMODULE>(recordFor(path));
}

const char* winModulePath(HMODULE module) {
    if (!module) return programPath().c_str();
    Module* m = moduleFromHandle(module);
    return m ? m->path.c_str() : "";
}

HMODULE LoadLibrary(LPCSTR moduleName) {
    const std::string path = libraryPath(moduleName);
    if (path.empty()) return nullptr;
    // The record must exist before dlopen runs the library's entry function,
    // which asks for its own handle.
    Module* m = recordFor(path);
    void* dl = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!dl) {
        SetLastError(ERROR_BAD_EXE_FORMAT);
        return nullptr;
    }
    std::lock_guard guard(table().lock);
    m->dl = dl;
    ++m->loadCount;
    return reinterpret_cast<HMODULE>(m);
}

HMODULE LoadLibraryA(LPCSTR moduleName) { return LoadLibrary(moduleName); }

HMODULE LoadLibraryEx(LPCSTR moduleName, HANDLE, DWORD flags) {
    if (!(flags & LOAD_LIBRARY_AS_DATAFILE)) return LoadLibrary(moduleName);
    const std::string path = libraryPath(moduleName);
    if (path.empty()) return nullptr;
    Module* m = recordFor(path);
    std::lock_guard guard(table().lock);
    ++m->dataCount;
    return reinterpret_cast<HMODULE>(m);
}

HMODULE LoadLibraryExA(LPCSTR moduleName, HANDLE file, DWORD flags) {
    return LoadLibraryEx(moduleName, file, flags);
}

BOOL FreeLibrary(HMODULE module) {
    Module* m = moduleFromHandle(module);
    std::unique_lock guard(table().lock);
    // The same handle serves both kinds of load: a data-file load is given
    // back first, so that code still in use stays loaded.
    if (m && m->dataCount > 0) {
        --m->dataCount;
        return TRUE;
    }
    if (!m || m->loadCount == 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    void* dl = m->dl;
    if (--m->loadCount == 0) m->dl = nullptr;
    guard.unlock();
    dlclose(dl);  // runs the library's exit when this was the last reference
    return TRUE;
}

FARPROC GetProcAddress(HMODULE module, LPCSTR procName) {
    if (!procName || IS_INTRESOURCE(procName)) {  // no exports by ordinal here
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    Module* m = module ? moduleFromHandle(module) : nullptr;
    if (module && !m) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    const std::string& path = m ? m->path : programPath();
    void* dl = (path == programPath()) ? dlopen(nullptr, RTLD_NOW)
                                       : dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!dl) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    void* sym = dlsym(dl, procName);
    dlclose(dl);
    if (!sym) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<FARPROC>(sym);
}

HMODULE GetModuleHandle(LPCSTR moduleName) {
    if (!moduleName) return reinterpret_cast<HMODULE>(recordFor(programPath()));
    std::string path = resolveModuleName(moduleName);
    void* dl = path.empty() ? nullptr : dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!dl) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    dlclose(dl);
    return reinterpret_cast<HMODULE>(recordFor(path));
}

HMODULE GetModuleHandleA(LPCSTR moduleName) { return GetModuleHandle(moduleName); }

DWORD GetModuleFileName(HMODULE module, LPSTR fileName, DWORD size) {
    if (module && !moduleFromHandle(module)) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return 0;
    }
    if (!fileName || size == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    const std::string path = winModulePath(module);
    if (path.size() >= size) {
        memcpy(fileName, path.data(), size - 1);
        fileName[size - 1] = '\0';
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    memcpy(fileName, path.c_str(), path.size() + 1);
    return DWORD(path.size());
}

DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size) {
    return GetModuleFileName(module, fileName, size);
}

namespace orv_win_detail {

DllEntryRegistrar::DllEntryRegistrar(DllEntryProc fn, const void* anchor)
    : entry(fn), instance(winModuleFromAddress(anchor)) {
    entry(instance, DLL_PROCESS_ATTACH, nullptr);
}

DllEntryRegistrar::~DllEntryRegistrar() { entry(instance, DLL_PROCESS_DETACH, nullptr); }

}  // namespace orv_win_detail
