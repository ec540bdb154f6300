// The manager with the base library: image files opened into free buffers
// appear on the gallery page, a click selects and activates a buffer, the
// Delete key deletes it and its picture turns hatched.
#include <gtest/gtest.h>

#include <afx/gdi.h>

#include <orvtest/orvtest.h>

#include "hosa/hooks.h"
#include "hosa/records.h"
#include "kpx/buffers.h"
#include "kpx/types.h"
#include "operand_window.h"
#include "page_kinds.h"
#include "registration.h"
#include "tab_window.h"
#include "thumb_list.h"
#include "zylbase/image_buffers.h"
#include "zylbase/image_events.h"
#include "zylbase/image_files.h"
#include "zylbase/image_properties.h"
#include "zylgal/requests.h"
#include "zylgal/tab_container.h"

namespace {

// Drives the gallery manager with window messages and checks the outcome through the base
// library's buffers and the tb requests. SetUp installs the event hooks, creates the container and
// its host window, adds one image tab, joins the host events and then keeps the tab's thumbnail
// list, which the helpers measure and click. The tests write image files through a scratch buffer,
// load them into free buffers, click rows or icons, and read titles, sizes, selection and pictures
// back. Buffers, selection and constant settings outlive the fixture object, so they must be put
// back after use.
constexpr UINT kFlowEvents[] = {MH_REGISTERFUNCS, MH_REGISTERUI, 14028, 14033, 14051, MH_REGISTERMENUS};
LRESULT CALLBACK flowPassedOn(LPARAM) { return 1; }

// The array starts as an empty string, so an item without a title and a request that writes
// nothing both give "".
std::string titleOf(WORD item) {
    char text[40] = "";
    tbGetList(TBTYPE_IMAGE, item, TBPROP_TITLE, reinterpret_cast<DWORD_PTR>(text));
    return text;
}

std::string sizeOf(WORD item) {
    char text[20] = "";
    tbGetList(TBTYPE_IMAGE, item, TBPROP_SIZETEXT, reinterpret_cast<DWORD_PTR>(text));
    return text;
}

std::string fileOf(WORD buffer) {
    char path[MAX_PATH] = "";
    imgGetFileName(buffer, path, MAX_PATH);
    return path;
}

// Follows a diagonal that starts again at the left edge after w rows and adds at most 1 per row,
// if the pixel on it or its right neighbour is the hatch grey. More than half the rows must match:
// with h = 78 that is at least 40.
bool hatched(CBitmap* picture, int w, int h) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, static_cast<HBITMAP>(*picture));
    int grey = 0;
    for (int y = 0; y < h; ++y) grey += GetPixel(dc, y % w, y) == RGB(0xC0, 0xC0, 0xC0) || GetPixel(dc, (y + 1) % w, y) == RGB(0xC0, 0xC0, 0xC0);
    // The picture belongs to the list, so it must leave this DC before the DC is deleted; GDI does
    // not let a bitmap be selected into two DCs at once.
    SelectObject(dc, old);
    DeleteDC(dc);
    return grey > h / 2;
}

