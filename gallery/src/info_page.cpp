/*
 * Shows the buffers' properties in an InfoTree and keeps its selection and the manager's current
 * item in step. A selection made in the tree arrives as TVN_SELCHANGED and goes on to
 * applySelectionRule(); a current item set from outside comes through selectCurrent() and moves
 * the tree. announced_ holds the item last passed on in either direction, counted from 1, and
 * keeps one direction from setting off the other.
 */
#include <algorithm>

#include "info_tree.h"
#include "page_kinds.h"
#include "selection.h"
#include "zylgal/tab_container.h"

namespace zylgal {

InfoPage::InfoPage(WORD type, WORD subtype, DWORD iconMask, int itemCount)
    : GalleryPage(kInfoPage, type, subtype, iconMask, itemCount) {}

InfoPage::~InfoPage() { delete tree_; }

HWND InfoPage::listWindow() const { return tree_ ? tree_->window() : nullptr; }

WORD InfoPage::itemFromPoint(int x, int y) const {
    if (!tree_) return 0xFFFF;
    POINT p{x, y};
    ::ScreenToClient(tree_->window(), &p);
    const WORD item = tree_->itemFromPoint(p.x, p.y);
    return item == 255 ? 0xFFFF : item;
}

void InfoPage::onCreated() {
    tree_ = new InfoTree(this);
    RECT client;
    ::GetClientRect(window(), &client);
    tree_->create(window(), {2, 2, client.right - 2, client.bottom - 2});
    // Filling the tree ends with item 1 selected, and this records it as already known.
    announced_ = 1;
    layout(client.right, client.bottom);
}

void InfoPage::layout(int cx, int cy) {
    if (!tree_ || cx <= 0 || cy <= 0) return;
    RECT area{2, 2, cx - 2, cy - 2};
    placeOperandsAndIcons(cx, cy, area, 78);
    ::SetWindowPos(tree_->window(), nullptr, area.left, area.top, std::max<int>(area.right - area.left, 0),
                   std::max<int>(area.bottom - area.top, 0), SWP_NOZORDER | SWP_NOACTIVATE);
}

// A node of another buffer selected in the tree selects that buffer as a
// click in a list would, while the information tab shows.
LRESULT InfoPage::windowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_RBUTTONUP) {
        runProperties();
        return 0;
    }
    if (message == WM_NOTIFY && tree_ && lParam) {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header->hwndFrom == tree_->window() && header->code == TVN_SELCHANGED) {
            const auto* change = reinterpret_cast<const NMTREEVIEW*>(lParam);
            const InfoTree::Node* node = tree_->node(tree_->nodeOf(change->itemNew.hItem));
            // Moving between nodes of the same buffer changes no selection, and neither does a
            // change in the tree while another tab shows.
            if (node && node->item != announced_ && tbGetVisibleSubType() == 2) {
                // Set before the rule runs, since that may select in the tree again and lead back
                // here.
                announced_ = node->item;
                applySelectionRule(node->item);
            }
            return 0;
        }
    }
    return GalleryPage::windowProc(message, wParam, lParam);
}

// Item properties are shown from the buffers themselves: sets only refresh
// the item's nodes, gets copy nothing.
LRESULT InfoPage::onRequest(tagTBREQUEST& r) {
    if ((r.dwOpcode == 1 || r.dwOpcode == 2) && r.wType == type()) {
        const bool valid = r.wItem >= 1 && r.wItem <= itemCount();
        // A get has only its result to tell the outcome: 0 for an existing item, -1 for one out of
        // range.
        if (r.dwOpcode == 2) r.dwResult = valid ? 0 : static_cast<DWORD_PTR>(-1);
        else if (valid && (r.wProperty == TBPROP_REFRESH || r.wProperty == TBPROP_PROTECTION || r.wProperty == TBPROP_PROTECTION2))
            repaintItem(r.wItem - 1, true, false);
        return 1;
    }
    return GalleryPage::onRequest(r);
}

void InfoPage::selectCurrent(WORD item) {
    // Compared before setCurrent() overwrites the old item. With an unchanged item the tree keeps
    // its selection, which may be a property node of that buffer.
    const bool changed = item != currentItem();
    setCurrent(item);
    if (tree_ && changed) {
        // The tree view sends TVN_SELCHANGED from within the selection call, so the item has to be
        // recorded first.
        announced_ = static_cast<WORD>(item + 1);
        tree_->selectItem(static_cast<WORD>(item + 1));
    }
}

void InfoPage::repaintItem(int index, bool, bool) {
    // The flags are not needed: setting a node's text and image makes the tree view repaint it.
    if (tree_) tree_->refreshItem(static_cast<WORD>(index + 1));
}

}  // namespace zylgal
