// Drag conversations through the utility library's drag service: the
// notifications that reach the visible tab, and the files a file source
// drops into buffers.
#include <gtest/gtest.h>

#include <orvtest/orvtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "kpx/buffers.h"
#include "kpx/types.h"
#include "operand_window.h"
#include "page_kinds.h"
#include "thumb_list.h"
#include "drag_support.h"
#include "zylbase/file_types.h"
#include "zylbase/image_buffers.h"
#include "zylbase/image_files.h"
#include "zylgal/requests.h"
#include "zylgal/tab_container.h"
#include "zylutil/drag_service.h"
#include "zylutil/dragdrop.h"
#include "zylutil/stock_objects.h"

namespace {

std::vector<std::pair<WPARAM, LPARAM>> g_notes;
// What the tab's callback answers when asked whether a buffer is protected: 0 for no, 1 for yes.
DWORD g_protected = 0;
// Answers the protection query through the request's dwResult and records the other notifications
// in order. Picture requests, visibility changes and the query itself are left out, so g_notes
// holds just what the tests count, such as drops and clicks.
LRESULT CALLBACK recordingTab(HWND, UINT code, WPARAM wParam, LPARAM lParam) {
    if (code == WM_TBNOTIFY && wParam == TBN_PROTECTED) reinterpret_cast<tagTBREQUEST*>(lParam)->dwResult = g_protected;
    if (code == WM_TBNOTIFY && wParam != TBN_MINIPIC && wParam != TBN_TABVISIBLE && wParam != TBN_PROTECTED)
        g_notes.emplace_back(wParam, lParam);
    return 0;
}

// A window whose objects are files, as a file manager's drag source.
std::vector<std::string> g_files;
// Allows every drag to begin and then hands out one path per request. Returning 0 past the end
// finishes the list: with three entries, indexes 0 to 2 return 1 and index 3 returns 0. An empty
// path still returns 1, so the entries after it are reached.
LRESULT CALLBACK fileSourceProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_DRAGBEGIN) return 1;
    if (m != WM_DRAGREQUEST) return DefWindowProc(w, m, wp, lp);
    auto* item = reinterpret_cast<tagDRAGITEM*>(lp);
    if (item->dwIndex >= g_files.size()) return 0;
    std::snprintf(item->szPath, sizeof(item->szPath), "%s", g_files[item->dwIndex].c_str());
    return 1;
}

