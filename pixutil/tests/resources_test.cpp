// Texts and data out of a module's resources, and the information texts of
// demonstrations in the bottom of the main frame.
#include <afx/frame.h>
#include <afx/winapp.h>
#include <gtest/gtest.h>
#include <kpx/buffers.h>
#include <orvtest/message_boxes.h>
#include <pixutil/frame.h>
#include <win/modal_answers.h>
#include <zylutil/messages.h>

#include <cstring>
#include <string>
#include <vector>

#include "resource_ids.h"

namespace {

// The null name yields the module of the running executable, so the resources looked up through it
// must be linked into the test program itself.
HINSTANCE testModule() { return GetModuleHandle(nullptr); }

TEST(ResourceStrings, IdsAreLoadedAndTextsCopied) {
    struct Case {
        const char* what;
        HINSTANCE instance;
        LPCSTR idOrText;
        UINT size;
        BOOL result;
        const char* buffer;  // what the buffer holds afterwards
    };
    // The size counts the terminator: 5 bytes hold "Step" and its zero. Failures come in two
    // kinds. A missing id or an empty text leaves an empty string, while a null instance for an
    // id, a null text or a size of 0 leaves the buffer as it was.
    const Case cases[] = {
        {"an id", testModule(), MAKEINTRESOURCE(IDS_TEST_STEP), 64, TRUE, "Step one: open the stack."},
        {"an id, cut", testModule(), MAKEINTRESOURCE(IDS_TEST_STEP), 5, TRUE, "Step"},
        {"a text", nullptr, "Counted cells", 64, TRUE, "Counted cells"},
        {"a text, cut", nullptr, "Counted cells", 8, TRUE, "Counted"},
        {"an empty text", nullptr, "", 64, FALSE, ""},
        {"an id without instance", nullptr, MAKEINTRESOURCE(IDS_TEST_STEP), 64, FALSE, "untouched"},
        {"a missing id", testModule(), MAKEINTRESOURCE(IDS_TEST_MISSING), 64, FALSE, ""},
        {"no id or text", testModule(), nullptr, 64, FALSE, "untouched"},
        {"no size", testModule(), "text", 0, FALSE, "untouched"},
    };
    for (const Case& c : cases) {
        // Filled anew for each case, so that "untouched" afterwards proves the call wrote nothing.
        // No size in the cases exceeds these 64 bytes.
        char buffer[64] = "untouched";
        EXPECT_EQ(bmpxConvertResourceString(c.instance, c.idOrText, buffer, c.size), c.result) << c.what;
        EXPECT_STREQ(buffer, c.buffer) << c.what;
    }
    EXPECT_FALSE(bmpxConvertResourceString(testModule(), "text", nullptr, 64));
}

TEST(ResourceData, AResourceIsCopiedIntoAGlobalBlock) {
    HGLOBAL block = bmpxLoadResourceToBuffer(testModule(), MAKEINTRESOURCE(RT_TEST_INFO),
                                             MAKEINTRESOURCE(IDR_TEST_INFO));
    ASSERT_NE(block, nullptr);
    const std::string expected = "Cells are counted per frame.";
    // The block is exactly as long as the data, 28 bytes here, with no terminator added. That is
    // why the string below is built with an explicit length.
    ASSERT_EQ(GlobalSize(block), expected.size());
    EXPECT_EQ(std::string(static_cast<const char*>(GlobalLock(block)), expected.size()), expected);
    // The caller owns the block, and has to release its lock before freeing it.
    GlobalUnlock(block);
    GlobalFree(block);

    // The first three calls each lack one of instance, type and name. The last has all three, but
    // the information text is stored under RT_TEST_INFO, so the same name under RT_RCDATA finds
    // nothing.
    EXPECT_EQ(bmpxLoadResourceToBuffer(nullptr, RT_RCDATA, MAKEINTRESOURCE(IDR_TEST_TIFF)), nullptr);
    EXPECT_EQ(bmpxLoadResourceToBuffer(testModule(), nullptr, MAKEINTRESOURCE(IDR_TEST_TIFF)), nullptr);
    EXPECT_EQ(bmpxLoadResourceToBuffer(testModule(), RT_RCDATA, nullptr), nullptr);
    EXPECT_EQ(bmpxLoadResourceToBuffer(testModule(), RT_RCDATA, MAKEINTRESOURCE(IDR_TEST_INFO)), nullptr);
}

TEST(ResourceData, ATiffResourceLoadsIntoAnImageBuffer) {
    // The caller picks the buffer number and the load fills that buffer, so the test frees it by
    // the same number and then uses the number again for the refused loads.
    constexpr WORD buffer = 4;
    ASSERT_TRUE(imgLoadTIFFromResource(buffer, testModule(), RT_RCDATA, MAKEINTRESOURCE(IDR_TEST_TIFF), 0));
    WORD width = 0, height = 0;
    bmpGetDimension(buffer, &width, &height);
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 2);
    // The two rows lie back to back in memory, so the six pixels can be compared as one sequence:
    // 10, 20, 30 from row 0, then 40, 50, 60 from row 1.
    BYTE rows[2][3] = {};
    for (int y = 0; y < 2; ++y) bmpReadRow(buffer, 0, y, 3, rows[y], 0);
    EXPECT_EQ(std::vector<BYTE>(&rows[0][0], &rows[0][0] + 6), (std::vector<BYTE>{10, 20, 30, 40, 50, 60}));
    bmpFree(buffer);

