// The information page's tree: one branch of 19 nodes per buffer, the texts
// of its nodes, refreshes, double clicks and drops.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "info_tree.h"
#include "item_info.h"
#include "kpx/buffers.h"
#include "kpx/types.h"
#include "page_kinds.h"
#include "zylbase/image_buffers.h"
#include "zylbase/image_properties.h"
#include "zylgal/requests.h"
#include "zylgal/tab_container.h"
#include "zylutil/drag_service.h"
#include "zylutil/messages.h"

namespace {

// The tab callback is a plain function without a pointer to the fixture, so what it receives goes
// into this global list, which SetUp empties. Notices that a tab became visible are left out,
// because they would upset the exact counts the tests expect.
std::vector<std::pair<WPARAM, LPARAM>> g_infoNotes;
LRESULT CALLBACK recordingInfoTab(HWND, UINT code, WPARAM wParam, LPARAM lParam) {
    if (code == WM_TBNOTIFY && wParam != TBN_TABVISIBLE) g_infoNotes.emplace_back(wParam, lParam);
    return 0;
}

std::vector<std::pair<WPARAM, LPARAM>> g_registered;
// Stands in as the procedure of a window given to tbRegister. It records the notifications and
// still passes every message on, so the window keeps its default behaviour.
LRESULT CALLBACK registeredProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_TBNOTIFY) g_registered.emplace_back(wp, lp);
    return DefWindowProc(w, m, wp, lp);
}

// Gives each test a container in a real window with one information tab of four items, where item
// 3 is a 64 x 32 grey image titled "cells". The tree is driven by messages sent directly to its
// window; since SendMessage returns after the handling is done, results can be checked at once.
class InfoPageTree : public ::testing::Test {
protected:
    void SetUp() override {
        zylgal::createContainer();
        host_ = CreateWindowEx(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 900, nullptr, nullptr, nullptr, nullptr);
        zylgal::setContainerWindow(host_);
        // The tree shows the buffers as they are when it is made.
        ASSERT_TRUE(bmpCreate(3, 64, 32, 8, KPX_TYPE_MONO));
        // Property 1 is the title shown in nodes 0 and 200. Property 2 is the number that follows
        // the title in brackets; 0 shows no brackets.
        imgSetPropStr(3, 1, "cells");
        imgSetPropWord(3, 2, 0);
        ASSERT_TRUE(tbAddTabItem(3, TBTYPE_IMAGE, 2, 31, 0, "Graphs", nullptr, nullptr, 4, &recordingInfoTab));
        zylgal::selectTab(0);
        page_ = static_cast<zylgal::InfoPage*>(zylgal::pageAt(0)->page);
        tree_ = page_->tree();
        ASSERT_NE(tree_, nullptr);
        // Whatever building and selecting the tab reported is dropped, so a test sees the notes of
        // its own steps.
        g_infoNotes.clear();
    }
    // The container goes before the window that hosts it. The buffers are global and would
    // otherwise carry their images and titles into the next test.
    void TearDown() override {
        zylgal::destroyContainer();
        DestroyWindow(host_);
        for (WORD b = 1; b <= 4; ++b) imgFree(b);  // properties too
    }
    std::string text(WORD item, DWORD id) const { return tree_->nodeText(tree_->findNode(item, id)); }
    // The client point of a node's label.
    POINT nodePoint(WORD item, DWORD id) const {
        const zylgal::InfoTree::Node* n = tree_->node(tree_->findNode(item, id));
        // The tree control gives a rectangle just for an item that can be seen. This message opens
        // closed parents and scrolls, so it has to come before the rectangle is asked for.
        SendMessage(tree_->window(), TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(n->treeItem));
        // TVM_GETITEMRECT takes its input and output in the same place: the item's handle is
        // written over the start of the rectangle, which the reply then replaces. TRUE limits the
        // reply to the label, and three pixels from its left edge is a point on the text.
        RECT r{};
        *reinterpret_cast<HTREEITEM*>(&r) = n->treeItem;
        SendMessage(tree_->window(), TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&r));
        return {r.left + 3, (r.top + r.bottom) / 2};
    }
    HWND host_ = nullptr;
    zylgal::InfoPage* page_ = nullptr;
    zylgal::InfoTree* tree_ = nullptr;
};

}  // namespace

TEST_F(InfoPageTree, NineteenNodesPerBufferInGroups) {
    EXPECT_EQ(tree_->nodeCount(), 4 * 19);
    EXPECT_EQ(GetDlgCtrlID(tree_->window()), 4711);
    const zylgal::InfoTree::Node* top = tree_->node(tree_->findNode(3, 0));
    ASSERT_NE(top, nullptr);
    std::vector<DWORD> groups;
    // Nodes refer to each other by index: firstChild enters a group, next walks along it and a
    // negative index ends the walk. Comparing whole vectors checks the order too.
    for (int g = top->firstChild; g >= 0; g = tree_->node(g)->next) groups.push_back(tree_->node(g)->id);
    EXPECT_EQ(groups, (std::vector<DWORD>{100, 101, 102}));
    std::vector<DWORD> calibration;
    for (int p = tree_->node(tree_->findNode(3, 101))->firstChild; p >= 0; p = tree_->node(p)->next)
        calibration.push_back(tree_->node(p)->id);
    EXPECT_EQ(calibration, (std::vector<DWORD>{300, 301, 302, 303, 304, 305}));
}

