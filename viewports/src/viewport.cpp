// A viewport window: its record, its life and its properties.
#include "mvp_internal.h"

#include <zylbase/image_events.h>
#include <zylutil/drag_service.h>

#include <afx/frame.h>
#include <kpx/buffers.h>
#include <kpx/views.h>
#include <zylpal/palette.h>

#include <cstdio>
#include <cstdlib>

// Gives a viewport window its record, which holds the window handles, drawing contexts, bitmap and
// scale, and lets callers read and change it by property number. The constructor allocates the
// record, Create leaves the buffer number in the shared state, and OnCreate picks it up while the
// window is being made. OnDestroy releases what the record owns and sets the pointer to null,
// which is why the methods here test it before use. Redrawing goes through the engine view found
// from the window's index, while palette changes arrive through a callback registered in OnCreate.
IMPLEMENT_DYNAMIC(CMvpViewport, CWnd)

namespace mvp {

// The image manager's lists tell a window what the user did with this message.
constexpr UINT kManagerNotify = 0x502;

}  // namespace mvp

BEGIN_MESSAGE_MAP(CMvpViewport, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_WM_LBUTTONDOWN()
    ON_WM_RBUTTONDOWN()
    ON_WM_RBUTTONUP()
    ON_MESSAGE(WM_DRAGFEEDBACK, &CMvpViewport::OnDragFeedback)
    ON_MESSAGE(WM_DRAGDROP, &CMvpViewport::OnDrop)
    ON_MESSAGE(WM_DRAGBEGIN, &CMvpViewport::OnDragBegin)
    ON_MESSAGE(WM_DRAGEND, &CMvpViewport::OnDragEnd)
    ON_MESSAGE(mvp::kManagerNotify, &CMvpViewport::OnManagerNotify)
    ON_WM_RENDERFORMAT()
END_MESSAGE_MAP()

CMvpViewport::CMvpViewport() {
    // calloc zeroes the record, so handles and pointers not set here start as null and can be
    // passed to free. If allocation fails the object still exists, but OnCreate then refuses to
    // make the window.
    m_pRecord = static_cast<tagMDIIMG*>(std::calloc(1, sizeof(tagMDIIMG)));
    if (m_pRecord != nullptr) {
        m_pRecord->scaleX = 1.0;
        m_pRecord->scaleY = 1.0;
        m_pRecord->value154 = 0;
        m_pRecord->value158 = 180;
        m_pRecord->value170 = 1;
    }
}

CMvpViewport::~CMvpViewport() {
    // Destroying the window runs OnDestroy, which frees the record and nulls the pointer, so the
    // free below then does nothing. It releases a record only when no window was ever created or
    // the window could not reach OnDestroy.
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd)) DestroyWindow();
    std::free(m_pRecord);
}

BOOL CMvpViewport::Create(const RECT& rect, CWnd* parent, WORD buffer, int index, BOOL) {
    // WM_CREATE is handled inside CreateEx, so the buffer must be stored before that call for
    // OnCreate to find it.
    mvp::state().creatingBuffer = buffer;
    // The stored index is one-based: index 0 becomes 1, the same number the title shows.
    // EngineView passes this value on.
    m_index = DWORD(index + 1);
    char title[64];
    std::snprintf(title, sizeof title, mvp::loadString(mvp::language(mvp::STR_VIEWPORT)), index + 1);
    return CreateEx(0, "ZylImageView", title, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, rect, parent, 0);
}

int CMvpViewport::OnCreate(LPCREATESTRUCT cs) {
    if (CWnd::OnCreate(cs) == -1) return -1;
    m_paletteHandler.Register(this, nullptr, mvpUpdateViewportColors);
    tagMDIIMG* r = m_pRecord;
    // Returning -1 from WM_CREATE makes the window creation fail, so no viewport window lives on
    // without a record.
    if (r == nullptr) return -1;
    ::SetWindowLongPtr(m_hWnd, 2, reinterpret_cast<LONG_PTR>(r));
    r->window = m_hWnd;
    // The handles are found by climbing one parent at a time, so the window must sit in a grid
    // view, inside a frame, inside the MDI client. Another nesting level would shift all three.
    r->gridView = ::GetParent(m_hWnd);
    r->frame = ::GetParent(r->gridView);
    r->mdiClient = ::GetParent(r->frame);
    r->palette = palGetPaletteHandle(PAL_TYPE_CURRENT);
    r->buffer = mvp::state().creatingBuffer;
    r->bitmap = nullptr;
    // Both contexts are kept for the life of the window and given back in OnDestroy. The memory
    // context is made from the window's, so it matches its colour format.
    r->windowDC = ::GetDC(m_hWnd);
    r->memoryDC = ::CreateCompatibleDC(r->windowDC);
    r->scaleX = r->scaleY = 1.0;
    r->kind = 1;
    r->paletteState = 0;
    r->paletteBlock = nullptr;
    r->paletteRgb = nullptr;
    m_paletteType = palGetActivPaletteType();
    SCROLLINFO none{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS, 0, 0, 0, 0, 0};
    WriteScroll(SB_VERT, &none, FALSE);
    WriteScroll(SB_HORZ, &none, FALSE);
    RegisterDropTarget();
    return 0;
}

