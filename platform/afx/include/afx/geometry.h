/*
 * Adds value arithmetic to three plain window structs without adding data or virtual functions, so
 * each object keeps the memory layout of its base. Points and sizes convert into each other only
 * explicitly, while subtracting two points yields a size. Rectangles build on both: right and
 * bottom are exclusive edges, so width is right minus left. Construction stores coordinates as
 * given, and an inverted rectangle stays inverted until NormalizeRect is called.
 */
#pragma once
// Points, sizes and rectangles: the window system's POINT, SIZE and RECT
// with arithmetic, so they pass straight to any call that takes those.
#include <windows.h>

#include <utility>

class CSize;
class CRect;

class CPoint : public POINT {
public:
    CPoint() : POINT{0, 0} {}
    CPoint(int x_, int y_) : POINT{x_, y_} {}
    CPoint(POINT p) : POINT(p) {}
    explicit CPoint(SIZE s) : POINT{s.cx, s.cy} {}
    // A point packed as x in the low word, y in the high word (signed).
    explicit CPoint(LPARAM packed) : POINT{short(LOWORD(packed)), short(HIWORD(packed))} {}

    void Offset(int dx, int dy) { x += dx; y += dy; }
    void Offset(POINT p) { Offset(p.x, p.y); }
    void Offset(SIZE s) { Offset(s.cx, s.cy); }
    operator LPPOINT() { return this; }
    operator const POINT*() const { return this; }

    friend bool operator==(const POINT& a, const CPoint& b) { return a.x == b.x && a.y == b.y; }
    friend bool operator!=(const POINT& a, const CPoint& b) { return !(a == b); }
    CPoint& operator+=(SIZE s) { Offset(s); return *this; }
    CPoint& operator-=(SIZE s) { Offset(-s.cx, -s.cy); return *this; }
    CPoint& operator+=(POINT p) { Offset(p); return *this; }
    CPoint& operator-=(POINT p) { Offset(-p.x, -p.y); return *this; }
    CPoint operator+(SIZE s) const { return CPoint(x + s.cx, y + s.cy); }
    CPoint operator-(SIZE s) const { return CPoint(x - s.cx, y - s.cy); }
    CPoint operator+(POINT p) const { return CPoint(x + p.x, y + p.y); }
    // Only declared here because CSize is still incomplete; the body follows that class.
    inline CSize operator-(POINT p) const;
    CPoint operator-() const { return CPoint(-x, -y); }
};

class CSize : public SIZE {
public:
    CSize() : SIZE{0, 0} {}
    CSize(int cx_, int cy_) : SIZE{cx_, cy_} {}
    CSize(SIZE s) : SIZE(s) {}
    explicit CSize(POINT p) : SIZE{p.x, p.y} {}

    friend bool operator==(const SIZE& a, const CSize& b) { return a.cx == b.cx && a.cy == b.cy; }
    friend bool operator!=(const SIZE& a, const CSize& b) { return !(a == b); }
    CSize& operator+=(SIZE s) { cx += s.cx; cy += s.cy; return *this; }
    CSize& operator-=(SIZE s) { cx -= s.cx; cy -= s.cy; return *this; }
    CSize operator+(SIZE s) const { return CSize(cx + s.cx, cy + s.cy); }
    CSize operator-(SIZE s) const { return CSize(cx - s.cx, cy - s.cy); }
    CSize operator-() const { return CSize(-cx, -cy); }
};

inline CSize CPoint::operator-(POINT p) const { return CSize(x - p.x, y - p.y); }

