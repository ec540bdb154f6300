// The "Adjust Curves" dialog.
#include "curves_dialog.h"

#include <afx/gdi.h>
#include <pixutil/bridge.h>
#include <pixutil/frame.h>

#include <algorithm>
#include <iterator>

#include "curves_adjust.h"
#include "resource.h"

namespace pixutil {
namespace {

// Lets the user edit the engine's four curves with the mouse. The dialog holds no curve of its
// own, just a pointer to the engine, so edits take effect there directly. OnWndMsg turns mouse
// messages into press, drag and release on the engine's current curve, and a Refresh follows the
// edit. The engine's m_previewAllowed is cleared for refreshes during a drag, so that these do not
// recompute the preview.
constexpr int kChannelBox = 1120;
constexpr int kCurveDisplay = 1121;
constexpr DWORD kHelpContext = 12703;
// A press this many pixels outside the display frame still grabs the curve.
constexpr int kGrabMargin = 4;

// The list position serves as the curve index, so names and colours must follow the order of
// CurveChannel; the assertions check their number, not their order.
constexpr UINT kChannelNames[] = {IDS_PIX_CURVE_INTENSITY, IDS_PIX_CURVE_RED, IDS_PIX_CURVE_GREEN,
                                  IDS_PIX_CURVE_BLUE};
static_assert(std::size(kChannelNames) == kCurveCount);
constexpr COLORREF kCurveColours[] = {RGB(0, 0, 0), RGB(255, 0, 0), RGB(0, 128, 0), RGB(0, 0, 255)};
static_assert(std::size(kCurveColours) == kCurveCount);

// The casts keep the sign of positions left of or above the client area: 0xFFFB becomes -5, not
// 65531.
POINT clientPoint(LPARAM lParam) { return POINT{short(LOWORD(lParam)), short(HIWORD(lParam))}; }

}  // namespace

CBmpxCurvesDlg::CBmpxCurvesDlg(CBmpxCurvesAdjust* curves, CWnd* parent)
    : CBmpxAdjustDlg(bmpxGetLangResId(IDD_PIX_ADJUST_CURVES), curves, parent), m_curves(curves)
{
    m_helpContext = kHelpContext;
}

BOOL CBmpxCurvesDlg::OnInitDialog()
{
    DWORD histograms[kCurveCount][256] = {};
    // The channels are passed as red, green, blue, intensity, although intensity comes first in
    // the array. The counts are taken once at opening, so the histograms do not follow the edits.
    bmpxCalcHisto24(&m_curves->m_working, histograms[kRedCurve], histograms[kGreenCurve], histograms[kBlueCurve],
                    histograms[kIntensityCurve]);
    for (int i = 0; i < kCurveCount; ++i)
        m_curves->m_curves[i].SetHistogram(histograms[i]);
    m_curves->m_previewAllowed = TRUE;
    m_hasCurveDisplay = TRUE;
    return CBmpxAdjustDlg::OnInitDialog();
}

RECT CBmpxCurvesDlg::DisplayFrame() const
{
    RECT frame{};
    ::GetWindowRect(::GetDlgItem(m_hWnd, kCurveDisplay), &frame);
    ::MapWindowPoints(HWND_DESKTOP, m_hWnd, reinterpret_cast<POINT*>(&frame), 2);
    return frame;
}

void CBmpxCurvesDlg::ParametersToControls()
{
    // One pixel less on each side leaves room for the frame line that OnPaint draws.
    RECT drawing = DisplayFrame();
    ::InflateRect(&drawing, -1, -1);
    // The list is emptied before it is filled, so a repeated call does not double the names.
    // SelectCurve then turns an initial index of -1 into the intensity curve, which keeps list and
    // current curve in step.
    const HWND box = ::GetDlgItem(m_hWnd, kChannelBox);
    ::SendMessage(box, CB_RESETCONTENT, 0, 0);
    for (UINT name : kChannelNames)
        ::SendMessage(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(bmpxLoadString(name)));
    ::SendMessage(box, CB_SETCURSEL, WPARAM(m_curves->SelectCurve(m_curves->m_currentIndex)), 0);
    for (int i = 0; i < kCurveCount; ++i)
        m_curves->m_curves[i].SetLook(kCurveColours[i], drawing);
}

BOOL CBmpxCurvesDlg::ControlsToParameters()
{
    // Execute works from the tables, so all four are recomputed from their control points here.
    for (CBmpxAdjustCurve& curve : m_curves->m_curves)
        curve.ComputeTable();
    return TRUE;
}

void CBmpxCurvesDlg::OnChannelChange()
{
    const HWND box = ::GetDlgItem(m_hWnd, kChannelBox);
    LRESULT selected = ::SendMessage(box, CB_GETCURSEL, 0, 0);
    // CB_GETCURSEL returns a negative value when nothing is selected; the first entry, intensity,
    // is then chosen.
    if (selected < 0) {
        selected = 0;
        ::SendMessage(box, CB_SETCURSEL, 0, 0);
    }
    m_curves->SelectCurve(int(selected));
    Refresh();
}

BOOL CBmpxCurvesDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == kChannelBox && HIWORD(wParam) == CBN_SELCHANGE) {
        OnChannelChange();
        return TRUE;
    }
    return CBmpxAdjustDlg::OnCommand(wParam, lParam);
}

