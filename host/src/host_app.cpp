/*
 * Starts, runs and ends the application around a separately loaded core. InitInstance defines the
 * host events, loads the core, the modules and the command libraries, registers the commands, and
 * has StartCore raise the registration and call the core's mainInit; StartWindows runs inside that
 * call, through a hook. While the program runs, many framework virtuals are forwarded to entry
 * points the core left in m_words, with the CWinApp version as the fallback. ExitInstance takes
 * things down again, and m_started decides whether the core or the framework does the final part.
 */
#include "host_app.h"
#include "image_manager.h"

#include <filesystem>
#include <iostream>

#include "afx/docmanager.h"
#include "hosa/commands.h"
#include "hosa/event_watch.h"
#include "hosa/hooks.h"
#include "hosa/hosa.h"
#include "hosa/module_calls.h"
#include "hosa/host.h"
#include "diagram_documents.h"
#include "viewport_documents.h"
#include "window_printing.h"
#include "context_menus.h"
#include "host_bars.h"
#include "apply_filters_command.h"
#include "adjust_commands.h"
#include "colour_depth_command.h"
#include "curve_editor_test_command.h"
#include "fit_commands.h"
#include "load_frames_command.h"
#include "gaussian_blur_command.h"
#include "geometric_measurement_command.h"
#include "profile_measurement_command.h"
#include "turn_commands.h"
#include "palette_commands.h"
#include "resize_3d_command.h"
#include "resize_commands.h"
#include "blend_stereo_commands.h"
#include "search_pattern_command.h"
#include "save_sequence_command.h"
#include "z_positions_command.h"
#include "align_images_command.h"
#include "trace_object_command.h"
#include "visualize3d_command.h"
#include "dicom_import.h"
#include "send_files.h"
#include "host_commands.h"
#include "host_events.h"
#include "host_twain.h"
#include "host_words.h"
#include "image_commands.h"
#include "image_library.h"
#include "menu_bar.h"
#include "movie_command.h"
#include "open_command.h"
#include "options_sheet.h"
#include "printer.h"
#include "process_commands.h"
#include "remove_spikes_command.h"
#include "result_sheet_command.h"
#include "shape_commands.h"
#include "ellipse_fit_command.h"
#include "thread_lengths_command.h"
#include "resource.h"
#include "row_display_command.h"
#include "transform_image_command.h"
#include "script_runner.h"
#include "zylbase/application.h"
#include "zylmain/bar_states.h"
#include "zylmain/documents.h"
#include "zylmain/workspaces.h"
#include "zylsheet/zylsheet.h"

