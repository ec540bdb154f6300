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
bool g_metafileLookedUp = false;

}  // namespace

RepSpectrumCountProc repBindSpectrumCount() {
    // Kept once found; looked for again while it is missing.
    if (!g_count) g_count = lookUp<RepSpectrumCountProc>("vurGetCount");
    return g_count;
}

RepSpectrumMetafileProc repBindSpectrumMetafile() {
    if (!g_metafileLookedUp) {
        g_metafile = lookUp<RepSpectrumMetafileProc>("vurCreateEnhanceMetaFile");
        g_metafileLookedUp = true;
    }
    return g_metafile;
}

WORD repSpectrumCount() {
    const RepSpectrumCountProc count = repBindSpectrumCount();
    return count ? count() : 0;
}
