// The sub-documents of the viewport window: image buffers of the engine.
// Identifier 0 (or 0xFFFF and above) stands for the image manager's
// current image buffer; the full 16-bit buffer number is used.
#include "mvp_internal.h"

#include <kpx/buffers.h>
#include <kpx/camera.h>
#include <kpx/views.h>
#include <zylbase/image_buffers.h>
#include <zylbase/image_files.h>
#include <zylbase/image_properties.h>
#include <zylgal/requests.h>
#include <zylutil/messages.h>

#include <cstring>

namespace mvp {

namespace {

constexpr UINT kModifiedProperty = 17;
constexpr UINT kTitleProperty = 1;
// Language-relative ids: mvp::language turns 196 into 10196 for English, or 11196 for German if
// that string exists.
constexpr UINT STR_SAVE_BUFFER = 196;
constexpr UINT STR_NOT_SAVED = 301;

// Methods pass resolved numbers on to each other; resolving a real buffer number again gives the
// same number.
WORD bufferOf(DWORD subDoc) {
    if (subDoc == 0 || subDoc >= 0xFFFF) return tbGetItem(TBTYPE_IMAGE, TBROLE_CURRENT);
    return WORD(subDoc);
}


}  // namespace

}  // namespace mvp

// Returns 1 when the buffer was deleted, 2 when it is kept, and 0 for the acquisition buffer or a
// failed delete. Here 0 as subDoc goes to the base class and does not mean the current image.
DWORD CMvpWnd::CloseSubDoc(int ask, int passOn, DWORD subDoc) {
    if (subDoc == 0) return CZylMDI::CloseSubDoc(ask, passOn, subDoc);
    WORD buffer = mvp::bufferOf(subDoc);
    if (buffer == camGetAcquisitionBuffer()) return 0;
    bool forced = ask == MVP_CLOSE_FORCE;
    if (ask && !forced && SaveModifiedSubDoc(buffer) == 0) return 2;
    // A protected buffer, or a modified one nobody was asked about, stays
    // unless the caller forces the close.
    if (!forced && (imgGetProtection(buffer) || (!ask && IsModifiedSubDoc(buffer)))) return 2;
    // Matters for a forced close, the only one that gets here with a protected buffer.
    imgSetProtection(buffer, FALSE);
    return imgDelete(buffer) ? 1 : 0;
}

int CMvpWnd::EnumSubDocs(ZYLMDIENUMPROC callback, long lParam) {
    int count = tbGetItemCount(TBTYPE_IMAGE);
    // Skips numbers whose type is 0. A callback returning 0 ends the enumeration, and the 0 is
    // passed on.
    for (int b = 1; b <= count; ++b)
        if (bmpGetType(WORD(b)) != 0 && callback(this, DWORD(b), lParam) == 0) return 0;
    return 1;
}

DWORD CMvpWnd::GetActiveSubDoc() { return tbGetItem(TBTYPE_IMAGE, TBROLE_CURRENT); }

int CMvpWnd::GetSubDocPathName(char* text, DWORD size, DWORD subDoc) {
    if (text == nullptr || size == 0) return FALSE;
    // Emptied first, so that a call that writes nothing reads as "no path". SaveSubDoc and
    // SaveModifiedSubDoc rely on this result to choose between file and dialog.
    text[0] = '\0';
    imgGetFileName(mvp::bufferOf(subDoc), text, int(size));
    return text[0] != '\0';
}

int CMvpWnd::GetSubDocTitle(char* text, DWORD size, DWORD subDoc) {
    if (text == nullptr || size == 0) return FALSE;
    // Here 0 asks for the window's own title, not for the current image's.
    if (subDoc == 0) {
        GetWindowText(text, int(size));
        return TRUE;
    }
    text[0] = '\0';
    imgGetPropStr(mvp::bufferOf(subDoc), mvp::kTitleProperty, text, int(size));
    return TRUE;
}

int CMvpWnd::IsModifiedSubDoc(DWORD subDoc) { return imgGetPropWord(mvp::bufferOf(subDoc), mvp::kModifiedProperty); }

DWORD CMvpWnd::SaveSubDoc(int saveAs, DWORD subDoc) {
    WORD buffer = mvp::bufferOf(subDoc);
    char path[MAX_PATH];
    // Without a path a plain save becomes Save As. The dialog's result is returned as it is, and
    // the modified flag is not touched here.
    if (saveAs || !GetSubDocPathName(path, sizeof path, buffer)) return imgSaveDialog(buffer);
    if (!imgSave(buffer, path, 4)) {
        utlWarning(mvp::state().instance, nullptr, mvp::language(mvp::STR_NOT_SAVED), MB_ICONSTOP, path,
                   imgGetFileProblem());
        return 0;
    }
    // Reached only after a successful save, so a failed one leaves the buffer marked as modified.
    SetModifiedSubDocFlag(FALSE, buffer);
    return 1;
}

// Returns 1 when the caller may go on and 0 when it must stop. Only a buffer without a path brings
// up the question.
int CMvpWnd::SaveModifiedSubDoc(DWORD subDoc) {
    WORD buffer = mvp::bufferOf(subDoc);
    char path[MAX_PATH];
    if (GetSubDocPathName(path, sizeof path, buffer)) return 1;
    char title[256];
    GetSubDocTitle(title, sizeof title, buffer);
    int answer = utlWarning(mvp::state().instance, nullptr, mvp::language(mvp::STR_SAVE_BUFFER), 0x23, UINT(buffer),
                            title);
    if (answer == IDNO) return 1;
    // Of the dialog's results only 2 stops the caller; CloseSubDoc then keeps the buffer.
    if (answer == IDYES) return imgSaveDialog(buffer) != 2 ? 1 : 0;
    return 0;
}

int CMvpWnd::SetActiveSubDoc(DWORD subDoc) {
    // The current image is already the active one, so there is nothing to switch.
    if (subDoc == 0) return 1;
    WORD buffer = mvp::bufferOf(subDoc);
    imgSetDisplay(buffer);
    bmpUpdateView(buffer);
    return 1;
}

void CMvpWnd::SetModifiedSubDocFlag(int modified, DWORD subDoc) {
    // Reduced to 1 or 0 before the cast, as a value such as 0x10000 would become 0 in a WORD.
    imgSetPropWord(mvp::bufferOf(subDoc), mvp::kModifiedProperty, WORD(modified ? 1 : 0));
}

int CMvpWnd::SetSubDocPathName(const char* path, DWORD subDoc) {
    imgSetFileName(mvp::bufferOf(subDoc), path);
    return 1;
}
