/*
 * Extends the printer's dialog with a choice of picture quality, which travels through m_quality.
 * The caller sets that member before the dialog runs, OnInitDialog checks the matching button, and
 * OnDestroy reads the buttons back for the caller to use afterwards.
 */
#include "report_print_dialog.h"

#include "report_errors.h"

#include <zylutil/property_sheets.h>

IMPLEMENT_DYNAMIC(CReportPrint, CZylPrintDialog)

BEGIN_MESSAGE_MAP(CReportPrint, CZylPrintDialog)
ON_WM_DESTROY()
ON_COMMAND(9, &CReportPrint::OnHelp)
END_MESSAGE_MAP()

namespace {

constexpr int kFullPictures = 408, kReducedPictures = 409;
constexpr int kCollateFrame = 230, kCollatePicture = 1086;
constexpr DWORD kPrintHelpTopic = 44080;

}  // namespace

CReportPrint::CReportPrint(BOOL printSetupOnly, DWORD flags, CWnd* parent)
    : CZylPrintDialog(printSetupOnly, flags, parent) {}

BOOL CReportPrint::OnInitDialog() {
    CZylPrintDialog::OnInitDialog();
    CheckDlgButton(kFullPictures, m_quality == 2 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kReducedPictures, m_quality == 1 ? BST_CHECKED : BST_UNCHECKED);
    HWND frame = ::GetDlgItem(m_hWnd, kCollateFrame), picture = ::GetDlgItem(m_hWnd, kCollatePicture);
    RECT frameRect{}, pictureRect{};
    // The picture is resized only when both windows exist and their rectangles differ; SWP_NOMOVE
    // keeps it in place.
    if (frame && picture && ::GetWindowRect(frame, &frameRect) && ::GetWindowRect(picture, &pictureRect) &&
        !::EqualRect(&frameRect, &pictureRect))
        ::SetWindowPos(picture, nullptr, 0, 0, frameRect.right - frameRect.left + 1,
                       frameRect.bottom - frameRect.top - 1, SWP_NOMOVE | SWP_NOZORDER);
    return TRUE;
}

void CReportPrint::OnDestroy() {
    // Read before the base class runs, while the buttons still exist; if the full button is not
    // checked, the result is 1.
    m_quality = IsDlgButtonChecked(kFullPictures) == BST_CHECKED ? 2 : 1;
    CZylPrintDialog::OnDestroy();
}

void CReportPrint::OnHelp() { ShowHelp(1, kPrintHelpTopic); }
