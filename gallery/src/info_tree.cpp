/*
 * Runs a tree view with a branch for each buffer, made of a buffer node, its groups and their
 * properties, and lets buffers be dragged from it and dropped on it. The structure lives in
 * nodes_, a flat store linked by indices, and a tree item carries its node's index as lParam, so
 * nodeOf() finds the way back from a handle. create() has to come first: it subclasses the window,
 * registers it for dragging and fills it. Texts and images are fetched from the buffers again at
 * each refresh and are not kept in the nodes.
 */
#include "info_tree.h"

#include <string>

#include "control_subclass.h"
#include "drag_support.h"
#include "item_info.h"
#include "local_strings.h"
#include "page.h"
#include "zylgal/requests.h"
#include "zylutil/drag_service.h"
#include "zylutil/stock_objects.h"

namespace zylgal {

namespace {

// The window property that holds the InfoTree pointer, from which proc() finds its object.
constexpr const char* kInfoTreeProp = "OrvGalleryInfoTree";
constexpr int kTreeId = 4711;
// Nodes a buffer may have in the store (it uses 19).
constexpr size_t kNodesPerItem = 21 + 1;

// The image list: the image kinds (bitmaps 300 to 306, masks 350 to 356),
// then the node kinds (400 to 420, masks 450 to 470).
constexpr int kTreeImageSize = 16, kTreeImageCount = 28;
struct ImageRun {
    int first, count;
};
// The order fixes the image indices: bitmap 300 becomes image 0, 400 becomes 7 and 420 becomes 27,
// which makes 28 in all.
constexpr ImageRun kTreeImageRuns[] = {{300, 7}, {400, 21}};
constexpr int kTreeMaskOffset = 50;

HIMAGELIST makeTreeImages() {
    HIMAGELIST images = ::ImageList_Create(kTreeImageSize, kTreeImageSize, ILC_COLOR32 | ILC_MASK, kTreeImageCount,
                                           kTreeImageCount * 2);
    if (!images) return nullptr;
    ::ImageList_SetBkColor(images, ::GetSysColor(COLOR_HIGHLIGHT));
    for (const ImageRun& run : kTreeImageRuns)
        for (int id = run.first; id < run.first + run.count; ++id) {
            HBITMAP image = ::LoadBitmap(libraryInstance(), MAKEINTRESOURCE(id));
            HBITMAP mask = ::LoadBitmap(libraryInstance(), MAKEINTRESOURCE(id + kTreeMaskOffset));
            ::ImageList_Add(images, image, mask);
            // The image list keeps its own copies, so the bitmaps can be deleted.
            if (image) ::DeleteObject(image);
            if (mask) ::DeleteObject(mask);
        }
    return images;
}

struct Group {
    DWORD id, first, last;
};
// Id of the group, then its first and last property. That makes 5 + 6 + 4 = 15 properties, and
// with the 3 groups and the buffer node, whose id is 0, 19 nodes for a buffer.
constexpr Group kGroups[] = {{100, 200, 204}, {101, 300, 305}, {102, 400, 403}};

}  // namespace

InfoTree::InfoTree(GalleryPage* page) : page_(page) {}

InfoTree::~InfoTree() {
    // The window goes first because it still uses the image list, which a tree view does not
    // destroy itself.
    destroySubclassedControl(window_, kInfoTreeProp, base_);
    if (images_) ::ImageList_Destroy(images_);
}

HWND InfoTree::create(HWND parent, const RECT& rect) {
    window_ = ::CreateWindowEx(WS_EX_CLIENTEDGE, WC_TREEVIEW, "",
                               WS_CHILD | WS_VISIBLE | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT |
                                   TVS_SHOWSELALWAYS,
                               rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, parent,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(kTreeId)), nullptr, nullptr);
    if (!window_) return nullptr;
    // The former window procedure is kept, as windowProc() hands on to it what it does not finish
    // itself.
    base_ = subclassControl(window_, kInfoTreeProp, this, &InfoTree::proc);
    dragRegister(window_, 6200, kListDragId, nullptr, 0, static_cast<HCURSOR>(utlGetStockObject(UTL_STOCK_NODROP)));
    images_ = makeTreeImages();
    ::SendMessage(window_, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(images_));
    // Room for 22 nodes an item, so 9 items give 198. insert() never goes beyond this, so the
    // store does not move in memory and references to its nodes stay valid.
    capacity_ = page_ ? kNodesPerItem * static_cast<size_t>(page_->itemCount()) : 0;
    nodes_.reserve(capacity_);
    fill();
    return window_;
}

