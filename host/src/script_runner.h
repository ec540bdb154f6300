#pragma once
// Runs a host command script against the running application and prints
// one line for each command (a listing follows on indented lines). The
// first failure stops the script with a message on the error stream.
#include <filesystem>
#include <ostream>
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

private:
    // Each answers whether it succeeded; a failure has set `failure_`.
    bool Open(const ScriptCommand& command);
    bool Command(const ScriptCommand& command);
    bool List();
    bool Activate(const ScriptCommand& command);
    bool Save(const ScriptCommand& command);
    bool Close();
    bool CloseAll();
    bool Render(const ScriptCommand& command);
    bool Bars();
    bool Quit();
    bool Execute(const ScriptCommand& command);

    bool Fail(const std::string& reason);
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

    CHostApp& app_;
    const CoreLibrary& core_;
    std::filesystem::path scriptFile_;
    std::ostream& out_;
    std::ostream& err_;
    ScriptedAnswers answers_;
    std::string failure_;
};

}  // namespace host