TEST_F(InfoPageTree, NodeTexts) {
    struct Case {
        DWORD id;
        const char* text;
    } cases[] = {{0, " 3. cells"},    {100, "Format"},      {101, "Calibration"}, {102, "Acquisition"},
                 {200, "cells"},      {201, "Width: 64"},   {202, "Height: 32"},  {203, "Bit depth: 8"},
                 {204, "Image Type: Grey"}, {302, "x-axis: 1.000000"}, {305, "Magnification: 1.000000"}};
    for (const Case& c : cases) EXPECT_EQ(text(3, c.id), c.text) << c.id;
    // The number is changed without a refresh and still appears below, because infoNodeText reads
    // the buffer's present properties, while the tree keeps the texts it was given.
    imgSetPropWord(3, 2, 12);
    char buffer[80];
    zylgal::infoNodeText(3, 0, buffer, sizeof(buffer));
    EXPECT_STREQ(buffer, " 3. cells [12]");
    // The size includes the terminating zero: 5 bytes hold the four characters " 3. ", and the
    // number of characters written is returned.
    EXPECT_EQ(zylgal::infoNodeText(3, 0, buffer, 5), 4) << "cut to the caller's buffer";
    EXPECT_STREQ(buffer, " 3. ");
    EXPECT_EQ(zylgal::infoNodeImage(3, 204), 5) << "the grey type's image";
    EXPECT_EQ(zylgal::infoNodeImage(3, 999), -1);
}

TEST_F(InfoPageTree, ARefreshRequestShowsTheBufferAgain) {
    imgSetPropStr(3, 1, "nuclei");
    EXPECT_EQ(text(3, 200), "cells") << "not before the request";
    tbSetList(TBTYPE_IMAGE, 3, TBPROP_REFRESH, 0, 0);
    EXPECT_EQ(text(3, 200), "nuclei");
    EXPECT_EQ(text(3, 0), " 3. nuclei");
    // The array is filled beforehand so that any write by the call would show.
    char copy[40] = "unchanged";
    EXPECT_EQ(tbGetList(TBTYPE_IMAGE, 3, TBPROP_TITLE, reinterpret_cast<DWORD_PTR>(copy)), 0);
    EXPECT_STREQ(copy, "unchanged") << "opcode 2 copies nothing";
}

TEST_F(InfoPageTree, SettingTheCurrentItemSelectsItsNode) {
    tbSetItem(TBTYPE_IMAGE, TBROLE_CURRENT, 3);
    const HTREEITEM selected =
        reinterpret_cast<HTREEITEM>(SendMessage(tree_->window(), TVM_GETNEXTITEM, TVGN_CARET, 0));
    EXPECT_EQ(selected, tree_->node(tree_->findNode(3, 0))->treeItem);
    EXPECT_EQ(tbGetItem(TBTYPE_IMAGE, TBROLE_CURRENT), 3);
}

