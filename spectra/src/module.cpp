// The module's start and end in their order, and the two entry points
// every plug-in module offers.
#include "module.h"
#include "print.h"

#include <afx/module_state.h>
#include <afx/winapp.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "command_table.h"
#include "commands.h"
#include "gallery_tab.h"
#include "graph_tools.h"
#include "helpers.h"
#include "history.h"
#include "hosa/module_calls.h"
#include "info_sheet.h"
#include "renderer.h"
#include "shell.h"
#include "slots.h"
#include "spectra/spectra.h"
#include "zylbase/application.h"
#include "zylbase/system_facts.h"
#include "zylgal/requests.h"
#include "zylmain/app.h"
#include "zylutil/files.h"
#include "zylutil/messages.h"
#include "zylutil/profile.h"
#include "zylutil/resources.h"

namespace spectra {

// Kept until the process ends: the module's exit runs from the library's
// unloading, which may come after static objects are gone.
ModuleState& module() {
    static auto* state = new ModuleState;
    return *state;
}

HINSTANCE resources() { return module().instance; }

ResourceScope::ResourceScope() : CAfxResourceScope(resources()) {}

}  // namespace spectra

namespace spectra_module {

constexpr const char* kSection = "Spectra";

// All four handles must load or the result is false, which makes vurModuleInit fail. Handles that
// did load stay in the state for releaseIconsCursorsPens to free.
bool loadIconsAndCursors(spectra::ModuleState& m) {
    m.emptyIcon = LoadIcon(m.instance, MAKEINTRESOURCE(2000));
    m.resultIcon = LoadIcon(m.instance, MAKEINTRESOURCE(2001));
    m.toolCursors[0] = LoadCursor(m.instance, MAKEINTRESOURCE(3000));
    m.toolCursors[1] = LoadCursor(m.instance, MAKEINTRESOURCE(3001));
    return m.emptyIcon && m.resultIcon && m.toolCursors[0] && m.toolCursors[1];
}

bool createPens(spectra::ModuleState& m) {
    m.pens[0] = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    m.pens[1] = CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
    m.pens[2] = CreatePen(PS_SOLID, 1, RGB(0, 255, 0));
    m.pens[3] = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    // GDI draws a dotted style only with thin pens, and width 0 gives one pixel whatever the
    // mapping mode, so the dots survive scaling.
    m.pens[4] = CreatePen(PS_DOT, 0, RGB(0, 0, 0));
    return std::all_of(std::begin(m.pens), std::end(m.pens), [](HPEN pen) { return pen != nullptr; });
}

// These come from the system (null instance) and are shared, so releaseIconsCursorsPens only
// forgets them and never destroys them. A cursor that fails to load stays null and does not stop
// the start.
void loadStandardCursors(spectra::ModuleState& m) {
    const LPCSTR ids[7] = {IDC_WAIT, IDC_ARROW, IDC_SIZEWE, IDC_SIZENS, IDC_SIZENESW, IDC_SIZENWSE, IDC_SIZEALL};
    for (int i = 0; i < 7; ++i) m.standardCursors[i] = LoadCursor(nullptr, ids[i]);
}

// The module's own folder: its file path without the extension.
void makeModuleFolder() {
    char path[MAX_PATH] = "";
    // The buffer starts zeroed and its last byte is never offered, so the path ends in a zero even
    // when it is cut. If the call fails the path stays empty and no folder is made.
    GetModuleFileName(vurGetModuleInstance(), path, MAX_PATH - 1);
    std::string folder = path;
    const size_t dot = folder.find_last_of('.');
    const size_t slash = folder.find_last_of("/\\");
    // Only a dot after the last slash starts an extension: "C:\app\spectra.dlx" gives
    // "C:\app\spectra", while "C:\app.v\spectra" is left whole.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) folder.resize(dot);
    if (!folder.empty() && !sysExistsDir(folder.c_str())) sysMakeDir(folder.c_str());
}

// Tests every handle and nulls it afterwards, so it works after a start that stopped half way and
// does nothing when run again.
void releaseIconsCursorsPens(spectra::ModuleState& m) {
    for (HICON* icon : {&m.emptyIcon, &m.resultIcon}) {
        if (*icon) DestroyIcon(*icon);
        *icon = nullptr;
    }
    for (HCURSOR& cursor : m.toolCursors) {
        if (cursor) DestroyCursor(cursor);
        cursor = nullptr;
    }
    for (HPEN& pen : m.pens) {
        if (pen) DeleteObject(pen);
        pen = nullptr;
    }
    std::fill(std::begin(m.standardCursors), std::end(m.standardCursors), nullptr);
}

}  // namespace spectra_module

