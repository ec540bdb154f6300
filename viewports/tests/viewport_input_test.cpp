// The user's hand on a viewport window: the zoom box, dragging the image,
// the full-screen display, and drops of items and files.
#include "viewport_fixture.h"

#include <hosa/commands.h>
#include <kpx/monitors.h>
#include <zylbase/image_files.h>
#include <zylbase/image_properties.h>
#include <zylgal/gallery.h>
#include <zylutil/drag_service.h>
#include <zylutil/help.h>
#include <zylutil/stock_objects.h>

#include <afx/wnd.h>

namespace mvptest {

namespace {

class ViewportInput : public ViewportRecordingTest {
protected:
    HWND zoomBox() {
        HWND bar = GetDlgItem(frame, 4821);
        return bar ? GetDlgItem(bar, 4855) : nullptr;
    }

    // Types the text into the zoom box and presses Enter.
    void typeZoom(const char* text) {
        HWND box = zoomBox();
        ASSERT_NE(box, nullptr);
        SetWindowText(box, text);
        MSG msg{GetWindow(box, GW_CHILD), WM_KEYDOWN, VK_RETURN, 1, 0, {}};
        EXPECT_TRUE(CWnd::WalkPreTranslateTree(nullptr, &msg));
        drainMessages();
    }

    std::string boxText() {
        char text[32] = "";
        GetWindowText(zoomBox(), text, sizeof text);
        return text;
    }
};

}  // namespace

TEST_F(ViewportInput, ZoomBoxTextsAndTheirZooms) {
    struct ZoomCase {
        const char* typed;
        double zoom;        // the zoom afterwards (0: automatic)
        const char* shown;  // the box afterwards
        const char* line;
    };
    const ZoomCase cases[] = {
        {"150", 1.5, "150%", "viewSetZoom(0,1.5);\r\n"},
        {"  200 %", 2.0, "200%", "viewSetZoom(0,2);\r\n"},
        {"3", 0.03, "3%", "viewSetZoom(0,0.03);\r\n"},
        {"10000", 64.0, "6400%", "viewSetZoom(0,64);\r\n"},
        {"150%%", 64.0, "6400%", ""},  // warns with the limits, changes nothing
        {"1x", 64.0, "6400%", ""},
        {"", 64.0, "6400%", ""},
        {"Auto", 0.0, "Auto", "ZoomAuto(0);\r\n"},
    };
    for (const ZoomCase& c : cases) {
        typeZoom(c.typed);
        if (c.zoom == 0.0)
            EXPECT_NE(viewGetProp(1, KPX_VIEW_AUTOMATIC_ZOOM, 0), 0) << c.typed;
        else
            EXPECT_DOUBLE_EQ(viewGetZoom(1), c.zoom) << c.typed;
        EXPECT_EQ(boxText(), c.shown) << c.typed;
        EXPECT_EQ(recorded(), c.line) << c.typed;
    }
    // A zoom set elsewhere shows in the box.
    viewSetZoom(1, 0.5);
    drainMessages();
    EXPECT_EQ(boxText(), "50%");
}

// In context-help mode a click on the zoom box asks for its help topic and
// goes no further; out of the mode the click is the box's own.
TEST_F(ViewportInput, ZoomBoxClickInContextHelpModeAsksForHelp) {
    HWND edit = GetWindow(zoomBox(), GW_CHILD);
    ASSERT_NE(edit, nullptr);
    for (BOOL helpMode : {TRUE, FALSE}) {
        utlSetContextHelpMode(helpMode);
        MSG msg{edit, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3), 0, {}};
        testing::internal::CaptureStderr();
        const BOOL swallowed = CWnd::WalkPreTranslateTree(nullptr, &msg);
        const std::string help = testing::internal::GetCapturedStderr();
        EXPECT_EQ(swallowed, helpMode);
        EXPECT_EQ(help.find("data 30049") != std::string::npos, helpMode != FALSE) << help;
    }
}