    // Two ways to fail: no resource of that name exists under the type, or the resource exists but
    // holds plain text.
    EXPECT_FALSE(imgLoadTIFFromResource(buffer, testModule(), RT_RCDATA, MAKEINTRESOURCE(IDS_TEST_MISSING), 0));
    EXPECT_FALSE(imgLoadTIFFromResource(buffer, testModule(), MAKEINTRESOURCE(RT_TEST_INFO),
                                        MAKEINTRESOURCE(IDR_TEST_INFO), 0))
        << "no TIFF";
}

// What the message window showed.
struct Shown {
    // Tells a window that never opened from one that opened with empty texts; the other members
    // keep their defaults in both cases.
    int count = 0;
    std::string text, caption, button;
    RECT rect{};
};

std::string textOf(HWND window) {
    char text[512] = "";
    ::GetWindowText(window, text, sizeof text);
    return text;
}

// Runs in place of a user while the window is open, as its texts and position can't be read once
// it has closed. The returned IDOK becomes the answer bmpxShowInfoText gives its caller.
int readInfoWindow(HWND window, void* context) {
    auto* shown = static_cast<Shown*>(context);
    ++shown->count;
    shown->text = textOf(::GetDlgItem(window, 1001));
    shown->caption = textOf(window);
    shown->button = textOf(::GetDlgItem(window, IDOK));
    ::GetWindowRect(window, &shown->rect);
    return IDOK;
}

// A main frame at a fixed place: the information rectangle is computed once
// for the process, so every test that shows one uses the same frame.
class InfoTexts : public ::testing::Test {
protected:
    void SetUp() override {
        app = new CWinApp("Orvantix Lab");
        frame = new CFrameWnd;
        // Neither 605 nor 487 divides by six, so the rectangle tests also see which way the
        // division rounds. The offset 60, 40 tells client from screen coordinates.
        ASSERT_TRUE(frame->Create(nullptr, "Main", WS_POPUP, CRect(60, 40, 60 + 605, 40 + 487)));
        app->m_pMainWnd = frame;
        winSetModalDialogHandler(&readInfoWindow, &shown);
    }
    void TearDown() override {
        // The handler goes first because it holds a pointer to a member of this fixture. The queue
        // is drained before the application is deleted, so messages left by the destroyed frame
        // are handled while it still exists.
        winSetModalDialogHandler(nullptr, nullptr);
        frame->DestroyWindow();
        orvtest::drainQueue();
        delete app;
    }

    CWinApp* app = nullptr;
    CFrameWnd* frame = nullptr;
    Shown shown;
};

TEST_F(InfoTexts, TheRectangleIsTheBottomSixthLessASixthOnEitherSide) {
    RECT rect{};
    ASSERT_EQ(bmpxCalcDemoInfoRect(&rect), 1u);
    // 605 / 6 = 100, 487 / 6 = 81, rounded toward zero; client coordinates
    // of a frame without border are its window's.
    EXPECT_EQ(rect.left, 100);
    EXPECT_EQ(rect.right, 605 - 100);
    EXPECT_EQ(rect.top, 487 - 81);
    EXPECT_EQ(rect.bottom, 487);
    // The result says whether there is a main frame to measure; the rectangle itself is optional.
    EXPECT_EQ(bmpxCalcDemoInfoRect(nullptr), 1u);
}

