// Filter sequences applied to an image buffer: in the "Apply Filters"
// dialog or silently from a sequence file.
#include <pixutil/filter_sequence.h>

#include <afx/module_state.h>
#include <kpx/types.h>
#include <pixutil/frame.h>
#include <pixutil/guards.h>
#include <zylbase/image_buffers.h>
#include <zylutil/file_io.h>

#include <cstdio>

#include "filter_sequence_dialog.h"
#include "filter_sequence_engine.h"
#include "library.h"
#include "preview_window.h"
#include "resource.h"
#include "templates.h"

namespace pixutil {
namespace filter_sequence_run {

constexpr int kMinimiseActiveImage = 1;
constexpr int kLeaveActiveImage = 3;
// The named file, loaded without asking.
constexpr unsigned kLoadNamed = DLGFIO_NAMED | DLGFIO_DEFAULTNAME | DLGFIO_LOAD;

// The sequence to start from: the named file run on the working bitmap (an
// interactive run keeps the state before its last step, for the dialog),
// else one empty step. False when the file cannot be read or run.
bool startSequence(CBmpxFilterSequence& sequence, const char* name, bool interactive)
{
    if (name == nullptr || *name == '\0') {
        sequence.SetFileName("");
        return sequence.StartEmpty();
    }
    sequence.SetFileName(name);
    if (!sequence.SequenceFileDialog(nullptr, kLoadNamed))
        return false;
    if (sequence.ExecuteRange(0, -1, interactive) != -1)
        return true;
    if (interactive)
        bmpxFormatErrorMessage(IDS_PIX_BAD_FILTER_FILE, reinterpret_cast<DWORD_PTR>(name), DWORD(-1), MB_ICONSTOP);
    return false;
}

// The dialog on the sequence, in the given preview window or in one opened
// for its time: its result, 0 when no preview window could be opened.
int runDialog(CBmpxFilterSequence& sequence, WORD source, HWND previewWindow)
{
    CDocBmpx* opened = nullptr;
    HWND preview = previewWindow != nullptr ? previewWindow : openPreviewWindow(&sequence.working(), source, &opened);
    int result = 0;
    if (preview != nullptr) {
        CBmpxApplyFiltersDlg dialog(&sequence, preview);
        result = int(dialog.DoModal());
    }
    if (opened != nullptr && previewTemplate() != nullptr)
        previewTemplate()->CloseAllDocuments(FALSE);
    return result;
}

int runFilterSequence(unsigned source, unsigned destination, char* name, HWND previewWindow, unsigned mask,
                      BOOL maskInverted, bool interactive)
{
    CAfxResourceScope resources(moduleInstance());
    CBmpxSaveWindowState windowState(interactive ? kMinimiseActiveImage : kLeaveActiveImage);
    CBmpxFilterSequence sequence;
    sequence.SetMask(mask, maskInverted);
    if (!sequence.Prepare(source, destination) || !startSequence(sequence, name, interactive))
        return 0;
    const int result = interactive ? runDialog(sequence, WORD(source), previewWindow) : 1;
    if (result != 1)
        return result;
    if (!sequence.WriteBack())
        return 0;
    if (name != nullptr)
        std::snprintf(name, MAX_PATH, "%s", sequence.fileName());
    const WORD shown = kpxBufferOf(WORD(destination));
    if (interactive && shown < opGetImageCount())
        opSetDisplay(shown);
    return 1;
}

}  // namespace filter_sequence_run
}  // namespace pixutil

extern "C" int bmpxFilterDlg(unsigned source, unsigned destination, char* name, HWND previewWindow, unsigned mask,
                             BOOL maskInverted)
{
    using pixutil::filter_sequence_run::runFilterSequence;
    return runFilterSequence(source, destination, name, previewWindow, mask, maskInverted, true);
}

extern "C" int bmpxFilter(unsigned source, unsigned destination, char* name, unsigned mask, BOOL maskInverted)
{
    using pixutil::filter_sequence_run::runFilterSequence;
    return runFilterSequence(source, destination, name, nullptr, mask, maskInverted, false);
}
