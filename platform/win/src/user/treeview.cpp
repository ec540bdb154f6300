// The tree view control ("SysTreeView32"): items with text, images and
// data in a tree, expanding and collapsing, selection with TVN_SELCHANGING
// and TVN_SELCHANGED, item navigation and label editing
// (TVN_BEGINLABELEDIT/TVN_ENDLABELEDIT).
#include "user/control_common.h"
#include "user/label_edit.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <strings.h>

// A node of the tree, whose address serves as the HTREEITEM handle given to callers. Each node
// owns its children through kids, while parent is a plain back pointer. Sorting or inserting moves
// the owning pointers and not the nodes, so a handle stays good until deleteItem destroys its
// node.
struct HTREEITEM__ {
    std::string text;
    // When set, text is empty and textOf asks the parent window for the label.
    bool textCallback = false;
    int image = 0;
    int selectedImage = 0;
    UINT state = 0;
    // Nonzero lets an item without kids show a button and be expanded, so that the parent window
    // can add the children when TVN_ITEMEXPANDING arrives.
    int children = 0;  // I_CHILDRENCALLBACK is not kept apart
    LPARAM param = 0;
    HTREEITEM__* parent = nullptr;
    std::vector<std::unique_ptr<HTREEITEM__>> kids;
};

using namespace orv_user;