// Uses no fixture, so there is no application and no main window. The result is 0 and the caller's
// rectangle keeps its values.
TEST(InfoRectangle, NoneWithoutAMainFrame) {
    RECT rect{1, 2, 3, 4};
    EXPECT_EQ(bmpxCalcDemoInfoRect(&rect), 0u);
    EXPECT_EQ(rect.left, 1);
}

TEST_F(InfoTexts, TextsIdsAndResourcesShowInTheRectangle) {
    struct Case {
        const char* what;
        LPCSTR type;
        LPCSTR name;
        LPCSTR text;
        BOOL fromResource;
        LPCSTR caption;
        LPCSTR button;
        std::string shownText, shownCaption, shownButton;  // no text: nothing shows, the answer is 0
    };
    const LPCSTR missing = MAKEINTRESOURCE(IDS_TEST_MISSING);
    const LPCSTR infoType = MAKEINTRESOURCE(RT_TEST_INFO);
    const LPCSTR info = MAKEINTRESOURCE(IDR_TEST_INFO);
    // With fromResource set, the text becomes a heading, and the body after a blank line comes
    // from the resource, or from the name itself if the type is null. A missing caption falls back
    // to "Orvantix", whereas a missing text, heading or resource keeps the window from opening at
    // all.
    const Case cases[] = {
        {"a text", nullptr, nullptr, "Count the cells.", FALSE, "Lab", nullptr, "Count the cells.", "Lab", "OK"},
        {"ids", nullptr, nullptr, MAKEINTRESOURCE(IDS_TEST_STEP), FALSE, MAKEINTRESOURCE(IDS_TEST_CAPTION),
         MAKEINTRESOURCE(IDS_TEST_BUTTON), "Step one: open the stack.", "Demonstration", "&Next"},
        {"no caption: the application's name", nullptr, nullptr, "Text", FALSE, nullptr, nullptr, "Text",
         "Orvantix", "OK"},
        {"a missing caption id", nullptr, nullptr, "Text", FALSE, missing, "Go", "Text", "Orvantix", "Go"},
        {"a resource under a heading", infoType, info, MAKEINTRESOURCE(IDS_TEST_HEADING), TRUE, "Lab", nullptr,
         "Stack\r\n\r\nCells are counted per frame.", "Lab", "OK"},
        {"the name as the text without a type", nullptr, "Threshold first.", "Hint", TRUE, nullptr, nullptr,
         "Hint\r\n\r\nThreshold first.", "Orvantix", "OK"},
        {"a missing id", nullptr, nullptr, missing, FALSE, nullptr, nullptr, "", "", ""},
        {"no text", nullptr, nullptr, nullptr, FALSE, nullptr, nullptr, "", "", ""},
        {"a missing heading", infoType, info, missing, TRUE, nullptr, nullptr, "", "", ""},
        {"a missing resource", infoType, missing, "Hint", TRUE, nullptr, nullptr, "", "", ""},
        {"an id as the name without a type", nullptr, info, "Hint", TRUE, nullptr, nullptr, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each case, so that a count of 1 belongs to this call alone.
        shown = {};
        const int answer =
            bmpxShowInfoText(testModule(), c.type, c.name, c.text, c.fromResource, c.caption, 0, 0, c.button);
        // An empty expected text marks the cases that open no window: the handler doesn't run, and
        // the answer is 0, not IDOK.
        if (c.shownText.empty()) {
            EXPECT_EQ(answer, 0);
            EXPECT_EQ(shown.count, 0);
            continue;
        }
        EXPECT_EQ(answer, IDOK);
        ASSERT_EQ(shown.count, 1);
        EXPECT_EQ(shown.text, c.shownText);
        EXPECT_EQ(shown.caption, c.shownCaption);
        EXPECT_EQ(shown.button, c.shownButton);
        // The rectangle in client coordinates of the main frame, on the
        // screen.
        EXPECT_EQ(shown.rect.left, 60 + 100);
        EXPECT_EQ(shown.rect.top, 40 + 487 - 81);
        EXPECT_EQ(shown.rect.right, 60 + 605 - 100);
        EXPECT_EQ(shown.rect.bottom, 40 + 487);
    }
}

}  // namespace