namespace host {
namespace {

// WinHelp commands.
constexpr UINT kHelpContents = 0x0003;
constexpr UINT kHelpOnHelp = 0x0004;
constexpr UINT kHelpFinder = 0x000B;

constexpr UINT kRecentFiles = 4;

// The host's handler of the core's show-main-window event: joined as soon as
// the core defines the event, left when the core ends it.
HHOSAHOOK g_showMainWindowHook = nullptr;

// Runs StartWindows while the core is about to show its main window, then passes the event on to
// the next hook. Without a main frame the start is skipped, and StartCore then reports a failure
// because m_windowsStarted is still false.
LRESULT CALLBACK startWindowsBeforeShowing(LPARAM showCommand) {
    auto* app = static_cast<CHostApp*>(AfxGetApp());
    if (app && app->MainFrame()) app->StartWindows();
    return menuCallNextHook(g_showMainWindowHook, showCommand);
}

void joinShowMainWindow() { g_showMainWindowHook = menuSetHook(MH_SHOWMAINWINDOW, &startWindowsBeforeShowing); }

// A plain function, since the core takes a procedure pointer; it finds the application object for
// itself and answers FALSE when there is none.
BOOL reloadConfiguration() {
    auto* app = static_cast<CHostApp*>(AfxGetApp());
    return app ? app->ReloadConfiguration() : FALSE;
}

}  // namespace

// Connects command IDs with their handlers. The two diagram commands share one update handler
// because both need just an active diagram.
BEGIN_MESSAGE_MAP(CHostApp, CWinApp)
    ON_COMMAND(ID_FILE_NEW, &CWinApp::OnFileNew)
    ON_COMMAND(ID_FILE_OPEN, &CHostApp::OnFileOpen)
    ON_COMMAND(ID_APP_EXIT, &CWinApp::OnAppExit)
    ON_COMMAND(ID_FILE_PRINT_SETUP, &CHostApp::OnFilePrintSetup)
    ON_COMMAND(ID_HELP_FINDER, &CHostApp::OnHelpFinder)
    ON_COMMAND(ID_HELP_INDEX, &CHostApp::OnHelpIndex)
    ON_COMMAND(ID_HELP_USING, &CHostApp::OnHelpUsing)
    ON_COMMAND(ID_HELP, &CHostApp::OnHelp)
    ON_COMMAND(ID_CONTEXT_HELP, &CHostApp::OnContextHelp)
    ON_COMMAND(ID_FILE_PRINT, &CHostApp::OnFilePrint)
    ON_COMMAND(ID_EDIT_COPY, &CHostApp::OnEditCopy)
    ON_COMMAND(ID_DIAGRAM_PROPERTIES, &CHostApp::OnDiagramProperties)
    ON_COMMAND(ID_DIAGRAM_ARRANGE, &CHostApp::OnDiagramArrange)
    ON_UPDATE_COMMAND_UI(ID_FILE_PRINT, &CHostApp::OnUpdateFilePrint)
    ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, &CHostApp::OnUpdateEditCopy)
    ON_COMMAND(ID_EDIT_PASTE, &CHostApp::OnEditPaste)
    ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE, &CHostApp::OnUpdateEditPaste)
    ON_UPDATE_COMMAND_UI(ID_DIAGRAM_PROPERTIES, &CHostApp::OnUpdateDiagramCommand)
    ON_UPDATE_COMMAND_UI(ID_DIAGRAM_ARRANGE, &CHostApp::OnUpdateDiagramCommand)
    ON_COMMAND(ID_TOOLS_OPTIONS, &CHostApp::OnToolsOptions)
END_MESSAGE_MAP()

CHostApp::CHostApp(CommandLine commandLine, std::vector<ScriptCommand> script)
    : CWinApp("Orvantix"), m_commandLine(std::move(commandLine)), m_script(std::move(script)) {
    m_hInstance = ::GetModuleHandle(nullptr);
    m_cmdLineText = joinArguments(m_commandLine.files);
    // Points into m_cmdLineText, so that string must not be changed afterwards: a reallocation
    // would leave the pointer dangling. The help file path below depends on m_helpFile in the same
    // way.
    m_lpCmdLine = m_cmdLineText.data();
    m_helpFile = std::string(winLibraryFolder()) + "/orvantix.hlp";
    m_pszHelpFilePath = m_helpFile.c_str();
}

// ---- start ------------------------------------------------------------------

