/*
 * Extends two pages of the kit's property sheet once the kit has set them up: read-only image file
 * details are added below controls of the general page, and the fill page's colour control follows
 * the transparent switch. A separate path test tells whether an image lies outside the report's
 * folder.
 */
#include "report_comp_pages.h"

#include "report_module.h"

IMPLEMENT_DYNAMIC(CZylGeneralCompPP, CODGeneralCompPP)
IMPLEMENT_DYNAMIC(CZylFillCompPP, CODFillCompPP)

namespace {

constexpr UINT kStrImageFile = 2992, kStrOutsideFolder = 2993, kStrFileExists = 2994;

int lastSeparator(const CString& path) {
    // Either separator may come last; -1 means the path has neither.
    return std::max(path.ReverseFind('\\'), path.ReverseFind('/'));
}

}  // namespace

BOOL repImageOutsideReportFolder(const CString& reportPath, const CString& imagePath) {
    const int i = lastSeparator(reportPath);
    // Without a folder to compare, the image counts as outside.
    if (i < 0) return TRUE;
    // The folder with its separator, so that "C:\a\rep" does not hold "C:\a\report2\x".
    const CString folder = reportPath.Left(i + 1);
    // An image in a subfolder counts as inside: with the folder "C:\a\", the path "c:\A\b\x"
    // matches on its first 5 characters.
    return imagePath.GetLength() < folder.GetLength() || imagePath.Left(folder.GetLength()).CompareNoCase(folder) != 0;
}

// ---- general ----

BOOL CZylGeneralCompPP::OnInitDialog() {
    // The kit's controls must exist first, as the new ones are placed by their rectangles.
    CODGeneralCompPP::OnInitDialog();
    if (GetRecord() && GetRecord()->hasImageFile) AddImageFileControls();
    return TRUE;
}

void CZylGeneralCompPP::AddImageFileControls() {
    const CODGeneralRecord& record = *GetRecord();
    // Below the image colours' row, a row apart: the label, the path, the boxes.
    const RECT r62 = odControlRect(*this, kOdNameField), r63 = odControlRect(*this, kOdTypeText),
               r68 = odControlRect(*this, kOdImageColourLabel);
    // With r68 from 100 to 120, r63.bottom 98 and r62 20 high, a and h are 22, giving labelY 122,
    // fieldY 144 and boxY 168.
    const int a = r68.bottom - r63.bottom, h = r62.bottom - r62.top + 2;
    const int labelWidth = r68.right - r68.left + 2;
    const int labelY = r68.top + a, fieldY = labelY + h, boxY = fieldY + h + 2;
    HFONT font = HFONT(GetStockObject(DEFAULT_GUI_FONT));
    auto make = [&](DWORD exStyle, LPCSTR cls, LPCSTR text, DWORD style, int id, int x, int y, int w) {
        HWND window = CreateWindowEx(exStyle, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, m_hWnd,
                                     HMENU(INT_PTR(id)), nullptr, nullptr);
        ::SendMessage(window, WM_SETFONT, WPARAM(font), FALSE);
        return window;
    };
    make(0, "Static", repLoadString(kStrImageFile), 0, kImageFileLabel, r68.left, labelY, labelWidth);
    make(WS_EX_CLIENTEDGE, "Edit", record.imageFile, ES_READONLY | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP,
         kImageFileField, r68.left, fieldY, r62.right - r68.left);
    const int boxWidth = (r62.right - r68.left) / 2;
    // The boxes are disabled because they only show the record's state; the user cannot tick them.
    HWND outside = make(0, "Button", repLoadString(kStrOutsideFolder), BS_AUTOCHECKBOX | WS_DISABLED,
                        kImageOutsideBox, r68.left, boxY, boxWidth);
    HWND exists = make(0, "Button", repLoadString(kStrFileExists), BS_AUTOCHECKBOX | WS_DISABLED, kImageExistsBox,
                       r68.left + boxWidth, boxY, boxWidth);
    ::SendMessage(outside, BM_SETCHECK, record.outsideReportFolder ? BST_CHECKED : BST_UNCHECKED, 0);
    ::SendMessage(exists, BM_SETCHECK, record.fileExists ? BST_CHECKED : BST_UNCHECKED, 0);
}

// ---- fill ----

BOOL CZylFillCompPP::OnInitDialog() {
    CODFillCompPP::OnInitDialog();
    enableColour();
    return TRUE;
}

BOOL CZylFillCompPP::OnCommand(WPARAM wParam, LPARAM lParam) {
    // The kit handles the command first, so that the switch is read after its change.
    const BOOL handled = CODFillCompPP::OnCommand(wParam, lParam);
    enableColour();
    return handled;
}

void CZylFillCompPP::enableColour() {
    if (CWnd* colour = GetDlgItem(kOdFillColour)) colour->EnableWindow(!IsTransparent());
}
