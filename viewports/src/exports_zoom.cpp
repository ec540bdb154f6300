// The zoom functions.
#include "mvp_internal.h"

#include <afx/frame.h>
#include <kpx/buffers.h>
#include <kpx/views.h>

#include <algorithm>

// Sets, reads and calculates a viewport's zoom, where a request of 0.0 stands for automatic.
// mvpCalculateAdjustZoom supplies the fitting zoom: mvpSetZoom applies it for a request of 0.0,
// and mvpAdjustViewZoom uses it to see whether the engine's zoom is out of date. A 0 from
// mvpSetZoom is not only a refusal, as it can also follow a zoom that was set.
extern "C" BOOL mvpSetZoom(int index, double zoom) {
    CMvpView* view = mvp::view();
    if (view == nullptr || zoom < 0.0) return 0;
    zoom = viewRoundZoom(zoom, 3, 0);
    CMvpViewport* v = view->viewport(view->resolve(index, false));
    if (v == nullptr || v->m_pRecord == nullptr) return 0;
    double oldZoom = v->Zoom(), oldScale = v->m_pRecord->scaleX, oldStretch = v->m_stretchX;
    if (zoom > 0.0)
        v->SetZoom(zoom);
    else
        v->SetZoom(mvpCalculateAdjustZoom(int(v->m_index), FALSE));
    double newScale = v->m_pRecord->scaleX, newStretch = v->m_stretchX;
    if (view->m_stretchMode == 0) return newScale != oldScale || zoom != oldScale;
    CFrameWnd* frame = v->GetParentFrame();
    if (zoom >= 1.0 && newStretch != oldStretch && oldZoom >= 1.0 && frame && !frame->IsIconic()) {
        RECT client;
        v->GetClientRect(&client);
        // WM_SIZE is sent by hand with the current client size. A client rectangle starts at 0,0,
        // so right and bottom are that size.
        v->SendMessage(WM_SIZE, frame->IsZoomed() ? SIZE_MAXIMIZED : SIZE_RESTORED,
                       MAKELPARAM(client.right, client.bottom));
        v->InvalidateRect(nullptr, FALSE);
        return 0;
    }
    if (newScale != oldScale) return 1;
    if (zoom < 1.0) return 0;
    return oldScale < 1.0 ? 1 : 0;
}

extern "C" double mvpGetZoom(int index) {
    double zoom = 0.0;
    if (mvp::state().currentWindow == nullptr) return 0.0;
    // The result is not checked: zoom keeps its 0.0 if the call writes nothing.
    mvpGetPropertyLong(index, MVP_LPROP_ZOOM, &zoom);
    return zoom;
}

extern "C" double mvpCalculateAdjustZoom(int index, BOOL force) {
    CMvpView* view = mvp::view();
    if (view == nullptr || mvp::state().currentWindow == nullptr) return 1.0;
    CMvpViewport* v = view->viewport(view->resolve(index, false));
    if (v == nullptr || v->m_pRecord == nullptr) return 1.0;
    // A fixed zoom counts as its own fit unless the caller forces the calculation.
    if (v->GetProperty(MVP_PROP_FIXEDZOOM) && !force) return v->Zoom();
    RECT rect;
    ::GetWindowRect(v->m_pRecord->window, &rect);
    LONG width = rect.right - rect.left, height = rect.bottom - rect.top;
    if (view->singleMode()) {
        ++width;
        ++height;
    }
    if (width <= 0) width = 32;
    if (height <= 0) height = 32;
    WORD imageWidth = 0, imageHeight = 0;
    bmpGetDimension(v->m_pRecord->buffer, &imageWidth, &imageHeight);
    if (imageWidth == 0 || imageHeight == 0) return 1.0;
    double zoom = viewRoundZoom(std::min(double(width) / imageWidth, double(height) / imageHeight), 3, 0);
    // The smaller ratio fits both sides: a 1000 x 1000 image in 500 x 400 gives 0.4. A 200 x 100
    // image gives 2.5, cut to 1.0, so fitting never enlarges.
    return std::clamp(zoom, 0.01, 1.0);
}

extern "C" BOOL mvpAdjustViewZoom(int index) {
    CMvpView* view = mvp::view();
    CMvpViewport* v = view ? view->viewport(view->resolve(index, false)) : nullptr;
    if (v == nullptr || v->GetProperty(MVP_PROP_FIXEDZOOM)) return FALSE;
    int id = v->EngineView();
    if (mvpCalculateAdjustZoom(int(v->m_index), FALSE) == viewGetZoom(id)) return FALSE;
    // Passes 0.0, the automatic request, and not the zoom just calculated.
    viewSetZoom(id, 0.0);
    RECT client;
    v->GetClientRect(&client);
    v->LayoutScrollBars(SIZE_RESTORED, client.right, client.bottom, FALSE);
    return TRUE;
}
