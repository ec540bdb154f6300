// The archive window in an application of its own: its views switched by
// command, closing with and without the question, the icon texts, its
// records dragged out in selection order and image buffers and files
// dropped on it.
#include <afx/docmanager.h>
#include <afx/mdi.h>
#include <afx/winapp.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>

#include "archive_fixture.h"
#include "attached_documents.h"
#include "form_view.h"
#include "gallery_view.h"
#include "insert_source.h"
#include "kpx/buffers.h"
#include "main_window.h"
#include "sheet_view.h"
#include "zylbase/image_files.h"
#include "zylutil/drag_service.h"
#include "zylutil/stock_objects.h"

namespace {

namespace fs = std::filesystem;

// Drives the archive window of an MFC application by commands, window messages and direct calls,
// then checks what it shows, serves and files. The fixture puts up an MDI main frame before a test
// opens an archive, and its helpers act either as a drag source that answers item requests or as a
// drop target that makes them. Dialogs and message boxes are answered from the queues dialogs and
// answers, which must be filled before the step that opens them; boxes and shown record what
// appeared. Closing and desktop drops are followed by draining the message queue before their
// results are checked.
class WindowApp : public CWinApp {
public:
    WindowApp() : CWinApp("ArchiveWindowTest") {}
};

// Owns the application object and the drag source windows of one test. Archives are opened through
// the base fixture, so its SetUp runs first and its TearDown last.
class ArchiveWindowTest : public ArchiveTest {
protected:
    void SetUp() override {
        ArchiveTest::SetUp();
        app = new WindowApp;
        app->m_pDocManager = new CDocManager;
        auto* frame = new CMDIFrameWnd;
        ASSERT_TRUE(frame->Create(nullptr, "Main"));
        frame->ShowWindow(SW_SHOW);
        // Set only once the frame exists: if Create fails, the assertion leaves SetUp early, and
        // the check for a main window in TearDown skips the destruction.
        app->m_pMainWnd = frame;
    }

    void TearDown() override {
        // The source windows read their items from this fixture object, so they have to be gone
        // before it is.
        for (HWND source : sources) ::DestroyWindow(source);
        // The key state lives outside the fixture. A test that ends early with Shift down would
        // otherwise change how the next one closes windows or takes drops.
        winSetKeyDown(VK_SHIFT, false);
        // The windows close their archives before the engine goes.
        if (app->m_pMainWnd) app->m_pMainWnd->DestroyWindow();
        // Messages left over from the destruction are handled here, while the application object
        // still exists.
        orvtest::drainQueue();
        arcForgetDocTemplate();
        delete app;
        ArchiveTest::TearDown();
    }

    // Looks the frame up on each call, so the result changes when another archive opens; tests
    // that need a certain window keep its handle. With no archive open it throws, which the test
    // framework reports as a failure, because there is no reference to return.
    static CArcMainMDI& window() {
        CArcMainMDI* frame = arcGetArchiveFrame();
        if (!frame) throw std::runtime_error("no archive window");
        return *frame;
    }

    // SendMessage returns after the handler has run, so the caller can check the effect directly.
    static void command(UINT id) { window().SendMessage(WM_COMMAND, id, 0); }

    // Sends the update notification along the route that command updates take and reads what the
    // handlers set in the state object. The command itself is not run.
    static bool enabled(UINT id) {
        CTestCmdUI state;
        state.m_nID = id;
        window().OnCmdMsg(id, int(CN_UPDATE_COMMAND_UI), &state, nullptr);
        return state.m_bEnabled;
    }

    // Files n image buffers as new records, of widths 10, 20, ... (or from
    // firstWidth on); the first insertion asks for the archive's first volume.
    void insertImages(int n, int firstWidth = 10) {
        // Decided from the record count, so a further call on the same archive queues no answer
        // for a volume question that will not come.
        if (active().RecordCount() == 0) acceptNewVolume();
        for (int i = 0; i < n; ++i) {
            // The widths serve as marks to tell records apart: insertImages(3) makes 10, 20 and
            // 30, while insertImages(1, 20) makes a single one of 20.
            const WORD buffer = imgAlloc(firstWidth + 10 * i, 8, 1);
            ASSERT_NE(buffer, 0xFFFF);
            int id = -1;
            ASSERT_EQ(active().InsertImage(buffer, "image " + std::to_string(i), true, &id), 0);
            // The buffer remains the test's own after the insertion and is released here.
            imgFree(buffer);
        }
    }

