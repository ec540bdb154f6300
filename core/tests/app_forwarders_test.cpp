// The entry points the core hands the host, and the application object's
// own services behind them: commands, help, idle time, printers, version
// checks and document templates.
#include <cstring>

#include <afx/doctemplate.h>
#include <afx/exception.h>
#include <afx/recentfiles.h>
#include <afx/document.h>
#include <afx/frame.h>
#include <afx/mdi.h>
#include <afx/view.h>
#include <hosa/commands.h>
#include <orvtest/orvtest.h>
#include <zylutil/help.h>

#include "fixture_host.h"
#include "fixture_messages.h"
#include "core_internal.h"
#include "zylmain/documents.h"
#include "zylmain/mainframe.h"

namespace {

// Calls the functions the core hands the host the way the host would, and the application object's
// services behind them. Most checks compare `calls`, the fixture's log of what reached the host,
// with the expected entries in order. Message boxes take their replies from `answers` and leave
// their texts in `boxes`. Hooks that record an event are plain functions, so what they saw is kept
// in variables at file level.
class Forwarders : public HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        ASSERT_TRUE(start());
        // Drops what starting up has logged, so a test sees only its own calls.
        calls.clear();
    }
    // Without handler info the command is carried out, not merely looked up.
    BOOL command(UINT id) { return word<MAINONCMDMSGPROC>(MAININIT_ONCMDMSG)(id, CN_COMMAND, nullptr, nullptr); }
};

TEST_F(Forwarders, FrameworkCommandsGoToTheHostThroughTheirEvent) {
    record(MH_MFCCOMMAND);
    // 0xE145 and 0xE147 are left out: they are handled differently and have tests of their own
    // below.
    const UINT commands[] = {0xE100, 0xE101, 0xE106, 0xE142, 0xE143, 0xE144, 0xE146};
    for (UINT id : commands) {
        calls.clear();
        EXPECT_TRUE(command(id)) << id;
        // The event must come before the command, so the comparison covers the order as well as
        // the content.
        const std::vector<std::string> expected = {"event 14012 " + std::to_string(id),
                                                   "frameworkCommand " + std::to_string(id)};
        EXPECT_EQ(calls, expected);
    }
}

TEST_F(Forwarders, ContextHelpTogglesTheUtilityLibrarysMode) {
    // Starts from a known state, since the two commands below only toggle it.
    utlSetContextHelpMode(FALSE);
    EXPECT_TRUE(command(0xE145));
    EXPECT_TRUE(utlGetContextHelpMode());
    EXPECT_TRUE(command(0xE145));
    EXPECT_FALSE(utlGetContextHelpMode());
    EXPECT_TRUE(calls.empty()) << "the framework's help mode is not used";
}

TEST_F(Forwarders, DefaultHelpAsksForHelpFinderOutsideContextHelp) {
    utlSetContextHelpMode(FALSE);
    EXPECT_TRUE(command(0xE147));
    // Default help arrives at the host as the command 0xE143. The log shows no event because this
    // test does not record MH_MFCCOMMAND.
    EXPECT_EQ(calls, std::vector<std::string>{"frameworkCommand " + std::to_string(0xE143)});
    // Called in context-help mode: the mode stays on, nothing goes to the host.
    calls.clear();
    utlSetContextHelpMode(TRUE);
    EXPECT_TRUE(command(0xE147));
    EXPECT_TRUE(utlGetContextHelpMode());
    EXPECT_TRUE(calls.empty());
    // The mode belongs to the utility library and not to the fixture, so it is switched off again
    // for the tests that follow.
    utlSetContextHelpMode(FALSE);
}

TEST_F(Forwarders, ContextHelpIsCheckedInTheHostsHelpMode) {
    for (BOOL mode : {TRUE, FALSE}) {
        // The check mark follows the host's own help flag, not the utility library's mode that the
        // command toggles.
        host->m_bHelpMode = mode;
        CheckRecorder ui;
        ui.m_nID = 0xE145;
        EXPECT_TRUE(word<MAINONCMDMSGPROC>(MAININIT_ONCMDMSG)(0xE145, int(CN_UPDATE_COMMAND_UI), &ui, nullptr));
        EXPECT_EQ(ui.checked, mode ? 1 : 0);
    }
}