namespace {

using Item = HTREEITEM__;

// The state of one tree control. The raw item pointers refer to nodes owned under root, and
// deleteItem clears selected, dropHilite and firstVisible before the node they name is freed.
struct TreeState : FontHolder {
    // An invisible parent of the top-level items. It is not counted, listed or selectable, and it
    // is the one node whose parent is null.
    Item root;
    Item* selected = nullptr;
    Item* dropHilite = nullptr;
    // The item drawn in the top row; null means the first item of the tree.
    Item* firstVisible = nullptr;
    HIMAGELIST images = nullptr;
    HIMAGELIST stateImages = nullptr;
    int indent = 19;
    // Zero means that heightOf derives the height from the font.
    int itemHeight = 0;
    size_t count = 0;
    Item* editItem = nullptr;  // the item whose label is being edited
};


// Tells whether item is a node in the tree by comparing addresses while walking it. The pointer
// itself is not dereferenced, so a handle whose item has been deleted can be tested. The walk
// starts at root, or at under when the function calls itself; root itself is not found.
bool valid(TreeState* s, const Item* item, const Item* under = nullptr) {
    if (!item) return false;
    const Item* base = under ? under : &s->root;
    for (auto& k : base->kids)
        if (k.get() == item || valid(s, item, k.get())) return true;
    return false;
}

// Turns a caller's handle into a node. Null and TVI_ROOT both give the root and an unknown handle
// gives nullptr, so callers that need a real item must reject both the root and nullptr.
Item* resolve(TreeState* s, HTREEITEM h) {
    if (h == TVI_ROOT || !h) return &s->root;
    return valid(s, h) ? h : nullptr;
}

int heightOf(HWND, TreeState* s) { return s->itemHeight ? s->itemHeight : fontLineHeight(s->font) + 2; }

bool expanded(const Item* i) { return (i->state & TVIS_EXPANDED) != 0; }

// Appends the items below parent in display order, parents before their children, and skips what
// lies under a collapsed item. Visible here means not hidden by a collapsed parent; an item
// scrolled out of the window is still listed. The expanded state of parent itself is not looked
// at, which is why the root can be passed.
void visibleList(const Item* parent, std::vector<Item*>& out) {
    for (auto& k : parent->kids) {
        out.push_back(k.get());
        if (expanded(k.get())) visibleList(k.get(), out);
    }
}

// Counts the ancestors below the root: 0 for a top-level item, 1 for its child. The loop stops at
// the root because that has no parent.
int depthOf(const Item* i) {
    int d = 0;
    for (const Item* p = i->parent; p && p->parent; p = p->parent) ++d;
    return d;
}

void fillItem(const Item* it, TVITEM& out) {
    out.hItem = const_cast<Item*>(it);
    out.state = it->state;
    out.stateMask = 0xFFFF;
    out.iImage = it->image;
    out.iSelectedImage = it->selectedImage;
    // Either source counts: the value set by the caller or children that really exist.
    out.cChildren = it->children || !it->kids.empty() ? 1 : 0;
    out.lParam = it->param;
    // These notifications carry no label; a handler that wants it has to ask with TVM_GETITEM.
    out.pszText = nullptr;
    out.mask = TVIF_HANDLE | TVIF_STATE | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_CHILDREN | TVIF_PARAM;
}

// Returns the parent's answer. For TVN_SELCHANGING and TVN_ITEMEXPANDING a nonzero answer forbids
// the change. Either item may be null, which leaves its part of the structure zeroed.
LRESULT notifyTree(HWND hwnd, UINT code, UINT action, Item* oldItem, Item* newItem) {
    NMTREEVIEW nm{};
    nm.hdr.code = code;
    nm.action = action;
    if (oldItem) fillItem(oldItem, nm.itemOld);
    if (newItem) fillItem(newItem, nm.itemNew);
    return notifyParent(fromHandle(hwnd), &nm.hdr);
}

// Copies only the fields named in the mask, so TVM_SETITEM can change one field and keep the rest.
void applyItem(Item* it, const TVITEM& in) {
    if (in.mask & TVIF_TEXT) {
        // The callback marker is not a readable string, so it is tested before the pointer is used
        // as one.
        it->textCallback = in.pszText == LPSTR_TEXTCALLBACK;
        it->text = (in.pszText && !it->textCallback) ? in.pszText : "";
    }
    if (in.mask & TVIF_IMAGE) it->image = in.iImage;
    if (in.mask & TVIF_SELECTEDIMAGE) it->selectedImage = in.iSelectedImage;
    if (in.mask & TVIF_PARAM) it->param = in.lParam;
    if (in.mask & TVIF_CHILDREN) it->children = in.cChildren;
    // Only the bits in stateMask change: state 0x22 with mask 0x20 and new state 0 becomes 0x02.
    if (in.mask & TVIF_STATE) it->state = (it->state & ~in.stateMask) | (in.state & in.stateMask);
}

// Moves the selection to item, or clears it when item is null. Returns false only if the parent
// forbids it through TVN_SELCHANGING; choosing the selected item again succeeds without
// notifications.
bool select(HWND hwnd, TreeState* s, Item* item, UINT action) {
    if (item == s->selected) return true;
    if (notifyTree(hwnd, TVN_SELCHANGING, action, s->selected, item)) return false;
    if (s->selected) s->selected->state &= ~TVIS_SELECTED;
    Item* old = s->selected;
    s->selected = item;
    if (item) {
        item->state |= TVIS_SELECTED;
        // The ancestors are opened so that the new selection can be seen. This sets the bits
        // directly and sends no TVN_ITEMEXPANDING. The item itself is not opened, which expand
        // relies on when it selects an item it has just collapsed.
        for (Item* p = item->parent; p && p != &s->root; p = p->parent) p->state |= TVIS_EXPANDED;
    }
    InvalidateRect(hwnd, nullptr, TRUE);
    notifyTree(hwnd, TVN_SELCHANGED, action, old, item);
    return true;
}

// Opens, closes or toggles an item. An item already in the wanted state counts as success without
// notifications, while the root, a childless item or a refusal by the parent gives false.
bool expand(HWND hwnd, TreeState* s, Item* item, UINT how) {
    if (!item || item == &s->root) return false;
    bool open = expanded(item);
    // The action is in the low two bits of how; other flag bits are masked off.
    bool want = (how & 3) == TVE_TOGGLE ? !open : (how & 3) == TVE_EXPAND;
    if (want == open) return true;
    if (item->kids.empty() && !item->children) return false;
    UINT action = want ? TVE_EXPAND : TVE_COLLAPSE;
    // Sent before the state changes, so the parent can refuse, or add children to an item that
    // only announced them.
    if (notifyTree(hwnd, TVN_ITEMEXPANDING, action, nullptr, item)) return false;
    if (want)
        item->state |= TVIS_EXPANDED | TVIS_EXPANDEDONCE;
    else
        item->state &= ~TVIS_EXPANDED;
    // Collapsing must not leave the selection on a hidden item. If one of the selected item's
    // ancestors is the collapsed item, the selection moves up to it, subject to the parent's
    // consent in select.
    if (!want && s->selected && s->selected != item) {
        for (Item* p = s->selected->parent; p; p = p->parent)
            if (p == item) {
                select(hwnd, s, item, TVC_UNKNOWN);
                break;
            }
    }
    notifyTree(hwnd, TVN_ITEMEXPANDED, action, nullptr, item);
    InvalidateRect(hwnd, nullptr, TRUE);
    return true;
}

void finishEditing(HWND hwnd, bool keep);

// Deletes the subtree from the leaves up, so a child's notification goes out while its parent
// still exists. Called with the root it empties the tree and keeps the root.
void deleteItem(HWND hwnd, TreeState* s, Item* item) {
    while (!item->kids.empty()) deleteItem(hwnd, s, item->kids.back().get());
    if (item == &s->root) return;
    // Ends an edit of this label without keeping the text, before the node goes away.
    if (s->editItem == item) finishEditing(hwnd, false);
    if (s->selected == item) s->selected = nullptr;
    if (s->dropHilite == item) s->dropHilite = nullptr;
    if (s->firstVisible == item) s->firstVisible = nullptr;
    // Sent while the item still exists, so the parent can use its lParam to release data of its
    // own. The erase below then frees the node.
    notifyTree(hwnd, TVN_DELETEITEM, 0, item, nullptr);
    auto& siblings = item->parent->kids;
    siblings.erase(std::remove_if(siblings.begin(), siblings.end(), [&](auto& k) { return k.get() == item; }),
                   siblings.end());
    --s->count;
}

// Answers the TVGN_ codes. The first switch handles those that need no starting item; for the
// others a null item gives null. item must not be the root, because the sibling codes go through
// item->parent.
Item* nextItem(TreeState* s, Item* item, UINT code) {
    std::vector<Item*> visible;
    visibleList(&s->root, visible);
    // Gives the size of the list for an item under a collapsed parent. Both users below check for
    // that, so such an item has no visible neighbours.
    auto indexOf = [&](Item* i) { return std::find(visible.begin(), visible.end(), i) - visible.begin(); };
    switch (code) {
        case TVGN_ROOT: return s->root.kids.empty() ? nullptr : s->root.kids.front().get();
        case TVGN_CARET: return s->selected;
        case TVGN_DROPHILITE: return s->dropHilite;
        case TVGN_FIRSTVISIBLE: return s->firstVisible ? s->firstVisible : (visible.empty() ? nullptr : visible.front());
        // The last item of the expanded tree, whether or not it fits in the window.
        case TVGN_LASTVISIBLE: return visible.empty() ? nullptr : visible.back();
        default: break;
    }
    if (!item) return nullptr;
    switch (code) {
        case TVGN_CHILD: return item->kids.empty() ? nullptr : item->kids.front().get();
        // The root stays hidden from callers: a top-level item has no parent.
        case TVGN_PARENT: return item->parent == &s->root ? nullptr : item->parent;
        case TVGN_NEXT:
        case TVGN_PREVIOUS: {
            auto& sib = item->parent->kids;
            auto it = std::find_if(sib.begin(), sib.end(), [&](auto& k) { return k.get() == item; });
            if (code == TVGN_NEXT) return (it + 1 < sib.end()) ? (it + 1)->get() : nullptr;
            return it == sib.begin() ? nullptr : (it - 1)->get();
        }
        case TVGN_NEXTVISIBLE: {
            auto i = indexOf(item);
            return i + 1 < static_cast<std::ptrdiff_t>(visible.size()) ? visible[static_cast<size_t>(i + 1)] : nullptr;
        }
        case TVGN_PREVIOUSVISIBLE: {
            auto i = indexOf(item);
            return (i > 0 && i < static_cast<std::ptrdiff_t>(visible.size())) ? visible[static_cast<size_t>(i - 1)] : nullptr;
        }
        default: return nullptr;
    }
}

// Returns the label, asking the parent with TVN_GETDISPINFO when it is a callback. The parent may
// fill the buffer or point pszText at a string of its own; either way the text is copied before
// buffer goes out of scope.
std::string textOf(HWND hwnd, Item* it) {
    if (!it->textCallback) return it->text;
    struct {
        NMHDR hdr;
        TVITEM item;
    } nm{};
    char buffer[260] = {};
    nm.hdr.code = TVN_GETDISPINFO;
    nm.item.mask = TVIF_TEXT;
    nm.item.hItem = it;
    nm.item.lParam = it->param;
    nm.item.pszText = buffer;
    nm.item.cchTextMax = sizeof(buffer);
    notifyParent(fromHandle(hwnd), &nm.hdr);
    return nm.item.pszText ? nm.item.pszText : "";
}

// Computes an item's row in client coordinates, or just its label when textOnly is set. The item
// has to be in the visible list; otherwise the row comes out past the last item. Rows above the
// first visible item get negative coordinates.
RECT rowRect(HWND hwnd, TreeState* s, Item* item, bool textOnly) {
    std::vector<Item*> visible;
    visibleList(&s->root, visible);
    // If the first visible item has since been hidden by a collapse, find gives end() and rows are
    // counted from the top of the list.
    auto first = std::find(visible.begin(), visible.end(), nextItem(s, nullptr, TVGN_FIRSTVISIBLE));
    auto at = std::find(visible.begin(), visible.end(), item);
    RECT client;
    GetClientRect(hwnd, &client);
    // With the first visible item at index 2, an item at index 5 is in row 3; at a height of 18 it
    // spans 54 to 72.
    int row = static_cast<int>(at - (first == visible.end() ? visible.begin() : first));
    int h = heightOf(hwnd, s);
    RECT r{0, row * h, client.right, (row + 1) * h};
    if (textOnly) {
        bool rootLines = (styleOf(hwnd) & TVS_LINESATROOT) != 0;
        // A child of a top-level item with lines at the root and an indent of 19 starts at (1 + 1)
        // * 19 = 38. Images 16 wide add 19 more, which puts the label at 57.
        r.left = (depthOf(item) + (rootLines ? 1 : 0)) * s->indent;
        if (s->images) {
            int cx = 0, cy = 0;
            ImageList_GetIconSize(s->images, &cx, &cy);
            r.left += cx + 3;
        }
        // An estimate of 7 pixels per byte plus 4: five bytes from 57 end at 96.
        r.right = r.left + static_cast<LONG>(textOf(hwnd, item).size()) * 7 + 4;
    }
    return r;
}

// The reverse of rowRect: with height 18 and the first visible item at index 2, y 40 falls in row
// 2 and gives index 4. Below the last item the result is null.
Item* itemAtY(HWND hwnd, TreeState* s, int y) {
    std::vector<Item*> visible;
    visibleList(&s->root, visible);
    auto first = std::find(visible.begin(), visible.end(), nextItem(s, nullptr, TVGN_FIRSTVISIBLE));
    size_t start = first == visible.end() ? 0 : static_cast<size_t>(first - visible.begin());
    int row = y / std::max(1, heightOf(hwnd, s));
    size_t index = start + static_cast<size_t>(std::max(0, row));
    // y has to be tested itself, since -5 / 18 rounds to 0 and would otherwise hit the first row.
    return (y >= 0 && index < visible.size()) ? visible[index] : nullptr;
}

void paintTree(HWND hwnd, TreeState* s) {
    ControlPaint p(hwnd, s->font, WM_CTLCOLOREDIT);
    HDC dc = p.dc();
    if (!dc) return;
    std::vector<Item*> visible;
    visibleList(&s->root, visible);
    RECT client = p.client();
    for (Item* it : visible) {
        RECT row = rowRect(hwnd, s, it, false);
        // Rows above the window are skipped, while the first row below it ends the loop, since the
        // list runs from top to bottom.
        if (row.bottom <= 0) continue;
        if (row.top >= client.bottom) break;
        RECT text = rowRect(hwnd, s, it, true);
        int x = text.left;
        if (s->images) {
            int cx = 0, cy = 0;
            ImageList_GetIconSize(s->images, &cx, &cy);
            // The image sits in the space that rowRect left before the label, so the offset of cx
            // + 3 must match the one used there.
            ImageList_Draw(s->images, it == s->selected ? it->selectedImage : it->image, dc, x - cx - 3,
                           row.top + (row.bottom - row.top - cy) / 2, ILD_TRANSPARENT);
        }
        if ((styleOf(hwnd) & TVS_HASBUTTONS) && (!it->kids.empty() || it->children)) {
            // A 9 by 9 box in the indent column before the item. With the label at 57, an indent
            // of 19 and images 16 wide, it starts at 42 and is moved left by 19 to 23, ahead of
            // the image.
            RECT b{x - s->indent + 4, row.top + 4, x - s->indent + 13, row.top + 13};
            if (s->images) {
                int cx = 0, cy = 0;
                ImageList_GetIconSize(s->images, &cx, &cy);
                OffsetRect(&b, -(cx + 3), 0);
            }
            FrameRect(dc, &b, GetSysColorBrush(COLOR_BTNSHADOW));
            MoveToEx(dc, b.left + 2, (b.top + b.bottom) / 2, nullptr);
            LineTo(dc, b.right - 2, (b.top + b.bottom) / 2);
            // The horizontal line alone makes a minus; the vertical one turns it into a plus for a
            // collapsed item.
            if (!expanded(it)) {
                MoveToEx(dc, (b.left + b.right) / 2, b.top + 2, nullptr);
                LineTo(dc, (b.left + b.right) / 2, b.bottom - 2);
            }
        }
        bool sel = it == s->selected || it == s->dropHilite;
        if (sel) FillRect(dc, &text, GetSysColorBrush(COLOR_HIGHLIGHT));
        // Set for each row, as the colour of a highlighted row would otherwise carry over to the
        // next.
        SetTextColor(dc, GetSysColor(sel ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        drawTextLine(dc, textOf(hwnd, it), text, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
}

// ---- label editing ------------------------------------------------------------

LRESULT notifyDispInfo(HWND hwnd, UINT code, Item* item, LPSTR text, int size) {
    NMTVDISPINFO nm{};
    nm.hdr.code = code;
    nm.item.mask = TVIF_HANDLE | TVIF_TEXT | TVIF_PARAM | TVIF_STATE | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    nm.item.hItem = item;
    nm.item.pszText = text;
    nm.item.cchTextMax = size;
    nm.item.lParam = item->param;
    nm.item.state = item->state;
    nm.item.stateMask = 0xFFFF;
    nm.item.iImage = item->image;
    nm.item.iSelectedImage = item->selectedImage;
    return notifyParent(fromHandle(hwnd), &nm.hdr);
}

// Ends the current edit, if there is one, and stores the new label when endLabelEdit yields a
// text.
void finishEditing(HWND hwnd, bool keep) {
    auto* s = controlState<TreeState>(hwnd);
    if (!s || !labelEditorOf(hwnd)) return;
    Item* item = s->editItem;
    // Cleared before the notification, so that a handler deleting the item does not come back here
    // through deleteItem.
    s->editItem = nullptr;
    std::optional<std::string> text = endLabelEdit(
        hwnd, keep, [&](LPSTR label, int size) { return notifyDispInfo(hwnd, TVN_ENDLABELEDIT, item, label, size); });
    // The parent's handler for TVN_ENDLABELEDIT may have destroyed the control or deleted the
    // item. The state is therefore fetched again and the item looked up before it is written.
    s = controlState<TreeState>(hwnd);
    if (!s) return;
    // A callback item keeps no text of its own; its parent gets the new label from the
    // notification and supplies it when asked.
    if (text && valid(s, item) && !item->textCallback) item->text = *text;
    InvalidateRect(hwnd, nullptr, TRUE);
}

// Starts editing a label and returns the edit window, or null. An edit still open is finished
// first with its text kept; that runs parent code, so state and item are checked again.
HWND startEditing(HWND hwnd, TreeState* s, Item* item) {
    finishEditing(hwnd, true);
    s = controlState<TreeState>(hwnd);
    if (!s || !valid(s, item)) return nullptr;
    // Opens the ancestors, without which rowRect could not find the item's row.
    SendMessage(hwnd, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(item));
    RECT label = rowRect(hwnd, s, item, true);
    RECT client;
    GetClientRect(hwnd, &client);
    // At least 100 pixels wide, or the label plus 40, but cut at the window's edge while leaving
    // 40. A label from 57 to 96 in a window 200 wide is edited from 57 to 157; in one 120 wide it
    // ends at 120.
    label.right = std::min<LONG>(std::max<LONG>(label.right + 40, label.left + 100), std::max<LONG>(client.right, label.left + 40));
    // Set before the parent is notified, so that deleting the item in its handler is noticed by
    // deleteItem.
    s->editItem = item;
    HWND edit = beginLabelEdit(hwnd, label, textOf(hwnd, item), s->font ? s->font : defaultGuiFont(),
                               [&](LPSTR text, int size) {
                                   return notifyDispInfo(hwnd, TVN_BEGINLABELEDIT, item, text, size);
                               });
    // If no editor came up the mark is taken back, unless a handler has opened another one in the
    // meantime.
    if ((s = controlState<TreeState>(hwnd)) && !edit && !labelEditorOf(hwnd)) s->editItem = nullptr;
    return edit;
}

LRESULT CALLBACK treeProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The state has to exist before the lookup below; messages that arrive without it go to
    // DefWindowProc.
    if (msg == WM_NCCREATE) attachState<TreeState>(hwnd);
    auto* s = controlState<TreeState>(hwnd);
    LRESULT fontResult = 0;
    if (handleFontMessage(hwnd, s, msg, wParam, lParam, fontResult)) return fontResult;
    if (!s) return DefWindowProc(hwnd, msg, wParam, lParam);
    if (msg == labelEditEndMessage()) {
        // wParam tells whether the typed label is kept.
        finishEditing(hwnd, wParam != 0);
        return 0;
    }
    switch (msg) {
        // Deletes the items while the state is still attached, so the parent gets a TVN_DELETEITEM
        // for each and can release its data.
        case WM_DESTROY: deleteItem(hwnd, s, &s->root); return 0;
        case TVM_EDITLABEL: {
            Item* item = resolve(s, reinterpret_cast<HTREEITEM>(lParam));
            if (!item || item == &s->root) return 0;
            return reinterpret_cast<LRESULT>(startEditing(hwnd, s, item));
        }
        case TVM_GETEDITCONTROL: return reinterpret_cast<LRESULT>(labelEditorOf(hwnd));
        case TVM_ENDEDITLABELNOW:
            if (!labelEditorOf(hwnd)) return FALSE;
            // Here a nonzero wParam means cancel, the opposite of the message handled above.
            finishEditing(hwnd, wParam == 0);
            return TRUE;
        case WM_TIMER:
            if (wParam != kLabelEditTimer) return 0;
            // A timer repeats until it is killed, and one firing should start just one edit.
            KillTimer(hwnd, kLabelEditTimer);
            // The user may have moved on during the delay, so the focus and the selection are
            // checked again.
            if (s->selected && GetFocus() == hwnd) startEditing(hwnd, s, s->selected);
            return 0;
        case TVM_INSERTITEM: {
            auto* ins = reinterpret_cast<const TVINSERTSTRUCT*>(lParam);
            if (!ins) return 0;
            Item* parent = resolve(s, ins->hParent);
            if (!parent) return 0;
            auto item = std::make_unique<Item>();
            applyItem(item.get(), ins->item);
            // An item cannot arrive selected; the selection belongs to s->selected and is changed
            // through select, which keeps bit and pointer together.
            item->state &= ~static_cast<UINT>(TVIS_SELECTED);
            item->parent = parent;
            // Taken before the move, after which item is empty; it is the handle returned to the
            // caller.
            Item* raw = item.get();
            auto& kids = parent->kids;
            if (ins->hInsertAfter == TVI_FIRST) {
                kids.insert(kids.begin(), std::move(item));
            } else if (ins->hInsertAfter == TVI_SORT) {
                // Inserts before the first sibling that sorts later, ignoring case, so equal
                // labels keep their order of arrival. This supposes the siblings are already
                // sorted: "Bob" goes between "alice" and "carl".
                auto pos = std::find_if(kids.begin(), kids.end(),
                                        [&](auto& k) { return strcasecmp(k->text.c_str(), raw->text.c_str()) > 0; });
                kids.insert(pos, std::move(item));
            } else {
                auto pos = std::find_if(kids.begin(), kids.end(), [&](auto& k) { return k.get() == ins->hInsertAfter; });
                // After the named sibling. TVI_LAST, or a handle that is not among these siblings,
                // matches nothing and puts the item at the end.
                kids.insert(pos == kids.end() ? kids.end() : pos + 1, std::move(item));
            }
            ++s->count;
            InvalidateRect(hwnd, nullptr, TRUE);
            return reinterpret_cast<LRESULT>(raw);
        }
        case TVM_DELETEITEM: {
            Item* item = resolve(s, reinterpret_cast<HTREEITEM>(lParam));
            if (!item) return FALSE;
            // With TVI_ROOT or null this is the root, so the whole tree is emptied.
            deleteItem(hwnd, s, item);
            InvalidateRect(hwnd, nullptr, TRUE);
            return TRUE;
        }
        case TVM_EXPAND: return expand(hwnd, s, resolve(s, reinterpret_cast<HTREEITEM>(lParam)), static_cast<UINT>(wParam));
        case TVM_GETCOUNT: return static_cast<LRESULT>(s->count);
        case TVM_GETINDENT: return s->indent;
        case TVM_SETINDENT: s->indent = std::max(5, static_cast<int>(wParam)); InvalidateRect(hwnd, nullptr, TRUE); return 0;
        case TVM_SETIMAGELIST: {
            HIMAGELIST& slot = wParam == TVSIL_STATE ? s->stateImages : s->images;
            // The previous list goes back to the caller. The tree destroys neither list, so both
            // remain the caller's to free.
            HIMAGELIST old = slot;
            slot = reinterpret_cast<HIMAGELIST>(lParam);
            InvalidateRect(hwnd, nullptr, TRUE);
            return reinterpret_cast<LRESULT>(old);
        }
        case TVM_GETIMAGELIST: return reinterpret_cast<LRESULT>(wParam == TVSIL_STATE ? s->stateImages : s->images);
        case TVM_GETNEXTITEM: {
            Item* from = lParam ? resolve(s, reinterpret_cast<HTREEITEM>(lParam)) : nullptr;
            // A handle that names no item counts as none, so the codes that need no starting item
            // still get an answer.
            if (lParam && (!from || from == &s->root)) from = nullptr;
            return reinterpret_cast<LRESULT>(nextItem(s, from, static_cast<UINT>(wParam)));
        }
        case TVM_SELECTITEM: {
            Item* item = lParam ? resolve(s, reinterpret_cast<HTREEITEM>(lParam)) : nullptr;
            // A null lParam is allowed and clears the selection, the drop highlight or the first
            // visible item. A handle that names no item fails instead of clearing.
            if (lParam && (!item || item == &s->root)) return FALSE;
            if (wParam == TVGN_CARET) return select(hwnd, s, item, TVC_UNKNOWN);
            if (wParam == TVGN_DROPHILITE) {
                s->dropHilite = item;
                InvalidateRect(hwnd, nullptr, TRUE);
                return TRUE;
            }
            if (wParam == TVGN_FIRSTVISIBLE) {
                s->firstVisible = item;
                InvalidateRect(hwnd, nullptr, TRUE);
                return TRUE;
            }
            return FALSE;
        }
        case TVM_GETITEM:
        case TVM_SETITEM: {
            auto* io = reinterpret_cast<TVITEM*>(lParam);
            if (!io) return FALSE;
            Item* item = resolve(s, io->hItem);
            if (!item || item == &s->root) return FALSE;
            if (msg == TVM_SETITEM) {
                applyItem(item, *io);
                InvalidateRect(hwnd, nullptr, TRUE);
                return TRUE;
            }
            if ((io->mask & TVIF_TEXT) && io->pszText) copyText(textOf(hwnd, item), io->pszText, io->cchTextMax);
            if (io->mask & TVIF_IMAGE) io->iImage = item->image;
            if (io->mask & TVIF_SELECTEDIMAGE) io->iSelectedImage = item->selectedImage;
            if (io->mask & TVIF_PARAM) io->lParam = item->param;
            if (io->mask & TVIF_CHILDREN) io->cChildren = (item->children || !item->kids.empty()) ? 1 : 0;
            // An empty stateMask is taken as a request for the low 16 bits of the state.
            if (io->mask & TVIF_STATE) io->state = item->state & (io->stateMask ? io->stateMask : 0xFFFF);
            return TRUE;
        }
        case TVM_GETITEMRECT: {
            auto* r = reinterpret_cast<RECT*>(lParam);
            if (!r) return FALSE;
            // The caller passes the item's handle in the memory of the RECT that receives the
            // result, so it must be read before the rectangle is written.
            Item* item = resolve(s, *reinterpret_cast<HTREEITEM*>(lParam));
            if (!item || item == &s->root) return FALSE;
            std::vector<Item*> visible;
            visibleList(&s->root, visible);
            // rowRect needs an item from this list; one under a collapsed parent has no rectangle.
            if (std::find(visible.begin(), visible.end(), item) == visible.end()) return FALSE;
            *r = rowRect(hwnd, s, item, wParam != 0);
            return TRUE;
        }
        case TVM_GETVISIBLECOUNT: {
            RECT client;
            GetClientRect(hwnd, &client);
            // Whole rows only: 100 pixels at a height of 18 give 5.
            return client.bottom / std::max(1, heightOf(hwnd, s));
        }
        case TVM_HITTEST: {
            auto* ht = reinterpret_cast<TVHITTESTINFO*>(lParam);
            if (!ht) return 0;
            Item* item = itemAtY(hwnd, s, ht->pt.y);
            ht->hItem = item;
            ht->flags = item ? TVHT_ONITEMLABEL : TVHT_NOWHERE;
            return reinterpret_cast<LRESULT>(item);
        }
        case TVM_SORTCHILDREN: {
            Item* parent = resolve(s, reinterpret_cast<HTREEITEM>(lParam));
            if (!parent) return FALSE;
            // Sorts the direct children only, with equal labels kept in order. Callback items
            // compare as empty because their text is not stored.
            std::stable_sort(parent->kids.begin(), parent->kids.end(),
                             [](auto& a, auto& b) { return strcasecmp(a->text.c_str(), b->text.c_str()) < 0; });
            InvalidateRect(hwnd, nullptr, TRUE);
            return TRUE;
        }
        case TVM_ENSUREVISIBLE: {
            Item* item = resolve(s, reinterpret_cast<HTREEITEM>(lParam));
            if (!item || item == &s->root) return FALSE;
            // Opens the ancestors directly, without the expand notifications and without a chance
            // for the parent to refuse.
            for (Item* p = item->parent; p && p != &s->root; p = p->parent) p->state |= TVIS_EXPANDED;
            InvalidateRect(hwnd, nullptr, TRUE);
            return TRUE;
        }
        case TVM_SETITEMHEIGHT: {
            int old = heightOf(hwnd, s);
            // A negative value such as -1 returns to the height derived from the font.
            s->itemHeight = static_cast<int>(static_cast<INT_PTR>(wParam)) < 0 ? 0 : static_cast<int>(wParam);
            return old;
        }
        case TVM_GETITEMHEIGHT: return heightOf(hwnd, s);
        case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: {
            // Read before SetFocus, so that a click which merely brings the focus here does not
            // start an edit.
            bool hadFocus = GetFocus() == hwnd;
            // The second press of a double click cancels the edit that the first one scheduled.
            KillTimer(hwnd, kLabelEditTimer);
            SetFocus(hwnd);
            // Changing the focus runs other window procedures, which may have destroyed this
            // control.
            s = controlState<TreeState>(hwnd);
            if (!s) return 0;
            Item* item = itemAtY(hwnd, s, GET_Y_LPARAM(lParam));
            if (!item) return 0;
            RECT text = rowRect(hwnd, s, item, true);
            POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            // The area left of the label, covering button and image, toggles the item instead of
            // selecting it. With the label at 57 and an indent of 19 that is x from 18 to 56.
            if (at.x < text.left && at.x >= text.left - s->indent - 20) {
                expand(hwnd, s, item, TVE_TOGGLE);
            } else {
                // A second click on the selected item's label edits it unless
                // a double click follows.
                if (msg == WM_LBUTTONDOWN && hadFocus && item == s->selected && PtInRect(&text, at) &&
                    (styleOf(hwnd) & TVS_EDITLABELS))
                    SetTimer(hwnd, kLabelEditTimer, GetDoubleClickTime(), nullptr);
                select(hwnd, s, item, TVC_BYMOUSE);
            }
            NMHDR h{};
            h.code = msg == WM_LBUTTONDOWN ? NM_CLICK : NM_DBLCLK;
            LRESULT handled = notifyParent(fromHandle(hwnd), &h);
            // A nonzero answer to NM_DBLCLK keeps the double click from toggling the item.
            if (msg == WM_LBUTTONDBLCLK && !handled && IsWindow(hwnd)) expand(hwnd, s, item, TVE_TOGGLE);
            return 0;
        }
        case WM_RBUTTONDOWN: {
            NMHDR h{};
            h.code = NM_RCLICK;
            notifyParent(fromHandle(hwnd), &h);
            return 0;
        }
        case WM_KEYDOWN: {
            if (wParam == VK_F2 && s->selected && (styleOf(hwnd) & TVS_EDITLABELS)) {
                startEditing(hwnd, s, s->selected);
                return 0;
            }
            Item* sel = s->selected;
            Item* next = nullptr;
            switch (wParam) {
                case VK_DOWN: next = sel ? nextItem(s, sel, TVGN_NEXTVISIBLE) : nextItem(s, nullptr, TVGN_ROOT); break;
                case VK_UP: next = sel ? nextItem(s, sel, TVGN_PREVIOUSVISIBLE) : nullptr; break;
                case VK_HOME: next = nextItem(s, nullptr, TVGN_ROOT); break;
                case VK_END: next = nextItem(s, nullptr, TVGN_LASTVISIBLE); break;
                case VK_RIGHT:
                    // The first press opens a closed item, the next goes to its first child. The
                    // left arrow mirrors this by closing first and then going to the parent.
                    if (sel && !expanded(sel)) expand(hwnd, s, sel, TVE_EXPAND);
                    else if (sel) next = nextItem(s, sel, TVGN_CHILD);
                    break;
                case VK_LEFT:
                    if (sel && expanded(sel)) expand(hwnd, s, sel, TVE_COLLAPSE);
                    else if (sel) next = nextItem(s, sel, TVGN_PARENT);
                    break;
                case VK_ADD: if (sel) expand(hwnd, s, sel, TVE_EXPAND); break;
                case VK_SUBTRACT: if (sel) expand(hwnd, s, sel, TVE_COLLAPSE); break;
                default: break;
            }
            // At either end of the tree next is null and the selection stays, where passing null
            // to select would clear it.
            if (next) select(hwnd, s, next, TVC_BYKEYBOARD);
            return 0;
        }
        case WM_SETFOCUS:
        case WM_KILLFOCUS: return notifyFocusChange(hwnd, msg);
        case WM_PAINT: paintTree(hwnd, s); return 0;
        case WM_ERASEBKGND: return 1;
        default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

}  // namespace

namespace orv_user {
void registerTreeViewClass() {
    registerSystemClass(WC_TREEVIEW, CS_DBLCLKS | CS_GLOBALCLASS, treeProc, 0, LoadCursor(nullptr, IDC_ARROW), nullptr);
}
}  // namespace orv_user
