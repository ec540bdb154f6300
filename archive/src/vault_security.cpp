// The module's vault security switch, decided once at module start.
#include <sys/stat.h>

#include "com/vault.h"
#include "util.h"
#include "vault.h"
#include "zylbase/properties.h"
#include "zylutil/profile.h"

namespace arc_vault_security {

// Host properties: which source decides, and the host's own switch.
constexpr UINT kSourceProperty = 64967;
constexpr UINT kHostSwitchProperty = 41021;

bool g_on = false;

bool classesCreatable() {
    const DWORD contexts = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER;
    const struct {
        const CLSID& clsid;
        const IID& iid;
    } classes[] = {{CLSID_VaultApplication, IID_IVaultApplication},
                   {CLSID_VaultSession, IID_IVaultSession},
                   {CLSID_VaultBinaryLoader, IID_IVaultBinaryLoader},
                   {CLSID_VaultFileSystem, IID_IVaultFileSystem}};
    OleInitialize(nullptr);
    bool all = true;
    for (const auto& c : classes) {
        ComPtr<IUnknown> object;
        all = all && SUCCEEDED(CoCreateInstance(c.clsid, nullptr, contexts, c.iid, object.PutVoid()));
    }
    OleUninitialize();
    return all;
}

}  // namespace arc_vault_security

void arcInitFdaSecurity(bool messages) {
    using namespace arc_vault_security;
    g_on = false;
    const DWORD_PTR source = appGetProp(kSourceProperty);
    bool asked = false;
    if (source == 0) {
        asked = appGetProp(kHostSwitchProperty) != 0;
    } else if (source == 1) {
        // Only the machine-wide profile can ask for it: a user must not be
        // able to leave the check-in regime by editing his own profile.
        asked = appGetProfileInt(arcUtil().GetString(4000).c_str(), "FDASecurity", 0, 2) == 1;
    } else {
        asked = true;
    }
    if (!asked) return;
    if (!classesCreatable()) {
        if (messages) arcMessageBox(4066, nullptr, MB_ICONSTOP, IDOK);
        return;
    }
    std::string drive;
    struct stat st {};
    if (arcVaultGetDrive(&drive) != 0 || drive.empty() || ::stat(drive.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        if (messages) arcMessageBox(4067, nullptr, MB_ICONSTOP, IDOK);
        return;
    }
    g_on = true;
}

int arcIsFdaSecurity() { return arc_vault_security::g_on ? 1 : 0; }

void arcSetFdaSecurity(bool on) { arc_vault_security::g_on = on; }
