// The "Resize" dialog of stacks.
#include "zoom3d_dialog.h"

#include <pixutil/frame.h>
#include <zylutil/help.h>
#include <zylutil/numeric_fields.h>

#include <iterator>

#include "dialog_support.h"
#include "resource.h"
#include "zoom3d_record.h"

namespace pixutil {
namespace zoom3d_dialog_local {

// Edits the factors and sizes for resizing a stack in six number fields that follow one another.
// The fields are bound to m_values and to the integer copies in m_size; a change arrives in
// OnCommand, which notes the field and calls recompute, where coupleZoom3D brings the record into
// agreement. Changes go into the record as they happen, so OnOK only has to save it.
constexpr int kModeBox = 1709;
constexpr int kInterpolationBox = 1390;
constexpr int kHelp = 9;
constexpr DWORD kHelpContext = 12647;
constexpr DWORD kTypingPause = 200;
// A row's index in the combo box is used as zoomMode itself, so this order has to match the mode
// values, and the box must keep the rows in the order they are added.
constexpr UINT kModeTexts[] = {IDS_PIX_ZOOM3D_INDEPENDENT, IDS_PIX_ZOOM3D_KEEP_XY, IDS_PIX_ZOOM3D_HOMOGENEOUS};
constexpr DWORD kFields[] = {BMPX_ZOOM3D_FACTOR_X, BMPX_ZOOM3D_FACTOR_Y, BMPX_ZOOM3D_FACTOR_Z, BMPX_ZOOM3D_SIZE_X,
    BMPX_ZOOM3D_SIZE_Y, BMPX_ZOOM3D_SIZE_Z};

RECT g_place {};  // where the dialog was when last destroyed

bool isField(int id)
{
    for (DWORD field : kFields)
        if (id == int(field))
            return true;
    return false;
}
bool isZField(int id) { return id == BMPX_ZOOM3D_FACTOR_Z || id == BMPX_ZOOM3D_SIZE_Z; }

void bindFactor(HWND dialog, int id, double* value, double maximum)
{
    HWND field = ::GetDlgItem(dialog, id);
    nedInit(field, value, 0.001, maximum);
    nedSetPropDouble(field, NED_PROP_INCREMENT, 0.1);
    nedSetPropDouble(field, NED_PROP_PAGE, 0.5);
}

void bindSize(HWND dialog, int id, int* value, double step, double page)
{
    HWND field = ::GetDlgItem(dialog, id);
    nedInit(field, value, 2, 65536);
    nedSetPropDouble(field, NED_PROP_INCREMENT, step);
    nedSetPropDouble(field, NED_PROP_PAGE, page);
}

}  // namespace zoom3d_dialog_local

// The sizes are held a second time as int, because the size fields are bound to int while the
// record holds them as DWORD.
CBmpxZoom3DDlg::CBmpxZoom3DDlg(const tagBMPX_ZOOMINFO3D& values, DWORD flags, CWnd* parent)
    : CDialog(bmpxGetLangResId(IDD_PIX_RESIZE_3D), parent)
    , m_values(values)
    , m_size {int(values.sizeX), int(values.sizeY), int(values.sizeZ)}
    , m_flags(flags)
{
}

BOOL CBmpxZoom3DDlg::OnInitDialog()
{
    using namespace pixutil::zoom3d_dialog_local;
    CDialog::OnInitDialog();
    bmpxPlaceDialog(m_hWnd, &g_place);
    // A source with a side of zero has nothing to resize: the dialog ends with 0 before any field
    // is bound.
    if (m_values.sourceWidth == 0 || m_values.sourceHeight == 0 || m_values.sourceFrames == 0) {
        EndDialog(0);
        return TRUE;
    }
    bindFactor(m_hWnd, BMPX_ZOOM3D_FACTOR_X, &m_values.factorX, 1000);
    bindFactor(m_hWnd, BMPX_ZOOM3D_FACTOR_Y, &m_values.factorY, 100);
    bindFactor(m_hWnd, BMPX_ZOOM3D_FACTOR_Z, &m_values.factorZ, 100);
    bindSize(m_hWnd, BMPX_ZOOM3D_SIZE_X, &m_size[0], 16, 64);
    bindSize(m_hWnd, BMPX_ZOOM3D_SIZE_Y, &m_size[1], 16, 64);
    bindSize(m_hWnd, BMPX_ZOOM3D_SIZE_Z, &m_size[2], 1, 2);
    // Comes after all six fields are bound, since it refreshes each of them; it also gives the OK
    // button its first state.
    recompute(m_values.lastField, true);
    ::CheckDlgButton(m_hWnd, kInterpolationBox, m_values.interpolation == 1 ? BST_CHECKED : BST_UNCHECKED);
    if (m_flags & BMPX_ZOOM3D_NO_PALETTE_INTERPOLATION)
        ::EnableWindow(::GetDlgItem(m_hWnd, kInterpolationBox), FALSE);
    HWND box = ::GetDlgItem(m_hWnd, kModeBox);
    for (UINT text : kModeTexts)
        ::SendMessage(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(bmpxLoadString(text)));
    ::SendMessage(box, CB_SETCURSEL, m_values.zoomMode < std::size(kModeTexts) ? m_values.zoomMode : 0, 0);
    return TRUE;
}

// Copies the sizes into the record, couples the values to field id and copies the sizes back
// before the fields are refreshed; without the second copy they would show the old sizes. With
// showSource, field id itself is rewritten too.
void CBmpxZoom3DDlg::recompute(DWORD id, bool showSource)
{
    using namespace pixutil::zoom3d_dialog_local;
    m_values.sizeX = DWORD(m_size[0]);
    m_values.sizeY = DWORD(m_size[1]);
    m_values.sizeZ = DWORD(m_size[2]);
    coupleZoom3D(m_values, id);
    m_size[0] = int(m_values.sizeX);
    m_size[1] = int(m_values.sizeY);
    m_size[2] = int(m_values.sizeZ);
    // The field being typed in keeps its text as typed: it already holds
    // its value.
    for (DWORD field : kFields)
        if (showSource || field != id)
            nedUpdate(::GetDlgItem(m_hWnd, int(field)));
    ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), zoom3DChanges(m_values));
}