    // A drag source window of the image manager's lists (drag id 16) or
    // of files (flag 0x10000), serving the given items.
    HWND dragSource(DWORD id, DWORD flags, std::vector<tagDRAGITEM> items) {
        // A window procedure must be a lambda without captures, so it reaches the items through
        // this static pointer. The list is shared: a second call replaces what source windows made
        // earlier serve.
        static std::vector<tagDRAGITEM>* served = nullptr;
        served = &sourceItems;
        sourceItems = std::move(items);
        WNDCLASS type{};
        type.lpszClassName = "ArchiveDragSource";
        type.lpfnWndProc = [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
            if (m == WM_DRAGREQUEST) {
                // The requester's structure is both question and answer: dwIndex comes in, szPath
                // and dwItem go out.
                auto* item = reinterpret_cast<tagDRAGITEM*>(lp);
                // Zero for an index past the end tells the requester that there are no more items.
                if (item->dwIndex >= served->size()) return 0;
                // Copies the whole fixed array, terminator included. For a buffer item it is all
                // zeros, and only dwItem carries information.
                std::memcpy(item->szPath, (*served)[item->dwIndex].szPath, sizeof item->szPath);
                item->dwItem = (*served)[item->dwIndex].dwItem;
                return 1;
            }
            // Only counted; the message still goes on to the default procedure.
            if (m == WM_DRAGDONE) ++doneMessages();
            return ::DefWindowProc(w, m, wp, lp);
        };
        ::RegisterClass(&type);
        // Registering the class name again in a later call fails, and the result is not looked at:
        // the class registered first has the same window procedure, so the window can still be
        // created.
        HWND source =
            ::CreateWindow("ArchiveDragSource", "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        dragRegister(source, flags, id, nullptr, 0, nullptr);
        // Remembered so that TearDown destroys it.
        sources.push_back(source);
        return source;
    }

    // Answers the mode question of several files: no record dialog.
    static int fileWithoutDialog(HWND modes) {
        ::CheckRadioButton(modes, 1003, 1005, 1005);
        // Button 1005 is now the checked one of the group 1003 to 1005, and IDOK confirms the
        // dialog with that choice.
        return IDOK;
    }
    // The count runs on through all tests of the process, so a test compares it with the value it
    // read beforehand and not with a fixed number.
    static int& doneMessages() {
        static int count = 0;
        return count;
    }

    // The path stays empty, since the structure starts zeroed.
    static tagDRAGITEM bufferItem(WORD buffer) {
        tagDRAGITEM item{};
        item.dwItem = buffer;
        return item;
    }

    static tagDRAGITEM fileItem(const std::string& path) {
        tagDRAGITEM item{};
        // One byte is left out of the copy, so the zeroed array keeps its terminator even when a
        // longer path is cut off.
        std::strncpy(item.szPath, path.c_str(), sizeof item.szPath - 1);
        return item;
    }

    // The drag service's messages for a drag from source over the window
    // and its drop; the cursor the window showed last and the drop's result.
    static std::pair<HCURSOR, LRESULT> dragAndDrop(HWND source) {
        // The messages go out in the order of a real drag: enter, over, drop. The drop is sent
        // even if the cursor signals a refusal, so a test can check both answers.
        CArcMainMDI& w = window();
        w.SendMessage(WM_DRAGFEEDBACK, DRAG_FEEDBACK_ENTER, reinterpret_cast<LPARAM>(source));
        // One state serves the over message and the drop, so both speak of the same point, source
        // and target.
        tagDRAGSTATE over{sizeof(tagDRAGSTATE), 20, 20, source, w.m_hWnd};
        const auto cursor = reinterpret_cast<HCURSOR>(
            w.SendMessage(WM_DRAGFEEDBACK, DRAG_FEEDBACK_OVER, reinterpret_cast<LPARAM>(&over)));
        const LRESULT dropped =
            w.SendMessage(WM_DRAGDROP, reinterpret_cast<WPARAM>(source), reinterpret_cast<LPARAM>(&over));
        return {cursor, dropped};
    }

    // Asks the window for dragged item `index` as a drop target does.
    static bool requestItem(DWORD index, DWORD kind, std::string* path) {
        // The two kinds used here are 0, which asks for the item itself, and 1, which asks for its
        // name only.
        tagDRAGITEM item{};
        item.dwIndex = index;
        item.dwKind = kind;
        const bool served = window().SendMessage(WM_DRAGREQUEST, 0, reinterpret_cast<LPARAM>(&item)) != 0;
        *path = item.szPath;
        // The path is overwritten even when the request is refused, so callers look at it only
        // after true.
        return served;
    }

    // Asks the window whether a drag may start at a point of a view (in the
    // view's client co-ordinates): 1 yes, -1 refused, 0 no.
    static LRESULT mayDragAt(CWnd* view, POINT client, int subCode = 0) {
        // The question goes to the frame and not to the view, so the point is first mapped into
        // the frame's client co-ordinates.
        CArcMainMDI& w = window();
        POINT at = client;
        ::MapWindowPoints(view->m_hWnd, w.m_hWnd, &at, 1);
        // The frame names itself as the source; no target is known when a drag begins.
        tagDRAGSTATE state{sizeof(tagDRAGSTATE), at.x, at.y, w.m_hWnd, nullptr};
        return w.SendMessage(WM_DRAGBEGIN, WPARAM(subCode), reinterpret_cast<LPARAM>(&state));
    }

    // A client point of a view over the record at a position, found by
    // scanning with the view's own hit test; (-1, -1) for none.
    template <class HitTest>
    static CPoint pointOver(CWnd* view, int position, HitTest recordAt) {
        // Tries points three pixels apart, row by row from the top left, and returns the first
        // hit. A target smaller than that step could be missed.
        CRect client;
        view->GetClientRect(&client);
        for (int y = 2; y < client.bottom; y += 3)
            for (int x = 2; x < client.right; x += 3)
                if (recordAt(CPoint(x, y)) == position) return CPoint(x, y);
        // Both co-ordinates are negative, which no scanned point can be, so callers test x >= 0.
        return CPoint(-1, -1);
    }

    // The first call drops any earlier selection and the others add to it. The list must not be
    // empty, because front() needs an element.
    static void selectInOrder(const std::vector<int>& positions) {
        active().SelectRecords(positions.front(), true, true);
        for (size_t i = 1; i < positions.size(); ++i) active().SelectRecords(positions[i], false, true);
    }

    WindowApp* app = nullptr;
    std::vector<HWND> sources;
    // The items now served by the drag source windows; dragSource replaces the whole list.
    std::vector<tagDRAGITEM> sourceItems;
};

TEST(ArchiveWindowTexts, IconTextIsTheWindowTextUpToItsLastDot) {
    // A text without a dot stays whole, one that starts with its only dot becomes empty, and
    // "cells.2024.final.oar" loses just ".oar", which shows that the cut is made at the last dot
    // and not the first.
    const struct {
        const char* text;
        const char* icon;
    } cases[] = {
        {"lab", "lab"}, {"lab.oar", "lab"}, {"cells.2024.final.oar", "cells.2024.final"}, {"", ""}, {".oar", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(arcIconTextOf(c.text), c.icon) << c.text;
}

// Command 3489 steps through the views in this same order in the switching test below.
TEST(ArchiveWindowTexts, NextViewGoesRound) {
    EXPECT_EQ(arcNextViewKind(CArcMainMDI::kGalleryView), CArcMainMDI::kFormView);
    EXPECT_EQ(arcNextViewKind(CArcMainMDI::kFormView), CArcMainMDI::kSheetView);
    EXPECT_EQ(arcNextViewKind(CArcMainMDI::kSheetView), CArcMainMDI::kGalleryView);
}

TEST_F(ArchiveWindowTest, OpensWithTheGalleryShownAndTheOtherViewsHidden) {
    createArchive("views");
    CArcMainMDI& w = window();
    EXPECT_EQ(w.ViewKind(), CArcMainMDI::kGalleryView);
    ASSERT_NE(w.Gallery(), nullptr);
    ASSERT_NE(w.Form(), nullptr);
    ASSERT_NE(w.Sheet(), nullptr);
    // An MFC frame gives its client area to the pane with the id AFX_IDW_PANE_FIRST, so the shown
    // view must hold it while the hidden ones use ids of their own.
    EXPECT_EQ(w.Gallery()->GetDlgCtrlID(), AFX_IDW_PANE_FIRST);
    EXPECT_EQ(w.Form()->GetDlgCtrlID(), int(CArcMainMDI::kFormPaneId));
    EXPECT_EQ(w.Sheet()->GetDlgCtrlID(), int(CArcMainMDI::kSheetPaneId));
    EXPECT_FALSE(w.Form()->IsWindowVisible());
    EXPECT_FALSE(w.Sheet()->IsWindowVisible());
    EXPECT_TRUE(::IsWindow(w.ToolBar().m_hWnd));
    EXPECT_EQ(w.StatusBar().GetDlgCtrlID(), 59393);
    EXPECT_EQ(w.StatusBar().GetCount(), 4);
    // No records: the form and the sheet are not offered, and the next
    // view stays the gallery.
    EXPECT_FALSE(enabled(3451));
    EXPECT_FALSE(enabled(3452));
    EXPECT_TRUE(enabled(3450));
    command(3489);
    EXPECT_EQ(w.ViewKind(), CArcMainMDI::kGalleryView);
}

TEST_F(ArchiveWindowTest, ViewCommandsSwitchTheShownView) {
    createArchive("switching");
    addRecords(active(), 3);
    // The form and sheet commands are disabled in an archive without records, so records must be
    // in the result before the commands are tried.
    active().Requery(nullptr, false);
    CArcMainMDI& w = window();
    ASSERT_TRUE(enabled(3451));
    ASSERT_TRUE(enabled(3452));
    // Covers a command for the view already shown (3451 twice), the next-view command through a
    // full round, and direct jumps between the views. Each row starts from the view the row before
    // it left, so their order matters.
    const struct {
        UINT command;
        uint32_t shown;
    } steps[] = {
        {3451, CArcMainMDI::kFormView},    {3451, CArcMainMDI::kFormView},  {3452, CArcMainMDI::kSheetView},
        {3489, CArcMainMDI::kGalleryView}, {3489, CArcMainMDI::kFormView},  {3489, CArcMainMDI::kSheetView},
        {3450, CArcMainMDI::kGalleryView}, {3452, CArcMainMDI::kSheetView}, {3451, CArcMainMDI::kFormView},
        {3450, CArcMainMDI::kGalleryView},
    };
    for (const auto& step : steps) {
        command(step.command);
        ASSERT_EQ(w.ViewKind(), step.shown) << "after command " << step.command;
        // Exactly one of the three views may be visible, and that one must also be the active
        // view.
        for (uint32_t kind = 1; kind <= 3; ++kind) {
            CView* view = w.ViewOf(kind);
            EXPECT_EQ(view->IsWindowVisible() != FALSE, kind == step.shown) << "view " << kind;
            if (kind == step.shown) {
                EXPECT_EQ(view->GetDlgCtrlID(), AFX_IDW_PANE_FIRST);
                EXPECT_EQ(w.GetActiveView(), view);
            } else {
                // A view that is switched away has to give the first pane's id back, or the frame
                // would have two candidates for its client area.
                EXPECT_NE(view->GetDlgCtrlID(), AFX_IDW_PANE_FIRST);
            }
        }
    }
    // The three pane ids are still all there.
    std::vector<int> ids;
    // Collected and sorted so that the check does not depend on which hidden view holds which id;
    // a lost or doubled id would show up in the comparison.
    for (uint32_t kind = 1; kind <= 3; ++kind) ids.push_back(w.ViewOf(kind)->GetDlgCtrlID());
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids,
              (std::vector<int>{AFX_IDW_PANE_FIRST, int(CArcMainMDI::kFormPaneId), int(CArcMainMDI::kSheetPaneId)}));
}

TEST_F(ArchiveWindowTest, ClosingAsksUnlessShiftIsHeld) {
    createArchive("closing");
    // Kept because window() throws once the archive has closed.
    const HWND first = window().m_hWnd;
    // Answered No: the window stays.
    answers.push_back(IDNO);
    EXPECT_EQ(window().CloseArchiveWindow(true), IDNO);
    EXPECT_TRUE(answers.empty()) << "the question was not boxes";
    EXPECT_TRUE(::IsWindow(first));
    ASSERT_EQ(boxes.size(), 1u);
    // The question names the archive it is about to close.
    EXPECT_NE(boxes.back().find("closing"), std::string::npos) << boxes.back();
    // Shift held: closed without a question.
    winSetKeyDown(VK_SHIFT, true);
    EXPECT_EQ(window().CloseArchiveWindow(true), 1);
    winSetKeyDown(VK_SHIFT, false);
    orvtest::drainQueue();
    EXPECT_FALSE(::IsWindow(first));
    // Still the one box from the refused attempt, so the close with Shift down added none.
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(arcLastArchiveWindowText(), "") << "no archive window is open";
}

TEST_F(ArchiveWindowTest, CloseWithoutAskingAndCloseAnsweredYes) {
    createArchive("first");
    const HWND first = window().m_hWnd;
    createArchive("second");
    const HWND second = window().m_hWnd;
    ASSERT_NE(first, second);
    // As sent to an MDI child, this message carries the window losing activation in wParam and the
    // one gaining it in lParam, so the second window is told that it is now active.
    window().SendMessage(WM_MDIACTIVATE, reinterpret_cast<WPARAM>(first), reinterpret_cast<LPARAM>(second));
    command(3502);
    orvtest::drainQueue();
    EXPECT_FALSE(::IsWindow(second));
    // The message text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(boxes.empty()) << "3502 boxes " << boxes.front();
    ASSERT_TRUE(::IsWindow(first));
    // The window left open gives the remembered text.
    EXPECT_EQ(arcIconTextOf(arcLastArchiveWindowText()), "first") << arcLastArchiveWindowText();
    answers.push_back(IDYES);
    ::SendMessage(first, WM_CLOSE, 0, 0);
    orvtest::drainQueue();
    EXPECT_FALSE(::IsWindow(first));
    // The count covers both closings: none for the command, one for WM_CLOSE.
    EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(ArchiveWindowTest, DraggedItemsAreTheSelectedRecordsInSelectionOrderWithoutImagelessOnes) {
    createArchive("dragging");
    // Positions 0, 2 and 4 with image files of widths 10, 20 and 30; 1 and
    // 3 without.
    insertImages(1, 10);
    addRecords(active(), 1, 1);
    insertImages(1, 20);
    addRecords(active(), 1, 2);
    insertImages(1, 30);
    active().Requery(nullptr, false);
    ASSERT_EQ(active().RecordCount(), 5);
    // In {3, 0} record 3 has no image and is left out, so index 0 already serves record 0 with
    // width 10. With {1, 3} nothing remains and the first request is refused.
    const struct {
        std::vector<int> selected;
        std::vector<int> widths;
    } cases[] = {
        {{0, 1, 2, 3, 4}, {10, 20, 30}},
        {{4, 1, 3, 2}, {20, 30}},
        {{1, 3}, {}},
        {{3, 0}, {10}},
    };
    for (const auto& c : cases) {
        selectInOrder(c.selected);
        std::vector<int> widths;
        std::vector<std::string> paths;
        std::string path;
        // Requests rising indexes until one is refused, which is how a drop target learns the
        // number of items.
        for (DWORD index = 0; requestItem(index, 0, &path); ++index) {
            paths.push_back(path);
            // Starts at one pixel, so a width of 10, 20 or 30 can only come from the loaded file.
            const WORD loaded = imgAlloc(1, 1, 1);
            EXPECT_TRUE(imgLoad(loaded, path.c_str())) << path;
            WORD width = 0, height = 0;
            bmpGetDimension(loaded, &width, &height);
            widths.push_back(width);
            imgFree(loaded);
        }
        EXPECT_EQ(widths, c.widths) << "selection of " << c.selected.size();
        // Asking for names only gives the same paths; past the end nothing.
        for (size_t index = 0; index < paths.size(); ++index) {
            ASSERT_TRUE(requestItem(DWORD(index), 1, &path));
            // Compares the files the paths lead to, not their spelling.
            EXPECT_TRUE(fs::equivalent(path, paths[index])) << path;
        }
        EXPECT_FALSE(requestItem(DWORD(paths.size()), 1, &path));
        EXPECT_FALSE(requestItem(99, 0, &path)) << "an index past the selection";
    }
}

TEST_F(ArchiveWindowTest, DragsStartOverSelectedRecordsOfEachView) {
    createArchive("starting");
    insertImages(3);
    active().Requery(nullptr, false);
    CArcMainMDI& w = window();
    // Gives the views a fixed size with room for the cells and rows that the scans look for.
    w.MoveWindow(0, 0, 700, 500);
    // Record 1 stays unselected, to serve as the refused case in the gallery and the sheet.
    selectInOrder({0, 2});

    // Gallery: a selected record's cell starts, an unselected one refuses,
    // empty space does nothing; Shift or Control held never starts.
    CArcVwGallery* gallery = w.Gallery();
    const auto galleryHit = [gallery](CPoint p) { return gallery->RecordAt(p); };
    const CPoint selected = pointOver(gallery, 2, galleryHit), unselected = pointOver(gallery, 1, galleryHit);
    ASSERT_GE(selected.x, 0) << "no cell of record 2 in the gallery";
    ASSERT_GE(unselected.x, 0);
    CRect client;
    gallery->GetClientRect(&client);
    // A shiftKey of 0 means no key is held. The same selected cell that answers 1 without a key
    // answers 0 with Shift or Control, so the key alone makes the difference.
    const struct {
        CPoint at;
        int shiftKey;
        LRESULT answer;
    } galleryCases[] = {
        {selected, 0, 1},        {unselected, 0, -1},       {CPoint(client.right - 3, client.bottom - 3), 0, 0},
        {selected, VK_SHIFT, 0}, {selected, VK_CONTROL, 0},
    };
    for (const auto& c : galleryCases) {
        if (c.shiftKey) winSetKeyDown(c.shiftKey, true);
        EXPECT_EQ(mayDragAt(gallery, c.at), c.answer) << c.at.x << "," << c.at.y << " key " << c.shiftKey;
        if (c.shiftKey) winSetKeyDown(c.shiftKey, false);
        // Ends the drag that the question may have started, so the next case begins without one;
        // it is sent after refusals too.
        window().SendMessage(WM_DRAGEND, 0, 0);
    }
    EXPECT_EQ(w.DragRecordPosition(), -1);

    // Sheet: the same rules over its rows.
    command(3452);
    CArcVwSheet* sheet = w.Sheet();
    const auto sheetHit = [sheet](CPoint p) { return sheet->RecordAt(p, nullptr); };
    const CPoint row2 = pointOver(sheet, 2, sheetHit), row1 = pointOver(sheet, 1, sheetHit);
    ASSERT_GE(row2.x, 0) << "no row of record 2 in the sheet";
    EXPECT_EQ(mayDragAt(sheet, row2), 1);
    window().SendMessage(WM_DRAGEND, 0, 0);
    EXPECT_EQ(mayDragAt(sheet, row1), -1);
    // The same point was refused just before with sub-code 0, as its record is not selected.
    EXPECT_EQ(mayDragAt(sheet, row1, -1), 1) << "sub-code -1 takes any row";
    window().SendMessage(WM_DRAGEND, 0, 0);

    // Form: only over the picture, and then only the current record is
    // served, whatever is selected.
    command(3451);
    CArcVwForm* form = w.Form();
    const int current = active().CurrentPosition();
    const CRect picture = form->ImageRect();
    ASSERT_FALSE(picture.IsRectEmpty());
    // Forty pixels right of and below the picture's corner is outside it, so no drag starts.
    EXPECT_EQ(mayDragAt(form, CPoint(picture.right + 40, picture.bottom + 40)), 0);
    EXPECT_EQ(mayDragAt(form, picture.CenterPoint()), 1);
    // The window remembers the record under the drag and answers item requests from it until the
    // drag is done.
    EXPECT_EQ(w.DragRecordPosition(), current);
    std::string first, path;
    ASSERT_TRUE(requestItem(0, 0, &first));
    // Records 0 and 2 are still selected, so a second item here would mean that the selection was
    // served.
    EXPECT_FALSE(requestItem(1, 0, &path)) << "a drag from the form serves one item";
    window().SendMessage(WM_DRAGDONE, 0, 0);
    // With the position cleared, requests follow the selection again, which the comparison below
    // relies on.
    EXPECT_EQ(w.DragRecordPosition(), -1);
    // The item is the current record's image.
    selectInOrder({current});
    ASSERT_TRUE(requestItem(0, 0, &path));
    EXPECT_EQ(path, first);
}

TEST_F(ArchiveWindowTest, DroppedImageBuffersBecomeRecords) {
    createArchive("buffers");
    insertImages(1);
    const int before = active().RecordCount();
    const WORD a = imgAlloc(16, 16, 1), b = imgAlloc(24, 16, 1);
    // The third item carries buffer 0 and must not become a record: three items are offered and
    // two records are expected.
    const HWND source = dragSource(16, 0, {bufferItem(a), bufferItem(b), bufferItem(0)});
    const int done = doneMessages();
    const auto [cursor, dropped] = dragAndDrop(source);
    EXPECT_EQ(cursor, utlGetStockObject(UTL_STOCK_DROP));
    EXPECT_EQ(dropped, 1);
    EXPECT_EQ(active().RecordCount(), before + 2);
    EXPECT_EQ(doneMessages(), done + 1) << "the source is told the drop ended";
    // The drop leaves the buffers with their source, which releases them itself.
    imgFree(a);
    imgFree(b);
}

TEST_F(ArchiveWindowTest, DroppedFilesFromADragAndFromTheDesktopBecomeRecords) {
    createArchive("files");
    insertImages(1);
    // Files written by Pillow, one a text file.
    const fs::path dir = folder("dropped");
    fs::create_directories(dir);
    const auto made =
        orvtest::runTool(orvtest::kPython, {"-c",
                                            "import sys\nfrom PIL import Image\n"
                                            "Image.new('L', (33, 12), 90).save(sys.argv[1] + '/a.png')\n"
                                            "Image.new('RGB', (21, 9), (200, 10, 10)).save(sys.argv[1] + '/b.tif')\n"
                                            "open(sys.argv[1] + '/notes.txt', 'w').write('not an image')\n",
                                            dir.string()});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    int records = active().RecordCount();
    const HWND source = dragSource(2048, DRAG_FILESOURCE,
                                   {fileItem((dir / "a.png").string()), fileItem((dir / "notes.txt").string()),
                                    fileItem((dir / "b.tif").string())});
    // Two image files: the insertion mode is asked; no record dialog.
    dialogs.push_back(fileWithoutDialog);
    EXPECT_EQ(dragAndDrop(source).second, 1);
    EXPECT_EQ(active().RecordCount(), records + 2);

    // From the desktop: the text file is not opened (answered No once).
    records = active().RecordCount();
    answers.push_back(IDNO);
    // The strings need names of their own, because the array below holds only pointers into them.
    const std::string a = (dir / "a.png").string(), text = (dir / "notes.txt").string(), b = (dir / "b.tif").string();
    // The text file is listed twice on purpose, to show that the question about it comes once per
    // drop and not once per file.
    const char* paths[] = {a.c_str(), text.c_str(), b.c_str(), text.c_str()};
    dialogs.push_back(fileWithoutDialog);
    ASSERT_TRUE(winDropFiles(window().m_hWnd, paths, 4, POINT{10, 10}));
    orvtest::drainQueue();
    EXPECT_EQ(active().RecordCount(), records + 2);
    // The count covers the whole test, so the text file in the first drag raised no box at all.
    EXPECT_EQ(boxes.size(), 1u) << "boxes once for the files that are not images";
}

TEST_F(ArchiveWindowTest, SeveralDroppedFilesAskHowTheyAreFiledOneNever) {
    createArchive("modes");
    insertImages(1);
    const fs::path dir = folder("modes");
    fs::create_directories(dir);
    const auto made = orvtest::runTool(orvtest::kPython, {"-c",
                                                          "import sys\nimport numpy, tifffile\n"
                                                          "for i in range(3):\n"
                                                          "    tifffile.imwrite(f'{sys.argv[1]}/{i}.tif', "
                                                          "numpy.full((8, 10 + i), 40 * i, numpy.uint8))\n",
                                                          dir.string()});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    const std::string files[] = {(dir / "0.tif").string(), (dir / "1.tif").string(), (dir / "2.tif").string()};
    const char* paths[] = {files[0].c_str(), files[1].c_str(), files[2].c_str()};
    struct Case {
        int files;
        bool asked;
        int button;  // of the mode dialog
        int made;
    };
    // One file brings up the record dialog and makes one record. Three files bring up the mode
    // dialog and make three records on IDOK and none on IDCANCEL.
    for (const Case& c : {Case{1, false, 0, 1}, Case{3, true, IDOK, 3}, Case{3, true, IDCANCEL, 0}}) {
        const int before = active().RecordCount();
        const size_t shownBefore = shown.size();
        bool modesOffered = false;
        // One file goes through the record dialog, confirmed as it comes.
        if (!c.asked)
            dialogs.push_back([](HWND entry) {
                ::SendMessage(entry, WM_COMMAND, IDOK, 0);
                return 0;
            });
        if (c.asked)
            dialogs.push_back([&](HWND dialog) {
                // The archive has no mandatory field without a default: every mode.
                modesOffered = ::IsWindowEnabled(::GetDlgItem(dialog, 1005)) &&
                               ::SendDlgItemMessage(dialog, 1003, BM_GETCHECK, 0, 0) == BST_CHECKED;
                const fs::path artefacts = orvtest::binDir() / "test-artefacts";
                fs::create_directories(artefacts);
                winRenderWindowToImage(dialog, (artefacts / "insert-mode-dialog.png").c_str());
                ::SendDlgItemMessage(dialog, 1003, BM_SETCHECK, BST_UNCHECKED, 0);
                ::SendDlgItemMessage(dialog, 1005, BM_SETCHECK, BST_CHECKED, 0);
                return c.button;
            });
        ASSERT_TRUE(winDropFiles(window().m_hWnd, paths, c.files, POINT{10, 10}));
        orvtest::drainQueue();
        // One dialog per drop in all three cases: with button 1005 chosen, no record dialog
        // follows the mode dialog.
        ASSERT_EQ(shown.size() - shownBefore, 1u) << c.files;
        // Compares two truth values, so it fails both when the mode dialog is missing for several
        // files and when it appears for one.
        EXPECT_EQ(shown.back() == "Insert Several Images", c.asked) << shown.back();
        if (c.asked) EXPECT_TRUE(modesOffered);
        EXPECT_EQ(active().RecordCount(), before + c.made) << c.files << " files, button " << c.button;
        // Holds after the cancelled drop as well: files that were refused must not wait for a
        // later insertion.
        EXPECT_FALSE(arcInsertSource().HasPending());
    }
}

TEST_F(ArchiveWindowTest, WithShiftHeldADroppedFileIsAttachedToTheCurrentRecord) {
    createArchive("attach");
    insertImages(1);
    command(3451);  // the form view: the drop goes to the current record
    const fs::path dir = folder("attached");
    fs::create_directories(dir);
    const auto made = orvtest::runTool(
        orvtest::kPython,
        {"-c", "import sys\nfrom PIL import Image\nImage.new('L', (33, 12), 90).save(sys.argv[1])\n",
         (dir / "stain.png").string()});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    const int records = active().RecordCount();
    const HWND source = dragSource(16, DRAG_FILESOURCE, {fileItem((dir / "stain.png").string())});
    winSetKeyDown(VK_SHIFT, true);
    // The result is kept so that Shift can be released before any check.
    const LRESULT dropped = dragAndDrop(source).second;
    winSetKeyDown(VK_SHIFT, false);
    EXPECT_EQ(dropped, 1);
    EXPECT_EQ(active().RecordCount(), records) << "no new record";
    std::string documents;
    ASSERT_TRUE(arcCurrentDocumentsFolder(&active(), &documents));
    // The attached copy keeps the file name of the dropped file.
    EXPECT_TRUE(fs::is_regular_file(fs::path(documents) / "stain.png"));
    EXPECT_TRUE(active().HasAttachedDocuments(-1));
}

TEST_F(ArchiveWindowTest, AReadOnlyArchiveTakesNoDrop) {
    createArchive("readonly");
    insertImages(1);
    const int before = active().RecordCount();
    // Set only after the first record is in, since the insertion itself needs a writable archive.
    active().SetReadOnly(true);
    const WORD a = imgAlloc(16, 16, 1);
    const HWND source = dragSource(16, 0, {bufferItem(a)});
    const auto [cursor, dropped] = dragAndDrop(source);
    EXPECT_EQ(cursor, utlGetStockObject(UTL_STOCK_LOCKED));
    EXPECT_EQ(dropped, 0);
    active().SetReadOnly(false);
    EXPECT_EQ(active().RecordCount(), before);
    imgFree(a);
}

TEST_F(ArchiveWindowTest, ADropFromItselfTakesNothing) {
    createArchive("self");
    insertImages(2);
    // With two records selected the window has items to offer, so the refusal comes from source
    // and target being the same and not from an empty drag.
    selectInOrder({0, 1});
    const int before = active().RecordCount();
    EXPECT_EQ(dragAndDrop(window().m_hWnd).second, 0);
    EXPECT_EQ(active().RecordCount(), before);
}

}  // namespace
