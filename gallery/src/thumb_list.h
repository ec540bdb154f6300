#pragma once
// The gallery page's list: one row per item with a framed small picture and
// the title under it, a role column on the left with the item number, the
// image type and the marks. Pictures are kept only for the visible rows, in
// slots; scrolling moves pictures between slots and asks only for the
// items that come into view.
#include <windows.h>

#include <string>
#include <vector>

#include "drag_feedback.h"
#include "list_tips.h"

class CBitmap;
class CPalette;
class CPalMsgHandler;
class CWnd;
struct tagDRAGSTATE;
struct tagDRAGITEM;

namespace zylgal {

class GalleryPage;

// Box sizes of the three thumbnail sizes (widths P and heights Q), read
// from the profile ("MiniXL", "MiniYL") each time a list is made.
struct ThumbSizes {
    int widths[3] = {104, 152, 200};
    int heights[3] = {78, 114, 150};
};
ThumbSizes& thumbSizes();
void readThumbSizes();

class ThumbList {
public:
    ThumbList(GalleryPage* page, int itemCount, int sizeIndex);
    ~ThumbList();
    ThumbList(const ThumbList&) = delete;
    ThumbList& operator=(const ThumbList&) = delete;

    HWND create(DWORD style, const RECT& rect, HWND parent, UINT id);
    HWND window() const { return window_; }
    static ThumbList* fromWindow(HWND window);

    int setCurrentItem(int item, bool redraw, bool force);
    bool ensureVisible(int item);
    int setThumbSize(int index);
    void reloadItemPicture(int item);
    void refreshPictures();
    // Realises `palette` in the background for the list; the pictures are
    // made again when colours changed, the active palette type is another
    // than theirs, or with `force`. The number of colours changed.
    int updatePalette(CPalette* palette, BOOL force);
    // The item (1-based) at a client point; 255 none.
    WORD itemAt(int x, int y) const;
    int currentItem() const { return current_; }
    int firstVisible() const { return first_; }
    int visibleRows() const { return rows_; }
    int rowHeight() const { return rowHeight_; }
    int cellWidth() const { return cellWidth_; }
    int cellHeight() const { return cellHeight_; }
    int boxWidth() const { return boxWidth_; }
    int boxHeight() const { return boxHeight_; }
    int lineHeight() const { return lineHeight_; }
    bool roleColumn() const { return roleColumn_; }
    // The picture a visible slot holds (null none), for tests and painting.
    CBitmap* slotPicture(int slot) const;
    WORD slotItem(int slot) const;
    // Geometry of row k (1-based) in client coordinates.
    RECT cellRect(int row) const;
    RECT pictureFrame(int row, int width, int height) const;
    // The tool tip at a client point: the picture's text over the picture,
    // the full label where the title is shortened; empty for none.
    std::string tipTextAt(int x, int y) const;

private:
    struct Slot {
        WORD item = 0;
        int width = 0, height = 0;
        CBitmap* picture = nullptr;
    };
    static LRESULT CALLBACK proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT windowProc(UINT message, WPARAM wParam, LPARAM lParam);
    void measure();
    void layout(int width, int height);
    void snapHeight(WINDOWPOS* pos) const;
    void emptySlot(Slot& slot);
    void loadSlot(int slot);
    void paintSlot(HDC dc, int slot);
    void paint();
    void scrollTo(int position);
    void onVScroll(int code, int position);
    void onKeyUp(WPARAM key);
    void onClick(int x, int y);
    void notifyVisibleRange() const;
    void setScrollBar();
    LRESULT onDragBegin(const tagDRAGSTATE& at);
    LRESULT onDragOver(WPARAM state, LPARAM lParam);
    LRESULT dragCursorAt(WPARAM state, const tagDRAGSTATE* at);
    void setHoverItem(WORD item);
    OutlineGeometry outlineGeometry() const;
    LRESULT onDragDrop(HWND source, const tagDRAGSTATE& at);
    LRESULT onDragEnd(HWND took);
    LRESULT onDragRequest(tagDRAGITEM& item);
    bool itemSelected(WORD item) const;

    GalleryPage* page_;
    HWND window_ = nullptr;
    int itemCount_;
    int sizeIndex_;
    int current_ = 1, first_ = 0, lastCurrent_ = 1;
    int rows_ = 0;
    bool roleColumn_ = true;
    bool focus_ = false;
    bool buttonDown_ = false;
    bool dragging_ = false, dragIdle_ = true;
    WORD dragItem_ = 255;
    WORD hoverItem_ = 255;
    POINT dragStart_{};
    WORD dragStartItem_ = 255;
    std::vector<Slot> slots_;
    int boxWidth_ = 104, boxHeight_ = 78, cellWidth_ = 114, cellHeight_ = 0, rowHeight_ = 0, lineHeight_ = 0;
    HFONT font_ = nullptr;
    DWORD paletteType_ = 0;
    CWnd* hooked_ = nullptr;
    CPalMsgHandler* paletteHandler_ = nullptr;
    ListTip tip_;
};

}  // namespace zylgal
