// The automatic threshold page: the parameters of the t-test thresholds,
// the histogram with its cut limits and the resulting phases.
#include "auto_page.h"
#include "display_maximum.h"
#include "library_helpers.h"
#include "phase_bar.h"
#include "preview_lut.h"
#include "resource.h"
#include "threshold_internal.h"
#include "wait_cursor.h"

#include <afx/exception.h>
#include <kpx/arrays.h>
#include <kpx/buffers.h>
#include <kpx/display.h>
#include <kpx/lut.h>
#include <kpx/overlays.h>
#include <kpx/regions.h>
#include <kpx/views.h>
#include <zylbase/interactive_roi.h>
#include <zylutil/keys.h>
#include <zylutil/messages.h>
#include <zylutil/numeric_fields.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace imgproc {

// Turns a histogram of an image region into a phase object and lets the user steer the result. The
// parameter record is the master copy, and the page mirrors its limits in doubles that the dialog
// fields are bound to and the diagram's cursors point at. An edit goes from mirror to record, then
// through Recompute, which rebuilds the working object and the preview, and last to a repaint.
// Compute recounts the histogram when the region has changed and raises a flag that the diagram
// takes up at its next paint. Initialise must run before the dialog is made, because the dialog
// code uses the record without a check.
BOOL phasesFromThresholds(HTHRESHOLD* h, const unsigned* thresholds, unsigned count, const ATHR_PARAM* params,
                          double top);

namespace auto_page_local {

// The radio buttons' numbers carry meaning: 700 plus hisCut gives 701 or 702, and 710 plus
// background gives 710 to 712, so these identifiers cannot be renumbered freely.
constexpr int kPreview = 84;
constexpr int kFile = 101;
constexpr int kPercent = 701;
constexpr int kAbsolute = 702;
constexpr int kCutLow = 705;
constexpr int kCutHigh = 706;
constexpr int kLow = 707;
constexpr int kHigh = 708;
constexpr int kRectangle = 709;
constexpr int kNoBackground = 710;
constexpr int kBrightBackground = 712;
constexpr int kPhases = 713;
constexpr int kVertical = 1499;
constexpr int kDiagram = 1500;
constexpr int kZoomIn = 1501;
constexpr int kZoomOut = 1502;
constexpr int kHorizontal = 1510;

// Field identifiers inside the diagram, a number space apart from the dialog's control identifiers
// above.
constexpr int kCurve = 1;
constexpr int kLowCursor = 2;
constexpr int kHighCursor = 3;
constexpr int kStrip = 4;

// Thresholds the t-test has to find: with background 1 or 2 one a phase, otherwise one fewer.
// Three phases need 3 or 2 thresholds. Results outside 1 to 10 become 0, which Compute takes as
// "no result". The subtraction is done in long long so that 0 phases give -1 and not a huge
// unsigned number.
int thresholdCount(const ATHR_PARAM& p)
{
    const long long count = p.background == 1 || p.background == 2 ? (long long)p.phases : (long long)p.phases - 1;
    return count >= 1 && count <= 10 ? int(count) : 0;
}

}  // namespace auto_page_local

// ---- the diagram -------------------------------------------------------------

CAutoThrDiagram::~CAutoThrDiagram()
{
    // A brush is still null when Create gave up early, hence the test.
    for (HBRUSH brush : {m_blue, m_red, m_hatch})
        if (brush != nullptr)
            ::DeleteObject(brush);
}

