// The dialog button bar and the menu-id callbacks: images from the
// registry or a module's resources (each bitmap added once, the fallback
// image for a missing one), tool tips, rows and placement, and the flat
// functions.
#include <gtest/gtest.h>

#include <cstring>

#include "fixture_bars.h"
#include "zylmain/dlgbuttonbar.h"
#include "zylmain_tests_ids.h"

namespace {

// Tests the button bar on a plain popup window that serves as its dialog, first through the class
// and then through the flat sdb functions, and after that the table of callbacks by menu id. The
// bar tests create a bar, add records and then ask the toolbar control itself for buttons, images
// and rectangles. Each bar is destroyed at the end of its test, before TearDown destroys the
// dialog that is its parent. The callback test needs no window and therefore does without the
// fixture.
class DialogButtonBar : public BarsFixture {
protected:
    void SetUp() override {
        BarsFixture::SetUp();
        ASSERT_TRUE(dialog.CreateEx(0, AfxRegisterWndClass(0), "dialog", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300,
                                    nullptr, nullptr));
    }
    void TearDown() override {
        dialog.DestroyWindow();
        BarsFixture::TearDown();
    }
    // Goes from the command to the button's index and from there to its image number. That number
    // counts through the bar's whole image list, not within one bitmap.
    static int imageOf(CZylDlgButtonBar& bar, UINT command) {
        TBBUTTON button{};
        bar.GetButton(bar.CommandToIndex(command), &button);
        return button.iBitmap;
    }
    static int images(CZylDlgButtonBar& bar) {
        return ImageList_GetImageCount(reinterpret_cast<HIMAGELIST>(bar.SendMessage(TB_GETIMAGELIST)));
    }
    CWnd dialog;
};

TEST_F(DialogButtonBar, ImagesFromTheRegistryAndFromResources) {
    CZylDlgButtonBar bar;
    ASSERT_TRUE(bar.Create(&dialog, 300));
    EXPECT_EQ(bar.m_sizeBitmap, kSmallImage);
    EXPECT_EQ(bar.GetButtonSize(), DWORD(MAKELONG(24, 23)));
    // Flag bit 0: the registry's bitmap, whatever instance is given.
    const tagBUTTONBARBUTTON records[] = {{1001, 1, 500, BBB_REGISTRY},
                                          {1001, 3, 501, BBB_REGISTRY},
                                          {0, 0, 0, 0},
                                          {IDB_SMALL3, 2, 502, 0}};
    // The first two records share bitmap 1001, the all-zero one takes a place without a bitmap,
    // and the last has no registry flag, so its bitmap comes from the instance passed here.
    ASSERT_TRUE(bar.AddButtons(records, 4, resources()));
    EXPECT_EQ(bar.GetButtonCount(), 4);
    // Bitmap 1001 was added once, the module's bitmap after it.
    EXPECT_EQ(bar.m_arrUsed.GetSize(), 2);
    EXPECT_EQ(images(bar), 4 + 3);
    EXPECT_EQ(imageOf(bar, 500), 1);
    EXPECT_EQ(imageOf(bar, 501), 3);
    // Bitmap 1001 fills images 0 to 3, so image 2 of the second bitmap is number 6.
    EXPECT_EQ(imageOf(bar, 502), 4 + 2);
    // A bitmap that no one has falls back to image 21 of bitmap 120.
    ASSERT_TRUE(bar.AddButton(4444, 0, 503, nullptr, nullptr));
    // The fallback bitmap is appended behind the 7 images already there, which makes its image 21
    // number 28.
    EXPECT_EQ(imageOf(bar, 503), 4 + 3 + 21);
    // Another image of a held bitmap, in place.
    EXPECT_TRUE(bar.ChangeBitmap(nullptr, 1001, 0, 501));
    EXPECT_EQ(imageOf(bar, 501), 0);
    EXPECT_EQ(bar.CommandToIndex(501), 1);
    // Bitmap 1002 was not added to this bar, so there is no image to switch to.
    EXPECT_FALSE(bar.ChangeBitmap(nullptr, 1002, 0, 501));
    bar.DestroyWindow();
}

TEST_F(DialogButtonBar, ToolTipsFromStringsOrTheCallback) {
    CZylDlgButtonBar bar;
    ASSERT_TRUE(bar.Create(&dialog, 300));
    const tagHOSABUTTON records[] = {{1001, 0, 500}, {1001, 1, 501}, {1001, 2, 502}};
    ASSERT_TRUE(bar.AddButtons(records, 3));
    bar.SetFirstDescriptionID(resources(), 7000);
    // The id given above belongs to the first button; 502 is the third and gets the third text.
    EXPECT_EQ(bar.LoadToolTip(502), "Third tip");
    // The request a tool tip control would send on hovering is built by hand. It names the bar's
    // own tool tip window as sender and the command as id, and the answer is expected in the
    // structure's own buffer.
    NMTTDISPINFOA request{};
    request.hdr.hwndFrom = reinterpret_cast<HWND>(bar.SendMessage(TB_GETTOOLTIPS));
    request.hdr.idFrom = 501;
    request.hdr.code = TTN_NEEDTEXTA;
    bar.SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&request));
    EXPECT_STREQ(request.szText, "Second tip");
    bar.SetCallback([](UINT id, char* buffer, UINT size) -> DWORD {
        std::snprintf(buffer, size, "tip of %u", id);
        return 1;
    });
    // Once set, the callback takes precedence over the string resources, although their first id
    // is still in place.
    EXPECT_EQ(bar.LoadToolTip(500), "tip of 500");
    bar.DestroyWindow();
}

