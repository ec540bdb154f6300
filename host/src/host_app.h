#pragma once
// The host program's application object. It owns the message loop and the
// plug-in host interface; its framework services go to the application
// core through the entry points the core wrote into the start record.
#include <string>
#include <vector>

#include "afx/mdi.h"
#include "command_line.h"
#include "core_library.h"
#include "modules.h"
#include "script.h"

namespace host {

class CHostApp : public CWinApp {
public:
    // With a script, the script's commands run once the application started.
    CHostApp(CommandLine commandLine, std::vector<ScriptCommand> script);

    // Start: host events, the core, the modules, registration, mainInit,
    // the menu bar and short-cut keys, the documents of the command line.
    BOOL InitInstance() override;
    // The message loop; with a script, the script first.
    int Run() override;
    // End: the shut-down events, mainExit, settings saved.
    int ExitInstance() override;

    // ---- routed to the core ------------------------------------------------
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL OnIdle(LONG count) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void WinHelp(DWORD_PTR data, UINT command) override;
    CDocument* OpenDocumentFile(LPCSTR path) override;
    void AddToRecentFileList(LPCSTR path) override;
    BOOL SaveAllModified() override;
    BOOL OnDDECommand(LPSTR command) override;
    LRESULT ProcessWndProcException(CException* e, const MSG* msg) override;
    void DoWaitCursor(int code) override;

    // The windows of the running program once the main frame exists: the
    // image manager, the modules' templates and windows, the diagrams, the
    // viewport window, the menu bar and the tool bars. Runs once, before the
    // core shows the main window and restores the start-up workspace.
    void StartWindows();
    // The base library's configuration rebuild (appReloadConfig): every
    // module hands its record again and the menu bar and short-cut keys are
    // made anew from what the modules offer now.
    BOOL ReloadConfiguration();

    // The main frame; null before the core made it or after it closed.
    CMDIFrameWnd* MainFrame() const;
    const CoreLibrary& Core() const { return m_core; }
    // Runs what waits in the queue and the idle work; false once the
    // application quit.
    bool Settle();
    bool HasQuit() const { return m_quit; }
    // The code the program ends with.
    void SetExitCode(int code) { m_exitCode = code; }

    // ---- the standard framework commands (word 0) ---------------------------
    // Every kind of file the workbench opens, in one dialog.
    afx_msg void OnFileOpen();
    afx_msg void OnFilePrintSetup();
    afx_msg void OnHelpFinder();
    afx_msg void OnHelpIndex();
    afx_msg void OnHelpUsing();
    afx_msg void OnHelp();
    afx_msg void OnContextHelp();
    // ---- documents of the diagram library and the Options sheet --------------
    // Prints the active diagram, or the active window that prints itself
    // (window_printing.h).
    afx_msg void OnFilePrint();
    afx_msg void OnUpdateFilePrint(CCmdUI* cmdUI);
    afx_msg void OnEditCopy();
    afx_msg void OnUpdateEditCopy(CCmdUI* cmdUI);
    afx_msg void OnEditPaste();
    afx_msg void OnUpdateEditPaste(CCmdUI* cmdUI);
    afx_msg void OnDiagramProperties();
    afx_msg void OnDiagramArrange();
    afx_msg void OnUpdateDiagramCommand(CCmdUI* cmdUI);
    afx_msg void OnToolsOptions();

    DECLARE_MESSAGE_MAP()

private:
    template <class Proc>
    Proc Word(MainInitWord word) const {
        return reinterpret_cast<Proc>(m_words.words[word]);
    }
    bool StartCore();
    void InstallMenuBar();
    void OpenCommandLineFiles();
    int RunScript();
    // Tells the user about a problem (standard error; a message box too
    // when someone can see it).
    void Tell(const std::string& text);

    CommandLine m_commandLine;
    std::vector<ScriptCommand> m_script;
    std::string m_cmdLineText;  // behind m_lpCmdLine
    std::string m_helpFile;     // behind m_pszHelpFilePath
    tagMAININIT m_words{};
    CoreLibrary m_core;
    std::vector<Module> m_modules;
    bool m_started = false;   // mainInit was called
    bool m_windowsStarted = false;
    bool m_quit = false;      // WM_QUIT was taken off the queue
    int m_exitCode = 0;
};

}  // namespace host
