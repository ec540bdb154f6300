// The gamma dialogs: one gamma for grey images, three for colour, stored in
// a parameter set. Grey images preview through the display's animated
// lookup table, colour images through the preview service on the image.
#include "filter_dialog.h"
#include "filter_dialog_resource.h"
#include "param_record_dialog.h"
#include "threshold_internal.h"

#include <kpx/buffers.h>
#include <kpx/display.h>
#include <kpx/views.h>
#include <zylutil/captions.h>
#include <zylutil/dialog_store.h>
#include <zylutil/numeric_fields.h>
#include <zylutil/param_files.h>
#include <zylutil/property_sheets.h>
#include <zylutil/windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace imgproc {
namespace gamma_dialog {

constexpr int kTypeColour = 512;
constexpr DWORD kHelpGrey = 24011;
constexpr DWORD kHelpColour = 24021;
constexpr DWORD kFlagExecute = 2;  // OK is reported as 7: the caller applies the correction

// The state of one dialog run, held on define's stack. The dialog procedure reaches it through
// current and the preview routine through its context argument, so neither may use it after define
// returns.
struct Context {
    char dataName[32];  // "Gamma-Correction 1" or "Gamma-Correction 3"
    const char* name;   // the parameter set; null for the default set
    char nameBuffer[260];
    WORD image;
    uint32_t channels;
    bool colour;
    // Edited in place by the fields and read by both kinds of preview, so a change needs no
    // copying to show.
    GAMMA_PARAM* record;
    // Stays null for grey images, which preview through the display table instead.
    HPREVIEW preview;
};

// The running gamma dialog (modal: one at a time).
Context* current = nullptr;

DescriptorBuilder builderOf(uint32_t channels)
{
    return channels == 3 ? fltBuildGamma3Desc : fltBuildGamma1Desc;
}

// Grey images: channel 1's gamma curve as the display's animated table.
void showGreyPreview(const Context& c)
{
    if (c.colour)
        return;
    LONG table[256];
    gammaTable(table, 256, c.record->gamma[0]);
    BYTE palette[256 * 3];
    for (int i = 0; i < 256; ++i)
        palette[3 * i] = palette[3 * i + 1] = palette[3 * i + 2] = BYTE(std::clamp<LONG>(table[i], 0, 255));
    dspAnimateLUT(0, 256, palette);
}

void refresh(HWND dialog, const Context& c)
{
    for (uint32_t i = 0; i < c.channels; ++i)
        nedUpdateDlgItem(dialog, int(IDC_GAMMA_FIRST + i), FALSE);
    CheckRadioButton(dialog, IDC_GAMMA_PIXELS, IDC_GAMMA_TABLE,
                     (c.record->mode & GAMMA_MODE_PIXELS) != 0 ? IDC_GAMMA_PIXELS : IDC_GAMMA_TABLE);
}

// The parameter-file dialog; true when a set of this channel count with
// valid values was loaded into the record.
bool fileDialog(Context& c)
{
    // pfRecordDialog is handed the live record, so a copy is kept to put back when the loaded set
    // does not fit or nothing was loaded.
    GAMMA_PARAM before = *c.record;
    const bool loaded =
        pfRecordDialog(c.record, sizeof(GAMMA_PARAM), builderOf(c.channels), nullptr) == IO_LOADED;
    if (loaded && gammaValid(*c.record) && c.record->channels == c.channels)
        return true;
    // The beep marks a set that was read but refused; other outcomes stay silent.
    if (loaded)
        MessageBeep(0);
    *c.record = before;
    return false;
}

INT_PTR CALLBACK dialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    Context* c = current;
    if (c == nullptr)
        return FALSE;
    // Passed on in place of the received wParam, this turns a changed field or a loaded file into
    // the preview's update command, under the id that define registered with operSetId.
    const WPARAM update = MAKEWPARAM(kPreviewUpdateId, 0);
    if (message == WM_INITDIALOG) {
        dlgRestoreData(dialog, c->dataName);
        utlAddNameToCaption(dialog, c->name);
        // Only the channels in use get a field. Each is given the address of its gamma, so the
        // record must stay where it is while the dialog is open.
        for (uint32_t i = 0; i < c->channels; ++i)
            nedInitExDlgItem(dialog, int(IDC_GAMMA_FIRST + i), &c->record->gamma[i], 0.01, 10.0, 0.01, 1.0, 0.01, 0);
        refresh(dialog, *c);
        // The hook's answer is kept as the return value because the grey preview is shown after
        // it.
        const INT_PTR result = operDlgHook(c->preview, dialog, message, wParam, lParam);
        showGreyPreview(*c);
        return result;
    }
    if (message == WM_COMMAND) {
        const int id = LOWORD(wParam);
        if (id == IDC_GAMMA_PIXELS) {
            c->record->mode = GAMMA_MODE_PIXELS;
        } else if (id == IDC_GAMMA_TABLE) {
            c->record->mode = 1;
        } else if (HIWORD(wParam) == NEDN_CHANGED && id >= IDC_GAMMA_FIRST &&
                   id < IDC_GAMMA_FIRST + int(c->channels)) {
            showGreyPreview(*c);
            wParam = update;
        } else if (id == IDC_FILTER_FILE) {
            if (fileDialog(*c)) {
                refresh(dialog, *c);
                showGreyPreview(*c);
                wParam = update;
            }
        } else if (id == IDHELP) {
            ShowHelp(1, c->channels == 1 ? kHelpGrey : kHelpColour);
        } else if (id == IDOK || id == IDCANCEL) {
            // The dialog's own data is stored on OK and Cancel alike, the parameter set only on
            // OK.
            dlgStoreData(dialog, c->dataName);
            if (id == IDOK)
                pfSaveRecord(c->record, pfDescName(c->name), builderOf(c->channels), nullptr);
            EndDialog(dialog, id);
        }
    }
    // Also reached after EndDialog, which only marks the dialog for closing, so the hook still
    // receives OK and Cancel.
    return operDlgHook(c->preview, dialog, message, wParam, lParam);
}

