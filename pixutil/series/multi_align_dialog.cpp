// The "Align Images" dialog.
#include "multi_align_dialog.h"

#include <kpx/views.h>
#include <pixutil/frame.h>
#include <pixutil/guards.h>
#include <pixutil/stereo.h>
#include <pixutil/window_utils.h>
#include <wem_format.h>
#include <zylbase/image_buffers.h>
#include <zylbase/status.h>
#include <zylutil/keys.h>
#include <zylutil/property_sheets.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <iterator>

#include "dialog_support.h"
#include "resource.h"
#include "view_zero.h"

namespace pixutil {
namespace multi_align_dialog_local {

// Runs an alignment from the user's choices and lets the result be compared and accepted. m_align
// is the working record: the check boxes, the sampling list and the output buttons edit it, while
// align works on a copy and stores that back only on success. From then on m_hasResult unlocks
// Toggle and OK, and a change of output kind renders again at once. align and toggle stamp
// m_lastTick, which closing consults before it ends the dialog.
constexpr DWORD kHelpContext = 12673;
constexpr UINT kSamplingPercents[] = {10, 20, 25, 40, 50, 75, 80, 100};
// Has to be an entry of kSamplingPercents and to agree with kDefaultSampling; otherwise defaultRow
// yields -1, which readSampling would use as an index.
constexpr UINT kDefaultPercent = 40;
constexpr double kDefaultSampling = 0.4;
// Absorbs the rounding of percent * 0.01. Neighbouring entries are at least 0.05 apart, so no
// factor can match two rows.
constexpr double kSamplingTolerance = 1e-7;
constexpr int kCorrelationPrecision = 3;
constexpr DWORD kCloseGuard = 1000;  // ms after an alignment or toggle
constexpr DWORD kTogglePeriod = 100;
constexpr int kMonitorModeWithoutDialog = 2;

RECT g_place{};  // where the dialog was when it last closed

// The list row of a sampling factor; -1 when no entry matches.
int samplingRow(double sampling) {
    // 0.25 gives row 2, while 0.3 matches nothing.
    for (size_t row = 0; row < std::size(kSamplingPercents); ++row)
        if (std::fabs(sampling - kSamplingPercents[row] * 0.01) <= kSamplingTolerance) return int(row);
    return -1;
}

int defaultRow() { return samplingRow(kDefaultPercent * 0.01); }

}  // namespace multi_align_dialog_local

CBmpxMultiAlignDlg::CBmpxMultiAlignDlg(const tagBMPX_MULTIALIGN& record, WORD source, WORD source2, WORD result,
                                       CWnd* parent)
    : CDialog(bmpxGetLangResId(IDD_PIX_ALIGN_IMAGES), parent),
      m_align(record),
      m_source2(source2),
      m_source(source),
      m_result(result) {}

BOOL CBmpxMultiAlignDlg::OnInitDialog() {
    using namespace multi_align_dialog_local;
    CDialog::OnInitDialog();
    bmpxPlaceDialog(m_hWnd, &g_place);
    // Replaces any callback that came with the caller's record. A successful align clears both
    // fields in m_align, which is why align sets them anew for each trial.
    m_align.pfnProgress = &CBmpxMultiAlignDlg::showProgress;
    m_align.pContext = this;
    ::CheckDlgButton(m_hWnd, kAlignRotateBox, (m_align.dwFlags & BMPX_MALIGN_NOROTATION) ? BST_UNCHECKED : BST_CHECKED);
    ::CheckDlgButton(m_hWnd, kAlignZoomBox, (m_align.dwFlags & BMPX_MALIGN_NOZOOM) ? BST_UNCHECKED : BST_CHECKED);
    const bool redGreen = (m_align.dwFlags & BMPX_MALIGN_REDGREEN) != 0;
    ::CheckDlgButton(m_hWnd, kAlignAlignedOutput, redGreen ? BST_UNCHECKED : BST_CHECKED);
    ::CheckDlgButton(m_hWnd, kAlignRedGreenOutput, redGreen ? BST_CHECKED : BST_UNCHECKED);
    fillSampling();
    updateEnabled();
    // 0 stands for no alignment or toggle so far, so the dialog may close at once.
    m_lastTick = 0;
    return TRUE;
}

void CBmpxMultiAlignDlg::showProgress(double correlation, void* dialog) {
    static_cast<CBmpxMultiAlignDlg*>(dialog)->showCorrelation(correlation);
}

// The text behind the first colon of the language's "best correlation"
// text, in percent.
void CBmpxMultiAlignDlg::showCorrelation(double correlation) {
    using namespace multi_align_dialog_local;
    char text[128] = "";
    // The language's text has to accept an int precision followed by a double; a correlation of
    // 0.98765 is passed as 98.765.
    WEM_sprintf(text, sizeof text, bmpxLoadString(IDS_PIX_MALIGN_BEST_CORRELATION), kCorrelationPrecision,
                correlation * 100.0);
    const char* shown = std::strchr(text, ':');
    // A text without a colon is shown whole. The UpdateWindow below paints the number without
    // waiting for the message loop, which matters during a long search.
    shown = shown ? shown + 1 : text;
    while (*shown == ' ') ++shown;
    ::SetDlgItemText(m_hWnd, kAlignCorrelationText, shown);
    ::UpdateWindow(::GetDlgItem(m_hWnd, kAlignCorrelationText));
}

// A factor of 0, the largest double or one that no entry holds becomes 0.4.
void CBmpxMultiAlignDlg::fillSampling() {
    using namespace multi_align_dialog_local;
    if (m_align.dSampling == 0.0 || m_align.dSampling == DBL_MAX || samplingRow(m_align.dSampling) < 0)
        m_align.dSampling = kDefaultSampling;
    HWND list = ::GetDlgItem(m_hWnd, kAlignSamplingList);
    ::SendMessage(list, CB_RESETCONTENT, 0, 0);
    // Added in array order, because samplingRow and readSampling treat the list row as the array
    // index. A sorting list box would break that.
    for (UINT percent : kSamplingPercents) {
        char text[16] = "";
        WEM_sprintf(text, sizeof text, "%u%%", percent);
        ::SendMessage(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
    showSampling();
}

void CBmpxMultiAlignDlg::readSampling() {
    using namespace multi_align_dialog_local;
    LRESULT row = ::SendDlgItemMessage(m_hWnd, kAlignSamplingList, CB_GETCURSEL, 0, 0);
    // CB_GETCURSEL answers -1 when nothing is selected; the choice then becomes row 3, 40%.
    if (row < 0 || size_t(row) >= std::size(kSamplingPercents)) {
        row = defaultRow();
        ::SendDlgItemMessage(m_hWnd, kAlignSamplingList, CB_SETCURSEL, WPARAM(row), 0);
    }
    m_align.dSampling = kSamplingPercents[row] * 0.01;
}

void CBmpxMultiAlignDlg::showSampling() {
    using namespace multi_align_dialog_local;
    int row = samplingRow(m_align.dSampling);
    // The record is corrected along with the list, so the next search uses the percentage shown.
    if (row < 0) {
        m_align.dSampling = kDefaultSampling;
        row = defaultRow();
    }
    ::SendDlgItemMessage(m_hWnd, kAlignSamplingList, CB_SETCURSEL, WPARAM(row), 0);
}

// A later run that fails leaves m_hasResult set, so both buttons stay enabled once an alignment
// has succeeded.
void CBmpxMultiAlignDlg::updateEnabled() {
    ::EnableWindow(::GetDlgItem(m_hWnd, kAlignToggleButton), m_hasResult != 0);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), m_hasResult != 0);
}

BOOL CBmpxMultiAlignDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    using namespace multi_align_dialog_local;
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    switch (id) {
        case kAlignRotateBox:
        case kAlignZoomBox: {
            // The boxes say what is allowed and the flags what is forbidden, so a checked box
            // clears its flag. The change takes effect with the next alignment; an existing result
            // stays as it is.
            const DWORD flag = id == kAlignRotateBox ? BMPX_MALIGN_NOROTATION : BMPX_MALIGN_NOZOOM;
            if (::IsDlgButtonChecked(m_hWnd, id) == BST_CHECKED)
                m_align.dwFlags &= ~flag;
            else
                m_align.dwFlags |= flag;
            return TRUE;
        }
        case kAlignSamplingList:
            if (code == CBN_SELCHANGE) readSampling();
            return TRUE;
        case kAlignAlignedOutput:
        case kAlignRedGreenOutput:
            if (code == BN_CLICKED && ::IsDlgButtonChecked(m_hWnd, id) == BST_CHECKED)
                chooseOutput(id == kAlignRedGreenOutput);
            return TRUE;
        case kAlignRunButton:
            align();
            return TRUE;
        case kAlignToggleButton:
            if (m_hasResult) toggle();
            return TRUE;
        case kAlignHelpButton:
        case kFrameworkHelpCommand:
            ShowHelp(1, kHelpContext);
            return TRUE;
        default:
            return CDialog::OnCommand(wParam, lParam);
    }
}

