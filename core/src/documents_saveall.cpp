// Saving and closing all documents of a type.
#include <zylbase/documents.h>
#include <zylutil/profile.h>
#include <zylutil/recorder.h>

#include "core_internal.h"
#include "documents_internal.h"
#include "zylmain/documents.h"

using namespace zylmain;

namespace {

// Shared by all visits of one walk through the enumeration's LPARAM: `result` is the latest
// outcome, and `options` may gain bits on the way.
struct AllWalk {
    DWORD result;
    DWORD options;
};

// Viewport and spectrum windows join a walk over all types only when the
// options include them; a walk over their own type includes them.
DWORD walkOptions(WORD type, DWORD options) {
    if (type == DOCTYPE_VIEWPORT) options |= DOCSAVE_VIEWPORTS;
    if (type == DOCTYPE_SPECTRUM) options |= DOCSAVE_SPECTRA;
    return options;
}

// Either bit turns on sub-document enumeration for the whole walk, whatever the type of the window
// being visited.
bool visitsSubDocs(DWORD options) { return (options & (DOCSAVE_VIEWPORTS | DOCSAVE_SPECTRA)) != 0; }

bool passedOver(HWND window, DWORD options) {
    WORD type = docGetType(window);
    return (type == DOCTYPE_VIEWPORT && !(options & DOCSAVE_VIEWPORTS)) ||
           (type == DOCTYPE_SPECTRUM && !(options & DOCSAVE_SPECTRA));
}

BOOL CALLBACK saveOne(HWND window, DWORD subDoc, LPARAM lParam) {
    auto* walk = reinterpret_cast<AllWalk*>(lParam);
    // Returning TRUE goes on with the next window and leaves `result` as it was, so a walk with
    // saving disabled still ends with 1.
    if (!hostStateSaving() || passedOver(window, walk->options)) return TRUE;
    if (walk->options & DOCSAVE_ASK) {
        // When asking, a refusal sets 2 and ends the walk; windows after it are not visited.
        if (docSaveModified(window, subDoc)) return TRUE;
        walk->result = 2;
        return FALSE;
    }
    walk->result = docSave(window, FALSE, subDoc);
    // Anything but 1 stops the walk, so 0 from a window where nothing could be saved also ends it
    // and becomes the result.
    return walk->result == 1;
}

bool isRecorderWindow(HWND window) {
    HWND recorder = recGetWindow();
    return recorder && txtGetControl(window) == recorder;
}

bool shiftKeyDown() { return (::GetAsyncKeyState(VK_SHIFT) & 0x8000) != 0; }

BOOL CALLBACK closeOne(HWND window, DWORD subDoc, LPARAM lParam) {
    auto* walk = reinterpret_cast<AllWalk*>(lParam);
    if (passedOver(window, walk->options)) return TRUE;
    if (!(walk->options & DOCSAVE_RECORDER) && isRecorderWindow(window)) return TRUE;
    // Here a set DOCSAVE_ASK suppresses the question, the reverse of its meaning in saveOne.
    BOOL ask = !(walk->options & DOCSAVE_ASK);
    if (ask && shiftKeyDown()) {
        // Shift closes everything that is left without asking.
        ask = FALSE;
        // The bit is kept in the shared walk, so the remaining windows close without a question
        // even after Shift is released.
        walk->options |= DOCSAVE_ASK;
    }
    DWORD passOn = (walk->options & DOCSAVE_RECORDER) ? 1 : 0;
    walk->result = docClose(window, ask, passOn, visitsSubDocs(walk->options) ? subDoc : 0);
    return walk->result == 1;
}

DWORD walkAll(DOCENUMPROC visit, WORD type, DWORD options) {
    // The result starts at 1, so a walk that finds no window, or passes over each one, reports
    // success.
    AllWalk walk{1, walkOptions(type, options)};
    docEnum(visit, reinterpret_cast<LPARAM>(&walk), type, visitsSubDocs(walk.options) ? DOCENUM_SUBDOCS : 0);
    return walk.result;
}

}  // namespace

extern "C" {

DWORD docGetSaveAllOptions(void) {
    // The profile is read at the first call only; a later change of the entry takes effect in the
    // next process.
    static const DWORD options = DWORD(appGetProfileInt("GUI", "SaveAllOptions", DOCSAVE_SPECTRA, 0));
    return options;
}

BOOL docSaveAll(WORD type, DWORD options) { return BOOL(walkAll(saveOne, type, options)); }

DWORD docCloseAll(WORD type, DWORD options) { return walkAll(closeOne, type, options); }

}  // extern "C"
