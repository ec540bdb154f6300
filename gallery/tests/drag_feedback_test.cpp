// Scrolling a list while a drag rests near its edge (a wait that sleeps on
// the message queue) and the outlines of a drag of several items.
#include <gtest/gtest.h>

#include <afx/gdi.h>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "drag_feedback.h"
#include "page_kinds.h"
#include "thumb_list.h"
#include "zylgal/requests.h"
#include "zylgal/tab_container.h"

namespace {

// Serves both as an item's title and as the callback's label tip, so the tests can compare against
// one text.
constexpr const char* kLongTitle = "A title of fifty characters that the label cuts..";

// The gallery tab's callback. It answers requests for the two tip texts and for a picture, and
// returns 0 without doing anything for the rest.
LRESULT CALLBACK plainPictures(HWND, UINT code, WPARAM wParam, LPARAM lParam) {
    if (code == WM_TBNOTIFY && (wParam == TBN_LABELTIP || wParam == TBN_PICTURETIP)) {
        auto* tip = reinterpret_cast<tagTBTIPTEXT*>(lParam);
        // dwSize is taken as the number of characters without the ending zero, hence the + 1 for
        // snprintf.
        std::snprintf(tip->pszText, tip->dwSize + 1, "%s", wParam == TBN_LABELTIP ? kLongTitle : "64 x 64 x 8");
        return 0;
    }
    if (code != WM_TBNOTIFY || wParam != TBN_MINIPIC) return 0;
    auto* r = reinterpret_cast<tagTBMINIPIC*>(lParam);
    // The bitmap object is handed over through pPicture and no pointer is kept here, so freeing it
    // is up to the receiver.
    auto* picture = new CBitmap;
    HDC screen = GetDC(nullptr);
    picture->Attach(CreateCompatibleBitmap(screen, static_cast<int>(r->dwWidth), static_cast<int>(r->dwHeight)));
    ReleaseDC(nullptr, screen);
    r->pPicture = picture;
    return 0;
}

// User and system time of the whole process, all threads included. Seconds and microseconds are
// joined: 1 s and 250000 us give 1250 ms.
double cpuMilliseconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec * 1000.0 + usage.ru_utime.tv_usec / 1000.0 + usage.ru_stime.tv_sec * 1000.0 +
           usage.ru_stime.tv_usec / 1000.0;
}

// Sets up one gallery tab in a plain host window, with its list cut to three rows and scrolled to
// item 4. From there it can move one line either way, so a test sees a scroll as firstVisible()
// becoming 3 or 5.
class DragFeedback : public ::testing::Test {
protected:
    void SetUp() override {
        zylgal::createContainer();
        host_ = CreateWindowEx(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 900, nullptr, nullptr, nullptr, nullptr);
        zylgal::setContainerWindow(host_);
        ASSERT_TRUE(tbAddTabItem(2, TBTYPE_IMAGE, 1, 31, 0, "Gallery", nullptr, nullptr, 10, &plainPictures));
        zylgal::selectTab(0);
        page_ = static_cast<zylgal::ImagePage*>(zylgal::pageAt(0)->page);
        list_ = page_->list();
        RECT outer, client;
        GetWindowRect(list_->window(), &outer);
        GetClientRect(list_->window(), &client);
        // The window height is three rows plus whatever the frame takes. With rows of 80, a window
        // of 300 and a client area of 296 it becomes 240 + 300 - 296 = 244.
        SetWindowPos(list_->window(), nullptr, 0, 0, outer.right - outer.left,
                     3 * list_->rowHeight() + (outer.bottom - outer.top) - client.bottom, SWP_NOMOVE | SWP_NOZORDER);
        SendMessage(list_->window(), WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 4), 0);
        ASSERT_EQ(list_->firstVisible(), 4);
        // Waiting messages can end the scroll's wait early, so each test starts with an emptied
        // queue.
        drain();
    }
    // Dispatches what waits (paints validate their windows).
    static void drain() {
        MSG m;
        while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
    }
    void TearDown() override {
        SetCursorPos(5000, 5000);  // away from the lists of other tests
        zylgal::destroyContainer();
        DestroyWindow(host_);
    }
    // Puts the pointer `dy` pixels below the list's client top.
    void pointerAt(int dy) {
        // The cursor is set in screen coordinates, so the client point is converted first. A
        // negative dy lies above the list.
        POINT p{40, dy};
        ClientToScreen(list_->window(), &p);
        SetCursorPos(p.x, p.y);
    }
    HWND host_ = nullptr;
    zylgal::ImagePage* page_ = nullptr;
    zylgal::ThumbList* list_ = nullptr;
};

}  // namespace