// Builds the window first, then the brushes and fields; what was made before a failure is left to
// the destructor. The curve and both cursors share the histogram rectangle, so a cursor's pixel
// can be compared directly with a curve column.
int CAutoThrDiagram::Create(CAutoThr* page, const CRect& window, const CRect& histogram, const CRect& strip, UINT id)
{
    if (!CDiagBase::Create(page, window, id))
        return 0;
    // Has to be set before PlaceCursors, which reads its positions and visible range through the
    // page.
    m_page = page;
    m_blue = ::CreateSolidBrush(PALETTERGB(0, 0, 255));
    m_red = ::CreateSolidBrush(PALETTERGB(255, 0, 0));
    m_hatch = ::CreateHatchBrush(HS_BDIAGONAL, 0x808080);
    if (m_blue == nullptr || m_red == nullptr || m_hatch == nullptr)
        return 0;
    CRect rect = histogram;
    fieldAdd(rect, auto_page_local::kCurve);
    // The vertical range 0 to 100 is only a start value; SetVerticalScale replaces it with one
    // that fits the counts.
    fieldSet(auto_page_local::kCurve, page->counts(), UINT(page->bins()), 10, LONG(0), LONG(100));
    fieldAdd(rect, auto_page_local::kLowCursor);
    fieldAdd(rect, auto_page_local::kHighCursor);
    CRect stripRect = strip;
    fieldAdd(stripRect, auto_page_local::kStrip);
    PlaceCursors();
    return 1;
}

// Binds the cursors to the page's own limits by address, so a changed limit shows at the next
// paint without another call. Call it again when the visible range or the cut mode changes, since
// both are handed over by value here.
void CAutoThrDiagram::PlaceCursors()
{
    CRect units(-5, 0, 3, 0);
    CRect positive(0, 0, 5, 0);
    ::MapDialogRect(m_page->m_hWnd, &positive);
    // MapDialogRect turns dialog units into pixels for the dialog's font; dividing by the 5 units
    // asked for gives pixels a unit.
    const double perUnit = positive.right / 5.0;
    CRect low(-int(5 * perUnit + 0.5), 0, int(3 * perUnit + 0.5), 0);
    // Mirror image of the low cursor's grab area, so that each reaches further outwards than
    // inwards. At 2 pixels a unit low is -10 to 6 and high -5 to 11; the 1 makes up for the
    // exclusive right edge.
    CRect high(1 - low.right, 0, 1 - low.left, 0);
    // With cells centred on their values, the axis has to reach half a value further at both ends:
    // bins 0 to 255 become -0.5 to 255.5, which is 256 whole cells.
    const double widen = m_centredCells ? 0.5 : 0.0;
    const tagRECT_DBL limits{0.0, 0.0, double(m_page->bins() - 1), -1.0};
    const tagRECT_DBL range{m_page->visibleFirst() - widen, 0.0, m_page->visibleLast() + widen, -1.0};
    // In percent mode Compute derives the limits from the histogram, so a dragged position would
    // be overwritten; the cursors are locked instead.
    const int inactive = m_page->params()->hisCut == 1 ? 1 : 0;
    fieldSet(auto_page_local::kLowCursor, &m_page->low(), nullptr, limits, range, low, nullptr, nullptr,
             inactive);
    fieldSet(auto_page_local::kHighCursor, &m_page->high(), nullptr, limits, range, high, nullptr, nullptr,
             inactive);
    CRect none;
    // The strip has no position of its own. It is a field so that DrawDiagram can get its
    // rectangle and map phase limits to pixels with the same range as the curve.
    fieldSet(auto_page_local::kStrip, nullptr, nullptr, limits, range, none, nullptr, nullptr, 1);
    InvalidateRect(nullptr, FALSE);
}

// Fits the curve's height to the counts: displayMaximum picks the top value for the given
// fraction. Missing counts are taken as zeros.
void CAutoThrDiagram::SetVerticalScale(double fraction)
{
    const int n = m_page->bins();
    std::vector<double> values(static_cast<size_t>(n));
    const LONG* counts = m_page->counts();
    for (int i = 0; i < n; ++i)
        values[size_t(i)] = counts != nullptr ? double(counts[i]) : 0.0;
    fieldSetVerticalRange(auto_page_local::kCurve, LONG(0), LONG(displayMaximum(values.data(), n, fraction)));
}