TEST_F(ViewportInput, DraggingTheImageScrollsIt) {
    makeShownImage(1, 800, 600);
    sizeFrame(300, 250);
    viewSetZoom(1, 1.0);
    viewSetFocus(1);
    drainMessages();
    tagMDIIMG* record = mvpGetViewport(1);
    ASSERT_EQ(record->scrollX, 0);
    // The moves wait in the queue; the press takes them until the release.
    PostMessage(viewport, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(90, 95));
    PostMessage(viewport, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(60, 70));
    PostMessage(viewport, WM_LBUTTONUP, 0, MAKELPARAM(60, 70));
    SendMessage(viewport, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 100));
    EXPECT_EQ(record->scrollX, 40);
    EXPECT_EQ(record->scrollY, 30);
    EXPECT_EQ(viewGetScroll(1), DWORD(40 | 30 << 16));
    EXPECT_EQ(GetCapture(), nullptr);
    // Past the edge the position stops at 0.
    PostMessage(viewport, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(290, 220));
    PostMessage(viewport, WM_LBUTTONUP, 0, MAKELPARAM(290, 220));
    SendMessage(viewport, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    EXPECT_EQ(record->scrollX, 0);
    EXPECT_EQ(record->scrollY, 0);
}

namespace {

KPXPAINTRECORD g_fullScreenPaint{};
std::string g_fullScreenPixels;
HHOSAHOOK g_fullScreenHook = nullptr;

LRESULT CALLBACK onFullScreenPaint(LPARAM argument) {
    g_fullScreenPaint = *reinterpret_cast<const KPXPAINTRECORD*>(argument);
    HWND window = FindWindow("ZYLVgaFull", nullptr);
    const auto png = orvtest::tempDir() / "full.png";
    if (window && winRenderWindowToImage(window, png.c_str())) {
        const RECT& image = g_fullScreenPaint.image;
        char points[128];
        std::snprintf(points, sizeof points, "%ld,%ld %ld,%ld 2,2", image.left + 10, image.top + 7, image.left - 3,
                      image.top);
        orvtest::ToolResult read = orvtest::runTool(
            orvtest::kPython, {"-c",
                               "import sys\nfrom PIL import Image\n"
                               "im = Image.open(sys.argv[1]).convert('RGB')\n"
                               "for p in sys.argv[2].split():\n"
                               "    x, y = map(int, p.split(','))\n"
                               "    print('%d %d %d' % im.getpixel((x, y)))\n",
                               png.string(), points});
        g_fullScreenPixels = read.out;
    }
    return menuCallNextHook(g_fullScreenHook, argument);
}

}  // namespace

TEST_F(ViewportInput, FullScreenShowsTheImageCentredOnBlackUntilAKey) {
    viewSetZoom(1, 0.0);
    drainMessages();
    g_fullScreenHook = menuSetHook(14040, &onFullScreenPaint);
    ASSERT_NE(g_fullScreenHook, nullptr);
    // The key that ends the display waits in the queue.
    PostMessage(viewport, WM_KEYDOWN, VK_ESCAPE, 1);
    tagHOSASENDCMD record{};
    record.nSize = sizeof record;
    record.nID = 4853;
    EXPECT_EQ(HOSASendCommand(&record), 1);
    menuRemoveHook(g_fullScreenHook);
    EXPECT_EQ(FindWindow("ZYLVgaFull", nullptr), nullptr);
    RECT desktop{};
    if (!GetWindowRect(GetDesktopWindow(), &desktop) || desktop.right <= desktop.left)
        desktop = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    const RECT& image = g_fullScreenPaint.image;
    EXPECT_EQ(image.right - image.left + 1, 64);
    EXPECT_EQ(image.bottom - image.top + 1, 48);
    EXPECT_EQ(image.left, (desktop.right - desktop.left - 64) / 2);
    EXPECT_EQ(image.top, (desktop.bottom - desktop.top - 48) / 2);
    EXPECT_DOUBLE_EQ(g_fullScreenPaint.zoom, 1.0);
    // Image pixel (10, 7) is grey 24; left of the image and in the corner black.
    EXPECT_EQ(g_fullScreenPixels, "24 24 24\n0 0 0\n0 0 0\n");
    // The view's automatic zoom is back.
    EXPECT_NE(viewGetProp(1, KPX_VIEW_AUTOMATIC_ZOOM, 0), 0);
    EXPECT_EQ(recorded(), "ViewImage(0);\r\n");
}

