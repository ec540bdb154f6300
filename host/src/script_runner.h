#pragma once
// Runs a host command script against the running application and prints
// one line for each command (a listing follows on indented lines). The
// first failure stops the script with a message on the error stream.
//
// A command that opens a modal dialog does not return until the dialog
// ends, so the lines after it that act on windows (the verbs marked
// `inDialog`: pressing, typing, picking, clicking, keys, rendering) run
// inside the dialog, until it ends or another verb comes; a dialog still
// open then is ended with the `answer` default. Nested dialogs take the
// lines that follow in the same way.
#include <filesystem>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "host_app.h"
#include "message_answers.h"
#include "script.h"

namespace host {

class ScriptRunner {
public:
    ScriptRunner(CHostApp& app, std::filesystem::path scriptFile, std::ostream& out, std::ostream& err);

    // Runs the commands, then quits the application unless a command did
    // (after a failure without saving anything). The program's exit code:
    // 0 when every command succeeded, else 1.
    int Run(const std::vector<ScriptCommand>& commands);

    // What verbs use.
    CHostApp& App() { return app_; }
    const CoreLibrary& Core() const { return core_; }
    std::ostream& Out() { return out_; }
    ScriptedAnswers& Answers() { return answers_; }
    // Sets the failure of the running command; returns false.
    bool Fail(const std::string& reason);
    // Lets the application handle what is queued (inside a modal dialog as
    // its own loop would: keys go to the dialog first); false when it quit.
    bool Settle();
    // Lets the application take every queued input event (bounded: a
    // program that stops reading its queue must not hang the script).
    bool DeliverInput();
    // A path of the script: relative ones are taken from the script's folder.
    std::filesystem::path Resolve(const std::string& path) const;
    // The active document window and sub-document; fails without one.
    bool ActiveDocument(HWND& window, DWORD& subDoc);
    // The file of a document; empty when it has none.
    std::string PathName(HWND window, DWORD subDoc) const;
    // "title" (type n, name) path of a document.
    std::string Describe(HWND window, DWORD subDoc) const;
    // The open documents in the core's order: each part of a window that
    // holds several, or each window.
    std::vector<std::pair<HWND, DWORD>> Documents(bool subDocs = true) const;
    // The framework document of a document window that the core's functions
    // do not name a path for (a window without sub-documents); null when none.
    static CDocument* FrameDocument(HWND window);
    // The top-level window that input and control verbs act on: the modal
    // dialog the script is in, else the window rendered last while it is
    // still shown and enabled, else the active window, else the main frame.
    HWND InputWindow() const;
    // Remembers the window a `render` pictured.
    void Rendered(HWND window) { rendered_ = window; }
    // Ends the dialog the script is in, if any, from outside it (a failure).
    bool Quit();

private:
    // Runs the next command; false when it failed (and says so).
    bool RunNext();
    // A modal dialog has shown: runs the dialog lines that follow. Returns
    // the button that ends it (0 when the script ended it itself).
    int DriveDialog(HWND dialog);

    CHostApp& app_;
    const CoreLibrary& core_;
    std::filesystem::path scriptFile_;
    std::ostream& out_;
    std::ostream& err_;
    ScriptedAnswers answers_;
    std::string failure_;
    const std::vector<ScriptCommand>* commands_ = nullptr;
    size_t next_ = 0;
    bool failed_ = false;
    std::vector<HWND> dialogs_;  // the modal dialogs the script is in, innermost last
    HWND rendered_ = nullptr;
};

}  // namespace host