int CAutoThrDiagram::DrawDiagram()
{
    LONG width = 0, height = 0;
    HDC dc = GetDiagramHDC(&width, &height);
    ::PatBlt(dc, 0, 0, int(width), int(height), WHITENESS);
    // Setting the data again also resets the vertical range to 0 to 100, so the visible range and
    // the vertical scale have to be applied again afterwards, in this block.
    if (m_page->TakeHistogramChanged()) {
        fieldSet(auto_page_local::kCurve, m_page->counts(), UINT(m_page->bins()), 10, LONG(0), LONG(100));
        fieldSetHorizontalRange(auto_page_local::kCurve, LONG(m_page->visibleFirst()), LONG(m_page->visibleLast()));
        m_page->ReapplyVerticalScale();
    }
    POINT low{}, high{};
    if (!fieldGetCursor(auto_page_local::kLowCursor, nullptr, &low, nullptr) ||
        !fieldGetCursor(auto_page_local::kHighCursor, nullptr, &high, nullptr))
        return 0;
    LONG* rows = nullptr;
    LONG count = 0;
    RECT rect{};
    if (fieldGetLine(auto_page_local::kCurve, &rows, &count, &rect)) {
        HBRUSH grey = ::CreateSolidBrush(PALETTERGB(192, 192, 192));
        HBRUSH black = HBRUSH(::GetStockObject(BLACK_BRUSH));
        for (LONG i = 0; i < count; ++i) {
            const LONG x = rect.left + i;
            // Each pixel column is filled from the curve's top row down to the bottom. Columns
            // outside the two cursors are grey, or black when no grey brush could be made.
            RECT column{int(x), int(rows[i]), int(x) + 1, int(rect.bottom)};
            ::FillRect(dc, &column, x < low.x || x > high.x ? (grey != nullptr ? grey : black) : black);
        }
        if (grey != nullptr)
            ::DeleteObject(grey);
        // Drawn after the columns, which would otherwise cover the cursor lines.
        RECT lowLine{low.x, rect.top, low.x + 1, rect.bottom};
        RECT highLine{high.x, rect.top, high.x + 1, rect.bottom};
        ::FillRect(dc, &lowLine, m_blue);
        ::FillRect(dc, &highLine, m_red);
    }
    RECT strip{};
    HTHRESHOLD h = m_page->working();
    UINT n = 0;
    if (h != nullptr && fieldGetCursor(auto_page_local::kStrip, &strip, nullptr, nullptr) &&
        cthrGetInfo(h, &n, nullptr, nullptr, 0, nullptr, nullptr)) {
        // Runs backwards so that phase 0 is painted last and lies on top where bars overlap.
        for (int p = int(n) - 1; p >= 0; --p) {
            double lo = 0.0, hi = 0.0;
            COLORREF colour = 0;
            UINT type = 0;
            if (!thrGetPhase(h, UINT(p), &lo, &hi, &colour, nullptr, 0))
                continue;
            cthrGetPhaseType(h, UINT(p), &type);
            // Limits outside the visible range are cut to the strip. The 1 added to the upper end
            // is for the exclusive right edge: a phase whose limits both fall on pixel 40 gives a
            // bar from 40 to 41.
            const int left = std::clamp(fieldRealToWin(auto_page_local::kStrip, lo, 0), int(strip.left),
                                        int(strip.right));
            const int right = std::clamp(fieldRealToWin(auto_page_local::kStrip, hi, 0) + 1, int(strip.left),
                                         int(strip.right));
            RECT bar{left, strip.top, std::max(right, left + 1), strip.bottom};
            drawPhaseBar(dc, bar, colour, type, m_hatch);
        }
    }
    return 0;
}

// Keeps the cursors at least 2 values apart, the same gap LowChanged and HighChanged enforce for
// typed values: with high at 100, low can be dragged to 98 at most. The y limits stay untouched,
// as the cursors move in x only.
void CAutoThrDiagram::fieldGetCursorLimits(int id, double* xmin, double* xmax, double*, double*)
{
    if (id == auto_page_local::kLowCursor) {
        *xmin = 0.0;
        *xmax = m_page->high() - 2.0;
    } else if (id == auto_page_local::kHighCursor) {
        *xmin = m_page->low() + 2.0;
        *xmax = double(m_page->bins() - 1);
    }
}

// During a drag only the limit, its number field and the diagram follow. The t-test waits for
// fieldOnDeselect, so the phase strip shows the previous result until the button is released.
void CAutoThrDiagram::fieldOnCursorMove(int id, double x, double, CPoint*)
{
    if (id == auto_page_local::kLowCursor && x != m_page->low()) {
        m_page->low() = x;
        m_page->LowChanged();
    } else if (id == auto_page_local::kHighCursor && x != m_page->high()) {
        m_page->high() = x;
        m_page->HighChanged();
    }
    ForcePainting();
}

