// Palette realisation of the report view for displays with 256 colours.
#include "report_view.h"

#include "report_accessors.h"
#include "report_errors.h"

#include <afx/gdi.h>
#include <zylpal/palette.h>

int CZylReportView::RealizePalette(CPalette* palette, BOOL background) {
    if (!GetSafeHwnd()) return 0;
    CClientDC dc(this);
    // The previous palette goes back before the context is released, as a background palette so
    // that restoring it claims no foreground colours.
    CPalette* previous = dc.SelectPalette(palette, background);
    const int realised = int(dc.RealizePalette());
    dc.SelectPalette(previous, TRUE);
    palSetNumColorChanged(realised);
    // A background call redraws even when no entry was realised.
    if (palGetNumColorChanged() > 0 || realised != 0 || background) {
        m_viewport.SetBufferDirty();
        m_viewport.Redraw();
    }
    return realised;
}

extern "C" int repUpdateColors(CWnd*, CPalette* palette, BOOL background) {
    // A CException is reported here and does not pass through the C interface to the caller.
    try {
        if (CZylReportView* view = repGetCurrentView(TRUE)) view->RealizePalette(palette, background);
    } catch (CException* e) {
        repReportException(e);
    }
    return 0;
}