BOOL CBmpxZoom3DDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    using namespace pixutil::zoom3d_dialog_local;
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    if (isField(id)) {
        if (code == NEDN_CHANGED) {
            m_values.lastField = DWORD(id);
            // lastXYField keeps the last X or Y field: a change to the Z size moves lastField but
            // leaves this one alone.
            if (!isZField(id))
                m_values.lastXYField = DWORD(id);
            recompute(m_values.lastField, false);
        } else if (code == NEDN_TYPED && ::GetFocus() == ::GetDlgItem(m_hWnd, id)) {
            Sleep(kTypingPause);  // the user types; the fields this dialog fills need
                                  // no pause
        }
        return TRUE;
    }
    if (id == kModeBox && code == CBN_SELCHANGE) {
        const LRESULT row = ::SendDlgItemMessage(m_hWnd, kModeBox, CB_GETCURSEL, 0, 0);
        // CB_GETCURSEL gives -1 when nothing is selected; that, like a row beyond the texts,
        // becomes the independent mode.
        m_values.zoomMode = row >= 0 && size_t(row) < std::size(kModeTexts) ? DWORD(row) : BMPX_ZOOM3D_INDEPENDENT;
        recompute(m_values.lastField, true);
        return TRUE;
    }
    if (id == kInterpolationBox && code == BN_CLICKED) {
        m_values.interpolation = ::IsDlgButtonChecked(m_hWnd, kInterpolationBox) == BST_CHECKED ? 1 : 0;
        return TRUE;
    }
    if (id == kHelp || id == kFrameworkHelpCommand) {
        utlShowHelp(kHelpShowTopic, kHelpContext, nullptr, 0);
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

LRESULT CBmpxZoom3DDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The focus is moved at the first paint because OnInitDialog returns TRUE, which lets the
    // system pick a control after it. The flag is set before SetFocus, so that messages it causes
    // cannot start this again.
    if (message == WM_PAINT && !m_focusSet) {
        m_focusSet = true;
        HWND field = ::GetDlgItem(m_hWnd, int(m_values.lastField));
        ::SetFocus(field != nullptr ? field : ::GetDlgItem(m_hWnd, BMPX_ZOOM3D_SIZE_X));
    }
    if (message == WM_DESTROY)
        ::GetWindowRect(m_hWnd, &pixutil::zoom3d_dialog_local::g_place);
    return CDialog::WindowProc(message, wParam, lParam);
}

void CBmpxZoom3DDlg::OnOK()
{
    // Cancel does not come through here, so the saved settings change only on OK.
    saveZoom3DSettings(settingsOfRecord(m_values));
    EndDialog(IDOK);
}

}  // namespace pixutil