void CBmpxMultiAlignDlg::align() {
    // A run that fails must not disturb m_align, which still describes the last good result.
    tagBMPX_MULTIALIGN trial = m_align;
    trial.pfnProgress = &CBmpxMultiAlignDlg::showProgress;
    trial.pContext = this;
    // In monitor mode 2 the views have a window of their own that the
    // dialog does not cover.
    trial.hWndHide = viewGetMonitor(0) == multi_align_dialog_local::kMonitorModeWithoutDialog ? nullptr : m_hWnd;
    if (bmpxDoMultiAlign(m_source, m_source2, m_result, &trial)) {
        // Both pointers serve only the call just finished. Record() hands m_align out, and the
        // copy must not keep a pointer to a dialog that may be gone.
        trial.pfnProgress = nullptr;
        trial.pContext = nullptr;
        m_align = trial;
        showCorrelation(m_align.dCorrelation);
        m_hasResult = 1;
        showInViewZero(m_result);
    }
    updateEnabled();
    // Stamped after success and failure alike.
    m_lastTick = ::GetTickCount();
}

// The result is rendered again with the new output and the transformation
// found: no new search.
void CBmpxMultiAlignDlg::chooseOutput(bool redGreen) {
    if (redGreen)
        m_align.dwFlags |= BMPX_MALIGN_REDGREEN;
    else
        m_align.dwFlags &= ~BMPX_MALIGN_REDGREEN;
    // Before the first alignment there is no transformation to render with; the flag simply waits
    // for the next run.
    if (!m_hasResult) return;
    tagBMPX_MULTIALIGN render = m_align;
    // Set on the copy only, so that the next align searches again.
    render.dwFlags |= BMPX_MALIGN_NOSEARCH;
    render.hWndHide = nullptr;
    if (bmpxDoMultiAlign(m_source, m_source2, m_result, &render)) showInViewZero(m_result);
}