class ManagerFlow : public ::testing::Test {
protected:
    void SetUp() override {
        for (UINT id : kFlowEvents) menuInitHook(id, &flowPassedOn);
        zylgal::createContainer();
        host_ = CreateWindowEx(0, "STATIC", "", WS_POPUP, 0, 0, 300, 40, nullptr, nullptr, nullptr, nullptr);
        zylgal::setContainerWindow(host_);
        ASSERT_TRUE(tbAddTabItem(2, TBTYPE_IMAGE, 1, 31, 0, "Gallery", nullptr, nullptr, opGetImageCount(),
                                 &zylgal::imageTabNotify));
        zylgal::selectTab(0);
        ASSERT_TRUE(zylgal::joinHostEvents());
        tbRegister(0, baseGetManagerWindow());
        // The cast holds because the tab added above is an image tab and the first page of a new
        // container.
        list_ = static_cast<zylgal::ImagePage*>(zylgal::pageAt(0)->page)->list();
    }
    void TearDown() override {
        // Protection is lifted before freeing because a test may leave a buffer protected. The
        // range covers the low buffers that the loads and the copy fill.
        for (WORD b = 1; b <= 4; ++b) {
            imgSetProtection(b, FALSE);
            bmpFree(b);
        }
        // 0xFFFF marks the end of the selection, so with nothing selected the loop does not run.
        for (WORD b = imgGetFirstSelectedFB(); b != 0xFFFF; b = imgGetNextSelectedFB(b)) imgSetSelection(b, FALSE);
        tbRegister(0, nullptr);
        zylgal::leaveHostEvents();
        zylgal::destroyContainer();
        DestroyWindow(host_);
        for (UINT id : kFlowEvents) menuExitHook(id);
    }
    // Builds the image in buffer 40 and frees it before returning, so the low buffers stay free
    // for the loads that follow. The checks are EXPECT because ASSERT cannot be used in a function
    // that returns a value.
    std::string writeImage(const char* name, int w, int h, int bits, int type) {
        const std::string path = (orvtest::tempDir() / name).string();
        EXPECT_TRUE(bmpCreate(40, w, h, bits, type));
        EXPECT_TRUE(imgSave(40, path.c_str(), 0));
        bmpFree(40);
        return path;
    }
    // Makes the client area exactly the given number of rows high. The window height is the rows
    // plus the frame, which is the outer height less the client height; the width stays as it was.
    void showRows(int rows) {
        RECT outer, client;
        GetWindowRect(list_->window(), &outer);
        GetClientRect(list_->window(), &client);
        SetWindowPos(list_->window(), nullptr, 0, 0, outer.right - outer.left,
                     rows * list_->rowHeight() + (outer.bottom - outer.top) - client.bottom, SWP_NOMOVE | SWP_NOZORDER);
    }
    // cellRect counts from the first visible row, so the item number is made relative to it: with
    // item 1 on top, item 2 is cell 1. The point lies 10 pixels inside the cell, and press and
    // release both go there.
    void click(WORD item) {
        const RECT cell = list_->cellRect(item - list_->firstVisible());
        const LPARAM at = MAKELPARAM(cell.left + 10, cell.top + 10);
        SendMessage(list_->window(), WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessage(list_->window(), WM_LBUTTONUP, 0, at);
    }
    HWND host_ = nullptr;
    zylgal::ThumbList* list_ = nullptr;
};

}  // namespace

TEST_F(ManagerFlow, OpenClickAndDelete) {
    const std::string grey = writeImage("grey.tif", 64, 32, 8, KPX_TYPE_MONO);
    const std::string colour = writeImage("colour.tif", 30, 60, 24, KPX_TYPE_RGB);
    // A load returns the number of the buffer it filled, taking the lowest free one first, and
    // 0xFFFF when the file cannot be opened.
    EXPECT_EQ(imgLoadIntoFreeBuffer(grey.c_str()), 1);
    EXPECT_EQ(imgLoadIntoFreeBuffer(colour.c_str()), 2);
    EXPECT_EQ(imgLoadIntoFreeBuffer("/no/such/file.tif"), 0xFFFF);
    EXPECT_EQ(titleOf(1), "grey.tif");
    EXPECT_EQ(titleOf(2), "colour.tif");
    char size[20] = "";
    tbGetList(TBTYPE_IMAGE, 2, TBPROP_SIZETEXT, reinterpret_cast<DWORD_PTR>(size));
    EXPECT_STREQ(size, "30 x 60 x 24");

    showRows(3);
    ASSERT_EQ(list_->visibleRows(), 3);
    ASSERT_NE(list_->slotPicture(1), nullptr);
    // The 30 x 60 image is scaled to the picture height of 78, which makes it 78 * 30 / 60 = 39
    // wide. The diagonal must wrap at that width.
    EXPECT_FALSE(hatched(list_->slotPicture(1), 39, 78));

    click(2);
    EXPECT_TRUE(imgGetSelection(2));
    EXPECT_EQ(tbGetItem(TBTYPE_IMAGE, TBROLE_CURRENT), 2) << "the click made buffer 2 the active one";

    imgSetProtection(1, TRUE);
    // The list acts on the release of the key, so no WM_KEYDOWN is needed.
    SendMessage(list_->window(), WM_KEYUP, VK_DELETE, 0);
    EXPECT_TRUE(imgIsEmpty(2));
    EXPECT_FALSE(imgIsEmpty(1));
    EXPECT_EQ(titleOf(2), "");
    EXPECT_EQ(sizeOf(2), "") << "an emptied buffer shows no size";
    // The picture is asked for again, since the one for an emptied buffer has another size: 104 x
    // 78 instead of 39 x 78.
    ASSERT_NE(list_->slotPicture(1), nullptr);
    EXPECT_TRUE(hatched(list_->slotPicture(1), 104, 78)) << "the deleted buffer's picture is hatched";
}

