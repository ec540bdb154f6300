// The palette manager's callback for the archive views: a palette change
// reaches the gallery, or the form view when that is shown, of the archive
// window whose gallery hooked the palette messages.
#include <afx/gdi.h>

#include "form_view.h"
#include "gallery_view.h"
#include "load_guard.h"
#include "main_window.h"
#include "zylmain/documents.h"
#include "zylpal/palette.h"

namespace {

struct PaletteChange {
    HWND gallery;
    HPALETTE palette;
    bool force;
};

// Realises the palette in the shown gallery; the colours it changed.
int realizeInGallery(CArcVwGallery& gallery, HPALETTE palette) {
    const HDC dc = ::GetDC(gallery.m_hWnd);
    const HPALETTE old = ::SelectPalette(dc, palette, FALSE);
    const UINT realised = ::RealizePalette(dc);
    ::SelectPalette(dc, old, FALSE);
    ::ReleaseDC(gallery.m_hWnd, dc);
    return realised == GDI_ERROR ? 0 : static_cast<int>(realised);
}

BOOL visitArchiveWindow(HWND window, DWORD, LPARAM argument) {
    const auto& change = *reinterpret_cast<const PaletteChange*>(argument);
    auto* frame = dynamic_cast<CArcMainMDI*>(CWnd::FromHandlePermanent(window));
    CArcVwGallery* gallery = frame ? frame->Gallery() : nullptr;
    if (!gallery || gallery->m_hWnd != change.gallery) return TRUE;
    if (frame->ViewKind() == CArcMainMDI::kGalleryView) {
        // The manager answers with the colours the change altered so far,
        // which may be another window's realisation.
        const int changed = realizeInGallery(*gallery, change.palette);
        const int recorded = palSetNumColorChanged(changed);
        if (change.force || recorded > 0 || changed > 0) gallery->RedrawAfterPalette();
    } else if (frame->ViewKind() == CArcMainMDI::kFormView && frame->Form()) {
        frame->Form()->RealizePalette(CPalette::FromHandle(change.palette), change.force);
    }
    return TRUE;
}

}  // namespace

int arcUpdateColors(CWnd* window, CPalette* palette, BOOL force) {
    if (!window || !::IsWindow(window->m_hWnd) || !palette || !palette->m_hObject) return 0;
    PaletteChange change{window->m_hWnd, static_cast<HPALETTE>(palette->m_hObject), force != FALSE};
    docEnum(&visitArchiveWindow, reinterpret_cast<LPARAM>(&change), DOCTYPE_ARCHIVE, 0);
    return 0;
}
