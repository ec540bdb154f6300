// The "Zoom image" dialog.
#include "zoom_bitmap_dialog.h"

#include <pixutil/frame.h>
#include <zylutil/help.h>
#include <zylutil/numeric_fields.h>

#include <cmath>

#include "dialog_support.h"
#include "resource.h"

namespace pixutil {
namespace zoom_bitmap_dialog_local {

// Runs the dialog on its own copy of a ZoomBitmapChoice. The numeric fields are bound to that
// copy's members, while the check boxes are read back in finish, which both OK and Cancel go
// through. An edit merely notes which side changed last; the caller gets the other side from
// completeSize afterwards. The window's place outlives the dialog and is used for the next
// opening.
constexpr int kInterpolationBox = 1701;
constexpr int kKeepRatioBox = 1705;
constexpr int kWidthField = 1706;
constexpr int kHeightField = 1707;
constexpr int kRatioField = 1709;
constexpr int kHelp = 9;
constexpr DWORD kHelpContext = 28601;

// The field is bound to the variable itself, so `value` must live as long as the control. Sizes
// run from 8 to 30000.
void bindSide(HWND field, int* value)
{
    nedInit(field, value, 8, 30000);
    nedSetPropDouble(field, NED_PROP_INCREMENT, 1.0);
    nedSetPropDouble(field, NED_PROP_PAGE, 1.0);
}

}  // namespace zoom_bitmap_dialog_local

RECT& zoomBitmapDialogPlace()
{
    static RECT place {};
    return place;
}

void ZoomBitmapChoice::completeSize()
{
    if (!keepRatio)
        return;
    // Adding 0.5 before trunc rounds halves up for positive sizes: width 101 at ratio 2 gives 50.5
    // + 0.5, so height 51.
    if (lastSide == 0)
        height = int(std::trunc(width / ratio + 0.5));
    else
        width = int(std::trunc(height * ratio + 0.5));
}

CBmpxZoomBitmapDlg::CBmpxZoomBitmapDlg(const ZoomBitmapChoice& start, CWnd* parent)
    : CDialog(bmpxGetLangResId(IDD_PIX_ZOOM_IMAGE), parent)
    , m_choice(start)
{
}

BOOL CBmpxZoomBitmapDlg::OnInitDialog()
{
    using namespace pixutil::zoom_bitmap_dialog_local;
    CDialog::OnInitDialog();
    bmpxPlaceDialog(m_hWnd, &zoomBitmapDialogPlace());
    bindSide(::GetDlgItem(m_hWnd, kWidthField), &m_choice.width);
    bindSide(::GetDlgItem(m_hWnd, kHeightField), &m_choice.height);
    nedInitExDlgItem(m_hWnd, kRatioField, &m_choice.ratio, 0.01, 100, 0.1, 0.1, 0, 0);
    ::CheckDlgButton(m_hWnd, kKeepRatioBox, m_choice.keepRatio ? BST_CHECKED : BST_UNCHECKED);
    ::CheckDlgButton(m_hWnd, kInterpolationBox, m_choice.interpolation ? BST_CHECKED : BST_UNCHECKED);
    enableRatio();
    return TRUE;
}

void CBmpxZoomBitmapDlg::enableRatio()
{
    using namespace pixutil::zoom_bitmap_dialog_local;
    ::EnableWindow(::GetDlgItem(m_hWnd, kRatioField), ::IsDlgButtonChecked(m_hWnd, kKeepRatioBox) == BST_CHECKED);
}

BOOL CBmpxZoomBitmapDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    using namespace pixutil::zoom_bitmap_dialog_local;
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    // The other field is not refreshed here, so it may show a size that completeSize later
    // replaces.
    if ((id == kWidthField || id == kHeightField) && code == NEDN_CHANGED) {
        m_choice.lastSide = id == kWidthField ? 0 : 1;
        return TRUE;
    }
    if (id == kKeepRatioBox && code == BN_CLICKED) {
        enableRatio();
        return TRUE;
    }
    if (id == kHelp || id == kFrameworkHelpCommand) {
        utlShowHelp(kHelpShowTopic, kHelpContext, nullptr, 0);
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CBmpxZoomBitmapDlg::finish(int result)
{
    using namespace pixutil::zoom_bitmap_dialog_local;
    // The switches and the place are read before EndDialog, since the window is gone once DoModal
    // returns.
    m_choice.keepRatio = ::IsDlgButtonChecked(m_hWnd, kKeepRatioBox) == BST_CHECKED;
    m_choice.interpolation = ::IsDlgButtonChecked(m_hWnd, kInterpolationBox) == BST_CHECKED;
    ::GetWindowRect(m_hWnd, &zoomBitmapDialogPlace());
    EndDialog(result);
}

void CBmpxZoomBitmapDlg::OnOK() { finish(IDOK); }

// Cancel keeps the window's place too, but bmpxZoomBitmapDlg takes over the switches only after
// IDOK.
void CBmpxZoomBitmapDlg::OnCancel() { finish(IDCANCEL); }

}  // namespace pixutil