// A click without movement changes no limit, so the thresholds are not computed again.
void CAutoThrDiagram::fieldOnDeselect(int, CPoint&, CPoint&, int moved)
{
    if (moved) {
        m_page->Recompute();
        ForcePainting();
    }
}

// ---- the page ------------------------------------------------------------

BEGIN_MESSAGE_MAP(CAutoThr, CZylPropertyPage)
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
END_MESSAGE_MAP()

CAutoThr::CAutoThr(const char* name, CThrSheetState* state)
    : CZylPropertyPage(IDD_AUTO_THRESHOLD, IDH_AUTO_THRESHOLD), m_name(name), m_state(state)
{
    m_nCaptionId = IDS_AUTO_PAGE;
    m_image = state->image;
    m_preview = state->displayMode != 0;
    const int type = bmpGetType(m_image);
    // With any other type the histogram stays all zeros and the preview button is disabled.
    m_usable = type == 256 || type == 1536;
    if (m_usable)
        m_dimension = std::max(1, bmpGetDimension(m_image, nullptr, nullptr));
    vpSetImage(0, m_image);
    viewInvalidate(0, 47, 0);
    viewUpdate(0);
    dspSetAnimateLUT(TRUE);
}

// Makes the objects that can fail. On a throw, those already made stay in the members, and the
// destructor releases them.
void CAutoThr::Initialise()
{
    m_params = athrLoadDefault(m_name);
    // A placeholder; the first Recompute destroys it and puts the computed phases in its place.
    m_working = thrCreate(HUGE_VAL, HUGE_VAL);
    if (m_dimension == 2) {
        m_bins = 65536;
        m_maxZoom = 8;
        WORD low = 0, high = 65535;
        bmpGetDisplayMap(m_image, &low, &high);
        m_visibleFirst = low;
        m_visibleLast = high;
    }
    m_histogram = hisAlloc(UINT(m_bins), 0);
    if (m_params == nullptr || m_working == nullptr || m_histogram == nullptr)
        AfxThrowMemoryException();
    m_histogramParams = *m_params;
    // A region mode that differs from the record's, so the first Compute is bound to count the
    // histogram.
    m_histogramParams.roi = DWORD(-1);
    syncFromRecord();
}

CAutoThr::~CAutoThr()
{
    // The set is stored here, not in OnApply, and only when OnApply left end state 6. It has to
    // happen before athrDestroy releases the record.
    if (m_endState == 6 && m_params != nullptr && !athrSave(m_params, m_name, 1))
        m_endState = 0;
    thrDestroy(&m_working);
    hisFree(&m_histogram);
    athrDestroy(&m_params);
}

// Reading clears the flag, so one recount leads to one reload of the curve.
bool CAutoThr::TakeHistogramChanged()
{
    const bool changed = m_histogramChanged;
    m_histogramChanged = false;
    return changed;
}

// Copies the record into the doubles the fields are bound to. Call it after the record was loaded
// or changed directly, or the next syncToRecord writes the old limits back.
void CAutoThr::syncFromRecord()
{
    m_cutLow = m_params->cutLow;
    m_cutHigh = m_params->cutHigh;
    m_low = m_params->low;
    m_high = m_params->high;
    m_phases = double(m_params->phases);
}

// Leaves out the phase count, which is a whole number in the record and is rounded where its field
// is handled in OnCommand.
void CAutoThr::syncToRecord()
{
    m_params->cutLow = m_cutLow;
    m_params->cutHigh = m_cutHigh;
    m_params->low = m_low;
    m_params->high = m_high;
}

