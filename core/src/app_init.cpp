// Start-up and shut-down of the application object.
#include <cstring>
#include <strings.h>

#include <afx/docmanager.h>
#include <afx/module_state.h>
#include <afx/ole.h>
#include <hosa/hooks.h>
#include <zylbase/application.h>
#include <zylutil/messages.h>
#include <zylutil/profile.h>
#include <zylutil/system.h>

#include "app_internal.h"
#include "bar_states_internal.h"
#include "core_internal.h"
#include "toolbar_internal.h"
#include "windowmodes_internal.h"
#include "zylmain/app.h"
#include "zylmain/mainframe.h"
#include "zylmain/bar_states.h"

// Brings the application up and takes it down in a fixed order. InitInstance reads the host's
// function pointers from the start record before writing the core's into it, defines the events,
// starts OLE, the base layer and the optional library, then creates and shows the main frame. A
// failing step returns FALSE without undoing the earlier ones; that is left to ExitInstance, which
// mainExit calls.
IMPLEMENT_DYNCREATE(CZylDocManager, CDocManager)

namespace {

constexpr UINT kMainMenuAndIcon = 10000;
constexpr UINT kOleFailedText = 1002;

// The optional COM support library, from start-up to exit.
HMODULE zylcom = nullptr;

using ZylComProc = int (*)();

// The exported function of zylcom, or null.
ZylComProc zylcomFunction(const char* name) {
    return zylcom ? reinterpret_cast<ZylComProc>(::GetProcAddress(zylcom, name)) : nullptr;
}

// The list of floating bars to show while the main window is being shown;
// it is never left behind, whichever way start-up ends.
class FloatingBarsOfStart {
public:
    FloatingBarsOfStart() { CZylToolBar::m_plistFloatingBarsToShow = &m_bars; }
    // InitInstance returns early in several places; the destructor clears the pointer before
    // m_bars is gone. Calling end twice does no harm.
    ~FloatingBarsOfStart() { end(); }
    void end() { CZylToolBar::m_plistFloatingBarsToShow = nullptr; }
    FloatingBarsOfStart(const FloatingBarsOfStart&) = delete;
    FloatingBarsOfStart& operator=(const FloatingBarsOfStart&) = delete;

private:
    CPtrList m_bars;
};

// The core's resources are current while it loads its own menu, icon and texts.
class CoreResources {
public:
    CoreResources() : m_previous(AfxGetResourceHandle()) { AfxSetResourceHandle(zylmain::coreInstance()); }
    ~CoreResources() { AfxSetResourceHandle(m_previous); }
    CoreResources(const CoreResources&) = delete;
    CoreResources& operator=(const CoreResources&) = delete;

private:
    HINSTANCE m_previous;
};

bool initOle() {
    if (AfxOleInit()) return true;
    CoreResources resources;
    char text[256];
    ::LoadString(zylmain::coreInstance(), zylmain::languageRelativeId(kOleFailedText), text, sizeof text);
    AfxMessageBox(text, MB_OK, 0);
    return false;
}

// The optional COM support library, when the profile asks for it. FALSE
// when it loads and refuses to start.
bool loadZylCom() {
    if (!appGetProfileInt("System", "LoadZylCom", 0, 0)) return true;
    zylcom = appLoadLibrary("zylcom.dll", APPLIB_SILENT, 0, 0);
    ZylComProc init = zylcomFunction("comZylInit");
    // Only a comZylInit that answers 0 stops the start; a library that did not load, or lacks the
    // function, is passed over.
    return !init || init() != 0;
}

void unloadZylCom() {
    if (!zylcom) return;
    // The exit function lives in the library, so it has to run before FreeLibrary.
    if (ZylComProc exitProc = zylcomFunction("comZylExit")) exitProc();
    ::FreeLibrary(zylcom);
    zylcom = nullptr;
}

BOOL createMainFrame(CWinApp* host, LPCSTR title) {
    CoreResources resources;
    auto* frame = new CMainFrame;
    // Set before Create, so that handlers running during creation already find the main window.
    host->m_pMainWnd = frame;
    if (frame->Create("zylFrame", title, WS_OVERLAPPEDWINDOW, CFrameWnd::rectDefault, nullptr,
                      MAKEINTRESOURCE(kMainMenuAndIcon), 0))
        return TRUE;
    // A frame that failed has deleted itself.
    if (host->m_pMainWnd == frame) host->m_pMainWnd = nullptr;
    return FALSE;
}

}  // namespace

