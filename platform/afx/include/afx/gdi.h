/*
 * Turns GDI calls into methods on C++ objects, so that drawing code passes wrapper pointers
 * instead of raw handles. The inline creators hand the new GDI handle to Attach, and a device
 * context then selects the wrapper's handle through SelectGdiObject. Selecting returns a wrapper
 * of the object that was selected before, and callers use it to put the context back as it was.
 * Convenience overloads that take POINT, SIZE, RECT or CString unpack their argument and forward
 * to the basic overload, so an override of a virtual one is reached from both. Errors come back as
 * GDI's own return values; no inline method here throws.
 */
#pragma once
// Wrappers of drawing objects and device contexts. Each owns its handle
// once created or attached and frees it when destroyed; FromHandle gives the
// owning wrapper, or a temporary one that lives until DeleteTempMap.
#include <windows.h>

#include "afx/geometry.h"
#include "afx/object.h"
#include "afx/string.h"

// A forward declaration is enough, since CWnd appears below only as a pointer.
class CWnd;

// Base of the drawing objects, holding the one handle that the derived classes cast to their own
// kind. GDI does not free an object while a device context has it selected, so select the previous
// object back before this wrapper is destroyed.
class CGdiObject : public CObject {
    DECLARE_DYNCREATE(CGdiObject)
public:
    CGdiObject() = default;
    ~CGdiObject() override;
    // Copying is deleted because two wrappers of one handle would both free it.
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    HGDIOBJ m_hObject = nullptr;

    // Lets a wrapper be passed straight to a GDI function. Ownership does not move with it, so the
    // handle must not be used after the wrapper has freed it.
    operator HGDIOBJ() const { return m_hObject; }
    HGDIOBJ GetSafeHandle() const { return m_hObject; }

    static CGdiObject* FromHandle(HGDIOBJ h);
    static void DeleteTempMap();
    // The inline creators below end here and return this result. They pass on whatever GDI gave
    // them, which is null when the creation failed.
    BOOL Attach(HGDIOBJ h);
    HGDIOBJ Detach();
    BOOL DeleteObject();

    // The leading :: is needed, because inside the class the plain name would find this member
    // instead of the GDI function. The size comes first here, and the handle is supplied from the
    // wrapper.
    int GetObject(int size, LPVOID buffer) const { return ::GetObject(m_hObject, size, buffer); }
    UINT GetObjectType() const { return UINT(::GetObjectType(m_hObject)); }
    // A stock object belongs to the system, so this attaches a shared handle rather than one made
    // for this wrapper.
    BOOL CreateStockObject(int index) { return Attach(::GetStockObject(index)); }
    BOOL UnrealizeObject() { return ::UnrealizeObject(m_hObject); }
};

class CPen : public CGdiObject {
    DECLARE_DYNAMIC(CPen)
public:
    CPen() = default;
    // A constructor has no result, so the BOOL of CreatePen is dropped. A caller that must know
    // whether the pen exists tests the handle, or uses the default constructor and calls CreatePen
    // itself.
    CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
    // The downcast is not checked at run time: the type of the HPEN argument is the only assurance
    // that the object is a pen. The FromHandle of each class below relies on its argument in the
    // same way.
    static CPen* FromHandle(HPEN h) { return static_cast<CPen*>(CGdiObject::FromHandle(h)); }
    operator HPEN() const { return static_cast<HPEN>(m_hObject); }
    BOOL CreatePen(int style, int width, COLORREF color) { return Attach(::CreatePen(style, width, color)); }
    BOOL CreatePenIndirect(const LOGPEN* pen) { return Attach(::CreatePenIndirect(pen)); }
    int GetLogPen(LOGPEN* pen) const { return GetObject(sizeof(LOGPEN), pen); }
};

