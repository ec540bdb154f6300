#pragma once
// The information page's tree: one branch per image buffer with the groups
// format, calibration and acquisition and their properties, kept in a node
// store sized for the buffers; refreshed in place when a buffer changes,
// and a drag source and target like the manager's lists.
#include <windows.h>

#include <string>
#include <vector>

struct tagDRAGSTATE;
struct tagDRAGITEM;

namespace zylgal {

class GalleryPage;

class InfoTree {
public:
    explicit InfoTree(GalleryPage* page);
    ~InfoTree();
    InfoTree(const InfoTree&) = delete;
    InfoTree& operator=(const InfoTree&) = delete;

    // Creates the tree control (control id 4711) and fills it.
    HWND create(HWND parent, const RECT& rect);
    HWND window() const { return window_; }
    HIMAGELIST images() const { return images_; }

    struct Node {
        DWORD id = 0;  // 0 the buffer, else a group or property id
        WORD item = 0;
        bool shown = false;
        HTREEITEM treeItem = nullptr;
        int parent = -1, previous = -1, next = -1, firstChild = -1;
    };
    // The node of an item's id; -1 none.
    int findNode(WORD item, DWORD id) const;
    const Node* node(int index) const;
    int nodeCount() const { return static_cast<int>(nodes_.size()); }
    // Asks the node's text and image again.
    void refreshNode(int index);
    // Every node of a sibling chain and, recursively, its children.
    void refreshSubtree(int first);
    // The buffer's node and its groups with their properties.
    void refreshItem(WORD item);
    // Selects the buffer's node.
    void selectItem(WORD item);
    // The item of the node at a client point; 255 none.
    WORD itemFromPoint(int x, int y) const;
    // The node of a tree item; -1 none.
    int nodeOf(HTREEITEM item) const;
    // The text the node shows.
    std::string nodeText(int index) const;

private:
    static LRESULT CALLBACK proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT windowProc(UINT message, WPARAM wParam, LPARAM lParam);
    int insert(WORD item, int parent, int previous, DWORD id, bool show);
    void fill();
    void onDoubleClick(int x, int y);
    LRESULT onDragOver(WPARAM state, LPARAM lParam);
    LRESULT onDragDrop(HWND source, const tagDRAGSTATE& at);
    LRESULT onDragEnd(HWND took);

    GalleryPage* page_;
    HWND window_ = nullptr;
    WNDPROC base_ = nullptr;
    HIMAGELIST images_ = nullptr;  // the nodes' 28 images, owned
    std::vector<Node> nodes_;
    size_t capacity_ = 0;
    WORD dragItem_ = 255;
};

}  // namespace zylgal
