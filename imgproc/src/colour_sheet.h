#pragma once
// The colour threshold sheet: two pages (RGB and HSI) on one working copy
// of a three-channel threshold object, its histograms, diagram and the
// live preview of the phases in a copy of the image that the view shows.
#include "imgproc/diag_base.h"
#include "imgproc/thresholds.h"

#include <kpx/images.h>
#include <zylutil/histograms.h>
#include <zylutil/property_sheets.h>

#include <string>
#include <vector>

struct tagPELLIST;
struct KpxOverlayContext;

namespace imgproc {

// The settings of the colour sheet in the profile ("Dialog-Settings",
// "Threshold_C"): 16 bytes.
#pragma pack(push, 1)
struct COLTHR_SETTINGS {
    SHORT x;  // sheet position; 32766: none stored
    SHORT y;
    SHORT left;  // preview rectangle
    SHORT top;
    SHORT right;
    SHORT bottom;
    SHORT zoom;  // histogram zoom slider position
    BYTE previewMode;
    BYTE phase;
};
#pragma pack(pop)
static_assert(sizeof(COLTHR_SETTINGS) == 16, "stored as 16 bytes");

// What both pages of one sheet run share.
struct COLTHR_CONTEXT {
    HTHRESHOLD working = nullptr;
    // The user's image (only read), the preview buffer that the view shows
    // while the sheet is open (the phases are painted into it), no mask.
    HKPXIMG image = nullptr;
    HKPXIMG preview = nullptr;
    HKPXROI region = nullptr;  // limits the preview
    WORD imageBuffer = 0xFFFF;
    WORD previewBuffer = 0xFFFF;
    HHISTOGRAM rgb[3] = {};
    HHISTOGRAM hsi[3] = {};
    CPropertySheet* sheet = nullptr;
    const char* path = nullptr;
    const char* name = nullptr;
    char pathBuffer[260] = {};
    int previewMode = 1;
    int phase = 0;
    int zoom = 10000;
    // The undo stack: snapshots of the working object.
    int undoPosition = -1;
    int undoLast = -1;
    bool restoring = false;
    std::vector<HTHRESHOLD> undo;
};

class CCol3Thr;

class CCol3ThrDiagram : public CDiagBase {
public:
    ~CCol3ThrDiagram() override;
    int Create(CCol3Thr* page, const CRect& window, const CRect& drawing, const CRect bars[3], UINT id);
    void SelectChannelCursors();
    void ResetBar(int channel);
    BOOL AddPhaseBars(int phase);
    void RemovePhaseBars();
    void RereadOtherPhases();
    void SetVerticalScale(double fraction);

    int DrawDiagram() override;
    void fieldGetCursorLimits(int id, double* xmin, double* xmax, double* ymin, double* ymax) override;
    void fieldOnCursorMove(int id, double x, double y, CPoint* pixel) override;
    void fieldBeforeSelect(int id, CPoint& mouse) override;
    void fieldOnDeselect(int id, CPoint& pixel, CPoint& mouse, int moved) override;

private:
    HPEN m_curvePens[3] = {};
    CCol3Thr* m_page = nullptr;
    CRect m_bars[3];
    HPEN m_lowPen = nullptr;
    HPEN m_highPen = nullptr;
    int m_barWidth = 0;
    CDC m_barDC;
    CBitmap m_barBitmap;
    std::vector<double> m_otherLows;
    int m_highestPhase = -1;

    void MakeBarBitmap();
    CRect hitUnits(int left, int right) const;
};

class CCol3Thr : public CZylPropertyPage {
public:
    CCol3Thr(COLTHR_CONTEXT* context, UINT model, UINT dialogId);
    ~CCol3Thr() override;
    // The histograms of the page's model; FALSE when they cannot be used.
    BOOL PrepareHistograms();

    // What the diagram uses.
    bool hsi() const { return m_model == 5; }
    COLTHR_CONTEXT* context() { return m_context; }
    int currentPhase() const { return m_current; }
    int selectedChannel() const { return m_channel; }
    double highest(int c) const { return m_highest[c]; }
    LONG* bins(int c) const { return m_bins[c]; }
    UINT binCount(int c) const { return m_count[c]; }
    double& low(int c) { return m_low[c]; }
    double& high(int c) { return m_high[c]; }
    COLORREF colour() const { return m_colour; }
    void Store();
    void SelectPhase(int phase);
    void SelectChannel(int channel, bool redraw);
    void RefreshFields();
    void UpdatePreview();
    void MarkRangeChanged() { m_rangeChanged = true; }

    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    BOOL OnApply() override;
    void OnCancel() override;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnVScroll(UINT code, UINT position, CScrollBar* bar);
    DECLARE_MESSAGE_MAP()

private:
    CCol3ThrDiagram m_diagram;
    UINT m_model;
    LONG* m_bins[3] = {};
    UINT m_count[3] = {};
    double m_highest[3] = {};
    int m_current = 0;
    int m_channel = 0;
    int m_finish = 2;
    double m_low[3] = {};
    double m_high[3] = {};
    COLORREF m_colour = 255;
    std::string m_name;
    COLTHR_CONTEXT* m_context;
    bool m_previewPossible = false;
    bool m_previewDirty = false;
    bool m_rangeChanged = false;
    bool m_colourChanged = false;
    bool m_updatingFields = false;

    void ShowPhase();
    void RefillList();
    void ReplaceListEntry();
    void AddPhase();
    void DeletePhase();
    void PushUndo();
    void Undo();
    void Redo();
    void Reload();
    void Reapply(int count, UINT lock);
    void FileDialog();
    void PreviewRectangle();
    void UpdateUndoButtons();
    void SnapHue();
    // Picking colours from the image (operation: PickOperation).
    void PickColours(int operation);
    void DrawPickRectangles(tagPELLIST* list, KpxOverlayContext* dc, int colour, int operation);
    void ApplyPickList(tagPELLIST* list, int operation);
};

}  // namespace imgproc