class CBrush : public CGdiObject {
    DECLARE_DYNAMIC(CBrush)
public:
    CBrush() = default;
    // Explicit, because COLORREF is a plain integer type and any number could otherwise turn into
    // a brush unnoticed.
    explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
    CBrush(int hatch, COLORREF color) { CreateHatchBrush(hatch, color); }
    static CBrush* FromHandle(HBRUSH h) { return static_cast<CBrush*>(CGdiObject::FromHandle(h)); }
    operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }
    BOOL CreateSolidBrush(COLORREF color) { return Attach(::CreateSolidBrush(color)); }
    BOOL CreateHatchBrush(int hatch, COLORREF color) { return Attach(::CreateHatchBrush(hatch, color)); }
    // The word class in the parameter declares CBitmap on the spot, as its definition comes only
    // further down.
    BOOL CreatePatternBrush(class CBitmap* bitmap);
    BOOL CreateBrushIndirect(const LOGBRUSH* brush) { return Attach(::CreateBrushIndirect(brush)); }
    // The brush comes from the system's own set of colour brushes, so like a stock object it is
    // shared and not made for this wrapper.
    BOOL CreateSysColorBrush(int index) { return Attach(::GetSysColorBrush(index)); }
    int GetLogBrush(LOGBRUSH* brush) const { return GetObject(sizeof(LOGBRUSH), brush); }
};

class CFont : public CGdiObject {
    DECLARE_DYNAMIC(CFont)
public:
    static CFont* FromHandle(HFONT h) { return static_cast<CFont*>(CGdiObject::FromHandle(h)); }
    operator HFONT() const { return static_cast<HFONT>(m_hObject); }
    BOOL CreateFontIndirect(const LOGFONT* font) { return Attach(::CreateFontIndirect(font)); }
    // A positive height measures the character cell, a negative one the characters themselves
    // without internal leading. For 12 points on a 96 dpi device the usual value is -16, from 12 *
    // 96 / 72.
    BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                    BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                    BYTE pitchAndFamily, LPCSTR faceName) {
        return Attach(::CreateFont(height, width, escapement, orientation, weight, italic, underline, strikeOut,
                                   charSet, outPrecision, clipPrecision, quality, pitchAndFamily, faceName));
    }
    // pointSize in tenths of a point, as the framework takes it.
    BOOL CreatePointFont(int pointSize, LPCSTR faceName, class CDC* dc = nullptr);
    int GetLogFont(LOGFONT* font) const { return GetObject(sizeof(LOGFONT), font); }
};

class CBitmap : public CGdiObject {
    DECLARE_DYNAMIC(CBitmap)
public:
    static CBitmap* FromHandle(HBITMAP h) { return static_cast<CBitmap*>(CGdiObject::FromHandle(h)); }
    operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }
    // From the current resource module.
    BOOL LoadBitmap(LPCSTR name);
    // The id travels as a pointer whose low 16 bits hold the number, so it must fit in 16 bits:
    // 0x10080 would look up 0x80.
    BOOL LoadBitmap(UINT id) { return LoadBitmap(MAKEINTRESOURCE(id)); }
    // The null instance makes GDI look among the system's predefined bitmaps and not in the
    // application's resources.
    BOOL LoadOEMBitmap(UINT id) { return Attach(::LoadBitmap(nullptr, MAKEINTRESOURCE(id))); }
    BOOL CreateBitmap(int width, int height, UINT planes, UINT bitCount, const void* bits) {
        return Attach(::CreateBitmap(width, height, planes, bitCount, bits));
    }
    BOOL CreateBitmapIndirect(const BITMAP* bitmap) { return Attach(::CreateBitmapIndirect(bitmap)); }
    BOOL CreateCompatibleBitmap(class CDC* dc, int width, int height);
    int GetBitmap(BITMAP* bitmap) const { return GetObject(sizeof(BITMAP), bitmap); }
    // Here count is in bytes, and each row is padded to a multiple of 16 bits. A 10 by 4 bitmap
    // with one bit per pixel takes 2 bytes a row, 8 in all. The API takes a signed LONG, so count
    // must stay below 2^31.
    DWORD GetBitmapBits(DWORD count, LPVOID bits) const {
        return DWORD(::GetBitmapBits(static_cast<HBITMAP>(m_hObject), LONG(count), bits));
    }
    DWORD SetBitmapBits(DWORD count, const void* bits) {
        return DWORD(::SetBitmapBits(static_cast<HBITMAP>(m_hObject), count, bits));
    }
};

