#pragma once
// The automatic threshold page and its diagram: the t-test thresholds of
// the image's histogram between two cut limits, previewed live.
#include "imgproc/auto_thresholds.h"
#include "imgproc/diag_base.h"
#include "sheet_state.h"

#include <zylutil/property_sheets.h>

namespace imgproc {

class CAutoThr;

class CAutoThrDiagram : public CDiagBase {
public:
    ~CAutoThrDiagram() override;
    int Create(CAutoThr* page, const CRect& window, const CRect& histogram, const CRect& strip, UINT id);
    // Places the cursors on Low and High (not draggable in percentage mode).
    void PlaceCursors();
    void SetVerticalScale(double fraction);

    int DrawDiagram() override;
    void fieldGetCursorLimits(int id, double* xmin, double* xmax, double* ymin, double* ymax) override;
    void fieldOnCursorMove(int id, double x, double y, CPoint* pixel) override;
    void fieldOnDeselect(int id, CPoint& pixel, CPoint& mouse, int moved) override;

private:
    CAutoThr* m_page = nullptr;
    HBRUSH m_blue = nullptr;
    HBRUSH m_red = nullptr;
    HBRUSH m_hatch = nullptr;
};

class CAutoThr : public CZylPropertyPage {
public:
    CAutoThr(const char* name, CThrSheetState* state);
    ~CAutoThr() override;
    // Loads the record, makes the working object and the histogram;
    // throws CMemoryException when they cannot be made.
    void Initialise();
    // Fills the emptied slot with the automatic phases; FALSE when none.
    BOOL Compute(HTHRESHOLD* slot);

    // What the diagram uses.
    ATHR_PARAM* params() { return m_params; }
    // The cut limits as the fields and cursors hold them (the record's
    // doubles are not aligned for pointers).
    double& low() { return m_low; }
    double& high() { return m_high; }
    HTHRESHOLD working() const { return m_working; }
    LONG* counts() { return reinterpret_cast<LONG*>(hisGetPtr(m_histogram)); }
    int bins() const { return m_bins; }
    int visibleFirst() const { return m_visibleFirst; }
    int visibleLast() const { return m_visibleLast; }
    bool TakeHistogramChanged();
    void Recompute();
    void LowChanged();
    void HighChanged();
    void ReapplyVerticalScale() { ApplyVerticalScale(); }

    BOOL OnSetActive() override;
    BOOL OnApply() override;
    void OnCancel() override;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnHScroll(UINT code, UINT position, CScrollBar* bar);
    afx_msg void OnVScroll(UINT code, UINT position, CScrollBar* bar);
    DECLARE_MESSAGE_MAP()

private:
    ATHR_PARAM* m_params = nullptr;
    ATHR_PARAM m_histogramParams{};
    HHISTOGRAM m_histogram = nullptr;
    const char* m_name = nullptr;
    int m_endState = 0;
    HTHRESHOLD m_working = nullptr;
    CAutoThrDiagram m_diagram;
    CThrSheetState* m_state = nullptr;
    int m_dimension = 1;
    WORD m_image = 0xFFFF;
    int m_maxZoom = 2;
    int m_bins = 256;
    int m_visibleFirst = 0;
    int m_visibleLast = 255;
    BOOL m_preview = FALSE;
    bool m_histogramChanged = false;
    bool m_usable = false;
    bool m_updatingFields = false;
    // Fields 705..708 and 713, bound to these.
    double m_cutLow = 0.0;
    double m_cutHigh = 0.0;
    double m_low = 0.0;
    double m_high = 0.0;
    double m_phases = 1.0;

    void syncFromRecord();
    void syncToRecord();

    void UpdatePreview();
    void RefreshControls();
    void SetupPhasesField();
    void ApplyVerticalScale();
    void ApplyHorizontalScroll();
};

// The parameter-file dialog on an automatic-threshold record: 4 when a set
// was loaded into it.
int athrFileDialog(ATHR_PARAM* params);

}  // namespace imgproc
