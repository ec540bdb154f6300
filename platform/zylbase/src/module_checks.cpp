// What modules ask of the base library about itself: whether it serves the
// interface they were built for, and a rebuild of the host's configuration
// after they changed what they offer.
#include "zylbase/application.h"

namespace {

APPRELOADCONFIGPROC gReloadConfig = nullptr;

} // namespace

extern "C" BOOL appCheckDllVersion(DWORD, DWORD, HINSTANCE module, DWORD, DWORD version) {
    return module != nullptr && version <= ZYLBASE_INTERFACE_VERSION ? TRUE : FALSE;
}

extern "C" APPRELOADCONFIGPROC appSetReloadConfigProc(APPRELOADCONFIGPROC procedure) {
    APPRELOADCONFIGPROC previous = gReloadConfig;
    gReloadConfig = procedure;
    return previous;
}

extern "C" BOOL appReloadConfig(void) {
    return gReloadConfig != nullptr && gReloadConfig() ? TRUE : FALSE;
}