// Offers two lists to drag between: a_ belongs to the visible gallery page, while b_ is built by
// the fixture on the same page object but in a second host. The hosts cover x from 0 to 300 and
// from 400 to 700, so a screen point belongs to one of them at most.
class Drag : public ::testing::Test {
protected:
    void SetUp() override {
        zylgal::createContainer();
        hostA_ = CreateWindowEx(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 900, nullptr, nullptr, nullptr, nullptr);
        zylgal::setContainerWindow(hostA_);
        ASSERT_TRUE(tbAddTabItem(2, TBTYPE_IMAGE, 1, 31, 0, "Gallery", nullptr, nullptr, 10, &recordingTab));
        zylgal::selectTab(0);
        page_ = static_cast<zylgal::ImagePage*>(zylgal::pageAt(0)->page);
        a_ = page_->list();
        hostB_ = CreateWindowEx(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 400, 0, 300, 900, nullptr, nullptr, nullptr, nullptr);
        // The fixture owns this list and deletes it in TearDown; a_ comes from the page and is not
        // deleted here.
        b_ = new zylgal::ThumbList(page_, 10, 0);
        b_->create(WS_CHILD | WS_VISIBLE, {0, 0, 280, 6 * b_->rowHeight()}, hostB_, 1765);
        rows(a_, 6);
        rows(b_, 6);
        // Cleared as the last step, so notifications caused by the setup itself are not counted by
        // a test.
        g_notes.clear();
        g_protected = 0;
    }
    void TearDown() override {
        // b_ goes first, while its parent window and the page it was built on still exist.
        delete b_;
        DestroyWindow(hostB_);
        zylgal::destroyContainer();
        DestroyWindow(hostA_);
        // File drops load images into these buffers, which are not tied to the container. Freeing
        // all ten lets the next test find them empty.
        for (WORD b = 1; b <= 10; ++b) bmpFree(b);
    }
    static void rows(zylgal::ThumbList* list, int n) {
        RECT outer, client;
        GetWindowRect(list->window(), &outer);
        GetClientRect(list->window(), &client);
        SetWindowPos(list->window(), nullptr, 0, 0, outer.right - outer.left,
                     n * list->rowHeight() + (outer.bottom - outer.top) - client.bottom, SWP_NOMOVE | SWP_NOZORDER);
    }
    // The screen point inside an item's cell.
    static POINT at(zylgal::ThumbList* list, WORD item) {
        // cellRect wants the row, not the item: with item 1 on top, item 4 is row 3. The point
        // depends on the scroll position and has to be taken again after scrolling.
        const RECT cell = list->cellRect(item - list->firstVisible());
        POINT p{cell.left + 20, cell.top + 20};
        ClientToScreen(list->window(), &p);
        return p;
    }
    static LPARAM clientOf(HWND window, POINT screen) {
        // Mouse messages carry coordinates relative to the window they are sent to. A target in
        // another window simply gives values outside the source's client area.
        ScreenToClient(window, &screen);
        return MAKELPARAM(screen.x, screen.y);
    }
    // Presses on `from`, moves beyond the drag threshold, then to `to`;
    // the cursor shown there; drops unless told not to.
    static HCURSOR drag(HWND source, POINT from, POINT to, bool drop = true) {
        // All messages go to the source, even when the pointer is over another window, just as
        // they would with the mouse captured.
        SendMessage(source, WM_LBUTTONDOWN, MK_LBUTTON, clientOf(source, from));
        SendMessage(source, WM_MOUSEMOVE, MK_LBUTTON, clientOf(source, {from.x + 12, from.y + 12}));
        SendMessage(source, WM_MOUSEMOVE, MK_LBUTTON, clientOf(source, to));
        // Read before the button goes up, because the drop ends the drag and the cursor with it.
        HCURSOR shown = GetCursor();
        if (drop) SendMessage(source, WM_LBUTTONUP, 0, clientOf(source, to));
        return shown;
    }
    HWND hostA_ = nullptr, hostB_ = nullptr;
    zylgal::ImagePage* page_ = nullptr;
    zylgal::ThumbList* a_ = nullptr;
    zylgal::ThumbList* b_ = nullptr;
};

}  // namespace

TEST_F(Drag, ItemOntoAnItemOfAnotherList) {
    EXPECT_EQ(drag(a_->window(), at(a_, 3), at(b_, 5)), utlGetStockObject(UTL_STOCK_DROP));
    ASSERT_EQ(g_notes.size(), 1u);
    EXPECT_EQ(g_notes[0].first, TBN_ITEM);
    // The high word holds the target item in its upper byte and the dragged one in its lower: item
    // 3 onto item 5 gives 0x0503, and the whole value is 0x05030005.
    EXPECT_EQ(g_notes[0].second, ((((5 << 8) | 3) << 16) | 5));
    EXPECT_EQ(tbGetItem(TBTYPE_IMAGE, TBROLE_DRAG), 3) << "the dragged item";
    EXPECT_FALSE(dragIsGoingOn());
}

TEST_F(Drag, OntoTheSameItemNothingHappens) {
    // The lists are different windows, but both items stand for buffer 3. What counts is the
    // buffer number, not the window.
    drag(a_->window(), at(a_, 3), at(b_, 3));
    EXPECT_TRUE(g_notes.empty());
}