class CPalette : public CGdiObject {
    DECLARE_DYNAMIC(CPalette)
public:
    static CPalette* FromHandle(HPALETTE h) { return static_cast<CPalette*>(CGdiObject::FromHandle(h)); }
    operator HPALETTE() const { return static_cast<HPALETTE>(m_hObject); }
    BOOL CreatePalette(const LOGPALETTE* palette) { return Attach(::CreatePalette(palette)); }
    UINT GetPaletteEntries(UINT start, UINT count, LPPALETTEENTRY entries) const {
        return ::GetPaletteEntries(static_cast<HPALETTE>(m_hObject), start, count, entries);
    }
    UINT SetPaletteEntries(UINT start, UINT count, const PALETTEENTRY* entries) {
        return ::SetPaletteEntries(static_cast<HPALETTE>(m_hObject), start, count, entries);
    }
    void AnimatePalette(UINT start, UINT count, const PALETTEENTRY* entries) {
        ::AnimatePalette(static_cast<HPALETTE>(m_hObject), start, count, entries);
    }
    UINT GetNearestPaletteIndex(COLORREF color) const {
        return ::GetNearestPaletteIndex(static_cast<HPALETTE>(m_hObject), color);
    }
    BOOL ResizePalette(UINT entries) { return ::ResizePalette(static_cast<HPALETTE>(m_hObject), entries); }
    // With a null buffer GDI copies nothing and returns the number of entries in the palette.
    int GetEntryCount() const { return int(GetPaletteEntries(0, 0, nullptr)); }
};

class CRgn : public CGdiObject {
    DECLARE_DYNAMIC(CRgn)
public:
    static CRgn* FromHandle(HRGN h) { return static_cast<CRgn*>(CGdiObject::FromHandle(h)); }
    operator HRGN() const { return static_cast<HRGN>(m_hObject); }
    BOOL CreateRectRgn(int l, int t, int r, int b) { return Attach(::CreateRectRgn(l, t, r, b)); }
    BOOL CreateRectRgnIndirect(const RECT* rect) { return Attach(::CreateRectRgnIndirect(rect)); }
    BOOL CreateEllipticRgn(int l, int t, int r, int b) { return Attach(::CreateEllipticRgn(l, t, r, b)); }
    BOOL CreatePolygonRgn(const POINT* points, int count, int mode) {
        return Attach(::CreatePolygonRgn(points, count, mode));
    }
    // Changes the region this wrapper already holds and creates none, so one of the Create
    // functions must have succeeded before.
    void SetRectRgn(int l, int t, int r, int b) { ::SetRectRgn(*this, l, t, r, b); }
    void SetRectRgn(const RECT* rect) { SetRectRgn(rect->left, rect->top, rect->right, rect->bottom); }
    // The result is written into this wrapper's existing region, so create one first, for instance
    // with CreateRectRgn(0, 0, 0, 0). A null source is passed on as a null handle, which suits
    // modes that ignore it, as RGN_COPY ignores b. This region may also be one of the sources.
    int CombineRgn(const CRgn* a, const CRgn* b, int mode) {
        return ::CombineRgn(*this, a ? HRGN(*a) : nullptr, b ? HRGN(*b) : nullptr, mode);
    }
    int CopyRgn(const CRgn* source) { return CombineRgn(source, nullptr, RGN_COPY); }
    // Dereferences other without a test, so it must not be null, unlike the sources of CombineRgn.
    BOOL EqualRgn(const CRgn* other) const { return ::EqualRgn(*this, *other); }
    int OffsetRgn(int dx, int dy) { return ::OffsetRgn(*this, dx, dy); }
    int OffsetRgn(POINT p) { return OffsetRgn(p.x, p.y); }
    int GetRgnBox(LPRECT rect) const { return ::GetRgnBox(*this, rect); }
    BOOL PtInRegion(int x, int y) const { return ::PtInRegion(*this, x, y); }
    BOOL PtInRegion(POINT p) const { return PtInRegion(p.x, p.y); }
    BOOL RectInRegion(const RECT* rect) const { return ::RectInRegion(*this, rect); }
};

