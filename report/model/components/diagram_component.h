#pragma once
// A diagram on a report page: a snapshot of a diagram window's picture.
// Later changes of the diagram reach the page only when it is taken again.
#include "chart_picture.h"

class CZylReportDiagramComponent : public CZylReportChartPicture {
    DECLARE_SERIAL(CZylReportDiagramComponent)
public:
    CZylReportDiagramComponent();
    CString GetType() const override;

    // Takes the picture of a diagram window in place of the held one and
    // redraws; 0, or 1001 (nothing changed) without a window or for a
    // window that is no diagram. A picture that the kit refuses is error
    // 1001.
    int SetDiagram(HWND window);
};