TEST_F(Drag, OverAProtectedItemShowsTheLockedCursor) {
    tbSetList(TBTYPE_IMAGE, 4, TBPROP_PROTECTION, 1, 0);
    // Without the drop the button stays down, so only the cursor is tested and nothing is changed.
    EXPECT_EQ(drag(a_->window(), at(a_, 2), at(b_, 4), false), utlGetStockObject(UTL_STOCK_LOCKED));
    EXPECT_EQ(drag(a_->window(), at(a_, 2), at(b_, 2), false), utlGetStockObject(UTL_STOCK_DROP));
    // Ends the drag that the two calls above left going, so it does not reach into the next test.
    SendMessage(a_->window(), WM_LBUTTONUP, 0, 0);
}

TEST_F(Drag, FilesLoadIntoConsecutiveBuffersUpToTheLastItem) {
    const std::string open = (orvtest::tempDir() / "notes.txt").string();
    const std::string first = (orvtest::tempDir() / "first.tif").string();
    const std::string second = (orvtest::tempDir() / "second.tif").string();
    // Buffer 40 lies outside the ten buffers of the gallery, so making the files does not fill any
    // that the checks look at.
    ASSERT_TRUE(bmpCreate(40, 8, 8, 8, KPX_TYPE_MONO));
    ASSERT_TRUE(imgSave(40, first.c_str(), 0));
    ASSERT_TRUE(imgSave(40, second.c_str(), 0));
    bmpFree(40);
    WNDCLASS wc{};
    wc.lpfnWndProc = &fileSourceProc;
    wc.lpszClassName = "OrvTestFileSource";
    RegisterClass(&wc);
    HWND files = CreateWindowEx(0, "OrvTestFileSource", "", WS_POPUP | WS_VISIBLE, 800, 0, 100, 100, nullptr, nullptr,
                                nullptr, nullptr);
    // Registers the window as a source of files; from then on the drag service asks its procedure
    // for the objects.
    ASSERT_TRUE(dragRegister(files, DRAG_FILESOURCE, 64, nullptr, 0, nullptr));
    g_files = {"", first, second};  // an object without path is skipped
    // The source stands at x = 800, so (820, 20) is a point inside it. The files fill buffers from
    // the target on: first.tif goes to 4 and second.tif to 5. Buffer 6 stays empty, as the entry
    // without a path takes none.
    drag(files, {820, 20}, at(b_, 4));
    EXPECT_FALSE(imgIsEmpty(4));
    EXPECT_FALSE(imgIsEmpty(5));
    EXPECT_TRUE(imgIsEmpty(6));
    // From the last item on only one file goes in.
    drag(files, {820, 20}, at(b_, 6));
    // Scrolls towards the end of the list; at() then works out item 10's cell from the new first
    // item.
    SendMessage(b_->window(), WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 4), 0);
    drag(files, {820, 20}, at(b_, 10));
    // Two files were dropped, but there is no item after 10 for the second. Buffer 9 being empty
    // shows that the loading does not move back to make room.
    EXPECT_FALSE(imgIsEmpty(10));
    EXPECT_TRUE(imgIsEmpty(9));
    DestroyWindow(files);
}

namespace {

// A screen point 8 pixels inside an operand slot. The window reports four positions, so slot must
// be 0 to 3; the tests below use 0 for Src, 1 for Dest and 2 for Src 2.
POINT slotPoint(HWND operands, int slot) {
    int xs[4];
    zylgal::operandSlotPositions(operands, xs);
    POINT p{xs[slot] + 8, 10};
    ClientToScreen(operands, &p);
    return p;
}

POINT iconPoint(HWND icon) {
    POINT p{10, 10};
    ClientToScreen(icon, &p);
    return p;
}

}  // namespace

