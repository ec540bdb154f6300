// The module's start and end and its registration with the host: the host
// events it joins, the command table and its texts, the recent-database
// list, the easy menu and the module record.
#include "module.h"

#include <algorithm>
#include <string>
#include <vector>

#include "archive/insertion.h"
#include "commands.h"
#include "export_records.h"
#include "insert.h"
#include "hosa/file_events.h"
#include "hosa/commands.h"
#include "hosa/hooks.h"
#include "hosa/option_events.h"
#include "hosa/ui.h"
#include "main_window.h"
#include "module_state.h"
#include "options_page.h"
#include "record_bar.h"
#include "record_printing.h"
#include "registration_table.h"
#include "texts.h"
#include "thumbnails.h"
#include "util.h"
#include "vault.h"
#include "zylbase/file_types.h"
#include "zylbase/recent_lists.h"
#include "zylmain/app.h"
#include "zylmain/toolbar.h"
#include "zylutil/profile.h"
#include "zylutil/system.h"

namespace arc_module {

namespace reg = arc_registration;

constexpr UINT kHelpEvent = 14013;
constexpr UINT kArchiveFileType = 300, kArchiveFileType2 = 301, kArchiveDocumentType = 12;
constexpr DWORD kArchiveFileFlags = 0x1000800, kArchiveFileFlags2 = 0x21000840;
constexpr const char* kModuleName = "Archive.dlx";
constexpr const char* kRecentSection = "DataBaseList";
constexpr UINT kReplaceImageKey = 4063;  // the profile key that allows replacing images

struct Hooks {
    HHOSAHOOK funcs = nullptr, ui = nullptr, help = nullptr, options = nullptr, opened = nullptr, menus = nullptr;
};

HINSTANCE g_instance = nullptr;
// A null handle means the event is not joined. The guarded joins test for that, so a repeated
// registration does not hook twice, and arcModuleExit sets the handles back to null.
Hooks g_hooks;
std::string g_helpFile;
// The list works on g_recentEntries, which filInit receives as its storage, so both are static and
// last as long as the module.
tagRECENTFILELIST g_recent{};
char g_recentEntries[reg::kRecentCount][MAX_PATH] = {};
bool g_easyMenu = false;
// Set once onRegisterFuncs has filled g_easyRows. Until then arcModuleRecord offers the full
// table, whatever the easy menu switch says.
bool g_easyBuilt = false;
std::vector<tagHOSAFUNC> g_easyRows;
bool g_fileTypesRegistered = false;
bool g_ready = false;
tagSYSFILECALLBACKS g_archiveCallbacks{};

bool isRecentCommand(UINT id) {
    return id >= reg::kFirstRecentCommand && id < reg::kFirstRecentCommand + reg::kRecentCount;
}

std::string text(UINT id) { return arcUtil().GetString(id); }

// The texts of a command follow its menu string: the kind asked for is
// the offset (0 the menu text, 1 the tool tip, 2 the description). A recent
// database's entry names its file.
LRESULT CALLBACK commandCallback(tagHOSASTRREQ* r) {
    if (!r) return 0;
    switch (r->nRequest) {
    case HOSA_REQ_TEXT: {
        auto* buffer = reinterpret_cast<char*>(r->params[2]);
        const int size = static_cast<int>(r->params[3]);
        if (!buffer || size <= 0) return 0;
        const UINT kind = static_cast<UINT>(r->params[1]);
        // With params[0] at 5000, kind 0 loads string 5000, kind 1 string 5001 and kind 2 string
        // 5002. A string that cannot be loaded gives an empty text, and the request still counts
        // as answered.
        if (LoadString(arc::resourceInstance(), static_cast<UINT>(r->params[0] + kind), buffer, size) <= 0)
            buffer[0] = '\0';
        const UINT id = static_cast<UINT>(r->nID);
        // This follows the load because it works on the buffer that now holds the command's
        // string; kind 2, the description, is passed on as a flag.
        if (isRecentCommand(id)) filFormatIDF(&g_recent, id, kind == 2, buffer, static_cast<UINT>(size));
        return 1;
    }
    case HOSA_REQ_LABEL: {
        const UINT id = static_cast<UINT>(r->nID);
        if (!isRecentCommand(id)) return 0;
        filGetLabelProc(&g_recent, id, reinterpret_cast<char*>(r->params[0]), static_cast<UINT>(r->params[1]),
                        static_cast<DWORD>(r->params[2]));
        return 1;
    }
    case HOSA_REQ_GROUPNAME: {
        auto* buffer = reinterpret_cast<char*>(r->params[0]);
        const int size = static_cast<int>(r->params[1]);
        if (!buffer || size <= 0) return 0;
        // Here the ID itself is the string number, with no offset for a kind.
        if (LoadString(arc::resourceInstance(), static_cast<UINT>(r->nID), buffer, size) <= 0) buffer[0] = '\0';
        return 1;
    }
    default:
        return 0;
    }
}

BOOL CALLBACK recentLabel(UINT id, LPSTR buffer, UINT size, DWORD flags) {
    return filGetLabelProc(&g_recent, id, buffer, size, flags);
}

bool registerCommandTable() {
    tagHOSAFUNC* table = reg::commandTable();
    if (!HOSARegisterFuncs(&commandCallback, table, reg::kCommandCount, 0)) return false;
    return true;
}

// A file was opened: an image database goes onto the recent list.
LRESULT CALLBACK onFileOpened(LPARAM argument) {
    const auto* record = reinterpret_cast<const tagMHFILEOPENED*>(argument);
    // Only the main archive type is listed. The event goes down the chain for other files too, so
    // the remaining hooks still see it.
    if (record && record->pszPath && sysGetFileType(record->pszPath) == kArchiveFileType)
        filAddToRecentFileList(&g_recent, record->pszPath, static_cast<DWORD>(record->nReserved));
    return menuCallNextHook(g_hooks.opened, argument);
}

LRESULT CALLBACK onRegisterFuncs(LPARAM argument) {
    // The recent list comes first because the command texts and the file-opened hook both use it.
    // If it cannot be set up, nothing is registered and the event is not passed on.
    if (!filInit(&g_recent, reg::kFirstRecentCommand, reg::kRecentCount, g_recentEntries, kRecentSection, 0, 0,
                 reg::kRecentCount, 0))
        return 0;
    arcInitFdaSecurity(true);
    tagHOSAFUNC* table = reg::commandTable();
    g_easyRows = reg::easyMenuRows(table, reg::kCommandCount);
    g_easyBuilt = true;
    // The table is changed before registerCommandTable hands it to the host, which relies on
    // commandTable() giving the same table each time. The flag is added with OR, so the row's
    // other flags stay.
    if (appGetProfileInt(text(4000).c_str(), text(kReplaceImageKey).c_str(), 0, 0) == 0)
        for (UINT i = 0; i < reg::kCommandCount; ++i)
            if (table[i].nID == 3509) table[i].nFlags |= 2;
    if (!registerCommandTable()) return 0;
    // Joined only now, when g_recent is ready to take the files that onFileOpened adds.
    if (!g_hooks.opened) g_hooks.opened = menuSetHook(MH_FILEOPENED, &onFileOpened);
    return menuCallNextHook(g_hooks.funcs, argument);
}

LRESULT CALLBACK onRegisterMenus(LPARAM argument) {
    // The other hooks run first and their result is returned unchanged, whether or not this module
    // has anything to add.
    const LRESULT chain = menuCallNextHook(g_hooks.menus, argument);
    const auto* words = reinterpret_cast<const DWORD_PTR*>(argument);
    if (words && reinterpret_cast<HINSTANCE>(words[0]) == g_instance && words[1]) {
        // Only the second entry of the menu registrations is repeated here; onRegisterUI registers
        // the whole list.
        HOSARegisterMenus(arc::resourceInstance(), &reg::menuRegistrations()[1], 1);
        HOSARegisterToolTips(0, reg::kToolTips);
        CZylToolBar::SetTitlesOfID(reg::kArchiveBar, text(reg::kArchiveBarTitle).c_str());
    }
    return chain;
}

LRESULT CALLBACK onRegisterUI(LPARAM argument) {
    const std::vector<tagHOSAACCEL>& keys = reg::accelerators();
    HOSARegisterAccels(keys.data(), static_cast<UINT>(keys.size()));
    // The accelerators are registered before the event is passed on, the menus and bars after it.
    // A 0 from the chain ends the module's part there.
    if (!menuCallNextHook(g_hooks.ui, argument)) return 0;
    const HINSTANCE resources = arc::resourceInstance();
    HOSARegisterMenus(resources, reg::menuRegistrations(), reg::kMenuRegistrationCount);
    const tagHOSADYNMENU recent{reg::kFirstRecentCommand, reg::kRecentCount, 0, &recentLabel};
    HOSARegisterDynMenus(&recent, 1);
    HOSARegisterToolTips(0, reg::kToolTips);
    // The large bitmap names the normal one as its last argument, so the normal one is registered
    // first. If either fails, no bars are registered and the menu event is not joined.
    if (!CZylToolBar::RegisterBitmap(resources, reg::kButtonBitmap, CSize(18, 16), 0) ||
        !CZylToolBar::RegisterBitmap(resources, reg::kLargeButtonBitmap, CSize(27, 21), reg::kButtonBitmap))
        return 0;
    const tagHOSABITMAP bitmap{reg::kButtonBitmap, 0};
    HOSARegisterBitmaps(&bitmap, 1);
    HOSARegisterBars(resources, reg::bars(), reg::kBarCount);
    // The pin shows the keep-open switch as it stands.
    arcRecordBarUpdateButton();
    // Joined last, so onRegisterMenus answers only events that come after this first registration.
    if (!g_hooks.menus) g_hooks.menus = menuSetHook(MH_REGISTERMENUS, &onRegisterMenus);
    return 1;
}

// Help for the module's commands comes from the module's help file.
LRESULT CALLBACK onHelp(LPARAM argument) {
    auto* record = reinterpret_cast<tagMHHELP*>(argument);
    if (record && reg::answersHelp(record->dwData, record->nCommand)) {
        const size_t size = sizeof record->szHelpFile;
        // copy() writes no terminator, so the next line adds it. In a field of 260 characters a
        // name of 30 ends at index 30, while one of 300 is cut to 259 and ends at index 259.
        g_helpFile.copy(record->szHelpFile, size - 1);
        record->szHelpFile[std::min(g_helpFile.size(), size - 1)] = '\0';
    }
    return menuCallNextHook(g_hooks.help, argument);
}

// The module's own options keep their values.
LRESULT CALLBACK onOptionCommand(LPARAM argument) {
    const auto* record = reinterpret_cast<const tagMHOPTIONCOMMAND*>(argument);
    // Returning 1 without calling the next hook keeps the rest of the chain from handling the
    // option.
    if (record && reg::answersOption(record->nID)) return 1;
    return menuCallNextHook(g_hooks.options, argument);
}

// The core defines the help event when it starts, after the modules
// loaded: the module joins it as soon as it is there.
void joinHelp() {
    // Called from arcModuleInit and again from OnUpdateConfiguration. If the first attempt got no
    // handle, the second tries again; if it did, the second does nothing.
    if (!g_hooks.help) g_hooks.help = menuSetHook(kHelpEvent, &onHelp);
}

// An archive file chosen in a file dialog of the host opens as an archive.
DWORD CALLBACK openArchiveFile(LPCSTR path, WORD, DWORD) { return path && arcOpenArchive(path) ? 1 : 0; }

tagSYSFILETYPE archiveFileType(WORD type, DWORD flags, DWORD extensionID) {
    tagSYSFILETYPE record{};
    record.wType = type;
    record.wKind = kArchiveDocumentType;
    record.dwFlags = flags;
    record.dwExtensionID = extensionID;
    record.dwDescriptionID = 3702;
    record.hInstance = arc::resourceInstance();
    return record;
}

// The archive file type, then the group of image databases.
bool registerFileTypes() {
    // The type record carries a pointer to these callbacks, so they live in a static and not on
    // the stack. They are filled in before the type is registered.
    g_archiveCallbacks.pfnOpenFile = &openArchiveFile;
    tagSYSFILETYPE archive = archiveFileType(kArchiveFileType, kArchiveFileFlags, 3700);
    archive.pCallbacks = &g_archiveCallbacks;
    const tagSYSFILETYPE group = archiveFileType(kArchiveFileType2, kArchiveFileFlags2, 0);
    // The group is registered only when the archive type went in; a failure of either makes
    // arcModuleInit fail.
    return sysRegisterFileType(&archive, -1) && sysRegisterFileType(&group, kArchiveDocumentType);
}

}  // namespace arc_module

