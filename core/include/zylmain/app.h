#pragma once
// The application object of the core and the start record through which
// the host program and the core exchange their entry points.
#include <afx/docmanager.h>
#include <afx/winapp.h>

class CException;
class CDocTemplate;

// ---- the start record ----------------------------------------------------------
// 19 words. The host fills words 0 to 6 with its callbacks before mainInit;
// the core writes its entry points into words 7 to 18 during mainInit.
// Words hold addresses, so they are pointer-sized.
enum MainInitWord {
    MAININIT_FRAMEWORKCOMMAND = 0,  // host: runs a standard framework command
    MAININIT_DEVNAMES = 1,          // host: device names
    MAININIT_PRINTERQUERY = 2,      // host: printer query
    MAININIT_PRINTERSELECTION = 3,  // host: printer selection
    MAININIT_CHECKDLLVERSION = 4,   // host: resource-library version check
    MAININIT_DISABLEDLLVERSIONCHECK = 5,
    MAININIT_CHECKVERSIONNUMBER = 6,
    MAININIT_ONCMDMSG = 7,  // core: mainHostOnCmdMsg
    MAININIT_ONIDLE = 8,
    MAININIT_PRETRANSLATEMESSAGE = 9,
    MAININIT_WINHELP = 10,
    MAININIT_OPENDOCUMENTFILE = 11,
    MAININIT_ADDTORECENTFILELIST = 12,
    MAININIT_SAVEALLMODIFIED = 13,
    MAININIT_ONDDECOMMAND = 14,
    MAININIT_PROCESSWNDPROCEXCEPTION = 15,
    MAININIT_UTLWARNING = 16,      // core: the utility library's utlWarning
    MAININIT_LOCGETORVLANG = 17,   // core: the utility library's locGetOrvLang
    MAININIT_DOWAITCURSOR = 18,
    MAININIT_WORDS = 19
};

struct tagMAININIT {
    UINT_PTR words[MAININIT_WORDS];
};

// The host's callbacks (words 0 to 6).
typedef DWORD (*MAINFRAMEWORKCOMMANDPROC)(DWORD commandId);
typedef void* (*MAINDEVNAMESPROC)(int code, void* devNames);
typedef DWORD (*MAINPRINTERQUERYPROC)(DWORD selector);
typedef void (*MAINPRINTERSELECTIONPROC)(BOOL update);
typedef int (*MAINCHECKDLLVERSIONPROC)(const char* name, DWORD* version, HINSTANCE instance, char* text,
                                       unsigned int size);
typedef int (*MAINDISABLEDLLVERSIONCHECKPROC)(DWORD disable);
typedef int (*MAINCHECKVERSIONNUMBERPROC)(DWORD, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD);

// The core's entry points (words 7 to 15 and 18).
typedef BOOL (*MAINONCMDMSGPROC)(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo);
typedef BOOL (*MAINONIDLEPROC)(LONG count);
typedef BOOL (*MAINPRETRANSLATEMESSAGEPROC)(MSG* message);
typedef void (*MAINWINHELPPROC)(DWORD_PTR data, UINT command);
typedef CDocument* (*MAINOPENDOCUMENTFILEPROC)(const char* path);
typedef void (*MAINADDTORECENTFILELISTPROC)(const char* path);
typedef BOOL (*MAINSAVEALLMODIFIEDPROC)();
typedef BOOL (*MAINONDDECOMMANDPROC)(char* command);
typedef LRESULT (*MAINPROCESSWNDPROCEXCEPTIONPROC)(CException* exception, const MSG* message);
typedef void (*MAINDOWAITCURSORPROC)(int code);

// ---- host hook events the core defines ---------------------------------------
#define MH_SHOWMAINWINDOW 14007
#define MH_APPSTARTED 14008
#define MH_SETDOCKSTATE 14010
#define MH_SHOWCONTROLBAR 14011
#define MH_MFCCOMMAND 14012
#define MH_HELP 14013
#define MH_PRINTERCHANGED 14030
#define MH_PRETRANSLATEMESSAGE 14032
#define MH_TOPMOST 14044
#define MH_WORKSPACE 14047
#define MH_BARSTATE 14051
#define MH_MDIBARSTATE 14052

// The record of MH_HELP (268 bytes: no addresses in it).
struct tagMHHELP {
    DWORD dwData;
    DWORD nCommand;
    char szHelpFile[260];
};

// The record of MH_PRINTERCHANGED.
struct tagMHPRINTERCHANGED {
    DWORD dwPrinter1;
    DWORD dwPrinter2;
    DWORD reserved[2];
};

// ---- the application object ---------------------------------------------------
// Bound to the host's CWinApp; every other library reaches it through
// mainGetZylApp. It has no run-time class of its own.
class CZylApp : public CCmdTarget {
public:
    CZylApp();
    ~CZylApp() override;

    // The host's application object; other libraries read the main window
    // through it.
    CWinApp* m_pHostApp = nullptr;
    // Windows that receive m_nPrinterChangedMsg when the printer changes.
    CPtrList m_listPrinterNotify{10};

    MAINFRAMEWORKCOMMANDPROC m_pfnFrameworkCommand = nullptr;
    MAINDEVNAMESPROC m_pfnDevNames = nullptr;
    MAINPRINTERQUERYPROC m_pfnPrinterQuery = nullptr;
    MAINPRINTERSELECTIONPROC m_pfnPrinterSelection = nullptr;

    // The registered window message "ZylPrinterChanged".
    static int m_nPrinterChangedMsg;

    BOOL InitInstance(void* words);
    int ExitInstance();

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL OnIdle(LONG count);
    BOOL PreTranslateMessage(MSG* message);
    void WinHelp(DWORD_PTR data, UINT command);
    CDocument* OpenDocumentFile(LPCSTR path);
    void AddToRecentFileList(LPCSTR path);
    BOOL SaveAllModified();
    BOOL OnDDECommand(LPSTR command);
    void DoWaitCursor(int code);
    LRESULT ProcessWndProcException(CException* exception, const MSG* message);

    // Unregisters a module's template; deletes it when it deletes itself.
    // FALSE when it is not registered.
    BOOL RemoveDocTemplate(CDocTemplate* docTemplate);

    void* SetDevNames(void* devNames);
    void UpdatePrinterSelection(BOOL update);
    void NotifyPrinterChanged(BOOL update);

    afx_msg void OnFrameworkCommand(UINT id);
    afx_msg void OnDefaultHelp();
    afx_msg void OnUpdateContextHelp(CCmdUI* cmdUI);

    DECLARE_MESSAGE_MAP()
};

// The document manager the core installs in the host application.
class CZylDocManager : public CDocManager {
    DECLARE_DYNCREATE(CZylDocManager)
public:
    CZylDocManager() = default;
};

extern "C" {

// Start-up: creates the application object and runs its InitInstance.
BOOL mainInit(tagMAININIT* words);
// Shut-down: ExitInstance and deletion of the application object; 0
// without one.
int mainExit();
// The application object; null before mainInit.
CZylApp* mainGetZylApp();

// Passed unchanged to the host's words 4, 5 and 6.
int mainCheckDllVersion(const char* name, DWORD* version, HINSTANCE instance, char* text, unsigned int size);
int mainDisableDllVersionCheck(DWORD disable);
int mainCheckVersionNumber(DWORD a, DWORD b, DWORD c, DWORD d, DWORD e, DWORD f, DWORD g);

}  // extern "C"
