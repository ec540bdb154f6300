// The host events the module joins: registration of its commands, bars,
// bitmaps, menus and short-cut key, the second menu stage, the labels of
// commands not offered, the option sheets and the document templates; the
// module record the host merges and the texts the host asks for.
#include "command_table.h"
#include "options_page.h"
#include "report_format_page.h"
#include "report_shell.h"

#include "report_accessors.h"
#include "report_model.h"
#include "report_module.h"

#include <afx/module_state.h>
#include <afx/propsheet.h>
#include <hosa/bars.h>
#include <hosa/commands.h>
#include <hosa/hooks.h>
#include <hosa/module_calls.h>
#include <hosa/option_events.h>
#include <hosa/ui.h>
#include <zylmain/toolbar.h>

#include <array>
#include <cstring>

namespace {

namespace reg = report_registration;

constexpr UINT kCreateTemplatesEvent = 14014;
constexpr UINT kSaveCommand = 1613, kStrSaveTemplateTip = 2715, kStrSaveDocumentTip = 2716;

// One handle for each host event joined, null while not joined. A hook procedure passes its own
// handle to menuCallNextHook, so the handle has to stay here as long as the hook is set.
struct Hooks {
    HHOSAHOOK funcs, ui, labels, sheets, templates, menus;
};
Hooks g_hooks{};

// The page each option sheet kind holds while it is open: the options
// sheet (kind 2) and the send sheet (kind 7) each keep their own.
constexpr DWORD kOptionsSheet = 2, kSendSheet = 7;
std::array<CPropertyPage*, 2> g_pages{};

// Returns the slot itself, so that onOptionPages can fill and clear it. Any kind but the send
// sheet lands in slot 0, so the caller has to sort out foreign kinds first.
CPropertyPage*& pageOf(DWORD kind) { return g_pages[kind == kSendSheet ? 1 : 0]; }

// The report options page in the host's options sheet, the report format
// page in its send sheet.
CPropertyPage* createPage(DWORD kind) {
    if (kind == kOptionsSheet) return new CRepDlgOptions;
    return new CSdemReportFormatPage;
}
// Not null at any time: repSetOptionPageMaker puts createPage in place of a null maker.
REPOPTIONPAGEMAKER g_pageMaker = &createPage;

// Clearing the handle makes a second call do nothing and takes the hook out of the count in
// repJoinedHostHooks.
void leave(HHOSAHOOK& hook) {
    if (hook) menuRemoveHook(hook);
    hook = nullptr;
}

// The report tool bars of the main window, made once the main window
// exists: the host registers before it makes its main window, and makes the
// document templates after.
void createMainBars() {
    for (UINT i = 0; i < reg::kMainBarCount; ++i) {
        const tagHOSABAR& bar = reg::mainBars()[i];
        // A bar that exists is left alone, so onRegisterUI and onCreateTemplates can both call
        // this and each bar is made once.
        if (CZylToolBar::GetBarByBarID(bar.nBarID)) continue;
        char title[260] = "";
        LoadString(repGetResourceHandle(), bar.nTitleID, title, sizeof title);
        repCreateReportBar(title, bar.nBarID, (bar.nFlags & HOSABAR_SHOWN) != 0, bar.nCommand, 0);
    }
}

// The registered buttons into the report tool bars that exist.
void fillMainBars() {
    for (UINT i = 0; i < reg::kMainBarCount; ++i)
        if (CZylToolBar* bar = CZylToolBar::GetBarByBarID(reg::mainBars()[i].nBarID))
            HOSASetButtons(bar, reg::mainBars()[i].nBarID);
}

LRESULT CALLBACK onRegisterFuncs(LPARAM argument) {
    // The other hooks go first, and a 0 from them ends the registration. Both command tables must
    // then register for a 1; the second is not tried when the first fails.
    if (!menuCallNextHook(g_hooks.funcs, argument)) return 0;
    return HOSARegisterFuncs(&repOnStringRequest, reg::commandTable(), reg::kCommandCount, 0) &&
                   HOSARegisterFuncs(&repOnStringRequest, reg::componentCommands(), reg::kComponentCommandCount, 0)
               ? 1
               : 0;
}

// Declared ahead because onRegisterUI sets it as a hook.
LRESULT CALLBACK onRegisterMenus(LPARAM argument);

LRESULT CALLBACK onRegisterUI(LPARAM argument) {
    // The short-cut key is registered before the other hooks run, so it stays registered even if
    // they return 0.
    HOSARegisterAccels(reg::accelerator(), 1);
    if (!menuCallNextHook(g_hooks.ui, argument)) return 0;
    CAfxResourceScope resources(repGetResourceHandle());
    const HINSTANCE own = repGetModuleHandle();
    // Small and large buttons share one bitmap id. If either size fails, the function returns
    // before bars, menus and the later menu hook are set up.
    if (!CZylToolBar::RegisterBitmap(own, reg::kSmallButtons, CSize(18, 16), reg::kButtons) ||
        !CZylToolBar::RegisterBitmap(own, reg::kLargeButtons, CSize(27, 21), reg::kButtons))
        return 0;
    const tagHOSABITMAP bitmap{reg::kButtons, 0};
    HOSARegisterBitmaps(&bitmap, 1);
    createMainBars();
    HOSARegisterBars(repGetResourceHandle(), reg::mainBars(), reg::kMainBarCount);
    HOSARegisterBars(repGetResourceHandle(), reg::windowBars(), reg::kWindowBarCount);
    // Comes after HOSARegisterBars, because it puts the buttons registered there into the bars
    // made above.
    fillMainBars();
    HOSARegisterMenus(repGetResourceHandle(), reg::menus(), reg::kMenuCount);
    HOSARegisterToolTips(0, reg::kToolTips);
    // The test keeps a repeated registration event from setting a second hook and losing the first
    // handle.
    if (!g_hooks.menus) g_hooks.menus = menuSetHook(MH_REGISTERMENUS, &onRegisterMenus);
    return 1;
}

void setBarTitles(const tagHOSABAR* bars, UINT count) {
    for (UINT i = 0; i < count; ++i) {
        char title[256] = "";
        LoadString(repGetResourceHandle(), bars[i].nTitleID, title, sizeof title);
        CZylToolBar::SetTitlesOfID(bars[i].nBarID, title);
    }
}

LRESULT CALLBACK onRegisterMenus(LPARAM argument) {
    // The next hooks run first and their result is returned unchanged, whatever is done here.
    const LRESULT result = menuCallNextHook(g_hooks.menus, argument);
    struct Stage {
        HINSTANCE instance;
        DWORD_PTR flag;
    };
    const auto* stage = reinterpret_cast<const Stage*>(argument);
    // The event is also seen for other modules; the second stage runs when the flag is set and the
    // instance is this module's own.
    if (stage && stage->flag && stage->instance == repGetModuleHandle()) {
        HOSARegisterMenus(repGetResourceHandle(), reg::secondStageMenu(), 1);
        HOSARegisterToolTips(0, reg::kToolTips);
        setBarTitles(reg::mainBars(), reg::kMainBarCount);
        setBarTitles(reg::windowBars(), reg::kWindowBarCount);
    }
    return result;
}

LRESULT CALLBACK onStoreLabels(LPARAM argument) {
    // GetModuleHandle finds a module that is already loaded and does not load it, so command 1598
    // is labelled as not offered if SPECTRA.DLX is absent at this moment. Command 1618 gets the
    // label in either case.
    if (!GetModuleHandle("SPECTRA.DLX")) {
        const UINT graph[] = {1598};
        HOSAStoreLabels(graph, 1, HOSALABEL_NOTOFFERED, 0);
    }
    const UINT componentTemplate[] = {1618};
    HOSAStoreLabels(componentTemplate, 1, HOSALABEL_NOTOFFERED, 0);
    return menuCallNextHook(g_hooks.labels, argument);
}

LRESULT CALLBACK onOptionPages(LPARAM argument) {
    auto* record = reinterpret_cast<tagMHOPTIONSHEET*>(argument);
    // Without a record or a sheet the event is not passed on to the next hook.
    if (!record || !record->pSheet) return 0;
    const LRESULT result = menuCallNextHook(g_hooks.sheets, argument);
    if (record->nKind != kOptionsSheet && record->nKind != kSendSheet) return result;
    CPropertyPage*& page = pageOf(record->nKind);
    // A filled slot means the page is already in the sheet, so a repeated open adds no second one.
    // If the maker returns null, the slot stays empty and the close does nothing.
    if (record->nPhase == OPTIONSHEET_OPEN && !page) {
        CAfxResourceScope resources(repGetResourceHandle());
        page = g_pageMaker(record->nKind);
        if (page) record->pSheet->AddPage(page);
    } else if (record->nPhase == OPTIONSHEET_CLOSE && page) {
        // The page is owned here from open to close. It leaves the sheet before it is deleted, so
        // the sheet holds no pointer to a dead page, and the null lets the next open make a new
        // one.
        record->pSheet->RemovePage(page);
        delete page;
        page = nullptr;
    }
    return result;
}

LRESULT CALLBACK onCreateTemplates(LPARAM argument) {
    CAfxResourceScope resources(repGetResourceHandle());
    if (!menuCallNextHook(g_hooks.templates, argument)) return 0;
    // Makes the bars that onRegisterUI could not make yet, then gives the bars their buttons
    // before the document templates are added.
    createMainBars();
    fillMainBars();
    return repAddDocTemplate();
}

// Loads the string into the request's buffer.
void loadInto(UINT id, DWORD_PTR buffer, DWORD_PTR size) {
    auto* text = reinterpret_cast<char*>(buffer);
    if (!text || size == 0) return;
    // LoadString cuts the text to the buffer and terminates it; for an unknown id the buffer
    // becomes an empty string.
    if (LoadString(repGetResourceHandle(), id, text, int(size)) <= 0) text[0] = '\0';
}

// The tool tip of a command: the text after the first line of its string.
void loadToolTip(const tagHOSASTRREQ& request) {
    UINT id = UINT(request.nID);
    // The model is looked up for the save command alone. For other commands it is null and they
    // keep their own string, as does a report that is neither template nor document.
    const CZylReportModel* model = id == kSaveCommand && repGetCurrentDoc(TRUE) ? repGetCurrentModel(TRUE) : nullptr;
    if (model && model->GetReportType() == "Template") id = kStrSaveTemplateTip;
    if (model && model->GetReportType() == "Document") id = kStrSaveDocumentTip;
    CAfxResourceScope resources(repGetResourceHandle());
    char text[256] = "";
    LoadString(repGetResourceHandle(), id, text, sizeof text);
    // A string "Save the report\nSave" yields the tip "Save". Without a line break the buffer is
    // left untouched.
    const char* newline = std::strchr(text, '\n');
    auto* buffer = reinterpret_cast<char*>(request.params[0]);
    const size_t size = request.params[1];
    if (!newline || !buffer || size == 0) return;
    // strncpy writes no terminator when the text fills the space, so the last byte is set by hand.
    // With a size of 5, "Save as" becomes "Save".
    std::strncpy(buffer, newline + 1, size - 1);
    buffer[size - 1] = '\0';
}

}  // namespace