tagRECENTFILELIST* arcRecentDatabases() { return &arc_module::g_recent; }

bool arcEasyMenu() { return arc_module::g_easyMenu; }

void arcSetEasyMenu(bool on) {
    arc_module::g_easyMenu = on;
    // The choice is stored at once because arcModuleRecord reads the switch back from the profile
    // and overwrites g_easyMenu with it.
    appWriteProfileInt("Database", "EasyMenu", on ? 1 : 0, 0);
}

bool arcModuleReady() { return arc_module::g_ready; }

BOOL arcRegisterCommands() { return arc_module::registerCommandTable() ? TRUE : FALSE; }

tagHOSAMERGE arcModuleRecord() {
    namespace am = arc_module;
    namespace reg = arc_registration;
    tagHOSAMERGE record{};
    record.hInstance = arc::resourceInstance();
    record.pszModuleName = am::kModuleName;
    record.dwFlags = reg::kMergeFlags;
    am::g_easyMenu = appGetProfileInt("Database", "EasyMenu", 0, 0) != 0;
    if (am::g_easyMenu && am::g_easyBuilt && !am::g_easyRows.empty()) {
        // The record borrows the vector's storage. Changing or clearing g_easyRows, as
        // arcModuleExit does, leaves the pointer in an earlier record invalid.
        record.pFuncs = am::g_easyRows.data();
        record.nFuncs = static_cast<UINT>(am::g_easyRows.size());
        record.dwFlags |= reg::kEasyList;
    } else {
        record.pFuncs = reg::commandTable();
        record.nFuncs = reg::kCommandCount;
        record.dwFlags |= reg::kFullTable;
    }
    record.pMergeTable = reg::menuMergeTable();
    record.nMergeRows = 4;
    return record;
}