TEST_F(Forwarders, CommandsTheCoreDoesNotHandleReachTheHostApplicationsMap) {
    AFX_CMDHANDLERINFO info{};
    // With handler info the framework only looks for a handler and names its target; the recent
    // file is not opened.
    EXPECT_TRUE(word<MAINONCMDMSGPROC>(MAININIT_ONCMDMSG)(ID_FILE_MRU_FILE1, CN_COMMAND, nullptr, &info));
    EXPECT_EQ(info.pTarget, host);
    EXPECT_FALSE(command(0x9876)) << "nobody handles it";
}

TEST_F(Forwarders, ADisabledCommandIsSwallowedByTheHost) {
    HOSAEnableCommand(0xE100, FALSE);
    // TRUE although nothing ran: the command counts as handled, which keeps it from being routed
    // further.
    EXPECT_TRUE(command(0xE100));
    EXPECT_TRUE(calls.empty());
}

TEST_F(Forwarders, PreTranslationRaisesItsEventFirst) {
    record(MH_PRETRANSLATEMESSAGE);
    MSG msg{mainWindow()->m_hWnd, WM_KEYDOWN, 'A', 0, 0, {0, 0}};
    // FALSE means the key is still to be delivered. The event carries the address of the message
    // itself.
    EXPECT_FALSE(word<MAINPRETRANSLATEMESSAGEPROC>(MAININIT_PRETRANSLATEMESSAGE)(&msg));
    EXPECT_EQ(calls, std::vector<std::string>{"event 14032 " + std::to_string(reinterpret_cast<LPARAM>(&msg))});
}

tagMHHELP helpSeen;
HHOSAHOOK helpHook = nullptr;
LRESULT CALLBACK onHelp(LPARAM record) {
    // Copies the record, so that the test can look at it after the call has ended.
    helpSeen = *reinterpret_cast<const tagMHHELP*>(record);
    // Does not call the next hook, so the default help handling is not reached.
    return 5;
}

TEST_F(Forwarders, HelpGoesOutAsAHelpRecord) {
    helpHook = menuSetHook(MH_HELP, &onHelp);
    // Longer than the record can hold: 259 characters and the terminator make 260 bytes, and two
    // four-byte numbers bring the record to 268.
    std::string longPath(300, 'h');
    host->m_pszHelpFilePath = longPath.c_str();
    // Fills the record with a pattern, so that a field the core leaves unset cannot pass as zero.
    std::memset(&helpSeen, 0x55, sizeof helpSeen);
    word<MAINWINHELPPROC>(MAININIT_WINHELP)(4711, 0x000B);
    EXPECT_EQ(sizeof(tagMHHELP), 268u);
    EXPECT_EQ(helpSeen.dwData, 4711u);
    EXPECT_EQ(helpSeen.nCommand, 0x000Bu);
    EXPECT_EQ(std::string(helpSeen.szHelpFile), std::string(259, 'h')) << "cut to the record";
    // The host only points at the local string, so the pointer is cleared before the string goes.
    // It also sets up the second case, where no path gives an empty file name.
    host->m_pszHelpFilePath = nullptr;
    word<MAINWINHELPPROC>(MAININIT_WINHELP)(1, 1);
    EXPECT_STREQ(helpSeen.szHelpFile, "");
}

TEST_F(Forwarders, HelpWithoutAViewerSaysNoHelpIsInstalledAndAnswersFalse) {
    host->m_pszHelpFilePath = "/usr/share/orvantix/orvantix.hlp";
    tagMHHELP record{};
    record.nCommand = 3;
    std::strcpy(record.szHelpFile, host->m_pszHelpFilePath);
    // The reply has to be ready before the call, which shows a message box.
    answers = {IDOK};
    EXPECT_EQ(menuCallFirstHook(MH_HELP, reinterpret_cast<LPARAM>(&record)), FALSE);
    EXPECT_EQ(boxes, (std::vector<std::string>{"No help is installed."}));
    host->m_pszHelpFilePath = nullptr;
}

TEST_F(Forwarders, IdleTimeRunsTheFrameworksIdleWork) {
    auto* frame = static_cast<CMainFrame*>(mainWindow());
    // The arrange message to the MDI client serves as the sign that the layout was really done.
    MessageCounter arranges(frame->m_hWndMDIClient, WM_MDIICONARRANGE);
    frame->DelayRecalcLayout();
    EXPECT_TRUE(word<MAINONIDLEPROC>(MAININIT_ONIDLE)(0)) << "the framework wants another round";
    EXPECT_EQ(arranges.count, 1) << "the delayed layout ran";
    // The second round has nothing left to do, so idle time ends.
    EXPECT_FALSE(word<MAINONIDLEPROC>(MAININIT_ONIDLE)(1));
}

