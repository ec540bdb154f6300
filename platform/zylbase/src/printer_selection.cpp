// The application's printer: the stand-in PDF printer with the device mode
// last selected (paper, orientation, resolution).
#include "printer_selection.h"

#include <strings.h>

#include <cstring>
#include <optional>

#include "zylbase/printing.h"

namespace {

// Holds the device mode last selected in one process-wide optional, empty until appSelectPrinter
// accepts one. appGetPrinterDeviceDefaults lays it over the system's defaults, and
// selectedPrinterMode lends out a pointer to it, so a later selection changes what that pointer
// shows.
std::optional<DEVMODE>& selected() {
    static std::optional<DEVMODE> mode;
    return mode;
}

}  // namespace

const DEVMODE* selectedPrinterMode() { return selected() ? &*selected() : nullptr; }

extern "C" BOOL appGetPrinterDeviceDefaults(PRINTDLG* record) {
    if (!record || record->lStructSize != sizeof(PRINTDLG)) return FALSE;
    const DWORD asked = record->Flags;
    // With this flag PrintDlg fills the handles without showing a dialog. The caller's own flags
    // are put back whether or not it succeeds.
    record->Flags = PD_RETURNDEFAULT;
    const BOOL got = PrintDlg(record);
    record->Flags = asked;
    if (!got) return FALSE;
    if (selected())
        if (auto* mode = static_cast<DEVMODE*>(GlobalLock(record->hDevMode))) {
            *mode = *selected();
            GlobalUnlock(record->hDevMode);
        }
    return TRUE;
}

extern "C" BOOL appSelectPrinter(HGLOBAL devNames, HGLOBAL devMode, DWORD) {
    const auto* names = static_cast<const DEVNAMES*>(GlobalLock(devNames));
    // wDeviceOffset counts from the start of the DEVNAMES record. Names that cannot be locked
    // count as this printer.
    const bool ours = !names || strcasecmp(reinterpret_cast<const char*>(names) + names->wDeviceOffset, ORV_PRINTER_NAME) == 0;
    if (names) GlobalUnlock(devNames);
    if (!ours) return FALSE;
    // Without a readable device mode the earlier selection stays, and the call still returns TRUE.
    if (const auto* mode = static_cast<const DEVMODE*>(GlobalLock(devMode))) {
        selected() = *mode;
        GlobalUnlock(devMode);
    }
    return TRUE;
}

extern "C" void appNotifyPrinterChanged(DWORD) {}