BOOL CHostApp::InitInstance() {
    LoadStdProfileSettings(kRecentFiles);
    std::string error;
    // Modules join the host's events from their entry points: the events
    // exist before anything loads.
    if (!defineHostEvents(error) || !loadCore(m_core, error)) {
        Tell(error);
        return FALSE;
    }
    hosa::setHostState(HOSA_STATE_LOADING);
    std::vector<std::string> problems;
    m_modules = loadModules(findModules(winLibraryFolder()), problems);
    // A module that fails to load is reported and left out; the start goes on with the others.
    for (const std::string& problem : problems) Tell(problem);
    // From here on a library that does not load costs only its own commands. Each failure is told
    // to the user and the start continues, unlike a failure of the events or the core above.
    if (!loadImageLibrary()) Tell("the image utility library does not load");
    if (!loadMovieLibrary()) Tell("the movie library does not load");
    if (!loadProcessLibrary()) Tell("the threshold library does not load: the Process menu stays greyed");
    if (!loadColourDepthCommand()) Tell("the image utility library does not load: Change Color Depth stays greyed");
    if (!loadRowDisplayCommand()) Tell("the image utility library does not load: Row Display stays greyed");
    if (!loadApplyFiltersCommand()) Tell("the image utility library does not load: Apply Filters stays greyed");
    if (!loadGaussianBlurCommand()) Tell("the image utility library does not load: Gaussian Blur stays greyed");
    if (!loadCurveEditorTestCommand())
        Tell("the image utility library does not load: Curve Editor Test stays greyed");
    if (!loadRemoveSpikesCommand()) Tell("the image utility library does not load: Remove Spikes stays greyed");
    if (!loadAdjustCommands()) Tell("the image utility library does not load: its adjustments stay greyed");
    if (!loadTurnCommands()) Tell("the image utility library does not load: Rotate, Shear and Mirror/Rotate stay greyed");
    if (!loadTransformImageCommand())
        Tell("the image utility library does not load: Transform Image stays greyed");
    if (!loadPaletteCommands())
        Tell("the image utility library does not load: New Image and the palette commands stay greyed");
    if (!loadResizeCommands()) Tell("the image utility library does not load: Resize and Zoom Image stay greyed");
    if (!loadFitCommands())
        Tell("the image utility library does not load: Copy Fitted to View and to Clipboard stay greyed");
    if (!loadShapeCommands()) Tell("the image utility library does not load: its shape commands stay greyed");
    if (!loadGeometricMeasurementCommand())
        Tell("the image utility library does not load: Geometric Measurement stays greyed");
    if (!loadProfileMeasurementCommand())
        Tell("the image utility library does not load: Profile Measurement stays greyed");
    if (!loadResultSheetCommand())
        Tell("the image utility library does not load: Place Result Sheet stays greyed");
    if (!loadEllipseFitCommand()) Tell("the image utility library does not load: Ellipse Fit stays greyed");
    if (!loadThreadLengthsCommand())
        Tell("the image utility library does not load: Fibre Thread Lengths stays greyed");
    if (!loadSaveSequenceCommand()) Tell("the image utility library does not load: Save Sequence stays greyed");
    if (!loadBlendStereoCommands())
        Tell("the image utility library does not load: Blend, Blend Series, Stereo Image and Shake Stereo stay greyed");
    if (!loadSearchPatternCommand())
        Tell("the image utility library does not load: Search Pattern stays greyed");
    if (!loadVisualize3DCommand()) Tell("the image utility library does not load: Visualize 3D stays greyed");
    if (!loadLoadFramesCommand())
        Tell("the image utility library does not load: Load Multi Frame Image stays greyed");
    if (!loadResize3DCommand()) Tell("the image utility library does not load: Resize 3D stays greyed");
    if (!loadZPositionsCommand()) Tell("the image utility library does not load: Z Positions stays greyed");
    if (!loadAlignImagesCommand()) Tell("the image utility library does not load: Align Images stays greyed");
    if (!loadTraceObjectCommand()) Tell("the image utility library does not load: Trace Object stays greyed");
    // The host's commands and bars come before the modules' registration.
    registerHostCommands(m_hInstance);
    // Commands are registered whether or not their library was loaded. The blur's handler, for
    // one, answers the state query with "disabled" while its function pointer is null.
    registerImageCommands();
    startContextMenus();
    registerDicomCommands();
    registerSendCommand();
    registerProcessCommands();
    registerColourDepthCommand();
    registerRowDisplayCommand();
    registerApplyFiltersCommand();
    registerGaussianBlurCommand();
    registerCurveEditorTestCommand();
    registerRemoveSpikesCommand();
    registerAdjustCommands();
    registerTurnCommands();
    registerTransformImageCommand();
    registerPaletteCommands();
    registerResizeCommands();
    registerFitCommands();
    registerShapeCommands();
    registerGeometricMeasurementCommand();
    registerProfileMeasurementCommand();
    registerResultSheetCommand();
    registerEllipseFitCommand();
    registerThreadLengthsCommand();
    registerSaveSequenceCommand();
    registerBlendStereoCommands();
    registerSearchPatternCommand();
    registerVisualize3DCommand();
    registerLoadFramesCommand();
    registerResize3DCommand();
    registerZPositionsCommand();
    registerAlignImagesCommand();
    registerTraceObjectCommand();
    registerHostBars(m_hInstance);
    if (!StartCore()) return FALSE;
    // Comes after StartCore, because OpenDocumentFile goes to the core's entry point once there is
    // one.
    OpenCommandLineFiles();
    return TRUE;
}

