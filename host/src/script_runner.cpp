/*
 * Runs the parsed commands one after another against the live application and then makes it quit.
 * Run loops over RunNext, which calls the verb's run function; when that opens a modal dialog, the
 * answers object calls back into DriveDialog, which calls RunNext again for the lines meant for
 * the dialog. Both levels advance the same next_ and stop at the same failed_, so a nested line is
 * run once and a nested failure ends the outer loop too. Verbs report failures through Fail and
 * let the application catch up through Settle.
 */
#include "script_runner.h"

#include "afx/document.h"
#include "script_verbs.h"

namespace host {
namespace fs = std::filesystem;

namespace {

// The LPARAM must be the address of exactly this vector type, as Documents passes it.
BOOL collectDocument(HWND window, DWORD subDoc, LPARAM list) {
    reinterpret_cast<std::vector<std::pair<HWND, DWORD>>*>(list)->emplace_back(window, subDoc);
    return TRUE;
}

const char* typeName(WORD type) {
    switch (type) {
        case DOCTYPE_VIEWPORT: return "viewport window";
        case DOCTYPE_TEXT: return "text";
        case DOCTYPE_SHEET: return "sheet";
        case DOCTYPE_DIAGRAM: return "diagram";
        case DOCTYPE_SPECTRUM: return "spectrum";
        case DOCTYPE_USER: return "user document";
        case DOCTYPE_STACK: return "image stack";
        case DOCTYPE_3D: return "3D frame";
        case DOCTYPE_TEMPLATE: return "document";
        case DOCTYPE_ARCHIVE: return "image database";
        case DOCTYPE_REPORT: return "report";
        default: return "window";
    }
}

// IsWindow comes first because the runner keeps handles, such as the last rendered one, that may
// since have been destroyed.
bool shownAndEnabled(HWND window) { return window && ::IsWindow(window) && ::IsWindowVisible(window) && ::IsWindowEnabled(window); }

}  // namespace

ScriptRunner::ScriptRunner(CHostApp& app, fs::path scriptFile, std::ostream& out, std::ostream& err)
    : app_(app), core_(app.Core()), scriptFile_(std::move(scriptFile)), out_(out), err_(err), answers_(out) {
    answers_.setDialogDriver([this](HWND dialog) { return DriveDialog(dialog); });
}

int ScriptRunner::Run(const std::vector<ScriptCommand>& commands) {
    // Only the address is kept, so the caller's list must outlive the run.
    commands_ = &commands;
    next_ = 0;
    // Fail returns false, so a quit during start-up sets both failed_ and its reason, and the loop
    // below is skipped.
    failed_ = !(app_.Settle() || Fail("the application quit while it started"));
    if (failed_) err_ << "orvantix: " << scriptFile_.string() << ": " << failure_ << "\n";
    while (!failed_ && next_ < commands.size()) RunNext();
    const bool ok = !failed_;
    // From here the script has no lines to give, so dialogs that come up while quitting must not
    // reach DriveDialog.
    answers_.setDialogDriver(nullptr);
    if (!app_.HasQuit()) {
        // After a failure nothing is saved: the script did not get to say so.
        if (!ok) answers_.set(IDNO);
        out_ << (ok ? "quit: end of script" : "quit: after the failure, without saving") << "\n";
        if (!Quit()) {
            err_ << "orvantix: " << failure_ << "; closing without saving\n";
            // The normal exit was refused, so the main frame is destroyed directly. If the
            // application still runs after that, a quit message is posted for the second Settle to
            // take. The exit code is 1 even when every command succeeded.
            if (CMDIFrameWnd* frame = app_.MainFrame()) frame->DestroyWindow();
            if (app_.Settle()) ::PostQuitMessage(1);
            app_.Settle();
            return 1;
        }
    }
    return ok ? 0 : 1;
}

bool ScriptRunner::RunNext() {
    // Advanced before the verb runs: if the verb opens a dialog, DriveDialog must find the
    // following line here, not this one again.
    const ScriptCommand& command = (*commands_)[next_++];
    bool ok = false;
    if (app_.HasQuit()) {
        ok = Fail("the application has quit before this command");
    } else {
        failure_.clear();
        ok = command.spec->run(*this, command);
    }
    // When a line inside a dialog has failed, it has been reported already; the command that
    // opened the dialog may then fail as well and adds no second message.
    if (!ok && !failed_) {
        failed_ = true;
        err_ << "orvantix: " << scriptFile_.string() << ":" << command.line << ": " << command.text << ": " << failure_
             << "\n";
    }
    return ok;
}

int ScriptRunner::DriveDialog(HWND dialog) {
    dialogs_.push_back(dialog);
    // An ended dialog is hidden at once and destroyed when its loop returns.
    while (!failed_ && next_ < commands_->size() && (*commands_)[next_].spec->inDialog && ::IsWindow(dialog) &&
           ::IsWindowVisible(dialog))
        RunNext();
    dialogs_.pop_back();
    if (!::IsWindow(dialog) || !::IsWindowVisible(dialog)) return 0;
    // A failure inside the dialog: the script stops, the dialog is cancelled.
    if (failed_) return IDCANCEL;
    // Reached when the next verb does not belong in a dialog or the script has no more lines,
    // while the dialog is still open.
    return answers_.defaultButton(dialog);
}

bool ScriptRunner::Settle() {
    // A dialog of the window system (not the framework's) handles its keys
    // only in its own loop, which waits for us: the same here.
    HWND dialog = dialogs_.empty() ? nullptr : dialogs_.back();
    // No permanent framework object for the handle means the dialog belongs to the window system.
    if (dialog && !CWnd::FromHandlePermanent(dialog)) {
        MSG msg;
        for (int round = 0; round < 10000 && ::IsWindow(dialog) && ::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++round) {
            if (msg.message == WM_QUIT) {
                ::PostQuitMessage(int(msg.wParam));
                // Taking WM_QUIT removed it from the queue, so it is posted again for the
                // application's own loop to see.
                break;
            }
            // IsDialogMessage dispatches what it handles, such as Tab and Enter, so only the
            // messages it refuses are dispatched here.
            if (!::IsDialogMessage(dialog, &msg)) {
                ::TranslateMessage(&msg);
                ::DispatchMessage(&msg);
            }
        }
    }
    return app_.Settle();
}

bool ScriptRunner::DeliverInput() {
    for (int round = 0; round < 1000 && winInputQueued(); ++round)
        if (!Settle()) return Fail("the application quit");
    if (winInputQueued()) return Fail("the application does not take its input");
    // The last input may have queued further messages; they are handled before the verb goes on.
    return Settle() || Fail("the application quit");
}

bool ScriptRunner::Fail(const std::string& reason) {
    failure_ = reason;
    return false;
}

fs::path ScriptRunner::Resolve(const std::string& path) const {
    const fs::path given(path);
    // With the script at /work/tests/a.txt, "img/x.tif" becomes /work/tests/img/x.tif, whatever
    // folder the program was started in.
    return given.is_absolute() ? given : fs::absolute(scriptFile_).parent_path() / given;
}

std::vector<std::pair<HWND, DWORD>> ScriptRunner::Documents(bool subDocs) const {
    std::vector<std::pair<HWND, DWORD>> list;
    core_.docEnum(&collectDocument, reinterpret_cast<LPARAM>(&list), DOCTYPE_ANY, subDocs ? DOCENUM_SUBDOCS : 0);
    return list;
}

bool ScriptRunner::ActiveDocument(HWND& window, DWORD& subDoc) {
    // Gives the caller a defined part number even when the core does not set one.
    subDoc = 0;
    window = core_.docGetActive(&subDoc);
    return window || Fail("there is no active document");
}

std::string ScriptRunner::PathName(HWND window, DWORD subDoc) const {
    char path[MAX_PATH] = "";
    if (core_.docGetPathName(window, path, sizeof path, subDoc)) return path;
    CDocument* document = FrameDocument(window);
    return document ? document->GetPathName().GetString() : "";
}

std::string ScriptRunner::Describe(HWND window, DWORD subDoc) const {
    char title[520] = "";
    core_.docGetTitle(window, title, sizeof title, subDoc);
    const WORD type = core_.docGetType(window);
    std::string text = "\"" + std::string(title) + "\" (type " + std::to_string(type) + ", " + typeName(type);
    // Part 0 stands for the window as a whole and is left out of the text.
    if (subDoc) text += ", part " + std::to_string(subDoc);
    text += ")";
    const std::string path = PathName(window, subDoc);
    if (!path.empty()) text += " " + path;
    return text;
}

CDocument* ScriptRunner::FrameDocument(HWND window) {
    CWnd* wnd = CWnd::FromHandlePermanent(window);
    // The class test has to precede the cast, since a document window need not be a frame.
    return wnd && wnd->IsKindOf(RUNTIME_CLASS(CFrameWnd)) ? static_cast<CFrameWnd*>(wnd)->GetActiveDocument() : nullptr;
}

HWND ScriptRunner::InputWindow() const {
    // Searched from the innermost outwards; a dialog that is hidden or disabled, for instance by
    // one nested in it, is passed over.
    for (auto dialog = dialogs_.rbegin(); dialog != dialogs_.rend(); ++dialog)
        if (shownAndEnabled(*dialog)) return *dialog;
    if (shownAndEnabled(rendered_)) return rendered_;
    if (HWND active = ::GetActiveWindow(); shownAndEnabled(active)) return active;
    CMDIFrameWnd* frame = app_.MainFrame();
    return frame ? frame->m_hWnd : nullptr;
}

bool ScriptRunner::Quit() {
    CMDIFrameWnd* frame = app_.MainFrame();
    if (frame) frame->SendMessage(WM_COMMAND, ID_APP_EXIT);
    // Settle returning true means the application still runs, so here it is the failure case.
    if (app_.Settle()) return Fail("the application did not quit (a document stayed open)");
    return true;
}

}  // namespace host
