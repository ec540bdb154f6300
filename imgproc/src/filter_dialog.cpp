// The filters' modal dialogs with their live preview.
#include "filter_dialog.h"

#include "param_record_dialog.h"
#include "threshold_internal.h"

#include <kpx/display.h>
#include <zylutil/captions.h>
#include <zylutil/dialog_store.h>
#include <zylutil/messages.h>
#include <zylutil/numeric_fields.h>
#include <zylutil/param_files.h>
#include <zylutil/property_sheets.h>
#include <zylutil/windows.h>

#include <cstdlib>
#include <cstring>

namespace imgproc {
namespace filter_dialog {

// The one dialog context of the library; a second dialog is refused while
// it is set.
FilterDialogContext* running = nullptr;

constexpr int kHelpId = 9;
constexpr int kFileId = 101;

// Rounds up to a multiple of 16: 20 becomes 32, and 32 stays 32. fltBeginDialog uses it to place
// the record and the extra area within one block.
constexpr size_t alignedSize(size_t size)
{
    return (size + 15) & ~size_t(15);
}

// The record is untyped here; the spec tables address its members by byte offset, and the caller
// must cast to the member's real type.
void* recordPart(const FilterDialogContext& c, size_t offset)
{
    return static_cast<char*>(c.record) + offset;
}

// Shows the record in every field and check box.
void refresh(HWND dialog, const FilterDialogContext& c)
{
    const FilterDialogSpec& s = *c.spec;
    for (int i = 0; i < s.fieldCount; ++i)
        nedUpdateDlgItem(dialog, s.fields[i].id, FALSE);
    for (int i = 0; i < s.checkCount; ++i) {
        const auto* word = static_cast<const uint32_t*>(recordPart(c, s.checks[i].offset));
        CheckDlgButton(dialog, s.checks[i].id, *word > 0 ? BST_CHECKED : BST_UNCHECKED);
    }
}

bool isField(const FilterDialogSpec& s, int id)
{
    for (int i = 0; i < s.fieldCount; ++i)
        if (s.fields[i].id == id)
            return true;
    return false;
}

// A check box's click into the record; true when the value changed.
bool takeCheck(HWND dialog, const FilterDialogContext& c, int id)
{
    const FilterDialogSpec& s = *c.spec;
    for (int i = 0; i < s.checkCount; ++i) {
        if (s.checks[i].id != id)
            continue;
        auto* word = static_cast<uint32_t*>(recordPart(c, s.checks[i].offset));
        const uint32_t value = IsDlgButtonChecked(dialog, id) == BST_CHECKED ? s.checks[i].checked : 0;
        // Compared before the store, so that a click which leaves the word as it was does not ask
        // for a new preview.
        const bool changed = *word != value;
        *word = value;
        return changed;
    }
    return false;
}

// The parameter-file dialog on the working record; true when a set was
// loaded. A loaded set with values out of range is not taken.
bool fileDialog(const FilterDialogContext& c)
{
    const FilterKind& kind = *c.kind;
    // pfRecordDialog is given the working record itself, so a copy is kept for the case that the
    // loaded values fail fltCheckRecord.
    void* before = std::malloc(kind.size);
    if (before == nullptr) {
        OutOfMemoryError();
        return false;
    }
    std::memcpy(before, c.record, kind.size);
    bool loaded = pfRecordDialog(c.record, kind.size, kind.build, nullptr) == IO_LOADED;
    if (loaded && fltCheckRecord(kind, c.record) == nullptr) {
        // Put back in place rather than by swapping pointers, because the numeric fields were
        // bound to addresses inside this record.
        std::memcpy(c.record, before, kind.size);
        MessageBeep(0);
        loaded = false;
    }
    std::free(before);
    return loaded;
}

// Handles the messages of the shared filters, then passes them on to operDlgHook. A changed
// setting is signalled by replacing wParam with the update command, so the hook receives the
// field's or check box's own message as a request for a new preview. Until a context with a spec
// is running, messages are left unhandled.
INT_PTR CALLBACK sharedProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    FilterDialogContext* c = running;
    if (c == nullptr || c->spec == nullptr)
        return FALSE;
    const FilterDialogSpec& s = *c->spec;
    const WPARAM update = MAKEWPARAM(kPreviewUpdateId, 0);
    if (message == WM_INITDIALOG) {
        fltInitDialog(dialog, s.tagName);
        // Each field is bound to its double in the record first; the refresh after the loop then
        // has something to show.
        for (int i = 0; i < s.fieldCount; ++i) {
            const FilterField& f = s.fields[i];
            nedInitExDlgItem(dialog, f.id, static_cast<double*>(recordPart(*c, f.offset)), f.minimum, f.maximum,
                             f.increment, f.page, f.grain, f.flags);
        }
        refresh(dialog, *c);
    } else if (message == WM_COMMAND) {
        const int id = LOWORD(wParam);
        // Each of the three buttons ends the dialog with its own id, from which fltRunDialog
        // decides whether the image and the record are kept.
        if (id == IDOK || id == IDCANCEL || id == kExecuteId) {
            dlgStoreData(dialog, s.tagName);
            EndDialog(dialog, id);
        } else if (id == kHelpId) {
            ShowHelp(1, s.helpId);
        } else if (id == kFileId) {
            if (fileDialog(*c)) {
                refresh(dialog, *c);
                wParam = update;
            }
        } else if (HIWORD(wParam) == NEDN_CHANGED && isField(s, id)) {
            wParam = update;
        } else if (takeCheck(dialog, *c, id)) {
            wParam = update;
        }
    }
    return operDlgHook(c->preview, dialog, message, wParam, lParam);
}

// Reads the spec and the record through the context at the time of the call, so it computes with
// the current settings.
int previewRoutine(WORD source, WORD destination, void* context)
{
    auto* c = static_cast<FilterDialogContext*>(context);
    return c->spec->preview(source, destination, c->record);
}

}  // namespace filter_dialog