// Raises the registration for the core and the modules, then hands control to the core's mainInit
// and checks that the windows came up. On false, InitInstance fails too.
bool CHostApp::StartCore() {
    // The core stands first in the list, followed by the modules in the order they were loaded.
    std::vector<HINSTANCE> instances{m_core.module};
    for (const Module& module : m_modules) instances.push_back(module.handle);
    std::string error;
    // Libraries make their document templates at the registration events,
    // before the core has its own document manager: as on an application's
    // first template, the framework's plain one is there meanwhile (the
    // core deletes it; templates outside its list stay).
    if (!m_pDocManager) m_pDocManager = new CDocManager;
    hosa::setHostState(HOSA_STATE_REGISTERING);
    if (!raiseRegistration(instances, error)) {
        Tell(error);
        return false;
    }
    // Sets up the table that mainInit receives. The Word lookups in the forwarding methods read
    // the core's entry points from this same table.
    fillHostWords(m_words);
    // From here on the core has its application object, started or not:
    // mainExit ends it.
    m_started = true;
    // The core shows the main window and restores the start-up workspace
    // within mainInit: the windows that workspace fills start just before.
    hosa::whenEventDefined(MH_SHOWMAINWINDOW, &joinShowMainWindow);
    // The order of the tests matters: mainInit creates the main frame and raises the event that
    // sets m_windowsStarted, so the other two can hold only after it returned. A core that reports
    // success without having shown its window through the event still counts as not started.
    const bool started = m_core.mainInit(&m_words) && MainFrame() && m_windowsStarted;
    // Withdrawn on success and on failure alike, so the callback cannot be used again after this
    // start.
    hosa::whenEventDefined(MH_SHOWMAINWINDOW, nullptr);
    g_showMainWindowHook = nullptr;
    if (!started) {
        Tell("the application core did not start");
        return false;
    }
    hosa::setHostState(HOSA_STATE_RUNNING);
    return true;
}

// Fills the main frame with what the restored workspace needs: module configurations, templates,
// diagrams, viewports, menu and bars. It needs an existing main window, which its caller checks,
// and failures of single parts are only reported.
void CHostApp::StartWindows() {
    if (m_windowsStarted) return;
    // Set before the work begins, so that a second showing event raised meanwhile returns at once
    // instead of starting everything twice.
    m_windowsStarted = true;
    std::string error;
    hosa::setMainWindow(m_pMainWnd->m_hWnd);
    updateModuleConfigurations(m_modules);
    // Modules add their tabs to the image manager when they make their
    // templates and windows.
    if (!startImageManager(error)) Tell(error);
    raiseCreateTemplates();
    if (!startDiagrams(*this, error)) Tell(error);
    // Table files open through the core's loader, which tells how.
    tagDOCLOADCONTEXT* load = docLoadGetContext();
    shAddDocumentType(&load->dwFlags, &load->result);
    if (!startViewports()) Tell("the viewport library did not start");
    startTwain();
    // Must come before createBars, which is given the menu that the frame holds at that moment.
    InstallMenuBar();
    createBars(MainFrame(), m_hInstance, ::GetMenu(MainFrame()->m_hWnd));
    // Handed over last, when the menu and windows that a reload works on exist.
    appSetReloadConfigProc(&reloadConfiguration);
}

// Reads the modules' configurations again and then rebuilds the menu and the accelerators from
// them. The bars are not created anew.
BOOL CHostApp::ReloadConfiguration() {
    if (!MainFrame()) return FALSE;
    updateModuleConfigurations(m_modules);
    InstallMenuBar();
    return TRUE;
}

