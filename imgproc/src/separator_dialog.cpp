// The separator's dialog: its parameters with a live preview of the lines
// in red over the image, the caller's result text after every preview, and
// the hand-over of the lines to the line editor.
#include "filter_dialog.h"
#include "line_editor.h"
#include "param_record_dialog.h"
#include "separator_resource.h"
#include "threshold_internal.h"
#include "wait_cursor.h"

#include <imgproc/separator.h>
#include <kpx/buffers.h>
#include <kpx/colour.h>
#include <kpx/display.h>
#include <kpx/lut.h>
#include <kpx/morphology.h>
#include <kpx/programmes.h>
#include <kpx/regions.h>
#include <kpx/views.h>
#include <zylbase/image_buffers.h>
#include <zylutil/dialog_store.h>
#include <zylutil/messages.h>
#include <zylutil/numeric_fields.h>
#include <zylutil/param_files.h>
#include <zylutil/property_sheets.h>
#include <zylutil/windows.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace imgproc {
namespace separator_dialog {

// fltInitDialog and dlgStoreData must use the same tag, so that the stored data is found again.
constexpr const char* kTag = "Separator";
constexpr int kTypeGrey = 0x100;
constexpr int kTypeColour = 0x200;
// dialogProc ends the dialog with the id of the pressed button, so the button's id is the end
// code.
constexpr int kEditLinesEnd = IDC_SEP_EDIT_LINES;
// Returned to the caller in place of the editor's result 1.
constexpr int kEditedEnd = 11;
constexpr DWORD kChangeNotification = 0x301;

// Behind the working record in the dialog context.
struct Extra {
    // Allocated and freed in run.
    BYTE* palette;        // 256 RGB entries
    // Meaningful while animationOn is set.
    BOOL savedAnimation;  // the display's animation state before the preview
    BOOL animationOn;     // the preview switched animation on
    BOOL grey;            // the source is grey, not colour
    // 0 hides the line editor button and its frame.
    DWORD offerEdit;
    // Loaded in initialise and destroyed on WM_DESTROY, thus once per showing of the dialog.
    HICON icons[7];
};

// Null means no result text. Shared by all runs and changed through imgSep_SetResultHook.
SEP_RESULT_HOOK g_resultHook = nullptr;

Extra& extraOf(const FilterDialogContext& c)
{
    return *static_cast<Extra*>(c.extra);
}

SEP_PARAM& recordOf(const FilterDialogContext& c)
{
    return *static_cast<SEP_PARAM*>(c.record);
}

// Grey ramp with the top 256 / c entries red: lines written with all bits
// set show red over an image whose overlay bits are cleared.
void fillPalette(BYTE* rgb)
{
    // One entry of a smaller display table covers several of the 256 palette entries, and all of
    // them must be red. With 64 display entries that is 256 / 64 = 4, so 252 to 255 are red.
    const int red = 256 / std::clamp(dspGetAnimatedLUTEntryCount(), 1, 256);
    for (int i = 0; i < 256; ++i) {
        const bool line = i >= 256 - red;
        rgb[3 * i] = line ? 255 : BYTE(i);
        rgb[3 * i + 1] = line ? 0 : BYTE(i);
        rgb[3 * i + 2] = line ? 0 : BYTE(i);
    }
}

// The 16-bit display map of the preview: the image's display range over 0
// to 255 with the overlay bits cleared; the top value (the lines) at 255.
bool installSixteenBitMap(WORD image)
{
    WORD low = 0, high = 0;
    if (!bmpGetDisplayMap(image, &low, &high))
        return false;
    const long clear = ~long(sepOverlayMask());
    // At least 1, or an image with equal limits would divide by zero.
    const long span = std::max(long(high) - long(low), 1L);
    std::vector<BYTE> map(65536);
    // With limits 1000 and 3000 the value 2000 gives 255000 / 2000 = 127 before the overlay bits
    // are cleared. Values outside the limits are clamped to 0 or 255.
    for (long v = 0; v < 65536; ++v)
        map[size_t(v)] = BYTE(std::clamp((255 * v - 255 * long(low)) / span, 0L, 255L) & clear);
    // After the loop, which would have cleared the overlay bits here as well.
    map[65535] = 255;
    return dspSetMapLut16(map.data(), 65536) != nullptr;
}

// The flag makes repeated calls harmless and keeps a state that was never saved from being
// restored.
void animationOff(Extra& e)
{
    if (e.animationOn)
        dspSetAnimateLUT(e.savedAnimation);
    e.animationOn = FALSE;
}

// The caller's hook on the lines of the preview (254 on the lines, 255
// elsewhere); its text shown in the result field, or the field hidden.
void callResultHook(const FilterDialogContext& c, WORD destination)
{
    if (g_resultHook == nullptr)
        return;
    HWND field = c.window != nullptr ? GetDlgItem(c.window, IDC_SEP_RESULT) : nullptr;
    const WORD copy = imgDuplicate(destination, 0, 0, 1, kTypeGrey);
    // The first operation leaves 1 on the lines and 0 elsewhere; the inversion turns these into
    // 254 and 255. The work is done in a grey copy, so the preview itself keeps its lines.
    if (copy == KPX_NO_BUFFER || !aluExecute(destination, KPX_ALU_USE_CONSTANT, copy, 12, 1, 0) ||
        !aluExecute(copy, copy, copy, KPX_OP_NOT, 0, 0)) {
        if (copy != KPX_NO_BUFFER)
            imgFree(copy);
        ShowWindow(field, SW_HIDE);
        return;
    }
    POINT position{};
    bmpGetROIPos(destination, &position);
    const int saved = morSetHexConversion(0);
    // An odd y position of the region flips the setting while the hook runs: saved 0 and y = 7
    // give 1. The old value is put back right after the call.
    morSetHexConversion((saved + (position.y & 1)) % 2);
    char text[80] = "";
    g_resultHook(copy, 255, text, sizeof text);
    // Ends the text even if the hook filled the whole buffer.
    text[sizeof text - 1] = '\0';
    morSetHexConversion(saved);
    imgFree(copy);
    if (text[0] != '\0')
        SetWindowText(field, text);
    ShowWindow(field, text[0] != '\0' ? SW_SHOW : SW_HIDE);
}

int previewRoutine(WORD source, WORD destination, void* context)
{
    const auto& c = *static_cast<FilterDialogContext*>(context);
    Extra& e = extraOf(c);
    WaitCursor wait;
    // Done on the first preview alone: a second pass would save the preview's own animation state
    // as the one to restore.
    if (!e.animationOn) {
        e.savedAnimation = dspSetAnimateLUT(TRUE);
        e.animationOn = TRUE;
        dspAnimateLUT(0, 256, e.palette);
        viewInvalidate(0, KPX_INVALIDATE_ALL, 0);
    }
    // Clears the overlay bits over the whole image, which also removes the lines of the previous
    // preview before new ones are drawn.
    aluExecute(source, KPX_ALU_USE_CONSTANT, destination, 12, ~sepOverlayMask(), 0);
    // A grey image is previewed with or-ed lines whatever output is chosen; the change is made in
    // a copy so the user's choice survives.
    SEP_PARAM p = recordOf(c);
    if (e.grey)
        p.uBright = SEP_OUT_OR_LINES;
    const int result = sepSeparateFrame(source, destination, &p);
    callResultHook(c, destination);
    return result;
}

// Brings back the image without lines and without a separation. run passes it for grey sources
// alone, where the preview consists of overlay bits.
int quickRestore(WORD source, WORD destination, void*)
{
    aluExecute(source, KPX_ALU_USE_CONSTANT, destination, 12, ~sepOverlayMask(), 0);
    return 1;
}

void refresh(HWND dialog, const FilterDialogContext& c)
{
    SEP_PARAM& r = recordOf(c);
    for (int id : {IDC_SEP_SMOOTH, IDC_SEP_FC, IDC_SEP_SIGMA})
        nedUpdateDlgItem(dialog, id, FALSE);
    // The same limit of 2.0 from which core uses the sigma filter.
    EnableWindow(GetDlgItem(dialog, IDC_SEP_SIGMA), r.dSize >= 2.0);
    // The buttons need consecutive ids, as uProfile 1 to 3 is added to the first one.
    CheckRadioButton(dialog, IDC_SEP_PROFILE_1, IDC_SEP_PROFILE_3, IDC_SEP_PROFILE_1 + int(r.uProfile) - 1);
    // Mode 5 (lines or-ed in) has no button of its own: it becomes 4.
    r.uBright = std::min<uint32_t>(r.uBright, 4);
    CheckRadioButton(dialog, IDC_SEP_OUT_1, IDC_SEP_OUT_4, IDC_SEP_OUT_1 + int(r.uBright) - 1);
}

// The parameter-file dialog on the working record; true when a set with
// valid values was loaded.
bool fileDialog(const FilterDialogContext& c)
{
    // Kept so that a loaded set with bad values can be undone completely.
    SEP_PARAM before = recordOf(c);
    if (pfRecordDialog(c.record, sizeof(SEP_PARAM), fltBuildSeparatorDesc, nullptr) != IO_LOADED)
        return false;
    SEP_PARAM& r = recordOf(c);
    r.pNeighbours = before.pNeighbours;  // the table belongs to the dialog
    r.uOfferEdit = before.uOfferEdit;
    // Checked after the two members are put back, so the record holds the dialog's own table
    // either way.
    if (fltCheckRecord(kSeparatorFilter, &r) == nullptr) {
        r = before;
        MessageBeep(0);
        return false;
    }
    return true;
}

// The numeric fields are bound to members of the working record, so edits arrive there directly.
// refresh comes after the binding because it updates those fields.
void initialise(HWND dialog, FilterDialogContext& c)
{
    SEP_PARAM& r = recordOf(c);
    Extra& e = extraOf(c);
    fltInitDialog(dialog, kTag);
    if (e.offerEdit != 0) {
        // The button shows when editing is offered, but works only if executing is allowed too.
        EnableWindow(GetDlgItem(dialog, IDC_SEP_EDIT_LINES), c.showExecute);
    } else {
        ShowWindow(GetDlgItem(dialog, IDC_SEP_EDIT_LINES), SW_HIDE);
        ShowWindow(GetDlgItem(dialog, IDC_SEP_EDIT_FRAME), SW_HIDE);
    }
    nedInitExDlgItem(dialog, IDC_SEP_SMOOTH, reinterpret_cast<DWORD*>(&r.uSmooth), 0.0, 20.0, 1.0, 4.0, 0.0, 0);
    nedSetPropWordDlgItem(dialog, IDC_SEP_SMOOTH, 1, 5);
    nedInitExDlgItem(dialog, IDC_SEP_FC, reinterpret_cast<DWORD*>(&r.uFC), 0.0, 100.0, 1.0, 6.0, 0.0, 0);
    nedSetPropWordDlgItem(dialog, IDC_SEP_FC, 1, 5);
    nedInitExDlgItem(dialog, IDC_SEP_SIGMA, &r.dSigma, 0.0, 32767.0, 1.0, 10.0, 1.0, 5);
    refresh(dialog, c);
    // The order must match the icon ids, which count up from IDI_PROFILE_DIP.
    const int pictures[7] = {IDC_SEP_PICTURE_1,     IDC_SEP_PICTURE_2,     IDC_SEP_PICTURE_3,    IDC_SEP_OUT_PICTURE_1,
                             IDC_SEP_OUT_PICTURE_2, IDC_SEP_OUT_PICTURE_3, IDC_SEP_OUT_PICTURE_4};
    for (int i = 0; i < 7; ++i) {
        e.icons[i] = LoadIcon(moduleInstance(), MAKEINTRESOURCE(IDI_PROFILE_DIP + i));
        SendDlgItemMessage(dialog, pictures[i], STM_SETICON, WPARAM(e.icons[i]), 0);
    }
}

INT_PTR CALLBACK dialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Without a context there is no record to work on, so the message is left to default handling.
    FilterDialogContext* c = fltDialogContext();
    if (c == nullptr)
        return FALSE;
    SEP_PARAM& r = recordOf(*c);
    // Handlers below put this command in place of the original, so the preview hook at the end
    // sees a request to recompute.
    const WPARAM update = MAKEWPARAM(kPreviewUpdateId, 0);
    if (message == WM_INITDIALOG) {
        initialise(dialog, *c);
    } else if (message == WM_DESTROY) {
        for (HICON& icon : extraOf(*c).icons) {
            DestroyIcon(icon);
            icon = nullptr;
        }
    } else if (message == WM_COMMAND) {
        const int id = LOWORD(wParam);
        const bool changed = HIWORD(wParam) == kChangeNotification;
        if (id == IDC_SEP_SMOOTH && changed) {
            // Couples the sigma filter's size to the smoothing: 1 gives 2.0, enough to enable the
            // sigma field, and the maximum 20 gives 40.0, the largest size the record check
            // accepts.
            r.dSize = 2.0 * r.uSmooth;
            refresh(dialog, *c);
            wParam = update;
        } else if ((id == IDC_SEP_FC || id == IDC_SEP_SIGMA) && changed) {
            wParam = update;
        } else if (id >= IDC_SEP_PROFILE_1 && id <= IDC_SEP_PROFILE_3) {
            r.uProfile = uint32_t(id - IDC_SEP_PROFILE_1 + 1);
            wParam = update;
        } else if (id >= IDC_SEP_OUT_1 && id <= IDC_SEP_OUT_4) {
            r.uBright = uint32_t(id - IDC_SEP_OUT_1 + 1);
            // For grey images the preview always uses or-ed lines, so another output mode would
            // change nothing visible.
            if (!extraOf(*c).grey)
                wParam = update;
        } else if (id == IDC_SEP_FILES) {
            if (fileDialog(*c)) {
                refresh(dialog, *c);
                wParam = update;
            }
        } else if (id == IDC_SEP_HELP) {
            ShowHelp(1, IDH_SEPARATOR);
        } else if (id == IDOK || id == IDCANCEL || id == kExecuteId || id == kEditLinesEnd) {
            // Stored while the dialog window still exists.
            dlgStoreData(dialog, kTag);
            EndDialog(dialog, id);
        }
    }
    // The preview hook gets every message, with wParam possibly rewritten above.
    return operDlgHook(c->preview, dialog, message, wParam, lParam);
}

