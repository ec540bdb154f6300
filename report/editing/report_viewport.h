#pragma once
// The page viewport: the kit's viewport that shows the report page in the
// report view. It keeps the mapping of the first context it prepared (the
// page's texts read it), draws the grid dots and, in full-page mode, the
// margin lines across the page, takes the paper size as its page size and
// creates the report controller.
#include <drawkit/drawkit.h>

#include <memory>

class CZylReportController;
class CPrintInfo;

// The grid's columns (or rows) within [from, to): the first at
// ceil((from - origin) / spacing) x spacing + origin, each next one spacing
// further; positions are rounded to whole units, halves away from zero.
std::vector<LONG> repGridPositions(double from, double to, double origin, double spacing);

class CZylReportViewport : public CODViewport {
public:
    CZylReportViewport();
    ~CZylReportViewport() override;

    // Off while a page is exchanged, so that no half-read page is drawn.
    void EnableDrawing(BOOL on);
    BOOL IsDrawingEnabled() const { return m_drawing; }
    // The controller that edits the page in this viewport, or null.
    CZylReportController* GetController() const { return m_controller; }
    void SetController(CZylReportController* controller);
    // A new controller of the viewport's model, owned by the viewport.
    void CreateController();

    // Magnification in whole percents per axis.
    void GetMagnification(POINT* magnification) const override;
    // Keeps the mapping of the first context it prepares.
    void PrepareDC(HDC dc) override;
    // Grid dots in the rectangle; none on a printer or while the grid is
    // off, none when a spacing in pixels is out of the kit's bounds.
    void DrawGrid(HDC dc, const RECT& logical) override;
    // In full-page mode the margin lines across the page (on the screen,
    // with a model, while the border and the page are shown); else the
    // kit's own border.
    void DrawPageBorder(HDC dc, const RECT& logical) override;
    // In full-page mode the paper of the model's page settings.
    void UpdatePageExtent() override;
    // The kit's layout, the ten-pixel length and the rulers' settings.
    void UpdateLayout() override;

    // ---- printing (report_viewport_print.cpp) ----
    // Whether the page can be printed: a page model is shown.
    BOOL OnPreparePrinting(CPrintInfo* info);
    // The printer context's mapping: a tenth of a millimetre a logical unit
    // at the printer's resolution, the page's corner at the context's
    // origin, whatever the screen's magnification, scroll and rulers.
    void OnPrepareDC(CDC* dc, CPrintInfo* info);
    // The page's components on a printer context prepared by OnPrepareDC:
    // no desk, grid, border or selection.
    void OnPrint(CDC* dc, CPrintInfo* info);

    BOOL IsFullPageMode() const { return m_fullPageMode; }
    UINT SetShowBorder(UINT show);
    UINT GetShowBorder() const { return m_showBorder; }
    LONG GetTenPixelLength() const { return m_tenPixels; }
    // The mapping of the first prepared context.
    BOOL IsMappingSaved() const { return m_mappingSaved; }
    POINT GetSavedViewportOrigin() const { return m_savedViewportOrigin; }
    POINT GetSavedWindowOrigin() const { return m_savedWindowOrigin; }
    SIZE GetSavedViewportExtent() const { return m_savedViewportExtent; }
    SIZE GetSavedWindowExtent() const { return m_savedWindowExtent; }

private:
    POINT m_savedViewportOrigin{0, 0};
    POINT m_savedWindowOrigin{0, 0};
    SIZE m_savedViewportExtent{0, 0};
    SIZE m_savedWindowExtent{0, 0};
    BOOL m_mappingSaved = FALSE;
    BOOL m_fullPageMode = TRUE;
    UINT m_showBorder = 0;
    LONG m_tenPixels = 0;
    BOOL m_drawing = TRUE;
    CZylReportController* m_controller = nullptr;
    std::unique_ptr<CZylReportController> m_ownController;
};
