// Zooming a viewport: the zoom splits into the bitmap scale the engine
// renders at and the stretch applied when painting; the centre of the view
// stays in place.
#include "mvp_internal.h"

#include <kpx/buffers.h>

#include <algorithm>

BOOL CMvpViewport::SetZoom(double zoom) {
    tagMDIIMG* r = m_pRecord;
    if (r == nullptr) return 1;
    CMvpView* view = mvp::view();
    bool stretchMode = view == nullptr || view->m_stretchMode != 0;
    double oldZoomX = r->scaleX * m_stretchX, oldZoomY = r->scaleY * m_stretchY;
    double scale = zoom, stretch = 1.0;
    if (stretchMode && zoom >= 1.0) {
        scale = 1.0;
        stretch = zoom;
    }
    bool changed;
    if (!stretchMode)
        changed = r->scaleX != zoom || r->scaleY != zoom || m_stretchX != 1.0 || m_stretchY != 1.0;
    else if (zoom > 1.0)
        changed = m_stretchX != zoom || m_stretchY != zoom;
    else if (zoom == 1.0)
        changed = r->scaleX != 1.0 || r->scaleY != 1.0 || m_stretchX != 1.0 || m_stretchY != 1.0;
    else
        changed = r->scaleX != zoom || r->scaleY != zoom;
    r->scaleX = r->scaleY = scale;
    m_stretchX = m_stretchY = stretch;
    // The image size follows the zoom, and also an image of another size
    // shown at the same zoom.
    SIZE size{};
    bmpGetSize(r->buffer, &size, 0);
    const LONG imageWidth = LONG(size.cx * scale + 0.5), imageHeight = LONG(size.cy * scale + 0.5);
    if (changed || imageWidth != r->imageWidth || imageHeight != r->imageHeight) {
        r->imageWidth = imageWidth;
        r->imageHeight = imageHeight;
        if (view) view->UpdateTitle(int(m_index));
    }
    RECT client;
    GetClientRect(&client);
    LONG w = DisplayedWidth(), h = DisplayedHeight();
    LONG hx = std::min(w / 2, client.right / 2), hy = std::min(h / 2, client.bottom / 2);
    double newZoomX = scale * stretch, newZoomY = newZoomX;
    if (r->scrollX != 0 && oldZoomX > 0.0)
        r->scrollX = std::max<LONG>(std::min<LONG>(LONG((r->scrollX + hx) / oldZoomX * newZoomX) - hx, w - client.right), 0);
    if (r->scrollY != 0 && oldZoomY > 0.0)
        r->scrollY = std::max<LONG>(std::min<LONG>(LONG((r->scrollY + hy) / oldZoomY * newZoomY) - hy, h - client.bottom), 0);
    return 1;
}
