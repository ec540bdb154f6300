#include "script_runner.h"

#include <sstream>
#include <string>

#include "afx/document.h"
#include "hosa/commands.h"
#include "host_bars.h"

namespace host {
namespace fs = std::filesystem;

namespace {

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

std::string withoutMnemonics(std::string text) {
    for (size_t at = 0; (at = text.find('&', at)) != std::string::npos;) text.erase(at, 1);
    return text;
}

std::string menuBarText(HMENU bar) {
    std::string text;
    for (int i = 0; bar && i < GetMenuItemCount(bar); ++i) {
        char item[128] = "";
        GetMenuString(bar, UINT(i), item, sizeof item, MF_BYPOSITION);
        text += (i ? " | " : "") + withoutMnemonics(item);
    }
    return text;
}

// The framework document of a document window that the core's functions do
// not name a path for (a window without sub-documents); null when none.
CDocument* frameDocument(HWND window) {
    CWnd* wnd = CWnd::FromHandlePermanent(window);
    return wnd && wnd->IsKindOf(RUNTIME_CLASS(CFrameWnd)) ? static_cast<CFrameWnd*>(wnd)->GetActiveDocument() : nullptr;
}

BOOL collectDocument(HWND window, DWORD subDoc, LPARAM list) {
    reinterpret_cast<std::vector<std::pair<HWND, DWORD>>*>(list)->emplace_back(window, subDoc);
    return TRUE;
}

}  // namespace

ScriptRunner::ScriptRunner(CHostApp& app, fs::path scriptFile, std::ostream& out, std::ostream& err)
    : app_(app), core_(app.Core()), scriptFile_(std::move(scriptFile)), out_(out), err_(err), answers_(out) {}

int ScriptRunner::Run(const std::vector<ScriptCommand>& commands) {
    bool ok = app_.Settle() || Fail("the application quit while it started");
    for (const ScriptCommand& command : commands) {
        if (!ok) break;
        if (app_.HasQuit()) {
            ok = Fail("the application has quit before this command");
        } else {
            ok = Execute(command);
        }
        if (!ok)
            err_ << "orvantix: " << scriptFile_.string() << ":" << command.line << ": " << command.text << ": "
                 << failure_ << "\n";
    }
    if (!app_.HasQuit()) {
        // After a failure nothing is saved: the script did not get to say so.
        if (!ok) answers_.set(IDNO);
        out_ << (ok ? "quit: end of script" : "quit: after the failure, without saving") << "\n";
        if (!Quit()) {
            err_ << "orvantix: " << failure_ << "; closing without saving\n";
            ok = false;
            if (CMDIFrameWnd* frame = app_.MainFrame()) frame->DestroyWindow();
            if (app_.Settle()) ::PostQuitMessage(1);
            app_.Settle();
        }
    }
    return ok ? 0 : 1;
}

bool ScriptRunner::Execute(const ScriptCommand& command) {
    switch (command.verb) {
        case ScriptVerb::Open: return Open(command);
        case ScriptVerb::Command: return Command(command);
        case ScriptVerb::List: return List();
        case ScriptVerb::Activate: return Activate(command);
        case ScriptVerb::Save: return Save(command);
        case ScriptVerb::Close: return Close();
        case ScriptVerb::CloseAll: return CloseAll();
        case ScriptVerb::Render: return Render(command);
        case ScriptVerb::Bars: return Bars();
        case ScriptVerb::Answer:
            answers_.set(answerFromWord(command.argument));
            out_ << command.text << ": the next message boxes are answered " << command.argument << "\n";
            return true;
        case ScriptVerb::Quit:
            if (!Quit()) return false;
            out_ << "quit: the application quit\n";
            return true;
    }
    return Fail("unknown command");
}

bool ScriptRunner::Fail(const std::string& reason) {
    failure_ = reason;
    return false;
}

fs::path ScriptRunner::Resolve(const std::string& path) const {
    const fs::path given(path);
    return given.is_absolute() ? given : fs::absolute(scriptFile_).parent_path() / given;
}

std::vector<std::pair<HWND, DWORD>> ScriptRunner::Documents(bool subDocs) const {
    std::vector<std::pair<HWND, DWORD>> list;
    core_.docEnum(&collectDocument, reinterpret_cast<LPARAM>(&list), DOCTYPE_ANY, subDocs ? DOCENUM_SUBDOCS : 0);
    return list;
}

bool ScriptRunner::ActiveDocument(HWND& window, DWORD& subDoc) {
    subDoc = 0;
    window = core_.docGetActive(&subDoc);
    return window || Fail("there is no active document");
}

std::string ScriptRunner::PathName(HWND window, DWORD subDoc) const {
    char path[MAX_PATH] = "";
    if (core_.docGetPathName(window, path, sizeof path, subDoc)) return path;
    CDocument* document = frameDocument(window);
    return document ? document->GetPathName().GetString() : "";
}

std::string ScriptRunner::Describe(HWND window, DWORD subDoc) const {
    char title[520] = "";
    core_.docGetTitle(window, title, sizeof title, subDoc);
    const WORD type = core_.docGetType(window);
    std::ostringstream text;
    text << '"' << title << "\" (type " << type << ", " << typeName(type);
    if (subDoc) text << ", part " << subDoc;
    text << ")";
    const std::string path = PathName(window, subDoc);
    if (!path.empty()) text << " " << path;
    return text.str();
}

bool ScriptRunner::Open(const ScriptCommand& command) {
    const fs::path path = Resolve(command.argument);
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return Fail("no such file: " + path.string());
    CDocument* document = app_.OpenDocumentFile(path.c_str());
    if (!app_.Settle()) return Fail("the application quit");
    if (!document) return Fail("cannot open " + path.string());
    HWND window = nullptr;
    DWORD subDoc = 0;
    if (!ActiveDocument(window, subDoc)) return false;
    out_ << command.text << ": opened " << Describe(window, subDoc) << "\n";
    return true;
}

bool ScriptRunner::Command(const ScriptCommand& command) {
    CMDIFrameWnd* frame = app_.MainFrame();
    if (!frame) return Fail("there is no main window");
    const UINT id = command.id;
    tagHOSAFUNC row{};
    const bool registered = HOSAGetFuncInfo(id, &row);
    if (!registered) {
        // A framework command: only when someone handles it and it is enabled.
        CTestCmdUI state;
        state.m_nID = id;
        frame->OnCmdMsg(id, int(CN_UPDATE_COMMAND_UI), &state, nullptr);
        if (!state.m_bEnabled) return Fail("command " + std::to_string(id) + " is disabled");
        AFX_CMDHANDLERINFO info{nullptr};
        if (!frame->OnCmdMsg(id, CN_COMMAND, nullptr, &info))
            return Fail("no window or module handles command " + std::to_string(id));
    }
    tagHOSASENDCMD record{};
    record.nSize = sizeof record;
    record.nID = id;
    record.hOwner = frame->m_hWnd;
    const LRESULT result = HOSASendCommand(&record);
    app_.Settle();
    if (result == 0) return Fail("command " + std::to_string(id) + " was not carried out");
    out_ << command.text << ": carried out (result " << result << ")\n";
    return true;
}

bool ScriptRunner::List() {
    const auto documents = Documents();
    out_ << "list: " << documents.size() << (documents.size() == 1 ? " document" : " documents") << "\n";
    for (const auto& [window, subDoc] : documents) out_ << "  " << Describe(window, subDoc) << "\n";
    return true;
}

bool ScriptRunner::Activate(const ScriptCommand& command) {
    DWORD subDoc = 0;
    HWND window = core_.docActivate(command.argument.c_str(), DOCTYPE_ANY, &subDoc);
    if (!window) return Fail("no document title contains \"" + command.argument + "\"");
    app_.Settle();
    out_ << command.text << ": activated " << Describe(window, subDoc) << "\n";
    return true;
}

bool ScriptRunner::Save(const ScriptCommand& command) {
    HWND window = nullptr;
    DWORD subDoc = 0;
    if (!ActiveDocument(window, subDoc)) return false;
    DWORD result = 0;
    if (command.argument.empty()) {
        // Without a file the save would ask for one, and nobody can answer.
        if (PathName(window, subDoc).empty()) return Fail("the document has no file yet: give save a PATH");
        result = core_.docSave(window, FALSE, subDoc);
    } else {
        const fs::path path = Resolve(command.argument);
        if (core_.docSetPathName(window, path.c_str(), subDoc)) {
            result = core_.docSave(window, FALSE, subDoc);
        } else if (CDocument* document = frameDocument(window)) {
            // A window without sub-documents: its document saves under the new name.
            result = document->DoSave(path.c_str(), TRUE) ? 1 : 2;
        } else {
            return Fail("cannot save under " + path.string());
        }
    }
    app_.Settle();
    if (result == 0) return Fail("documents may not be saved");
    if (result != 1) return Fail("the document was not saved");
    out_ << command.text << ": saved " << Describe(window, subDoc) << "\n";
    return true;
}

bool ScriptRunner::Close() {
    HWND window = nullptr;
    DWORD subDoc = 0;
    if (!ActiveDocument(window, subDoc)) return false;
    const std::string described = Describe(window, subDoc);
    const DWORD result = core_.docClose(window, TRUE, 0, subDoc);
    app_.Settle();
    if (result != 1) return Fail(described + " is still open");
    out_ << "close: closed " << described << "\n";
    return true;
}

bool ScriptRunner::CloseAll() {
    const size_t before = Documents().size();
    core_.docCloseAll(DOCTYPE_ANY, DOCSAVE_VIEWPORTS | DOCSAVE_SPECTRA);
    app_.Settle();
    const size_t left = Documents().size();
    if (left) return Fail(std::to_string(left) + " of " + std::to_string(before) + " documents are still open");
    out_ << "closeall: closed " << before << (before == 1 ? " document" : " documents") << "\n";
    return true;
}

bool ScriptRunner::Render(const ScriptCommand& command) {
    CMDIFrameWnd* frame = app_.MainFrame();
    if (!frame) return Fail("there is no main window");
    app_.Settle();
    const fs::path path = Resolve(command.argument);
    std::error_code ec;
    if (!fs::is_directory(path.parent_path(), ec)) return Fail("no such folder: " + path.parent_path().string());
    if (!winRenderWindowToImage(frame->m_hWnd, path.c_str())) return Fail("cannot write " + path.string());

    // Where things are in the picture: window rectangles against the frame's.
    RECT outer{}, client{};
    frame->GetWindowRect(&outer);
    frame->GetClientRect(&client);
    POINT clientOrigin{0, 0};
    ::ClientToScreen(frame->m_hWnd, &clientOrigin);
    const int menuHeight = ::GetSystemMetrics(SM_CYMENU);
    out_ << command.text << ": main frame " << outer.right - outer.left << "x" << outer.bottom - outer.top
         << ", menu bar \"" << menuBarText(::GetMenu(frame->m_hWnd)) << "\" at " << clientOrigin.x - outer.left
         << "," << clientOrigin.y - outer.top - menuHeight << " size " << client.right << "x" << menuHeight << "\n";
    for (const auto& [window, subDoc] : Documents(false)) {
        RECT r{};
        ::GetWindowRect(window, &r);
        out_ << "  " << Describe(window, subDoc) << " at " << r.left - outer.left << "," << r.top - outer.top << " size "
             << r.right - r.left << "x" << r.bottom - r.top << "\n";
    }
    return true;
}

bool ScriptRunner::Bars() {
    if (!app_.MainFrame()) return Fail("there is no main window");
    app_.Settle();
    const std::vector<std::string> lines = describeBars();
    out_ << "bars: " << lines.size() << (lines.size() == 1 ? " tool bar" : " tool bars") << "\n";
    for (const std::string& line : lines) out_ << "  " << line << "\n";
    return true;
}

bool ScriptRunner::Quit() {
    CMDIFrameWnd* frame = app_.MainFrame();
    if (frame) frame->SendMessage(WM_COMMAND, ID_APP_EXIT);
    if (app_.Settle()) return Fail("the application did not quit (a document stayed open)");
    return true;
}

}  // namespace host
