// Dragging a button with Alt held: out of its bar (deleted), to another
// place of the bar, or into another bar (moved; with Ctrl copied). The drop
// bar and the place are found where the dragged rectangle came to rest.
#include <climits>
#include <cstring>
#include <vector>

#include <afx/tracker.h>
#include <hosa/bars.h>

#include "core_internal.h"
#include "toolbar_internal.h"
#include "zylmain/toolbar_bitmaps.h"

using zylmain::isSeparator;

// Static, as one drag runs at a time for all bars: MyOwnDragging sets the mode, OnDragBegin and
// OnDragEnd act only while it is set, and a refused or cancelled drag clears it so that nothing is
// dropped.
BOOL CZylToolBar::m_bDragging = FALSE;
BOOL CZylToolBar::m_bCopyButton = FALSE;
CPoint CZylToolBar::m_ptDragStart;
// In screen coordinates; DragButton fills it after a completed drag, and DropButton reads it to
// find the drop bar.
CRect CZylToolBar::m_rcDrag;
HCURSOR CZylToolBar::m_CopyCursor = nullptr;

namespace {

// The cursor of copying drags in the core's resources.
constexpr UINT kCopyCursor = 10001;
constexpr int kTextMost = 200;

// GetKeyState sets the high bit of its SHORT for a key held down, which makes the value negative.
bool keyDown(int key) { return ::GetKeyState(key) < 0; }

// The candidates for the drop bar: tool-bar windows of this library that
// the dropped rectangle meets, each with the first sample point of the
// intersection where the bar (or a child of it) is the window on top.
struct DropSearch {
    CRect dropped;
    CZylToolBar* best = nullptr;
    // Starts beyond the screen, so the first visible sample of any bar beats it.
    CPoint bestPoint{INT_MAX, INT_MAX};
};

// Hosted controls are child windows, so a point over one of them still counts as a point on the
// bar.
bool belongsTo(HWND window, HWND bar) { return window == bar || ::IsChild(bar, window); }

// Samples the intersection from the top row down and keeps the bar if its first uncovered point
// lies higher than the best so far, or equally high and further left.
void considerBar(HWND window, DropSearch& search) {
    char name[64] = "";
    ::GetClassName(window, name, sizeof name);
    if (std::strcmp(name, TOOLBARCLASSNAME) != 0 || !::IsWindowVisible(window)) return;
    // Other tool bars share the window class; those without an object of this class are passed
    // over.
    CZylToolBar* bar = CZylToolBar::GetBarByWindow(window);
    if (!bar) return;
    CRect rect;
    ::GetWindowRect(window, &rect);
    CRect meet;
    if (!meet.IntersectRect(&rect, &search.dropped)) return;
    // The added 1 keeps the step above zero and limits the grid to 5 rows and 11 columns. A
    // meeting area 22 high gives a step of 5 and rows at 0, 5, 10, 15 and 20.
    const int rowStep = 1 + meet.Height() / 5;
    const int columnStep = 1 + meet.Width() / 11;
    for (LONG y = meet.top; y < meet.bottom; y += rowStep)
        for (LONG x = meet.left; x < meet.right; x += columnStep) {
            // A point covered by another window says nothing for this bar, so the next sample is
            // tried.
            if (!belongsTo(::WindowFromPoint(POINT{x, y}), window)) continue;
            if (y < search.bestPoint.y || (y == search.bestPoint.y && x < search.bestPoint.x)) {
                search.best = bar;
                search.bestPoint = CPoint(x, y);
            }
            // Later samples lie lower or further right, so none of them could beat this one.
            return;
        }
}

BOOL CALLBACK considerChild(HWND window, LPARAM data) {
    considerBar(window, *reinterpret_cast<DropSearch*>(data));
    return TRUE;
}

// EnumChildWindows also walks the children of children, so docked bars deep inside a frame are
// reached. Returning TRUE keeps the enumeration going.
BOOL CALLBACK considerTopLevel(HWND window, LPARAM data) {
    if (::IsWindowVisible(window) && ::GetWindow(window, GW_CHILD))
        ::EnumChildWindows(window, &considerChild, data);
    return TRUE;
}

CZylToolBar* dropBarOf(const CRect& dropped) {
    DropSearch search;
    search.dropped = dropped;
    ::EnumWindows(&considerTopLevel, reinterpret_cast<LPARAM>(&search));
    // Null when the rectangle met no visible bar; DropButton then inserts nothing, and a moved
    // button is simply deleted.
    return search.best;
}

// The place in `bar` for a screen point: after the button it lies in,
// before a button it lies left of, else at the end.
int placeAt(CZylToolBar* bar, CPoint point) {
    bar->ScreenToClient(&point);
    const int count = bar->GetCount();
    for (int i = 0; i < count; ++i) {
        CRect item;
        bar->GetItemRect(i, &item);
        // An item without area can neither contain the point nor have a side to it.
        if (item.IsRectEmpty()) continue;
        // A fresh copy for each item, as the next line changes it. A point above an item is
        // lowered to its top: with item 1 at x 23 to 46 and top 0, the point (30, -4) becomes (30,
        // 0) and gives place 2.
        CPoint p = point;
        if (p.y < item.top) p.y = item.top;
        if (item.PtInRect(p)) return i + 1;
        if (p.x < item.left && p.y < item.bottom) return i;
    }
    return count;
}

TBBUTTON buttonAt(CZylToolBar* bar, int index) {
    TBBUTTON button{};
    bar->SendMessage(TB_GETBUTTON, WPARAM(index), reinterpret_cast<LPARAM>(&button));
    return button;
}

// Separators are left out, and with them hosted controls, although those have a command.
bool hasCommand(CZylToolBar* bar, int id) {
    for (int i = 0; i < bar->GetCount(); ++i)
        if (!isSeparator(buttonAt(bar, i)) && buttonAt(bar, i).idCommand == id) return true;
    return false;
}

void toolbarChanged(CZylToolBar* bar) {
    NMTOOLBAR record{};
    // No single button is meant, so the item is -1.
    record.iItem = -1;
    bar->NotifyOwner(TBN_TOOLBARCHANGE, &record);
}

}  // namespace

