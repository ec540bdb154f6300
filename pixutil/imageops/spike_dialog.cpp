// The "Remove Spikes" dialog.
#include "spike_dialog.h"

#include <kpx/buffers.h>
#include <kpx/mouse.h>
#include <kpx/overlays.h>
#include <kpx/regions.h>
#include <kpx/types.h>
#include <pixutil/frame.h>
#include <zylbase/application.h>
#include <zylbase/image_buffers.h>
#include <zylmain/documents.h>
#include <zylutil/numeric_fields.h>
#include <zylutil/property_sheets.h>
#include <zylutil/units.h>

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "dialog_support.h"
#include "resource.h"
#include "spike_core.h"
#include "spike_values.h"

namespace pixutil {
namespace {

// Lets the user tune the spike removal while watching its effect on a part of the image. Control
// messages change m_values, and most then call ProcessPreview, which runs the removal on the
// preview rectangle into the temporary buffer and shows that buffer. ExecuteInto copies the
// temporary buffer to the final destination, after a new run when the last one does not fit.
// SetValueRange has to come before the dialog opens, as the fields take their limits from it.
constexpr int kUpperField = 1387;
constexpr int kLowerField = 1388;
constexpr int kExecute = 1389;
constexpr int kWidthField = 1391;
constexpr int kDepthField = 1392;
constexpr int kWindowButton = 1424;
constexpr int kAngleCombo = 1426;
constexpr int kResetButton = 1428;
constexpr int kOverflowCheck = 1429;
constexpr int kSpikeCheck = 1430;
constexpr int kPreviewCheck = 1431;
constexpr int kHelpButton = 9;

constexpr DWORD kTypingPause = 300;
constexpr DWORD kSettling = 1000;

constexpr DWORD kAngles[] = {90, 45, 30, 20, 15, 10, 5, 3, 2, 1};
constexpr int kAngleWhenUnlisted = 2;  // 30 degrees
constexpr LONG kDegrees = 8;

constexpr double kPercentile = 40.0;

// Shared by all instances of the dialog, so a new one opens where the last one was closed.
RECT g_spikesDialogPlace{};  // where the dialog was last closed

bool sameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The fields' small and large steps over the band of values.
void bandSteps(DWORD range, double* small, double* large) {
    *small = std::max<DWORD>(range / 255, 1);
    *large = range >= 128 ? range / 64 : 1;
}

// Lets a numeric field work on an int member in place. Both types have 32 bits, and the fields set
// up this way start at 1, so no negative value gets reinterpreted.
DWORD* field(int* value) { return reinterpret_cast<DWORD*>(value); }

}  // namespace

// The unsigned difference survives a wrap of the tick counter: from 0xFFFFFF00 to 0x100 it is 512
// ms, still settling. A last time of 0 stands for no preview so far.
bool WithinPreviewSettling(DWORD lastPreview, DWORD now) { return lastPreview != 0 && now - lastPreview < kSettling; }

BEGIN_MESSAGE_MAP(CRemoveSpikesDlg, CDialog)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CRemoveSpikesDlg::CRemoveSpikesDlg(WORD source, WORD temporary, CWnd* parent)
    : CDialog(bmpxGetLangResId(IDD_PIX_REMOVE_SPIKES), parent), m_source(source), m_temporary(temporary) {
    LoadSpikeSettings(&m_values);
    // The dialog starts with the preview off, whatever the loaded settings say.
    m_values.preview = 0;
}

// The limits start at the ends of the range, so no value within it counts as an overflow until a
// limit is moved.
void CRemoveSpikesDlg::SetValueRange(DWORD minimum, DWORD maximum) {
    m_rangeMinimum = m_values.lower = minimum;
    m_rangeMaximum = m_values.upper = maximum;
}

void CRemoveSpikesDlg::SetupFields() {
    const WORD source = kpxBufferOf(m_source);
    // The start values are chosen to restrict nothing: if the percentile search leaves them alone,
    // the upper field's minimum is just the lower limit and the lower field's maximum just the
    // upper one.
    unsigned percentileLow = m_rangeMaximum, percentileHigh = m_rangeMinimum;
    unsigned first = m_rangeMinimum, last = m_rangeMaximum;
    FindPercentileValues(source, kPercentile, &percentileLow, &percentileHigh);
    FindUsedValueSpan(source, &first, &last);

    double small = 1, large = 1;
    // A range of 0 to 255 gives steps of 1 and 3, a range of 0 to 65535 steps of 257 and 1023.
    bandSteps(m_rangeMaximum - m_rangeMinimum, &small, &large);
    // Upper and lower bound each other so that they cannot cross. The bounds are worked out here
    // only, so an edit of one field does not move the other's bound until SetupFields runs again.
    nedInitExDlgItem(m_hWnd, kUpperField, &m_values.upper, std::max<DWORD>(m_values.lower, percentileHigh),
                     m_rangeMaximum, small, large, 0, 0);
    nedInitExDlgItem(m_hWnd, kLowerField, &m_values.lower, m_rangeMinimum,
                     std::min<DWORD>(m_values.upper, percentileLow), small, large, 0, 0);
    const bool bytes = bmpGetDimension(source, nullptr, nullptr) == 1;
    // With used values from 20 to 200 the depth can go up to 181, one more than the largest
    // difference in the image, at which no pixel is a spike.
    nedInitExDlgItem(m_hWnd, kDepthField, field(&m_values.depth), 1, double(last) - first + 1, bytes ? 1 : 8,
                     bytes ? 16 : 64, 0, 0);
    nedInitExDlgItem(m_hWnd, kWidthField, field(&m_values.width), 1, 256, 1, 4, 0, 0);
}

void CRemoveSpikesDlg::AngleCombo(ComboMode mode) {
    HWND combo = ::GetDlgItem(m_hWnd, kAngleCombo);
    switch (mode) {
    case ComboMode::Fill: {
        KPXUNIT unit{};
        untSet(&unit, kDegrees, 0, 1);
        char unitText[20] = "";
        untCvtToString(&unit, unitText, sizeof unitText);
        ::SendMessage(combo, CB_RESETCONTENT, 0, 0);
        // The rows must stay in the table's order, because Read and Select treat the row number as
        // an index into kAngles.
        for (DWORD angle : kAngles) {
            char text[40];
            std::snprintf(text, sizeof text, "%u %s", unsigned(angle), unitText);
            ::SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        }
        break;
    }
    case ComboMode::Read: {
        const LRESULT row = ::SendMessage(combo, CB_GETCURSEL, 0, 0);
        // Without a selection the message returns CB_ERR, which is negative and falls back to 30
        // degrees.
        const size_t index = row >= 0 && size_t(row) < std::size(kAngles) ? size_t(row) : kAngleWhenUnlisted;
        m_values.angleIncrement = kAngles[index];
        break;
    }
    case ComboMode::Select: {
        const DWORD* found = std::find(std::begin(kAngles), std::end(kAngles), m_values.angleIncrement);
        // An angle missing from the list, say 25, is replaced in the settings too, so that the run
        // uses the angle the combo box shows.
        if (found == std::end(kAngles)) {
            found = &kAngles[kAngleWhenUnlisted];
            m_values.angleIncrement = *found;
        }
        ::SendMessage(combo, CB_SETCURSEL, WPARAM(found - std::begin(kAngles)), 0);
        break;
    }
    }
}

void CRemoveSpikesDlg::PreviewRect(RectMode mode) {
    switch (mode) {
    case RectMode::Initialise:
        // No real region has these edges, so ExecuteInto cannot mistake the initial state for a
        // finished run.
        m_lastProcessed = RECT{-1, -1, -1, -1};
        bmpGetROI(WORD(kpxBufferOf(m_source) | imgGetUserROI()), &m_previewRect);
        break;
    case RectMode::ReadCheck: {
        m_values.preview = ::IsDlgButtonChecked(m_hWnd, kPreviewCheck) == BST_CHECKED ? 1 : 0;
        WORD width = 0, height = 0;
        bmpGetDimension(kpxBufferOf(m_source), &width, &height);
        const RECT& r = m_previewRect;
        // A preview of the entire image is cut to its middle: 400 by 200 pixels give left 100, top
        // 50, right 300, bottom 150. A smaller rectangle is kept.
        if (m_values.preview && r.right - r.left + 1 == width && r.bottom - r.top + 1 == height)
            m_previewRect = RECT{width / 4, height / 4, 3 * width / 4, 3 * height / 4};
        break;
    }
    case RectMode::SetCheck:
        ::CheckDlgButton(m_hWnd, kPreviewCheck, m_values.preview ? BST_CHECKED : BST_UNCHECKED);
        break;
    }
}

int CRemoveSpikesDlg::DrawPreviewFrame(bool draw) {
    return pixutil::showPreviewFrame(opGetDisplay(), draw ? &m_previewRect : nullptr) ? 1 : 0;
}

int CRemoveSpikesDlg::ProcessPreview(bool onlyWhenPreviewing) {
    if (onlyWhenPreviewing && !m_values.preview) return 0;
    // The rectangle reaches the run as a temporary region whose number is combined with the
    // buffer's; it must be freed after the run.
    const WORD region = imroiAlloc(0, 0);
    if (region == 0) return 0;
    bmpSetROI(region, &m_previewRect);
    appRedrawIfNecessary();
    // The outcome of the run goes to m_lastResult; this method's own 1 only says that a run took
    // place, even one ended by Escape.
    m_lastResult = RemoveSpikesCore(WORD(kpxBufferOf(m_source) | region), m_temporary, m_values.lower,
                                    m_values.upper, m_values.angleIncrement, m_values.width, m_values.depth,
                                    m_values.detectionStep, m_values.flags & ~DWORD(BMPX_SPIKES_DIALOG));
    imroiFree(region);
    // The image window shows the preview while the dialog runs (the run's
    // layout guard shows the image again afterwards); a silent run or an
    // execution after the dialog leaves the display alone.
    if (::IsWindow(m_hWnd)) {
        // Showing an image focuses its view: the keyboard stays with the dialog.
        const HWND focus = ::GetFocus();
        // The frame belongs to whatever is displayed, so it is removed before the display changes
        // and drawn again afterwards.
        DrawPreviewFrame(false);
        imgSetDisplay(m_temporary);
        ::SetFocus(focus);
        appRedrawIfNecessary();
        DrawPreviewFrame(true);
    }
    m_lastProcessed = m_previewRect;
    // Taken after the run, so the settling time counts from its end, however long it took.
    m_lastPreviewTime = GetTickCount();
    return 1;
}

int CRemoveSpikesDlg::ExecuteInto(WORD destination) {
    RECT region{};
    bmpGetROI(m_source, &region);
    DrawPreviewFrame(false);
    // The temporary buffer can be reused only if the last run covered this very region with the
    // preview on. With it off, settings may have changed without a new run, so equal rectangles
    // prove nothing.
    if (!sameRect(region, m_lastProcessed) || !m_values.preview) {
        m_previewRect = region;
        if (!ProcessPreview(false)) return 0;
    }
    // The whole buffer can be copied although only the region was processed, since each run first
    // fills it with the complete source.
    imgCopy(m_temporary, kpxBufferOf(destination));
    return m_lastResult;
}

void CRemoveSpikesDlg::RefreshControls() {
    SetupFields();
    AngleCombo(ComboMode::Select);
    ShowFlags();
    PreviewRect(RectMode::SetCheck);
    DrawPreviewFrame(true);
}

BOOL CRemoveSpikesDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    bmpxPlaceDialog(m_hWnd, &g_spikesDialogPlace);
    SetupFields();
    AngleCombo(ComboMode::Fill);
    AngleCombo(ComboMode::Select);
    ShowFlags();
    PreviewRect(RectMode::Initialise);
    PreviewRect(RectMode::SetCheck);
    // The image window comes to the top, the dialog keeps the keyboard.
    if (HWND image = docGetActiveImage())
        ::SetWindowPos(image, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ProcessPreview(true);
    return TRUE;
}

void CRemoveSpikesDlg::ShowFlags() {
    ::CheckDlgButton(m_hWnd, kSpikeCheck, m_values.flags & BMPX_SPIKES_DETECT ? BST_CHECKED : BST_UNCHECKED);
    ::CheckDlgButton(m_hWnd, kOverflowCheck, m_values.flags & BMPX_SPIKES_OVERFLOWS ? BST_CHECKED : BST_UNCHECKED);
}

void CRemoveSpikesDlg::SetFlag(DWORD flag, int checkBox) {
    if (::IsDlgButtonChecked(m_hWnd, checkBox) == BST_CHECKED)
        m_values.flags |= flag;
    else
        m_values.flags &= ~flag;
}

bool CRemoveSpikesDlg::ClosingTooSoon() const { return WithinPreviewSettling(m_lastPreviewTime, GetTickCount()); }

BOOL CRemoveSpikesDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    const WORD code = HIWORD(wParam);
    switch (id) {
    case IDOK:
    case IDCANCEL:
    case kExecute:
        // Within a second of the last preview the click is swallowed: the message counts as
        // handled and the dialog stays open.
        if (ClosingTooSoon()) return TRUE;
        DrawPreviewFrame(false);
        // The image, not the preview, is the displayed one again.
        if (opGetDisplay() == m_temporary) imgSetDisplay(kpxBufferOf(m_source));
        // The control's number becomes the dialog's result, which tells OK, Cancel and Execute
        // apart.
        EndDialog(id);
        return TRUE;
    case kUpperField:
    case kLowerField:
    case kWidthField:
    case kDepthField:
        // The fields edit m_values directly, so there is nothing to read back before the preview.
        if (code == NEDN_CHANGED) ProcessPreview(true);
        // The user types; the fields this dialog fills need no pause.
        if (code == NEDN_TYPED && ::GetFocus() == ::GetDlgItem(m_hWnd, id)) Sleep(kTypingPause);
        return TRUE;
    case kAngleCombo:
        if (code != CBN_SELCHANGE) break;
        AngleCombo(ComboMode::Read);
        AngleCombo(ComboMode::Select);
        ProcessPreview(true);
        return TRUE;
    case kSpikeCheck:
        SetFlag(BMPX_SPIKES_DETECT, kSpikeCheck);
        ProcessPreview(true);
        return TRUE;
    case kOverflowCheck:
        SetFlag(BMPX_SPIKES_OVERFLOWS, kOverflowCheck);
        ProcessPreview(true);
        return TRUE;
    case kResetButton:
        LoadSpikeSettings(&m_values);
        RefreshControls();
        ProcessPreview(true);
        return TRUE;
    case kPreviewCheck:
        PreviewRect(RectMode::ReadCheck);
        PreviewRect(RectMode::SetCheck);
        // Drawn again because ReadCheck may have shrunk the rectangle.
        DrawPreviewFrame(true);
        ProcessPreview(true);
        return TRUE;
    case kWindowButton: {
        // The rectangle is dragged over the source image, not over the processed preview.
        imgSetDisplay(kpxBufferOf(m_source));
        RECT dragged = m_previewRect;
        // The drag works on a copy, so ending it with the middle button leaves the old rectangle
        // in force.
        if (mouGetRect(&dragged) != KPX_MOUSE_MIDDLE) m_previewRect = dragged;
        ProcessPreview(true);
        return TRUE;
    }
    case kHelpButton:
    case pixutil::kFrameworkHelpCommand:
        ShowHelp(1, 0);
        return TRUE;
    default:
        break;
    }
    return CDialog::OnCommand(wParam, lParam);
}

// The window still exists while WM_DESTROY is handled, so its rectangle can be read here for the
// next opening.
void CRemoveSpikesDlg::OnDestroy() {
    ::GetWindowRect(m_hWnd, &g_spikesDialogPlace);
    CDialog::OnDestroy();
}

}  // namespace pixutil