// Builds the menu bar and the accelerator table from the resources and the modules' registrations,
// and swaps them in for the current ones. It can run repeatedly, and it expects a main frame, as
// the pointer is used without a check.
void CHostApp::InstallMenuBar() {
    CMDIFrameWnd* frame = MainFrame();
    // A command is offered when a module registered it and offers it (its
    // module neither marked it as not offered nor left it out of a shorter
    // list), or a window of the program carries it out (the print commands
    // of document windows that print themselves, before any such window
    // exists).
    const auto offered = [frame](UINT id) {
        tagHOSAFUNC row{};
        // For a registered command the module's word is final: one marked as not offered is left
        // out even if a window could handle it.
        if (HOSAGetFuncInfo(id, &row))
            return hosa::labelKind(id) != HOSALABEL_NOTOFFERED && !hosa::leftOutByModule(id);
        AFX_CMDHANDLERINFO handler{};
        // With a handler info passed in, OnCmdMsg only reports whether a handler exists and does
        // not run the command.
        return frame->OnCmdMsg(id, CN_COMMAND, nullptr, &handler) || offersWindowPrinting(id);
    };
    HMENU bar = buildMenuBar(m_hInstance, IDR_MAINFRAME, hosa::registeredMenus(), offered);
    // When no menu could be built, the frame keeps the one it has.
    if (bar) {
        HMENU previous = ::GetMenu(frame->m_hWnd);
        // The framework goes back to this default menu when no child window brings its own.
        frame->m_hMenuDefault = bar;
        frame->MDISetMenu(bar, frame->GetWindowMenuPopup(bar));
        ::DrawMenuBar(frame->m_hWnd);
        // Destroyed only after the new bar is in place, since the frame uses the old one until
        // then.
        if (previous && previous != bar) ::DestroyMenu(previous);
    }
    // Replaced even when the menu could not be built. The old table is released first, as the
    // frame holds just one handle.
    if (frame->m_hAccelTable) ::DestroyAcceleratorTable(frame->m_hAccelTable);
    frame->m_hAccelTable = buildAccelerators(m_hInstance, IDR_MAINFRAME, hosa::acceleratorTable());
}

// Opens the files in the order given; one that fails is noted on the error stream and the rest are
// still tried.
void CHostApp::OpenCommandLineFiles() {
    for (const std::string& file : m_commandLine.files) {
        std::error_code ec;
        // A relative name is resolved against the current directory: "a.tif" started from /data
        // becomes "/data/a.tif". The error code variant reports trouble without throwing.
        const std::string path = std::filesystem::absolute(file, ec).string();
        // The user was told why in a message box.
        if (!OpenDocumentFile(path.c_str())) std::cerr << "orvantix: cannot open " << path << "\n";
    }
}

// ---- running ------------------------------------------------------------------

int CHostApp::Run() {
    // Without a script the framework's message loop takes over. With one, the runner drives the
    // program instead, and ExitInstance has to be called here because that loop never runs.
    if (m_commandLine.script.empty()) return CWinApp::Run();
    ScriptRunner runner(*this, m_commandLine.script, std::cout, std::cerr);
    m_exitCode = runner.Run(m_script);
    return ExitInstance();
}

// Alternates between handling messages and idle work until neither leaves anything in the queue.
// False means that the program is quitting; true means only that no quit came, as messages may
// remain after the last round.
bool CHostApp::Settle() {
    // Bounded: a window that keeps posting to itself must not hang a script.
    for (int round = 0; round < 100 && !m_quit; ++round) {
        MSG msg;
        // The message is only looked at here; PumpMessage takes it from the queue and dispatches
        // it, and returns false for the quit message.
        while (::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!PumpMessage()) {
                m_quit = true;
                return false;
            }
        }
        // Idle work goes on while OnIdle asks for more, with counts from 0 to 100 at most.
        for (LONG count = 0; OnIdle(count) && count < 100; ++count) {
        }
        // Idle work may have posted new messages; only then is another round needed.
        if (!::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) break;
    }
    return !m_quit;
}

// Null before the main window exists, after it is gone, and when it is some other kind of window.
// The type test comes before the cast, which does no checking of its own.
CMDIFrameWnd* CHostApp::MainFrame() const {
    CWnd* main = m_pMainWnd;
    return main && main->m_hWnd && main->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd)) ? static_cast<CMDIFrameWnd*>(main)
                                                                             : nullptr;
}

// The text goes to the error stream in any case; the message box is an addition, left out where it
// would wait for a click that nobody makes.
void CHostApp::Tell(const std::string& text) {
    std::cerr << "orvantix: " << text << "\n";
    // Someone can see a box: with a display and without a script.
    if (m_commandLine.script.empty() && !m_commandLine.offscreen)
        ::MessageBox(MainFrame() ? MainFrame()->m_hWnd : nullptr, text.c_str(), "Orvantix", MB_OK | MB_ICONEXCLAMATION);
}