// A device context with its drawing calls. The virtual methods are the points where a derived
// context can change the behaviour. A derived class that overrides one overload hides the others
// of that name unless it brings them back with a using declaration.
class CDC : public CObject {
    DECLARE_DYNCREATE(CDC)
public:
    CDC() = default;
    ~CDC() override;
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    // The context that receives the output; nearly all the calls below go to it.
    HDC m_hDC = nullptr;
    // A second context asked for device capabilities, text extents and text metrics when it is
    // set. While it is null those queries fall back to m_hDC. The other inline getters, such as
    // GetTextColor and GetTextFace, read m_hDC in either case.
    HDC m_hAttribDC = nullptr;

    operator HDC() const { return m_hDC; }
    HDC GetSafeHdc() const { return m_hDC; }
    static CDC* FromHandle(HDC h);
    static void DeleteTempMap();
    BOOL Attach(HDC h);
    HDC Detach();
    BOOL DeleteDC();
    // A null dc asks for a memory context compatible with the screen. A new memory context holds a
    // 1 by 1 monochrome bitmap, so select a bitmap of the wanted size before drawing.
    BOOL CreateCompatibleDC(CDC* dc) { return Attach(::CreateCompatibleDC(dc ? dc->m_hDC : nullptr)); }
    BOOL CreateDC(LPCSTR driver, LPCSTR device, LPCSTR output, const DEVMODE* mode) {
        return Attach(::CreateDC(driver, device, output, mode));
    }
    // Reports a flag of the wrapper. StartDoc and EndDoc leave that flag alone.
    BOOL IsPrinting() const { return m_bPrinting; }
    CWnd* GetWindow() const;

    // State
    virtual int SaveDC() { return ::SaveDC(m_hDC); }
    // A positive value is one that SaveDC returned; a negative one counts back from the newest
    // state, so -1 undoes the last SaveDC. States saved after the restored one are discarded.
    virtual BOOL RestoreDC(int saved) { return ::RestoreDC(m_hDC, saved); }
    int GetDeviceCaps(int index) const { return ::GetDeviceCaps(m_hAttribDC ? m_hAttribDC : m_hDC, index); }

    // Keep the returned pointer only for a short time: it may be a temporary wrapper. The usual
    // order is to select, draw, then select the returned object back before the new pen is
    // destroyed.
    CPen* SelectObject(CPen* pen) { return static_cast<CPen*>(SelectGdiObject(pen)); }
    CBrush* SelectObject(CBrush* brush) { return static_cast<CBrush*>(SelectGdiObject(brush)); }
    virtual CFont* SelectObject(CFont* font) { return static_cast<CFont*>(SelectGdiObject(font)); }
    CBitmap* SelectObject(CBitmap* bitmap) { return static_cast<CBitmap*>(SelectGdiObject(bitmap)); }
    // Sets the clip region, so it returns the kind of the resulting region and not the previous
    // object. GDI works on a copy, and the caller may change or delete the region afterwards. Null
    // removes the clipping.
    int SelectObject(CRgn* region) { return ::SelectClipRgn(m_hDC, region ? HRGN(*region) : nullptr); }
    CGdiObject* SelectObject(CGdiObject* object) { return SelectGdiObject(object); }
    // Works on raw handles and makes no wrapper, so the result stays usable after DeleteTempMap.
    HGDIOBJ SelectObject(HGDIOBJ object) { return ::SelectObject(m_hDC, object); }
    virtual CGdiObject* SelectStockObject(int index) {
        return CGdiObject::FromHandle(::SelectObject(m_hDC, ::GetStockObject(index)));
    }
    // A null palette is passed on as a null handle. Selecting changes no colours by itself;
    // RealizePalette has to follow before drawing.
    CPalette* SelectPalette(CPalette* palette, BOOL forceBackground) {
        return CPalette::FromHandle(::SelectPalette(m_hDC, palette ? HPALETTE(*palette) : nullptr, forceBackground));
    }
    UINT RealizePalette() { return ::RealizePalette(m_hDC); }
    void UpdateColors() { ::UpdateColors(m_hDC); }
    CPen* GetCurrentPen() const { return CPen::FromHandle(HPEN(::GetCurrentObject(m_hDC, OBJ_PEN))); }
    CBrush* GetCurrentBrush() const { return CBrush::FromHandle(HBRUSH(::GetCurrentObject(m_hDC, OBJ_BRUSH))); }
    CFont* GetCurrentFont() const { return CFont::FromHandle(HFONT(::GetCurrentObject(m_hDC, OBJ_FONT))); }
    CBitmap* GetCurrentBitmap() const {
        return CBitmap::FromHandle(HBITMAP(::GetCurrentObject(m_hDC, OBJ_BITMAP)));
    }