// Steps 2 to 9 of a run on the working image: the dialog, and the line
// editor when the user chose it.
int run(WORD working, WORD destination, const char* name, DWORD showExecute, DWORD offerEdit, bool grey)
{
    FilterDialogContext* c = fltBeginDialog(working, name, showExecute, kSeparatorFilter, sizeof(Extra));
    if (c == nullptr)
        return 0;
    SEP_PARAM& r = recordOf(*c);
    Extra& e = extraOf(*c);
    int code = 0;
    const bool sixteenBit = bmpGetDimension(c->image, nullptr, nullptr) == 2;
    // If this block is skipped, e.palette must already be null: the loop below tests it, and the
    // run then returns 0.
    if (offerEdit == 0 || c->suitable) {
        r.uOfferEdit = offerEdit;
        e.offerEdit = offerEdit;
        e.grey = grey;
        if (sixteenBit)
            installSixteenBitMap(c->image);
        e.palette = static_cast<BYTE*>(std::malloc(256 * 3));
        if (e.palette == nullptr)
            OutOfMemoryError();
        else
            fillPalette(e.palette);
    }
    // Goes round again when the line editor returns 2, with a fresh preview each time.
    for (bool again = e.palette != nullptr; again;) {
        again = false;
        c->preview = operInitPreview(c->image, c->suitable, previewRoutine, grey ? quickRestore : nullptr, c);
        operSetId(c->preview, kPreviewToggleId, kPreviewRestoreId, kPreviewUpdateId);
        const double zoom = viewGetZoom(0);
        // In a reduced view a neighbour table is passed to the separation, which then reworks the
        // lines: table 2 below a zoom of 0.4, otherwise table 1. The table of an earlier round is
        // freed first.
        if (zoom > 0.0 && zoom < 1.0) {
            std::free(r.pNeighbours);
            r.pNeighbours = fltHexTable(zoom < 0.4 ? 2 : 1);
        }
        INT_PTR end = c->preview != nullptr ? DialogBoxNew(moduleInstance(), IDD_SEPARATOR, utlGetActiveFrameChild(),
                                                           dialogProc, 0)
                                            : 0;
        // A dialog that could not be created returns a negative value, which counts as 0 here.
        code = end < 0 ? 0 : int(end);
        // The lines go to the editor on the image as it was: the preview's
        // lines would otherwise be separated again.
        operExitPreview(c->preview, code != IDCANCEL && code != kEditLinesEnd, KPX_NO_BUFFER, 0);
        c->preview = nullptr;
        // The normal display has to be back before the line editor opens.
        animationOff(e);
        if (code == kEditLinesEnd) {
            // Saved under the dialog's name, which the editor receives as well. The pointer is
            // cleared in the copy, as an address has no meaning in a file.
            SEP_PARAM stored = r;
            stored.pNeighbours = nullptr;
            fltSaveRecord(&stored, c->name, fltBuildSeparatorDesc);
            const WORD roi = imgGetUserROI();
            const unsigned edited = imgSep_Edit(WORD(c->image | roi), WORD(destination | roi), c->name);
            // 2 reopens the dialog, 1 becomes kEditedEnd, and other results are returned
            // unchanged.
            again = edited == 2;
            code = edited == 1 ? kEditedEnd : int(edited);
        }
    }
    animationOff(e);
    std::free(e.palette);
    std::free(r.pNeighbours);
    // fltEndDialog still gets at the record, so no pointer to freed memory may stay in it.
    r.pNeighbours = nullptr;
    // Removes the map set for the preview of a 16-bit image.
    if (sixteenBit)
        dspSetMapLut16(nullptr, 0);
    fltEndDialog(code);
    return code;
}

}  // namespace separator_dialog
}  // namespace imgproc