// Null brings back the default pages. The previous maker is returned so that the caller can
// restore it later.
REPOPTIONPAGEMAKER repSetOptionPageMaker(REPOPTIONPAGEMAKER maker) {
    const REPOPTIONPAGEMAKER previous = g_pageMaker;
    g_pageMaker = maker ? maker : &createPage;
    return previous;
}

// All five hooks are tried even if one fails. After a FALSE those that were set keep their
// handles, and repLeaveHostHooks takes them off. The menus hook is not counted, as onRegisterUI
// sets it later.
BOOL repJoinHostHooks() {
    g_hooks.funcs = menuSetHook(MH_REGISTERFUNCS, &onRegisterFuncs);
    g_hooks.ui = menuSetHook(MH_REGISTERUI, &onRegisterUI);
    g_hooks.labels = menuSetHook(MH_STORELABELS, &onStoreLabels);
    g_hooks.sheets = menuSetHook(MH_OPTIONPAGES, &onOptionPages);
    g_hooks.templates = menuSetHook(kCreateTemplatesEvent, &onCreateTemplates);
    return g_hooks.funcs && g_hooks.ui && g_hooks.labels && g_hooks.sheets && g_hooks.templates;
}

BOOL repLeaveHostHooks() {
    for (HHOSAHOOK* hook : {&g_hooks.funcs, &g_hooks.ui, &g_hooks.labels, &g_hooks.sheets, &g_hooks.templates,
                            &g_hooks.menus})
        leave(*hook);
    return TRUE;
}