LRESULT OnUpdateConfiguration(LPARAM) {
    arc_module::joinHelp();
    // The application has its document manager by now.
    arcDocTemplate();
    const tagHOSAMERGE record = arcModuleRecord();
    const LRESULT merged = HOSAMergeDLL(&record);
    // The commands of the other mode are not offered at all.
    const std::vector<UINT> deleted =
        arcIsFdaSecurity() ? std::vector<UINT>{3500, 3471, 3509} : std::vector<UINT>{3515};
    // Runs after the merge, which brings the module's menu entries in. With FDA security on, 3500,
    // 3471 and 3509 go; with it off, only 3515 does.
    for (UINT id : deleted) HOSADeleteMenuID(id);
    HOSAStoreLabels(deleted.data(), static_cast<UINT>(deleted.size()), HOSALABEL_NOTOFFERED, 0);
    return merged;
}

DWORD arcModuleInit(HINSTANCE instance) {
    namespace am = arc_module;
    am::g_instance = instance;
    // The instance is set before the resource scope and the text lookups that follow.
    arc::setModuleInstance(instance);
    arc::ResourceScope resources;
    am::g_hooks.funcs = menuSetHook(MH_REGISTERFUNCS, &am::onRegisterFuncs);
    // The path is built before joinHelp, since onHelp copies it into the host's record.
    am::g_helpFile = std::string(winLibraryFolder()) + "/database.hlp";
    am::joinHelp();
    am::g_hooks.ui = menuSetHook(MH_REGISTERUI, &am::onRegisterUI);
    arcInitOptionsPage();
    am::g_hooks.options = menuSetHook(MH_OPTIONCOMMAND, &am::onOptionCommand);
    // The help hook is left out of this test because its event may not exist yet;
    // OnUpdateConfiguration joins it later.
    if (!am::g_hooks.funcs || !am::g_hooks.ui || !am::g_hooks.options) return 0;
    menuInitHook(ARC_HOOK_INSERTION, nullptr);
    arcDefineInsertHooks();
    arcJoinSendHook();
    // The database library starts before arc::engine() is first asked for below; arcModuleExit
    // ends them in the opposite order.
    if (dbInitLibrary() != 0) return 0;
    arcSetPrintProcedures(true);
    if (!am::registerFileTypes()) return 0;
    am::g_fileTypesRegistered = true;
    // Archives cannot open without the engine; the module stays all the same.
    if (!arc::engine()) arcUtil().ReportDbError();
    am::g_easyMenu = appGetProfileInt("Database", "EasyMenu", 0, 0) != 0;
    // Set last, so arcModuleReady() answers true only after every step that can end the start has
    // passed.
    am::g_ready = true;
    return 1;
}

