#include "host_bars.h"

#include <cctype>
#include <cstring>
#include <memory>
#include <sstream>

#include "afx/frame.h"
#include "afx/winapp.h"
#include "hosa/bars.h"
#include "hosa/host.h"
#include "hosa/ui.h"
#include "resource.h"
#include "zylmain/bar_states.h"

namespace host {
namespace {

// The framework's standard command ids of the main bar's buttons.
constexpr UINT kFileOpen = 0xE101, kFileSave = 0xE103, kPrintSetup = 0xE106, kCascade = 0xE132, kTile = 0xE133,
               kHelpTopics = 0xE143;

const SIZE kSmallImage{18, 16}, kSmallButton{25, 23};
const SIZE kLargeImage{27, 21}, kLargeButton{34, 28};

std::vector<std::unique_ptr<CZylToolBar>>& bars() {
    static std::vector<std::unique_ptr<CZylToolBar>> made;
    return made;
}

// Large buttons when the user profile's Host/LargeButtons says so.
bool largeButtons() {
    CWinApp* app = AfxGetApp();
    return app && app->GetProfileInt("Host", "LargeButtons", 0) != 0;
}

BOOL updateBarSize(CToolBar* bar, DWORD mode) {
    const bool large = mode == HOSABARSIZE_HOST && largeButtons();
    const CSize button = large ? kLargeButton : kSmallButton;
    const CSize image = large ? kLargeImage : kSmallImage;
    if (!bar) return CZylToolBar::SetSizesAll(button, image);
    if (auto* zylBar = DYNAMIC_DOWNCAST(CZylToolBar, bar))
        zylBar->SetSizes(button, image);
    else
        bar->SetSizes(button, image);
    return TRUE;
}

BOOL updateFlatStyle(CToolBar* bar, DWORD) {
    auto* zylBar = DYNAMIC_DOWNCAST(CZylToolBar, bar);
    if (zylBar) zylBar->ShowFlatButtons(1);
    return zylBar != nullptr;
}

// The host keeps nothing of a bar's changes: the bar file does.
DWORD barChanged(DWORD, CToolBar*, DWORD) { return 1; }

BOOL refreshBar(UINT barID) {
    CZylToolBar::UpdateAllVisibleToolBars(0);
    CZylToolBar::RefreshAll(FALSE, FALSE);
    return barID == 0 || CZylToolBar::GetBarByBarID(barID) != nullptr;
}

// Shows (1), hides (0) or switches (2) the bars of an id; whether they are
// shown now.
BOOL showBar(UINT barID, BOOL show) {
    if (!CZylToolBar::GetBarByBarID(barID)) return FALSE;
    return CZylToolBar::ShowBarsOfID(barID, show == 2 ? 2 : show ? 1 : 0);
}

BOOL renameBar(UINT barID, LPCSTR title) {
    if (!CZylToolBar::GetBarByBarID(barID)) return FALSE;
    CZylToolBar::SetTitlesOfID(barID, title);
    return TRUE;
}

BOOL setButtons(CToolBar* bar, UINT barID, const tagHOSABUTTON* buttons, UINT count) {
    if (bar) return dlgBarSetButtons(DYNAMIC_DOWNCAST(CZylToolBar, bar), buttons, int(count));
    BOOL all = TRUE;
    for (auto& made : bars())
        if (made->m_hWnd && made->GetBarID() == barID && !dlgBarSetButtons(made.get(), buttons, int(count)))
            all = FALSE;
    return all;
}

void registerBitmap(HINSTANCE resources, UINT id) {
    CZylToolBar::RegisterBitmap(resources, id, kSmallImage, 0);
    CZylToolBar::RegisterBitmap(resources, id + IDB_LARGE_OFFSET, kLargeImage, id);
}

// The title with a mnemonic: '&' before its first letter that no item of the
// menu has as its mnemonic yet (none when every letter is taken).
std::string withMnemonic(HMENU menu, const std::string& title) {
    std::string taken;
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
        char text[256] = "";
        ::GetMenuString(menu, UINT(i), text, sizeof text, MF_BYPOSITION);
        if (const char* mark = std::strchr(text, '&'); mark && mark[1]) taken += char(std::tolower(mark[1]));
    }
    for (size_t i = 0; i < title.size(); ++i)
        if (std::isalnum(static_cast<unsigned char>(title[i])) && taken.find(char(std::tolower(title[i]))) == std::string::npos)
            return title.substr(0, i) + "&" + title.substr(i);
    return title;
}

// The popup of the menu bar that holds a command.
HMENU popupHolding(HMENU menuBar, UINT command) {
    for (int i = 0; menuBar && i < ::GetMenuItemCount(menuBar); ++i) {
        HMENU popup = ::GetSubMenu(menuBar, i);
        for (int k = 0; popup && k < ::GetMenuItemCount(popup); ++k)
            if (::GetMenuItemID(popup, k) == command) return popup;
    }
    return nullptr;
}

std::string textOf(HINSTANCE instance, UINT id) {
    char text[256] = "";
    if (id) ::LoadString(instance, id, text, sizeof text);
    return text;
}

}  // namespace