    virtual COLORREF SetTextColor(COLORREF c) { return ::SetTextColor(m_hDC, c); }
    COLORREF GetTextColor() const { return ::GetTextColor(m_hDC); }
    virtual COLORREF SetBkColor(COLORREF c) { return ::SetBkColor(m_hDC, c); }
    COLORREF GetBkColor() const { return ::GetBkColor(m_hDC); }
    int SetBkMode(int mode) { return ::SetBkMode(m_hDC, mode); }
    int GetBkMode() const { return ::GetBkMode(m_hDC); }
    int SetROP2(int mode) { return ::SetROP2(m_hDC, mode); }
    int GetROP2() const { return ::GetROP2(m_hDC); }
    int SetPolyFillMode(int mode) { return ::SetPolyFillMode(m_hDC, mode); }
    int SetStretchBltMode(int mode) { return ::SetStretchBltMode(m_hDC, mode); }
    UINT SetTextAlign(UINT align) { return ::SetTextAlign(m_hDC, align); }
    UINT GetTextAlign() const { return ::GetTextAlign(m_hDC); }
    // GDI stores the previous origin in p, so the setter returns the old value and a caller can
    // restore it. The origin and extent setters below follow the same pattern.
    CPoint SetBrushOrg(int x, int y) { CPoint p; ::SetBrushOrgEx(m_hDC, x, y, &p); return p; }
    CPoint SetBrushOrg(POINT p) { return SetBrushOrg(p.x, p.y); }
    COLORREF GetNearestColor(COLORREF c) const { return ::GetNearestColor(m_hDC, c); }

    // Coordinates
    virtual int SetMapMode(int mode) { return ::SetMapMode(m_hDC, mode); }
    int GetMapMode() const { return ::GetMapMode(m_hDC); }
    virtual CPoint SetViewportOrg(int x, int y) { CPoint p; ::SetViewportOrgEx(m_hDC, x, y, &p); return p; }
    CPoint SetViewportOrg(POINT p) { return SetViewportOrg(p.x, p.y); }
    CPoint GetViewportOrg() const { CPoint p; ::GetViewportOrgEx(m_hDC, &p); return p; }
    virtual CPoint OffsetViewportOrg(int dx, int dy) { CPoint p; ::OffsetViewportOrgEx(m_hDC, dx, dy, &p); return p; }
    CPoint SetWindowOrg(int x, int y) { CPoint p; ::SetWindowOrgEx(m_hDC, x, y, &p); return p; }
    CPoint SetWindowOrg(POINT p) { return SetWindowOrg(p.x, p.y); }
    CPoint GetWindowOrg() const { CPoint p; ::GetWindowOrgEx(m_hDC, &p); return p; }
    CPoint OffsetWindowOrg(int dx, int dy) { CPoint p; ::OffsetWindowOrgEx(m_hDC, dx, dy, &p); return p; }
    // Extents count only in the MM_ISOTROPIC and MM_ANISOTROPIC mapping modes; in the isotropic
    // mode set the window extent first. With a window extent of 1000 and a viewport extent of 200,
    // a logical length of 500 becomes 100 device units.
    virtual CSize SetViewportExt(int cx, int cy) { CSize s; ::SetViewportExtEx(m_hDC, cx, cy, &s); return s; }
    CSize SetViewportExt(SIZE s) { return SetViewportExt(s.cx, s.cy); }
    CSize GetViewportExt() const { CSize s; ::GetViewportExtEx(m_hDC, &s); return s; }
    virtual CSize SetWindowExt(int cx, int cy) { CSize s; ::SetWindowExtEx(m_hDC, cx, cy, &s); return s; }
    CSize SetWindowExt(SIZE s) { return SetWindowExt(s.cx, s.cy); }
    CSize GetWindowExt() const { CSize s; ::GetWindowExtEx(m_hDC, &s); return s; }
    void LPtoDP(LPPOINT points, int count = 1) const { ::LPtoDP(m_hDC, points, count); }
    // A RECT is four LONGs in the order of two POINTs, so its corners are converted as an array of
    // two. In MM_TEXT with the viewport origin at (10, 20), the rectangle (0, 0, 5, 5) becomes
    // (10, 20, 15, 25). Where the y axis points up, top and bottom can come out in reverse order.
    void LPtoDP(LPRECT rect) const { ::LPtoDP(m_hDC, reinterpret_cast<LPPOINT>(rect), 2); }
    void DPtoLP(LPPOINT points, int count = 1) const { ::DPtoLP(m_hDC, points, count); }
    void DPtoLP(LPRECT rect) const { ::DPtoLP(m_hDC, reinterpret_cast<LPPOINT>(rect), 2); }