// Any nonzero value counts as on. The result tells whether the mode changed.
BOOL CZylToolBar::SetDragMode(BOOL on) {
    if ((m_bDragging != FALSE) == (on != FALSE)) return FALSE;
    m_bDragging = on;
    return TRUE;
}

// Answers TRUE when the click is used up, so that OnLButtonDown keeps it from the control. That
// includes Alt clicks during a drag and on bars that forbid dragging; an Alt click on no button
// goes on as a normal click.
BOOL CZylToolBar::MyOwnDragging() {
    if (!keyDown(VK_MENU)) return FALSE;
    // Read before tracking starts, so pressing or releasing Ctrl during the drag does not turn a
    // move into a copy.
    m_bCopyButton = keyDown(VK_CONTROL);
    if (m_bDragging || (m_dwFlags & ZYLBAR_NODRAGOUT)) return TRUE;
    int index = -1;
    for (int i = 0; i < GetCount() && index < 0; ++i) {
        CRect item;
        GetItemRect(i, &item);
        if (!isSeparator(buttonAt(this, i)) && item.PtInRect(m_ptDragStart)) index = i;
    }
    if (index < 0) return FALSE;
    SetDragMode(TRUE);
    NMTOOLBAR record{};
    record.iItem = index;
    record.tbButton = buttonAt(this, index);
    // The button's text, cut to 200 characters, ends with two zero bytes.
    std::vector<char> text(kTextMost * 4 + 2, '\0');
    const auto length = int(SendMessage(TB_GETBUTTONTEXT, WPARAM(record.tbButton.idCommand), 0));
    if (length > 0 && !isSeparator(record.tbButton)) {
        // The reported length leaves out the terminating zero, hence one byte more.
        std::vector<char> whole(size_t(length) + 1, '\0');
        SendMessage(TB_GETBUTTONTEXT, WPARAM(record.tbButton.idCommand), reinterpret_cast<LPARAM>(whole.data()));
        const std::string full = whole.data();
        // Counted in characters but copied in bytes: 200 UTF-8 characters take at most 800 bytes,
        // which leaves the last two of the 802 in the buffer zero.
        const size_t kept = zylmain::utf8PrefixOfChars(full, kTextMost);
        std::memcpy(text.data(), full.data(), kept);
        record.cchText = int(kept);
    }
    record.pszText = text.data();
    // The owner may destroy the bar while it handles the first notification, so the handle is kept
    // and tested before the bar is used again.
    const HWND window = m_hWnd;
    NotifyOwner(TBN_BEGINDRAG, &record);
    if (::IsWindow(window)) NotifyOwner(TBN_ENDDRAG, &record);
    SetDragMode(FALSE);
    return TRUE;
}

