// Element lists and the rectangle tool of pelGet, driven by mouse messages
// posted to the engine's own view before the tool starts: the rectangles'
// pixels as samples, their outlines in the overlay, and the take-back key.
#include <gtest/gtest.h>

#include "kpx/buffers.h"
#include "kpx/mouse.h"
#include "kpx/overlays.h"
#include "kpx/views.h"
#include "orvtest/engine_view.h"
#include "orvtest/message_boxes.h"
#include "zylbase/element_lists.h"

#include <vector>

namespace {

class ElementLists : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A 64 × 48 RGB image: red = x, green = y, blue = 7.
        image = imgAlloc(64, 48, 3);
        ASSERT_NE(image, 0xFFFF);
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x)
                bmpWritePixel(image, x, y, DWORD(x) << 16 | DWORD(y) << 8 | 7u, 1);
        view = orvtest::showInEngineView(image);
        ASSERT_TRUE(view);
    }
    void TearDown() override
    {
        mouSetRectLimits(0, 0, 0, 0);
        viewSetImage(1, 0xFFFF);
        imgFree(image);
        orvtest::drainQueue();
    }
    void post(UINT message, int x, int y, WPARAM keys = 0) { PostMessage(view, message, keys, MAKELPARAM(x, y)); }
    // A rectangle dragged from one pixel to another and confirmed.
    HPEL drawRectangle(int x0, int y0, int x1, int y1)
    {
        post(WM_LBUTTONDOWN, x0, y0, MK_LBUTTON);
        post(WM_MOUSEMOVE, x1, y1, MK_LBUTTON);
        post(WM_LBUTTONUP, x1, y1);
        post(WM_RBUTTONDOWN, x1, y1);
        return pelGet(image, PEL_RECTANGLE, nullptr, 0);
    }

    WORD image = 0xFFFF;
    HWND view = nullptr;
};

TEST_F(ElementLists, RectanglesGiveTheirPixelsInOrder)
{
    HPELLIST list = pelCreateList();
    ASSERT_NE(list, nullptr);
    HPEL first = drawRectangle(5, 6, 7, 7);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(pelAddToList(list, first));
    pelDestroy(first);  // the list holds its own copy
    // Drawn from bottom-right to top-left at the image's corner.
    HPEL second = drawRectangle(63, 47, 62, 46);
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(pelAddToList(list, second));
    pelDestroy(second);
    EXPECT_EQ(pelGetListCount(list), 2);

    ASSERT_EQ(pelGetPixelFromList(list, image, nullptr, 0), 3 * 2 + 2 * 2);
    std::vector<DWORD> pixels(10);
    ASSERT_EQ(pelGetPixelFromList(list, image, pixels.data(), 10), 10);
    const std::vector<DWORD> expected = {0x050607, 0x060607, 0x070607, 0x050707, 0x060707, 0x070707,
                                         0x3E2E07, 0x3F2E07, 0x3E2F07, 0x3F2F07};
    EXPECT_EQ(pixels, expected);
    // A short buffer takes what fits.
    std::vector<DWORD> few(4, 0);
    EXPECT_EQ(pelGetPixelFromList(list, image, few.data(), 4), 4);
    EXPECT_EQ(few[3], 0x050707u);

    EXPECT_TRUE(pelRemoveLastFromList(list));
    EXPECT_EQ(pelGetPixelFromList(list, image, nullptr, 0), 6);
    EXPECT_TRUE(pelRemoveLastFromList(list));
    EXPECT_FALSE(pelRemoveLastFromList(list));
    EXPECT_EQ(pelGetPixelFromList(list, image, nullptr, 0), 0);
    pelDestroyList(list);
}

TEST_F(ElementLists, LimitsCancelAndTheKeyOfTheStop)
{
    ASSERT_TRUE(mouSetRectLimits(1, 1, 40, 40));
    HPEL big = drawRectangle(0, 0, 60, 45);
    ASSERT_NE(big, nullptr);
    HPELLIST list = pelCreateList();
    ASSERT_TRUE(pelAddToList(list, big));
    pelDestroy(big);
    EXPECT_EQ(pelGetPixelFromList(list, image, nullptr, 0), 40 * 40);
    pelDestroyList(list);

    // Stopped with the middle button and Ctrl held: no rectangle, and the
    // caller reads the key (a take-back); without Ctrl it has no such bit.
    post(WM_MBUTTONDOWN, 3, 3, MK_CONTROL);
    EXPECT_EQ(pelGet(image, PEL_RECTANGLE, nullptr, 0), nullptr);
    EXPECT_TRUE(mouGetCursorKey() & MK_CONTROL);
    post(WM_MBUTTONDOWN, 3, 3);
    EXPECT_EQ(pelGet(image, PEL_RECTANGLE, nullptr, 0), nullptr);
    EXPECT_FALSE(mouGetCursorKey() & MK_CONTROL);
}

TEST_F(ElementLists, DrawnInTheirColourIntoTheOverlay)
{
    HPELLIST list = pelCreateList();
    HPEL element = drawRectangle(10, 10, 14, 13);
    ASSERT_NE(element, nullptr);
    EXPECT_FALSE(pelSetPropWord(element, 12, 0x01));
    ASSERT_TRUE(pelSetPropWord(element, 12, PEL_PROP_COLOUR));  // blue
    ASSERT_TRUE(pelAddToList(list, element));
    pelDestroy(element);
    HOVRDC dc = ovrGetDC(image, 15, 0);
    ASSERT_NE(dc, nullptr);
    ASSERT_TRUE(pelDrawList(list, dc, 0, image));
    EXPECT_EQ(ovrGetRecordPos(dc), 1);
    EXPECT_EQ(ovrSetColor(dc, 9), 0x80000009u) << "the context's own colour stays";
    ASSERT_TRUE(ovrReleaseDC(dc));
    ASSERT_TRUE(ovlPlayToBmp(image));
    EXPECT_EQ(bmpReadPixel(image, 10, 10, 1), 0x0000FFu) << "the outline in blue";
    EXPECT_EQ(bmpReadPixel(image, 14, 13, 1), 0x0000FFu);
    EXPECT_EQ(bmpReadPixel(image, 12, 11, 1), 0x0C0B07u) << "the inside untouched";
    EXPECT_EQ(bmpReadPixel(image, 15, 13, 1), 0x0F0D07u) << "nothing beyond it";
    pelDestroyList(list);
}

TEST(ElementListsWithoutImages, NullsAreRefused)
{
    EXPECT_FALSE(pelAddToList(nullptr, nullptr));
    EXPECT_EQ(pelGetListCount(nullptr), 0);
    EXPECT_FALSE(pelRemoveLastFromList(nullptr));
    EXPECT_FALSE(pelDrawList(nullptr, nullptr, 0, 0));
    EXPECT_EQ(pelGetPixelFromList(nullptr, 0, nullptr, 0), -1);
    EXPECT_FALSE(pelSetPropWord(nullptr, 1, PEL_PROP_COLOUR));
    HPELLIST list = pelCreateList();
    EXPECT_FALSE(pelAddToList(list, nullptr));
    EXPECT_EQ(pelGetPixelFromList(list, 0xFFFF, nullptr, 0), -1);
    pelDestroyList(list);
    pelDestroyList(nullptr);
}

}  // namespace