    // Clipping
    int SelectClipRgn(CRgn* region) { return ::SelectClipRgn(m_hDC, region ? HRGN(*region) : nullptr); }
    // A null region is valid only with RGN_COPY, where it resets the clipping; the other modes
    // need a region to combine with.
    int SelectClipRgn(CRgn* region, int mode) {
        return ::ExtSelectClipRgn(m_hDC, region ? HRGN(*region) : nullptr, mode);
    }
    // This can only shrink the clip region. To widen it again, bracket the drawing with SaveDC and
    // RestoreDC or select another region.
    int IntersectClipRect(int l, int t, int r, int b) { return ::IntersectClipRect(m_hDC, l, t, r, b); }
    int IntersectClipRect(const RECT* rect) {
        return IntersectClipRect(rect->left, rect->top, rect->right, rect->bottom);
    }
    int ExcludeClipRect(int l, int t, int r, int b) { return ::ExcludeClipRect(m_hDC, l, t, r, b); }
    int ExcludeClipRect(const RECT* rect) { return ExcludeClipRect(rect->left, rect->top, rect->right, rect->bottom); }
    int GetClipBox(LPRECT rect) const { return ::GetClipBox(m_hDC, rect); }
    BOOL PtVisible(int x, int y) const { return ::PtVisible(m_hDC, x, y); }
    BOOL RectVisible(const RECT* rect) const { return ::RectVisible(m_hDC, rect); }

