#pragma once
// One curve of the curves adjustment: a curve of the curve editor over
// 0..255, spline only, drawn over the histogram of its channel.
#include "curve.h"
#include "curves_formula.h"

namespace pixutil {

class CBmpxAdjustCurve : public CBmpxCurve {
public:
    // The identity, its table computed.
    CBmpxAdjustCurve();
    ~CBmpxAdjustCurve() override;

    // Control points (0, 0) and (255, 255), the selection cleared, the table
    // computed.
    void ResetToIdentity();
    // Its curve colour, the adjustment's colours for end, selected and inner
    // points, and where it is drawn in the dialog's client area.
    void SetLook(COLORREF curve, const RECT& drawing);
    // The counts of its channel (256); their largest is the histogram's top.
    void SetHistogram(const DWORD counts[256]);
    // Background and grid, the histogram (up to 196 of the 255 units high),
    // then the curve and its points.
    void DrawWithHistogram(HDC dc) const;

    CurveTable TableView() const { return CurveTable{Table(), TableCount()}; }

private:
    DWORD m_histogram[256]{};
    long long m_histogramMaximum = -1;
    HPEN m_histogramPen;
};

}  // namespace pixutil
