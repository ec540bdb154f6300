// The report view as a drop target, with a drag source of our own that
// answers the view's item requests and notes the end notice: the cursor
// answers while a drag enters, moves and leaves (neutral over empty paper
// and on a read-only report, refused over a frame that does not take what
// the source drags), and drops on empty paper, from a source that is gone
// of an item value that names no records and of records whose selection
// cannot be read.
#include "image_frame.h"
#include "report_fixture.h"
#include "served_document.h"

#include <orvtest/message_boxes.h>
#include <zylutil/drag_service.h>
#include <zylutil/messages.h>
#include <zylutil/stock_objects.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace reptest;

namespace report_view_drop_test {

// What the source was asked and told.
struct SourceLog {
    DWORD item = 0;  // the value it answers for its items
    int requests = 0;
    int doneNotices = 0;
};
SourceLog g_source;

LRESULT CALLBACK sourceProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_DRAGREQUEST: {
        auto* item = reinterpret_cast<tagDRAGITEM*>(lParam);
        ++g_source.requests;
        if (!item || item->dwIndex != 0) return 0;
        item->dwItem = g_source.item;
        return 1;
    }
    case WM_DRAGDONE: ++g_source.doneNotices; return 1;
    default: return DefWindowProc(window, message, wParam, lParam);
    }
}

HWND makeSource(DWORD dragId) {
    static const bool registered = [] {
        WNDCLASS wc{};
        wc.lpfnWndProc = &sourceProc;
        wc.lpszClassName = "ReportDropTestSource";
        return RegisterClass(&wc) != 0;
    }();
    EXPECT_TRUE(registered);
    HWND window = CreateWindowEx(0, "ReportDropTestSource", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                                 nullptr);
    EXPECT_TRUE(dragRegister(window, 6200, dragId, nullptr, 0, nullptr));
    return window;
}

LRESULT cursorCode(int code) { return reinterpret_cast<LRESULT>(utlGetStockObject(code)); }

// A report page in the view at 10 pixels a centimetre with an empty frame
// from 2 to 10 cm across and 2 to 8 cm down.
class ReportViewDrop : public ::testing::Test {
protected:
    void open(const char* folder) {
        path = openNewDocument(model(), folder);
        auto frame = std::make_unique<CZylReportImage>();
        frame->CreateParts(200, 200, 1000, 800);
        ASSERT_TRUE(model().InsertComponent(static_cast<CODComponent*>(frame.release())));
        CZylReportViewport& viewport = served.view.GetViewport();
        viewport.SetExtentX(10, 1);
        viewport.SetExtentY(10, 1);
        viewport.SetModel(&model());
    }
    void TearDown() override {
        served.view.GetViewport().SetModel(nullptr);
        model().CloseDatabase();
        g_source = SourceLog{};
        for (HWND w : sources) DestroyWindow(w);
    }
    CZylReportModel& model() { return served.doc.GetModel(); }
    // The report's database opened again, read-only; the page stays.
    void reopenReadOnly() {
        model().CloseDatabase();
        repGetModule().m_readOnlyRequest = 1;
        model().GetDatabase().Open(path.c_str(), 1);
    }
    HWND source(DWORD dragId, DWORD item) {
        g_source.item = item;
        sources.push_back(makeSource(dragId));
        return sources.back();
    }
    LRESULT over(int x, int y) {
        tagDRAGSTATE at{sizeof(tagDRAGSTATE), x, y, nullptr, nullptr};
        return served.view.OnDragOver(DRAG_FEEDBACK_OVER, reinterpret_cast<LPARAM>(&at));
    }
    LRESULT drop(HWND from, int x, int y) {
        tagDRAGSTATE at{sizeof(tagDRAGSTATE), x, y, from, nullptr};
        return served.view.OnDrop(reinterpret_cast<WPARAM>(from), reinterpret_cast<LPARAM>(&at));
    }

    ServedDocument served;
    std::string path;
    std::vector<HWND> sources;
};