    // Lines and shapes
    CPoint MoveTo(int x, int y) { CPoint p; ::MoveToEx(m_hDC, x, y, &p); return p; }
    CPoint MoveTo(POINT p) { return MoveTo(p.x, p.y); }
    // Draws up to the end point but not the point itself, then makes it the current position, so
    // that chained calls do not draw a joint twice.
    BOOL LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
    BOOL LineTo(POINT p) { return LineTo(p.x, p.y); }
    CPoint GetCurrentPosition() const { CPoint p; ::GetCurrentPositionEx(m_hDC, &p); return p; }
    BOOL Polyline(const POINT* points, int count) { return ::Polyline(m_hDC, points, count); }
    BOOL Polygon(const POINT* points, int count) { return ::Polygon(m_hDC, points, count); }
    // The polygons lie one after another in points, and counts tells how many belong to each: with
    // {4, 3}, the first uses points 0 to 3 and the second points 4 to 6.
    BOOL PolyPolygon(const POINT* points, const INT* counts, int polygons) {
        return ::PolyPolygon(m_hDC, points, counts, polygons);
    }
    BOOL Rectangle(int l, int t, int r, int b) { return ::Rectangle(m_hDC, l, t, r, b); }
    BOOL Rectangle(const RECT* rect) { return Rectangle(rect->left, rect->top, rect->right, rect->bottom); }
    BOOL Ellipse(int l, int t, int r, int b) { return ::Ellipse(m_hDC, l, t, r, b); }
    BOOL Ellipse(const RECT* rect) { return Ellipse(rect->left, rect->top, rect->right, rect->bottom); }
    // The corner gives the full width and height of the ellipse that rounds the corners, so (8, 8)
    // yields a radius of 4.
    BOOL RoundRect(const RECT* rect, POINT corner) {
        return ::RoundRect(m_hDC, rect->left, rect->top, rect->right, rect->bottom, corner.x, corner.y);
    }
    void FillRect(const RECT* rect, CBrush* brush) { ::FillRect(m_hDC, rect, brush ? HBRUSH(*brush) : nullptr); }
    void FrameRect(const RECT* rect, CBrush* brush) { ::FrameRect(m_hDC, rect, brush ? HBRUSH(*brush) : nullptr); }
    void InvertRect(const RECT* rect) { ::InvertRect(m_hDC, rect); }
    // Drawn by exclusive or, so a second call with the same rectangle erases it. Calls must
    // therefore come in pairs while a focus mark moves.
    void DrawFocusRect(const RECT* rect) { ::DrawFocusRect(m_hDC, rect); }
    BOOL DrawEdge(LPRECT rect, UINT edge, UINT flags) { return ::DrawEdge(m_hDC, rect, edge, flags); }
    void FillSolidRect(const RECT* rect, COLORREF color);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);
    void Draw3dRect(const RECT* rect, COLORREF topLeft, COLORREF bottomRight);
    void Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight);
    // Region and brush are dereferenced without a test and must not be null, whereas FillRect and
    // FrameRect turn a null brush into a null handle.
    BOOL FillRgn(CRgn* region, CBrush* brush) { return ::FillRgn(m_hDC, *region, *brush); }
    BOOL FrameRgn(CRgn* region, CBrush* brush, int w, int h) { return ::FrameRgn(m_hDC, *region, *brush, w, h); }
    BOOL InvertRgn(CRgn* region) { return ::InvertRgn(m_hDC, *region); }
    BOOL PaintRgn(CRgn* region) { return ::PaintRgn(m_hDC, *region); }
    COLORREF SetPixel(int x, int y, COLORREF c) { return ::SetPixel(m_hDC, x, y, c); }
    COLORREF SetPixel(POINT p, COLORREF c) { return SetPixel(p.x, p.y, c); }
    COLORREF GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
    COLORREF GetPixel(POINT p) const { return GetPixel(p.x, p.y); }
    BOOL DrawIcon(int x, int y, HICON icon) { return ::DrawIcon(m_hDC, x, y, icon); }
    BOOL DrawIcon(POINT p, HICON icon) { return DrawIcon(p.x, p.y, icon); }

    // Blits
    BOOL PatBlt(int x, int y, int w, int h, DWORD rop) { return ::PatBlt(m_hDC, x, y, w, h, rop); }
    // A null source is meant for raster operations that read no source, such as BLACKNESS; SRCCOPY
    // needs one.
    BOOL BitBlt(int x, int y, int w, int h, CDC* src, int sx, int sy, DWORD rop) {
        return ::BitBlt(m_hDC, x, y, w, h, src ? src->m_hDC : nullptr, sx, sy, rop);
    }
    // The source rectangle is scaled to w by h when the sizes differ, in the way set by
    // SetStretchBltMode.
    BOOL StretchBlt(int x, int y, int w, int h, CDC* src, int sx, int sy, int sw, int sh, DWORD rop) {
        return ::StretchBlt(m_hDC, x, y, w, h, src ? src->m_hDC : nullptr, sx, sy, sw, sh, rop);
    }

    // Text
    virtual BOOL TextOut(int x, int y, LPCSTR text, int count) { return ::TextOut(m_hDC, x, y, text, count); }
    BOOL TextOut(int x, int y, const CString& text) { return TextOut(x, y, text, text.GetLength()); }
    // When dx is not null it holds one advance for each character, so it needs at least count
    // entries.
    virtual BOOL ExtTextOut(int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count, LPINT dx) {
        return ::ExtTextOut(m_hDC, x, y, options, rect, text, count, dx);
    }
    BOOL ExtTextOut(int x, int y, UINT options, const RECT* rect, const CString& text, LPINT dx) {
        return ExtTextOut(x, y, options, rect, text, UINT(text.GetLength()), dx);
    }
    // A count of -1 means that the text ends at its null character. With DT_CALCRECT nothing is
    // drawn and rect is changed to the size the text needs, which is why rect is not const.
    virtual int DrawText(LPCSTR text, int count, LPRECT rect, UINT format) {
        return ::DrawText(m_hDC, text, count, rect, format);
    }
    int DrawText(const CString& text, LPRECT rect, UINT format) {
        return DrawText(text, text.GetLength(), rect, format);
    }
    CSize GetTextExtent(LPCSTR text, int count) const {
        CSize s;
        ::GetTextExtentPoint32(m_hAttribDC ? m_hAttribDC : m_hDC, text, count, &s);
        return s;
    }
    CSize GetTextExtent(const CString& text) const { return GetTextExtent(text, text.GetLength()); }
    // Measures with the output context even when m_hAttribDC is set, so the result can differ from
    // GetTextExtent if the two contexts have different fonts or mappings.
    CSize GetOutputTextExtent(const CString& text) const {
        CSize s;
        ::GetTextExtentPoint32(m_hDC, text, text.GetLength(), &s);
        return s;
    }
    BOOL GetTextMetrics(LPTEXTMETRIC metrics) const {
        return ::GetTextMetrics(m_hAttribDC ? m_hAttribDC : m_hDC, metrics);
    }
    int GetTextFace(int count, LPSTR face) const { return ::GetTextFace(m_hDC, count, face); }

    // Printing
    int StartDoc(const DOCINFO* info) { return ::StartDoc(m_hDC, info); }
    // Pages go between StartDoc and EndDoc, each one opened by StartPage and closed by EndPage.
    // AbortDoc ends the job in place of EndDoc.
    int StartPage() { return ::StartPage(m_hDC); }
    int EndPage() { return ::EndPage(m_hDC); }
    int EndDoc() { return ::EndDoc(m_hDC); }
    int AbortDoc() { return ::AbortDoc(m_hDC); }

