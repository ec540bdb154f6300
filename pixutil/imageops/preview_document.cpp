// The preview document and its frame.
#include "preview_window.h"

#include <pixutil/windows.h>
#include <kpx/types.h>
#include <zylbase/image_properties.h>
#include <zylutil/messages.h>

#include "templates.h"

// Opens an MDI window that shows a bitmap. The document template creates document, frame and view
// together, AttachView stores the latter two in the document, and openPreviewWindow then hands the
// bitmap to the view and names the window after the source buffer.
IMPLEMENT_DYNCREATE(CDocBmpx, CDocument)
IMPLEMENT_DYNCREATE(CMdiBmpx, CMDIChildWnd)

BOOL CDocBmpx::AttachView()
{
    POSITION pos = GetFirstViewPosition();
    CView* view = pos ? GetNextView(pos) : nullptr;
    CFrameWnd* frame = view ? view->GetParentFrame() : nullptr;
    if (!frame || !view->IsKindOf(RUNTIME_CLASS(CViewBmpx))) return FALSE;
    // Stored only after both checks, so a failed call leaves the members unchanged.
    m_view = static_cast<CViewBmpx*>(view);
    m_frame = frame;
    return TRUE;
}

namespace pixutil {

HWND openPreviewWindow(const KITBITMAP* bitmap, WORD source, CDocBmpx** opened)
{
    CDocTemplate* preview = previewTemplate();
    auto* document = preview ? dynamic_cast<CDocBmpx*>(preview->OpenDocumentFile(nullptr, TRUE)) : nullptr;
    *opened = document;
    if (document == nullptr || !document->AttachView()) {
        OutOfMemoryError();
        return nullptr;
    }
    CViewBmpx* view = document->m_view;
    // The bitmap must arrive before the sizing, which repaints the frame at once.
    view->SendMessage(BMPX_PREVIEW_SETBITMAP, 0, reinterpret_cast<LPARAM>(bitmap));
    bmpxAdjustWindowSize(view, bitmap);
    // The frame's title follows the document's: both name the image.
    const LPCSTR name = imgGetName(kpxBufferOf(source));
    document->SetTitle(name);
    document->m_frame->SetWindowText(name);
    return view->m_hWnd;
}

}  // namespace pixutil