void arcModuleExit() {
    namespace am = arc_module;
    // Cleared before anything is taken down, so arcModuleReady() already answers false while the
    // archives close.
    am::g_ready = false;
    filExit(&am::g_recent, TRUE);
    // Archives close while the hooks, the engine and the database library are still there.
    arcCloseAllArchives();
    arcLeaveSendHook();
    arcRecordBarDestroy();
    arcSetPrintProcedures(false);
    arcExitOptionsPage();
    // The template and its windows are the application's.
    arcForgetDocTemplate();
    for (HHOSAHOOK* hook : {&am::g_hooks.menus, &am::g_hooks.help, &am::g_hooks.opened, &am::g_hooks.funcs,
                            &am::g_hooks.ui, &am::g_hooks.options}) {
        // Handles that were never obtained are skipped, so this also works after a start that
        // ended early. Setting them to null lets the guarded joins hook again.
        if (*hook) menuRemoveHook(*hook);
        *hook = nullptr;
    }
    menuExitHook(ARC_HOOK_INSERTION);
    arcRemoveInsertHooks();
    arcFreeCompression();
    arc::closeEngine();
    dbExitLibrary();
    // Set only when both registrations succeeded.
    if (am::g_fileTypesRegistered) sysUnregisterFileTypes(arc::resourceInstance());
    am::g_fileTypesRegistered = false;
    am::g_easyBuilt = false;
    am::g_easyMenu = false;
    am::g_easyRows.clear();
}