void CMvpViewport::OnDestroy() {
    CWnd::OnDestroy();
    m_paletteHandler.Unregister(this);
    // This must come before the record is freed and its pointer set to null below.
    ReleaseOffscreenBitmap();
    if (tagMDIIMG* r = m_pRecord) {
        if (r->windowDC) ::ReleaseDC(m_hWnd, r->windowDC);
        // The memory context goes before the bitmap because GDI cannot delete a bitmap that is
        // still selected into a context.
        if (r->memoryDC) ::DeleteDC(r->memoryDC);
        if (r->bitmap) ::DeleteObject(r->bitmap);
        std::free(r->heapBlock);
        std::free(r->paletteBlock);
        std::free(r->sourceLut);
        std::free(r);
        m_pRecord = nullptr;
    }
    dragUnregister(m_hWnd);
}

// Answering TRUE tells Windows the background is done, so nothing is erased before painting and
// the image does not flicker.
BOOL CMvpViewport::OnEraseBkgnd(CDC*) { return TRUE; }

LRESULT CMvpViewport::OnManagerNotify(WPARAM code, LPARAM lParam) {
    return ImgCardHandleToolbarMessage(m_hWnd, code, lParam);
}

int CMvpViewport::EngineView() const { return viewGetIDFromMvpID(int(m_index)); }

// The size on screen in whole pixels, rounded down: an image 333 wide stretched by 1.5 gives 499.
// Without a record it is 0.
LONG CMvpViewport::DisplayedWidth() const { return m_pRecord ? LONG(m_pRecord->imageWidth * m_stretchX) : 0; }
LONG CMvpViewport::DisplayedHeight() const { return m_pRecord ? LONG(m_pRecord->imageHeight * m_stretchY) : 0; }
double CMvpViewport::Zoom() const { return m_pRecord ? m_stretchX * m_pRecord->scaleX : 0.0; }

BOOL CMvpViewport::Link(WORD buffer) {
    if (m_pRecord == nullptr) return 0;
    m_pRecord->buffer = buffer;
    return 1;
}

void CMvpViewport::Refresh(BOOL update) {
    // Remembering the palette type here lets mvpUpdateViewportColors tell later whether the type
    // has changed since the last refresh.
    m_paletteType = palGetActivPaletteType();
    viewInvalidate(EngineView(), 47, 0);
    if (update) viewUpdate(EngineView());
}

// State 0 swaps the bitmap for a tiny placeholder to free its memory; another state marks the
// bitmap as present again and asks for a redraw, but only if it was marked absent. The state is
// returned in each case, even when nothing was done.
int CMvpViewport::ReleaseBitmap(int state) {
    tagMDIIMG* r = m_pRecord;
    if (r == nullptr) return state;
    if (state == 0) {
        // The placeholder is made first, so a failure leaves the old bitmap and the view property
        // untouched. Selecting it into the memory context then frees the old bitmap from that
        // context, which must happen before the old one can be deleted.
        HBITMAP placeholder = ::CreateCompatibleBitmap(r->windowDC, 10, 10);
        if (placeholder == nullptr) return state;
        viewSetProp(EngineView(), KPX_VIEW_BITMAP_PRESENT, 0);
        ::SelectObject(r->memoryDC, placeholder);
        if (r->bitmap) ::DeleteObject(r->bitmap);
        r->bitmap = placeholder;
        r->bitmapWidth = 10;
        r->bitmapHeight = 10;
        ReleaseOffscreenBitmap();
    } else if (viewGetProp(EngineView(), KPX_VIEW_BITMAP_PRESENT, 0) == 0) {
        viewSetProp(EngineView(), KPX_VIEW_BITMAP_PRESENT, state);
        Refresh(FALSE);
    }
    return state;
}