TEST_F(DialogButtonBar, RowsAndPlacesInTheDialog) {
    CZylDlgButtonBar bar;
    ASSERT_TRUE(bar.Create(&dialog, 300));
    const tagHOSABUTTON records[] = {{1001, 0, 500}, {1001, 1, 501}, {1001, 2, 502}, {1001, 3, 503}};
    ASSERT_TRUE(bar.AddButtons(records, 4));
    RECT items{};
    bar.SetRows(2, FALSE, &items);
    EXPECT_EQ(bar.GetRows(), 2);
    EXPECT_EQ(CRect(items).Height(), 2 * 23);
    bar.MoveWindow(40, 30, 200, 100);
    // The left stays, the buttons' bottom goes to 100.
    bar.AdjustPositionCoord(-1, 100, 2);
    CRect place;
    bar.GetWindowRect(&place);
    dialog.ScreenToClient(&place);
    EXPECT_EQ(place.left, 40);
    // The window is larger than its buttons, so the edge that was aligned is the window's top plus
    // the buttons' bottom within it.
    EXPECT_EQ(place.top + items.bottom, 100);
    // Right of a control: the items' right edge at the control's right.
    CStatic label;
    ASSERT_TRUE(label.Create("label", WS_CHILD | WS_VISIBLE, CRect(10, 200, 150, 220), &dialog, 77));
    // The label serves as the reference for both directions: its right edge at 150 and its top at
    // 200.
    bar.AdjustPositionHwnd(label.m_hWnd, label.m_hWnd, 1);
    bar.GetWindowRect(&place);
    dialog.ScreenToClient(&place);
    EXPECT_EQ(place.left + items.right, 150);
    EXPECT_EQ(place.top + items.top, 200);
    bar.DestroyWindow();
}

TEST_F(DialogButtonBar, TheFlatFunctions) {
    CZylDlgButtonBar* bar = sdbCreate(dialog.m_hWnd, 301, nullptr);
    ASSERT_NE(bar, nullptr);
    const tagHOSABUTTON records[] = {{1001, 0, 600}, {0, 0, 0}, {1001, 1, 601}};
    ASSERT_TRUE(sdbAddHosaButtons(bar, records, 3));
    EXPECT_TRUE(sdbEnableButton(bar, 600, FALSE));
    EXPECT_FALSE(sdbIsButtonEnabled(bar, 600));
    EXPECT_TRUE(sdbCheckButton(bar, 601, TRUE));
    EXPECT_TRUE(sdbIsButtonChecked(bar, 601));
    EXPECT_TRUE(sdbHideButton(bar, 601, TRUE));
    EXPECT_TRUE(sdbIsButtonHidden(bar, 601));
    EXPECT_TRUE(sdbPressButton(bar, 600, TRUE));
    EXPECT_TRUE(sdbIsButtonPressed(bar, 600));
    EXPECT_TRUE(sdbSetBitmapSize(bar, SIZE{27, 21}));
    sdbDestroy(bar);
    // A null bar is accepted: destroying it does nothing, and adding buttons to it returns FALSE.
    sdbDestroy(nullptr);
    EXPECT_FALSE(sdbAddHosaButtons(nullptr, records, 3));
}

// A number that is stored and compared but not called, so it need not be the address of a
// function.
DWORD_PTR someCallback = 0x1234;

TEST(MenuIdCallbacks, StoredByCommandId) {
    EXPECT_FALSE(barRegisterMenuIDCallback(0, someCallback));
    // Command ids are 16-bit values other than 0, so 70000 is refused; asking for it later gives
    // 0.
    EXPECT_FALSE(barRegisterMenuIDCallback(70000, someCallback));
    EXPECT_TRUE(barRegisterMenuIDCallback(4800, someCallback));
    EXPECT_EQ(barGetMenuIDCallback(4800), someCallback);
    // Registering an id again replaces its callback, so one removal is enough and a second one
    // fails.
    EXPECT_TRUE(barRegisterMenuIDCallback(4800, 0x99));
    EXPECT_EQ(barGetMenuIDCallback(4800), 0x99u);
    EXPECT_EQ(barGetMenuIDCallback(70000), 0u);
    EXPECT_TRUE(barUnRegisterMenuIDCallback(4800));
    EXPECT_FALSE(barUnRegisterMenuIDCallback(4800));
    EXPECT_EQ(barGetMenuIDCallback(4800), 0u);
}

}  // namespace
