// The row display window: 16-bit rows through the display range, the
// client line each row is painted on, and the frame fitted to the MDI
// client.
#include <gtest/gtest.h>
#include <pixutil/windows.h>

#include <vector>

#include "row_display_window.h"
#include "windows_fixture.h"

namespace {

// The expected bytes fit (value - low) * 255 / (high - low) with the fraction cut off: 500 of 0 to
// 1000 gives 127.5 and so 127, 999 gives 254.7 and so 254, and 4 is the first listed value to
// leave black with 1.02. Input outside the range is held at its ends, so 4000 shows as 255.
TEST(RowDisplayScale, SixteenBitValuesThroughTheDisplayRange)
{
    struct Case {
        WORD value;
        BYTE expected;
    };
    for (Case c : {Case{500, 127}, {0, 0}, {1000, 255}, {4000, 255}, {999, 254}, {1, 0}, {4, 1}})
        EXPECT_EQ(CViewDspl::ScaleValue(c.value, 0, 1000), c.expected) << c.value;
    // A value under the lower limit must end at 0; taken as unsigned, the difference 99 - 100
    // would wrap round to a bright value.
    EXPECT_EQ(CViewDspl::ScaleValue(99, 100, 200), 0);
}

// The arguments are row, number of rows and client height. The expected lines fit row * (height -
// 1) / (rows - 1), cut off, which puts the last row on the last line: 99 * 199 / 99 = 199.
TEST(RowDisplayScale, ClientLineOfARow)
{
    EXPECT_EQ(CViewDspl::ClientLine(99, 100, 200), 199);
    EXPECT_EQ(CViewDspl::ClientLine(99, 100, 50), 49);
    // When the client is lower than the image, neighbouring rows share a line: 97 * 49 / 99 =
    // 48.01 and 98 * 49 / 99 = 48.5 both end at 48.
    EXPECT_EQ(CViewDspl::ClientLine(97, 100, 50), 48);
    EXPECT_EQ(CViewDspl::ClientLine(98, 100, 50), 48);
    EXPECT_EQ(CViewDspl::ClientLine(0, 1, 50), 0);
}

class RowDisplay : public WindowsFixture {
protected:
    void SetUp() override
    {
        WindowsFixture::SetUp();
        attachRunning();
    }

    static CViewDspl* viewOf(void* document)
    {
        // The cast is unchecked, so only a non-null result of ldspCreateWindow may be passed here.
        auto* doc = static_cast<CDocument*>(document);
        POSITION pos = doc->GetFirstViewPosition();
        return static_cast<CViewDspl*>(doc->GetNextView(pos));
    }

    // Makes the frame's view `height` pixels high, as wide as the rows.
    static void setClientHeight(CViewDspl* view, int width, int height)
    {
        // The frame is what gets moved, but the size wanted is the view's. The difference between
        // the frame's outer size and the view's client size is therefore measured first and added
        // to both dimensions.
        CFrameWnd* frame = view->GetParentFrame();
        RECT outer{}, inner{};
        frame->GetWindowRect(&outer);
        view->GetClientRect(&inner);
        frame->MoveWindow(0, 0, width + (outer.right - outer.left) - inner.right,
                          height + (outer.bottom - outer.top) - inner.bottom, TRUE);
        // A failing ASSERT leaves only this helper, not the test that called it, and only the
        // height is checked.
        ASSERT_EQ(view->ClientHeight(), height);
    }