// ---- end ----------------------------------------------------------------------

int CHostApp::ExitInstance() {
    int code = 0;
    // The host's own parts end first, while the core is still up and its windows can be closed in
    // the normal way.
    endTwain();
    endDiagrams();
    endImageManager();
    endDicom();
    unloadShapeCommands();
    if (m_started) {
        // The modules hear of the shutdown before mainExit ends the core; the viewports follow
        // after it.
        raiseShutdown();
        // The core ends the framework's part of the application too.
        code = m_core.mainExit();
        endViewports();
        // Cleared so that another call would not end the core a second time.
        m_started = false;
    } else {
        code = CWinApp::ExitInstance();
    }
    // Takes back the procedure that StartWindows installed, so that no reload can be asked for
    // during the rest of the shutdown.
    appSetReloadConfigProc(nullptr);
    hosa::setMainWindow(nullptr);
    // The bars' windows went with the main frame.
    destroyBars();
    // The core's entry points are gone with its application object.
    fillHostWords(m_words);
    endHostEvents();
    releasePrinterSelection();
    // A script's nonzero code wins over the core's: 2 from the script and 3 from the core give 2,
    // while 0 and 3 give 3.
    return m_exitCode ? m_exitCode : code;
}

// ---- routed to the core ------------------------------------------------------

BOOL CHostApp::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    // The View menu's bar commands.
    if (pHandlerInfo && (nCode == CN_COMMAND || nCode == int(CN_UPDATE_COMMAND_UI)) && CZylToolBar::GetBarByMenuID(nID))
        return TRUE;
    // Reached with a handler info only when the bars do not know the command. Without one this is
    // a real command or update, so the bars may carry it out here before the core sees it.
    if (!pHandlerInfo && barMenuCommand(nID, nCode, pExtra)) return TRUE;
    // The core replaces the framework's routing altogether: its answer is returned even when it is
    // FALSE, and CWinApp is asked only while the core has no entry point.
    if (auto fn = Word<MAINONCMDMSGPROC>(MAININIT_ONCMDMSG)) return fn(nID, nCode, pExtra, pHandlerInfo);
    return CWinApp::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CHostApp::OnIdle(LONG count) {
    // The modules get each idle call, but only the result of the core or the framework decides
    // whether more idle calls follow.
    raiseIdle(count);
    if (auto fn = Word<MAINONIDLEPROC>(MAININIT_ONIDLE)) return fn(count);
    return CWinApp::OnIdle(count);
}

BOOL CHostApp::PreTranslateMessage(MSG* msg) {
    // TWAIN sees messages first, so that those it claims are not taken as shortcuts or dialog
    // input by the others.
    if (twainPreTranslateMessage(msg)) return TRUE;
    // Unlike the other forwarded calls, a FALSE from the core is not final: the message then goes
    // on to the framework's own handling.
    if (auto fn = Word<MAINPRETRANSLATEMESSAGEPROC>(MAININIT_PRETRANSLATEMESSAGE); fn && fn(msg)) return TRUE;
    return CWinApp::PreTranslateMessage(msg);
}

void CHostApp::WinHelp(DWORD_PTR data, UINT command) {
    if (auto fn = Word<MAINWINHELPPROC>(MAININIT_WINHELP)) return fn(data, command);
    CWinApp::WinHelp(data, command);
}

// The command line files come through here too, and a null result means that the file was not
// opened.
CDocument* CHostApp::OpenDocumentFile(LPCSTR path) {
    if (auto fn = Word<MAINOPENDOCUMENTFILEPROC>(MAININIT_OPENDOCUMENTFILE)) return fn(path);
    return CWinApp::OpenDocumentFile(path);
}

void CHostApp::AddToRecentFileList(LPCSTR path) {
    if (auto fn = Word<MAINADDTORECENTFILELISTPROC>(MAININIT_ADDTORECENTFILELIST)) return fn(path);
    CWinApp::AddToRecentFileList(path);
}