TEST_F(Drag, OntoOperandSlots) {
    HWND operands = page_->operandWindow();
    ASSERT_TRUE(IsWindowVisible(operands));
    EXPECT_EQ(drag(a_->window(), at(a_, 4), slotPoint(operands, 2)), utlGetStockObject(UTL_STOCK_DROP));
    ASSERT_EQ(g_notes.size(), 1u);
    EXPECT_EQ(g_notes[0].first, TBN_OPERAND);
    // Here the dragged buffer is in the upper byte and the slot in the lower, the reverse of an
    // item drop: buffer 4 onto slot 2 gives 0x04020005.
    EXPECT_EQ(g_notes[0].second, ((((4 << 8) | 2) << 16) | 5)) << "buffer 4 onto Src 2";
    g_notes.clear();
    // From now on the callback reports the buffer as protected. Dest must refuse it with the
    // locked cursor and without a notification, while Src still takes it.
    g_protected = 1;
    EXPECT_EQ(drag(a_->window(), at(a_, 4), slotPoint(operands, 1)), utlGetStockObject(UTL_STOCK_LOCKED));
    EXPECT_TRUE(g_notes.empty()) << "a protected buffer is not dropped on Dest";
    EXPECT_EQ(drag(a_->window(), at(a_, 4), slotPoint(operands, 0)), utlGetStockObject(UTL_STOCK_DROP));
    EXPECT_EQ(g_notes.size(), 1u) << "but on Src";
}

TEST_F(Drag, OntoActionIcons) {
    HWND apply = page_->actionIcon(1003);
    ASSERT_NE(apply, nullptr);
    EXPECT_EQ(drag(a_->window(), at(a_, 2), iconPoint(apply)), utlGetStockObject(UTL_STOCK_LOCKED));
    EXPECT_TRUE(g_notes.empty()) << "icon 1003 without text refuses";
    // The text is what makes the icon a target: the same drag that was refused above now goes
    // through.
    tbSetIconText(TBTYPE_IMAGE, 1003, "Apply");
    EXPECT_EQ(drag(a_->window(), at(a_, 2), iconPoint(apply)), utlGetStockObject(UTL_STOCK_DROP));
    ASSERT_EQ(g_notes.size(), 1u);
    // For an icon the notification code is the icon's own id, and the high word holds the dragged
    // buffer alone: buffer 2 gives 0x00020005.
    EXPECT_EQ(g_notes[0], std::make_pair(WPARAM(1003), LPARAM((2 << 16) | 5)));
    g_notes.clear();
    // Command 1280 disables the icon with 1 and enables it with 0; command 1281 asks for the state
    // and returns 1 while it is disabled.
    SendMessage(apply, WM_COMMAND, 1280, 1);
    EXPECT_EQ(SendMessage(apply, WM_COMMAND, 1281, 0), 1);
    drag(a_->window(), at(a_, 2), iconPoint(apply));
    EXPECT_TRUE(g_notes.empty()) << "a disabled icon takes nothing";
    SendMessage(apply, WM_LBUTTONDOWN, 0, 0);
    EXPECT_TRUE(g_notes.empty()) << "nor clicks";
    SendMessage(apply, WM_COMMAND, 1280, 0);
    SendMessage(apply, WM_LBUTTONUP, 0, 0);
    // g_notes was last cleared before the icon was disabled, so this single entry also proves that
    // the refused drag and the earlier press left nothing behind.
    EXPECT_EQ(g_notes, (std::vector<std::pair<WPARAM, LPARAM>>{{1003, WM_LBUTTONUP}}));
}

