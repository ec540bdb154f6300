// A tool bar of image buttons inside a dialog, in the place of a
// placeholder control of the dialog's template.
#include <pixutil/controls.h>

#include <algorithm>
#include <climits>
#include <cstring>

#include <afx/module_state.h>

#include "library.h"

namespace {

// Child, visible, tool tips, no divider, no parent alignment, no resizing.
constexpr DWORD kToolBarStyle = WS_CHILD | WS_VISIBLE | TBSTYLE_TOOLTIPS | CCS_NODIVIDER | CCS_NOPARENTALIGN |
                                CCS_NORESIZE;

// The placeholder's rectangle in the dialog's client coordinates.
bool placeholderRect(const CDialog* dialog, UINT id, RECT& rect)
{
    // Without a dialog or the control, the rectangle stays as the caller set it.
    const CWnd* placeholder = dialog ? dialog->GetDlgItem(int(id)) : nullptr;
    if (!placeholder) return false;
    placeholder->GetWindowRect(&rect);
    dialog->ScreenToClient(&rect);
    return true;
}

}  // namespace

CBmpxToolBarCtrl::CBmpxToolBarCtrl()
{
    std::memset(m_entries, 0, sizeof m_entries);
}

BOOL CBmpxToolBarCtrl::InitToolBar(const tagMODE_TOOLBAR* table, UINT count, CDialog* dialog, UINT controlId,
                                   UINT placeholderId, UINT bitmapId, UINT imageCount, CSize imageSize,
                                   CSize buttonSize, UINT rows, HINSTANCE module)
{
    // The bitmap is looked up in this module, so the scope has to last past AddBitmap.
    CAfxResourceScope resources(module ? module : pixutil::moduleInstance());
    m_dialog = dialog;
    m_controlId = controlId;
    m_placeholderId = placeholderId;
    // A longer table is cut to kMaxEntries; a null one counts as empty, so nothing is read from it
    // below.
    m_count = table ? std::min(count, kMaxEntries) : 0;
    std::copy_n(table, m_count, m_entries);

    RECT place{};
    placeholderRect(dialog, placeholderId, place);
    Create(kToolBarStyle, place, dialog, controlId);
    // The control needs the structure size before buttons are added, and the bitmap size before
    // bitmaps are.
    SetButtonStructSize(sizeof(TBBUTTON));
    SetBitmapSize(imageSize);
    SetButtonSize(buttonSize);
    AddBitmap(int(imageCount), bitmapId);
    for (UINT i = 0; i < m_count; ++i) {
        TBBUTTON button{};
        button.iBitmap = int(m_entries[i].nImage);
        button.idCommand = int(m_entries[i].nCommand);
        button.fsState = TBSTATE_ENABLED;
        // Command 0 marks a separator, for which the control reads iBitmap as the gap's width in
        // pixels: an image number of 8 leaves a gap of 8.
        button.fsStyle = m_entries[i].nCommand == 0 ? TBSTYLE_SEP : TBSTYLE_BUTTON;
        AddButtons(1, &button);
    }
    AutoSize();
    RECT bar{};
    SetRows(int(rows), TRUE, &bar);
    // Centred by the size that SetRows reported: a placeholder from 10 to 210 and a bar 120 wide
    // give 50. A wider bar sticks out on both sides.
    const int x = place.left + ((place.right - place.left) - (bar.right - bar.left)) / 2;
    SetWindowPos(nullptr, x, place.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    // Lets the tips appear even while the dialog is not the active window.
    if (HWND tips = reinterpret_cast<HWND>(Send(TB_GETTOOLTIPS)))
        ::SetWindowLongPtr(tips, GWL_STYLE, ::GetWindowLongPtr(tips, GWL_STYLE) | TTS_ALWAYSTIP);
    return TRUE;
}

BOOL CBmpxToolBarCtrl::IsToolButton(UINT command)
{
    if (!::IsWindow(m_hWnd)) return FALSE;
    return std::any_of(m_entries, m_entries + m_count, [command](const tagMODE_TOOLBAR& e) {
        return e.nCommand == command;
    });
}

BOOL CBmpxToolBarCtrl::CenterToolBar()
{
    // The buttons' outline, with the first button's offset repeated on the
    // far side.
    RECT outline{INT_MAX, INT_MAX, INT_MIN + 1, INT_MIN + 1};
    // When no button has a rectangle, the start values remain and add up to 0, which makes width
    // and height 1.
    for (UINT i = 0; i < m_count; ++i) {
        RECT item{};
        if (!GetItemRect(int(i), &item)) continue;
        outline.left = std::min(outline.left, item.left);
        outline.top = std::min(outline.top, item.top);
        outline.right = std::max(outline.right, item.right);
        outline.bottom = std::max(outline.bottom, item.bottom);
    }
    const int width = outline.left + outline.right + 1;
    const int height = outline.top + outline.bottom + 1;
    RECT place{};
    if (!placeholderRect(m_dialog, m_placeholderId, place)) return FALSE;
    // Goes on only when the placeholder is at least as large as the bar, so the halved differences
    // below cannot be negative: a bar width of 103 needs a placeholder of 103.
    if (place.right - place.left + 1 <= width || place.bottom - place.top + 1 <= height) return FALSE;
    const int x = place.left + (place.right - place.left - width) / 2;
    const int y = place.top + (place.bottom - place.top - height) / 2;
    SetWindowPos(nullptr, x, y, width, height, SWP_NOZORDER);
    return TRUE;
}

BOOL CBmpxToolBarCtrl::EnableToolButtons(BOOL enable)
{
    if (!::IsWindow(m_hWnd)) return FALSE;
    // Buttons are addressed by command here, not by index as in GetItemRect.
    for (UINT i = 0; i < m_count; ++i) EnableButton(m_entries[i].nCommand, enable);
    return FALSE;
}

const tagMODE_TOOLBAR* bmpxToolOfCommand(std::span<const tagMODE_TOOLBAR> tools, UINT command)
{
    // Zero is skipped because it marks separators. The first of several equal commands wins, and
    // the result points into the caller's table.
    for (const tagMODE_TOOLBAR& tool : tools)
        if (tool.nCommand != 0 && tool.nCommand == command)
            return &tool;
    return nullptr;
}
