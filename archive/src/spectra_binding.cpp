/*
 * Looks up the exports of two modules by name and keeps the pointers in globals that the accessors
 * hand out. GetModuleHandleA finds a module only if the process has already loaded it, so a failed
 * bind can succeed on a later call. Callers bind first and use the pointers after a true result.
 */
#include "spectra_binding.h"

namespace arc_spectra_binding {

ArcSpectraModule g_spectra;
ArcRepCopyToContainer g_copyToContainer = nullptr;

template <typename Function>
bool bind(HMODULE module, const char* name, Function* function) {
    *function = reinterpret_cast<Function>(::GetProcAddress(module, name));
    // A missing export leaves null in the target, replacing what was there.
    return *function != nullptr;
}

bool allBound(const ArcSpectraModule& m) {
    return m.getProp && m.getFirstSelected && m.getNextSelected && m.getLastSelected && m.deleteSelected &&
           m.areMultiSelected && m.getPropertyOfSelection && m.getCount && m.deleteSpectrum;
}

}  // namespace arc_spectra_binding

const ArcSpectraModule& arcSpectra() { return arc_spectra_binding::g_spectra; }

bool arcBindSpectraModule() {
    using namespace arc_spectra_binding;
    if (allBound(g_spectra)) return true;
    HMODULE module = ::GetModuleHandleA("spectra.dlx");
    if (!module) return false;
    ArcSpectraModule m;
    bind(module, "vurGetProp", &m.getProp);
    bind(module, "vurGetFirstSelectedLB", &m.getFirstSelected);
    bind(module, "vurGetNextSelectedLB", &m.getNextSelected);
    bind(module, "vurGetLastSelectedLB", &m.getLastSelected);
    bind(module, "vurDeleteMultiSel", &m.deleteSelected);
    bind(module, "vurAreMultiSelected", &m.areMultiSelected);
    bind(module, "vurGetPropertyOfSelection", &m.getPropertyOfSelection);
    bind(module, "vurGetCount", &m.getCount);
    bind(module, "vurDelete", &m.deleteSpectrum);
    // The table is replaced even when some lookups failed, so after a false result some pointers
    // may be set and others null; only true vouches for all nine.
    g_spectra = m;
    return allBound(g_spectra);
}

ArcRepCopyToContainer arcReportCopyToContainer() { return arc_spectra_binding::g_copyToContainer; }

bool arcBindReportModule() {
    using namespace arc_spectra_binding;
    if (g_copyToContainer) return true;
    HMODULE module = ::GetModuleHandleA("report.dlx");
    return module && bind(module, "repCopyToContainer", &g_copyToContainer);
}
