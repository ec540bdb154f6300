// The detail-zoom tool and what the window shows of it: a frame out of
// view is scrolled in when the tool starts, the pointer's shape over a
// record's pictures, the lines selected with the frame drawn again with
// the new zoom, and the pointer kept on the tool's source picture when no
// zoom is tracked.
#include "controller_page.h"
#include "detail_zoom.h"
#include "image_frame.h"
#include "line_component.h"
#include "record_component.h"

#include <vector>

using namespace reptest;

namespace zoom_tool_view {

constexpr UINT kZoomTool = 1610;

// The report view scrolls its page as this window does.
struct ZoomPage : PageInWindow<kittest::ScrollingWindow> {
    ZoomPage() {
        window.viewport = &viewport();
        viewport().SetSnapToGrid(FALSE);
    }
    ~ZoomPage() { controller->CancelZoomTool(); }
    CZylReportImage* addFrame(const CRect& bounds) {
        auto* frame = new CZylReportImage;
        frame->CreateParts(bounds.left, bounds.top, bounds.right, bounds.bottom);
        frame->RecalcLayout(0);
        model.CODModel::InsertComponent(static_cast<CODComponent*>(frame));
        return frame;
    }
    // The screen rectangle the pointer is kept in for a logical rectangle
    // of the window (at (20, 30) on the screen): moved by 2, grown by 2.
    CRect clipOf(const CRect& logical) {
        POINT a = logical.TopLeft(), b = logical.BottomRight();
        controller->LPtoDP(&a);
        controller->LPtoDP(&b);
        return CRect(a.x + 22, a.y + 32, b.x + 24, b.y + 34);
    }
};

CRect clipCursor() {
    RECT clip{};
    GetClipCursor(&clip);
    return clip;
}

TEST(ZoomToolView, AFrameOutOfViewIsScrolledInWhenTheToolStarts) {
    struct Case {
        const char* what;
        CRect frame;
        POINT scrolled;
    };
    // The window shows 600 x 400 units from the top left of the page.
    const Case cases[] = {
        {"in view", CRect(50, 20, 450, 380), {0, 0}},
        {"beyond the bottom right", CRect(1000, 800, 1400, 1100), {800, 700}},
    };
    for (const Case& c : cases) {
        ZoomPage page;
        CZylReportImage* frame = page.addFrame(c.frame);
        page.controller->Select(frame, FALSE);
        page.window.SendMessage(WM_COMMAND, kZoomTool, 0);
        ASSERT_EQ(page.controller->GetState(), CZylReportController::kStateZoomArmed) << c.what;
        EXPECT_EQ(CPoint(page.viewport().GetScrollPosition()), CPoint(c.scrolled)) << c.what;
        // The pointer is kept on the picture, now in the window.
        EXPECT_EQ(clipCursor(), page.clipOf(frame->GetPicture()->GetBounds())) << c.what;
    }
}

TEST(ZoomToolView, OnARecordThePointerShowsWhereAZoomCanBeDrawn) {
    ZoomPage page;
    auto* record = new CZylReportRecord;
    record->CreateDefault();
    record->MoveTo(CPoint(20, 20));
    page.model.CODModel::InsertComponent(static_cast<CODComponent*>(record));
    page.controller->Select(record, FALSE);
    page.window.SendMessage(WM_COMMAND, kZoomTool, 0);
    ASSERT_EQ(page.controller->GetState(), CZylReportController::kStateZoomArmed);
    const CRect picture = record->GetFramePart()->GetPicture()->GetBounds();
    const CRect whole = record->GetBounds();
    struct Case {
        const char* what;
        POINT at;
        UINT cursor;
    };
    const Case cases[] = {
        {"on the frame's picture", picture.CenterPoint(), 1022},
        {"on the record beside its frames", {whole.right - 5, whole.bottom - 5}, CODController::kArrowCursor},
        {"beside the record", {whole.right + 5, whole.bottom + 5}, CODController::kArrowCursor},
        {"back on the picture", picture.CenterPoint(), 1022},
    };
    for (const Case& c : cases) {
        page.send(WM_MOUSEMOVE, 0, c.at);
        EXPECT_EQ(page.controller->GetCursorId(), c.cursor) << c.what;
        EXPECT_EQ(page.controller->GetState(), CZylReportController::kStateZoomArmed) << c.what;
    }
}

// Records the sets whose selection display is drawn again.
struct DisplayRecorder : CZylReportController {
    using CZylReportController::CZylReportController;
    void UpdateSelectionDisplay(const CODComponentSet& changed) override {
        shown.push_back(changed);
        CZylReportController::UpdateSelectionDisplay(changed);
    }
    std::vector<CODComponentSet> shown;
};

TEST(ZoomToolView, TheLinesSelectedWithTheFrameAreDrawnAgainWithTheNewZoom) {
    ZoomPage page;
    auto owned = std::make_unique<DisplayRecorder>(&page.viewport());
    DisplayRecorder* recorder = owned.get();
    page.viewport().SetController(recorder);
    page.window.controller = recorder;
    page.controller = std::move(owned);
    CZylReportImage* frame = page.addFrame(CRect(50, 20, 450, 380));
    auto* line = new CZylReportLineComponent;
    const POINT ends[2] = {{480, 50}, {560, 300}};
    line->Create(ends, 2);
    page.model.InsertComponent(line);
    page.controller->Select(frame, FALSE);
    page.controller->Select(line, TRUE);
    page.controller->Select(page.box, TRUE);
    page.window.SendMessage(WM_COMMAND, kZoomTool, 0);
    const CRect picture = frame->GetPicture()->GetBounds();
    page.send(WM_LBUTTONDOWN, MK_LBUTTON, {picture.left + 40, picture.top + 40});
    page.send(WM_MOUSEMOVE, MK_LBUTTON, {picture.left + 80, picture.top + 70});
    page.send(WM_LBUTTONUP, 0, {picture.left + 120, picture.top + 100});
    const CODComponentSet* withZoom = nullptr;
    for (const CODComponentSet& set : recorder->shown)
        for (int i = 0; i < set.GetSize(); ++i)
            if (dynamic_cast<CZylReportZoomComponent*>(set.GetAt(i))) withZoom = &set;
    ASSERT_NE(withZoom, nullptr);
    EXPECT_GE(withZoom->Find(line), 0);
    EXPECT_LT(withZoom->Find(page.box), 0) << "only lines join the zoom";
}

TEST(ZoomToolView, WithoutATrackedZoomThePointerIsKeptOnTheToolsSourcePicture) {
    ZoomPage page;
    CZylReportImage* frame = page.addFrame(CRect(50, 20, 450, 380));
    // Neither a tracked zoom nor a source frame.
    EXPECT_EQ(raisedBy([&] { page.controller->ClipCursorToZoomSource({100, 100}, FALSE); }).location, 5140042);
    page.controller->Select(frame, FALSE);
    page.window.SendMessage(WM_COMMAND, kZoomTool, 0);
    ASSERT_EQ(page.controller->GetZoomSourceFrame(), frame);
    ClipCursor(nullptr);
    page.controller->ClipCursorToZoomSource({100, 100}, FALSE);
    EXPECT_EQ(clipCursor(), page.clipOf(frame->GetPicture()->GetBounds()));
    // Keeping a moved zoom inside the picture needs the zoom.
    EXPECT_EQ(raisedBy([&] { page.controller->ClipCursorToZoomSource({100, 100}, TRUE); }).location, 5140043);
}

}  // namespace zoom_tool_view