void CBmpxCurvesDlg::OnPaint()
{
    CPaintDC dc(this);
    // The display frame stays hidden, so that neither its picture nor its
    // hit-testing covers the display: the dialog draws the frame too.
    const RECT frame = DisplayFrame();
    ::FrameRect(dc.m_hDC, &frame, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    // No curve is current until SelectCurve has run for the first time.
    if (m_curves->m_current != nullptr)
        m_curves->m_current->DrawWithHistogram(dc.m_hDC);
}

bool CBmpxCurvesDlg::Dragging() const { return m_curves->m_current != nullptr && m_curves->m_current->Dragging(); }

bool CBmpxCurvesDlg::OnButtonDown(POINT client)
{
    RECT grab = DisplayFrame();
    ::InflateRect(&grab, kGrabMargin, kGrabMargin);
    // The comparisons leave out the widened edge itself: a frame from x 10 to 266 widens to 6 to
    // 270 and takes presses from 7 to 269.
    const bool inside = client.x > grab.left && client.x < grab.right && client.y > grab.top && client.y < grab.bottom;
    CBmpxAdjustCurve* curve = m_curves->m_current;
    if (!inside || curve == nullptr)
        return false;
    // A negative state means that Shift is down. The press counts as handled even if no point was
    // near enough to delete.
    if (::GetAsyncKeyState(VK_SHIFT) < 0) {
        if (curve->DeletePointNear(m_hWnd, client))
            Refresh();
        else
            ::MessageBeep(0);
        return true;
    }
    curve->BeginDrag(m_hWnd, client);
    // Cleared before the refresh, and left so until the first move or the release.
    m_curves->m_previewAllowed = FALSE;
    Refresh();
    return true;
}

void CBmpxCurvesDlg::OnMouseMove(POINT client)
{
    // Needs a drag under way: OnWndMsg tests Dragging first, which also rules out a null current
    // curve.
    m_curves->m_current->DragTo(m_hWnd, client);
    StartPreviewTimer();
    m_curves->m_previewAllowed = FALSE;
    Refresh();
    // Raised again right after this refresh, so that one coming from the preview timer when the
    // mouse rests may recompute the preview.
    m_curves->m_previewAllowed = TRUE;
}

void CBmpxCurvesDlg::OnButtonUp(POINT client)
{
    StopPreviewTimer();
    m_curves->m_current->EndDrag(m_hWnd, client);
    // Has to be set before the refresh, which then brings the preview up to the final curve.
    m_curves->m_previewAllowed = TRUE;
    Refresh();
}

BOOL CBmpxCurvesDlg::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    switch (message) {
    case WM_PAINT:
        OnPaint();
        *result = 0;
        return TRUE;
    case WM_LBUTTONDOWN:
        // A press outside the display, or without a current curve, goes on to the base class, as
        // do moves and releases without a drag.
        if (!OnButtonDown(clientPoint(lParam)))
            break;
        *result = 0;
        return TRUE;
    case WM_MOUSEMOVE:
        if (!Dragging())
            break;
        OnMouseMove(clientPoint(lParam));
        *result = 0;
        return TRUE;
    case WM_LBUTTONUP:
        if (!Dragging())
            break;
        OnButtonUp(clientPoint(lParam));
        *result = 0;
        return TRUE;
    default:
        break;
    }
    return CBmpxAdjustDlg::OnWndMsg(message, wParam, lParam, result);
}

}  // namespace pixutil