// Context, record and extra area share one calloc block, so a single free releases them all. The
// zero fill leaves spec, preview and window null until later steps set them. The kind is kept by
// address and must outlive the dialog.
FilterDialogContext* fltBeginDialog(WORD image, const char* name, DWORD showExecute, const FilterKind& kind,
                                    size_t extraSize)
{
    if (filter_dialog::running != nullptr)
        return nullptr;
    const size_t head = filter_dialog::alignedSize(sizeof(FilterDialogContext));
    const size_t recordRoom = filter_dialog::alignedSize(kind.size);
    void* block = std::calloc(1, head + recordRoom + extraSize);
    if (block == nullptr) {
        OutOfMemoryError();
        return nullptr;
    }
    auto* c = static_cast<FilterDialogContext*>(block);
    c->record = static_cast<char*>(block) + head;
    c->extra = extraSize > 0 ? static_cast<char*>(block) + head + recordRoom : nullptr;
    c->kind = &kind;
    if (name != nullptr && name[0] != '\0') {
        // At most 259 characters are copied; the last byte stays 0 from calloc, so a longer name
        // is cut but still terminated.
        std::strncpy(c->nameBuffer, name, sizeof c->nameBuffer - 1);
        c->name = c->nameBuffer;
    }
    void* loaded = fltLoadRecord(kind, c->name);
    if (fltCheckRecord(kind, loaded) != nullptr)
        std::memcpy(c->record, loaded, kind.size);
    else
        kind.defaults(c->record);
    // The copy owns nothing of the loaded record: read sets carry no tables.
    pfFreeRecord(&loaded);
    c->image = image == KPX_NO_BUFFER ? dspGet() : image;
    c->suitable = fltImageSuitable(c->image);
    c->showExecute = showExecute != 0 ? TRUE : FALSE;
    // Set last, once the context is filled. Each successful begin needs its fltEndDialog, or later
    // dialogs are refused.
    filter_dialog::running = c;
    return c;
}

FilterDialogContext* fltDialogContext()
{
    return filter_dialog::running;
}

void fltInitDialog(HWND dialog, const char* tagName)
{
    FilterDialogContext* c = filter_dialog::running;
    if (c == nullptr)
        return;
    dlgRestoreData(dialog, tagName);
    utlAddNameToCaption(dialog, c->name);
    c->window = dialog;
    RECT r{};
    GetWindowRect(dialog, &r);
    c->windowSize = SIZE{r.right - r.left, r.bottom - r.top};
    if (HWND execute = GetDlgItem(dialog, kExecuteId)) {
        EnableWindow(execute, c->suitable);
        ShowWindow(execute, c->showExecute ? SW_SHOW : SW_HIDE);
    }
}

void fltEndDialog(int code)
{
    FilterDialogContext* c = filter_dialog::running;
    if (c == nullptr)
        return;
    // The save has to come before the free, since the record and the name's buffer both lie in the
    // block. Cancel and 0 save nothing.
    if (code == IDOK || code == kExecuteId)
        fltSaveRecord(c->record, c->name, c->kind->build);
    filter_dialog::running = nullptr;
    std::free(c);
}

int fltRunDialog(const FilterDialogSpec& spec, const char* name, WORD image, DWORD showExecute)
{
    FilterDialogContext* c = fltBeginDialog(image, name, showExecute, *spec.kind, 0);
    if (c == nullptr)
        return 0;
    // Set before the preview is made, because previewRoutine reaches the filter's function through
    // it.
    c->spec = &spec;
    c->preview = operInitPreview(c->image, c->suitable, filter_dialog::previewRoutine, nullptr, c);
    operSetId(c->preview, kPreviewToggleId, kPreviewRestoreId, kPreviewUpdateId);
    INT_PTR code = 0;
    if (c->preview != nullptr)
        code = DialogBoxNew(moduleInstance(), spec.templateId, utlGetActiveFrameChild(), filter_dialog::sharedProc, 0);
    // A negative result from the dialog call becomes 0, which counts as not accepted: the record
    // is not saved.
    if (code < 0)
        code = 0;
    // The preview was given c as its context, so it is ended before fltEndDialog frees c.
    operExitPreview(c->preview, code == IDOK || code == kExecuteId, KPX_NO_BUFFER, 0);
    fltEndDialog(int(code));
    return int(code);
}

}  // namespace imgproc
