// The "Define Border" dialog: width, profile and reverse of a shape's soft
// border, each change previewed at once.
#include <afx/module_state.h>
#include <pixutil/frame.h>
#include <pixutil/window_utils.h>
#include <zylutil/help.h>
#include <zylutil/numeric_fields.h>

#include <iterator>

#include "dialog_support.h"
#include "library.h"
#include "resource.h"
#include "shape_border.h"

namespace pixutil {
namespace border_dialog_local {

// Edits a border record in place while a callback shows the effect. The controls are filled from
// the record, and a changed profile, direction or width is stored before the callback runs. The
// dialog itself undoes nothing: bmpxEditBorder keeps a copy, puts it back unless the dialog ends
// with OK, and previews again. The last window position is shared by later dialogs that have no
// reference window.
constexpr int kWidthField = 1251;
constexpr int kProfileBox = 1252;
constexpr int kReverseBox = 1255;
constexpr int kHelp = 9;
constexpr DWORD kHelpContext = 12658;
constexpr DWORD kMaximumWidth = 1000;
constexpr DWORD kTypingPause = 200;
constexpr DWORD kProfileBits = 0x1F;
// The reverse box is enabled only for these profiles.
constexpr DWORD kReversible = BMPX_BORDER_COSINE | BMPX_BORDER_EXPONENTIAL;
constexpr int kPreviewReason = 1;

// An entry's index in the box is its index here and in the text array, so the two arrays must keep
// the same order and the box must not sort.
constexpr DWORD kProfiles[] = {BMPX_BORDER_LINEAR, BMPX_BORDER_SINE, BMPX_BORDER_COSINE, BMPX_BORDER_EXPONENTIAL};
constexpr UINT kProfileTexts[] = {IDS_PIX_BORDER_LINEAR, IDS_PIX_BORDER_SINE, IDS_PIX_BORDER_COSINE,
                                  IDS_PIX_BORDER_EXPONENTIAL};
static_assert(std::size(kProfiles) == std::size(kProfileTexts));

RECT g_place{};  // where the dialog was last closed without a reference window

}  // namespace border_dialog_local


// The pointers are kept, not the records behind them, so these must outlive the dialog.
CBmpxBorderDlg::CBmpxBorderDlg(tagBMPX_BORDER* border, const tagBMPX_PREVIEWCALL* preview, HWND reference)
    : CDialog(UINT(IDD_PIX_DEFINE_BORDER)), m_border(border), m_preview(preview), m_reference(reference)
{
}

BOOL CBmpxBorderDlg::OnInitDialog()
{
    using namespace border_dialog_local;
    CDialog::OnInitDialog();
    nedInitExDlgItem(m_hWnd, kWidthField, &m_border->width, 0, kMaximumWidth, 1, 5, 1, 0);
    HWND box = ::GetDlgItem(m_hWnd, kProfileBox);
    // The array's size stands for nothing found yet; with several profile bits set, the first in
    // table order is chosen.
    size_t chosen = std::size(kProfiles);
    for (size_t i = 0; i < std::size(kProfiles); ++i) {
        ::SendMessage(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(bmpxLoadString(kProfileTexts[i])));
        if (chosen == std::size(kProfiles) && (m_border->profile & kProfiles[i]))
            chosen = i;
    }
    // A record without a known profile becomes linear, and the bit is stored too, so that box and
    // record agree.
    if (chosen == std::size(kProfiles)) {
        chosen = 0;
        m_border->profile |= BMPX_BORDER_LINEAR;
    }
    ::SendMessage(box, CB_SETCURSEL, chosen, 0);
    ::CheckDlgButton(m_hWnd, kReverseBox, (m_border->profile & BMPX_BORDER_REVERSE) ? BST_CHECKED : BST_UNCHECKED);
    // Must follow the correction above, because the reverse box depends on the stored profile.
    enableControls(m_border->width);
    if (m_reference != nullptr)
        bmpxAlignDialogs(m_reference, m_hWnd, BMPX_ALIGN_RIGHT);
    else
        bmpxPlaceDialog(m_hWnd, &g_place);
    return TRUE;
}

// The width is a parameter because a number still being typed is not yet in the record. A width of
// 0 disables the profile box, while the reverse box follows the profile alone.
void CBmpxBorderDlg::enableControls(DWORD width)
{
    using namespace border_dialog_local;
    ::EnableWindow(::GetDlgItem(m_hWnd, kProfileBox), width != 0);
    ::EnableWindow(::GetDlgItem(m_hWnd, kReverseBox), (m_border->profile & kReversible) != 0);
}

void CBmpxBorderDlg::preview()
{
    using namespace border_dialog_local;
    if (m_preview != nullptr && m_preview->function != nullptr)
        m_preview->function(m_preview->first, int(m_preview->second), kPreviewReason, m_preview->user);
}

BOOL CBmpxBorderDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    using namespace border_dialog_local;
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    if (id == kProfileBox && code == CBN_SELCHANGE) {
        const LRESULT index = ::SendDlgItemMessage(m_hWnd, kProfileBox, CB_GETCURSEL, 0, 0);
        // Without a selection the index is -1 and the profile stays. Otherwise the low five bits
        // are replaced and the higher ones kept.
        if (index >= 0 && size_t(index) < std::size(kProfiles))
            m_border->profile = (m_border->profile & ~kProfileBits) | kProfiles[index];
    } else if (id == kReverseBox && code == BN_CLICKED) {
        // Toggling stays in step with the box, which OnInitDialog set from the same bit.
        m_border->profile ^= BMPX_BORDER_REVERSE;
    } else if (id == kWidthField && code == NEDN_CHANGED) {
        // Comes before the common preview below, so that the callback works with the new width.
        nedUpdateDlgItem(m_hWnd, kWidthField, TRUE);
    } else if (id == kWidthField && code == NEDN_TYPED) {
        // The pause applies only when the field has the focus, not when its text changes from
        // elsewhere.
        if (::GetFocus() == ::GetDlgItem(m_hWnd, kWidthField))
            Sleep(kTypingPause);  // the user types; wait for the next key before redrawing
        BOOL number = FALSE;
        const UINT typed = ::GetDlgItemInt(m_hWnd, kWidthField, &number, FALSE);
        // Empty or unreadable text gives no number, and the stored width decides instead. This
        // branch returns without a preview.
        enableControls(number ? typed : m_border->width);
        return TRUE;
    } else if (id == kHelp || id == kFrameworkHelpCommand) {
        utlShowHelp(kHelpShowTopic, kHelpContext, nullptr, 0);
        return TRUE;
    } else {
        return CDialog::OnCommand(wParam, lParam);
    }
    // Reached by the profile, reverse and width changes alike.
    enableControls(m_border->width);
    preview();
    return TRUE;
}