TEST_F(ReportViewDrop, CursorsFollowTheDragOverThePage) {
    open("drop_cursors");
    const HWND manager = source(16, 1);
    EXPECT_EQ(over(50, 50), cursorCode(UTL_STOCK_NODROP)) << "no drag entered";
    EXPECT_EQ(served.view.OnDragOver(DRAG_FEEDBACK_ENTER, reinterpret_cast<LPARAM>(manager)),
              cursorCode(UTL_STOCK_NODROP));
    EXPECT_EQ(over(150, 150), cursorCode(UTL_STOCK_NODROP)) << "empty paper";
    // The image manager is not loaded here: the frame refuses its buffers.
    EXPECT_EQ(over(50, 50), cursorCode(UTL_STOCK_LOCKED)) << "over the frame";
    EXPECT_GT(g_source.requests, 0);
    EXPECT_EQ(served.view.OnDragOver(DRAG_FEEDBACK_LEAVE, 0), cursorCode(UTL_STOCK_NODROP));
    EXPECT_EQ(over(50, 50), cursorCode(UTL_STOCK_NODROP)) << "after the drag left";
    EXPECT_EQ(served.view.OnDragOver(7, 0), 0);
    // No drag starts from the page itself.
    EXPECT_EQ(served.view.OnDragBegin(0, 0), 0);
}

TEST_F(ReportViewDrop, AReadOnlyReportShowsTheNeutralCursorAndTakesNothing) {
    open("drop_read_only");
    reopenReadOnly();
    ASSERT_TRUE(model().GetDatabase().IsReadOnly());
    const HWND records = source(1024, 0);
    served.view.OnDragOver(DRAG_FEEDBACK_ENTER, reinterpret_cast<LPARAM>(records));
    EXPECT_EQ(over(50, 50), cursorCode(UTL_STOCK_NODROP));
    EXPECT_EQ(drop(records, 50, 50), 1);
    EXPECT_EQ(g_source.doneNotices, 1);
}

TEST_F(ReportViewDrop, DropsThatFillNothingStillEndTheDrag) {
    open("drop_nothing");
    // On empty paper: answered, the source told, the drag state cleared.
    const HWND manager = source(16, 1);
    served.view.OnDragOver(DRAG_FEEDBACK_ENTER, reinterpret_cast<LPARAM>(manager));
    EXPECT_EQ(drop(manager, 150, 150), 1);
    EXPECT_EQ(g_source.doneNotices, 1);
    EXPECT_EQ(over(50, 50), cursorCode(UTL_STOCK_NODROP));
    // A record drop whose item value names no records changes nothing.
    const HWND records = source(1024, 7);
    EXPECT_EQ(drop(records, 50, 50), 1);
    EXPECT_EQ(g_source.doneNotices, 2);
    auto* frame = dynamic_cast<CZylReportImage*>(model().GetComponent(0));
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->IsEmpty());
    // Records whose selection cannot be read (this program has no image
    // database module): the user is told once, nothing is filled.
    {
        orvtest::MessageBoxScript script;
        script.answers = {IDOK};
        const BOOL warnings = utlWarningsEnabled();
        utlEnableWarnings(TRUE);
        const HWND database = source(1024, 0);
        EXPECT_EQ(drop(database, 50, 50), 1);
        utlEnableWarnings(warnings);
        ASSERT_EQ(script.boxes.size(), 1u);
        EXPECT_NE(script.boxes[0].find("selection of the image database"), std::string::npos);
    }
    EXPECT_EQ(g_source.doneNotices, 3);
    EXPECT_TRUE(frame->IsEmpty());
    // A source that is gone: no answer and no notice.
    EXPECT_EQ(drop(nullptr, 50, 50), 0);
    EXPECT_EQ(g_source.doneNotices, 3);
}

}  // namespace report_view_drop_test

namespace report_view_drop_test {

// The palette callback realises through the current view, which has no
// window here, and answers 0 with or without a view.
TEST(ReportViewPalette, TheCallbackAnswersZeroWithAndWithoutAView) {
    EXPECT_EQ(repUpdateColors(nullptr, nullptr, FALSE), 0);
    ServedDocument served;
    EXPECT_EQ(served.view.RealizePalette(nullptr, TRUE), 0);
    EXPECT_EQ(repUpdateColors(nullptr, nullptr, TRUE), 0);
}

}  // namespace report_view_drop_test