    // Reads the red channel alone, which is enough where the pixel is known to be grey.
    static BYTE greyAt(CViewDspl* view, int x, int y) { return GetRValue(::GetPixel(view->ClientDC(), x, y)); }
};

TEST_F(RowDisplay, ModeOnePaintsTheRowOnItsClientLine)
{
    // 100 rows are shown once enlarged to 200 lines and once shrunk to 50.
    for (int height : {200, 50}) {
        void* document = ldspCreateWindow(16, 100, 8, 256, nullptr, 0, 0, "rows");
        ASSERT_NE(document, nullptr);
        CViewDspl* view = viewOf(document);
        setClientHeight(view, 16, height);
        std::vector<BYTE> dark(16, 10), bright(16, 240);
        // Mode 0 fills the image with grey 10 without painting. After the client is blackened, a
        // repaint of the whole image would show as 10, while an untouched line stays 0.
        for (DWORD row = 0; row < 100; ++row) ldspWriteAndDisplayRow(document, row, dark.data(), 0);
        ::PatBlt(view->ClientDC(), 0, 0, 16, height, BLACKNESS);
        EXPECT_EQ(ldspWriteAndDisplayRow(document, 99, bright.data(), 1), 1u);
        EXPECT_EQ(greyAt(view, 5, height - 1), 240) << height;
        // The line above the painted one must still be black, even at height 200 where there are
        // two client lines for each row.
        EXPECT_EQ(greyAt(view, 5, height - 2), 0) << height;
        EXPECT_EQ(ldspCloseDocument(document), 1u);
    }
}

TEST_F(RowDisplay, ModeZeroChangesNoPixelUntilRepainted)
{
    void* document = ldspCreateWindow(8, 8, 8, 256, nullptr, 0, 0, nullptr);
    ASSERT_NE(document, nullptr);
    CViewDspl* view = viewOf(document);
    setClientHeight(view, 8, 8);
    ::PatBlt(view->ClientDC(), 0, 0, 8, 8, BLACKNESS);
    std::vector<BYTE> bright(8, 200);
    EXPECT_EQ(ldspWriteAndDisplayRow(document, 3, bright.data(), 0), 1u);
    EXPECT_EQ(greyAt(view, 2, 3), 0);
    // The same row written with mode 2 does reach the screen, so the black pixel before it was due
    // to the mode and not to the data.
    EXPECT_EQ(ldspWriteAndDisplayRow(document, 3, bright.data(), 2), 1u);
    EXPECT_EQ(greyAt(view, 2, 3), 200);
}

TEST_F(RowDisplay, SixteenBitRowsShowThroughTheRange)
{
    void* document = ldspCreateWindow(4, 4, 16, 256, nullptr, 0, 1000, nullptr);
    ASSERT_NE(document, nullptr);
    CViewDspl* view = viewOf(document);
    setClientHeight(view, 4, 4);
    // Lower end, middle, upper end and a value beyond the range of 0 to 1000 given at creation;
    // the last must show as 255 like the upper end.
    const WORD row[4] = {0, 500, 1000, 3000};
    EXPECT_EQ(ldspWriteAndDisplayRow(document, 2, row, 1), 1u);
    EXPECT_EQ(greyAt(view, 0, 2), 0);
    EXPECT_EQ(greyAt(view, 1, 2), 127);
    EXPECT_EQ(greyAt(view, 2, 2), 255);
    EXPECT_EQ(greyAt(view, 3, 2), 255);
}

// An 8-bit image of a kind without a grey or palette bitmap (a Fourier
// spectrum, kind 2048) is kept in a colour bitmap: each byte shows as its grey
// on the whole row, not packed into the row's first third.
TEST_F(RowDisplay, EightBitRowsOfAnotherKindShowAsGreyOverTheWholeRow)
{
    void* document = ldspCreateWindow(6, 4, 8, 2048, nullptr, 0, 0, nullptr);
    ASSERT_NE(document, nullptr);
    CViewDspl* view = viewOf(document);
    setClientHeight(view, 6, 4);
    const BYTE row[6] = {0, 40, 80, 120, 160, 250};
    EXPECT_EQ(ldspWriteAndDisplayRow(document, 1, row, 1), 1u);
    for (int x = 0; x < 6; ++x) {
        // The three channels are compared separately because a red value alone could not prove a
        // grey pixel: packed bytes would mix neighbours such as 0, 40 and 80 into one pixel.
        const COLORREF shown = ::GetPixel(view->ClientDC(), x, 1);
        EXPECT_EQ(GetRValue(shown), row[x]) << x;
        EXPECT_EQ(GetGValue(shown), row[x]) << x;
        EXPECT_EQ(GetBValue(shown), row[x]) << x;
    }
}

TEST_F(RowDisplay, ALargeImageGetsTheLastMultipleOfFourThatFits)
{
    void* document = ldspCreateWindow(8, 8, 8, 256, nullptr, 0, 0, nullptr);
    ASSERT_NE(document, nullptr);
    CViewDspl* view = viewOf(document);
    // The MDI client sized so that 500 x 400 are left for the view.
    const SIZE border = borderOf(view);
    // The small document serves only to measure the border, which needs a living view, and is
    // closed before the client is resized for the real case.
    ldspCloseDocument(document);
    sizeMdiClient(500 + border.cx, 400 + border.cy);

    document = ldspCreateWindow(1000, 1000, 8, 256, nullptr, 0, 0, "large");
    ASSERT_NE(document, nullptr);
    view = viewOf(document);
    RECT shown{};
    view->GetClientRect(&shown);
    // The square image is limited by the height of 400. Since 400 is itself a multiple of four and
    // 396 is expected, the side has to stay below the space left, not fill it.
    EXPECT_EQ(shown.right, 396);
    EXPECT_EQ(shown.bottom, 396);
    CString title;
    view->GetParentFrame()->GetWindowText(title);
    EXPECT_EQ(title, "large");
}

TEST_F(RowDisplay, BadInputIsRefused)
{
    EXPECT_EQ(ldspCreateWindow(0, 4, 8, 256, nullptr, 0, 0, nullptr), nullptr);
    EXPECT_EQ(ldspCreateWindow(4, 4, 8, 1536, nullptr, 0, 0, nullptr), nullptr);
    EXPECT_EQ(ldspWriteAndDisplayRow(nullptr, 0, nullptr, 1), 0u);
    int notADocument = 0;
    // The address of a plain int has to be told from a document and answered with 0, here and when
    // closing.
    EXPECT_EQ(ldspWriteAndDisplayRow(&notADocument, 0, nullptr, 1), 0u);
    EXPECT_EQ(ldspCloseDocument(&notADocument), 0u);
    void* document = ldspCreateWindow(4, 4, 8, 256, nullptr, 0, 0, nullptr);
    const BYTE row[4] = {};
    // Rows count from 0, so row 4 of a 4-row image is the first one past the end.
    EXPECT_EQ(ldspWriteAndDisplayRow(document, 4, row, 1), 0u);
}

}  // namespace