extern "C" int fltDefineSeparator(const char* name, WORD source, WORD destination, DWORD showExecute,
                                  DWORD offerEdit)
{
    namespace d = imgproc::separator_dialog;
    // Without a source the displayed image is taken.
    if (source == KPX_NO_BUFFER)
        source = dspGet();
    DWORD maskInfo = 0;
    const WORD savedMask = bmpGetMask(&maskInfo);
    const int type = bmpGetType(source);
    const int bytes = bmpGetDimension(source, nullptr, nullptr);
    WORD working = KPX_NO_BUFFER;
    WORD greyCopy = KPX_NO_BUFFER;
    WORD shown = KPX_NO_BUFFER;
    // Grey images of one or two bytes are used directly, colour ones through a grey copy. For
    // other types working stays KPX_NO_BUFFER, and run has to cope with that.
    if (type == d::kTypeGrey && (bytes == 1 || bytes == 2)) {
        working = source;
    } else if (type == d::kTypeColour) {
        greyCopy = imgDuplicate(source, 0, 0, 1, d::kTypeGrey);
        if (greyCopy != KPX_NO_BUFFER && bmpColorToGray(source, greyCopy, 1, 0, 0, 3.0)) {
            // Bits 8 to 11 of the source number are carried over to the number of the copy.
            working = WORD(greyCopy | (source & 0x0F00));
            // The preview is drawn on the grey copy: it takes the source's
            // place in the view while the dialog runs.
            if (dspGet() == kpxBufferOf(source)) {
                shown = dspGet();
                vpSetImage(0, greyCopy);
            }
        }
    }
    // The user's mask is off while the dialog runs and is set again with its saved information
    // afterwards.
    bmpSetMask(KPX_NO_BUFFER, 0, FALSE);
    const int code = d::run(working, destination, name, showExecute, offerEdit, type != d::kTypeColour);
    bmpSetMask(savedMask, maskInfo, (savedMask & 0x1000) == 0 ? TRUE : FALSE);
    // The view must be given its own image again before the grey copy it shows is freed.
    if (shown != KPX_NO_BUFFER)
        vpSetImage(0, shown);
    if (greyCopy != KPX_NO_BUFFER)
        imgFree(greyCopy);
    return code;
}

// The hook stays in force for later dialogs until it is replaced; null turns the result text off.
extern "C" void imgSep_SetResultHook(SEP_RESULT_HOOK hook)
{
    imgproc::separator_dialog::g_resultHook = hook;
}