// FALSE keeps the program open. The question about images comes first, so a refusal there ends the
// matter before the workspace is touched; after that, 1 is the only workspace result that lets the
// program close.
BOOL CHostApp::SaveAllModified() {
    // Changed images without a file are asked about first, unless the
    // documents' walk takes in the viewport windows itself.
    if (!(docGetSaveAllOptions() & DOCSAVE_VIEWPORTS) && !askAboutChangedImages()) return FALSE;
    // The application ends: the workspace's end asks about every changed
    // document once, and keeps the active workspace and the bar layout
    // while the frame lives.
    return appExitWorkSpace() == 1;
}

BOOL CHostApp::OnDDECommand(LPSTR command) {
    if (auto fn = Word<MAINONDDECOMMANDPROC>(MAININIT_ONDDECOMMAND)) return fn(command);
    return CWinApp::OnDDECommand(command);
}

// Exceptions from window procedures go to the core as well, whose result then becomes the result
// of the message.
LRESULT CHostApp::ProcessWndProcException(CException* e, const MSG* msg) {
    if (auto fn = Word<MAINPROCESSWNDPROCEXCEPTIONPROC>(MAININIT_PROCESSWNDPROCEXCEPTION)) return fn(e, msg);
    return CWinApp::ProcessWndProcException(e, msg);
}

void CHostApp::DoWaitCursor(int code) {
    if (auto fn = Word<MAINDOWAITCURSORPROC>(MAININIT_DOWAITCURSOR)) return fn(code);
    CWinApp::DoWaitCursor(code);
}

// ---- the standard framework commands -------------------------------------------

void CHostApp::OnFileOpen() { runFileOpenDialog(*this); }

// Only shows which printer is selected; nothing can be changed here.
void CHostApp::OnFilePrintSetup() {
    ::MessageBox(MainFrame() ? MainFrame()->m_hWnd : nullptr, ("Printer: " + printerDescription()).c_str(),
                 "Print Setup", MB_OK | MB_ICONINFORMATION);
}

// The help commands call this class's WinHelp, so the core can take them over as well.
void CHostApp::OnHelpFinder() { WinHelp(0, kHelpFinder); }
void CHostApp::OnHelpIndex() { WinHelp(0, kHelpContents); }
void CHostApp::OnHelpUsing() { WinHelp(0, kHelpOnHelp); }
void CHostApp::OnHelp() { WinHelp(0, kHelpContents); }

// Toggles the framework's help mode flag, so choosing the command a second time leaves the mode
// again.
void CHostApp::OnContextHelp() { m_bHelpMode = !m_bHelpMode; }

// A window that prints its own contents (an archive window's records) takes
// the command; otherwise the active diagram prints.
void CHostApp::OnFilePrint() {
    if (activeWindowPrintsItself(MainFrame()))
        printActiveWindow(MainFrame());
    else
        printDiagram();
}
void CHostApp::OnUpdateFilePrint(CCmdUI* cmdUI) {
    // Has to allow the same cases that OnFilePrint can serve, an active diagram or a window that
    // prints itself; otherwise the command would be enabled with nothing to print.
    cmdUI->Enable(isDiagramActive() || activeWindowPrintsItself(MainFrame()));
}
// Copy takes the active diagram, or the active image; Paste puts the
// clipboard's image into a free image buffer.
void CHostApp::OnEditCopy() {
    // The diagram is tested first, so it wins when an image could be copied as well.
    if (isDiagramActive())
        copyDiagram();
    else
        copyActiveImage();
}
void CHostApp::OnUpdateEditCopy(CCmdUI* cmdUI) { cmdUI->Enable(isDiagramActive() || canCopyActiveImage()); }
void CHostApp::OnEditPaste() { pasteImage(); }
void CHostApp::OnUpdateEditPaste(CCmdUI* cmdUI) { cmdUI->Enable(canPasteImage()); }
void CHostApp::OnDiagramProperties() { editDiagramProperties(); }
void CHostApp::OnDiagramArrange() { arrangeDiagram(); }
void CHostApp::OnUpdateDiagramCommand(CCmdUI* cmdUI) { cmdUI->Enable(isDiagramActive()); }
// The sheet gets no owner window when there is no main frame.
void CHostApp::OnToolsOptions() { showOptionsSheet(MainFrame() ? MainFrame()->m_hWnd : nullptr); }

}  // namespace host