void CZylToolBar::OnDragBegin(NMHDR* header, LRESULT* result) {
    *result = 0;
    // Without the mode the notification does not come from MyOwnDragging, and no button is
    // tracked.
    if (!m_bDragging) return;
    auto* record = reinterpret_cast<NMTOOLBAR*>(header);
    // A move takes the button out of this bar, so the owner must allow the deletion. A copy leaves
    // the bar as it is and needs no leave.
    if (!m_bCopyButton && !NotifyOwner(TBN_QUERYDELETE, record)) {
        SetDragMode(FALSE);
        return;
    }
    DragButton(record);
}

BOOL CZylToolBar::DragButton(NMTOOLBAR* record) {
    CRect item;
    GetItemRect(record->iItem, &item);
    ClientToScreen(&item);
    // CRectTracker does not start tracking while any window holds the mouse capture.
    if (::GetCapture()) ::ReleaseCapture();
    CRectTracker tracker(&item, CRectTracker::hatchedBorder);
    HCURSOR previous = nullptr;
    if (m_bCopyButton) {
        // Loaded at the first copying drag and kept for later ones.
        if (!m_CopyCursor) m_CopyCursor = ::LoadCursor(zylmain::coreInstance(), MAKEINTRESOURCE(kCopyCursor));
        if (m_CopyCursor) previous = ::SetCursor(m_CopyCursor);
    }
    // The tracker works on the desktop window, so the start point must be in screen coordinates
    // like the rectangle.
    CPoint start = m_ptDragStart;
    ClientToScreen(&start);
    // Tracking runs a message loop of its own, in which the bar can be destroyed; after that no
    // member that needs the window may be used.
    const HWND window = m_hWnd;
    const BOOL moved = tracker.Track(CWnd::GetDesktopWindow(), start);
    if (previous) ::SetCursor(previous);
    if (!::IsWindow(window)) {
        SetDragMode(FALSE);
        return FALSE;
    }
    CRect button;
    GetItemRect(record->iItem, &button);
    InvalidateRect(&button, TRUE);
    // Ending the mode here makes the following OnDragEnd drop nothing.
    if (!moved) {
        SetDragMode(FALSE);
        return FALSE;
    }
    m_rcDrag = tracker.m_rect;
    // The intersection test in considerBar needs left and top to be the smaller sides.
    m_rcDrag.NormalizeRect();
    return TRUE;
}

void CZylToolBar::OnDragEnd(NMHDR* header, LRESULT* result) {
    *result = 0;
    if (m_bDragging) DropButton(reinterpret_cast<NMTOOLBAR*>(header));
}

