#pragma once
// A straight line or polyline on a report page, with an arrow head at
// either end. Points, pen and properties are the kit line's; the two arrow
// styles are report properties (0x1002e at the first point, 0x1002f at the
// last). It stores only the kit line's data.
#include <drawkit/drawkit.h>

#include <vector>

class CZylReportLineComponent : public CODLineComponent {
    DECLARE_SERIAL(CZylReportLineComponent)
public:
    CZylReportLineComponent() = default;
    ~CZylReportLineComponent() override;

    // Both arrows none, then the line through the points.
    void Create(const std::vector<CPoint>& points);
    void Create(const POINT* points, int count);

    // The style, 0 when the property is missing or holds no number.
    int GetStartArrow() const;
    int GetEndArrow() const;
    void SetStartArrow(int style);
    void SetEndArrow(int style);

protected:
    // The line with its own geometric pen, moved back by the pen width at
    // ends whose head has a tip, then the heads in the line's colour
    // (none on a transparent line, whose pen style is the null pen). While
    // the kit drags the line, only the polyline with the pen selected.
    void OnDraw(HDC dc) const override;
    // The line's points and the shapes of its heads.
    std::vector<POINT> GetOutline() const override;

private:
    int arrow(DWORD property) const;
    // The pen width of the line's attributes (never below 0).
    int penWidth() const;
};