void CBmpxBorderDlg::OnOK()
{
    using namespace border_dialog_local;
    // The position has to be read while the window still exists. Beside a reference window it is
    // not kept, as the alignment determines it there.
    if (m_reference == nullptr)
        ::GetWindowRect(m_hWnd, &g_place);
    // Takes over a width that was typed but not yet reported as changed.
    nedUpdateDlgItem(m_hWnd, kWidthField, TRUE);
    EndDialog(IDOK);
}

void CBmpxBorderDlg::OnCancel()
{
    using namespace border_dialog_local;
    if (m_reference == nullptr)
        ::GetWindowRect(m_hWnd, &g_place);
    EndDialog(IDCANCEL);
}

}  // namespace pixutil

extern "C" int bmpxEditBorder(HWND reference, tagBMPX_BORDER* border, BOOL save, BOOL ask,
                              tagBMPX_PREVIEWCALL* preview)
{
    using namespace pixutil;
    CAfxResourceScope resources(moduleInstance());
    tagBMPX_BORDER saved{};
    // Without a record the stored border is loaded and edited locally, so changes outlast the call
    // only when saving is asked for.
    if (border == nullptr) {
        bmpxLoadBorder(&saved);
        border = &saved;
    }
    if (ask) {
        // Copied after the loading, so that cancelling returns to the loaded values.
        const tagBMPX_BORDER old = *border;
        CBmpxBorderDlg dialog(border, preview, reference);
        const INT_PTR result = dialog.DoModal();
        if (result != IDOK) {
            *border = old;
            // The callback has already shown the rejected changes; this call lets it draw the
            // restored border.
            if (preview != nullptr && preview->function != nullptr)
                preview->function(preview->first, int(preview->second), 1, preview->user);
            return int(result);
        }
    }
    // Reached after OK or, without asking, directly.
    if (save)
        bmpxSaveBorder(border);
    return 1;
}