TEST_F(InfoPageTree, DoubleClicks) {
    HWND registered = CreateWindowEx(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    SetWindowLongPtr(registered, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&registeredProc));
    tbRegister(0, registered);
    // Emptied after registering, so that the group's double click is checked against an empty list
    // and the next one against exactly one entry.
    g_registered.clear();
    POINT group = nodePoint(3, 101);
    SendMessage(tree_->window(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(group.x, group.y));
    EXPECT_TRUE(g_registered.empty()) << "a group runs no action";
    POINT magnification = nodePoint(3, 305);
    SendMessage(tree_->window(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(magnification.x, magnification.y));
    ASSERT_EQ(g_registered.size(), 1u);
    // The item is in the high word and the node in the low word: item 3 and node 305 make 196913.
    EXPECT_EQ(g_registered[0], std::make_pair(WPARAM(TBN_ITEM), LPARAM((3 << 16) | 305)));
    // The registration is withdrawn while the window still exists, so no notification goes to a
    // destroyed handle.
    tbRegister(0, nullptr);
    DestroyWindow(registered);
    EXPECT_EQ(zylgal::infoNodeAction(3, 302), 4);
    EXPECT_EQ(zylgal::infoNodeAction(3, 201), -1) << "read only";
}

TEST_F(InfoPageTree, TheReadOnlyWarningOnlyWhileWarningsAreOn) {
    utlEnableWarnings(FALSE);
    EXPECT_EQ(zylgal::showManagerWarning(nullptr, 600, MB_ICONEXCLAMATION), 1);
    // The switch is global and outlives the test, so it is turned on again.
    utlEnableWarnings(TRUE);
}

TEST_F(InfoPageTree, DropsOfManagerItems) {
    // A manager list dragging item 3.
    HWND source = CreateWindowEx(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    // Static because the procedure below has to convert to a plain function pointer: its lambda
    // can capture nothing, but it can reach a static variable.
    static WORD dragged = 3;
    SetWindowLongPtr(source, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(+[](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
                         if (m == WM_DRAGREQUEST) {
                             auto* item = reinterpret_cast<tagDRAGITEM*>(lp);
                             // A reader asks for index 0, 1 and so on until it gets 0; this source
                             // offers one object, so every later index ends the reading.
                             if (item->dwIndex) return 0;
                             item->dwItem = dragged;
                             return 1;
                         }
                         return DefWindowProc(w, m, wp, lp);
                     }));
    ASSERT_TRUE(dragRegister(source, 6200, 16, nullptr, 0, nullptr));
    POINT same = nodePoint(3, 0);
    tagDRAGSTATE at{sizeof(tagDRAGSTATE), same.x, same.y, source, tree_->window()};
    EXPECT_EQ(SendMessage(tree_->window(), WM_DRAGDROP, reinterpret_cast<WPARAM>(source), reinterpret_cast<LPARAM>(&at)), 0);
    EXPECT_TRUE(g_infoNotes.empty()) << "onto its own node nothing changes";
    POINT other = nodePoint(2, 0);
    at.x = other.x, at.y = other.y;
    SendMessage(tree_->window(), WM_DRAGDROP, reinterpret_cast<WPARAM>(source), reinterpret_cast<LPARAM>(&at));
    ASSERT_EQ(g_infoNotes.size(), 1u);
    // The high word holds two items, the one dropped on in its high byte and the dragged one in
    // its low byte: 2 and 3 make 515. With 5 in the low word the whole value is 33751045.
    EXPECT_EQ(g_infoNotes[0], std::make_pair(WPARAM(TBN_ITEM), LPARAM((((2 << 8) | 3) << 16) | 5)));
    dragUnregister(source);
    DestroyWindow(source);
}

TEST_F(InfoPageTree, AsASourceItAnswersOneObject) {
    POINT node = nodePoint(3, 0);
    tagDRAGSTATE at{sizeof(tagDRAGSTATE), node.x, node.y, nullptr, nullptr};
    // The drag starts at a point on node 3. The request that follows carries no point, just an
    // index, and must still answer with item 3.
    EXPECT_EQ(SendMessage(tree_->window(), WM_DRAGBEGIN, 0, reinterpret_cast<LPARAM>(&at)), 1);
    tagDRAGITEM item{};
    EXPECT_EQ(SendMessage(tree_->window(), WM_DRAGREQUEST, 0, reinterpret_cast<LPARAM>(&item)), 1);
    EXPECT_EQ(item.dwItem, 3u);
    item = {};
    item.dwIndex = 1;
    EXPECT_EQ(SendMessage(tree_->window(), WM_DRAGREQUEST, 0, reinterpret_cast<LPARAM>(&item)), 0)
        << "a reader asking index after index stops";
    HWND icon = CreateWindowEx(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(dragRegister(icon, 40, 128, nullptr, 0, nullptr));
    EXPECT_EQ(SendMessage(tree_->window(), WM_DRAGEND, reinterpret_cast<WPARAM>(icon), 0), 3);
    ASSERT_FALSE(g_infoNotes.empty());
    // The last note is compared, so earlier ones may exist. Here the high word is the dragged item
    // alone: 3 and 5 make 196613.
    EXPECT_EQ(g_infoNotes.back(), std::make_pair(WPARAM(1001), LPARAM((3 << 16) | 5)));
    dragUnregister(icon);
    DestroyWindow(icon);
}

TEST_F(InfoPageTree, NodesShowImagesOfTheTreesImageList) {
    HIMAGELIST images = tree_->images();
    ASSERT_NE(images, nullptr);
    EXPECT_EQ(ImageList_GetImageCount(images), 28);
    EXPECT_EQ(reinterpret_cast<HIMAGELIST>(SendMessage(tree_->window(), TVM_GETIMAGELIST, TVSIL_NORMAL, 0)), images);
    // Every image draws something and leaves its masked pixels alone.
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 16, 16);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    const RECT all{0, 0, 16, 16};
    HBRUSH green = CreateSolidBrush(RGB(0, 160, 0));
    for (int i = 0; i < 28; ++i) {
        // Painting the square green again removes the previous image, so `drawn` counts the pixels
        // of this one. It must lie between 9 and 255 of the 256.
        FillRect(dc, &all, green);
        ImageList_Draw(images, i, dc, 0, 0, ILD_TRANSPARENT);
        int drawn = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) drawn += GetPixel(dc, x, y) != RGB(0, 160, 0);
        EXPECT_GT(drawn, 8) << "image " << i;
        EXPECT_LT(drawn, 256) << "image " << i << " has transparent pixels";
    }
    DeleteObject(green);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}