// Works in three steps: recount the histogram if the region changed, derive the limits in percent
// mode, then run the t-test and turn its thresholds into phases in the slot. Returns FALSE when
// the phase count asks for no usable number of thresholds or when a later step fails.
BOOL CAutoThr::Compute(HTHRESHOLD* slot)
{
    syncToRecord();
    const CUtlEatKey escape(VK_ESCAPE);
    const WaitCursor wait;
    ATHR_PARAM& p = *m_params;
    const ATHR_PARAM& last = m_histogramParams;
    // Only the region decides whether a recount is needed; changed limits or phase counts reuse
    // the counts, which saves a pass over the image.
    if (p.roi != last.roi || p.posX != last.posX || p.posY != last.posY || p.sizeX != last.sizeX ||
        p.sizeY != last.sizeY) {
        DWORD* counts = hisGetPtr(m_histogram);
        WORD region = 0;
        WORD reference = m_image;
        bool made = m_usable;
        if (made && p.roi == 1) {
            region = imroiAlloc(m_image, 1);
            made = region != 0 && bmpSetROIPos(region, p.posX, p.posY) && bmpSetROISize(region, p.sizeX, p.sizeY);
            // Joins the region's handle with the image number in the low byte, so that bmpHisto
            // counts inside the region only.
            reference = WORD(region | (m_image & 0xFF));
        }
        // If no region could be set up, the counts are cleared so that those of the former region
        // are not evaluated as if they were new.
        if (made)
            bmpHisto(reference, m_dimension == 2 ? 16 : 8, counts);
        else
            std::fill(counts, counts + m_bins, 0);
        if (region != 0)
            imroiFree(region);
        // The counts were written through the raw pointer, so the histogram object is updated
        // before the sum and limits are asked of it below.
        hisUpdate(m_histogram);
        m_histogramChanged = true;
        // Remembered even when the region failed; the attempt is repeated once the region changes
        // or the page is activated again.
        m_histogramParams = p;
    }
    BOOL done = FALSE;
    const int count = auto_page_local::thresholdCount(p);
    if (count > 0) {
        if (p.hisCut == 1) {
            const double sum = hisGetSum(m_histogram);
            // The percentage becomes a number of counts: a sum of 200000 with a cut of 2 gives
            // 4000.
            p.low = hisGetMin(m_histogram, 0, double(roundValue(0.01 * sum * p.cutLow)));
            p.high = hisGetMax(m_histogram, UINT(m_bins - 1), double(roundValue(0.01 * sum * p.cutHigh)));
            // Copied back to the page because the cursors point at these members, not at the
            // record.
            m_low = p.low;
            m_high = p.high;
        }
        std::vector<unsigned> thresholds(size_t(count), 0);
        const double low = p.low, high = p.high;
        // Negative limits are raised to 0 first, since converting a negative double to unsigned is
        // undefined.
        if (hisTTest(m_histogram, thresholds.data(), unsigned(count), unsigned(std::max(0.0, low)),
                     unsigned(std::max(0.0, high))))
            done = phasesFromThresholds(slot, thresholds.data(), unsigned(count), &p, double(m_bins - 1));
    }
    return done;
}

// Rebuilds the phases from scratch. A null working object afterwards means that there is no
// result, which the preview and the diagram both test for.
void CAutoThr::Recompute()
{
    thrDestroy(&m_working);
    if (!Compute(&m_working))
        thrDestroy(&m_working);
    // The warning also switches the preview off, so it does not come up again at every further
    // edit. A later success enables the button, but the user has to tick it again.
    if (m_working == nullptr && m_preview) {
        utlWarning(moduleInstance(), m_hWnd, IDS_NO_AUTOMATIC_THRESHOLDS, MB_ICONHAND);
        m_preview = FALSE;
        CheckDlgButton(auto_page_local::kPreview, BST_UNCHECKED);
    }
    ::EnableWindow(::GetDlgItem(m_hWnd, auto_page_local::kPreview), m_usable && m_working != nullptr);
    UpdatePreview();
}

