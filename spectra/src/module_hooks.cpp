// The host events the module joins: registration of its commands, bars,
// menus and labels, the templates and window, help, the host's commands
// 800 and 122, the options sheet and option requests; the command texts
// and labels the host asks for; the workspace toggle.
#include <afx/module_state.h>

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "command_table.h"
#include "commands.h"
#include "gallery_tab.h"
#include "helpers.h"
#include "host_command_request.h"
#include "hosa/commands.h"
#include "hosa/hooks.h"
#include "hosa/hosa.h"
#include "hosa/module_calls.h"
#include "hosa/option_events.h"
#include "hosa/ui.h"
#include "module.h"
#include "options_page.h"
#include "selection.h"
#include "shell.h"
#include "slots.h"
#include "spectra/spectra.h"
#include "zylbase/application.h"
#include "zylbase/properties.h"
#include "zylgal/requests.h"
#include "zylmain/app.h"
#include "zylmain/documents.h"
#include "zylmain/toolbar.h"
#include "zylmain/workspaces.h"
#include "zylutil/help.h"
#include "zylutil/system.h"

namespace spectra_hooks {

namespace reg = spectra_registration;

constexpr UINT kHostCommandInfo = 122, kHostCommandProtect = 800;
constexpr UINT kTrackedGraphMenu = 5252;
constexpr UINT kAllSpectraLabelProperty = 64975;

// One handle for each joined event, null while it is not joined. A handle added here also needs a
// place in the list in vurLeaveHooks, or its hook outlives the module.
struct Hooks {
    HHOSAHOOK funcs, ui, labels, templates, help, protect, info, sheet, option, menus;
};
Hooks g{};

// Set only between the opening and the closing of the options sheet; that keeps a second open
// phase from inserting another page.
COptDlg* g_optionsPage = nullptr;
int g_sheetAllowed = -1;  // HOSAGetModuleState(7500) asked once; -1 not yet

// Does nothing for an event already joined, so joinApplicationEvents can run from both
// onRegisterUI and onCreateTemplates. A hook the host refused stays null and is tried again on the
// next call.
void join(HHOSAHOOK& hook, UINT event, HOSAHOOKPROC handler) {
    if (!hook) hook = menuSetHook(event, handler);
}

// Loads a module string into the request's buffer.
DWORD loadInto(UINT id, DWORD_PTR buffer, DWORD_PTR size) {
    auto* text = reinterpret_cast<char*>(buffer);
    if (!text || size == 0) return 0;
    // A missing string gives an empty text and still counts as answered; 0 is returned only when
    // there is no buffer to write to.
    if (LoadString(vurGetResourceInstance(), id, text, static_cast<int>(size)) <= 0) text[0] = 0;
    return 1;
}

bool trackingGraphMenu() { return HOSAGetTrackMenuType() == kTrackedGraphMenu; }

// Needs both the property set and the low word of the language equal to 2; the high word is
// ignored.
bool frenchLabels() { return appGetProp(kAllSpectraLabelProperty) != 0 && (appGetLanguage() & 0xFFFF) == 2; }

// Null for other labels, which makes vurCommandLabel load the string from the resources instead.
const char* frenchLabel(UINT id) {
    switch (id) {
        case 4952: return "&Effacer graphe";
        case 4953: return "&Effacer tous les graphes";
        case 4955: return "&Effacer graphes";
        default: return nullptr;
    }
}

// Registers the commands before passing the event on; if the host refuses them, the chain ends
// here with 0.
LRESULT CALLBACK onRegisterFuncs(LPARAM argument) {
    if (!HOSARegisterFuncs(&vurCommandCallback, reg::commandTable(), reg::kCommandCount, 0)) return 0;
    return menuCallNextHook(g.funcs, argument);
}

// Declared ahead because joinApplicationEvents takes their addresses before they are defined.
LRESULT CALLBACK onHelp(LPARAM argument);
LRESULT CALLBACK onHostCommand(LPARAM argument);
LRESULT CALLBACK onHostCommandInfo(LPARAM argument);
LRESULT CALLBACK onOptionsSheet(LPARAM argument);
LRESULT CALLBACK onOptionRequest(LPARAM argument);
LRESULT CALLBACK onRegisterMenus(LPARAM argument);

void setBarTitles() {
    for (UINT i = 0; i < reg::kBarCount; ++i)
        CZylToolBar::SetTitlesOfID(reg::bars()[i].nBarID, vurLoadString(reg::bars()[i].nTitleID));
}

// The events of the running application, joined as soon as each exists:
// help is defined by the core when it starts, after the registration.
void joinApplicationEvents() {
    join(g.help, MH_HELP, &onHelp);
    join(g.protect, kHostCommandProtect, &onHostCommand);
    join(g.info, kHostCommandInfo, &onHostCommandInfo);
    join(g.sheet, MH_OPTIONSHEET, &onOptionsSheet);
    join(g.option, MH_OPTIONCOMMAND, &onOptionRequest);
    join(g.menus, MH_REGISTERMENUS, &onRegisterMenus);
}

// Lets the other handlers go first and gives up if they report failure. A failure up to the
// bitmaps returns before joinApplicationEvents, which onCreateTemplates then calls anyway.
LRESULT CALLBACK onRegisterUI(LPARAM argument) {
    if (!menuCallNextHook(g.ui, argument)) return 0;
    const HINSTANCE instance = vurGetModuleInstance();
    if (!CZylToolBar::RegisterBitmap(instance, reg::kButtonBitmap, CSize(18, 16), 0) ||
        !CZylToolBar::RegisterBitmap(instance, reg::kLargeButtonBitmap, CSize(27, 21), reg::kButtonBitmap))
        return 0;
    const tagHOSABITMAP bitmap{reg::kButtonBitmap, 0};
    HOSARegisterBitmaps(&bitmap, 1);
    // The host makes and docks the bars it is given; bar 7581 comes up shown.
    HOSARegisterBars(vurGetResourceInstance(), reg::bars(), reg::kBarCount);
    HOSARegisterMenus(vurGetResourceInstance(), reg::menus(), reg::kMenuCount);
    HOSARegisterToolTips(0, reg::kToolTips);
    joinApplicationEvents();
    return 1;
}

LRESULT CALLBACK onStoreLabels(LPARAM argument) {
    // Only asks whether the library is already in the process and does not load it, so the answer
    // depends on what is loaded when this event arrives.
    if (!GetModuleHandle("EFTEM.DLX")) {
        const UINT calibrations[] = {7523, 7579};
        HOSAStoreLabels(calibrations, 2, HOSALABEL_NOTOFFERED, 0);
    }
    // Unlike the two labels above, this one is withdrawn unconditionally.
    const UINT deconvolution[] = {7541};
    HOSAStoreLabels(deconvolution, 1, HOSALABEL_NOTOFFERED, 0);
    vurRegisterMacroGroup();
    return menuCallNextHook(g.labels, argument);
}

LRESULT CALLBACK onCreateTemplates(LPARAM argument) {
    if (!menuCallNextHook(g.templates, argument)) return 0;
    joinApplicationEvents();
    // The tab may not have found a manager at the module's start.
    vurAddGalleryTab();
    return vurCreateTemplatesAndWindow() ? 1 : 0;
}

LRESULT CALLBACK onHelp(LPARAM argument) {
    auto* record = reinterpret_cast<tagMHHELP*>(argument);
    // The high word picks the range the low word is tested against: 0x11D7C is high 1 and low
    // 7548, which lies within 7500 to 7583, so the module's help file is used. Other numbers keep
    // the file already in the record.
    if (record && record->nCommand == 1) {
        const WORD high = HIWORD(record->dwData), low = LOWORD(record->dwData);
        if ((high == 0 && low >= 31000 && low <= 31090) || (high == 1 && low >= 7500 && low <= 7583)) {
            const std::string& file = spectra::module().helpFile;
            // A path too long for the record is cut, leaving one byte for the closing zero.
            const size_t n = std::min(file.size(), sizeof record->szHelpFile - 1);
            std::memcpy(record->szHelpFile, file.data(), n);
            record->szHelpFile[n] = 0;
        }
    }
    return menuCallNextHook(g.help, argument);
}

// The host's command runs here only from a context or bar request, not in
// context-help mode and without the flags that leave it to the host.
bool hostMayRun(const tagSPCHOSTCOMMAND& r) {
    const DWORD_PTR flags = r.request.params[0];
    return !(flags & 0x100000) && !(r.nFurtherFlags & 0x42) && !utlGetContextHelpMode();
}

// Shared by the hooks for host commands 122 and 800. The caller decides whether the module is
// responsible; if not, the request goes down the chain untouched. Text and label requests are
// answered here for good, even with 0, while a run request the module does not take goes on to the
// next handler.
LRESULT answerHostCommand(HHOSAHOOK hook, bool responsible, LPARAM argument) {
    auto* r = reinterpret_cast<tagSPCHOSTCOMMAND*>(argument);
    // Without a hook handle there is no chain to pass the request to.
    if (!hook) return 0;
    if (!r || !responsible) return menuCallNextHook(hook, argument);
    const UINT id = static_cast<UINT>(r->request.nID);
    const DWORD_PTR flags = r->request.params[0];
    switch (r->request.nRequest) {
        case SPC_HOSTREQ_RUN: {
            // The module's handler gets a fresh command under the module's own number, 7516 or
            // 7543, in place of the host's.
            tagHOSACMD command{};
            command.nSize = sizeof command;
            // Flag 0x4 counts only while the graph menu is being tracked; flag 0x10 is enough by
            // itself. The text and label requests carry the same two conditions in other bits, so
            // the masks in vurCommandText and vurCommandLabel differ from these.
            if (id == kHostCommandInfo && (((flags & 0x4) && trackingGraphMenu()) || (flags & 0x10)) &&
                hostMayRun(*r)) {
                command.nID = 7516;
                return vurCmdInformation(&command);
            }
            if (id == kHostCommandProtect && (flags & 0x10) && hostMayRun(*r)) {
                command.nID = 7543;
                return vurCmdToggleProtection(&command);
            }
            return menuCallNextHook(hook, argument);
        }
        case HOSA_REQ_TEXT: return vurCommandText(&r->request, 1) ? 1 : 0;
        case HOSA_REQ_LABEL: return vurCommandLabel(&r->request) ? 1 : 0;
        default: return menuCallNextHook(hook, argument);
    }
}

LRESULT CALLBACK onHostCommand(LPARAM argument) {
    return answerHostCommand(g.protect, docGetActiveType() == 4, argument);
}

LRESULT CALLBACK onHostCommandInfo(LPARAM argument) {
    // Wider than the test in onHostCommand: information is also answered when the gallery shows
    // graphs, whatever document is active.
    return answerHostCommand(g.info, docGetActiveType() == 4 || tbGetVisibleType() == TBTYPE_GRAPH, argument);
}

LRESULT CALLBACK onOptionsSheet(LPARAM argument) {
    auto* record = reinterpret_cast<tagMHOPTIONSHEET*>(argument);
    if (!record || !record->pSheet) return 0;
    // The chain runs before the module's own work, and its result is returned whatever happens to
    // the page.
    const LRESULT chain = menuCallNextHook(g.sheet, argument);
    if (record->nKind != OPTIONSHEET_OPTIONS) return chain;
    // The host is asked on the first options sheet only; vurLeaveHooks sets the value back to -1.
    if (g_sheetAllowed < 0) g_sheetAllowed = HOSAGetModuleState(7500) != 0 ? 1 : 0;
    if (!g_sheetAllowed) return chain;
    if (record->nPhase == OPTIONSHEET_OPEN && !g_optionsPage) {
        // Must be in force while the page is constructed, so that its dialog is looked up in the
        // module's resources and not the application's.
        spectra::ResourceScope resources;
        g_optionsPage = new COptDlg;
        dlgInsertPageAt(record->pSheet, g_optionsPage, 5);
    } else if (record->nPhase == OPTIONSHEET_CLOSE && g_optionsPage) {
        // The page leaves the sheet before it is deleted, or the sheet would keep a pointer to
        // freed memory. The null afterwards lets the next opening make a new page.
        dlgRemovePage(record->pSheet, g_optionsPage);
        delete g_optionsPage;
        g_optionsPage = nullptr;
    }
    return chain;
}

// Options 1000 to 1099 are the module's; it keeps none, so the value stays.
LRESULT CALLBACK onOptionRequest(LPARAM argument) {
    const auto* record = reinterpret_cast<const tagMHOPTIONCOMMAND*>(argument);
    // Answered with 1 without calling the next handler, so later handlers do not see these
    // numbers.
    if (record && record->nID >= 1000 && record->nID <= 1099) return 1;
    return menuCallNextHook(g.option, argument);
}

// Empty slots get their title again in the language now in force.
void relabelEmptySlots() {
    // Starts at item 2, passing over item 1, which belongs to record 0. With 20 slots the items
    // run from 2 to 21.
    for (WORD item = 2; item <= vurSlotCount() + 1; ++item)
        if (!vurCheckSourceSlot(item, false, false))
            tbSetList(TBTYPE_GRAPH, static_cast<BYTE>(item), TBPROP_TITLE,
                      reinterpret_cast<DWORD_PTR>(vurLoadString(1004)), 0);
}

LRESULT CALLBACK onRegisterMenus(LPARAM argument) {
    const LRESULT chain = menuCallNextHook(g.menus, argument);
    const auto* words = reinterpret_cast<const DWORD_PTR*>(argument);
    // The event is also sent for other modules; the first word names the instance it concerns, and
    // only this module's own, with a second word that is not zero, leads to any work.
    if (words && words[1] && reinterpret_cast<HINSTANCE>(words[0]) == vurGetModuleInstance()) {
        relabelEmptySlots();
        // Registers just the second menu of the table again, whereas onRegisterUI registers all of
        // them.
        HOSARegisterMenus(vurGetResourceInstance(), &reg::menus()[1], 1);
        HOSARegisterToolTips(0, reg::kToolTips);
        setBarTitles();
    }
    return chain;
}

std::string workspaceFile() {
    static std::string path;
    if (path.empty()) {
        char buffer[MAX_PATH] = "";
        // The size given is four short of the buffer, which leaves room for ".wos" within
        // MAX_PATH. The path is built once and kept.
        utlMakeHelpPathName("VelquorLaser", buffer, MAX_PATH - 4);
        path = std::string(buffer) + ".wos";
    }
    return path;
}

bool workspaceActive() {
    char active[MAX_PATH] = "";
    // Compared without regard to case, as Windows file names are. No active workspace, or an empty
    // name, counts as not active.
    return appGetActiveWorkSpace(active, MAX_PATH) && *active && strcasecmp(active, workspaceFile().c_str()) == 0;
}

}  // namespace spectra_hooks

