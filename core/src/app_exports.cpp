// The exports through which the host starts and ends the core, and the
// entry points the core hands the host in the start record. Every entry
// point reaches the one application object; after mainExit they do nothing.
#include <new>

#include <zylutil/messages.h>

#include "app_internal.h"
#include "zylmain/app.h"

namespace {

// Holds the core's single application object and bridges calls in both directions between host and
// core. mainInit creates the object, whose InitInstance calls takeHostVersionChecks and
// writeCoreEntryPoints on the start record. From then on the host calls the mainHost functions,
// which forward to theApp, and the core reaches the host's version checks through the pointers
// kept here. mainExit must come before another mainInit can succeed.
CZylApp* theApp = nullptr;

MAINCHECKDLLVERSIONPROC hostCheckDllVersion = nullptr;
MAINDISABLEDLLVERSIONCHECKPROC hostDisableDllVersionCheck = nullptr;
MAINCHECKVERSIONNUMBERPROC hostCheckVersionNumber = nullptr;

// Makes the core's classes and resources known to the framework, once.
void joinFrameworkChain() {
    AFX_EXTENSION_MODULE& module = zylmain::coreExtensionModule();
    // An entry can outlast the application object, so a second start after mainExit finds the
    // module here and adds no duplicate.
    for (CDynLinkLibrary* link = AfxGetFirstDynLinkLibrary(); link; link = link->m_pNextDLL)
        if (link->m_hModule == module.hModule) return;
    new (std::nothrow) CDynLinkLibrary(module);  // the chain owns it; a failure is passed over
}

BOOL mainHostOnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) {
    return theApp ? theApp->OnCmdMsg(id, code, extra, handlerInfo) : FALSE;
}
BOOL mainHostOnIdle(LONG count) { return theApp ? theApp->OnIdle(count) : FALSE; }
BOOL mainHostPreTranslateMessage(MSG* message) { return theApp ? theApp->PreTranslateMessage(message) : FALSE; }
void mainHostWinHelp(DWORD_PTR data, UINT command) {
    if (theApp) theApp->WinHelp(data, command);
}
CDocument* mainHostOpenDocumentFile(const char* path) { return theApp ? theApp->OpenDocumentFile(path) : nullptr; }
void mainHostAddToRecentFileList(const char* path) {
    if (theApp) theApp->AddToRecentFileList(path);
}
// The fallback is TRUE, unlike its neighbours: with no application object there is nothing to
// save, and FALSE would read as a refusal.
BOOL mainHostSaveAllModified() { return theApp ? theApp->SaveAllModified() : TRUE; }
BOOL mainHostOnDDECommand(char* command) { return theApp ? theApp->OnDDECommand(command) : FALSE; }
LRESULT mainHostProcessWndProcException(CException* exception, const MSG* message) {
    return theApp ? theApp->ProcessWndProcException(exception, message) : 0;
}
void mainHostDoWaitCursor(int code) {
    if (theApp) theApp->DoWaitCursor(code);
}

// The start record holds plain integers, so a function pointer loses its type here; the host has
// to cast each word back to the exact signature before calling it.
template <class Proc>
UINT_PTR word(Proc proc) {
    return reinterpret_cast<UINT_PTR>(proc);
}

}  // namespace

namespace zylmain {

void takeHostVersionChecks(const tagMAININIT& words) {
    // mainExit does not clear these pointers; the next start replaces them. A zero word becomes
    // null, which the wrappers below answer with 0.
    hostCheckDllVersion = reinterpret_cast<MAINCHECKDLLVERSIONPROC>(words.words[MAININIT_CHECKDLLVERSION]);
    hostDisableDllVersionCheck =
        reinterpret_cast<MAINDISABLEDLLVERSIONCHECKPROC>(words.words[MAININIT_DISABLEDLLVERSIONCHECK]);
    hostCheckVersionNumber = reinterpret_cast<MAINCHECKVERSIONNUMBERPROC>(words.words[MAININIT_CHECKVERSIONNUMBER]);
}

void writeCoreEntryPoints(tagMAININIT& words) {
    words.words[MAININIT_UTLWARNING] = word(&utlWarning);
    words.words[MAININIT_LOCGETORVLANG] = word(&locGetOrvLang);
    words.words[MAININIT_ONCMDMSG] = word(&mainHostOnCmdMsg);
    words.words[MAININIT_ONIDLE] = word(&mainHostOnIdle);
    words.words[MAININIT_PRETRANSLATEMESSAGE] = word(&mainHostPreTranslateMessage);
    words.words[MAININIT_WINHELP] = word(&mainHostWinHelp);
    words.words[MAININIT_OPENDOCUMENTFILE] = word(&mainHostOpenDocumentFile);
    words.words[MAININIT_ADDTORECENTFILELIST] = word(&mainHostAddToRecentFileList);
    words.words[MAININIT_SAVEALLMODIFIED] = word(&mainHostSaveAllModified);
    words.words[MAININIT_ONDDECOMMAND] = word(&mainHostOnDDECommand);
    words.words[MAININIT_PROCESSWNDPROCEXCEPTION] = word(&mainHostProcessWndProcException);
    words.words[MAININIT_DOWAITCURSOR] = word(&mainHostDoWaitCursor);
}

}  // namespace zylmain

BOOL mainInit(tagMAININIT* words) {
    // One application object at a time: a second start before mainExit
    // would define every event twice.
    if (theApp || !words) return FALSE;
    joinFrameworkChain();
    theApp = new (std::nothrow) CZylApp;
    if (!theApp) return FALSE;
    // FALSE from here leaves theApp set: the host still has to call mainExit to take down the
    // partial start, and until then another mainInit is refused.
    return theApp->InitInstance(words);
}

int mainExit() {
    if (!theApp) return 0;
    // Runs while theApp is still set, so event handlers called during the shut-down can still get
    // the object from mainGetZylApp.
    const int result = theApp->ExitInstance();
    CZylApp* app = theApp;
    // Cleared before the delete, so an entry point called from the destructor finds null instead
    // of a half-destroyed object.
    theApp = nullptr;
    delete app;
    return result;
}

CZylApp* mainGetZylApp() { return theApp; }

int mainCheckDllVersion(const char* name, DWORD* version, HINSTANCE instance, char* text, unsigned int size) {
    return hostCheckDllVersion ? hostCheckDllVersion(name, version, instance, text, size) : 0;
}

int mainDisableDllVersionCheck(DWORD disable) {
    return hostDisableDllVersionCheck ? hostDisableDllVersionCheck(disable) : 0;
}

int mainCheckVersionNumber(DWORD a, DWORD b, DWORD c, DWORD d, DWORD e, DWORD f, DWORD g) {
    return hostCheckVersionNumber ? hostCheckVersionNumber(a, b, c, d, e, f, g) : 0;
}