TEST_F(DragFeedback, RestingNearTheTopScrollsOneLineAfterTheWaitWithoutSpinning) {
    // Two pixels from the top is inside the edge zone of 5 pixels passed below.
    pointerAt(2);
    const auto start = std::chrono::steady_clock::now();
    const double cpu = cpuMilliseconds();
    int change = 0;
    // The call blocks for the 400 ms and then scrolls; true means that it scrolled. The step is
    // reported through the pointer, -1 for one line up.
    EXPECT_TRUE(zylgal::autoScrollWhileDragging(list_->window(), 5, 400, &change, true));
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    EXPECT_EQ(change, -1);
    EXPECT_EQ(list_->firstVisible(), 3);
    EXPECT_GE(waited.count(), 400);
    // A wait that spun would take about as much processor time as it waited.
    EXPECT_LT(cpuMilliseconds() - cpu, 200.0) << "the wait sleeps on the queue";
}

TEST_F(DragFeedback, NearTheBottomScrollsDownAndTheMiddleNotAtAll) {
    RECT client;
    GetClientRect(list_->window(), &client);
    pointerAt(client.bottom - 3);
    // The pointer for the step may be null. The line scrolled, from 4 to 5, is then seen in the
    // list alone.
    EXPECT_TRUE(zylgal::autoScrollWhileDragging(list_->window(), 5, 20, nullptr, false));
    EXPECT_EQ(list_->firstVisible(), 5);
    pointerAt(client.bottom / 2);
    const auto start = std::chrono::steady_clock::now();
    // A wait would last the whole time given; a busy machine takes far less.
    EXPECT_FALSE(zylgal::autoScrollWhileDragging(list_->window(), 5, 5000, nullptr, false));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(5000)) << "no wait at all";
}

TEST_F(DragFeedback, AKeyOrADragMessageEndsTheWait) {
    for (UINT message : {UINT(WM_KEYDOWN), UINT(WM_LBUTTONUP), UINT(0x601)}) {
        pointerAt(2);
        const auto start = std::chrono::steady_clock::now();
        // The message is posted before the call, so it already waits in the queue when the wait
        // begins. The call must then return false, well before its 5 seconds, and leave the list
        // where it was.
        PostMessage(list_->window(), message, 0, 0);
        EXPECT_FALSE(zylgal::autoScrollWhileDragging(list_->window(), 5, 5000, nullptr, false)) << message;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(5000)) << message;
        EXPECT_EQ(list_->firstVisible(), 4);
        // Clears the queue so that the next round meets only its own message.
        drain();
    }
}

TEST_F(DragFeedback, AtTheTopOfTheRangeOrOutsideTheListNothingScrolls) {
    // Three pixels above the list is nearer to the edge than 5, yet it does not count: the pointer
    // must be inside the list.
    pointerAt(-3);
    EXPECT_FALSE(zylgal::autoScrollWhileDragging(list_->window(), 5, 20, nullptr, false)) << "above the list";
    // Now the pointer is in the zone, but the list already stands at its first line and has
    // nothing to scroll to.
    SendMessage(list_->window(), WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 0), 0);
    pointerAt(2);
    EXPECT_FALSE(zylgal::autoScrollWhileDragging(list_->window(), 5, 20, nullptr, false));
}

TEST_F(DragFeedback, TheVisiblePagesListScrollsThroughTheRequest) {
    pointerAt(1);
    // The request takes no window: it finds the visible page's list and the pointer by itself.
    EXPECT_TRUE(tbDragDropScroll());
    EXPECT_EQ(list_->firstVisible(), 3);
    // TearDown destroys the container once more, so a second call without a container has to be
    // harmless.
    zylgal::destroyContainer();
    EXPECT_FALSE(tbDragDropScroll()) << "without manager";
}

