// avimaker's entry: its instance, texts and settings, and the binding of
// the image database's selection walk when the host raises event 14005.
#include "amv_library.h"

#include <afx/module_state.h>
#include <hosa/hooks.h>
#include <windows.h>
#include <zylbase/application.h>
#include <zylutil/profile.h>

namespace avimaker {
namespace {

// Holds the module handle, the hook and the selection walk that the functions here share. On
// process attach libraryEntry stores the handle and hooks event 14005; when that event comes,
// bindSelectionWalk looks up the walk's functions in Archive.dlx. Text and dialog lookups turn an
// id into a resource number of the current language and search this module, so they need gInstance
// to be set first.
HINSTANCE gInstance = nullptr;
HHOSAHOOK gRegisterHook = nullptr;
SelectionWalk gWalk;

constexpr const char kSection[] = "avimaker";
constexpr UINT kRegisterFunctionsEvent = 14005;

LRESULT CALLBACK onRegisterFunctions(LPARAM argument) {
    bindSelectionWalk();
    return menuCallNextHook(gRegisterHook, argument);
}

BOOL libraryEntry(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        gInstance = instance;
        gRegisterHook = menuSetHook(kRegisterFunctionsEvent, onRegisterFunctions);
    } else if (reason == DLL_PROCESS_DETACH) {
        gWalk = SelectionWalk{};
        if (gRegisterHook) menuRemoveHook(gRegisterHook);
        gRegisterHook = nullptr;
    }
    return TRUE;
}

DLL_ENTRY_POINT(libraryEntry)

}  // namespace

HINSTANCE moduleInstance() { return gInstance; }

// Resource blocks lie 1000 apart: text 550 is 12550 for language 2, while a language number
// without a case gets 11550 from the English block.
UINT languageId(UINT id) {
    switch (appGetLanguage() & 0xFFFF) {
        case 0: return 10000 + id;
        case 2: return 12000 + id;
        case 4: return 13000 + id;
        case 5: return 14000 + id;
        default: return 11000 + id;
    }
}

UINT dialogId(UINT id) {
    const UINT own = languageId(id);
    // A dialog missing from the language's block falls back to the English one: 103 in language 5
    // gives 14103 if that exists, else 11103.
    return ::FindResource(gInstance, MAKEINTRESOURCE(own), RT_DIALOG) ? own : 11000 + id;
}

std::string text(UINT id) {
    char buffer[600] = {};
    // The English block stands in for languages whose texts are not built in.
    if (LoadString(gInstance, languageId(id), buffer, sizeof buffer) <= 0)
        LoadString(gInstance, 11000 + id, buffer, sizeof buffer);
    return buffer;
}

ResourceScope::ResourceScope() : CAfxResourceScope(gInstance) {}

int setting(const char* key, int defaultValue) { return appGetProfileInt(kSection, key, defaultValue, 3); }
void writeSetting(const char* key, int value) { appWriteProfileInt(kSection, key, value, 3); }
std::string settingText(const char* key) {
    char buffer[MAX_PATH] = {};
    appGetProfileString(kSection, key, "", buffer, sizeof buffer, 3);
    return buffer;
}
void writeSettingText(const char* key, const char* value) { appWriteProfileString(kSection, key, value, 3); }

const char* compressorKeyOf(DWORD bytesPerPixel, DWORD imageType) {
    // Pixel size and type use different bits, so OR joins them without loss: 3 | 512 = 515, 1 |
    // 1536 = 1537. For other pairs the result is nullptr, and amvLoadAmvInfo then leaves the
    // compressor at 0.
    switch (bytesPerPixel | imageType) {
        case 257: return "CompressorGray8";
        case 258: return "CompressorGray16";
        case 515: return "CompressorRGB";
        case 1537: return "CompressorFalse8";
        case 1538: return "CompressorFalse16";
        default: return nullptr;
    }
}

SelectionWalk& selectionWalk() { return gWalk; }

void bindSelectionWalk() {
    HMODULE archive = GetModuleHandle("Archive.dlx");
    // Null is below 32 too, so a library that is not loaded leaves the walk as it was.
    if (reinterpret_cast<UINT_PTR>(archive) < 32) return;
    gWalk.first = reinterpret_cast<FirstSelectedRecord>(GetProcAddress(archive, "dbGetFirstSelectedRecord"));
    if (!gWalk.first) return;
    gWalk.next = reinterpret_cast<NextSelectedRecord>(GetProcAddress(archive, "dbGetNextSelectedRecord"));
    if (!gWalk.next) return;
    gWalk.close = reinterpret_cast<SelectedRecordClose>(GetProcAddress(archive, "dbGetSelectedRecordClose"));
}

std::string fourccText(DWORD code) {
    std::string s;
    // The lowest byte comes first, so 0x656C726D gives "mrle". Code 0 still gives four characters,
    // all NUL.
    for (int i = 0; i < 4; ++i) s.push_back(char((code >> (8 * i)) & 0xFF));
    return s;
}

}  // namespace avimaker

extern "C" void dbgPrintFourcc(DWORD) {}
