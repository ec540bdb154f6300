// The "Rotate Image" dialog, which also shears.
#include "rotate_dialog.h"

#include <imgkit/geometry.h>
#include <pixutil/frame.h>
#include <pixutil/windows.h>
#include <zylutil/help.h>
#include <zylutil/messages.h>
#include <zylutil/numeric_fields.h>

#include <cmath>

#include "dialog_support.h"
#include "preview_window.h"
#include "resource.h"

namespace pixutil {
namespace rotate_dialog {

// Runs the angle dialog for both rotation and shear, with m_shear selecting texts, limits and kit
// call. Opening it hands the working bitmap to the preview window and draws once; later changes of
// angle, switch or fill colour end in Preview. Each pass starts again from the unprocessed bitmap,
// so losses from earlier turns do not add up. The last result stays in the run's working bitmap
// for the caller to write.
constexpr int kAngleField = 1096;
constexpr int kSwitchBox = 1097;
constexpr int kFillColour = 1099;
constexpr int kHelp = 9;
constexpr DWORD kRotateHelp = 28603;
constexpr DWORD kShearHelp = 28604;
constexpr double kRotateLimit = 360.0;
constexpr double kShearLimit = 45.0;
constexpr double kAngleStep = 1.0;

RotateDialogValues g_last;
RECT g_place{};  // where the dialog was last closed

// The kit's angle: whole hundredths of a degree, cut towards zero.
int kitAngle(double degrees) { return int(std::trunc(degrees * 100.0)); }

}  // namespace rotate_dialog

const RotateDialogValues& lastRotateDialogValues() { return rotate_dialog::g_last; }

CBmpxRotateDlg::CBmpxRotateDlg(CBmpxRotatePreview* run, HWND previewWindow, bool shear, CWnd* parent)
    : CDialog(bmpxGetLangResId(IDD_PIX_ROTATE), parent), m_fill(rotate_dialog::g_last.fill), m_shear(shear ? 1 : 0),
      m_previewWindow(previewWindow), m_run(run)
{
}

BOOL CBmpxRotateDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    ::SendMessage(m_previewWindow, BMPX_PREVIEW_SETBITMAP, 0, reinterpret_cast<LPARAM>(&m_run->working()));
    SetWindowText(bmpxLoadString(m_shear ? IDS_PIX_SHEAR_CAPTION : IDS_PIX_ROTATE_CAPTION));
    bmpxPlaceDialog(m_hWnd, &rotate_dialog::g_place);
    // Angle and switch start afresh each time; just the fill colour is taken over from the last
    // dialog.
    m_angle = 0.0;
    m_switch = 1;
    const double limit = m_shear ? rotate_dialog::kShearLimit : rotate_dialog::kRotateLimit;
    nedInitExDlgItem(m_hWnd, rotate_dialog::kAngleField, &m_angle, -limit, limit, rotate_dialog::kAngleStep, rotate_dialog::kAngleStep, 0, 0);
    ::SetDlgItemText(m_hWnd, rotate_dialog::kSwitchBox,
                     bmpxLoadString(m_shear ? IDS_PIX_SHEAR_HORIZONTAL : IDS_PIX_ROTATE_ADJUST_SIZE));
    ::CheckDlgButton(m_hWnd, rotate_dialog::kSwitchBox, m_switch ? BST_CHECKED : BST_UNCHECKED);
    Preview();
    return TRUE;
}

void CBmpxRotateDlg::Preview()
{
    BeginWaitCursor();
    KITBITMAP& result = m_run->working();
    kitFreeBitmap(&result);
    if (kitCopyBitmap(&result, &m_run->original()) == KIT_SUCCESS) {
        // The switch means "enlarge to fit" for a rotation and "horizontal" for a shear. An angle
        // of 22.5 degrees reaches the kit as 2250.
        const int turned = m_shear ? kitShearBitmap(&result, rotate_dialog::kitAngle(m_angle),
                                                    m_switch ? KIT_SHEAR_HORIZONTAL : 0, m_fill)
                                   : kitRotateBitmap(&result, rotate_dialog::kitAngle(m_angle),
                                                     m_switch ? KIT_ROTATE_RESIZE : 0, m_fill);
        // A failed turn beeps and shows the unturned image instead; the result of this second copy
        // is checked by the flag test below.
        if (turned != KIT_SUCCESS) {
            MessageBeep(0);
            kitFreeBitmap(&result);
            kitCopyBitmap(&result, &m_run->original());
        }
    }
    // Without an allocated bitmap there is nothing to draw. Ending with 0 matches neither IDOK nor
    // IDCANCEL, and bypasses close, so the remembered values stay as they were.
    if (!(result.flags & KIT_ALLOCATED)) {
        EndWaitCursor();
        OutOfMemoryError();
        EndDialog(0);
        return;
    }
    // An enlarging rotation changes the bitmap's size. The run's own window follows it, while a
    // window supplied by the caller keeps its size.
    if (m_run->ownsPreview())
        bmpxAdjustWindowSize(CWnd::FromHandle(m_previewWindow), &result);
    bmpxDrawBitmapToWindow(m_previewWindow, &result);
    EndWaitCursor();
}

BOOL CBmpxRotateDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    if (id == rotate_dialog::kAngleField && code == NEDN_CHANGED) {
        Preview();
        return TRUE;
    }
    if (id == rotate_dialog::kSwitchBox && code == BN_CLICKED) {
        m_switch = ::IsDlgButtonChecked(m_hWnd, rotate_dialog::kSwitchBox) == BST_CHECKED ? 1 : 0;
        Preview();
        return TRUE;
    }
    if (id == rotate_dialog::kFillColour) {
        SelectFillColour();
        return TRUE;
    }
    if (id == rotate_dialog::kHelp || id == kFrameworkHelpCommand) {
        utlShowHelp(kHelpShowTopic, m_shear ? rotate_dialog::kShearHelp : rotate_dialog::kRotateHelp, nullptr, 0);
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

// Shared by OK and Cancel, so a cancelled dialog also updates the values that
// bmpxGetRotateDlgParams reports and the fill colour and position of the next one.
void CBmpxRotateDlg::close(int id)
{
    rotate_dialog::g_last.angle = m_angle;
    rotate_dialog::g_last.adjustOrHorizontal = m_switch;
    rotate_dialog::g_last.fill = m_fill;
    ::GetWindowRect(m_hWnd, &rotate_dialog::g_place);
    EndDialog(id);
}

void CBmpxRotateDlg::OnOK() { close(IDOK); }

void CBmpxRotateDlg::OnCancel() { close(IDCANCEL); }

}  // namespace pixutil
