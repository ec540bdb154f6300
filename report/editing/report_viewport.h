#pragma once
// The page viewport: what the page model needs of it so far (the drawing
// switch, the unit converter, the controller). The editing layer completes
// it with painting.
#include <drawkit/drawkit.h>

class CZylReportController;

class CZylReportViewport {
public:
    // Off while a page is exchanged, so that no half-read page is drawn.
    void EnableDrawing(BOOL on) { m_drawing = on; }
    BOOL IsDrawingEnabled() const { return m_drawing; }
    // Between the page's logical units (0.1 mm) and measures.
    const CODUnitConverter& GetUnitConverter() const { return m_converter; }
    // The controller that edits the page in this viewport, or null.
    CZylReportController* GetController() const { return m_controller; }
    void SetController(CZylReportController* controller) { m_controller = controller; }

private:
    BOOL m_drawing = TRUE;
    CODUnitConverter m_converter;
    CZylReportController* m_controller = nullptr;
};
