#pragma once
// The kit's shapes. Each keeps its geometry in its own coordinates; the
// component's transformation places it on the page.
#include "drawkit/component.h"

// A rectangle; the base of the ellipse, the text and the picture.
class CODRectComponent : public CODComponent {
    DECLARE_SERIAL(CODRectComponent)
public:
    CODRectComponent() = default;
    explicit CODRectComponent(const CRect& rect) : m_rect(rect) {}
    const CRect& GetRect() const { return m_rect; }
    void SetRect(const CRect& rect) { m_rect = rect; }
    CString GetType() const override;
    void Serialize(CArchive& ar) override;

protected:
    void OnDraw(HDC dc) const override;
    std::vector<POINT> GetOutline() const override;
    // The rectangle's corners on the page, clockwise from the top left.
    std::vector<POINT> PageCorners() const;

private:
    CRect m_rect;
};

class CODEllipseComponent : public CODRectComponent {
    DECLARE_SERIAL(CODEllipseComponent)
public:
    CODEllipseComponent() = default;
    explicit CODEllipseComponent(const CRect& rect) : CODRectComponent(rect) {}
    CString GetType() const override;

protected:
    void OnDraw(HDC dc) const override;
    std::vector<POINT> GetOutline() const override;
};

// A marked point: a small cross of fixed size.
class CODPointComponent : public CODComponent {
    DECLARE_SERIAL(CODPointComponent)
public:
    static constexpr int kArm = 10;  // logical units each side of the point
    CODPointComponent() = default;
    explicit CODPointComponent(CPoint point) : m_point(point) {}
    CPoint GetPoint() const { return m_point; }
    void SetPoint(CPoint point) { m_point = point; }
    CString GetType() const override;
    void Serialize(CArchive& ar) override;

protected:
    void OnDraw(HDC dc) const override;
    std::vector<POINT> GetOutline() const override;

private:
    CPoint m_point;
};

// An open line through its points; the base of polygons, curves and links.
class CODLineComponent : public CODComponent {
    DECLARE_SERIAL(CODLineComponent)
public:
    CODLineComponent() = default;
    explicit CODLineComponent(std::vector<CPoint> points) : m_points(std::move(points)) {}
    int GetPointCount() const { return int(m_points.size()); }
    CPoint GetPoint(int index) const;  // own coordinates; (0, 0) outside the list
    const std::vector<CPoint>& GetPoints() const { return m_points; }
    void SetPoint(int index, CPoint point);
    void SetPoints(std::vector<CPoint> points) { m_points = std::move(points); }
    // Index -1: at the end.
    void InsertPoint(CPoint point, int index = -1);
    CString GetType() const override;
    void Serialize(CArchive& ar) override;

protected:
    void OnDraw(HDC dc) const override;
    std::vector<POINT> GetOutline() const override;
    std::vector<POINT> PagePoints() const;

private:
    std::vector<CPoint> m_points;
};

class CODPolygonComponent : public CODLineComponent {
    DECLARE_SERIAL(CODPolygonComponent)
public:
    CODPolygonComponent() = default;
    explicit CODPolygonComponent(std::vector<CPoint> points) : CODLineComponent(std::move(points)) {}
    CString GetType() const override;

protected:
    void OnDraw(HDC dc) const override;
};

// Cubic Bézier segments: a start point, then three points per segment.
class CODCurveComponent : public CODLineComponent {
    DECLARE_SERIAL(CODCurveComponent)
public:
    CODCurveComponent() = default;
    explicit CODCurveComponent(std::vector<CPoint> points) : CODLineComponent(std::move(points)) {}
    CString GetType() const override;

protected:
    void OnDraw(HDC dc) const override;
    std::vector<POINT> GetOutline() const override;
    // The control points of whole segments on the page.
    std::vector<POINT> PageControlPoints() const;
};

// A curve whose last segment ends at its start, filled.
class CODClosedCurveComponent : public CODCurveComponent {
    DECLARE_SERIAL(CODClosedCurveComponent)
public:
    CODClosedCurveComponent() = default;
    explicit CODClosedCurveComponent(std::vector<CPoint> points) : CODCurveComponent(std::move(points)) {}
    CString GetType() const override;

protected:
    void OnDraw(HDC dc) const override;
};