protected:
    // The shared path of the typed SelectObject overloads for pens, brushes, fonts and bitmaps.
    // Regions do not come this way, as GDI returns a number for them and not a handle. A null
    // object makes GDI's SelectObject fail and leaves the selection as it was.
    CGdiObject* SelectGdiObject(CGdiObject* object) {
        return CGdiObject::FromHandle(::SelectObject(m_hDC, object ? object->m_hObject : nullptr));
    }
    BOOL m_bPrinting = FALSE;
};

// The paint DC of a WM_PAINT message: BeginPaint on construction, EndPaint
// on destruction.
class CPaintDC : public CDC {
    // Run-time type information only, without creation by class, since there is no default
    // constructor.
    DECLARE_DYNAMIC(CPaintDC)
public:
    explicit CPaintDC(CWnd* wnd);
    // The base destructor runs after this one and frees a handle the wrapper still holds, so a
    // context already given back to its window has to be detached by then.
    ~CPaintDC() override;
    // BeginPaint fills this and EndPaint needs the same data, so it must stay unchanged between
    // them. Its rcPaint is the part of the window that needs repainting.
    PAINTSTRUCT m_ps{};

protected:
    // EndPaint takes the window handle as well as the PAINTSTRUCT.
    HWND m_hWnd;
};

class CClientDC : public CDC {
    DECLARE_DYNAMIC(CClientDC)
public:
    explicit CClientDC(CWnd* wnd);  // null: the screen
    ~CClientDC() override;

protected:
    // ReleaseDC takes the window's handle along with the context; a null handle there stands for
    // the screen.
    HWND m_hWnd;
};

class CWindowDC : public CDC {
    DECLARE_DYNAMIC(CWindowDC)
public:
    explicit CWindowDC(CWnd* wnd);
    ~CWindowDC() override;

protected:
    HWND m_hWnd;
};
