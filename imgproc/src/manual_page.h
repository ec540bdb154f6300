#pragma once
// The manual threshold page and its histogram diagram: the user defines a
// multi-phase grey-value threshold by hand on a working copy that goes
// back to the caller only when the sheet is confirmed.
#include "imgproc/diag_base.h"
#include "preview_lut.h"
#include "sheet_state.h"

#include <zylutil/histograms.h>
#include <zylutil/property_sheets.h>

#include <vector>

namespace imgproc {

class CThrDlg;
class CAutoThr;

class CThrDlgDiagram : public CDiagBase {
public:
    CThrDlgDiagram() = default;
    ~CThrDlgDiagram() override;

    int Create(CThrDlg* page, const CRect& window, const CRect& histogram, const CRect& strip, UINT id);
    void AddBar(int phase);
    void RemoveBars();
    // Places the cursors and every bar after a range, phase or zoom change.
    void Reposition();
    // Applies the page's visible bins and repositions.
    void ApplyVisibleRange();
    void SetVerticalScale(double fraction);

    int DrawDiagram() override;
    void fieldGetCursorLimits(int id, double* xmin, double* xmax, double* ymin, double* ymax) override;
    void fieldOnCursorMove(int id, double x, double y, CPoint* pixel) override;
    void fieldBeforeSelect(int id, CPoint& mouse) override;
    void fieldOnDeselect(int id, CPoint& pixel, CPoint& mouse, int moved) override;

private:
    CThrDlg* m_page = nullptr;
    CRect m_strip;
    CRect m_histogram;
    HBRUSH m_lowBrush = nullptr;
    HBRUSH m_highBrush = nullptr;
    HBRUSH m_hatch = nullptr;
    std::vector<double> m_barLows;
    int m_highestBar = -1;

    void placeBar(int phase, double* low, double width, bool current);
    CRect dialogUnits(int left, int right) const;
};

class CThrDlg : public CZylPropertyPage {
public:
    CThrDlg(const char* setName, CThrSheetState* state, BOOL overlapCheck);
    ~CThrDlg() override;

    // Takes the image from the sheet state and prepares histogram and
    // working object; throws CMemoryException when they cannot be made.
    void Bind(CAutoThr* automatic, HTHRESHOLD* handle);

    // ---- what the diagram uses ---------------------------------------------
    HTHRESHOLD working() const { return m_working; }
    int currentPhase() const { return m_current; }
    int bins() const { return m_bins; }
    int visibleFirst() const { return m_visibleFirst; }
    int visibleLast() const { return m_visibleLast; }
    int histogramMode() const { return m_histogramMode; }
    double* curve() { return m_curve.data(); }
    double& low() { return m_low; }
    double& high() { return m_high; }
    DWORD typeWord() const { return m_type; }
    COLORREF colour() const { return m_colour; }
    // A range change of the current phase from the diagram (fit mode m).
    void RangeChanged(int fitMode);
    void SelectPhase(int phase);
    int EndState() const { return m_endState; }

    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    BOOL OnApply() override;
    void OnCancel() override;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnHScroll(UINT code, UINT position, CScrollBar* bar);
    afx_msg void OnVScroll(UINT code, UINT position, CScrollBar* bar);
    DECLARE_MESSAGE_MAP()

private:
    WORD m_image = 0xFFFF;
    int m_histogramMode = 0;
    BOOL m_pseudo = FALSE;
    CThrSheetState* m_state = nullptr;
    HTHRESHOLD m_working = nullptr;
    HHISTOGRAM m_histogram = nullptr;
    int m_bins = 256;
    std::vector<double> m_curve;
    HTHRESHOLD* m_handle = nullptr;
    CAutoThr* m_automatic = nullptr;
    std::string m_name;
    const char* m_setName = nullptr;
    double m_low = 0.0;
    double m_high = 128.0;
    COLORREF m_colour = 255;
    CThrDlgDiagram m_diagram;
    int m_current = 0;
    int m_endState = 2;
    DWORD m_type = 1;
    int m_dimension = 1;
    double m_maxGrey = 255.0;
    BYTE m_imageTable[768] = {};
    int m_maxZoom = 2;
    int m_visibleFirst = 0;
    int m_visibleLast = 255;
    double m_smoothing = 1.0;
    char m_loadedPath[260] = {};
    bool m_colourChanged = false;
    bool m_rangeChanged = false;
    bool m_displayChanged = false;
    bool m_automaticTaken = false;
    bool m_grey = false;
    bool m_overlapCheck = true;
    bool m_updatingFields = false;

    void StoreEdits();
    void LoadCurrentPhase();
    void RefillPhaseList();
    void FitRange(int mode);
    void RefreshFields();
    void RefreshPreview();
    void ComputeCurve();
    void ApplyVerticalScale();
    void ApplyHorizontalRange();
    void AddPhase();
    void RemovePhase();
    void TakeAutomatic();
    void PickGreyValues();
    void FileDialog();
    void ExtendRange(double value, int fitMode);
    void ChangePhaseFromList();
    void WriteNameIntoList();
};

}  // namespace imgproc
