#pragma once
// The list page's list: an owner-drawn list box with one row per item
// (number badge, type icon, title, second text and marks), which applies
// the selection rule to clicks and keys and takes part in the drag service
// as source and target, like the thumbnail list.
#include <windows.h>

#include <string>

#include "drag_feedback.h"
#include "list_tips.h"

struct tagDRAGSTATE;
struct tagDRAGITEM;

namespace zylgal {

class GalleryPage;

class BufferList {
public:
    explicit BufferList(GalleryPage* page);
    ~BufferList();
    BufferList(const BufferList&) = delete;
    BufferList& operator=(const BufferList&) = delete;

    // Creates the list box (control id 1765) with one "Unused" row per item.
    HWND create(HWND parent, const RECT& rect);
    HWND window() const { return window_; }
    static int rowHeight();

    // The parent's owner-draw message for a row.
    void drawItem(const DRAWITEMSTRUCT& item);
    // A notification of the list box (LBN_SELCHANGE, LBN_DBLCLK).
    void onNotify(WORD code);
    // Makes a 0-based row the list box's selection and current index.
    void selectRow(int index);
    // Asks the page to take the buffers' titles as the items' titles.
    void updateTitles();
    // The width a title may take.
    DWORD titleWidth() const;
    // The item (1-based) of the row at a client point; 255 none.
    WORD itemAt(int x, int y) const;
    // Scrolls item k into view.
    void scrollIntoView(int item);
    bool badgeColumn() const { return badgeColumn_; }
    bool iconColumn() const { return iconColumn_; }
    int currentIndex() const { return current_; }
    // The tool tip at a client point: the buffer's own title where the
    // list shows another; empty for none.
    std::string tipTextAt(int x, int y) const;

private:
    static LRESULT CALLBACK proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT windowProc(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT callBase(UINT message, WPARAM wParam, LPARAM lParam);
    int rowCount() const;
    int topIndex() const;
    int rowAt(int y) const;
    int textOffset() const;
    void onSize(int width);
    void onButtonUp(int x, int y);
    void onKeyDown(WPARAM key);
    void drawRow(HDC dc, const RECT& row, int index, bool listSelected);
    void setHoverRow(int row);
    OutlineGeometry outlineGeometry() const;
    LRESULT dragCursorAt(WPARAM state, const tagDRAGSTATE* at);
    LRESULT onDragBegin(const tagDRAGSTATE& at);
    LRESULT onDragOver(WPARAM state, LPARAM lParam);
    LRESULT onDragDrop(HWND source, const tagDRAGSTATE& at);
    LRESULT onDragEnd(HWND took);
    LRESULT onDragRequest(tagDRAGITEM& item);
    bool itemSelected(WORD item) const;

    GalleryPage* page_;
    HWND window_ = nullptr;
    WNDPROC base_ = nullptr;
    int current_ = 0;
    int dragIndex_ = -1;
    int dragStartIndex_ = -1;
    POINT dragStart_{};
    bool dragging_ = false, dragIdle_ = true;
    int hoverIndex_ = -1;
    bool buttonDown_ = false;
    bool badgeColumn_ = false, iconColumn_ = false;
    bool focus_ = false;
    ListTip tip_;
};

}  // namespace zylgal
