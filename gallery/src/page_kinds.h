/*
 * Declares one GalleryPage subclass per style, each holding a pointer to its own list or tree
 * control and overriding the base's virtual methods for it. Code with only a GalleryPage pointer
 * works on any style: applyShow in the base, for one, calls layout and so reaches the arrangement
 * of the actual page. The control classes are only forward-declared, so a user of this header
 * needs their definitions to call into them.
 */
#pragma once
// The three kinds of tab page: the list page (style 1), the gallery page
// (style 2) and the information page (style 3).
#include "page.h"

namespace zylgal {

// Runs the properties dialog of the visible page; TRUE on OK.
BOOL runVisiblePageProperties();

// A new page object of that style (1 to 3), not yet created as a window.
GalleryPage* makePage(WORD style, WORD type, WORD subtype, DWORD iconMask, int itemCount);

class InfoTree;

// Does not override setDragItem, so the base version applies and an item passed to it is ignored.
class InfoPage : public GalleryPage {
public:
    InfoPage(WORD type, WORD subtype, DWORD iconMask, int itemCount);
    ~InfoPage() override;
    int scrollZone() const override { return 5; }
    HWND listWindow() const override;
    WORD itemFromPoint(int x, int y) const override;
    InfoTree* tree() const { return tree_; }

protected:
    void onCreated() override;
    void layout(int cx, int cy) override;
    LRESULT windowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT onRequest(tagTBREQUEST& r) override;
    void selectCurrent(WORD item) override;
    void repaintItem(int index, bool invalidate, bool now) override;

private:
    InfoTree* tree_ = nullptr;
    WORD announced_ = 0;
};

}  // namespace zylgal

namespace zylgal {

class BufferList;

class BufferPage : public GalleryPage {
public:
    BufferPage(WORD type, WORD subtype, DWORD iconMask, int itemCount);
    ~BufferPage() override;
    HWND listWindow() const override;
    int scrollZone() const override;
    WORD itemFromPoint(int x, int y) const override;
    BufferList* list() const { return list_; }

protected:
    void onCreated() override;
    void layout(int cx, int cy) override;
    LRESULT windowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT onListRequest(tagTBLISTREQUEST& r) override;
    void selectCurrent(WORD item) override;
    void repaintItem(int index, bool invalidate, bool now) override;
    DWORD titleWidth(int index) const override;
    // The base version drops the item; storing it here makes dragItem() report it.
    void setDragItem(WORD item) override { setDrag(item); }

private:
    BufferList* list_ = nullptr;
};

class ThumbList;

class ImagePage : public GalleryPage {
public:
    ImagePage(WORD type, WORD subtype, DWORD iconMask, int itemCount);
    ~ImagePage() override;
    HWND listWindow() const override;
    int scrollZone() const override;
    WORD itemFromPoint(int x, int y) const override;
    ThumbList* list() const { return list_; }
    // Replaces the base dialog run because a gallery also has a thumbnail size, which in turn sets
    // the width of the bar.
    BOOL runProperties() override;

protected:
    void onCreated() override;
    void layout(int cx, int cy) override;
    LRESULT windowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT onRequest(tagTBREQUEST& r) override;
    void selectCurrent(WORD item) override;
    void repaintItem(int index, bool invalidate, bool now) override;
    DWORD titleWidth(int index) const override;
    void refreshList() override;
    void setDragItem(WORD item) override { setDrag(item); }

private:
    // Null at first, so runProperties tests it before it passes on a new thumbnail size.
    ThumbList* list_ = nullptr;
};

}  // namespace zylgal
