// Grid changes, the focus and dual-screen mode of the grid view.
#include "mvp_internal.h"

#include <kpx/views.h>
#include <zylgal/requests.h>

#include <algorithm>
#include <new>

// The tens digit of the code gives the columns and the units digit the rows: 32 means 3 columns, 2
// rows, 6 viewports. Returns 0, with the grid unchanged, if the code is the current one or memory
// runs out, otherwise 1.
int CMvpView::ChangeGrid(int gridCode) {
    if (gridCode == m_gridCode) return 0;
    int focusedIndex = resolve(-1);
    CMvpViewport* focused = viewport(focusedIndex);
    // Read now, because the focused viewport may be deleted further down.
    WORD link = focused && focused->m_pRecord ? focused->m_pRecord->buffer : 1;
    int oldCount = m_count;
    int columns = gridCode / 10;
    int rows = gridCode % 10;
    int count = columns * rows;
    if (count > int(m_table.size())) {
        try {
            // Grows in tens with at least one slot to spare: 28 gives 30, and 30 gives 40.
            m_table.resize(size_t((count + 10) / 10 * 10));
        } catch (const std::bad_alloc&) {
            return 0;
        }
    }
    m_columns = columns;
    m_rows = rows;
    m_gridCode = gridCode;
    // To a single viewport: the focused one becomes the first.
    if (count == 1 && m_focus >= 1 && m_focus <= oldCount && m_focus != 1) {
        // Moving the focused viewport to the first slot saves it from the deletion below. Both
        // m_index values must follow the swap.
        std::swap(m_table[0], m_table[m_focus - 1]);
        if (m_table[0].viewport) m_table[0].viewport->m_index = 1;
        if (m_table[m_focus - 1].viewport) m_table[m_focus - 1].viewport->m_index = DWORD(m_focus);
    }
    // With buffer 5 in the focused viewport, a grid of 6 focuses viewport 5 and a grid of 4
    // focuses viewport 1.
    int target = link > count ? 1 : link;
    auto moveFocus = [&] {
        if (m_dualScreen)
            ChangeFocus(target);
        else
            viewSetFocus(viewGetIDFromMvpID(target));
    };
    RECT client;
    GetClientRect(&client);
    m_count = std::max(m_count, 0);
    for (int i = 1; i <= count; ++i) {
        RECT r = ViewportRect(client, i);
        MvpEntry& e = m_table[i - 1];
        if (e.viewport == nullptr || !::IsWindow(e.viewport->m_hWnd)) {
            e.viewport = makeViewport(r, i, FALSE);
        } else {
            e.viewport->MoveWindow(r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
            if (count > 1) e.viewport->Link(WORD(i));
        }
    }
    // Viewports past the new count go.
    for (int i = count + 1; i <= int(m_table.size()); ++i) {
        MvpEntry& e = m_table[i - 1];
        if (e.viewport == nullptr) continue;
        if (::IsWindow(e.viewport->m_hWnd)) e.viewport->DestroyWindow();
        delete e.viewport;
        e = MvpEntry{};
    }
    m_count = count;
    if (count != oldCount) {
        // The old number no longer exists. Resetting it also keeps ChangeFocus from taking it for
        // the current focus.
        if (m_focus > count) m_focus = -1;
        moveFocus();
    }
    if (int f = resolve(-1); f != 0 && viewport(f) && viewport(f)->m_pRecord)
        tbSetItem(TBTYPE_IMAGE, TBROLE_CURRENT, viewport(f)->m_pRecord->buffer);
    for (int i = 1; i <= count; ++i) DrawFrameAndCaption(i);
    return 1;
}

// In dual-screen mode the new index ends up in m_dualFocus and m_focus returns to -1. The result
// is 1 there and for an unchanged focus, but 0 after a normal change.
BOOL CMvpView::ChangeFocus(int index) {
    int previous = m_focus == -1 && m_dualScreen ? m_dualFocus : m_focus;
    if (index == m_focus) return 1;
    m_focus = index;
    // The viewport that had the focus is drawn again as an inactive one.
    if (CMvpViewport* old = viewport(previous)) {
        old->LeaveFocus();
        DrawFrameAndCaption(previous);
    }
    if (CMvpViewport* v = viewport(index)) {
        v->UpdateWindow();
        RECT client;
        v->GetClientRect(&client);
        // Sends the viewport its present size again, so its size handling runs although nothing
        // was resized.
        v->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
        DrawFrameAndCaption(index);
        if (!m_captions) UpdateTitle(index);
    }
    if (!m_dualScreen) return 0;
    if (m_focus != -1) {
        m_dualFocus = m_focus;
        m_focus = -1;
    }
    return 1;
}

// Returns the former state. With the focus on 3, switching on stores 3 in m_dualFocus and sets
// m_focus to -1; switching off focuses 3 again, or 1 if the grid no longer has a viewport 3.
// m_dualScreen must change first, since ChangeFocus acts on it.
BOOL CMvpView::ShowDualScreen(BOOL on) {
    BOOL previous = m_dualScreen;
    if ((on != FALSE) == (m_dualScreen != 0)) return previous;
    m_dualScreen = on ? 1 : 0;
    if (on) {
        m_dualFocus = m_focus;
        ChangeFocus(-1);
    } else {
        int target = m_dualFocus >= 1 && m_dualFocus <= m_columns * m_rows ? m_dualFocus : 1;
        ChangeFocus(target);
    }
    return previous;
}
