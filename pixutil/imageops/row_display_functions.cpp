// The row display window's flat interface: open, write rows, close.
#include <pixutil/windows.h>
#include <zylutil/messages.h>

#include "row_display_window.h"
#include "templates.h"

namespace {

// The view of a row display document of the library's template; null for
// anything else (a closed document's handle among them).
CViewDspl* viewOf(void* handle)
{
    CMultiDocTemplate* docTemplate = pixutil::rowDisplayTemplate();
    if (!docTemplate || !handle) return nullptr;
    for (POSITION pos = docTemplate->GetFirstDocPosition(); pos;) {
        CDocument* document = docTemplate->GetNextDoc(pos);
        if (document != handle) continue;
        POSITION views = document->GetFirstViewPosition();
        CView* view = views ? document->GetNextView(views) : nullptr;
        return view && view->IsKindOf(RUNTIME_CLASS(CViewDspl)) ? static_cast<CViewDspl*>(view) : nullptr;
    }
    return nullptr;
}

}  // namespace

extern "C" void* ldspCreateWindow(DWORD width, DWORD rows, DWORD bitsPerPixel, DWORD kind, const BYTE* lut,
                                  DWORD low, DWORD high, LPCSTR title)
{
    CMultiDocTemplate* docTemplate = pixutil::rowDisplayTemplate();
    if (!docTemplate) return nullptr;
    if (width == 0 || rows == 0 || width > 0x7FFF'FFFF || rows > 0x7FFF'FFFF) return nullptr;
    if (bitsPerPixel == 8 && kind == CViewDspl::kKindPalette && !lut) return nullptr;
    CDocument* document = docTemplate->OpenDocumentFile(nullptr, TRUE);
    if (!document) {
        OutOfMemoryError();
        return nullptr;
    }
    CViewDspl* view = viewOf(document);
    CFrameWnd* frame = view ? view->GetParentFrame() : nullptr;
    if (!frame) {
        document->OnCloseDocument();
        return nullptr;
    }
    // The frame shows its document's title: a text set on the frame alone
    // would give way to it at the next update of the frame's title.
    if (title) document->SetTitle(title);
    RowFormat format{int(width), int(rows), int(bitsPerPixel), kind, lut, low, high};
    if (!view->CreateBitmap(format)) {
        frame->DestroyWindow();
        return nullptr;
    }
    return document;
}

extern "C" DWORD ldspWriteAndDisplayRow(void* document, DWORD row, const void* data, DWORD mode)
{
    CViewDspl* view = viewOf(document);
    if (!view || !view->GetParentFrame()) return 0;
    return view->WriteRow(row, data, mode);
}

extern "C" DWORD ldspCloseDocument(void* document)
{
    if (!pixutil::rowDisplayTemplate()) return 0;
    CViewDspl* view = viewOf(document);
    CFrameWnd* frame = view ? view->GetParentFrame() : nullptr;
    if (!frame) return 0;
    frame->DestroyWindow();
    return 1;
}
