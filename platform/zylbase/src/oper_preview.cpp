// The live preview of an operation's dialog over a kept original.
#include "zylbase/oper_preview.h"

#include <kpx/buffers.h>
#include <kpx/views.h>

#include <new>

struct tagOPER_PREVIEW {
    WORD image = KPX_NO_BUFFER;     // the previewed image, with the caller's flag bits
    WORD original = KPX_NO_BUFFER;  // private copy of the image as it was; none when inactive
    OPER_PREVIEW_PROC preview = nullptr;
    OPER_PREVIEW_PROC quickRestore = nullptr;
    void* context = nullptr;
    UINT toggleId = 0, restoreId = 0, updateId = 0;
    bool on = false;       // the image shows the preview and follows updates
    bool changed = false;  // the image differs from the original
};

namespace oper_preview {

constexpr WORD kBufferMask = 0x00FF;

bool active(const tagOPER_PREVIEW& p)
{
    return p.original != KPX_NO_BUFFER;
}

// The views show the image as it now is at once: the dialog's user sees
// each change while the dialog keeps the input.
void refreshViews()
{
    viewInvalidate(0, KPX_INVALIDATE_ALL, 0);
    viewUpdate(0);
}

bool copyOriginalBack(tagOPER_PREVIEW& p)
{
    return kpxCopyImage(p.original, WORD(p.image & kBufferMask)) != FALSE;
}

void run(tagOPER_PREVIEW& p)
{
    if (!active(p) || p.preview == nullptr)
        return;
    // A failing routine leaves what it wrote so far on show.
    p.preview(p.original, p.image, p.context);
    p.changed = true;
    refreshViews();
}

void showOriginal(tagOPER_PREVIEW& p)
{
    if (!active(p) || !p.changed)
        return;
    if (p.quickRestore != nullptr)
        p.quickRestore(p.original, p.image, p.context);
    else
        copyOriginalBack(p);
    p.changed = p.quickRestore != nullptr;
    refreshViews();
}

}  // namespace oper_preview

extern "C" HPREVIEW operInitPreview(WORD image, BOOL active, OPER_PREVIEW_PROC preview,
                                    OPER_PREVIEW_PROC quickRestore, void* context)
{
    auto* p = new (std::nothrow) tagOPER_PREVIEW;
    if (p == nullptr)
        return nullptr;
    p->image = image;
    p->preview = preview;
    p->quickRestore = quickRestore;
    p->context = context;
    const WORD buffer = WORD(image & oper_preview::kBufferMask);
    if (active && image != KPX_NO_BUFFER && bmpGetType(buffer) != 0) {
        // The copy takes a number of its own only once the image fits.
        const WORD original = imgAlloc(1, 1, 1);
        if (original != KPX_NO_BUFFER && kpxCopyImage(buffer, original))
            p->original = original;
        else if (original != KPX_NO_BUFFER)
            imgFree(original);
    }
    p->on = oper_preview::active(*p);
    return p;
}

extern "C" BOOL operSetId(HPREVIEW preview, UINT toggleId, UINT restoreId, UINT updateId)
{
    if (preview == nullptr)
        return FALSE;
    preview->toggleId = toggleId;
    preview->restoreId = restoreId;
    preview->updateId = updateId;
    return TRUE;
}

extern "C" INT_PTR operDlgHook(HPREVIEW preview, HWND dialog, UINT message, WPARAM wParam, LPARAM /*lParam*/)
{
    if (message == WM_INITDIALOG) {
        if (preview != nullptr && preview->toggleId != 0) {
            HWND toggle = GetDlgItem(dialog, int(preview->toggleId));
            if (toggle != nullptr) {
                CheckDlgButton(dialog, int(preview->toggleId), preview->on ? BST_CHECKED : BST_UNCHECKED);
                EnableWindow(toggle, oper_preview::active(*preview));
            }
        }
        if (preview != nullptr && preview->on)
            oper_preview::run(*preview);
        return TRUE;
    }
    if (preview == nullptr || message != WM_COMMAND)
        return FALSE;
    const UINT id = LOWORD(wParam);
    if (id == 0)
        return FALSE;
    if (id == preview->toggleId) {
        preview->on = oper_preview::active(*preview) && IsDlgButtonChecked(dialog, int(id)) == BST_CHECKED;
        if (preview->on)
            oper_preview::run(*preview);
        else
            oper_preview::showOriginal(*preview);
        return TRUE;
    }
    if (id == preview->restoreId) {
        oper_preview::showOriginal(*preview);
        return TRUE;
    }
    if (id == preview->updateId) {
        if (preview->on)
            oper_preview::run(*preview);
        return TRUE;
    }
    return FALSE;
}

extern "C" BOOL operExitPreview(HPREVIEW preview, BOOL keep, WORD result, DWORD /*flags*/)
{
    if (preview == nullptr)
        return FALSE;
    bool done = true;
    if (oper_preview::active(*preview)) {
        const WORD image = WORD(preview->image & oper_preview::kBufferMask);
        const WORD target = WORD(result & oper_preview::kBufferMask);
        if (keep && result != KPX_NO_BUFFER && target != image) {
            done = kpxCopyImage(image, target) != FALSE;
            keep = FALSE;
        }
        if (!keep && preview->changed)
            done = oper_preview::copyOriginalBack(*preview) && done;
        imgFree(preview->original);
        oper_preview::refreshViews();
    }
    delete preview;
    return done ? TRUE : FALSE;
}
