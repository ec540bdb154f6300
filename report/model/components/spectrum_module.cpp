/*
 * Resolves functions of another module by name, keeps the pointers in globals, and builds the slot
 * count and the list of used slots on them. GetModuleHandle adds no reference, so nothing here
 * keeps the module loaded.
 */
#include "spectrum_module.h"

namespace {

constexpr const char* kSpectrumModule = "spectra.dlx";

template <class Proc>
Proc lookUp(const char* name) {
    HMODULE module = GetModuleHandle(kSpectrumModule);
    return module ? reinterpret_cast<Proc>(GetProcAddress(module, name)) : nullptr;
}

RepSpectrumCountProc g_count = nullptr;
RepSpectrumMetafileProc g_metafile = nullptr;
RepSpectrumPropProc g_prop = nullptr;
RepSpectrumDeleteProc g_delete = nullptr;
bool g_metafileLookedUp = false;

}  // namespace

RepSpectrumCountProc repBindSpectrumCount() {
    // Kept once found; looked for again while it is missing.
    if (!g_count) g_count = lookUp<RepSpectrumCountProc>("vurGetCount");
    return g_count;
}

RepSpectrumMetafileProc repBindSpectrumMetafile() {
    // The flag ends the search, not the pointer: a first call before the module is loaded leaves
    // the result null from then on.
    if (!g_metafileLookedUp) {
        g_metafile = lookUp<RepSpectrumMetafileProc>("vurCreateEnhanceMetaFile");
        g_metafileLookedUp = true;
    }
    return g_metafile;
}

RepSpectrumPropProc repBindSpectrumProp() {
    if (!g_prop) g_prop = lookUp<RepSpectrumPropProc>("vurGetProp");
    return g_prop;
}

RepSpectrumDeleteProc repBindSpectrumDelete() {
    if (!g_delete) g_delete = lookUp<RepSpectrumDeleteProc>("vurDelete");
    return g_delete;
}

WORD repSpectrumCount() {
    const RepSpectrumCountProc count = repBindSpectrumCount();
    return count ? count() : 0;
}

std::vector<WORD> repSpectraInUse() {
    constexpr WORD kInUse = 8;
    std::vector<WORD> numbers;
    const RepSpectrumCountProc count = repBindSpectrumCount();
    const RepSpectrumPropProc prop = repBindSpectrumProp();
    if (!count || !prop) return numbers;
    const WORD last = count();
    // If last is 65535, the WORD counter wraps to 0 and would stay within the limit forever; the
    // test for 0 ends the loop.
    for (WORD number = 1; number != 0 && number <= last; ++number) {
        DWORD inUse = 0;
        if (prop(number, kInUse, &inUse) && inUse) numbers.push_back(number);
    }
    return numbers;
}
