/*
 * Asks for confirmation before an archive is deleted, showing its file name and record count. The
 * texts of the dialog's own controls serve as formats and are filled in once, at the start. Two
 * hidden controls give the places at which painting draws the icons.
 */
#include "delete_archive_dialog.h"

#include <afx/gdi.h>

#include <cstdio>

#include "document.h"
#include "util.h"
#include "zylutil/stock_objects.h"

IMPLEMENT_DYNAMIC(CArcDlgDeleteArchive, CDialog)

BEGIN_MESSAGE_MAP(CArcDlgDeleteArchive, CDialog)
ON_WM_PAINT()
ON_BN_CLICKED(9, &CArcDlgDeleteArchive::OnHelp)
END_MESSAGE_MAP()

namespace arc_delete_archive_dialog {

// The control's template text formatted with one value.
template <typename T>
void formatInto(HWND dialog, int id, T value) {
    char format[256] = {}, text[512] = {};
    ::GetDlgItemText(dialog, id, format, sizeof format);
    // The type of value must match the conversion in the control's text. The result replaces the
    // format, so a control can be filled only once.
    std::snprintf(text, sizeof text, format, value);
    ::SetDlgItemText(dialog, id, text);
}

}  // namespace arc_delete_archive_dialog

CArcDlgDeleteArchive::CArcDlgDeleteArchive(CArcDoc* doc) : CDialog(137u), doc_(doc) {}

BOOL CArcDlgDeleteArchive::OnInitDialog() {
    CDialog::OnInitDialog();
    arc_delete_archive_dialog::formatInto(m_hWnd, 1000, doc_->Paths().DatabaseFileName(true).c_str());
    arc_delete_archive_dialog::formatInto(m_hWnd, 1001, doc_->RecordCount());
    ::SendDlgItemMessage(m_hWnd, 1000, WM_SETFONT, reinterpret_cast<WPARAM>(utlGetStockObject(8)), TRUE);
    icon_ = ::LoadIcon(nullptr, IDI_HAND);
    // The two controls only mark where the icons go.
    for (int id : {1002, 1003}) ::ShowWindow(::GetDlgItem(m_hWnd, id), SW_HIDE);
    ::SetFocus(::GetDlgItem(m_hWnd, IDCANCEL));
    // FALSE keeps the focus on Cancel, set just above.
    return FALSE;
}

void CArcDlgDeleteArchive::OnPaint() {
    CPaintDC dc(this);
    for (int id : {1002, 1003}) {
        // A hidden window keeps its rectangle, given in screen coordinates.
        RECT place{};
        ::GetWindowRect(::GetDlgItem(m_hWnd, id), &place);
        ScreenToClient(&place);
        ::DrawIcon(dc.m_hDC, place.left, place.top, icon_);
    }
}

void CArcDlgDeleteArchive::OnHelp() { arcShowHelp(32108); }