void registerHostBars(HINSTANCE resources) {
    for (UINT id : {IDB_BAR_GENERAL, IDB_BAR_FILE, IDB_BAR_VIEW, IDB_BAR_BACK, IDB_BAR_HIDE})
        registerBitmap(resources, id);
    static tagHOSABUTTON mainButtons[] = {
        {IDB_BAR_FILE, 0, kFileOpen}, {IDB_BAR_FILE, 1, kFileSave}, {0, 0, 0},       {IDB_BAR_FILE, 2, kPrintSetup},
        {0, 0, 0},                    {IDB_BAR_VIEW, 0, ID_VIEW_FULLSCREEN},         {IDB_BAR_HIDE, 1, ID_VIEW_TOPMOST},
        {IDB_BAR_VIEW, 1, kCascade},  {IDB_BAR_VIEW, 2, kTile},  {0, 0, 0},          {IDB_BAR_VIEW, 5, kHelpTopics}};
    static tagHOSABUTTON topMostButtons[] = {{IDB_BAR_HIDE, 1, ID_VIEW_TOPMOST}, {IDB_BAR_VIEW, 0, ID_VIEW_FULLSCREEN}};
    const tagHOSABAR own[] = {
        {IDW_MAIN_BAR, IDS_MAIN_BAR, HOSABAR_SHOWN, IDW_MAIN_BAR, UINT(std::size(mainButtons)), mainButtons},
        {IDW_TOPMOST_BAR, IDS_TOPMOST_BAR, 0, IDW_TOPMOST_BAR, UINT(std::size(topMostButtons)), topMostButtons}};
    HOSARegisterBars(resources, own, UINT(std::size(own)));
    hosa::BarHandlers handlers{};
    handlers.updateBarSize = &updateBarSize;
    handlers.updateFlatStyle = &updateFlatStyle;
    handlers.barChanged = &barChanged;
    handlers.refreshBar = &refreshBar;
    handlers.showBar = &showBar;
    handlers.renameBar = &renameBar;
    handlers.setButtons = &setButtons;
    hosa::setBarHandlers(handlers);
}

