// The "Mirror/Rotate Image" dialog and the function that runs it.
#include "orientate_dialog.h"

#include <afx/module_state.h>
#include <kpx/buffers.h>
#include <kpx/views.h>
#include <pixutil/frame.h>
#include <pixutil/rotate.h>
#include <zylbase/image_buffers.h>
#include <zylbase/image_properties.h>
#include <zylutil/help.h>

#include <cstdio>
#include <iterator>

#include "dialog_support.h"
#include "library.h"
#include "resource.h"

namespace pixutil {
namespace orientate_dialog {

// Lets the user try mirrors and rotations on an image before one is applied. A click on the tool
// bar sets m_code, and Update turns the source into the preview buffer and shows that in the
// focused view. Each preview starts from the untouched source, so choices replace each other and
// do not add up. bmpxOrientateImageDlg owns the preview buffer: after OK it copies the preview to
// the destination, otherwise it puts the former display back.
constexpr UINT kToolBarId = 4000;
constexpr UINT kPlaceholder = 1219;
constexpr UINT kImageCount = 10;
constexpr int kHelp = 9;
constexpr DWORD kHelpContext = 12654;
constexpr WORD kNoBuffer = 0xFFFF;
constexpr int kPreviewType = 1;
constexpr int kFocusedView = 0;

// The buttons in their order on the bar; an all-zero entry is a separator.
constexpr tagMODE_TOOLBAR kTools[] = {
    {IDS_PIX_ORIENT_MIRROR_VERTICAL, BMPX_ORIENT_MIRROR_VERTICAL, 0, 4001},
    {IDS_PIX_ORIENT_MIRROR_HORIZONTAL, BMPX_ORIENT_MIRROR_HORIZONTAL, 1, 4002},
    {IDS_PIX_ORIENT_MIRROR_ANTIDIAGONAL, BMPX_ORIENT_MIRROR_ANTIDIAGONAL, 2, 4004},
    {IDS_PIX_ORIENT_MIRROR_DIAGONAL, BMPX_ORIENT_MIRROR_DIAGONAL, 3, 4003},
    {0, 0, 0, 0},
    {IDS_PIX_ORIENT_ROTATE_RIGHT, BMPX_ORIENT_ROTATE_RIGHT, 4, 4005},
    {IDS_PIX_ORIENT_ROTATE_180, BMPX_ORIENT_ROTATE_180, 5, 4006},
    {IDS_PIX_ORIENT_ROTATE_LEFT, BMPX_ORIENT_ROTATE_LEFT, 6, 4007},
    {0, 0, 0, 0},
    {IDS_PIX_ORIENT_ORIGINAL, BMPX_ORIENT_ORIGINAL, 7, 4008},
};

RECT g_place{};  // where the dialog was last when it closed

// Finds the button of an orientation code, or null. Separators are skipped by their command of 0,
// since their mode of 0 could otherwise match a real code.
const tagMODE_TOOLBAR* toolOfCode(DWORD code)
{
    for (const tagMODE_TOOLBAR& tool : kTools)
        if (tool.nCommand != 0 && tool.nMode == code)
            return &tool;
    return nullptr;
}

}  // namespace orientate_dialog

// Only WM_DESTROY goes through the map; the tool bar's clicks and tips are caught in the OnCommand
// and OnNotify overrides.
BEGIN_MESSAGE_MAP(CBmpxOrientateDlg, CDialog)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CBmpxOrientateDlg::CBmpxOrientateDlg(WORD source, WORD preview, DWORD code, CWnd* parent)
    : CDialog(bmpxGetLangResId(IDD_PIX_ORIENTATE), parent), m_source(source), m_preview(preview), m_requested(code)
{
}

BOOL CBmpxOrientateDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    bmpxPlaceDialog(m_hWnd, &orientate_dialog::g_place);
    // The bar must exist before Update runs, because Update sets the checks on its buttons.
    m_toolBar.InitToolBar(orientate_dialog::kTools, UINT(std::size(orientate_dialog::kTools)), this, orientate_dialog::kToolBarId, orientate_dialog::kPlaceholder,
                          IDB_PIX_ORIENTATION_TOOLS, orientate_dialog::kImageCount, CSize(20, 20), CSize(24, 23), 1, moduleInstance());
    m_toolBar.CenterToolBar();
    // The bar takes the placeholder's place.
    ::ShowWindow(::GetDlgItem(m_hWnd, int(orientate_dialog::kPlaceholder)), SW_HIDE);
    // A requested code that has no button falls back to the original orientation, so a button is
    // checked from the start.
    m_code = orientate_dialog::toolOfCode(m_requested) != nullptr ? m_requested : BMPX_ORIENT_ORIGINAL;
    // Fills the preview at once; OK pressed without any choice then copies a real image and not
    // the empty start buffer.
    Update();
    return TRUE;
}

