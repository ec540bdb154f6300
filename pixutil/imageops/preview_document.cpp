// The preview document and its frame.
#include "preview_window.h"

IMPLEMENT_DYNCREATE(CDocBmpx, CDocument)
IMPLEMENT_DYNCREATE(CMdiBmpx, CMDIChildWnd)

BOOL CDocBmpx::AttachView()
{
    POSITION pos = GetFirstViewPosition();
    CView* view = pos ? GetNextView(pos) : nullptr;
    CFrameWnd* frame = view ? view->GetParentFrame() : nullptr;
    if (!frame || !view->IsKindOf(RUNTIME_CLASS(CViewBmpx))) return FALSE;
    m_view = static_cast<CViewBmpx*>(view);
    m_frame = frame;
    return TRUE;
}
