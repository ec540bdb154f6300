// The row layout of a bar: every button measured by the control (texts,
// drop-down arrows and hosted controls make buttons of different widths),
// rows wrapped for a width or a height, and the commit that writes the
// wrap marks back and moves the hosted controls with their buttons.
#include <algorithm>
#include <vector>

#include "toolbar_internal.h"

using zylmain::isHostedControl;
using zylmain::isSeparator;

// Measures the button as it stands in the control, so `index` must be the place that `button` was
// read from.
CSize CZylToolBar::ButtonExtent(const TBBUTTON& button, int index) const {
    CRect item;
    ::SendMessage(m_hWnd, TB_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(&item));
    CSize extent(item.Width(), item.Height());
    const bool plainSeparator = isSeparator(button) && button.idCommand == 0;
    if ((button.fsState & TBSTATE_WRAP) && plainSeparator) {
        // A wrapped separator is the gap between two rows.
        extent = (GetStyle() & TBSTYLE_FLAT) ? CSize(0, extent.cx) : CSize(0, extent.cx * 2 / 3);
    }
    // Keeps a separator from making its row higher than the buttons do.
    if (plainSeparator) extent.cy = std::min<LONG>(extent.cy, m_sizeButton.cy);
    return extent;
}

// Wraps a copy of the buttons for the wanted mode and returns the size with borders. The control
// itself changes only with LM_COMMIT, so other calls merely ask for a size.
CSize CZylToolBar::CalcLayout(DWORD mode, int length) {
    const int count = GetCount();
    std::vector<TBBUTTON> buttons(size_t(std::max(count, 0)));
    for (int i = 0; i < count; ++i) _GetButton(i, &buttons[size_t(i)]);
    CSize size(0, 0);
    if (count > 0 && !(m_dwStyle & CBRS_SIZE_FIXED)) {
        TBBUTTON* data = buttons.data();
        const bool dynamic = (m_dwStyle & CBRS_SIZE_DYNAMIC) != 0;
        // The two extremes of wrapping: 32767 is wide enough to keep all in one row, 0 forces the
        // narrowest layout.
        const int across = (mode & LM_HORZ) ? 32767 : 0;
        if (!dynamic) {
            SizeToolBar(data, count, across);
        } else if (mode & LM_MRUWIDTH) {
            // The width the bar last had while floating.
            SizeToolBar(data, count, m_nMRUWidth);
        } else if (mode & LM_HORZDOCK) {
            SizeToolBar(data, count, 32767);
        } else if (mode & LM_VERTDOCK) {
            SizeToolBar(data, count, 0);
        } else if (length != -1) {
            // Starting from an empty rectangle, the borders make its width and height negative:
            // with 3 pixels on both sides Width is -6, and a length of 200 leaves 194 for the
            // buttons.
            CRect inside(0, 0, 0, 0);
            CalcInsideRect(inside, (mode & LM_HORZ) != 0);
            // With LM_LENGTHY the length is a height, otherwise a width.
            const bool vertical = (mode & LM_LENGTHY) != 0;
            SizeToolBar(data, count, length + (vertical ? inside.Height() : inside.Width()), vertical);
        } else if (IsFloating()) {
            SizeToolBar(data, count, m_nMRUWidth);
        } else {
            SizeToolBar(data, count, across);
        }
        size = CalcSize(data, count);
        if (mode & LM_COMMIT) {
            // Hosted controls move with their buttons.
            struct Hosted {
                int index;
                CRect before;
            };
            std::vector<Hosted> hosted;
            // The old places must be read before the buttons are written back, since that moves
            // them.
            for (int i = 0; i < count; ++i) {
                if (!isHostedControl(data[i])) continue;
                CRect item;
                GetItemRect(i, &item);
                ClientToScreen(&item);
                hosted.push_back({i, item});
            }
            // Kept for the next layout with LM_MRUWIDTH or of a floating bar.
            if (IsFloating() && dynamic) m_nMRUWidth = size.cx;
            for (int i = 0; i < count; ++i) _SetButton(i, &data[i]);
            for (const Hosted& control : hosted) {
                CWnd* window = GetDlgItem(data[control.index].idCommand);
                // The button may be there without its control window.
                if (!window) continue;
                CRect after;
                GetItemRect(control.index, &after);
                ClientToScreen(&after);
                CRect place;
                window->GetWindowRect(&place);
                // Shifted by as much as its button moved, which keeps its offset inside the
                // button: from left 100 to left 40 it goes 60 to the left.
                place.OffsetRect(after.left - control.before.left, after.top - control.before.top);
                // SetWindowPos takes a child's place in client coordinates of its parent.
                ScreenToClient(&place);
                window->SetWindowPos(nullptr, place.left, place.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            }
        }
    }
    // The borders and gripper lie around the buttons.
    CRect inside(0, 0, 0, 0);
    CalcInsideRect(inside, (mode & LM_HORZ) != 0);
    // The inside width and height are zero or negative here, so subtracting them adds the borders:
    // -6 makes the bar 6 wider.
    size.cx -= inside.Width();
    size.cy -= inside.Height();
    const CSize fixed = CControlBar::CalcFixedLayout((mode & LM_STRETCH) != 0, (mode & LM_HORZ) != 0);
    // The base class gives the least size, and a very large one along the stretched side.
    size.cx = std::max(size.cx, fixed.cx);
    size.cy = std::max(size.cy, fixed.cy);
    return size;
}

// Passes no LM_COMMIT, so asking for the fixed size leaves the wrap marks alone.
CSize CZylToolBar::CalcFixedLayout(BOOL stretch, BOOL horz) {
    return CalcLayout((stretch ? LM_STRETCH : 0) | (horz ? LM_HORZ : 0));
}

CSize CZylToolBar::CalcDynamicLayout(int length, DWORD mode) {
    CSize size = CalcLayout(mode, length);
    // An empty bar keeps room for one button.
    if (GetCount() == 0 && (size.cx < m_sizeButton.cx || size.cy < m_sizeButton.cy)) {
        size.cx += m_sizeButton.cx;
        size.cy += m_sizeButton.cy;
    }
    return size;
}

// The control's button is replaced by deleting and inserting it, and only when a field differs, so
// an unchanged layout causes no repainting.
void CZylToolBar::_SetButton(int index, TBBUTTON* button) {
    TBBUTTON now{};
    SendMessage(TB_GETBUTTON, WPARAM(index), reinterpret_cast<LPARAM>(&now));
    TBBUTTON wanted = *button;
    // MFC's copies of buttons carry the enabled bit inverted; it is turned back before comparing
    // and inserting.
    wanted.fsState ^= TBSTATE_ENABLED;
    // The reserved bytes have no meaning and must not make equal buttons look different.
    std::fill(std::begin(wanted.bReserved), std::end(wanted.bReserved), BYTE(0));
    std::fill(std::begin(now.bReserved), std::end(now.bReserved), BYTE(0));
    if (wanted.iBitmap == now.iBitmap && wanted.idCommand == now.idCommand && wanted.fsState == now.fsState &&
        wanted.fsStyle == now.fsStyle && wanted.dwData == now.dwData && wanted.iString == now.iString)
        return;
    // Replaced without painting in between.
    const DWORD style = GetStyle();
    // Clearing the style bit directly does not hide the window; it only stops the control from
    // drawing between the two messages.
    if (style & WS_VISIBLE) ::SetWindowLong(m_hWnd, GWL_STYLE, LONG(style & ~WS_VISIBLE));
    SendMessage(TB_DELETEBUTTON, WPARAM(index));
    SendMessage(TB_INSERTBUTTON, WPARAM(index), reinterpret_cast<LPARAM>(&wanted));
    if (style & WS_VISIBLE) ::SetWindowLong(m_hWnd, GWL_STYLE, LONG(style));
    const bool kindChanged = isSeparator(wanted) != isSeparator(now);
    // For a separator iBitmap is its width, so a change shifts the buttons after it and the whole
    // bar is repainted, not just one item.
    const bool gapChanged = isSeparator(wanted) && wanted.iBitmap != now.iBitmap;
    if (kindChanged || gapChanged) {
        Invalidate(FALSE);
    } else {
        CRect item;
        GetItemRect(index, &item);
        InvalidateRect(&item, FALSE);
    }
}
