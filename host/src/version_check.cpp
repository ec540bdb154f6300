/*
 * Compares versions, either read from a module's version resource or given as plain numbers, with
 * a required minimum. checkDllVersion finds the module, reads its version through moduleVersion
 * and words the reason for a refusal. Both checks obey g_checksOff, a single switch for the whole
 * process that disableDllVersionCheck sets.
 */
#include "version_check.h"

#include <cstdio>
#include <string>
#include <vector>

namespace host {
namespace {

bool g_checksOff = false;

// Splits the packed form: 0x00020005 becomes "2.5".
std::string versionText(DWORD version) {
    return std::to_string(HIWORD(version)) + "." + std::to_string(LOWORD(version));
}

// snprintf cuts a long message to fit and still terminates it; a null or zero-sized buffer is left
// alone.
void tell(char* text, unsigned int size, const std::string& message) {
    if (text && size > 0) snprintf(text, size, "%s", message.c_str());
}

}  // namespace

DWORD moduleVersion(HMODULE module) {
    const char* path = winModulePath(module);
    if (!path || !*path) return 0;
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSize(path, &handle);
    if (size == 0) return 0;
    std::vector<char> block(size);
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    if (!GetFileVersionInfo(path, handle, size, block.data()) ||
        !VerQueryValue(block.data(), "\\", reinterpret_cast<LPVOID*>(&fixed), &length) || length < sizeof *fixed)
        return 0;
    // The pointer leads into block, so the value is read before the block is freed. It holds the
    // first two of the four version parts; the last two are not compared.
    return fixed->dwFileVersionMS;
}

int checkDllVersion(const char* name, DWORD* version, HINSTANCE instance, char* text, unsigned int size) {
    const DWORD required = version ? *version : 0;
    HMODULE module = instance ? instance : (name ? GetModuleHandle(name) : nullptr);
    const std::string shown = name && *name ? name : (module ? winModulePath(module) : "?");
    const DWORD found = module ? moduleVersion(module) : 0;
    // The same variable carries the requirement in and the result out, so the requirement was
    // copied first. Storing before the switch is tested reports the version even with checks off.
    if (version) *version = found;
    tell(text, size, "");
    if (g_checksOff) return 1;
    if (!module) {
        tell(text, size, "The resource library " + shown + " is not loaded.");
        return 0;
    }
    // Refused even when the required version is 0, because 0 stands for no version found.
    if (found == 0) {
        tell(text, size, "The resource library " + shown + " has no version information.");
        return 0;
    }
    // With the major number in the high word, one comparison orders both parts: 2.10 (0x0002000A)
    // is above 2.9 (0x00020009) and below 3.0 (0x00030000).
    if (found < required) {
        tell(text, size, "The resource library " + shown + " has version " + versionText(found) + "; version " +
                             versionText(required) + " or later is needed.");
        return 0;
    }
    return 1;
}

// Returning the old setting lets a caller put it back afterwards.
int disableDllVersionCheck(DWORD disable) {
    const bool previous = g_checksOff;
    g_checksOff = disable != 0;
    return previous ? 1 : 0;
}

int checkVersionNumber(DWORD a, DWORD b, DWORD c, DWORD d, DWORD e, DWORD f, DWORD sameMajor) {
    if (g_checksOff) return 1;
    if (sameMajor && a != d) return 0;
    // The first differing part decides: 2.0.0 satisfies 1.9.9, while 1.4.2 fails 1.4.3 on the last
    // part. Equal versions pass.
    const bool atLeast = a != d ? a > d : b != e ? b > e : c >= f;
    return atLeast ? 1 : 0;
}

}  // namespace host