int previewRoutine(WORD source, WORD destination, void* context)
{
    return gammaApply(source, destination, *static_cast<Context*>(context)->record);
}

int define(WORD image, const char* name, DWORD flags, uint32_t channels, UINT templateId)
{
    // The dialog procedure finds its state through one shared pointer, so a second dialog is
    // refused while one is open.
    if (current != nullptr)
        return 0;
    Context c{};
    std::snprintf(c.dataName, sizeof c.dataName, "%s %u", "Gamma-Correction", unsigned(channels));
    if (name != nullptr && name[0] != '\0') {
        // At most 259 characters go into the zeroed buffer, so the name stays terminated. An empty
        // name leaves c.name null and so selects the default set.
        std::strncpy(c.nameBuffer, name, sizeof c.nameBuffer - 1);
        c.name = c.nameBuffer;
    }
    c.image = image == KPX_NO_BUFFER ? dspGet() : image;
    c.channels = channels;
    c.colour = bmpGetType(c.image) == kTypeColour;
    c.record = gammaLoadRecord(c.name, channels);
    if (c.record == nullptr)
        return 0;
    // Values that gammaApply would refuse, or a set for another channel count, are replaced before
    // the fields are tied to the record.
    if (!gammaValid(*c.record) || c.record->channels != channels)
        gammaDefaults(c.record, channels);
    // The previous setting is kept and put back once the dialog has closed. The failure return
    // above comes before this change, so it has nothing to restore.
    const BOOL animated = dspSetAnimateLUT(TRUE);
    if (c.colour) {
        c.preview = operInitPreview(c.image, TRUE, previewRoutine, nullptr, &c);
        operSetId(c.preview, kPreviewToggleId, kPreviewRestoreId, kPreviewUpdateId);
    }
    current = &c;
    INT_PTR code = DialogBoxNew(moduleInstance(), templateId, utlGetActiveFrameChild(), dialogProc, 0);
    current = nullptr;
    if (code < 0)
        code = 0;
    // A cancelled dialog leaves the image as it was.
    operExitPreview(c.preview, code == IDOK, KPX_NO_BUFFER, 0);
    // Must come after operExitPreview, because the preview routine reads this record.
    std::free(c.record);
    dspSetAnimateLUT(animated);
    viewInvalidate(0, KPX_INVALIDATE_ALL, 0);
    viewUpdate(0);
    // Translated last, since operExitPreview is told of acceptance by comparing the code with
    // IDOK.
    if (code == IDOK && (flags & kFlagExecute) != 0)
        code = kExecuteId;
    return int(code);
}

}  // namespace gamma_dialog
}  // namespace imgproc

extern "C" int gamma_Define(WORD image, const char* name, DWORD flags)
{
    return imgproc::gamma_dialog::define(image, name, flags, 1, IDD_GAMMA_GREY);
}

extern "C" int gamma_DefineRGB(WORD image, const char* name, DWORD flags)
{
    return imgproc::gamma_dialog::define(image, name, flags, 3, IDD_GAMMA_RGB);
}
