#pragma once
// The preview documents: a temporary MDI window in which one of the
// library's image dialogs shows its result, a kit bitmap that stays the
// dialog's. Opened through the preview template (templates.h): open an
// untitled document, attach it (AttachView), hand the view the bitmap,
// size the frame (bmpxAdjustWindowSize) and draw (bmpxDrawBitmapToWindow);
// closing all documents of the template closes every preview.
#include <afx/document.h>
#include <afx/mdi.h>
#include <imgkit/imgkit.h>

#include "preview_palette_view.h"

class CViewBmpx;

class CDocBmpx : public CDocument {
    DECLARE_DYNCREATE(CDocBmpx)
public:
    // Keeps the first view and its frame: false when there is no view or
    // the view has no frame.
    BOOL AttachView();
    void Serialize(CArchive&) override {}

    CFrameWnd* m_frame = nullptr;
    CViewBmpx* m_view = nullptr;
};

class CMdiBmpx : public CMDIChildWnd {
    DECLARE_DYNCREATE(CMdiBmpx)
};

class CViewBmpx : public CPaletteView {
    DECLARE_DYNCREATE(CViewBmpx)
public:
    // Fits the bitmap into the client area with its aspect ratio kept;
    // nothing without a bitmap.
    void OnDraw(CDC* dc) override;

    afx_msg LRESULT OnSetBitmap(WPARAM, LPARAM bitmap);
    afx_msg LRESULT OnRedraw(WPARAM, LPARAM);
    afx_msg LRESULT OnGetDC(WPARAM dc, LPARAM);
    afx_msg LRESULT OnSetPalette(WPARAM owned, LPARAM palette);

    // The bitmap shown (not owned; null shows nothing).
    const KITBITMAP* m_bitmap = nullptr;

    DECLARE_MESSAGE_MAP()
};

namespace pixutil {

// Opens a preview document showing `bitmap`, its frame sized to it and
// titled with the name of image buffer `source`; `document` receives the
// document opened (null when none). Its view, or null (after the
// out-of-memory message).
HWND openPreviewWindow(const KITBITMAP* bitmap, WORD source, CDocBmpx** document);

}  // namespace pixutil
