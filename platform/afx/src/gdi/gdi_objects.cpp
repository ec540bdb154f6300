// Drawing-object wrappers and device contexts.
#include "afx/gdi.h"

#include <cstring>

#include "afx/module_state.h"
#include "gdi/handle_map.h"

namespace {

// The map is allocated on first use and never freed, so a wrapper destroyed during static
// destruction can still look itself up here.
orv_afx::HandleMap<CGdiObject, HGDIOBJ>& gdiMap() {
    static auto* map = new orv_afx::HandleMap<CGdiObject, HGDIOBJ>;
    return *map;
}

orv_afx::HandleMap<CDC, HDC>& dcMap() {
    static auto* map = new orv_afx::HandleMap<CDC, HDC>;
    return *map;
}

// A temporary wrapper of the class matching the object's kind, so that
// DYNAMIC_DOWNCAST on it answers as for a wrapper made by the caller.
CGdiObject* makeTemporaryGdiObject(HGDIOBJ h) {
    // A kind with no case of its own, and a handle GetObjectType rejects with 0, still gets a
    // plain CGdiObject, so the result is not null.
    CGdiObject* o = nullptr;
    switch (GetObjectType(h)) {
        case OBJ_PEN:
        case OBJ_EXTPEN: o = new CPen; break;
        case OBJ_BRUSH: o = new CBrush; break;
        case OBJ_FONT: o = new CFont; break;
        case OBJ_BITMAP: o = new CBitmap; break;
        case OBJ_PAL: o = new CPalette; break;
        case OBJ_REGION: o = new CRgn; break;
        default: o = new CGdiObject; break;
    }
    o->m_hObject = h;
    return o;
}

}  // namespace

IMPLEMENT_DYNCREATE(CGdiObject, CObject)
IMPLEMENT_DYNAMIC(CPen, CGdiObject)
IMPLEMENT_DYNAMIC(CBrush, CGdiObject)
IMPLEMENT_DYNAMIC(CFont, CGdiObject)
IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)
IMPLEMENT_DYNAMIC(CPalette, CGdiObject)
IMPLEMENT_DYNAMIC(CRgn, CGdiObject)
IMPLEMENT_DYNCREATE(CDC, CObject)

CGdiObject::~CGdiObject() { DeleteObject(); }

// An attached wrapper is returned as it is. Otherwise the result is temporary: it must not be kept
// past DeleteTempMap, which deletes it.
CGdiObject* CGdiObject::FromHandle(HGDIOBJ h) { return gdiMap().fromHandle(h, makeTemporaryGdiObject); }

void CGdiObject::DeleteTempMap() {
    // Each handle is cleared before its wrapper is deleted, because ~CGdiObject would otherwise
    // free an object the wrapper does not own.
    gdiMap().deleteTemporary([](CGdiObject* o) { o->m_hObject = nullptr; });
}

BOOL CGdiObject::Attach(HGDIOBJ h) {
    if (!h) return FALSE;
    // The object held so far is freed before the new one takes its place. A null handle returns
    // above, so a failed create call leaves the old object attached.
    DeleteObject();
    m_hObject = h;
    gdiMap().attach(h, this);
    return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
    HGDIOBJ h = m_hObject;
    // A temporary wrapper is not in the permanent map, so the entry is erased only when it names
    // this object. Another wrapper's registration of the same handle survives.
    if (h && gdiMap().lookupPermanent(h) == this) gdiMap().detach(h);
    m_hObject = nullptr;
    return h;
}

BOOL CGdiObject::DeleteObject() {
    // Detaching first unregisters the handle and nulls the member, so a second call finds nothing
    // and returns FALSE.
    HGDIOBJ h = Detach();
    return h ? ::DeleteObject(h) : FALSE;
}

BOOL CBrush::CreatePatternBrush(CBitmap* bitmap) {
    return bitmap ? Attach(::CreatePatternBrush(*bitmap)) : FALSE;
}

BOOL CFont::CreatePointFont(int pointSize, LPCSTR faceName, CDC* dc) {
    LOGFONT font{};
    font.lfCharSet = DEFAULT_CHARSET;
    HDC screen = dc ? nullptr : ::GetDC(nullptr);
    HDC h = dc ? dc->m_hDC : screen;
    // Tenths of a point to device pixels at the device's vertical resolution.
    int dpi = h ? ::GetDeviceCaps(h, LOGPIXELSY) : 96;
    // There are 720 tenths of a point to the inch, and adding 360 rounds to the nearest pixel: 80
    // at 96 dpi gives (7680 + 360) / 720 = 11. The minus sign asks for character height rather
    // than cell height.
    font.lfHeight = -((pointSize * dpi + 360) / 720);
    if (screen) ::ReleaseDC(nullptr, screen);
    // The structure starts zeroed and its last byte is never written, so a long name is cut but
    // stays terminated.
    if (faceName) std::strncpy(font.lfFaceName, faceName, LF_FACESIZE - 1);
    return CreateFontIndirect(&font);
}

BOOL CBitmap::LoadBitmap(LPCSTR name) { return Attach(::LoadBitmap(AfxGetResourceHandle(), name)); }

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height) {
    return Attach(::CreateCompatibleBitmap(dc ? dc->m_hDC : nullptr, width, height));
}

// ---- device contexts ---------------------------------------------------------

CDC::~CDC() { DeleteDC(); }

CDC* CDC::FromHandle(HDC h) {
    return dcMap().fromHandle(h, [](HDC dc) {
        auto* o = new CDC;
        o->m_hDC = o->m_hAttribDC = dc;
        return o;
    });
}

void CDC::DeleteTempMap() {
    dcMap().deleteTemporary([](CDC* o) { o->m_hDC = o->m_hAttribDC = nullptr; });
}

BOOL CDC::Attach(HDC h) {
    if (!h) return FALSE;
    DeleteDC();
    m_hDC = m_hAttribDC = h;
    dcMap().attach(h, this);
    return TRUE;
}

HDC CDC::Detach() {
    HDC h = m_hDC;
    if (h && dcMap().lookupPermanent(h) == this) dcMap().detach(h);
    m_hDC = m_hAttribDC = nullptr;
    return h;
}

BOOL CDC::DeleteDC() {
    HDC h = Detach();
    return h ? ::DeleteDC(h) : FALSE;
}

void CDC::FillSolidRect(const RECT* rect, COLORREF color) {
    // Opaque text output with no characters just fills the rectangle with the background colour,
    // so no brush is needed. The previous colour is put back afterwards.
    COLORREF old = ::SetBkColor(m_hDC, color);
    ::ExtTextOut(m_hDC, 0, 0, ETO_OPAQUE, rect, nullptr, 0, nullptr);
    ::SetBkColor(m_hDC, old);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color) {
    RECT r{x, y, x + cx, y + cy};
    FillSolidRect(&r, color);
}

void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight) {
    // The light edges stop one pixel short, leaving both shared corners to bottomRight. For a 10
    // by 5 box at 0,0 the top covers x 0 to 8 and the left y 0 to 3, while the right column and
    // bottom row run full length.
    FillSolidRect(x, y, cx - 1, 1, topLeft);
    FillSolidRect(x, y, 1, cy - 1, topLeft);
    FillSolidRect(x + cx - 1, y, 1, cy, bottomRight);
    FillSolidRect(x, y + cy - 1, cx, 1, bottomRight);
}

void CDC::Draw3dRect(const RECT* rect, COLORREF topLeft, COLORREF bottomRight) {
    Draw3dRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, topLeft, bottomRight);
}
