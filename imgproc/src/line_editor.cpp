// The separation line editor: the separator's lines as a network over a
// display copy of the source, edited with the mouse tools in the
// "EditLines" dialog, and on OK written into the destination in the
// separator's output mode.
#include "line_editor.h"

#include "filter_dialog.h"
#include "line_editor_resource.h"
#include "scoped_images.h"
#include "threshold_internal.h"
#include "wait_cursor.h"

#include <imgproc/separator.h>

#include <kpx/buffers.h>
#include <kpx/colour.h>
#include <kpx/display.h>
#include <kpx/morphology.h>
#include <kpx/mouse.h>
#include <kpx/programmes.h>
#include <kpx/properties.h>
#include <kpx/views.h>
#include <zylbase/operation_checks.h>
#include <zylutil/dialog_store.h>
#include <zylutil/messages.h>
#include <zylutil/profile_struct.h>
#include <zylutil/property_sheets.h>
#include <zylutil/windows.h>

#include <algorithm>

namespace imgproc {

namespace line_editor_run {

constexpr const char* kTag = "EditLines";
constexpr const char* kSettingsSection = "Dialog-Settings";
constexpr double kDefaultRadius = 10.0;
constexpr int kTypeGrey = 0x100;

// The editor of the dialog that runs (one at a time).
LineEditor* g_editor = nullptr;

// The network, destroyed at the end of a scope.
struct Network {
    HKPXNET network = nullptr;
    ~Network() { net_Destroy(network); }
};

// The circle radius kept with the dialog's data.
double storedRadius()
{
    double radius = kDefaultRadius;
    if (!appGetProfileStruct(kSettingsSection, kTag, &radius, sizeof radius, 3, moduleInstance()) ||
        !fltWithin(radius, 2.0, 200.0))
        radius = kDefaultRadius;
    return radius;
}

void storeRadius(double radius)
{
    appWriteProfileStruct(kSettingsSection, kTag, &radius, sizeof radius, 1, moduleInstance());
}

int runTool(LineEditor& editor, int id)
{
    switch (id) {
    case IDC_EDIT_PICK:
        return sepPickTool(editor);
    case IDC_EDIT_CIRCLE:
        return sepCircleTool(editor, false);
    case IDC_EDIT_BRUSH:
        return sepCircleTool(editor, true);
    case IDC_EDIT_POLYGON:
        return sepPolygonTool(editor);
    case IDC_EDIT_CONNECT:
        return sepConnectTool(editor);
    default:
        return sepJunctionTool(editor);
    }
}

INT_PTR CALLBACK dialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    LineEditor* editor = g_editor;
    if (message == WM_INITDIALOG) {
        dlgRestoreData(dialog, kTag);
        editor->radius = storedRadius();
    } else if (message == WM_COMMAND && editor != nullptr) {
        const int id = LOWORD(wParam);
        switch (id) {
        case IDC_EDIT_PICK:
        case IDC_EDIT_CIRCLE:
        case IDC_EDIT_POLYGON:
        case IDC_EDIT_BRUSH:
        case IDC_EDIT_CONNECT:
        case IDC_EDIT_JUNCTION:
            // One tool at a time: a tool button pressed while a tool runs
            // waits until that tool has ended.
            if (!editor->toolRunning)
                runTool(*editor, id);
            break;
        case IDC_EDIT_NONE:
        case IDC_EDIT_ALL:
            editor->activateAll(id == IDC_EDIT_ALL);
            editor->clearOverlay();
            editor->showAll();
            break;
        case IDC_EDIT_HELP:
            ShowHelp(1, IDH_EDIT_LINES);
            break;
        case IDOK:
        case IDCANCEL:
            if (editor->toolRunning)
                break;  // the tool ends first
            storeRadius(editor->radius);
            dlgStoreData(dialog, kTag);
            EndDialog(dialog, id);
            break;
        default:
            break;
        }
    }
    // The running filter dialog's preview sees the editor's messages too.
    const FilterDialogContext* filter = fltDialogContext();
    const INT_PTR handled = operDlgHook(filter != nullptr ? filter->preview : nullptr, dialog, message, wParam, lParam);
    return message == WM_INITDIALOG ? TRUE : handled;
}

// The destination from the copy's lines: 255 on the lines and 0 elsewhere
// (modes 2 and 5), the complement (1), the source with black (3) or white
// (4) lines.
BOOL writeResult(WORD copy, WORD source, WORD destination, uint32_t mode)
{
    constexpr WORD reg = KPX_ALU_REGISTER + 1;
    ALUOPERAND programme[6]{};
    int n = 0;
    auto image = [&](WORD buffer, bool into, int operation) {
        ALUOPERAND& r = programme[n++];
        r.operand.buffer = buffer;
        r.source = into ? reg : WORD(KPX_ALU_IMAGE);
        r.destination = into ? WORD(KPX_ALU_IMAGE) : reg;
        r.operation = WORD(operation);
    };
    auto constant = [&](double value, int operation) {
        ALUOPERAND& r = programme[n++];
        r.operand.value = value;
        r.source = KPX_ALU_CONSTANT;
        r.destination = reg;
        r.operation = WORD(operation);
    };
    image(copy, false, 0);
    if (mode == SEP_OUT_PARTICLES || mode == SEP_OUT_BLACK_LINES) {
        ALUOPERAND& r = programme[n++];
        r.source = reg;
        r.destination = reg;
        r.operation = KPX_OP_NOT;
    }
    constant(1.0, 12);
    constant(2147483647.0, 4);
    if (mode == SEP_OUT_WHITE_LINES)
        image(source, false, 10);
    else if (mode == SEP_OUT_BLACK_LINES)
        image(source, false, 11);
    image(destination, true, 0);
    return aluOperate(programme, n);
}

// The editing run on the network: 1 lines written, 2 cancelled, 0 failed.
int editLines(WORD source, WORD destination, HKPXNET network, uint32_t mode)
{
    const WORD shown = dspGet();
    const BOOL animation = dspSetAnimateLUT(TRUE);
    const BOOL autoHide = mouEnableAutoHide(FALSE);
    int result = 0;
    {
        ScopedBuffer copy;
        ScopedWorkImage view;
        // Of the source's area, as the network is.
        const int bytes = bmpGetDimension(source, nullptr, nullptr);
        copy.number = imgDuplicate(source, 0, 0, 1, kTypeGrey);
        bool filled = copy.number != KPX_NO_BUFFER;
        if (filled && bytes == 3) {
            // A colour source is shown as its grey values.
            filled = bmpColorToGray(source, copy.number, 1, 0, 0, 3.0) && sepDisplayCopy(copy.number, copy.number);
        } else if (filled) {
            filled = sepDisplayCopy(source, copy.number) != FALSE;
        }
        view.image = filled ? wi_CreateFromBMP(copy.number) : nullptr;
        if (view.image == nullptr) {
            OutOfMemoryError();
        } else {
            vpSetImage(0, copy.number);
            sepOverlayPalette();
            LineEditor editor;
            editor.network = network;
            editor.view = view.image;
            editor.mask = sepOverlayMask();
            editor.activateAll(true);
            editor.showAll();

            g_editor = &editor;
            const int templateId = GetKeyState(VK_SHIFT) < 0 ? IDD_EDIT_LINES_TALL : IDD_EDIT_LINES;
            const INT_PTR end = DialogBoxNew(moduleInstance(), templateId, nullptr, dialogProc, 0);
            g_editor = nullptr;
            if (end == IDOK) {
                if (imgPreCheck(source, destination, 0, 0)) {
                    editor.clearOverlay();
                    editor.showAll(true);
                    result = writeResult(copy.number, source, destination, mode) ? 1 : 0;
                    imgPostCheck(source, destination);
                }
            } else {
                result = end < 0 ? 0 : int(end);
            }
        }
        mouEnableAutoHide(autoHide);
        dspSetAnimateLUT(animation);
        vpSetImage(0, shown);
        viewInvalidate(0, KPX_INVALIDATE_ALL, 0);
    }
    return result;
}

}  // namespace line_editor_run

}  // namespace imgproc

