// The "Resize" dialog.
#include "zoom_dialog.h"

#include <pixutil/frame.h>
#include <pixutil/zoom.h>
#include <zylmath/zylmath.h>
#include <zylutil/help.h>
#include <zylutil/numeric_fields.h>

#include <cmath>
#include <iterator>

#include "dialog_support.h"
#include "resource.h"

namespace pixutil {
namespace zoom_dialog_local {

// Keeps the two factors and two sizes of a resize in step while the user edits one of them.
// OnCommand notes the field edited last and passes it to recompute, which derives the others from
// it and the source size, refreshes the fields and enables or disables OK. The factors are bound
// to `m_values` but the sizes to `m_width` and `m_height`, so the result has to be read through
// Values(). OnOK also saves that result as the settings for later.
constexpr int kInterpolationBox = 1158;
constexpr int kKeepRatioBox = 1705;
constexpr int kHelp = 9;
constexpr DWORD kHelpContext = 12647;
constexpr DWORD kTypingPause = 200;
constexpr double kUnchanged = 1e-7;
constexpr UINT kInterpolationTexts[] = {
    IDS_PIX_INTERPOLATION_NONE, IDS_PIX_INTERPOLATION_BILINEAR, IDS_PIX_INTERPOLATION_BICUBIC};

RECT g_place {};  // where the dialog was when last destroyed

bool isField(int id)
{
    return id == int(kZoomFieldX) || id == int(kZoomFieldY) || id == int(kZoomFieldWidth) ||
        id == int(kZoomFieldHeight);
}

// `value` must outlive the control: nedUpdate later refreshes the field without being given the
// variable again.
void bindFactor(HWND dialog, int id, double* value, double maximum)
{
    HWND field = ::GetDlgItem(dialog, id);
    nedInit(field, value, 0.001, maximum);
    nedSetPropDouble(field, NED_PROP_INCREMENT, 0.1);
    nedSetPropDouble(field, NED_PROP_PAGE, 0.5);
}

void bindSize(HWND dialog, int id, int* value)
{
    HWND field = ::GetDlgItem(dialog, id);
    nedInit(field, value, 8, 65536);
    nedSetPropDouble(field, NED_PROP_INCREMENT, 16);
    nedSetPropDouble(field, NED_PROP_PAGE, 64);
}

}  // namespace zoom_dialog_local

CBmpxZoomDlg::CBmpxZoomDlg(const ZoomSettings& values, DWORD sourceWidth, DWORD sourceHeight, DWORD flags, CWnd* parent)
    : CDialog(bmpxGetLangResId(IDD_PIX_RESIZE), parent)
    , m_values(values)
    , m_width(int(values.width))
    , m_height(int(values.height))
    , m_sourceWidth(sourceWidth)
    , m_sourceHeight(sourceHeight)
    , m_flags(flags)
{
}

// The width and height inside `m_values` go stale while the dialog runs; the edited ones are put
// in here.
ZoomSettings CBmpxZoomDlg::Values() const
{
    ZoomSettings values = m_values;
    values.width = unsigned(m_width);
    values.height = unsigned(m_height);
    return values;
}

BOOL CBmpxZoomDlg::OnInitDialog()
{
    using namespace pixutil::zoom_dialog_local;
    CDialog::OnInitDialog();
    bmpxPlaceDialog(m_hWnd, &g_place);
    // recompute divides by both source sides, so an empty source ends the dialog with result 0
    // before the fields are bound.
    if (m_sourceWidth == 0 || m_sourceHeight == 0) {
        EndDialog(0);
        return TRUE;
    }
    bindFactor(m_hWnd, int(kZoomFieldX), &m_values.zoomX, 1000);
    bindFactor(m_hWnd, int(kZoomFieldY), &m_values.zoomY, 100);
    bindSize(m_hWnd, int(kZoomFieldWidth), &m_width);
    bindSize(m_hWnd, int(kZoomFieldHeight), &m_height);
    recompute(m_values.lastField, true);
    HWND box = ::GetDlgItem(m_hWnd, kInterpolationBox);
    for (UINT text : kInterpolationTexts)
        ::SendMessage(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(bmpxLoadString(text)));
    // The row number is the interpolation code. A code past the three rows would leave the list
    // without a selection, so it becomes 0.
    if (m_values.interpolation >= std::size(kInterpolationTexts))
        m_values.interpolation = 0;
    ::SendMessage(box, CB_SETCURSEL, m_values.interpolation, 0);
    ::CheckDlgButton(m_hWnd, kKeepRatioBox, m_values.keepRatio == 1 ? BST_CHECKED : BST_UNCHECKED);
    if (m_flags & BMPX_ZOOM_NO_PALETTE_INTERPOLATION)
        ::EnableWindow(box, FALSE);
    return TRUE;
}

void CBmpxZoomDlg::recompute(unsigned id, bool showSource)
{
    using namespace pixutil::zoom_dialog_local;
    const double sw = m_sourceWidth, sh = m_sourceHeight;
    const double r = sh / sw;
    const bool keep = m_values.keepRatio == 1;
    double& zx = m_values.zoomX;
    double& zy = m_values.zoomY;
    switch (id) {
    case kZoomFieldX:
        m_width = matRoundD(sw * zx);
        if (keep)
            zy = zx;
        m_height = matRoundD(sh * zy);
        break;
    case kZoomFieldY:
        m_height = matRoundD(sh * zy);
        if (keep)
            zx = zy;
        m_width = matRoundD(sw * zx);
        break;
    // The width is rounded first and its factor taken from the whole pixels, so kept ratios can
    // differ slightly: height 100 from a 400 by 300 source gives width 133, X factor 0.3325 and Y
    // factor 0.3333.
    case kZoomFieldHeight:
        zy = m_height / sh;
        if (keep)
            m_width = matRoundD(m_height / r);
        zx = m_width / sw;
        break;
    // The width leads: 200 from a 400 by 300 source gives X factor 0.5 and, with the ratio kept,
    // height 150 and Y factor 0.5. Without it the height stays as it is.
    default:
        zx = m_width / sw;
        if (keep)
            m_height = matRoundD(m_width * r);
        zy = m_height / sh;
        break;
    }
    // The field being typed in keeps its text as typed: it already holds
    // its value.
    for (unsigned field : {kZoomFieldX, kZoomFieldY, kZoomFieldWidth, kZoomFieldHeight})
        if (showSource || field != id)
            nedUpdate(::GetDlgItem(m_hWnd, int(field)));
    // OK stays disabled while both factors lie within 1e-7 of 1, as there is nothing to resize.
    const bool changed = std::fabs(1 - m_values.zoomX) >= kUnchanged || std::fabs(1 - m_values.zoomY) >= kUnchanged;
    ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), changed);
}