class CRect : public RECT {
public:
    CRect() : RECT{0, 0, 0, 0} {}
    CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
    CRect(const RECT& r) : RECT(r) {}
    // A null pointer gives the all-zero rectangle, whereas CopyRect leaves the old value in place
    // on null.
    CRect(const RECT* r) : RECT(r ? *r : RECT{0, 0, 0, 0}) {}
    // The size is added to the corner: (10, 20) with size (30, 40) gives right 40 and bottom 60.
    CRect(POINT topLeft, SIZE size) : RECT{topLeft.x, topLeft.y, topLeft.x + size.cx, topLeft.y + size.cy} {}
    CRect(POINT topLeft, POINT bottomRight) : RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y} {}

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    CSize Size() const { return CSize(Width(), Height()); }
    // Views left and top in place as a point, which relies on the two fields being adjacent and
    // CPoint adding no data. Writing through the reference moves that corner alone and so resizes
    // the rectangle: adding (5, 5) to the top left of (10, 20, 110, 70) gives (15, 25, 110, 70),
    // width 95 instead of 100.
    CPoint& TopLeft() { return *reinterpret_cast<CPoint*>(&left); }
    CPoint& BottomRight() { return *reinterpret_cast<CPoint*>(&right); }
    const CPoint& TopLeft() const { return *reinterpret_cast<const CPoint*>(&left); }
    const CPoint& BottomRight() const { return *reinterpret_cast<const CPoint*>(&right); }
    // Integer division drops the fraction toward zero: edges 10 and 15 give 12, edges -3 and 0
    // give -1.
    CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }

    operator LPRECT() { return this; }
    operator const RECT*() const { return this; }

    // Inverted rectangles count as empty too. Empty is wider than null: (5, 5, 5, 9) is empty but
    // not null.
    BOOL IsRectEmpty() const { return right <= left || bottom <= top; }
    BOOL IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    // Half-open test: (0, 0, 10, 10) holds (9, 9) but not (10, 10), so two rectangles sharing an
    // edge never both claim a point. An inverted rectangle holds none.
    BOOL PtInRect(POINT p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    BOOL EqualRect(const RECT* r) const {
        return r && left == r->left && top == r->top && right == r->right && bottom == r->bottom;
    }

    void SetRect(int l, int t, int r, int b) { left = l; top = t; right = r; bottom = b; }
    void SetRectEmpty() { SetRect(0, 0, 0, 0); }
    void CopyRect(const RECT* r) { if (r) *static_cast<RECT*>(this) = *r; }
    // Moves both opposite edges, so the width grows by twice dx: (10, 10, 20, 20) inflated by (2,
    // 3) becomes (8, 7, 22, 23).
    void InflateRect(int dx, int dy) { left -= dx; top -= dy; right += dx; bottom += dy; }
    void InflateRect(SIZE s) { InflateRect(s.cx, s.cy); }
    void InflateRect(int l, int t, int r, int b) { left -= l; top -= t; right += r; bottom += b; }
    // There is no stop at zero size: (0, 0, 10, 10) deflated by 6 becomes (6, 6, 4, 4), which
    // IsRectEmpty reports as empty.
    void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }
    void DeflateRect(SIZE s) { InflateRect(-s.cx, -s.cy); }
    void DeflateRect(int l, int t, int r, int b) { InflateRect(-l, -t, -r, -b); }
    void OffsetRect(int dx, int dy) { left += dx; right += dx; top += dy; bottom += dy; }
    void OffsetRect(POINT p) { OffsetRect(p.x, p.y); }
    void OffsetRect(SIZE s) { OffsetRect(s.cx, s.cy); }
    // Puts edges in order, as after a drag up or left: (30, 5, 10, 25) becomes (10, 5, 30, 25).
    void NormalizeRect() {
        if (left > right) std::swap(left, right);
        if (top > bottom) std::swap(top, bottom);
    }
    // The leading :: reaches the system call; without it the name would find this member. With no
    // overlap the result is FALSE and this rectangle becomes all zero.
    BOOL IntersectRect(const RECT* a, const RECT* b) { return ::IntersectRect(this, a, b); }
    // The smallest rectangle around both; an empty one is ignored rather than stretching the
    // result to its position.
    BOOL UnionRect(const RECT* a, const RECT* b) { return ::UnionRect(this, a, b); }
    // Cuts b out of a only where the rest is still one rectangle: (0, 0, 10, 10) less (5, 0, 20,
    // 10) leaves (0, 0, 5, 10), but less (5, 5, 10, 10) it stays whole.
    BOOL SubtractRect(const RECT* a, const RECT* b) { return ::SubtractRect(this, a, b); }

    CRect& operator=(const RECT& r) { *static_cast<RECT*>(this) = r; return *this; }
    friend bool operator==(const CRect& a, const RECT& b) { return a.EqualRect(&b); }
    friend bool operator!=(const CRect& a, const RECT& b) { return !a.EqualRect(&b); }
    // Adding or subtracting a point or size shifts all four edges, keeping width and height.
    CRect& operator+=(POINT p) { OffsetRect(p); return *this; }
    CRect& operator-=(POINT p) { OffsetRect(-p.x, -p.y); return *this; }
    CRect& operator+=(SIZE s) { OffsetRect(s); return *this; }
    CRect& operator-=(SIZE s) { OffsetRect(-s.cx, -s.cy); return *this; }
    CRect& operator&=(const RECT& r) { ::IntersectRect(this, this, &r); return *this; }
    CRect& operator|=(const RECT& r) { ::UnionRect(this, this, &r); return *this; }
    CRect operator+(POINT p) const { CRect r(*this); r.OffsetRect(p); return r; }
    CRect operator-(POINT p) const { CRect r(*this); r.OffsetRect(-p.x, -p.y); return r; }
    CRect operator&(const RECT& other) const { CRect r; ::IntersectRect(&r, this, &other); return r; }
    CRect operator|(const RECT& other) const { CRect r; ::UnionRect(&r, this, &other); return r; }
};