void CBmpxOrientateDlg::Update()
{
    for (const tagMODE_TOOLBAR& tool : orientate_dialog::kTools)
        if (tool.nCommand != 0)
            m_toolBar.CheckButton(tool.nCommand, tool.nMode == m_code);
    bmpxOrientateImage(m_source, m_preview, m_code);
    viewSetImage(orientate_dialog::kFocusedView, m_preview);
}

BOOL CBmpxOrientateDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    // Tool buttons are used up here. OK and Cancel go on to the base class, which calls OnOK and
    // OnCancel.
    if (m_toolBar.IsToolButton(id)) {
        if (const tagMODE_TOOLBAR* tool = bmpxToolOfCommand(orientate_dialog::kTools, id)) {
            m_code = tool->nMode;
            Update();
        }
        return TRUE;
    }
    if (id == orientate_dialog::kHelp || id == kFrameworkHelpCommand) {
        utlShowHelp(kHelpShowTopic, orientate_dialog::kHelpContext, nullptr, 0);
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

BOOL CBmpxOrientateDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    // The tips are answered in their ANSI form, and the text is cut to the space the control
    // offers in cchTextMax.
    if (header != nullptr && header->idFrom == orientate_dialog::kToolBarId && header->code == TBN_GETINFOTIPA) {
        auto* tip = reinterpret_cast<NMTBGETINFOTIP*>(lParam);
        const tagMODE_TOOLBAR* tool = bmpxToolOfCommand(orientate_dialog::kTools, UINT(tip->iItem));
        if (tool != nullptr && tip->pszText != nullptr && tip->cchTextMax > 0)
            std::snprintf(tip->pszText, size_t(tip->cchTextMax), "%s", bmpxLoadString(tool->nTextID));
        return TRUE;
    }
    return CDialog::OnNotify(wParam, lParam, result);
}

void CBmpxOrientateDlg::OnOK() { EndDialog(IDOK); }

void CBmpxOrientateDlg::OnCancel() { EndDialog(IDCANCEL); }

// Reads the place while the window still exists; OnInitDialog hands it to bmpxPlaceDialog the next
// time.
void CBmpxOrientateDlg::OnDestroy()
{
    ::GetWindowRect(m_hWnd, &orientate_dialog::g_place);
    CDialog::OnDestroy();
}

}  // namespace pixutil

// Returns 1 when the destination was written, IDCANCEL when the user cancelled, and 0 when the
// buffers do not allow it or a step failed. The code is written back only on success.
extern "C" int bmpxOrientateImageDlg(unsigned source, unsigned destination, unsigned long* code)
{
    namespace local = pixutil::orientate_dialog;
    CAfxResourceScope resources(pixutil::moduleInstance());
    const WORD shown = opGetDisplay();
    const WORD from = WORD(source & 0xFF);
    const WORD to = WORD(destination & 0xFF);
    // The destination is compared before masking: 0xFFFF cut to its low byte is 0xFF and would no
    // longer match.
    if (destination == local::kNoBuffer || imgIsEmpty(from) || imgIsBusy(to))
        return 0;
    // The size is only a start; bmpxOrientateImage gives the buffer the size of the result.
    const WORD preview = imgAlloc(16, 16, local::kPreviewType);
    if (preview == local::kNoBuffer)
        return 0;
    // The dialog previews in the focused view: it shows the result or its
    // former image again afterwards.
    const WORD shownInView = viewGetImage(local::kFocusedView);
    pixutil::CBmpxOrientateDlg dialog(from, preview, code != nullptr ? DWORD(*code) : BMPX_ORIENT_NONE);
    const INT_PTR result = dialog.DoModal();
    int answer = result == IDCANCEL ? IDCANCEL : 0;
    // A failed copy takes the same way back as a cancelled dialog, but answers 0.
    if (result == IDOK && imgCopy(preview, to)) {
        // The result counts one instance above the source. When both are the same buffer, its own
        // number goes up by one.
        imgSetInstance(to, imgGetInstance(from) + 1);
        opSetDisplay(to);
        viewSetImage(local::kFocusedView, to);
        if (code != nullptr)
            *code = dialog.m_code;
        answer = 1;
    } else {
        opSetDisplay(shown);
        if (shownInView != local::kNoBuffer)
            viewSetImage(local::kFocusedView, shownInView);
    }
    imgFree(preview);
    return answer;
}