// Joins only the four registration events; the other six follow in joinApplicationEvents. If one
// is refused the result is false and the hooks already set stay until vurModuleExit calls
// vurLeaveHooks.
BOOL vurJoinHooks() {
    namespace sh = spectra_hooks;
    sh::join(sh::g.funcs, MH_REGISTERFUNCS, &sh::onRegisterFuncs);
    sh::join(sh::g.ui, MH_REGISTERUI, &sh::onRegisterUI);
    sh::join(sh::g.labels, MH_STORELABELS, &sh::onStoreLabels);
    sh::join(sh::g.templates, 14014, &sh::onCreateTemplates);
    return sh::g.funcs && sh::g.ui && sh::g.labels && sh::g.templates;
}

void vurLeaveHooks() {
    namespace sh = spectra_hooks;
    for (HHOSAHOOK* hook : {&sh::g.funcs, &sh::g.ui, &sh::g.labels, &sh::g.templates, &sh::g.help, &sh::g.protect,
                            &sh::g.info, &sh::g.sheet, &sh::g.option, &sh::g.menus}) {
        if (*hook) menuRemoveHook(*hook);
        *hook = nullptr;
    }
    sh::g_sheetAllowed = -1;
}

DWORD vurRegisterMacroGroup() {
    HOSARegisterFunctionsGroup("Spectra.dlx", 4000, vurGetModuleInstance(), 0, 0);
    return 1;
}