// Shows the phases through the display table and frames the evaluated region in the overlay. It
// runs on with the preview off too, so that the display and the frame are renewed.
void CAutoThr::UpdatePreview()
{
    if (m_preview && m_working == nullptr)
        return;
    thrShowPhasesInLut(m_image, m_working, nullptr, -1, nullptr,
                       m_state->savedMap.empty() ? nullptr : m_state->savedMap.data(), m_preview ? 2 : 0);
    viewUpdate(0);
    HOVRDC dc = ovrCreateDC(m_image, 0, 0);
    if (dc != nullptr) {
        ovrSetColor(dc, 0x80000000u);
        ovrSetBkColor(dc, 0x8000000Fu);
        ovrSetBkMode(dc, 2);
        ovrSetPen(dc, 2, 1);
        if (m_params->roi == 1) {
            ovrRectangle(dc, m_params->posX, m_params->posY, m_params->sizeX, m_params->sizeY);
        } else {
            RECT roi{};
            bmpGetROI(m_image, &roi);
            // The rectangle's right and bottom belong to the region, hence the added 1: columns 10
            // to 19 are 10 wide.
            ovrRectangle(dc, roi.left, roi.top, roi.right - roi.left + 1, roi.bottom - roi.top + 1);
        }
        ovrDrawView(dc, 0, 1);
        ovrDeleteDC(dc);
    }
}

void CAutoThr::RefreshControls()
{
    // Without a background, one phase would need 0 thresholds and Compute would have nothing to
    // do.
    if (m_params->background == 0 && m_params->phases < 2)
        m_params->phases = 2;
    syncFromRecord();
    // Writing a number field makes it report a change; the flag keeps OnCommand from taking that
    // for user input and computing again.
    m_updatingFields = true;
    for (int id : {auto_page_local::kCutLow, auto_page_local::kCutHigh, auto_page_local::kLow, auto_page_local::kHigh,
                   auto_page_local::kPhases})
        nedUpdate(::GetDlgItem(m_hWnd, id));
    m_updatingFields = false;
    CheckRadioButton(auto_page_local::kPercent, auto_page_local::kAbsolute, int(700 + m_params->hisCut));
    CheckRadioButton(auto_page_local::kNoBackground, auto_page_local::kBrightBackground,
                     int(710 + m_params->background));
    m_params->roi = 1;
    // The limits can be edited in absolute mode, the percentages in the other; the pair not in use
    // is greyed.
    const bool absolute = m_params->hisCut == 2;
    ::EnableWindow(::GetDlgItem(m_hWnd, auto_page_local::kLow), absolute);
    ::EnableWindow(::GetDlgItem(m_hWnd, auto_page_local::kHigh), absolute);
    ::EnableWindow(::GetDlgItem(m_hWnd, auto_page_local::kCutLow), !absolute);
    ::EnableWindow(::GetDlgItem(m_hWnd, auto_page_local::kCutHigh), !absolute);
}

// Both cases lead to the same largest number of thresholds: 2 for 16-bit images (2 phases with
// background, 3 without) and 7 for 8-bit ones (7 or 8). Binding the field triggers a change
// report, so callers raise m_updatingFields around this.
void CAutoThr::SetupPhasesField()
{
    const bool background = m_params->background != 0;
    const double most = m_dimension == 2 ? (background ? 2.0 : 3.0) : (background ? 7.0 : 8.0);
    nedInit(::GetDlgItem(m_hWnd, auto_page_local::kPhases), &m_phases, background ? 1.0 : 2.0, most);
}

BOOL CAutoThr::OnInitDialog()
{
    CZylPropertyPage::OnInitDialog();
    const DiagramGeometry g = diagramGeometry(this);
    if (!m_diagram.Create(this, g.window, g.histogram, g.strip, auto_page_local::kDiagram))
        return FALSE;
    const double max = m_dimension == 2 ? 65535.0 : 255.0;
    syncFromRecord();
    // Binding a field shows its value, which the field reports as a change.
    m_updatingFields = true;
    nedInit(::GetDlgItem(m_hWnd, auto_page_local::kCutLow), &m_cutLow, 0.0, 49.0);
    nedInit(::GetDlgItem(m_hWnd, auto_page_local::kCutHigh), &m_cutHigh, 0.0, 49.0);
    // The ranges leave room for the gap of 2 between the limits: for 8 bits low ends at 253 and
    // high starts at 2.
    nedInit(::GetDlgItem(m_hWnd, auto_page_local::kLow), &m_low, 0.0, max - 2.0);
    nedInit(::GetDlgItem(m_hWnd, auto_page_local::kHigh), &m_high, 2.0, max);
    SetupPhasesField();
    m_updatingFields = false;
    if (!m_usable) {
        m_preview = FALSE;
        ::EnableWindow(::GetDlgItem(m_hWnd, auto_page_local::kPreview), FALSE);
    }
    CheckDlgButton(auto_page_local::kPreview, m_preview ? BST_CHECKED : BST_UNCHECKED);
    RefreshControls();
    return TRUE;
}

