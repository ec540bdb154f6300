// The thumbnail list's slot cache (pictures only for visible rows, reused
// when scrolling) and the small pictures of image buffers, on their pixels.
#include <gtest/gtest.h>

#include <afx/gdi.h>
#include <afx/wnd.h>

#include <vector>

#include "kpx/buffers.h"
#include "kpx/types.h"
#include "page_kinds.h"
#include "thumb_list.h"
#include "zylgal/minipic.h"
#include "zylgal/requests.h"
#include "zylgal/tab_container.h"

namespace {

std::vector<WORD> g_asked;
// Notify callback of the test tab. It records the item number of each picture request, so g_asked
// shows what the list asked for and in which order. The new bitmap is handed over in pPicture and
// not kept here.
LRESULT CALLBACK countingPictures(HWND, UINT code, WPARAM wParam, LPARAM lParam) {
    if (code != WM_TBNOTIFY || wParam != TBN_MINIPIC) return 0;
    auto* r = reinterpret_cast<tagTBMINIPIC*>(lParam);
    g_asked.push_back(r->wItem);
    auto* picture = new CBitmap;
    HDC screen = GetDC(nullptr);
    // The bitmap is made from the screen's DC because a new memory DC would give a monochrome one.
    picture->Attach(CreateCompatibleBitmap(screen, static_cast<int>(r->dwWidth), static_cast<int>(r->dwHeight)));
    ReleaseDC(nullptr, screen);
    r->pPicture = picture;
    return 0;
}

class ThumbCache : public ::testing::Test {
protected:
    void open(int items) {
        zylgal::createContainer();
        host_ = CreateWindowEx(0, "STATIC", "", WS_POPUP, 0, 0, 300, 40, nullptr, nullptr, nullptr, nullptr);
        zylgal::setContainerWindow(host_);
        ASSERT_TRUE(tbAddTabItem(2, TBTYPE_IMAGE, 1, 31, 0, "Gallery", nullptr, nullptr, items, &countingPictures));
        zylgal::selectTab(0);
        page_ = static_cast<zylgal::ImagePage*>(zylgal::pageAt(0)->page);
        list_ = page_->list();
        // Cleared last, so that requests made while the tab was being set up do not count in the
        // tests.
        g_asked.clear();
    }
    void TearDown() override {
        zylgal::destroyContainer();
        DestroyWindow(host_);
    }
    // Makes the list's client area `height` pixels tall (as asked; the list snaps it).
    void setClientHeight(int height) {
        RECT outer, client;
        GetWindowRect(list_->window(), &outer);
        GetClientRect(list_->window(), &client);
        // SetWindowPos takes the outer height, so the height of the borders is added. With an
        // outer height of 60 and a client height of 56, asking for 90 sets 94.
        SetWindowPos(list_->window(), nullptr, 0, 0, outer.right - outer.left,
                     height + (outer.bottom - outer.top) - client.bottom, SWP_NOMOVE | SWP_NOZORDER);
    }
    int clientHeight() const {
        RECT client;
        GetClientRect(list_->window(), &client);
        return client.bottom;
    }
    HWND host_ = nullptr;
    zylgal::ImagePage* page_ = nullptr;
    zylgal::ThumbList* list_ = nullptr;
};

}  // namespace