namespace {

std::vector<std::string> g_droppedFiles;
DWORD g_droppedItem = 0;

LRESULT CALLBACK dropSourceProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_DRAGBEGIN) return 1;
    if (m != WM_DRAGREQUEST) return DefWindowProc(w, m, wp, lp);
    auto* item = reinterpret_cast<tagDRAGITEM*>(lp);
    if (g_droppedItem != 0) {
        if (item->dwIndex > 0) return 0;
        item->dwItem = g_droppedItem;
        return 1;
    }
    if (item->dwIndex >= g_droppedFiles.size()) return 0;
    std::snprintf(item->szPath, sizeof item->szPath, "%s", g_droppedFiles[item->dwIndex].c_str());
    return 1;
}

HWND makeDropSource(DWORD id, DWORD flags) {
    WNDCLASS wc{};
    wc.lpfnWndProc = &dropSourceProc;
    wc.lpszClassName = "OrvViewportDropSource";
    RegisterClass(&wc);
    HWND source = CreateWindowEx(0, "OrvViewportDropSource", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                                 nullptr);
    dragRegister(source, flags, id, nullptr, 0, nullptr);
    return source;
}

LRESULT drop(HWND target, HWND source) {
    tagDRAGSTATE state{sizeof state, 5, 5, source, target};
    return SendMessage(target, WM_DRAGDROP, reinterpret_cast<WPARAM>(source), reinterpret_cast<LPARAM>(&state));
}

}  // namespace

TEST_F(ViewportInput, DroppedFilesLoadIntoConsecutiveViewports) {
    // The image manager counts the buffers that files may go to.
    ASSERT_TRUE(tbgInitGalleryDLL(17, 0, 0));
    ASSERT_TRUE(monSetGrid(1, 2, 2));
    for (WORD b = 2; b <= 4; ++b) makeGreyImage(b, 16, 16);
    drainMessages();
    // Three files of different widths, and one that is not an image.
    g_droppedFiles.clear();
    for (int width : {20, 30, 40}) {
        makeGreyImage(8, width, 10);
        const std::string path = (orvtest::tempDir() / ("w" + std::to_string(width) + ".tif")).string();
        ASSERT_TRUE(imgSave(8, path.c_str(), 4));
        g_droppedFiles.push_back(path);
    }
    orvtest::writeFile(orvtest::tempDir() / "notes.txt", "no image");
    g_droppedFiles.insert(g_droppedFiles.begin() + 1, (orvtest::tempDir() / "notes.txt").string());
    g_droppedItem = 0;
    HWND files = makeDropSource(2048, DRAG_FILESOURCE);
    HWND second = mvpGetWindowIndex(2);
    // Entering: the source has image files, the buffer is not protected.
    EXPECT_EQ(SendMessage(second, WM_DRAGFEEDBACK, DRAG_FEEDBACK_ENTER, reinterpret_cast<LPARAM>(files)),
              reinterpret_cast<LRESULT>(utlGetStockObject(UTL_STOCK_DROP)));
    EXPECT_EQ(drop(second, files), 1);
    for (auto [buffer, width] : {std::pair<WORD, WORD>{2, 20}, {3, 30}, {4, 40}}) {
        WORD w = 0, h = 0;
        bmpGetDimension(buffer, &w, &h);
        EXPECT_EQ(w, width) << buffer;
    }
    WORD w = 0, h = 0;
    bmpGetDimension(1, &w, &h);
    EXPECT_EQ(w, 64) << "the viewport before the target keeps its image";
    DestroyWindow(files);
    tbgExitGalleryDLL();
}