// Buffer nodes first, then every buffer's groups, then their properties.
void InfoTree::fill() {
    ::SendMessage(window_, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
    // The nodes are appended to the store, which must be empty here, as it is when create() calls.
    const int count = page_ ? page_->itemCount() : 0;
    int previous = -1;
    // Level by level, so that a parent is in the store before findNode() looks for it. `previous`
    // links each node to the sibling before it, and -1 starts a new row of siblings.
    for (int b = 1; b <= count; ++b) previous = insert(static_cast<WORD>(b), -1, previous, 0, true);
    for (int b = 1; b <= count; ++b) {
        const int top = findNode(static_cast<WORD>(b), 0);
        int group = -1;
        for (const Group& g : kGroups) group = insert(static_cast<WORD>(b), top, group, g.id, true);
    }
    for (int b = 1; b <= count; ++b)
        for (const Group& g : kGroups) {
            const int parent = findNode(static_cast<WORD>(b), g.id);
            int sibling = -1;
            for (DWORD id = g.first; id <= g.last; ++id) sibling = insert(static_cast<WORD>(b), parent, sibling, id, true);
        }
    // Without buffers there is no such node, and nothing is selected.
    selectItem(1);
}

int InfoTree::insert(WORD item, int parent, int previous, DWORD id, bool show) {
    // A full store takes no node; the -1 also means "no node" wherever an index is expected.
    if (nodes_.size() >= capacity_) return -1;
    const int index = static_cast<int>(nodes_.size());
    Node n;
    n.id = id;
    n.item = item;
    n.parent = parent;
    n.previous = previous;
    nodes_.push_back(n);
    // Only the first child is entered in the parent; the later ones are reached through `next`.
    if (parent >= 0 && nodes_[static_cast<size_t>(parent)].firstChild < 0) nodes_[static_cast<size_t>(parent)].firstChild = index;
    if (previous >= 0) nodes_[static_cast<size_t>(previous)].next = index;
    // A node that is not shown exists in the store only, without a tree item.
    if (!show) return index;
    char text[80];
    infoNodeText(item, id, text, sizeof(text));
    const int image = infoNodeImage(item, id);
    TVINSERTSTRUCT insert{};
    insert.hParent = parent >= 0 ? nodes_[static_cast<size_t>(parent)].treeItem : TVI_ROOT;
    insert.hInsertAfter = previous >= 0 ? nodes_[static_cast<size_t>(previous)].treeItem : TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
    insert.item.pszText = text;
    insert.item.iImage = insert.item.iSelectedImage = image;
    // Lets nodeOf() get from the tree item back to the node.
    insert.item.lParam = index;
    Node& added = nodes_.back();
    added.treeItem = reinterpret_cast<HTREEITEM>(::SendMessage(window_, TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&insert)));
    // If the tree view refused the item, the node counts as not shown, and reading, refreshing and
    // selecting pass over it.
    added.shown = added.treeItem != nullptr;
    return index;
}

// A plain search through the store; id 0 finds the buffer node itself, and -1 means there is none.
int InfoTree::findNode(WORD item, DWORD id) const {
    for (size_t i = 0; i < nodes_.size(); ++i)
        if (nodes_[i].item == item && nodes_[i].id == id) return static_cast<int>(i);
    return -1;
}

// The one range check for node indices: other methods pass -1 on to it and get null.
const InfoTree::Node* InfoTree::node(int index) const {
    return index >= 0 && index < nodeCount() ? &nodes_[static_cast<size_t>(index)] : nullptr;
}

int InfoTree::nodeOf(HTREEITEM item) const {
    if (!item) return -1;
    TVITEM tv{};
    tv.mask = TVIF_PARAM;
    tv.hItem = item;
    if (!::SendMessage(window_, TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&tv))) return -1;
    // The stored index is checked against the store before it is trusted as a node.
    return node(static_cast<int>(tv.lParam)) ? static_cast<int>(tv.lParam) : -1;
}

// Reads what the control shows at present, cut to 79 characters, and not what the buffer would
// give now.
std::string InfoTree::nodeText(int index) const {
    const Node* n = node(index);
    if (!n || !n->shown) return "";
    char text[80] = "";
    TVITEM tv{};
    tv.mask = TVIF_TEXT;
    tv.hItem = n->treeItem;
    tv.pszText = text;
    tv.cchTextMax = sizeof(text);
    ::SendMessage(window_, TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&tv));
    return text;
}

void InfoTree::refreshNode(int index) {
    const Node* n = node(index);
    if (!n || !n->shown) return;
    char text[80];
    infoNodeText(n->item, n->id, text, sizeof(text));
    TVITEM tv{};
    tv.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    tv.hItem = n->treeItem;
    tv.pszText = text;
    tv.iImage = tv.iSelectedImage = infoNodeImage(n->item, n->id);
    ::SendMessage(window_, TVM_SETITEM, 0, reinterpret_cast<LPARAM>(&tv));
}

// Walks the siblings from `first` on and goes down into the children of each. Called with a node's
// firstChild it covers everything below that node but not the node itself; -1 ends it at once.
void InfoTree::refreshSubtree(int first) {
    for (int i = first; i >= 0; i = nodes_[static_cast<size_t>(i)].next) {
        refreshNode(i);
        refreshSubtree(nodes_[static_cast<size_t>(i)].firstChild);
    }
}