LONG_PTR CMvpViewport::GetProperty(int id) {
    tagMDIIMG* r = m_pRecord;
    if (r == nullptr) return -1;
    switch (id) {
    case MVP_PROP_LINK: return r->buffer;
    case MVP_PROP_WINDOW: return reinterpret_cast<LONG_PTR>(r->window);
    case MVP_PROP_FRAME: return reinterpret_cast<LONG_PTR>(r->frame);
    case MVP_PROP_GRIDVIEW: return reinterpret_cast<LONG_PTR>(r->gridView);
    case MVP_PROP_DDB: return reinterpret_cast<LONG_PTR>(r->bitmap);
    case MVP_PROP_WIDTH: return DisplayedWidth();
    case MVP_PROP_HEIGHT: return DisplayedHeight();
    // The engine stores automatic zoom, the opposite of fixed zoom, so the value is inverted here
    // and in SetProperty.
    case MVP_PROP_FIXEDZOOM: return viewGetProp(EngineView(), KPX_VIEW_AUTOMATIC_ZOOM, 0) ? 0 : 1;
    case MVP_PROP_NORMALWIDTH: return r->normalFrame.right - r->normalFrame.left;
    case MVP_PROP_NORMALHEIGHT: return r->normalFrame.bottom - r->normalFrame.top;
    default: return -1;
    }
}

LONG_PTR CMvpViewport::SetProperty(int id, LONG_PTR value) {
    tagMDIIMG* r = m_pRecord;
    if (r == nullptr) return -1;
    switch (id) {
    case MVP_PROP_LINK: Link(WORD(value)); break;
    // The record takes over the handle: ReleaseBitmap or OnDestroy will delete it later, so the
    // caller must not. The handle it replaces is not deleted here.
    case MVP_PROP_DDB: r->bitmap = reinterpret_cast<HBITMAP>(value); break;
    case MVP_PROP_FIXEDZOOM: viewSetProp(EngineView(), KPX_VIEW_AUTOMATIC_ZOOM, value ? 0 : 1); break;
    default: break;
    }
    return value;
}

// The type behind out depends on the id: an object or record pointer, a double or a RECT. The
// caller must supply storage of that type, as nothing here can check it.
BOOL CMvpViewport::GetPropertyLong(int id, void* out) {
    tagMDIIMG* r = m_pRecord;
    if (r == nullptr || out == nullptr) return FALSE;
    switch (id) {
    case MVP_LPROP_OBJECT: *static_cast<CMvpViewport**>(out) = this; return TRUE;
    case MVP_LPROP_ZOOM: *static_cast<double*>(out) = Zoom(); return TRUE;
    case MVP_LPROP_SCALE: *static_cast<double*>(out) = r->scaleX; return TRUE;
    case MVP_LPROP_STRETCH: *static_cast<double*>(out) = m_stretchX; return TRUE;
    case MVP_LPROP_RECORD: *static_cast<tagMDIIMG**>(out) = r; return TRUE;
    case MVP_LPROP_IMAGERECT:
        *static_cast<RECT*>(out) =
            RECT{0, 0, LONG(r->imageWidth * m_stretchX - 1.0), LONG(r->imageHeight * m_stretchY - 1.0)};
        return TRUE;
    case MVP_LPROP_VISIBLERECT: {
        RECT client;
        GetClientRect(&client);
        LONG w = DisplayedWidth(), h = DisplayedHeight();
        LONG right = r->scrollX + LONG(std::min(LONG(client.right / m_stretchX), w - 1) * m_stretchX);
        LONG bottom = r->scrollY + LONG(std::min(LONG(client.bottom / m_stretchY), h - 1) * m_stretchY);
        *static_cast<RECT*>(out) = RECT{r->scrollX, r->scrollY, right, bottom};
        return TRUE;
    }
    default: return FALSE;
    }
}

// Realises the palette in both contexts, then chooses the cheaper redraw that will do. With the
// same palette type and no changed colours, the existing bitmap is just painted again if needed;
// otherwise Refresh has the engine redraw it and records the new type.
extern "C" int mvpUpdateViewportColors(CWnd* window, CPalette* palette, BOOL background) {
    auto* v = dynamic_cast<CMvpViewport*>(window);
    if (palette == nullptr || v == nullptr || v->m_pRecord == nullptr) return 0;
    tagMDIIMG* r = v->m_pRecord;
    ::SelectPalette(r->memoryDC, *palette, background);
    ::RealizePalette(r->memoryDC);
    ::SelectPalette(r->windowDC, *palette, background);
    UINT realised = ::RealizePalette(r->windowDC);
    // A failed realisation counts as no changed colours, so the error value is not taken for a
    // huge count.
    int changed = realised == GDI_ERROR ? 0 : int(realised);
    palSetNumColorChanged(changed);
    if (palGetActivPaletteType() == v->m_paletteType && palGetNumColorChanged() < 1) {
        CMvpView* view = mvp::view();
        if ((view && view->m_repaintOnRealise) || changed > 0 || background) {
            v->InvalidateRect(nullptr, FALSE);
            // The flag asks for one repaint, so it is cleared once that repaint has been
            // requested.
            if (view) view->m_repaintOnRealise = 0;
        }
    } else {
        v->Refresh(TRUE);
    }
    return changed;
}