LRESULT CALLBACK vurCommandCallback(tagHOSASTRREQ* request) {
    if (!request) return 0;
    switch (request->nRequest) {
        case HOSA_REQ_TEXT: return vurCommandText(request, 0);
        // Answers 1 even when vurCommandLabel finds no label to change.
        case HOSA_REQ_LABEL: vurCommandLabel(request); return 1;
        case HOSA_REQ_GROUPNAME: return spectra_hooks::loadInto(1012, request->params[0], request->params[1]);
        default: return 0;
    }
}

// Picks a string for the present mode, or the default whose number comes in params[0]. With
// onlyOverrides set, as for the host's own commands, it returns 0 instead of using the default, so
// the host's text is not replaced.
DWORD vurCommandText(tagHOSASTRREQ* request, DWORD onlyOverrides) {
    namespace sh = spectra_hooks;
    const UINT id = static_cast<UINT>(request->nID);
    const DWORD_PTR kind = request->params[1], flags = request->params[4];
    // Each text is a group of three consecutive strings: kind 0 takes the first, kind 2 the second
    // and any other kind the third. Command 7544 in all-spectra mode with kind 2 therefore loads
    // 5147 + 1 = 5148.
    const UINT offset = kind == 0 ? 0 : kind == 2 ? 1 : 2;
    UINT base = 0;
    // With several graphs selected only the second string has a special form, 5228 + 1 = 5229; the
    // other kinds fall through to the default.
    if (id == 7544) {
        if (vurAllSpectraMode())
            base = 5147;
        else if (vurAreMultiSelected() && offset == 1)
            base = 5228;
    } else if (id == 7543) {
        if (vurAllSpectraMode()) base = 5150;
    } else if (id == sh::kHostCommandInfo) {
        if (((flags & 0x1) && sh::trackingGraphMenu()) || (flags & 0x2)) base = 5045;
    } else if (id == sh::kHostCommandProtect) {
        if (flags & 0x2) base = 5126;
    }
    if (base == 0) {
        if (onlyOverrides) return 0;
        base = static_cast<UINT>(request->params[0]);
    }
    return sh::loadInto(base + offset, request->params[2], request->params[3]);
}