BOOL CAutoThr::OnSetActive()
{
    // On a sheet that also has the manual page, OK is not available from here.
    if (m_pSheet != nullptr && (m_state->pages & kManualPage) != 0)
        ::EnableWindow(::GetDlgItem(m_pSheet->m_hWnd, IDOK), FALSE);
    setupTrackbar(::GetDlgItem(m_hWnd, auto_page_local::kVertical), &m_state->verticalScale);
    setupTrackbar(::GetDlgItem(m_hWnd, auto_page_local::kHorizontal), &m_state->horizontal);
    // Zoom and slider positions are shared through the sheet state, so they are taken over here
    // and the zoom is cut to what this page allows.
    m_state->zoom = std::clamp(m_state->zoom, 0, m_maxZoom);
    // Forces a recount at each activation, even with an unchanged region.
    m_histogramParams.roi = DWORD(-1);
    // Has to come before the vertical scale, which is worked out from the counts.
    Recompute();
    ApplyVerticalScale();
    ApplyHorizontalScroll();
    RefreshControls();
    return CZylPropertyPage::OnSetActive();
}

BOOL CAutoThr::OnApply()
{
    // Tells the destructor to save the parameter set; OnCancel's value 2 leaves the stored set as
    // it was.
    m_endState = 6;
    return CZylPropertyPage::OnApply();
}

void CAutoThr::OnCancel()
{
    m_endState = 2;
    CZylPropertyPage::OnCancel();
}

void CAutoThr::ApplyVerticalScale()
{
    // The slider counts ten-thousandths: 5000 gives the fraction 0.5.
    m_diagram.SetVerticalScale(m_state->verticalScale * 0.0001);
}

// Works out the visible bins from zoom and scroll position and gives them to the curve and the
// cursors alike; updating only one would shift the cursor lines against the curve.
void CAutoThr::ApplyHorizontalScroll()
{
    horizontalZoom(this, m_bins, ::GetDlgItem(m_hWnd, auto_page_local::kHorizontal), m_state, &m_visibleFirst,
                   &m_visibleLast);
    m_diagram.fieldSetHorizontalRange(auto_page_local::kCurve, LONG(m_visibleFirst), LONG(m_visibleLast));
    m_diagram.PlaceCursors();
}

// The limit that was changed gives way, not the other one: with high at 100, a low of 99 becomes
// 98. The corrected value goes to the record and back into the field.
void CAutoThr::LowChanged()
{
    if (m_high - 2.0 < m_low)
        m_low = m_high - 2.0;
    m_params->low = m_low;
    m_updatingFields = true;
    nedUpdate(::GetDlgItem(m_hWnd, auto_page_local::kLow));
    m_updatingFields = false;
}

// Counterpart of LowChanged: with low at 50, a high of 51 becomes 52.
void CAutoThr::HighChanged()
{
    if (m_low + 2.0 > m_high)
        m_high = m_low + 2.0;
    m_params->high = m_high;
    m_updatingFields = true;
    nedUpdate(::GetDlgItem(m_hWnd, auto_page_local::kHigh));
    m_updatingFields = false;
}