TEST_F(ManagerFlow, ActionIconsActOnTheCurrentBufferWhenClicked) {
    const std::string colour = writeImage("colour.tif", 30, 60, 24, KPX_TYPE_RGB);
    ASSERT_EQ(imgLoadIntoFreeBuffer(colour.c_str()), 1);
    zylgal::GalleryPage* page = zylgal::pageAt(0)->page;
    // An icon acts on the button's release alone, without a press before it.
    auto clickIcon = [&](WORD id) { SendMessage(page->actionIcon(id), WM_LBUTTONUP, 0, 0); };
    showRows(3);
    click(1);

    // Copy: into the first free buffer, without the file, which stays the original's.
    clickIcon(1002);
    EXPECT_EQ(titleOf(2), "colour.tif");
    EXPECT_EQ(sizeOf(2), "30 x 60 x 24");
    EXPECT_EQ(fileOf(2), "");
    EXPECT_EQ(tbGetItem(TBTYPE_IMAGE, TBROLE_CURRENT), 2) << "the copy is the current buffer";

    // View: the current buffer becomes the displayed one.
    click(1);
    clickIcon(1001);
    EXPECT_EQ(opGetDisplay(), 1);

    // Trash: the current buffer goes, and its row is empty again.
    ASSERT_TRUE(imgGetSelection(1));
    // The click on row 1 matters here: the copy had made buffer 2 current, and without the click
    // the trash icon would act on the copy.
    clickIcon(1000);
    EXPECT_TRUE(imgIsEmpty(1));
    EXPECT_EQ(titleOf(1), "");
    EXPECT_EQ(sizeOf(1), "") << "no size is left behind";
    EXPECT_EQ(tbGetList(TBTYPE_IMAGE, 1, TBPROP_SELECTION, 0), 0) << "nor its selection";
    EXPECT_FALSE(imgIsEmpty(2));
}

TEST_F(ManagerFlow, ConstantTipShowsTheConstantInItsBase) {
    HWND operands = zylgal::pageAt(0)->page->operandWindow();
    SetWindowPos(operands, nullptr, 0, 0, 260, zylgal::operandWindowHeight(), SWP_NOMOVE | SWP_NOZORDER);
    int xs[4];
    zylgal::operandSlotPositions(operands, xs);
    // The middle between the last two slot positions lies in the part of the operand window that
    // shows the constant.
    const int between = (xs[2] + xs[3]) / 2;
    tbSetConst(TBTYPE_IMAGE, "200");
    EXPECT_EQ(zylgal::operandTipText(operands, between), "") << "without constant mode";
    tbSetConstMode(TBTYPE_IMAGE, 1);
    // The stored number stays 200 and just its notation changes: 12 * 16 + 8 gives C8, 3 * 64 + 8
    // gives octal 310, and 128 + 64 + 8 gives 11001000.
    const struct {
        DWORD base;
        const char* tip;
    } cases[] = {{0, "Constant: C8"}, {1, "Constant: 200"}, {2, "Constant: 310"}, {3, "Constant: 11001000"}};
    for (const auto& c : cases) {
        tbSetConstBase(TBTYPE_IMAGE, c.base);
        EXPECT_EQ(zylgal::operandTipText(operands, between), c.tip) << "base " << c.base;
    }
    EXPECT_EQ(zylgal::operandTipText(operands, xs[0] + 5), "") << "over Src";
    // TearDown does not touch the constant, so mode, base and value are put back here for later
    // tests.
    tbSetConstMode(TBTYPE_IMAGE, 0);
    tbSetConstBase(TBTYPE_IMAGE, 1);
    tbSetConst(TBTYPE_IMAGE, "0");
}