// Follows the cache through scrolling and resizing. g_asked is never cleared on the way, so each
// expected list holds all earlier requests plus the new ones.
TEST_F(ThumbCache, AsksOnlyForRowsThatComeIntoView) {
    open(10);
    ASSERT_EQ(list_->visibleRows(), 0);
    const int r = list_->rowHeight();
    setClientHeight(3 * r);
    EXPECT_EQ(g_asked, (std::vector<WORD>{1, 2, 3})) << "three rows, three pictures";
    SendMessage(list_->window(), WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(g_asked, (std::vector<WORD>{1, 2, 3, 4})) << "one line down: one more picture";
    // Item 2 is now the first visible one and sits in slot 0; items 2 and 3 kept their pictures,
    // and only item 4 was new.
    EXPECT_EQ(list_->slotItem(0), 2);
    EXPECT_NE(list_->slotPicture(0), nullptr);
    // Four rows from item 2 show items 2 to 5, so item 5 is the only one without a picture.
    setClientHeight(4 * r);
    EXPECT_EQ(g_asked, (std::vector<WORD>{1, 2, 3, 4, 5})) << "a resize asks only for the added row";
    setClientHeight(3 * r + r / 2);
    EXPECT_EQ(clientHeight(), 3 * r) << "heights snap to whole rows";
    EXPECT_EQ(list_->visibleRows(), 3);
    // The high word of wParam carries the scroll position, here 0. Items 1 to 3 come into view,
    // and 2 and 3 still have their pictures, so the sixth request is for item 1.
    SendMessage(list_->window(), WM_VSCROLL, SB_THUMBPOSITION, 0);
    EXPECT_EQ(list_->firstVisible(), 0);
    EXPECT_EQ(g_asked.back(), 1) << "only item 1 came back into view";
    EXPECT_EQ(g_asked.size(), 6u);
}

TEST_F(ThumbCache, RowLimitHoldsForLongLists) {
    open(30);
    // Room for 40 rows and a list of 30 items both exceed 16, so neither the height nor the item
    // count can explain the expected result.
    setClientHeight(40 * list_->rowHeight());
    EXPECT_EQ(list_->visibleRows(), 16);
    EXPECT_EQ(g_asked.size(), 16u);
}

TEST_F(ThumbCache, GeometryOfTheRow) {
    open(10);
    setClientHeight(2 * list_->rowHeight());
    EXPECT_EQ(list_->cellWidth(), list_->boxWidth() + 10);
    EXPECT_EQ(list_->cellHeight(), list_->lineHeight() + list_->boxHeight() + 12);
    EXPECT_EQ(list_->rowHeight(), list_->cellHeight() + 6);
    const RECT cell = list_->cellRect(2);
    EXPECT_EQ(cell.left, list_->roleColumn() ? 36 : 4);
    // Rows are 6 pixels taller than cells, and 3 of these lie above the cell.
    EXPECT_EQ(cell.top, list_->rowHeight() + 3);
    const RECT frame = list_->pictureFrame(1, 104, 52);
    // A picture 52 high is centred in the box height of 78: 3 + 3 + 13 puts the frame's top at 19.
    // The frame is 4 pixels taller than the picture.
    EXPECT_EQ(frame.top, 3 + 3 + (78 - 52) / 2);
    EXPECT_EQ(frame.bottom - frame.top, 52 + 4);
    EXPECT_EQ(list_->itemAt(5, list_->rowHeight() + 5), 2);
    // This point lies in a third row while only two are visible, so the answer is 255 for no item,
    // although item 3 exists.
    EXPECT_EQ(list_->itemAt(5, 2 * list_->rowHeight() + 5), 255);
}

namespace {

// The colour of a picture's pixel.
COLORREF pixelOf(CBitmap* picture, int x, int y) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, static_cast<HBITMAP>(*picture));
    const COLORREF c = GetPixel(dc, x, y);
    // The bitmap must leave the DC before the DC is deleted, and it can be selected into only one
    // DC at a time, so each call restores the old object.
    SelectObject(dc, old);
    DeleteDC(dc);
    return c;
}

struct MiniPic : ::testing::Test {
    void TearDown() override {
        // Buffers are freed by number after each test, whether or not the test created them. 43 is
        // the number used for an empty buffer.
        for (WORD b : {WORD(41), WORD(42), WORD(43)}) bmpFree(b);
    }
};

}  // namespace

TEST_F(MiniPic, SizesAspectAndOrientation) {
    // 1024 x 512: the top half white, the bottom half black.
    ASSERT_TRUE(bmpCreate(41, 1024, 512, 8, KPX_TYPE_MONO));
    std::vector<BYTE> row(1024, 255);
    // Only rows 0 to 255 are written; the black lower half comes from what bmpCreate leaves in the
    // others.
    for (int y = 0; y < 256; ++y) bmpWriteRow(41, 0, y, 1024, row.data(), 0);
    ASSERT_TRUE(bmpCreate(42, 50, 50, 8, KPX_TYPE_MONO));
    const struct {
        WORD buffer;
        int w, h;
    } cases[] = {{41, 104, 52}, {42, 78, 78}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.buffer);
        // The box size goes in and the picture size comes out. For 1024 x 512 the width limits:
        // 512 * 104 / 1024 = 52. The 50 x 50 image is enlarged until the height of 78 limits it.
        int w = 104, h = 78;
        CBitmap* picture = utlCreateMiniPic(nullptr, c.buffer, &w, &h);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(h, c.h);
        BITMAP info{};
        picture->GetObject(sizeof(info), &info);
        EXPECT_EQ(info.bmWidth, c.w);
        EXPECT_EQ(info.bmHeight, c.h);
        if (c.buffer == 41) {
            EXPECT_EQ(pixelOf(picture, 50, 5), RGB(255, 255, 255)) << "the top stays on top";
            // The halves meet at row 26 of 52, so rows 5 and 46 lie well inside them, and a
            // picture turned upside down would fail both checks.
            EXPECT_EQ(pixelOf(picture, 50, 46), RGB(0, 0, 0));
        }
        // The caller owns the picture: first the GDI bitmap goes, then the object around it.
        picture->DeleteObject();
        delete picture;
    }
}

TEST_F(MiniPic, EmptyBufferIsHatchedAtBoxSize) {
    int w = 104, h = 78;
    CBitmap* picture = utlCreateMiniPic(nullptr, 43, &w, &h);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(w, 104);
    EXPECT_EQ(h, 78);
    int grey = 0, white = 0;
    // Every third column is enough: 35 samples in each of 78 rows make 2730. Only exact grey or
    // white is counted.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; x += 3) {
            const COLORREF c = pixelOf(picture, x, y);
            grey += c == RGB(0xC0, 0xC0, 0xC0);
            white += c == RGB(255, 255, 255);
        }
    EXPECT_GT(grey, 50) << "hatch lines";
    EXPECT_GT(white, grey) << "on a white ground";
    picture->DeleteObject();
    delete picture;
}
