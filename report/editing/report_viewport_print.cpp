// The page viewport on a printer: the page at its true paper size, one
// logical unit a tenth of a millimetre, drawn without the screen's aids.
#include "report_viewport.h"

#include <afx/gdi.h>
#include <afx/view.h>

#include <cmath>

BOOL CZylReportViewport::OnPreparePrinting(CPrintInfo*) { return GetModel() != nullptr; }

void CZylReportViewport::OnPrepareDC(CDC* dc, CPrintInfo*) {
    const HDC context = dc->GetSafeHdc();
    const SIZE page = GetPageSize();
    const int px = dc->GetDeviceCaps(LOGPIXELSX), py = dc->GetDeviceCaps(LOGPIXELSY);
    const POINT origin = GetVirtualOrigin();
    ::SetMapMode(context, MM_ANISOTROPIC);
    ::SetWindowOrgEx(context, origin.x, origin.y, nullptr);
    ::SetWindowExtEx(context, page.cx, page.cy, nullptr);
    ::SetViewportExtEx(context, LONG(std::lround(page.cx * px / 254.0)), LONG(std::lround(page.cy * py / 254.0)),
                       nullptr);
    ::SetViewportOrgEx(context, 0, 0, nullptr);
}

void CZylReportViewport::OnPrint(CDC* dc, CPrintInfo*) {
    const SIZE page = GetPageSize();
    const POINT origin = GetVirtualOrigin();
    DrawPageContents(dc->GetSafeHdc(), RECT{origin.x, origin.y, origin.x + page.cx, origin.y + page.cy});
}