BOOL CAutoThr::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    // The order matters: in percent mode Recompute derives new limits, which RefreshControls then
    // shows and the repaint draws.
    const auto recomputeAll = [&] {
        Recompute();
        RefreshControls();
        m_diagram.ForcePainting();
    };
    switch (id) {
    case auto_page_local::kFile:
        // The file dialog works on the record, so pending edits have to be in it first.
        syncToRecord();
        if (athrFileDialog(m_params) == 4) {
            syncFromRecord();
            m_updatingFields = true;
            // The loaded background setting may change the allowed phase range, so the field is
            // bound anew.
            SetupPhasesField();
            m_updatingFields = false;
            recomputeAll();
        }
        return TRUE;
    case auto_page_local::kCutLow:
    case auto_page_local::kCutHigh:
    case auto_page_local::kLow:
    case auto_page_local::kHigh:
    case auto_page_local::kPhases:
        // Goes on only for a change made by the user that nedUpdate could read into the bound
        // variable.
        if (code == EN_CHANGE && !m_updatingFields && nedUpdate(HWND(lParam), TRUE)) {
            if (id == auto_page_local::kLow)
                LowChanged();
            else if (id == auto_page_local::kHigh)
                HighChanged();
            else if (id == auto_page_local::kPhases)
                m_params->phases = DWORD(roundValue(m_phases));
            syncToRecord();
            Recompute();
            // Changed percentages move the derived limits, whose fields have to be shown again.
            if (id == auto_page_local::kCutLow || id == auto_page_local::kCutHigh)
                RefreshControls();
            m_diagram.ForcePainting();
        }
        return TRUE;
    case auto_page_local::kRectangle: {
        // The dialog's rectangle includes its last row and column: position 10 and size 5 give a
        // right edge of 14, and 14 - 10 + 1 leads back to 5.
        RECT rect{m_params->posX, m_params->posY, m_params->posX + m_params->sizeX - 1,
                  m_params->posY + m_params->sizeY - 1};
        if (imgGetInteractiveROI(m_image, &rect)) {
            m_params->posX = rect.left;
            m_params->posY = rect.top;
            m_params->sizeX = rect.right - rect.left + 1;
            m_params->sizeY = rect.bottom - rect.top + 1;
            recomputeAll();
        }
        return TRUE;
    }
    case auto_page_local::kPercent:
    case auto_page_local::kAbsolute:
        syncToRecord();
        m_params->hisCut = DWORD(id - 700);
        // Passes the new mode to the cursors, which are locked or released by it.
        m_diagram.PlaceCursors();
        recomputeAll();
        return TRUE;
    case auto_page_local::kPreview:
        m_preview = IsDlgButtonChecked(auto_page_local::kPreview) == BST_CHECKED;
        UpdatePreview();
        return TRUE;
    case auto_page_local::kZoomIn:
    case auto_page_local::kZoomOut:
        m_state->zoom = std::clamp(m_state->zoom + (id == auto_page_local::kZoomIn ? 1 : -1), 0, m_maxZoom);
        ApplyHorizontalScroll();
        m_diagram.ForcePainting();
        return TRUE;
    default:
        break;
    }
    if (id >= auto_page_local::kNoBackground && id <= auto_page_local::kBrightBackground) {
        m_params->background = DWORD(id - auto_page_local::kNoBackground);
        // Raised before the field is bound again, because its range then starts at 2.
        if (m_params->background == 0 && m_params->phases < 2)
            m_params->phases = 2;
        m_phases = double(m_params->phases);
        m_updatingFields = true;
        SetupPhasesField();
        m_updatingFields = false;
        recomputeAll();
        return TRUE;
    }
    return CZylPropertyPage::OnCommand(wParam, lParam);
}

void CAutoThr::OnHScroll(UINT, UINT, CScrollBar*)
{
    const int position = int(SendDlgItemMessage(auto_page_local::kHorizontal, TBM_GETPOS, 0, 0));
    // A notification that leaves the slider where it was causes no repaint.
    if (position != m_state->horizontal) {
        m_state->horizontal = position;
        ApplyHorizontalScroll();
        m_diagram.ForcePainting();
    }
}

void CAutoThr::OnVScroll(UINT, UINT, CScrollBar*)
{
    const int position = int(SendDlgItemMessage(auto_page_local::kVertical, TBM_GETPOS, 0, 0));
    if (position != m_state->verticalScale) {
        m_state->verticalScale = position;
        // Only the height of the curve changes, so neither the histogram nor the thresholds are
        // computed again.
        ApplyVerticalScale();
        m_diagram.ForcePainting();
    }
}

}  // namespace imgproc
