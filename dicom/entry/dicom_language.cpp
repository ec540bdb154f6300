// Language, strings and help of the library.
#include "entry/dicom_language.h"

#include <hosa/hooks.h>
#include <win/kernel.h>
#include <win/resource.h>
#include <zylbase/macro_language.h>

#include <cstring>

// Resolves the library's text resources by language and steers its help requests to its own help
// file. DicomInitLanguage sets the language that DicomResId turns into an id offset, and
// DicomLoadString loads by that id. Until DicomInitLanguage runs, English applies.
WORD g_dicomLanguage = 1;

namespace dicom_language {

HHOSAHOOK helpHook = nullptr;
char stringBuffer[260];

}  // namespace dicom_language

HINSTANCE DicomInstance() {
    // The function's own address finds the module it is linked into, so resources come from there
    // and not from the host program.
    static const HINSTANCE instance = winModuleFromAddress(reinterpret_cast<const void*>(&DicomInstance));
    return instance;
}

void DicomInitLanguage() {
    const WORD language = WORD(macCommand("macGetLanguage ()") & 0xFFFF);
    g_dicomLanguage = language == 0 || language == 2 ? language : 1;
}

UINT DicomResId(UINT id) {
    if (g_dicomLanguage == 0) return id + 2000;
    if (g_dicomLanguage == 2) return id + 1000;
    return id;
}

LPCSTR DicomLoadString(UINT id) {
    char* buffer = dicom_language::stringBuffer;
    // sizeof has to name the array: applied to buffer it would give a pointer's size.
    if (LoadString(DicomInstance(), DicomResId(id), buffer, sizeof dicom_language::stringBuffer) <= 0)
        std::strcpy(buffer, "???");
    return buffer;
}

void DicomInstallHelpHook() {
    if (dicom_language::helpHook == nullptr) dicom_language::helpHook = menuSetHook(14013, DicomHelpHook);
}

void DicomRemoveHelpHook() {
    if (dicom_language::helpHook != nullptr) {
        menuRemoveHook(dicom_language::helpHook);
        dicom_language::helpHook = nullptr;
    }
}

LRESULT CALLBACK DicomHelpHook(LPARAM argument) {
    auto* record = reinterpret_cast<DicomHelpRecord*>(argument);
    if (record != nullptr && record->command == 1) {
        const DWORD high = record->data >> 16, low = record->data & 0xFFFF;
        if ((high == 0 || high == 1) && low >= 39600 && low <= 39610) {
            std::strncpy(record->helpFile, "Dicom.hlp", sizeof record->helpFile - 1);
            record->helpFile[sizeof record->helpFile - 1] = '\0';
        }
    }
    // Changed or not, the record goes on to the next hook.
    return menuCallNextHook(dicom_language::helpHook, argument);
}