TEST(ActionIcons, SpreadAlongTheBottom) {
    HWND parent = CreateWindowEx(0, "STATIC", "", WS_POPUP, 0, 0, 200, 300, nullptr, nullptr, nullptr, nullptr);
    HWND icons[4];
    // Bits 1 and 3 of the mask ask for icons 1001 and 1003. They land in the array at their bit
    // number, and an icon that was not asked for leaves a null there.
    EXPECT_EQ(zylgal::createActionIcons(nullptr, parent, 0b1010, icons), 2);
    EXPECT_EQ(icons[0], nullptr);
    // The drag ids are single bits, 1 << 7 for icon 1001 and 1 << 9 for 1003, so several can be
    // combined in one mask.
    EXPECT_EQ(zylgal::actionIconDragId(1001), 128u);
    EXPECT_EQ(zylgal::actionIconDragId(1003), 512u);
    zylgal::layoutActionIcons(icons, {0, 0, 200, 300});
    RECT r1, r3;
    GetWindowRect(icons[1], &r1);
    GetWindowRect(icons[3], &r3);
    // The parent is a borderless popup at the screen's origin, so the screen coordinates read here
    // equal positions inside it.
    EXPECT_EQ(r1.left, 42);
    EXPECT_EQ(r3.left, 120);
    EXPECT_EQ(r1.top, 300 - 52);
    DestroyWindow(parent);
}

TEST_F(Drag, ItemFromAScreenPoint) {
    EXPECT_EQ(tbGetFBFromPoint(TBTYPE_IMAGE, at(a_, 4).x, at(a_, 4).y), 4);
    // 255 stands for whatever type is visible, whereas a definite type has to match the visible
    // page. 0xFFFF means that no item was found.
    EXPECT_EQ(tbGetFBFromPoint(255, at(a_, 2).x, at(a_, 2).y), 2);
    EXPECT_EQ(tbGetFBFromPoint(TBTYPE_GRAPH, at(a_, 2).x, at(a_, 2).y), 0xFFFF) << "not the visible type";
    EXPECT_EQ(tbGetFBFromPoint(TBTYPE_IMAGE, at(b_, 2).x, at(b_, 2).y), 0xFFFF) << "not in the visible page";
}

namespace {

// Finds the module that contains this very function, so that the resource ids below are looked up
// in the test's own resources.
HINSTANCE testInstance() { return winModuleFromAddress(reinterpret_cast<const void*>(&testInstance)); }

// A file type of the test's resources, of a kind of document.
void registerType(WORD id, WORD kind, DWORD extension, DWORD description) {
    tagSYSFILETYPE type{};
    type.wType = id;
    type.wKind = kind;
    type.dwFlags = SYSFT_LOAD | SYSFT_ALWAYS;
    type.dwExtensionID = extension;
    type.dwDescriptionID = description;
    type.hInstance = testInstance();
    // An ASSERT in a helper leaves just the helper: a failed registration is reported, but the
    // calling test runs on.
    ASSERT_TRUE(sysRegisterFileType(&type, -1));
}

}  // namespace

// Images and spectra go into buffers; image databases and files that are
// not open yet are opened as documents.
TEST(DropAcceptance, ByTheFilesDocumentType) {
    registerType(901, 4, 31, 41);
    registerType(902, 12, 32, 42);
    const struct {
        // item matters for the rows without a path, where a number above 0 marks an item of
        // another list and 0 marks nothing at all.
        const char* path;
        DWORD item;
        bool acceptable, other;
    } cases[] = {
        {"", 3, true, false},                       // an item of another list
        {"", 0, false, false},                      // neither path nor item
        {"/data/cells.tif", 0, true, false},        // an image
        {"/data/spectrum.msa", 0, true, false},     // a spectrum
        {"/data/archive.odb", 0, true, true},       // an image database
        {"/data/notes.txt", 0, true, true},         // another document, not open
    };
    for (const auto& c : cases) {
        tagDRAGITEM item{};
        std::snprintf(item.szPath, sizeof(item.szPath), "%s", c.path);
        item.dwItem = c.item;
        // Starts as the opposite of the expected value, so the check passes only if the function
        // really writes it, also when it refuses the drop.
        bool other = !c.other;
        EXPECT_EQ(zylgal::isDropAcceptable(item, &other), c.acceptable) << c.path;
        EXPECT_EQ(other, c.other) << c.path;
    }
    // The types are removed by module, which takes out both registrations at once and leaves none
    // for other tests.
    sysUnregisterFileTypes(testInstance());
}
