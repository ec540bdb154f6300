// Script verbs for documents: open, list, activate, save, close, closeall.
#include <windows.h>

#include "afx/document.h"
#include "script_runner.h"
#include "script_verbs.h"
#include "zylbase/image_events.h"

namespace host {
namespace {
namespace fs = std::filesystem;

// Opens the file as File > Open does; an image file goes into the next
// free image buffer, which becomes the active one.
bool runOpen(ScriptRunner& runner, const ScriptCommand& command) {
    const fs::path path = runner.Resolve(command.args[0]);
    // With an error_code the test does not throw: a path that cannot be read at all counts as no
    // such file, just as a folder does.
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return runner.Fail("no such file: " + path.string());
    CDocument* document = runner.App().OpenDocumentFile(path.c_str());
    // The quit is tested before the null document, so an application that ended during the open is
    // reported as that and not as a failed open.
    if (!runner.Settle()) return runner.Fail("the application quit");
    if (!document) return runner.Fail("cannot open " + path.string());
    // The report describes the document that is active after the open, not the pointer returned
    // above. For an image file, subDoc is the number printed as its buffer.
    HWND window = nullptr;
    DWORD subDoc = 0;
    if (!runner.ActiveDocument(window, subDoc)) return false;
    if (docIsImageFile(path.c_str(), 0, 0))
        runner.Out() << command.text << ": loaded into image buffer " << subDoc << "\n";
    else
        runner.Out() << command.text << ": opened " << runner.Describe(window, subDoc) << "\n";
    return true;
}

bool runList(ScriptRunner& runner, const ScriptCommand&) {
    // No open documents is a success too, printed as "list: 0 documents"; only a count of exactly
    // 1 takes the singular.
    const auto documents = runner.Documents();
    runner.Out() << "list: " << documents.size() << (documents.size() == 1 ? " document" : " documents") << "\n";
    for (const auto& [window, subDoc] : documents) runner.Out() << "  " << runner.Describe(window, subDoc) << "\n";
    return true;
}

bool runActivate(ScriptRunner& runner, const ScriptCommand& command) {
    DWORD subDoc = 0;
    // The call fills subDoc besides returning the window, and Describe needs both to name the
    // document.
    HWND window = runner.Core().docActivate(command.args[0].c_str(), DOCTYPE_ANY, &subDoc);
    if (!window) return runner.Fail("no document title contains \"" + command.args[0] + "\"");
    runner.Settle();
    runner.Out() << command.text << ": activated " << runner.Describe(window, subDoc) << "\n";
    return true;
}

bool runSave(ScriptRunner& runner, const ScriptCommand& command) {
    const CoreLibrary& core = runner.Core();
    HWND window = nullptr;
    DWORD subDoc = 0;
    if (!runner.ActiveDocument(window, subDoc)) return false;
    // Each path below ends in the same code: 0 for a save that is not allowed, 1 for saved,
    // anything else for not saved.
    DWORD result = 0;
    if (command.args.empty()) {
        // Without a file the save would ask for one, and nobody can answer.
        if (runner.PathName(window, subDoc).empty()) return runner.Fail("the document has no file yet: give save a PATH");
        result = core.docSave(window, FALSE, subDoc);
    } else {
        const fs::path path = runner.Resolve(command.args[0]);
        // docSave takes no path, so the new one has to be set on the document first. A zero result
        // leads to the frame's document instead.
        if (core.docSetPathName(window, path.c_str(), subDoc)) {
            result = core.docSave(window, FALSE, subDoc);
        } else if (CDocument* document = ScriptRunner::FrameDocument(window)) {
            // A window without sub-documents: its document saves under the new name.
            result = document->DoSave(path.c_str(), TRUE) ? 1 : 2;
        } else {
            return runner.Fail("cannot save under " + path.string());
        }
    }
    runner.Settle();
    if (result == 0) return runner.Fail("documents may not be saved");
    if (result != 1) return runner.Fail("the document was not saved");
    runner.Out() << command.text << ": saved " << runner.Describe(window, subDoc) << "\n";
    return true;
}

bool runClose(ScriptRunner& runner, const ScriptCommand&) {
    HWND window = nullptr;
    DWORD subDoc = 0;
    if (!runner.ActiveDocument(window, subDoc)) return false;
    // The description is taken while the document still exists; after docClose the window may be
    // gone, yet both messages below name it.
    const std::string described = runner.Describe(window, subDoc);
    const DWORD result = runner.Core().docClose(window, TRUE, 0, subDoc);
    runner.Settle();
    if (result != 1) return runner.Fail(described + " is still open");
    runner.Out() << "close: closed " << described << "\n";
    return true;
}

bool runCloseAll(ScriptRunner& runner, const ScriptCommand&) {
    // Success is judged by counting again after the close, not by what docCloseAll returns. With 3
    // documents before and 1 left, the verb fails with "1 of 3 documents are still open"; with
    // none before, it succeeds with "closed 0 documents".
    const size_t before = runner.Documents().size();
    runner.Core().docCloseAll(DOCTYPE_ANY, DOCSAVE_VIEWPORTS | DOCSAVE_SPECTRA);
    runner.Settle();
    const size_t left = runner.Documents().size();
    if (left)
        return runner.Fail(std::to_string(left) + " of " + std::to_string(before) + " documents are still open");
    runner.Out() << "closeall: closed " << before << (before == 1 ? " document" : " documents") << "\n";
    return true;
}

// Registration happens as this constant is initialised. The two numbers are the least and most
// arguments: open and activate read args[0] untested and rely on their 1, while save takes 0 or 1
// and tests for none itself.
const bool kDocumentVerbsRegistered = addScriptVerbs({
    {"open", 1, 1, false, nullptr, &runOpen},
    {"list", 0, 0, false, nullptr, &runList},
    {"activate", 1, 1, false, nullptr, &runActivate},
    {"save", 0, 1, false, nullptr, &runSave},
    {"close", 0, 0, false, nullptr, &runClose},
    {"closeall", 0, 0, false, nullptr, &runCloseAll},
});

}  // namespace
}  // namespace host