TEST_F(ViewportInput, DroppedItemsFollowTheirModifiers) {
    ASSERT_TRUE(monSetGrid(1, 2, 2));
    for (WORD b = 2; b <= 6; ++b) makeGreyImage(b, 16 + b, 16);
    drainMessages();
    HWND list = makeDropSource(16, 0);
    HWND first = mvpGetWindowIndex(1);
    // Plain: the viewport shows the item.
    g_droppedItem = 5;
    EXPECT_EQ(drop(first, list), 1);
    drainMessages();
    EXPECT_EQ(viewGetImage(1), 5);
    EXPECT_EQ(mvpGetLinkIndex(1), 5);
    // Shift: the item and the following buffers go into the views from here.
    g_droppedItem = 2;
    winSetKeyDown(VK_SHIFT, true);
    drop(mvpGetWindowIndex(3), list);
    winSetKeyDown(VK_SHIFT, false);
    drainMessages();
    EXPECT_EQ(viewGetImage(3), 2);
    EXPECT_EQ(viewGetImage(4), 3);
    // Ctrl onto a protected image changes nothing; onto another it copies.
    imgSetProtection(5, TRUE);
    g_droppedItem = 6;
    winSetKeyDown(VK_CONTROL, true);
    drop(first, list);
    WORD w = 0, h = 0;
    bmpGetDimension(5, &w, &h);
    EXPECT_EQ(w, 21);
    imgSetProtection(5, FALSE);
    drop(first, list);
    winSetKeyDown(VK_CONTROL, false);
    bmpGetDimension(5, &w, &h);
    EXPECT_EQ(w, 22);
    g_droppedItem = 0;
    DestroyWindow(list);
}

namespace {

// The drop menu's texts, and the command the test picks from it.
std::vector<std::string> g_dropMenuTexts;
UINT g_dropMenuChoice = 0;

UINT chooseFromDropMenu(HMENU menu, void*) {
    g_dropMenuTexts.clear();
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        char text[64] = "";
        GetMenuString(menu, UINT(i), text, sizeof text, MF_BYPOSITION);
        g_dropMenuTexts.push_back(std::to_string(GetMenuItemID(menu, i)) + " " + text);
    }
    return g_dropMenuChoice;
}

// Drags with the right button from the source window to the centre of a
// viewport, as the mouse would: press, moves past the threshold, release.
void rightDrag(HWND source, HWND target) {
    RECT to{};
    GetWindowRect(target, &to);
    POINT end{(to.left + to.right) / 2, (to.top + to.bottom) / 2};
    ScreenToClient(source, &end);
    SendMessage(source, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(2, 2));
    SendMessage(source, WM_MOUSEMOVE, MK_RBUTTON, MAKELPARAM(20, 20));
    SendMessage(source, WM_MOUSEMOVE, MK_RBUTTON, MAKELPARAM(end.x, end.y));
    SendMessage(source, WM_RBUTTONUP, 0, MAKELPARAM(end.x, end.y));
}

}  // namespace