namespace zylmain {

bool isEmbeddingCommandLine(const char* commandLine) {
    // What follows the dash or slash must be exactly the word, in any case, up to the end of the
    // line: "x -embedding" matches at index 2, while "-Embedding x" gives false. A null or empty
    // line gives false.
    for (const char* p = commandLine; p && *p; ++p)
        if ((*p == '-' || *p == '/') && strcasecmp(p + 1, "Embedding") == 0) return true;
    return false;
}

}  // namespace zylmain

BOOL CZylApp::InitInstance(void* startRecord) {
    auto& words = *static_cast<tagMAININIT*>(startRecord);
    appAllowAlert(TRUE);
    // The bars' settings are read afresh by each application, which starts
    // with the default bar file.
    zylmain::forgetBarSettings();
    zylmain::forgetActiveBarProfile();
    FloatingBarsOfStart floatingBars;
    zylmain::setStartupRestorationDone(false);
    zylmain::resetWindowModes();

    m_pfnFrameworkCommand = reinterpret_cast<MAINFRAMEWORKCOMMANDPROC>(words.words[MAININIT_FRAMEWORKCOMMAND]);
    m_pfnDevNames = reinterpret_cast<MAINDEVNAMESPROC>(words.words[MAININIT_DEVNAMES]);
    m_pfnPrinterQuery = reinterpret_cast<MAINPRINTERQUERYPROC>(words.words[MAININIT_PRINTERQUERY]);
    m_pfnPrinterSelection = reinterpret_cast<MAINPRINTERSELECTIONPROC>(words.words[MAININIT_PRINTERSELECTION]);
    zylmain::takeHostVersionChecks(words);
    zylmain::writeCoreEntryPoints(words);

    m_pHostApp = AfxGetApp();
    if (!m_pHostApp) return FALSE;
    // The old manager takes its auto-delete templates with it, so templates have to be added after
    // this point.
    delete m_pHostApp->m_pDocManager;
    m_pHostApp->m_pDocManager = new CZylDocManager;

    zylmain::defineCoreEvents();

    if (!initOle()) return FALSE;
    AfxEnableControlContainer();
    CZylToolBar::EnableSaveState(FALSE);
    CZylToolBar::EnableLoadState(FALSE);

    LPCSTR title = nullptr;
    if (!baseInit(m_pHostApp->m_hInstance, nullptr, m_pHostApp->m_lpCmdLine, m_pHostApp->m_nCmdShow, &title))
        return FALSE;
    if (!loadZylCom()) return FALSE;
    COleObjectFactory::RegisterAll();
    if (!createMainFrame(m_pHostApp, title)) return FALSE;

    zylmain::readHostStates();
    zylmain::setUpTopMost();
    // Changed before the event is raised, because the value is its argument and ends up in
    // ShowWindow.
    if (zylmain::isEmbeddingCommandLine(m_pHostApp->m_lpCmdLine)) m_pHostApp->m_nCmdShow = SW_MINIMIZE;

    const LRESULT shown = menuCallFirstHook(MH_SHOWMAINWINDOW, m_pHostApp->m_nCmdShow);
    // The event serves once; it is ended before the answer is tested, so a failed showing does not
    // leave it defined.
    menuExitHook(MH_SHOWMAINWINDOW);
    if (!shown) return FALSE;
    floatingBars.end();

    COleObjectFactory::UpdateRegistryAll();
    if (m_pHostApp->m_pMainWnd) m_pHostApp->m_pMainWnd->DragAcceptFiles(TRUE);

    BOOL result = menuCallFirstHook(MH_APPSTARTED, 0) != 0;
    menuExitHook(MH_APPSTARTED);
    if (result && zylcom) {
        ZylComProc registerObjects = zylcomFunction("comZylRegisterClassObjects");
        // Once the library is loaded this export is required: without it the start fails, unlike a
        // missing comZylInit.
        result = registerObjects ? registerObjects() != 0 : FALSE;
    }
    // Alerts were on during start-up; from here the profile decides, and a zero entry turns them
    // off.
    if (!appGetProfileInt("GUI", "AllowAlert", 0, 0)) appAllowAlert(FALSE);
    return result;
}

int CZylApp::ExitInstance() {
    // The base layer ends first, while the events are still defined; the COM library goes after
    // the events.
    if (m_pHostApp) baseExit(m_pHostApp->m_hInstance, nullptr);
    CZylToolBar::UnRegisterAllBitmaps();
    zylmain::endCoreEvents();
    unloadZylCom();
    // The qualified call runs the framework's own version, not an override in the host's class.
    return m_pHostApp ? m_pHostApp->CWinApp::ExitInstance() : 0;
}