extern "C" unsigned int imgSep_Edit(WORD source, WORD destination, const char* name)
{
    namespace r = imgproc::line_editor_run;
    if (r::g_editor != nullptr)
        return 0;  // the editor runs already
    r::Network network;
    uint32_t mode = SEP_OUT_LINES;
    {
        imgproc::WaitCursor wait;
        void* loaded = imgproc::fltLoadRecord(imgproc::kSeparatorFilter, name);
        if (loaded == nullptr)
            return 0;
        struct RecordRelease {
            void* record;
            ~RecordRelease() { imgproc::fltFreeRecord(&record); }
        } release{loaded};
        if (imgproc::fltCheckRecord(imgproc::kSeparatorFilter, loaded) == nullptr)
            return 0;
        SEP_PARAM record = *static_cast<const SEP_PARAM*>(loaded);
        mode = record.uBright;
        record.uBright = SEP_OUT_LINES;

        imgproc::ScopedBuffer lines;
        lines.number = imgDuplicate(source, 0, 0, 1, r::kTypeGrey);
        if (lines.number == KPX_NO_BUFFER || !imgproc::sepSeparateFrame(source, lines.number, &record))
            return 0;
        // The network measures in the source's units.
        kpxCopyProperties(source, lines.number);
        KPXIMGBIND bind{lines.number, KPX_ROLE_SOURCE, nullptr};
        if (!bmp_GetNewImgBuff(&bind, 1))
            return 0;
        imgproc::ScopedWorkImage view;
        view.image = wi_CreateFromImg(bind.image);
        network.network = view.image != nullptr ? net_Detect(view.image) : nullptr;
        bmp_GetOldImgBuff(&bind, 1);
        if (network.network == nullptr) {
            OutOfMemoryError();
            return 0;
        }
    }
    return unsigned(r::editLines(source, destination, network.network, mode));
}