// An image database window, known to the document functions by its class.
class CArcMainMDI : public CMDIChildWnd {
    DECLARE_DYNCREATE(CArcMainMDI)
};
IMPLEMENT_DYNCREATE(CArcMainMDI, CMDIChildWnd)

TEST_F(Forwarders, IdleTimeRepaintsImageDatabaseWindowsOnceWhenAsked) {
    auto* frame = static_cast<CMainFrame*>(mainWindow());
    auto* archive = new CArcMainMDI;
    ASSERT_TRUE(archive->Create(nullptr, "Archive", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                                CFrameWnd::rectDefault, frame));
    // The steps below depend on the window being recognised as an image database by its class.
    ASSERT_EQ(docGetType(archive->m_hWnd), DOCTYPE_ARCHIVE);
    auto idle = word<MAINONIDLEPROC>(MAININIT_ONIDLE);
    RECT update;
    ::ValidateRect(archive->m_hWnd, nullptr);
    // The window was just validated, so an update region found after this call can only come from
    // the idle work.
    idle(1);
    EXPECT_FALSE(::GetUpdateRect(archive->m_hWnd, &update, FALSE)) << "not asked";
    zylmain::requestArchiveRepaint();
    // The request lasts for one round: this call uses it up, and the next one must leave the
    // window alone.
    idle(1);
    EXPECT_TRUE(::GetUpdateRect(archive->m_hWnd, &update, FALSE));
    ::ValidateRect(archive->m_hWnd, nullptr);
    idle(1);
    EXPECT_FALSE(::GetUpdateRect(archive->m_hWnd, &update, FALSE)) << "once";
    // The frame object deletes itself when its window is destroyed, so there is no delete here.
    archive->DestroyWindow();
}

TEST_F(Forwarders, DocumentsOpenThroughTheBaseLibrary) {
    const std::string path = (orvtest::tempDir() / "note.txt").string();
    orvtest::writeFile(path, "hello");
    CDocument* document = word<MAINOPENDOCUMENTFILEPROC>(MAININIT_OPENDOCUMENTFILE)(path.c_str());
    // Stops the test on failure, since the next line uses the document.
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(std::string(document->GetPathName()), path);
    EXPECT_EQ(host->m_pDocManager->GetDocumentCount(), 1);
    // A file that is not there is reported.
    answers = {IDOK};
    const std::string missing = (orvtest::tempDir() / "missing.txt").string();
    EXPECT_EQ(word<MAINOPENDOCUMENTFILEPROC>(MAININIT_OPENDOCUMENTFILE)(missing.c_str()), nullptr);
    // The text is read by index below, so the test must not go on without exactly one box.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("missing.txt"), std::string::npos);
    // And through a command of another program.
    const std::string second = (orvtest::tempDir() / "second.txt").string();
    orvtest::writeFile(second, "again");
    // Kept in a string of its own because the entry point takes a writable buffer.
    std::string command = "[open(\"" + second + "\")]";
    EXPECT_TRUE(word<MAINONDDECOMMANDPROC>(MAININIT_ONDDECOMMAND)(command.data()));
    // The document opened first is still there, so the second makes two.
    EXPECT_EQ(host->m_pDocManager->GetDocumentCount(), 2);
    char unknown[] = "[print(\"x\")]";
    EXPECT_FALSE(word<MAINONDDECOMMANDPROC>(MAININIT_ONDDECOMMAND)(unknown));
}

TEST_F(Forwarders, RecentFilesGoToTheHostsList) {
    host->LoadStdProfileSettings(4);
    word<MAINADDTORECENTFILELISTPROC>(MAININIT_ADDTORECENTFILELIST)("/data/a.tif");
    word<MAINADDTORECENTFILELISTPROC>(MAININIT_ADDTORECENTFILELIST)("/data/b.tif");
    ASSERT_EQ(host->m_pRecentFileList->GetCount(), 2);
    // The newest file comes first in the list.
    EXPECT_EQ((*host->m_pRecentFileList)[0], "/data/b.tif");
}

