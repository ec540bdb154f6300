#pragma once
// The filters' modal dialogs: the one dialog context of the library, the
// live preview on the image, and the dialog procedure that the rank, sigma
// and DCE filters share (numeric fields and check boxes bound to the working
// record).
#include "filter_framework.h"

#include <zylbase/oper_preview.h>

#include <cstddef>

namespace imgproc {

// Command ids the preview service is given: toggle, restore, update. Dialogs
// send the update id after every change of their settings.
constexpr UINT kPreviewToggleId = 84;
constexpr UINT kPreviewRestoreId = 83;
constexpr UINT kPreviewUpdateId = 82;
// The Execute button: offered when the caller asks for it, enabled for a
// suitable image; the dialog then ends with 7.
constexpr int kExecuteId = 7;

struct FilterDialogSpec;

// The context of the running filter dialog. The working record and the
// filter's extra area live in the same block behind it.
struct FilterDialogContext {
    BOOL suitable;      // the image passed the image test
    BOOL showExecute;   // the caller offers the Execute button
    const char* name;   // the parameter set's name; null for the default set
    char nameBuffer[260];
    HPREVIEW preview;
    SIZE windowSize;    // outer size at initialisation
    HWND window;
    WORD image;         // never 0xFFFF: the displayed image replaces it
    void* extra;        // null when the filter asked for none
    void* record;
    const FilterKind* kind;
    const FilterDialogSpec* spec;  // null for dialogs with their own procedure
};

// Begins the dialog context: the record loaded from the named set (no name
// or an empty one: the default set), the filter's defaults when none could
// be read or its values are out of range. Null without memory
// (OutOfMemoryError) and while another filter dialog runs: there is one
// context for the whole library.
FilterDialogContext* fltBeginDialog(WORD image, const char* name, DWORD showExecute, const FilterKind& kind,
                                    size_t extraSize);
// The running dialog's context, or null.
FilterDialogContext* fltDialogContext();
// At WM_INITDIALOG: the stored position under `tagName`, the set's name in
// the caption, the window and its size, the Execute button.
void fltInitDialog(HWND dialog, const char* tagName);
// Ends the context: for 1 (OK) and 7 (Execute) the working record is saved
// to the set; then the block is freed.
void fltEndDialog(int code);

// A numeric field bound to a double of the record.
struct FilterField {
    int id;
    size_t offset;
    double minimum, maximum, increment, page, grain;
    DWORD flags;
};

// A check box bound to a 32-bit word of the record: checked sets `checked`,
// cleared 0; shown checked while the word is above 0.
struct FilterCheck {
    int id;
    size_t offset;
    uint32_t checked;
};

struct FilterDialogSpec {
    const FilterKind* kind;
    UINT templateId;
    const char* tagName;  // stored dialog data and parameter-file tag
    DWORD helpId;
    FrameProc preview;    // computes the destination from the source with the record
    const FilterField* fields;
    int fieldCount;
    const FilterCheck* checks;
    int checkCount;
};

// The dialog entry of a filter with the shared procedure: 0 when the context
// cannot be made (or another filter dialog runs), else 1 (OK), 2 (Cancel)
// or 7 (Execute). The image shows the preview while the dialog runs and
// keeps it unless the dialog was cancelled.
int fltRunDialog(const FilterDialogSpec& spec, const char* name, WORD image, DWORD showExecute);

}  // namespace imgproc