// Gives 5 after a full join and 6 once onRegisterUI has also set the menus hook.
int repJoinedHostHooks() {
    int joined = 0;
    for (HHOSAHOOK hook : {g_hooks.funcs, g_hooks.ui, g_hooks.labels, g_hooks.sheets, g_hooks.templates, g_hooks.menus})
        joined += hook != nullptr;
    return joined;
}

LRESULT CALLBACK repOnStringRequest(tagHOSASTRREQ* request) {
    if (!request) return 0;
    switch (request->nRequest) {
        case HOSA_REQ_TEXT: {
            if (request->params[0] == 0) return 1;
            CAfxResourceScope resources(repGetResourceHandle());
            // The string id is the sum of a base and an offset: 2000 and 15 load string 2015.
            // Buffer and size follow in params[2] and params[3], whereas the group name below has
            // them in params[0] and params[1].
            loadInto(UINT(request->params[0] + request->params[1]), request->params[2], request->params[3]);
            return 1;
        }
        case HOSA_REQ_LABEL: loadToolTip(*request); return 1;
        case HOSA_REQ_GROUPNAME: {
            CAfxResourceScope resources(repGetResourceHandle());
            loadInto(UINT(request->nID), request->params[0], request->params[1]);
            return 1;
        }
        default: return 0;
    }
}

LRESULT OnUpdateConfiguration(LPARAM) {
    tagHOSAMERGE record{};
    record.hInstance = repGetResourceHandle();
    record.pszModuleName = "Report.dlx";
    record.dwFlags = 0x401C2;
    record.pFuncs = reg::commandTable();
    record.nFuncs = reg::kCommandCount;
    record.pMergeTable = reg::mergeTable();
    record.nMergeRows = reg::kMergeRowCount;
    // Keeps the module's resources in force during the merge; the record is a local one and is
    // valid for that call alone.
    CAfxResourceScope resources(repGetResourceHandle());
    return HOSAMergeDLL(&record);
}