TEST_F(Forwarders, WaitCursorAndExceptionsGoToTheBaseLibrary) {
    const HCURSOR wait = ::LoadCursor(nullptr, IDC_WAIT);
    word<MAINDOWAITCURSORPROC>(MAININIT_DOWAITCURSOR)(1);
    EXPECT_EQ(::GetCursor(), wait);
    // The calls work as a pair: 1 shows the wait cursor and -1 takes it back.
    word<MAINDOWAITCURSORPROC>(MAININIT_DOWAITCURSOR)(-1);
    EXPECT_NE(::GetCursor(), wait);

    CUserException quiet;  // reported where it was thrown
    MSG create{mainWindow()->m_hWnd, WM_CREATE, 0, 0, 0, {0, 0}};
    auto process = word<MAINPROCESSWNDPROCEXCEPTIONPROC>(MAININIT_PROCESSWNDPROCEXCEPTION);
    EXPECT_EQ(process(&quiet, &create), -1) << "a window that throws while it is made is not made";
    MSG other{mainWindow()->m_hWnd, WM_COMMAND, 0, 0, 0, {0, 0}};
    EXPECT_EQ(process(&quiet, &other), 0);
}

TEST_F(Forwarders, SavingAllWithoutDocumentsSucceeds) {
    EXPECT_TRUE(word<MAINSAVEALLMODIFIEDPROC>(MAININIT_SAVEALLMODIFIED)());
}

TEST_F(Forwarders, PrinterCallsUseTheHostsWords) {
    CZylApp* app = mainGetZylApp();
    // Only the address matters; it must come back unchanged.
    int handle = 0;
    EXPECT_EQ(app->SetDevNames(&handle), &handle);
    app->UpdatePrinterSelection(TRUE);
    EXPECT_EQ(calls, (std::vector<std::string>{"devNames 1", "printerSelection 1"}));
}

tagMHPRINTERCHANGED printerSeen;
HHOSAHOOK printerHook = nullptr;
LRESULT CALLBACK onPrinterChanged(LPARAM record) {
    printerSeen = *reinterpret_cast<const tagMHPRINTERCHANGED*>(record);
    // Written to the same log as the printer queries, so that the event's place after them can be
    // checked.
    HostFixture::calls.push_back("event 14030");
    // Passes the event on, so that the handling behind this hook still runs.
    return menuCallNextHook(printerHook, record);
}

TEST_F(Forwarders, APrinterChangeReachesTheRegisteredWindows) {
    // Two different values, so that a mix-up of the two printers would show in the record.
    printerAnswers[1] = 0x1111;
    printerAnswers[2] = 0x2222;
    printerHook = menuSetHook(MH_PRINTERCHANGED, &onPrinterChanged);
    ASSERT_EQ(UINT(CZylApp::m_nPrinterChangedMsg), ::RegisterWindowMessage("ZylPrinterChanged"));
    MessageLog first, second;
    CZylApp* app = mainGetZylApp();
    // Added in the reverse of the order they were created in, so the order check below cannot be
    // met by order of creation.
    app->m_listPrinterNotify.AddTail(second.window());
    app->m_listPrinterNotify.AddTail(first.window());
    app->NotifyPrinterChanged(TRUE);
    EXPECT_EQ(calls, (std::vector<std::string>{"printerSelection 0", "printerQuery 1", "printerQuery 2",
                                               "event 14030"}));
    EXPECT_EQ(printerSeen.dwPrinter1, 0x1111u);
    EXPECT_EQ(printerSeen.dwPrinter2, 0x2222u);
    EXPECT_EQ(printerSeen.reserved[0], 0u);
    EXPECT_EQ(printerSeen.reserved[1], 0u);
    const UINT message = UINT(CZylApp::m_nPrinterChangedMsg);
    EXPECT_EQ(second.messages(message), (std::vector<std::pair<WPARAM, LPARAM>>{{0, 0}}));
    EXPECT_EQ(first.messages(message), (std::vector<std::pair<WPARAM, LPARAM>>{{0, 0}}));
    EXPECT_LT(second.order(message), first.order(message)) << "in list order";
    calls.clear();
    // With FALSE the printer selection is left out, while the queries and the event stay the same.
    app->NotifyPrinterChanged(FALSE);
    EXPECT_EQ(calls, (std::vector<std::string>{"printerQuery 1", "printerQuery 2", "event 14030"}));
    // The log windows end with this test, and the application object's list must not keep them.
    app->m_listPrinterNotify.RemoveAll();
}