// An item dragged with the right button opens the engine's drop menu on
// the viewport; its three commands copy, show, or start the image list.
TEST_F(ViewportInput, RightButtonDropsAskThroughTheDropMenu) {
    // The image manager tells whether the target's buffer takes drops.
    ASSERT_TRUE(tbgInitGalleryDLL(17, 0, 0));
    ASSERT_TRUE(monSetGrid(1, 2, 2));
    for (WORD b = 2; b <= 6; ++b) makeGreyImage(b, 16 + b, 16);
    drainMessages();
    HWND list = makeDropSource(16, 0);
    winSetPopupMenuChooser(&chooseFromDropMenu, nullptr);
    g_droppedItem = 5;
    // Show here.
    g_dropMenuChoice = 40002;
    rightDrag(list, mvpGetWindowIndex(2));
    EXPECT_FALSE(dragLeftButton());
    drainMessages();
    EXPECT_EQ(g_dropMenuTexts, (std::vector<std::string>{"40001 &Copy Image Here", "40002 &Show Image Here",
                                                          "40003 Show Images &From Here"}));
    EXPECT_EQ(viewGetImage(2), 5);
    // Copy here: buffer 5 (22 wide) onto the image viewport 1 shows; not
    // onto a protected one.
    const WORD shown = viewGetImage(1);
    g_droppedItem = 6;
    g_dropMenuChoice = 40001;
    imgSetProtection(shown, TRUE);
    rightDrag(list, mvpGetWindowIndex(1));
    drainMessages();
    WORD w = 0, h = 0;
    bmpGetDimension(shown, &w, &h);
    EXPECT_NE(w, 22);
    imgSetProtection(shown, FALSE);
    rightDrag(list, mvpGetWindowIndex(1));
    drainMessages();
    bmpGetDimension(shown, &w, &h);
    EXPECT_EQ(w, 22);
    // The image list from here: the item and the buffers after it.
    g_droppedItem = 2;
    g_dropMenuChoice = 40003;
    rightDrag(list, mvpGetWindowIndex(3));
    drainMessages();
    EXPECT_EQ(viewGetImage(3), 2);
    EXPECT_EQ(viewGetImage(4), 3);
    // A dismissed menu changes nothing.
    g_droppedItem = 6;
    g_dropMenuChoice = 0;
    rightDrag(list, mvpGetWindowIndex(2));
    drainMessages();
    EXPECT_EQ(viewGetImage(2), 5);
    winSetPopupMenuChooser(nullptr, nullptr);
    g_droppedItem = 0;
    DestroyWindow(list);
    tbgExitGalleryDLL();
}

// A minimised window gives its display bitmaps up at the first idle tick
// after the delay and takes them back when it is painted again.
TEST_F(ViewportInput, MinimisedWindowReleasesItsBitmapsAfterTheDelay) {
    auto idle = [] { menuCallFirstHook(14021, 0); };
    tagMDIIMG* record = mvpGetViewport(1);
    mvpSetProperty(0, MVP_PROP_RELEASEDELAY, 1);
    SendMessage(frame, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    idle();  // the start of the delay
    idle();
    EXPECT_EQ(mvpGetProperty(0, MVP_PROP_BITMAPS), 1) << "not before the delay";
    Sleep(1100);
    idle();
    EXPECT_EQ(mvpGetProperty(0, MVP_PROP_BITMAPS), 0);
    EXPECT_EQ(record->bitmapWidth, 10);
    EXPECT_EQ(viewGetProp(1, KPX_VIEW_BITMAP_PRESENT, 0), 0);
    SendMessage(frame, WM_SYSCOMMAND, SC_RESTORE, 0);
    RedrawWindow(frame, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    drainMessages();
    EXPECT_EQ(mvpGetProperty(0, MVP_PROP_BITMAPS), 1);
    EXPECT_EQ(record->bitmapWidth, 64);
    // Restored before the delay, nothing is released; with delay 0 never.
    SendMessage(frame, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    idle();
    SendMessage(frame, WM_SYSCOMMAND, SC_RESTORE, 0);
    RedrawWindow(frame, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    Sleep(1100);
    idle();
    EXPECT_EQ(mvpGetProperty(0, MVP_PROP_BITMAPS), 1);
    mvpSetProperty(0, MVP_PROP_RELEASEDELAY, 0);
    SendMessage(frame, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    idle();
    idle();
    EXPECT_EQ(mvpGetProperty(0, MVP_PROP_BITMAPS), 1);
    SendMessage(frame, WM_SYSCOMMAND, SC_RESTORE, 0);
}

}  // namespace mvptest
