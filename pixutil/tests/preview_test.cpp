// The preview window: its private messages, drawing without a bitmap, and
// the frame fitted to the bitmap.
#include <gtest/gtest.h>
#include <pixutil/windows.h>

#include "preview_window.h"
#include "windows_fixture.h"

namespace {

// Each test gets a fresh document whose view is kept for sending messages to. The base SetUp and
// attachRunning come first, as the document is opened in the running application; TearDown frees
// the bitmap before the base fixture closes down.
class Preview : public WindowsFixture {
protected:
    void SetUp() override
    {
        WindowsFixture::SetUp();
        attachRunning();
        auto* document = static_cast<CDocBmpx*>(pixutil::previewTemplate()->OpenDocumentFile(nullptr, TRUE));
        ASSERT_NE(document, nullptr);
        // The view pointer is read from the document only after AttachView has succeeded.
        ASSERT_TRUE(document->AttachView());
        view = document->m_view;
    }

    void TearDown() override
    {
        // The bitmap starts zeroed, so this call also runs for tests that never create one.
        kitFreeBitmap(&bitmap);
        WindowsFixture::TearDown();
    }

    CViewBmpx* view = nullptr;
    KITBITMAP bitmap{};
};

TEST_F(Preview, APaletteOfZeroLeavesTheViewWithout)
{
    LOGPALETTE grey{0x300, 1, {{128, 128, 128, 0}}};
    HPALETTE palette = ::CreatePalette(&grey);
    BOOL owned = FALSE;
    EXPECT_EQ(::SendMessage(view->m_hWnd, BMPX_PREVIEW_SETPALETTE, WPARAM(&owned), LPARAM(palette)), 1);
    EXPECT_EQ(view->PaintPalette(), palette);
    // Reset so that the TRUE checked below can only come from the second message.
    owned = FALSE;
    EXPECT_EQ(::SendMessage(view->m_hWnd, BMPX_PREVIEW_SETPALETTE, WPARAM(&owned), 0), 1);
    EXPECT_TRUE(owned);
    EXPECT_EQ(view->PaintPalette(), nullptr);
}

TEST_F(Preview, DrawingBeforeABitmapPaintsNothing)
{
    ::PatBlt(view->ClientDC(), 0, 0, 4, 4, WHITENESS);
    // The area was whitened just before, so a pixel that is still white shows that the redraw left
    // it alone although it answered 1.
    EXPECT_EQ(::SendMessage(view->m_hWnd, BMPX_PREVIEW_REDRAW, 0, 0), 1);
    EXPECT_EQ(::GetPixel(view->ClientDC(), 1, 1), RGB(255, 255, 255));
}

TEST_F(Preview, DrawingShowsTheBitmapThroughItsPalette)
{
    ASSERT_EQ(kitCreateBitmap(&bitmap, KIT_MEMORY_CONVENTIONAL, 4, 4, 0, KIT_ORDER_RGB, nullptr, KIT_TOP_LEFT),
              KIT_SUCCESS);
    const BYTE grey[4] = {90, 90, 90, 90};
    for (int row = 0; row < 4; ++row) kitPutBitmapRow(&bitmap, grey, row, 4);
    EXPECT_EQ(::SendMessage(view->m_hWnd, BMPX_PREVIEW_SETBITMAP, 0, LPARAM(&bitmap)), 1);
    EXPECT_EQ(bmpxDrawBitmapToWindow(view->m_hWnd, &bitmap), 1u);
    EXPECT_NE(view->PaintPalette(), nullptr);
    EXPECT_EQ(::GetPixel(view->ClientDC(), 0, 0), RGB(90, 90, 90));
}

TEST_F(Preview, AWindowWithoutDeviceContextIsNotDrawn)
{
    EXPECT_EQ(bmpxDrawBitmapToWindow(mainWindow()->m_hWnd, &bitmap), 0u);
    EXPECT_EQ(bmpxDrawBitmapToWindow(nullptr, &bitmap), 0u);
}

TEST_F(Preview, ALargeBitmapIsScaledIntoTheMdiClient)
{
    ASSERT_EQ(kitCreateBitmap(&bitmap, KIT_MEMORY_CONVENTIONAL, 2000, 1000, 0, KIT_ORDER_RGB, nullptr, KIT_TOP_LEFT),
              KIT_SUCCESS);
    const SIZE border = borderOf(view);
    // The border is added so that 600 x 500 remains for the picture itself. Width is the tighter
    // limit: 600 / 2000 = 0.3 gives a height of 300, while filling the height of 500 would need a
    // width of 1000.
    sizeMdiClient(600 + border.cx, 500 + border.cy);
    EXPECT_EQ(bmpxAdjustWindowSize(view, &bitmap), 1u);
    RECT shown{};
    view->GetClientRect(&shown);
    EXPECT_EQ(shown.right, 600);
    EXPECT_EQ(shown.bottom, 300);
}

}  // namespace