void createBars(CFrameWnd* frame, HINSTANCE, HMENU menuBar) {
    HMENU view = popupHolding(menuBar, ID_VIEW_FULLSCREEN);
    if (view) ::AppendMenu(view, MF_SEPARATOR, 0, nullptr);
    // Bars that come up shown stand side by side in the first row, so that
    // a module's bar leaves the workspace where it was.
    CControlBar* lastShown = nullptr;
    for (const hosa::RegisteredBar& registered : hosa::registeredBars()) {
        // A document window that made its own bar of the id keeps it there;
        // a bar without a command to show it lives inside a window of its
        // module (the archive's record bar holds its buttons).
        if (CZylToolBar::GetBarByBarID(registered.barID) || registered.command == 0) continue;
        auto bar = std::make_unique<CZylToolBar>();
        DWORD flags = ZYLBAR_CUSTOMIZE | ZYLBAR_SAVESTATE | ZYLBAR_HOSTSIZE;
        if (registered.flags & HOSABAR_SHOWN) flags |= ZYLBAR_WANTVISIBLE;
        bar->SetFlags(flags);
        const DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC |
                            CBRS_GRIPPER;
        if (!bar->Create(frame, style, registered.barID)) continue;
        const UINT titleID = registered.titleID ? registered.titleID : hosa::barTitleID(registered.barID);
        std::string title = textOf(registered.instance, titleID);
        if (title.empty()) title = "Bar " + std::to_string(registered.barID);
        bar->SetWindowText(title.c_str());
        const UINT menuID = registered.command ? registered.command : registered.barID;
        bar->SetMenuID(menuID);
        bar->EnableDocking(CBRS_ALIGN_ANY);
        if ((registered.flags & HOSABAR_SHOWN) && lastShown) {
            frame->RecalcLayout();
            CRect beside;
            lastShown->GetWindowRect(&beside);
            beside.OffsetRect(beside.Width(), 0);
            frame->DockControlBar(bar.get(), AFX_IDW_DOCKBAR_TOP, &beside);
        } else {
            frame->DockControlBar(bar.get());
        }
        if (registered.flags & HOSABAR_SHOWN) lastShown = bar.get();
        HOSASetButtons(bar.get(), registered.barID);
        hosa::setBarWindow(registered.barID, bar->m_hWnd);
        // The host's menu may hold the bar's item already.
        if (view && ::GetMenuState(menuBar, menuID, MF_BYCOMMAND) == UINT(-1))
            ::AppendMenu(view, MF_STRING, menuID, withMnemonic(view, title).c_str());
        bars().push_back(std::move(bar));
    }
    barLoadStates();
}

void destroyBars() {
    for (auto& bar : bars()) hosa::setBarWindow(bar->GetBarID(), nullptr);
    bars().clear();
    // The core frees the bitmaps when it ends; a start that failed before
    // the core began leaves them to the host.
    CZylToolBar::UnRegisterAllBitmaps();
}

std::vector<std::string> describeBars() {
    std::vector<std::string> lines;
    for (POSITION pos = CZylToolBar::m_ToolBarList.GetHeadPosition(); pos;) {
        auto* bar = static_cast<CZylToolBar*>(CZylToolBar::m_ToolBarList.GetNext(pos));
        if (!bar->m_hWnd) continue;
        CString key;
        bar->GetBarKey(&key);
        CRect place;
        bar->GetWindowRect(&place);
        std::ostringstream line;
        line << bar->GetBarID() << " key \"" << key.GetString() << "\" "
             << (WillBarBeVisible(bar) ? "visible" : "hidden") << " ";
        if (barIsFloating(bar->m_hWnd))
            line << "floating";
        else if (bar->m_pDockBar)
            line << "docked " << bar->m_pDockBar->GetDlgCtrlID();
        else
            line << "undocked";
        line << " window " << place.left << "," << place.top << "-" << place.right << "," << place.bottom;
        lines.push_back(line.str());
    }
    return lines;
}

BOOL barMenuCommand(UINT id, int code, void* extra) {
    if (!CZylToolBar::GetBarByMenuID(id)) return FALSE;
    CWinApp* app = AfxGetApp();
    auto* frame = app ? DYNAMIC_DOWNCAST(CFrameWnd, app->m_pMainWnd) : nullptr;
    if (code == int(CN_UPDATE_COMMAND_UI)) return CZylToolBar::OnUpdateControlBarMenu(static_cast<CCmdUI*>(extra));
    if (code == CN_COMMAND) return CZylToolBar::OnBarCheck(id, frame);
    return FALSE;
}

}  // namespace host