// Without a selection the list answers -1; that and a row out of range both become 0, which is
// then selected so that list and variable agree.
void CBmpxZoomDlg::readInterpolation()
{
    using namespace pixutil::zoom_dialog_local;
    const LRESULT row = ::SendDlgItemMessage(m_hWnd, kInterpolationBox, CB_GETCURSEL, 0, 0);
    m_values.interpolation = row >= 0 && size_t(row) < std::size(kInterpolationTexts) ? unsigned(row) : 0;
    ::SendDlgItemMessage(m_hWnd, kInterpolationBox, CB_SETCURSEL, m_values.interpolation, 0);
}

BOOL CBmpxZoomDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    using namespace pixutil::zoom_dialog_local;
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    if (isField(id)) {
        if (code == NEDN_CHANGED) {
            m_values.lastField = unsigned(id);
            recompute(m_values.lastField, false);
        } else if (code == NEDN_TYPED && ::GetFocus() == ::GetDlgItem(m_hWnd, id)) {
            Sleep(kTypingPause);  // the user types; the fields this dialog fills need
                                  // no pause
        }
        return TRUE;
    }
    if (id == kKeepRatioBox && code == BN_CLICKED) {
        m_values.keepRatio = ::IsDlgButtonChecked(m_hWnd, kKeepRatioBox) == BST_CHECKED ? 1 : 0;
        recompute(m_values.lastField, true);
        return TRUE;
    }
    if (id == kInterpolationBox && code == CBN_SELCHANGE) {
        readInterpolation();
        return TRUE;
    }
    if (id == kHelp || id == kFrameworkHelpCommand) {
        utlShowHelp(kHelpShowTopic, kHelpContext, nullptr, 0);
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

LRESULT CBmpxZoomDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    using namespace pixutil::zoom_dialog_local;
    // Done once, at the first paint: OnInitDialog returns TRUE, after which the dialog manager
    // sets the focus itself and would override a choice made there.
    if (message == WM_PAINT && !m_focusSet) {
        m_focusSet = true;
        HWND field = ::GetDlgItem(m_hWnd, int(m_values.lastField));
        ::SetFocus(field != nullptr ? field : ::GetDlgItem(m_hWnd, int(kZoomFieldWidth)));
    }
    // The window still has its rectangle during WM_DESTROY, so the place is kept whichever way the
    // dialog was closed.
    if (message == WM_DESTROY)
        ::GetWindowRect(m_hWnd, &g_place);
    return CDialog::WindowProc(message, wParam, lParam);
}

void CBmpxZoomDlg::OnOK()
{
    saveZoomSettings(Values());
    EndDialog(IDOK);
}

}  // namespace pixutil