namespace {

// Samples every second pixel in both directions, row by row, which is a quarter of the area: 100 x
// 60 pixels give 50 x 30 = 1500 values. Two results can be compared directly if they come from the
// same rectangle.
std::vector<COLORREF> pixelsOf(HWND window, const RECT& r) {
    std::vector<COLORREF> pixels;
    HDC dc = GetDC(window);
    for (int y = r.top; y < r.bottom; y += 2)
        for (int x = r.left; x < r.right; x += 2) pixels.push_back(GetPixel(dc, x, y));
    ReleaseDC(window, dc);
    return pixels;
}

}  // namespace

TEST_F(DragFeedback, OutlinesDrawnTwiceLeaveTheScreenAsBefore) {
    UpdateWindow(list_->window());
    // Two items are selected because a single one draws no outlines, as the end of this test
    // checks.
    for (WORD item : {5, 6}) tbSetList(TBTYPE_IMAGE, item, TBPROP_SELECTION, 1, 0);
    // Paints the new selection now. Left pending, it could change the pixels between the two
    // samples and be taken for an outline.
    UpdateWindow(list_->window());
    RECT client;
    GetClientRect(list_->window(), &client);
    const std::vector<COLORREF> before = pixelsOf(list_->window(), client);
    const zylgal::OutlineGeometry geometry{50, 20, 5, list_->firstVisible(), list_->cellWidth(), list_->rowHeight(),
                                           client.right - list_->cellWidth(), 36};
    const POINT pointer{58, 30};
    zylgal::drawDragOutlines(list_->window(), page_->table(), 3, &pointer, geometry, false);
    EXPECT_TRUE(zylgal::dragOutlinesDrawn());
    EXPECT_NE(pixelsOf(list_->window(), client), before) << "outlines on the screen";
    // Without a pointer and with the last argument true, the call takes the outlines away again,
    // and the samples must match the first ones exactly.
    zylgal::drawDragOutlines(list_->window(), page_->table(), 3, nullptr, geometry, true);
    EXPECT_FALSE(zylgal::dragOutlinesDrawn());
    EXPECT_EQ(pixelsOf(list_->window(), client), before);
    tbSetList(TBTYPE_IMAGE, 6, TBPROP_SELECTION, 0, 0);
    zylgal::drawDragOutlines(list_->window(), page_->table(), 3, &pointer, geometry, false);
    EXPECT_FALSE(zylgal::dragOutlinesDrawn()) << "one selected item draws none";
}

TEST_F(DragFeedback, ToolTipsOverThePictureAndTheShortenedLabel) {
    tbSetList(TBTYPE_IMAGE, 5, TBPROP_TITLE, reinterpret_cast<DWORD_PTR>(kLongTitle), 0);
    ASSERT_TRUE(list_->roleColumn());
    // cellRect counts rows from the first visible item: with item 4 on top, row 1 is item 5, the
    // one given the title above.
    const RECT cell = list_->cellRect(1);
    EXPECT_EQ(list_->tipTextAt(cell.left + 20, cell.top + 20), "64 x 64 x 8") << "over the picture";
    // The middle of the label line, which ends 3 pixels above the cell's bottom. With a bottom of
    // 100 and a line height of 16 that is 100 - 3 - 8 = 89.
    const int labelY = cell.bottom - 3 - list_->lineHeight() / 2;
    EXPECT_EQ(list_->tipTextAt(cell.left + 20, labelY), kLongTitle) << "the label shows less than the title";
    EXPECT_EQ(list_->tipTextAt(10, cell.top + 20), "") << "the role column has no tip";
    tbSetList(TBTYPE_IMAGE, 5, TBPROP_TITLE, reinterpret_cast<DWORD_PTR>("Short"), 0);
    // The callback answers with its fixed text whatever the item is called, so the tip stays the
    // same under the short title.
    EXPECT_EQ(list_->tipTextAt(cell.left + 20, labelY), kLongTitle);
}