void InfoTree::refreshItem(WORD item) {
    const int top = findNode(item, 0);
    if (top < 0) return;
    refreshNode(top);
    refreshSubtree(nodes_[static_cast<size_t>(top)].firstChild);
}

// The tree view reports this selection to the parent like one made by the user, which InfoPage has
// to allow for.
void InfoTree::selectItem(WORD item) {
    const Node* n = node(findNode(item, 0));
    if (n && n->shown) ::SendMessage(window_, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(n->treeItem));
}

// Takes client coordinates of the tree. Any node of a branch stands for its buffer; 255 means no
// node was hit.
WORD InfoTree::itemFromPoint(int x, int y) const {
    TVHITTESTINFO hit{};
    hit.pt = {x, y};
    const Node* n = node(nodeOf(reinterpret_cast<HTREEITEM>(::SendMessage(window_, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)))));
    return n ? n->item : 255;
}

LRESULT CALLBACK InfoTree::proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* tree = static_cast<InfoTree*>(subclassedObject(window, kInfoTreeProp));
    // Messages that come while no object is attached get the default handling.
    return tree ? tree->windowProc(message, wParam, lParam) : ::DefWindowProc(window, message, wParam, lParam);
}

// A leaf's action: its group shown again, the leaf alone, or the warning
// that the property cannot be changed.
void InfoTree::onDoubleClick(int x, int y) {
    TVHITTESTINFO hit{};
    hit.pt = {x, y};
    const int index = nodeOf(reinterpret_cast<HTREEITEM>(::SendMessage(window_, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit))));
    const Node* n = node(index);
    // Nodes with children have no action of their own; the tree view opens and closes them.
    if (!n || n->firstChild >= 0) return;
    const int action = infoNodeAction(n->item, n->id);
    // Actions above 1 refresh the parent and all its children, action 1 the leaf alone, and any
    // other value brings the warning.
    if (action > 1 && n->parent >= 0) {
        refreshNode(n->parent);
        refreshSubtree(nodes_[static_cast<size_t>(n->parent)].firstChild);
    } else if (action == 1) {
        refreshNode(index);
    } else {
        showManagerWarning(window_, 600, MB_ICONEXCLAMATION);
    }
}

LRESULT InfoTree::onDragOver(WPARAM state, LPARAM lParam) {
    if (!checkDragSource(window_, state, lParam)) return stockCursorResult(UTL_STOCK_NODROP);
    // The source is acceptable here: leaving and moving over answer with the drop cursor, the
    // other states with 0.
    return state == DRAG_FEEDBACK_LEAVE || state == DRAG_FEEDBACK_OVER ? stockCursorResult(UTL_STOCK_DROP) : 0;
}

LRESULT InfoTree::onDragDrop(HWND source, const tagDRAGSTATE& at) {
    // Off the nodes the target is 255, which dropOnItem() takes as none. The moved item is not
    // asked for, hence the null.
    return dropOnItem(window_, source, itemFromPoint(at.x, at.y), nullptr);
}

LRESULT InfoTree::onDragEnd(HWND took) {
    // A null `took` means that no window accepted the drop, so nothing is reported.
    if (dragItem_ != 255 && page_ && took) page_->reportDrop(dragGetID(took), dragItem_, false);
    return dragItem_;
}

LRESULT InfoTree::windowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_LBUTTONDBLCLK:
        onDoubleClick(static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam)));
        // Goes on to the tree view's own procedure, so a double-click still opens and closes
        // branches.
        break;
    // The item of the pressed node is dragged (the first buffer off the nodes).
    case WM_DRAGBEGIN: {
        const auto* at = reinterpret_cast<const tagDRAGSTATE*>(lParam);
        const WORD under = at ? itemFromPoint(at->x, at->y) : 255;
        dragItem_ = under == 255 ? 1 : under;
        return 1;
    }
    case WM_DRAGFEEDBACK: return onDragOver(wParam, lParam);
    case WM_DRAGDROP: {
        const HWND source = reinterpret_cast<HWND>(wParam);
        const LRESULT result = onDragDrop(source, *reinterpret_cast<const tagDRAGSTATE*>(lParam));
        // Told only after the drop has been carried out, since loading may still need the source's
        // objects.
        tellSourceDropDone(source, window_);
        return result;
    }
    case WM_DRAGEND: return onDragEnd(reinterpret_cast<HWND>(wParam));
    // One object only: the dragged buffer.
    case WM_DRAGREQUEST: {
        auto* item = reinterpret_cast<tagDRAGITEM*>(lParam);
        // Only the first question, with both numbers 0, gets an object. The 0 given to the next
        // one ends the source's list.
        if (!item || item->dwItem != 0 || item->dwIndex != 0 || dragItem_ == 255) return 0;
        item->dwItem = dragItem_;
        return 1;
    }
    default: break;
    }
    return ::CallWindowProc(base_, window_, message, wParam, lParam);
}

}  // namespace zylgal