TEST_F(Forwarders, VersionChecksPassThroughUnchanged) {
    DWORD version = 300;
    char text[] = "res";
    // The three calls answer 11, 12 and 13, so a call that reached the wrong function would show
    // in its result as well as in the log.
    EXPECT_EQ(mainCheckDllVersion("zylgal.dll", &version, nullptr, text, 99), 11);
    EXPECT_EQ(mainDisableDllVersionCheck(1), 12);
    EXPECT_EQ(mainCheckVersionNumber(1, 2, 3, 4, 5, 6, 7), 13);
    EXPECT_EQ(calls, (std::vector<std::string>{"checkDllVersion zylgal.dll 300 res 99", "disableDllVersionCheck 1",
                                               "checkVersionNumber 1,2,3,4,5,6,7"}));
}

TEST_F(Forwarders, AfterTheEndTheEntryPointsDoNothing) {
    // Copied before the end, so the old pointers can still be called whatever stop() does to the
    // host's words.
    const tagMAININIT words = host->m_words;
    stop();
    auto route = reinterpret_cast<MAINONCMDMSGPROC>(words.words[MAININIT_ONCMDMSG]);
    // The same command is handled while the core runs, so FALSE here comes from the end.
    EXPECT_FALSE(route(0xE100, CN_COMMAND, nullptr, nullptr));
    EXPECT_FALSE(reinterpret_cast<MAINONIDLEPROC>(words.words[MAININIT_ONIDLE])(0));
    MSG msg{};
    EXPECT_FALSE(reinterpret_cast<MAINPRETRANSLATEMESSAGEPROC>(words.words[MAININIT_PRETRANSLATEMESSAGE])(&msg));
    EXPECT_EQ(reinterpret_cast<MAINOPENDOCUMENTFILEPROC>(words.words[MAININIT_OPENDOCUMENTFILE])("x.txt"), nullptr);
    EXPECT_TRUE(calls.empty());
}

// ---- document templates -----------------------------------------------------

class TemplateDoc : public CDocument {
    DECLARE_DYNCREATE(TemplateDoc)
};
IMPLEMENT_DYNCREATE(TemplateDoc, CDocument)

class TemplateView : public CView {
    DECLARE_DYNCREATE(TemplateView)
    void OnDraw(CDC*) override {}
};
IMPLEMENT_DYNCREATE(TemplateView, CView)

// Counts its deletions.
class CountedTemplate : public CMultiDocTemplate {
public:
    explicit CountedTemplate(int* deleted)
        : CMultiDocTemplate(1, RUNTIME_CLASS(TemplateDoc), RUNTIME_CLASS(CMDIChildWnd), RUNTIME_CLASS(TemplateView)),
          m_deleted(deleted) {}
    // Counts through a pointer, because the object itself can no longer be asked once it is
    // deleted.
    ~CountedTemplate() override { ++*m_deleted; }
    int* m_deleted;
};

TEST_F(Forwarders, RemovingADocumentTemplate) {
    // Declared before the templates on the stack, so it still exists when their destructors count.
    int deleted = 0;
    auto* registered = new CountedTemplate(&deleted);
    host->AddDocTemplate(registered);
    // Keeps the address as a number, since the object is deleted below and only its address is
    // compared with the list afterwards.
    const UINT_PTR registeredAt = reinterpret_cast<UINT_PTR>(registered);
    CountedTemplate stranger(&deleted);
    // Set to delete itself although it lives on the stack: removing a template that is not listed
    // must not touch it, and the count of 0 shows that.
    stranger.m_bAutoDelete = TRUE;
    EXPECT_FALSE(mainGetZylApp()->RemoveDocTemplate(&stranger));
    EXPECT_EQ(deleted, 0);
    EXPECT_TRUE(mainGetZylApp()->RemoveDocTemplate(registered));
    EXPECT_EQ(deleted, 1) << "it deletes itself";
    for (POSITION pos = host->GetFirstDocTemplatePosition(); pos;)
        EXPECT_NE(reinterpret_cast<UINT_PTR>(host->GetNextDocTemplate(pos)), registeredAt) << "still listed";
    EXPECT_FALSE(mainGetZylApp()->RemoveDocTemplate(nullptr));

    // A template that does not delete itself stays with its owner.
    CountedTemplate owned(&deleted);
    owned.m_bAutoDelete = FALSE;
    host->AddDocTemplate(&owned);
    EXPECT_TRUE(mainGetZylApp()->RemoveDocTemplate(&owned));
    // Still 1: the template was taken off the list, but its destructor has not run.
    EXPECT_EQ(deleted, 1);
    stranger.m_bAutoDelete = FALSE;
}

}  // namespace
