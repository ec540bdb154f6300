// The manual threshold page: phases, bounds, colours and the histogram of
// a grey image, previewed live through the display table.
#include "auto_page.h"
#include "colour_control.h"
#include "library_helpers.h"
#include "macro_text.h"
#include "manual_page.h"
#include "resource.h"
#include "threshold_internal.h"

#include <afx/exception.h>
#include <kpx/arrays.h>
#include <kpx/buffers.h>
#include <kpx/lut.h>
#include <kpx/mouse.h>
#include <kpx/views.h>
#include <zylutil/messages.h>
#include <zylutil/numeric_fields.h>

#include <algorithm>
#include <cstring>

namespace imgproc {

namespace manual_page_local {

// Lets the user edit the phases of a threshold set by hand while the image is previewed through
// its display table. Bind makes a private working set and the histogram; the current phase is held
// apart in members, which LoadCurrentPhase fills and StoreEdits writes back, and this has to
// happen before another phase becomes current. Fields, diagram and picks alter the bounds,
// FitRange adjusts them, and RefreshPreview shows the result. The caller's handle is replaced only
// in the destructor, after an accepting end state.
constexpr int kFile = 101;
constexpr int kLow = 1301;
constexpr int kHigh = 1302;
constexpr int kPhases = 1303;
constexpr int kAdd = 1304;
constexpr int kRemove = 1305;
constexpr int kTakeAutomatic = 1308;
constexpr int kPick = 1309;
constexpr int kColour = 1310;
constexpr int kHistogramMode = 1311;
constexpr int kSmoothing = 1312;
// The four display modes have consecutive ids, so mode m is control 1410 + m; OnInitDialog and
// OnCommand both count on this.
constexpr int kFirstMode = 1410;
constexpr int kPseudo = 1415;
constexpr int kDiagram = 1500;
constexpr int kVertical = 1499;
constexpr int kZoomIn = 1501;
constexpr int kZoomOut = 1502;
constexpr int kHorizontal = 1510;
constexpr int kGreyOnly[] = {1410, 1411, 1412, 1413, 1415, 1308, 1309, 1311, 1312};

// The page whose pick is running (the engine's mouse callback has no
// user value).
CThrDlg* g_picking = nullptr;
WORD g_pickImage = 0xFFFF;

}  // namespace manual_page_local

BEGIN_MESSAGE_MAP(CThrDlg, CZylPropertyPage)
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
END_MESSAGE_MAP()

CThrDlg::CThrDlg(const char* setName, CThrSheetState* state, BOOL overlapCheck)
    : CZylPropertyPage(IDD_MANUAL_THRESHOLD, IDH_MANUAL_THRESHOLD), m_state(state), m_setName(setName),
      m_overlapCheck(overlapCheck != FALSE)
{
    m_nCaptionId = IDS_MANUAL_PAGE;
    if (state != nullptr && state->settings != nullptr) {
        m_current = state->settings->phase;
        m_histogramMode = state->settings->histogramMode;
        m_smoothing = state->settings->smoothing;
    }
}

// Has to run before the dialog is set up, since OnInitDialog needs the bins, curve and working set
// made here. m_state must not be null. Throws a memory exception when the histogram or the set
// cannot be had.
void CThrDlg::Bind(CAutoThr* automatic, HTHRESHOLD* handle)
{
    m_automatic = automatic;
    m_handle = handle;
    m_image = m_state->image;
    const int type = bmpGetType(m_image);
    m_grey = type == 256 || type == 1536;
    m_dimension = m_grey ? std::max(1, bmpGetDimension(m_image, nullptr, nullptr)) : 1;
    bmpReadLUT(m_image, 0, 256, m_imageTable);
    if (m_dimension != 2) {
        m_maxGrey = 255.0;
        m_bins = 256;
        m_maxZoom = 2;
        m_visibleFirst = 0;
        m_visibleLast = 255;
    } else {
        WORD low = 0, high = 65535;
        bmpGetDisplayMap(m_image, &low, &high);
        m_visibleFirst = low;
        m_visibleLast = high;
        m_maxGrey = 65535.0;
        m_bins = 65536;
        m_maxZoom = 8;
    }
    m_histogram = hisAlloc(UINT(m_bins), 0);
    if (m_histogram == nullptr)
        AfxThrowMemoryException();
    if (m_grey) {
        bmpHisto(m_image, m_dimension == 2 ? 16 : 8, hisGetPtr(m_histogram));
        hisUpdate(m_histogram);
    }
    m_curve.assign(size_t(m_bins), 0.0);
    // The page edits a duplicate, so that a cancelled dialog leaves the caller's handle as it was.
    // Without a set behind the handle, one is loaded by name.
    m_working = handle != nullptr && *handle != nullptr ? thrDuplicate(*handle)
                                                        : thrLoadDefault(m_setName, m_state->descName);
    if (m_working == nullptr)
        AfxThrowMemoryException();
    m_pseudo = (m_state->displayMode & kPreviewPseudo) != 0;
    // The low 7 bits hold the display mode and kPreviewPseudo is a flag beside it. A mode above 3
    // has no button here and becomes 3, with the flag kept.
    if ((m_state->displayMode & 0x7F) > 3)
        m_state->displayMode = 3 | (m_state->displayMode & kPreviewPseudo);
}

CThrDlg::~CThrDlg()
{
    // Only end states 1 and 6 keep the edits; OnApply sets 6, while OnInitDialog and OnCancel set
    // 2, which drops them.
    if ((m_endState == 1 || m_endState == 6) && m_working != nullptr) {
        if (m_state != nullptr && m_state->settings != nullptr) {
            m_state->settings->phase = BYTE(m_current);
            m_state->settings->histogramMode = BYTE(m_histogramMode);
            m_state->settings->smoothing = BYTE(m_smoothing);
        }
        if (m_handle != nullptr) {
            // The caller gets a duplicate of its own, because the working set is destroyed below
            // on every path.
            thrDestroy(m_handle);
            *m_handle = thrDuplicate(m_working);
        }
        if (!thrSave(m_working, m_setName, 1, m_state != nullptr ? m_state->descName : nullptr))
            m_endState = 0;
        // The macro repeats a load from a file and a save under the set's name, so it is recorded
        // only when there is a loaded path and no description name is in use.
        if ((m_state == nullptr || m_state->descName == nullptr) && m_loadedPath[0] != 0)
            thrRecordMacro(m_loadedPath, m_setName, false);
    }
    thrDestroy(&m_working);
    hisFree(&m_histogram);
}

BOOL CThrDlg::OnInitDialog()
{
    CZylPropertyPage::OnInitDialog();
    const DiagramGeometry g = diagramGeometry(this);
    if (!m_diagram.Create(this, g.window, g.histogram, g.strip, manual_page_local::kDiagram))
        return FALSE;
    colourControlInit(::GetDlgItem(m_hWnd, manual_page_local::kColour));
    CheckDlgButton(manual_page_local::kFirstMode + int(m_state->displayMode & 0x7F), BST_CHECKED);
    CheckDlgButton(manual_page_local::kPseudo, m_pseudo ? BST_CHECKED : BST_UNCHECKED);
    // Binding a field shows its value, which the field reports as a change.
    m_updatingFields = true;
    nedInit(::GetDlgItem(m_hWnd, manual_page_local::kLow), &m_low, 0.0, double(m_bins - 1));
    nedInit(::GetDlgItem(m_hWnd, manual_page_local::kHigh), &m_high, 0.0, double(m_bins - 1));
    nedInit(::GetDlgItem(m_hWnd, manual_page_local::kSmoothing), &m_smoothing, 1.0, 32.0);
    m_updatingFields = false;
    // The list index is used as the histogram mode, so the string ids must be consecutive and in
    // the order of the modes.
    for (UINT id = IDS_HISTOGRAM_RAW; id <= IDS_HISTOGRAM_SECOND; ++id) {
        char text[64];
        loadLanguageString(id, text, sizeof text);
        SendDlgItemMessage(manual_page_local::kHistogramMode, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
    SendDlgItemMessage(manual_page_local::kHistogramMode, CB_SETCURSEL, WPARAM(m_histogramMode), 0);
    // 200 characters and the closing zero fit the 202-byte name buffers of this page.
    SendDlgItemMessage(manual_page_local::kPhases, CB_LIMITTEXT, 200, 0);
    if (m_automatic == nullptr)
        ::ShowWindow(::GetDlgItem(m_hWnd, manual_page_local::kTakeAutomatic), SW_HIDE);
    if (!m_grey)
        for (int id : manual_page_local::kGreyOnly)
            ::EnableWindow(::GetDlgItem(m_hWnd, id), FALSE);
    UINT locked = 0;
    cthrGetInfo(m_working, nullptr, nullptr, nullptr, 0, nullptr, &locked);
    if (locked != 0) {
        ::EnableWindow(::GetDlgItem(m_hWnd, manual_page_local::kAdd), FALSE);
        ::EnableWindow(::GetDlgItem(m_hWnd, manual_page_local::kRemove), FALSE);
    }
    const UINT mode = m_state->displayMode & 0x7F;
    ::EnableWindow(::GetDlgItem(m_hWnd, manual_page_local::kPseudo), m_grey && (mode == 1 || mode == 3));
    m_endState = 2;
    return TRUE;
}

BOOL CThrDlg::OnSetActive()
{
    if (m_pSheet != nullptr)
        ::EnableWindow(::GetDlgItem(m_pSheet->m_hWnd, IDOK), TRUE);
    setupTrackbar(::GetDlgItem(m_hWnd, manual_page_local::kVertical), &m_state->verticalScale);
    setupTrackbar(::GetDlgItem(m_hWnd, manual_page_local::kHorizontal), &m_state->horizontal);
    // The zoom lives in the sheet's state and may exceed this page's limit, which is 2 for 256
    // bins and 8 for 65536.
    m_state->zoom = std::clamp(m_state->zoom, 0, m_maxZoom);
    RefillPhaseList();
    // The curve must be computed before the vertical scale, which is taken from its values.
    ComputeCurve();
    ApplyVerticalScale();
    ApplyHorizontalRange();
    m_diagram.ForcePainting();
    // Forces one update even in display mode 0, where RefreshPreview otherwise returns at once.
    m_displayChanged = true;
    RefreshPreview();
    return CZylPropertyPage::OnSetActive();
}

BOOL CThrDlg::OnKillActive()
{
    StoreEdits();
    return CZylPropertyPage::OnKillActive();
}

BOOL CThrDlg::OnApply()
{
    m_endState = 6;
    StoreEdits();
    return CZylPropertyPage::OnApply();
}

void CThrDlg::OnCancel()
{
    m_endState = 2;
    CZylPropertyPage::OnCancel();
}

// ---- the current phase --------------------------------------------------

void CThrDlg::StoreEdits()
{
    // Without a window there is no colour control to read.
    if (m_working == nullptr || m_hWnd == nullptr)
        return;
    m_colour = colourControlGet(::GetDlgItem(m_hWnd, manual_page_local::kColour));
    char defaultName[64] = "";
    thrGetDefaultName(defaultName, sizeof defaultName, UINT(m_current));
    // A default name is stored as an empty string, and the readers put in the default for the
    // phase's number. So an unnamed phase that moves from index 2 to 1 is shown under the default
    // name of 1, not its old one.
    const char* name = m_name == defaultName ? "" : m_name.c_str();
    thrSetPhase(m_working, UINT(m_current), m_low, m_high, int(m_colour), name);
    cthrSetPhaseType(m_working, UINT(m_current), m_type);
}

void CThrDlg::LoadCurrentPhase()
{
    SendDlgItemMessage(manual_page_local::kPhases, CB_SETCURSEL, WPARAM(m_current), 0);
    double low = 0.0, high = 0.0;
    COLORREF colour = 0;
    char name[202] = "";
    if (thrGetPhase(m_working, UINT(m_current), &low, &high, &colour, name, sizeof name)) {
        m_low = low;
        m_high = high;
        UINT type = 1;
        cthrGetPhaseType(m_working, UINT(m_current), &type);
        m_type = type;
        // Comes after the bounds and the type are loaded, since FitRange may change the bounds and
        // sets or clears bit 0 of the type.
        FitRange(0);
        if (name[0] == 0)
            thrGetDefaultName(name, sizeof name, UINT(m_current));
        m_name = name;
        if (LONG(colour) >= 0) {
            m_colour = colour;
            colourControlSet(::GetDlgItem(m_hWnd, manual_page_local::kColour), m_colour, FALSE);
        }
    }
    m_diagram.Reposition();
    RefreshFields();
}

void CThrDlg::RefillPhaseList()
{
    UINT n = 0;
    cthrGetInfo(m_working, &n, nullptr, nullptr, 0, nullptr, nullptr);
    if (n == 0)
        n = 1;
    // An empty set is listed as one phase. The clamp matters when the set has become shorter: with
    // current phase 5 and 3 phases left, 2 becomes current.
    m_current = std::clamp(m_current, 0, int(n) - 1);
    m_diagram.RemoveBars();
    SendDlgItemMessage(manual_page_local::kPhases, CB_RESETCONTENT, 0, 0);
    for (UINT p = 0; p < n; ++p) {
        char name[202] = "";
        thrGetPhase(m_working, p, nullptr, nullptr, nullptr, name, sizeof name);
        if (name[0] == 0)
            thrGetDefaultName(name, sizeof name, p);
        SendDlgItemMessage(manual_page_local::kPhases, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
        m_diagram.AddBar(int(p));
    }
    ::EnableWindow(::GetDlgItem(m_hWnd, manual_page_local::kRemove), n >= 2);
    LoadCurrentPhase();
}

// Bit 0 of m_type records whether the range is accepted. Without the overlap check it is set and
// the bounds stay as they are. Otherwise the bounds are rounded, thrFitPhaseRange may move them,
// and its ok decides the bit: type 6 becomes 7 when ok and stays 6 when not.
void CThrDlg::FitRange(int mode)
{
    if (!m_overlapCheck) {
        m_type |= 1;
        return;
    }
    THR_RANGE range{1, 0, double(roundValue(m_low)), double(roundValue(m_high))};
    thrFitPhaseRange(m_working, &range, m_current, 0.0, double(m_bins - 1), mode);
    m_low = range.low;
    m_high = range.high;
    m_type = (m_type & ~DWORD(1)) | (range.ok != 0 ? 1 : 0);
}

void CThrDlg::RefreshFields()
{
    // Updating a field raises EN_CHANGE, which OnCommand would take for typing and fit the range
    // again; the flag makes it ignore these.
    m_updatingFields = true;
    nedUpdate(::GetDlgItem(m_hWnd, manual_page_local::kLow));
    nedUpdate(::GetDlgItem(m_hWnd, manual_page_local::kHigh));
    nedUpdate(::GetDlgItem(m_hWnd, manual_page_local::kSmoothing));
    m_updatingFields = false;
}

// Common path for changes made in the diagram or by picking. Fitting comes first, so that fields,
// diagram and preview all show the adjusted bounds.
void CThrDlg::RangeChanged(int fitMode)
{
    FitRange(fitMode);
    m_rangeChanged = true;
    RefreshFields();
    m_diagram.Reposition();
    m_diagram.ForcePainting();
    RefreshPreview();
}

void CThrDlg::SelectPhase(int phase)
{
    // StoreEdits writes to phase m_current, so it must run before that changes.
    StoreEdits();
    UINT n = 0;
    cthrGetInfo(m_working, &n, nullptr, nullptr, 0, nullptr, nullptr);
    m_current = std::clamp(phase, 0, std::max(0, int(n) - 1));
    LoadCurrentPhase();
    m_diagram.ForcePainting();
    m_displayChanged = true;
    RefreshPreview();
}

void CThrDlg::RefreshPreview()
{
    const UINT mode = m_state->displayMode;
    // In mode 0 the table is set only when the display itself changed, as on switching to this
    // mode. The early return leaves m_rangeChanged set for the next full update.
    if ((mode & 0x7F) == 0 && !m_displayChanged)
        return;
    // The phase being edited is passed separately, so the preview shows bounds and colour that are
    // not in the working set yet.
    const THR_EDITPHASE edited{m_type, LONG(m_colour), m_low, m_high};
    thrShowPhasesInLut(m_image, m_working, &edited, m_current, m_imageTable,
                       m_state->savedMap.empty() ? nullptr : m_state->savedMap.data(), mode);
    viewUpdate(0);
    if (m_rangeChanged)
        m_state->automaticResult = FALSE;
    m_colourChanged = m_rangeChanged = m_displayChanged = false;
}

// ---- the histogram -------------------------------------------------------

void CThrDlg::ComputeCurve()
{
    HCURSOR previous = ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
    const DWORD* counts = hisGetPtr(m_histogram);
    for (int i = 0; i < m_bins; ++i)
        m_curve[size_t(i)] = counts != nullptr ? double(counts[i]) : 0.0;
    if (m_histogramMode != 0) {
        // Smoothing is a whole number from 1 to 32 and is passed on fourfold: 3.4 is rounded to 3
        // and gives 12.
        m_smoothing = std::clamp(double(roundValue(m_smoothing)), 1.0, 32.0);
        floatBinomial(m_curve.data(), m_bins, 4 * int(m_smoothing));
        const auto difference = [&] {
            // Works in place because each step reads only its own bin and the next, which is not
            // yet overwritten: 1, 4, 9 becomes 3, 5, 0. The last bin has no successor and is set
            // to 0.
            for (int i = 0; i + 1 < m_bins; ++i)
                m_curve[size_t(i)] = m_curve[size_t(i) + 1] - m_curve[size_t(i)];
            m_curve[size_t(m_bins) - 1] = 0.0;
        };
        if (m_histogramMode == 2) {
            difference();
            // The sign is turned, so a falling histogram gives positive values.
            for (double& v : m_curve)
                v = -v;
        } else if (m_histogramMode == 3) {
            difference();
            difference();
        }
    }
    ::SetCursor(previous);
}

void CThrDlg::ApplyVerticalScale()
{
    // The trackbar position counts ten-thousandths: 2500 gives the fraction 0.25.
    m_diagram.SetVerticalScale(m_state->verticalScale * 0.0001);
}

void CThrDlg::ApplyHorizontalRange()
{
    horizontalZoom(this, m_bins, ::GetDlgItem(m_hWnd, manual_page_local::kHorizontal), m_state, &m_visibleFirst,
                   &m_visibleLast);
    m_diagram.ApplyVisibleRange();
}

// ---- commands ------------------------------------------------------------

void CThrDlg::WriteNameIntoList()
{
    // A combo box has no message to change an entry's text, so the entry is deleted and inserted
    // again. That can lose the selection, which is therefore saved here and restored.
    const int selection = int(SendDlgItemMessage(manual_page_local::kPhases, CB_GETCURSEL, 0, 0));
    SendDlgItemMessage(manual_page_local::kPhases, CB_DELETESTRING, WPARAM(m_current), 0);
    SendDlgItemMessage(manual_page_local::kPhases, CB_INSERTSTRING, WPARAM(m_current),
                       reinterpret_cast<LPARAM>(m_name.c_str()));
    SendDlgItemMessage(manual_page_local::kPhases, CB_SETCURSEL, WPARAM(selection), 0);
}

void CThrDlg::ChangePhaseFromList()
{
    // The selection already points to the new phase while m_current is still the old one, so the
    // typed name goes into the old entry before SelectPhase moves on.
    int selected = int(SendDlgItemMessage(manual_page_local::kPhases, CB_GETCURSEL, 0, 0));
    WriteNameIntoList();
    SelectPhase(std::max(0, selected));
}

void CThrDlg::AddPhase()
{
    StoreEdits();
    UINT n = 0;
    cthrGetInfo(m_working, &n, nullptr, nullptr, 0, nullptr, nullptr);
    // Read before the resize, to tell whether a record already stood at index n. Such a record is
    // kept as it is; only a fresh one is given a colour, an empty name and the visible range as
    // bounds.
    const UINT records = cthrRecordCount(m_working);
    if (!cthrResize(m_working, n + 1, FALSE)) {
        cthrResize(m_working, n, FALSE);
        OutOfMemoryError();
        ::EnableWindow(::GetDlgItem(m_hWnd, manual_page_local::kAdd), FALSE);
        return;
    }
    if (records <= n) {
        const COLORREF next = colourControlSet(::GetDlgItem(m_hWnd, manual_page_local::kColour), m_colour, TRUE);
        cthrSetPhase(m_working, n, nullptr, nullptr, 0, int(next), "");
        thrSetPhase(m_working, n, double(m_visibleFirst), double(m_visibleLast), -1, nullptr);
    }
    // The new phase is at the end and is swapped down to just after the current one, which leaves
    // the others in order: with 4 phases and current phase 1 it goes from 4 to 3 to 2.
    for (UINT p = n; p > UINT(m_current) + 1; --p)
        cthrSwapPhases(m_working, p, p - 1);
    m_current = std::min(m_current + 1, int(n));
    RefillPhaseList();
    m_diagram.ForcePainting();
    m_displayChanged = true;
    RefreshPreview();
}

void CThrDlg::RemovePhase()
{
    UINT n = 0;
    cthrGetInfo(m_working, &n, nullptr, nullptr, 0, nullptr, nullptr);
    if (n < 2)
        return;
    StoreEdits();
    // Swaps the removed phase to the end, where the resize cuts it off; the phases after it keep
    // their order.
    for (UINT p = UINT(m_current); p + 1 < n; ++p)
        cthrSwapPhases(m_working, p, p + 1);
    // When the last phase goes, the one before it becomes current: removing phase 3 of 4 gives 2.
    if (m_current >= int(n) - 1)
        m_current = int(n) - 2;
    cthrResize(m_working, n - 1, FALSE);
    RefillPhaseList();
    m_diagram.ForcePainting();
    m_displayChanged = true;
    RefreshPreview();
}

void CThrDlg::TakeAutomatic()
{
    if (m_automatic == nullptr)
        return;
    StoreEdits();
    if (m_automatic->Compute(&m_working)) {
        m_automaticTaken = true;
        RefillPhaseList();
        m_diagram.ForcePainting();
        m_displayChanged = true;
        RefreshPreview();
        // Set after the refresh, which clears it when a change of range was still pending.
        m_state->automaticResult = TRUE;
    }
}

void CThrDlg::FileDialog()
{
    StoreEdits();
    UINT locked = 0, n = 0;
    // The lock and the count are read before the dialog, which may replace the working set.
    cthrGetInfo(m_working, &n, nullptr, nullptr, 0, nullptr, &locked);
    const int result = cthrFileDialog(&m_working, m_loadedPath, sizeof m_loadedPath,
                                      m_state != nullptr ? m_state->descName : nullptr);
    if (result == 4) {
        // A set whose count was locked gets its former number of phases back and is locked again;
        // otherwise the set ends up unlocked.
        if (locked != 0) {
            cthrResize(m_working, n, FALSE);
            cthrLockPhaseCount(m_working, 1);
        } else {
            cthrLockPhaseCount(m_working, 0);
        }
    }
    RefillPhaseList();
    m_diagram.ForcePainting();
    m_displayChanged = true;
    RefreshPreview();
}

void CThrDlg::ExtendRange(double value, int fitMode)
{
    double low = m_low, high = m_high;
    // Starts from the stored range, not the one on screen, so each mouse position counts alone.
    // With 100 to 120 stored, a pixel of 150 gives 100 to 150, and moving on to 110 goes back to
    // 100 to 120, before fitting.
    thrGetPhase(m_working, UINT(m_current), &low, &high, nullptr, nullptr, 0);
    const double newLow = std::min(low, value);
    const double newHigh = std::max(high, value);
    if (newLow == m_low && newHigh == m_high)
        return;
    m_low = newLow;
    m_high = newHigh;
    RangeChanged(fitMode);
}

void CThrDlg::PickGreyValues()
{
    // Stores the range that ExtendRange starts from and that LoadCurrentPhase brings back when the
    // pick is given up.
    StoreEdits();
    const BOOL autoHide = mouEnableAutoHide(FALSE);
    manual_page_local::g_picking = this;
    manual_page_local::g_pickImage = m_image;
    // A lambda without captures converts to a plain function pointer, so the page and the image
    // come through the globals.
    KPXMOUSEPROC previous = mouSetCallBack([](UINT message, int x, int y, WPARAM) {
        if (message == WM_MOUSEMOVE && manual_page_local::g_picking != nullptr)
            manual_page_local::g_picking->ExtendRange(double(bmpReadPixel(manual_page_local::g_pickImage, x, y, 1)),
                                                      4);
    });
    POINT point{};
    const int end = mouGetPoint(&point);
    mouSetCallBack(previous);
    manual_page_local::g_picking = nullptr;
    mouEnableAutoHide(autoHide);
    if (end == WM_LBUTTONDOWN || end == WM_LBUTTONUP) {
        ExtendRange(double(bmpReadPixel(m_image, point.x, point.y, 1)), 3);
    } else {
        LoadCurrentPhase();
        ::MessageBeep(0);
        m_diagram.ForcePainting();
        m_displayChanged = true;
        RefreshPreview();
    }
}

BOOL CThrDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    switch (id) {
    case manual_page_local::kPhases:
        // Typed text goes only to m_name; the list entry follows when the list opens or another
        // phase is chosen.
        if (code == CBN_EDITCHANGE) {
            SendDlgItemMessage(manual_page_local::kPhases, CB_SHOWDROPDOWN, FALSE, 0);
            char text[202] = "";
            ::GetDlgItemText(m_hWnd, manual_page_local::kPhases, text, sizeof text);
            m_name = text;
        } else if (code == CBN_SELCHANGE) {
            ChangePhaseFromList();
        } else if (code == CBN_DROPDOWN) {
            WriteNameIntoList();
        }
        return TRUE;
    case manual_page_local::kLow:
    case manual_page_local::kHigh:
        if (code == EN_CHANGE && !m_updatingFields) {
            if (nedUpdate(HWND(lParam), TRUE)) {
                // Unlike RangeChanged, this path does not refresh the fields, so the text is not
                // rewritten while the user types.
                FitRange(2);
                m_rangeChanged = true;
                m_diagram.Reposition();
                m_diagram.ForcePainting();
                RefreshPreview();
            }
        }
        return TRUE;
    case manual_page_local::kAdd:
        AddPhase();
        return TRUE;
    case manual_page_local::kRemove:
        RemovePhase();
        return TRUE;
    case manual_page_local::kTakeAutomatic:
        TakeAutomatic();
        return TRUE;
    case manual_page_local::kPick:
        PickGreyValues();
        return TRUE;
    case manual_page_local::kColour:
        if (code == 0x500) {
            m_colour = colourControlGet(HWND(lParam));
            m_diagram.ForcePainting();
            m_colourChanged = true;
            m_displayChanged = true;
            RefreshPreview();
        }
        return TRUE;
    case manual_page_local::kHistogramMode:
        if (code == CBN_SELCHANGE) {
            // CB_GETCURSEL gives -1 without a selection, which counts as mode 0.
            m_histogramMode = std::max(0, int(SendDlgItemMessage(id, CB_GETCURSEL, 0, 0)));
            ComputeCurve();
            ApplyVerticalScale();
            m_diagram.ForcePainting();
        }
        return TRUE;
    case manual_page_local::kSmoothing:
        if (code == EN_CHANGE && !m_updatingFields && nedUpdate(HWND(lParam), TRUE)) {
            ComputeCurve();
            ApplyVerticalScale();
            m_diagram.ForcePainting();
        }
        return TRUE;
    case manual_page_local::kPseudo:
        m_pseudo = IsDlgButtonChecked(manual_page_local::kPseudo) == BST_CHECKED;
        m_state->displayMode = (m_state->displayMode & 0x7F) | (m_pseudo ? UINT(kPreviewPseudo) : 0u);
        m_displayChanged = true;
        RefreshPreview();
        return TRUE;
    case manual_page_local::kZoomIn:
    case manual_page_local::kZoomOut:
        m_state->zoom = std::clamp(m_state->zoom + (id == manual_page_local::kZoomIn ? 1 : -1), 0, m_maxZoom);
        ApplyHorizontalRange();
        m_diagram.ForcePainting();
        return TRUE;
    case manual_page_local::kFile:
        FileDialog();
        return TRUE;
    default:
        break;
    }
    if (id >= manual_page_local::kFirstMode && id <= manual_page_local::kFirstMode + 3 && code == BN_CLICKED) {
        const UINT mode = UINT(id - manual_page_local::kFirstMode);
        // The flag is carried over in every mode, also where the box is disabled, so it is still
        // there on returning to mode 1 or 3.
        m_state->displayMode = mode | (m_pseudo ? UINT(kPreviewPseudo) : 0u);
        ::EnableWindow(::GetDlgItem(m_hWnd, manual_page_local::kPseudo), m_grey && (mode == 1 || mode == 3));
        m_displayChanged = true;
        RefreshPreview();
        return TRUE;
    }
    return CZylPropertyPage::OnCommand(wParam, lParam);
}

void CThrDlg::OnHScroll(UINT, UINT, CScrollBar*)
{
    const int position = int(SendDlgItemMessage(manual_page_local::kHorizontal, TBM_GETPOS, 0, 0));
    // A scroll message can arrive with the position unchanged; the diagram is redrawn only for a
    // new one.
    if (position != m_state->horizontal) {
        m_state->horizontal = position;
        ApplyHorizontalRange();
        m_diagram.ForcePainting();
    }
}

void CThrDlg::OnVScroll(UINT, UINT, CScrollBar*)
{
    const int position = int(SendDlgItemMessage(manual_page_local::kVertical, TBM_GETPOS, 0, 0));
    if (position != m_state->verticalScale) {
        m_state->verticalScale = position;
        // Only the scale depends on this position, so the curve is not computed again.
        ApplyVerticalScale();
        m_diagram.ForcePainting();
    }
}

}  // namespace imgproc