HINSTANCE vurGetModuleInstance(void) { return spectra::module().instance; }

HINSTANCE vurGetResourceInstance(void) { return locGetInst(spectra::module().instance); }

// Returns 0 at the first step that fails and undoes nothing itself; the library's entry function
// then calls vurModuleExit, which copes with a partly filled state.
DWORD vurModuleInit(HINSTANCE instance) {
    namespace sm = spectra_module;
    spectra::ModuleState& m = spectra::module();
    // Comes first because vurGetModuleInstance and the resource lookups read it from here on.
    m.instance = instance;
    if (!appCheckDllVersion(0, 0, instance, 0, 260)) return 0;
    if (!vurJoinHooks()) return 0;
    char help[MAX_PATH];
    m.helpFile = vurModulePath(help, "spectra.hlp");
    // The image manager's item numbers are 8 bits wide, 255 meaning none.
    const int count = appGetProfileInt(sm::kSection, vurLoadString(2000), spectra::kDefaultSlots, 0);
    // A setting of 0 becomes 1 and one of 400 becomes 254, so the cast to WORD cannot lose
    // anything.
    m.slotCount = static_cast<WORD>(std::clamp(count, 1, static_cast<int>(spectra::kMostSlots)));
    if (!sm::loadIconsAndCursors(m) || !sm::createPens(m)) return 0;
    vurInfoPagesInit();
    sm::loadStandardCursors(m);
    try {
        // One record more than the slot count: the default of 20 gives records 0 to 20, which the
        // loop below announces as items 1 to 21.
        m.table = new std::vector<tagSPCSLOT>(m.slotCount + 1u);
    } catch (const std::bad_alloc&) {
        // The exception is stopped here, as it must not leave the library's entry point; the
        // failure goes on as a plain 0.
        OutOfMemoryError();
        return 0;
    }
    for (WORD i = 0; i <= m.slotCount; ++i) {
        tagSPCSLOT& s = (*m.table)[i];
        vurCopyText(s.header.title, vurLoadString(1004));
        vurSetEmptyItem(static_cast<WORD>(i + 1));
    }
    vurAddGalleryTab();
    sm::makeModuleFolder();
    vurHistoryInit();
    vurCursorInfoInit();
    m.options = static_cast<DWORD>(appGetProfileInt(sm::kSection, vurLoadString(2004), 0, 0));
    const DWORD one = 1;
    tbSetList(TBTYPE_GRAPH, 1, TBPROP_SELECTION, one, 0);
    vurSetFilePreviewHook();
    CWinApp* app = AfxGetApp();
    // Stays null if the framework has no application object yet.
    m.dialogInstance = app ? app->m_hInstance : nullptr;
    m.runningOnNT = sysIsWinNT();
    vurResetGraphState();
    return 1;
}

// Serves both the unloading and a start that failed, so the table may still be null here.
void vurModuleExit() {
    spectra::ModuleState& m = spectra::module();
    // The templates go first: the document they delete still reads its slot.
    vurReleaseTemplates();
    spectra_module::releaseIconsCursorsPens(m);
    vurCursorInfoExit();
    vurInfoPagesExit();
    if (m.table) {
        for (tagSPCSLOT& s : *m.table) vurClearSlot(s);
        delete m.table;
        m.table = nullptr;
    }
    // The state object outlives this call, so its fields go back to their starting values by hand.
    m.options = m.pickAbort = m.drawTools = m.liveTracking = m.onlineKeepsY = 0;
    m.documentSlot = m.saveOverride = 0xFFFF;
    m.insertSpectrumRecord = nullptr;
    m.helpFile.clear();
    m.dialogInstance = nullptr;
    vurHistoryExit();
    vurRemoveFilePreviewHook();
    vurLeaveHooks();
    // Cleared last, since the steps above may still ask for the module's instance.
    m.instance = nullptr;
}

DWORD RequiredResourceDllVersion(void) { return 0x10001; }

// Describes the module's commands and merge rows to the host and passes its answer back. Fields
// not set here stay zero.
LRESULT OnUpdateConfiguration(LPARAM) {
    namespace reg = spectra_registration;
    tagHOSAMERGE record{};
    record.hInstance = vurGetResourceInstance();
    record.pszModuleName = "spectra.dlx";
    record.dwFlags = 0x401C2;
    record.pFuncs = reg::commandTable();
    record.nFuncs = reg::kCommandCount;
    record.pMergeTable = reg::mergeTable();
    record.nMergeRows = reg::kMergeRowCount;
    return HOSAMergeDLL(&record);
}