// Result and reference by turns until Escape: the red-green result as a
// wiggle of its colours, the aligned result against Source 2.
void CBmpxMultiAlignDlg::toggle() {
    using namespace multi_align_dialog_local;
    {
        // Its destructor runs at the end of this block, on both paths, before the status text is
        // cleared.
        CBmpxSaveMonLayout layout;
        bmpxDefineMonitorLayout(1, 1, 1, DWORD(m_result));
        if (m_align.dwFlags & BMPX_MALIGN_REDGREEN) {
            bmpxShakeStereoImage(m_result, -1, LONG(kTogglePeriod));
        } else {
            statusSetText(bmpxLoadString(IDS_PIX_TERMINATE_WITH_ESC));
            utlKeyPressed(VK_ESCAPE);  // a press from before does not end it
            // Each image gets 100 ms, so a full turn takes about 200 ms. Escape is checked in both
            // waits, so either image may be the last one shown.
            for (;;) {
                showInViewZero(m_result);
                if (!waitUnlessEscape(kTogglePeriod)) break;
                showInViewZero(m_source2);
                if (!waitUnlessEscape(kTogglePeriod)) break;
            }
        }
    }
    statusSetText("");
    m_lastTick = ::GetTickCount();
}

bool CBmpxMultiAlignDlg::closing(int result) {
    using namespace multi_align_dialog_local;
    // The unsigned difference survives the tick counter's wrap: from 4294967200 to 300 it is 396,
    // still inside the 1000 ms. A refused close is dropped, not postponed, so the user has to
    // press again.
    if (m_lastTick != 0 && ::GetTickCount() - m_lastTick < kCloseGuard) return false;
    ::GetWindowRect(m_hWnd, &g_place);
    // The window's place is taken before this call, while the window surely still exists.
    EndDialog(result);
    return true;
}

void CBmpxMultiAlignDlg::OnOK() {
    // Checks for a result itself and does not rely on the button being disabled.
    if (m_hasResult) closing(IDOK);
}

// Cancelling does not undo anything in m_result; the caller's buffer keeps the last rendering.
void CBmpxMultiAlignDlg::OnCancel() { closing(IDCANCEL); }

}  // namespace pixutil