// The parameters are laid out differently from a text request: buffer, size, flags, then the
// command that the menu entry is to run. Returns 0 when the module has no label of its own.
DWORD vurCommandLabel(tagHOSASTRREQ* request) {
    namespace sh = spectra_hooks;
    const UINT id = static_cast<UINT>(request->nID);
    const DWORD_PTR flags = request->params[2];
    UINT label = 0, runs = 0;
    if (id == 7544) {
        if (vurAllSpectraMode()) {
            label = 4953;
            runs = 7550;
        } else {
            label = vurAreMultiSelected() ? 4955 : 4952;
        }
    } else if (id == 7543) {
        label = vurAllSpectraMode() ? 4954 : 4950;
        if (label == 4954) runs = 7551;
    } else if (id == sh::kHostCommandInfo) {
        if (((flags & 0x2) && sh::trackingGraphMenu()) || (flags & 0x4)) {
            label = 4951;
            runs = 7516;
        }
    } else if (id == sh::kHostCommandProtect) {
        if (flags & 0x4) {
            label = 4950;
            runs = 7543;
        }
    }
    if (label == 0) return 0;
    // Written only when the entry must run another command than the one asked about, such as 7550
    // in place of 7544 in all-spectra mode; otherwise the caller's value stays.
    if (runs) request->params[3] = runs;
    // Only 7544 has built-in French labels; the rest come from the resources.
    const char* french = id == 7544 && sh::frenchLabels() ? sh::frenchLabel(label) : nullptr;
    if (french) {
        auto* buffer = reinterpret_cast<char*>(request->params[0]);
        if (!buffer || request->params[1] == 0) return 0;
        vurCopyText(buffer, static_cast<size_t>(request->params[1]), french);
        return 1;
    }
    return sh::loadInto(label, request->params[0], request->params[1]);
}

LRESULT vurCmdToggleWorkspace(tagHOSACMD* command) {
    namespace sh = spectra_hooks;
    // A state query is answered before anything else, so it never shows the warning or switches
    // the workspace.
    if (HOSAAsksForState(command)) return sh::workspaceActive() ? 5 : 9;
    // Without the workspace file there is nothing to switch to: say so
    // rather than do nothing.
    if (!sh::workspaceActive() && !sysExistsFile(sh::workspaceFile().c_str(), 0)) {
        vurWarningText(nullptr, 1517, sh::workspaceFile().c_str(), MB_ICONEXCLAMATION);
        return 0;
    }
    return appToggleWorkspace(sh::workspaceFile().c_str(), "VelquorLaser") ? 1 : 0;
}