// Everything that can refuse the drop is asked before the first button is deleted, so a refused
// drop leaves both bars with their buttons.
void CZylToolBar::DropButton(NMTOOLBAR* record) {
    const int index = record->iItem;
    if (index < 0 || index >= GetCount()) return;
    TBBUTTON button = buttonAt(this, index);
    CZylToolBar* drop = dropBarOf(m_rcDrag);
    int insert = 0, end = 0;
    if (drop) {
        insert = placeAt(drop, m_rcDrag.TopLeft());
        // The place of the right end, taken 4 pixels inside so that a slight overlap with the next
        // button does not count.
        end = placeAt(drop, CPoint(m_rcDrag.right - 4, m_rcDrag.top));
        NMTOOLBAR query{};
        query.iItem = insert;
        query.tbButton = button;
        // An owner that answers zero, or no owner at all, refuses the insertion.
        if (!drop->NotifyOwner(TBN_QUERYINSERT, &query)) return;
    }
    int mapped = button.iBitmap;
    if (drop && drop != this) {
        // A separator holds its width in iBitmap, not an image, so no bitmap is looked up for it.
        CBarBitmap* placed = isSeparator(button) ? nullptr : GetBitmapByImageIndex(button.iBitmap);
        const UINT bitmapID = placed ? placed->GetBitmap()->GetBitmapID() : 0;
        const int image = placed ? button.iBitmap - int(placed->GetStartIndex()) : -1;
        // The other bar shows images of another size, and the bitmap is not registered in that
        // size.
        const bool noVariant = bitmapID && drop->GetImageSize() != GetImageSize() &&
                               !GetBitmapOfSize(drop->GetImageSize(), bitmapID);
        // MapBitmapIndex stands last because it may load the bitmap into the drop bar; a drop
        // refused by an earlier test adds no images there.
        const bool refused = noVariant || drop->GetBarID() == GetBarID() ||
                             (button.idCommand && hasCommand(drop, button.idCommand)) ||
                             (bitmapID && drop->GetButtonPosByBitmapImage(bitmapID, image) >= 0) ||
                             (!isSeparator(button) && !MapBitmapIndex(drop, &mapped));
        if (refused) {
            ::MessageBeep(UINT(-1));
            return;
        }
    } else if (drop == this && m_bCopyButton) {
        ::MessageBeep(UINT(-1));
        return;
    }

    int remembered = -1;
    if (!m_bCopyButton) {
        SendMessage(TB_DELETEBUTTON, WPARAM(index));
        // Only remembered here. If the button goes back into this bar its image is still needed,
        // so the bitmap is checked after the insertion.
        if (!isSeparator(button)) remembered = button.iBitmap;
    }
    if (drop) {
        // Deleting the button moved all later places down by one: from index 0 to insert 3 and end
        // 5 becomes 2 and 4.
        if (drop == this && index < insert) {
            --insert;
            --end;
        }
        const bool separatorAt = insert < drop->GetCount() && isSeparator(buttonAt(drop, insert)) &&
                                 buttonAt(drop, insert).idCommand == 0;
        // The rectangle reached from the button before a separator to the one after it, and the
        // button takes the separator's place. With its left end in button 2 and its right end in
        // button 4, insert is 3, end is 5 and separator 3 goes. Hosted controls have a command and
        // are spared.
        if (end == insert + 2 && separatorAt) {
            drop->SendMessage(TB_DELETEBUTTON, WPARAM(insert));
        } else if (drop == this && insert == index) {
            // Dropped on its own place: a separator goes before it.
            const TBBUTTON separator{0, 0, TBSTATE_ENABLED, TBSTYLE_SEP, {}, 0, -1};
            SendMessage(TB_INSERTBUTTON, WPARAM(insert), reinterpret_cast<LPARAM>(&separator));
            ++insert;
        }
        if (drop != this && !isSeparator(button)) {
            button.iBitmap = mapped;
            // A string index is valid only in the control that holds the string, so it is not
            // carried over.
            button.iString = -1;
        }
        drop->SendMessage(TB_INSERTBUTTON, WPARAM(insert), reinterpret_cast<LPARAM>(&button));
    }
    if (remembered >= 0) CheckDeleteBitmap(remembered);
    if (!m_bCopyButton) {
        NormalizeSeparators();
        toolbarChanged(this);
        UpdateBrotherBars();
    }
    if (drop && drop != this) {
        drop->NormalizeSeparators();
        toolbarChanged(drop);
        HOSABarCallback(1, drop, 0);
        HOSARefreshBar(drop->GetBarID());
    }
    if (!m_bCopyButton) HOSABarCallback(1, this, 0);
}
