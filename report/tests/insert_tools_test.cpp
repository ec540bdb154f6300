// The report's insert tools driven by commands and mouse messages on the
// page's window: what a click and a drag place, the default sizes and where
// they may reach, the page's printable area, leaving an armed tool with the
// right button, one undo per insert, and when the tools are offered.
#include "controller_page.h"
#include "detail_zoom.h"
#include "diagram_component.h"
#include "graph_component.h"
#include "image_frame.h"
#include "line_component.h"
#include "record_component.h"
#include "table_component.h"
#include "report_module.h"

#include <win/modal_answers.h>

#include <functional>
#include <typeinfo>

using namespace reptest;

namespace {

constexpr UINT kImageFrameTool = 1602, kRecordTool = 1603, kTextTool = 1606, kTableTool = 1607, kLineTool = 1617;

// The page reaches 100 mm up and left of the window's corner and holds the
// whole of it; the printable area has no margins and nothing snaps.
struct ToolPage : ControllerPage {
    ToolPage() {
        double l = 0, r = 0, t = 0, b = 0;
        options().GetPrintMargins(&l, &r, &t, &b);
        savedMargins = CRect(LONG(l), LONG(t), LONG(r), LONG(b));
        options().SetMargins(0, 0, 0, 0);
        model.SetLogOrigin(CPoint(-1000, -1000));
        model.SetPageExtent(CSize(4000, 4000));
        viewport().SetSnapToGrid(FALSE);
        components = model.GetComponentCount();
    }
    ~ToolPage() { options().SetMargins(savedMargins.left, savedMargins.right, savedMargins.top, savedMargins.bottom); }
    static CZylReportOptions& options() { return repGetModule().m_options; }
    void command(UINT id) { window.SendMessage(WM_COMMAND, id, 0); }
    void drag(POINT from, POINT to) {
        send(WM_LBUTTONDOWN, MK_LBUTTON, from);
        send(WM_MOUSEMOVE, MK_LBUTTON, {(from.x + to.x) / 2 + 7, (from.y + to.y) / 2 + 5});
        send(WM_MOUSEMOVE, MK_LBUTTON, to);
        send(WM_LBUTTONUP, 0, to);
    }
    // The component the tool added, or null when it added none.
    CODComponent* added() const {
        return model.GetComponentCount() == components + 1 ? model.GetComponent(components) : nullptr;
    }
    CRect savedMargins;
    int components = 0;
};

}  // namespace

TEST(InsertTools, AClickOrADragPlacesOneComponentThatOneUndoTakesAway) {
    struct Case {
        const char* what;
        UINT tool;
        std::function<void(ToolPage&)> act;
        const std::type_info* kind;  // null: nothing is placed
        CRect bounds;
    };
    const Case cases[] = {
        // 50 x 50 mm centred on (10, 10), moved down and right onto 0.
        {"frame click near the corner", kImageFrameTool, [](ToolPage& p) { p.click({10, 10}); },
         &typeid(CZylReportImage), CRect(0, 0, 500, 500)},
        // 85 x 40 mm centred on (10, 10): a text may reach beyond 0.
        {"text click near the corner", kTextTool, [](ToolPage& p) { p.click({10, 10}); },
         &typeid(CZylReportTextComponent), CRect(-415, -190, 435, 210)},
        {"frame drag", kImageFrameTool, [](ToolPage& p) { p.drag({100, 20}, {500, 380}); },
         &typeid(CZylReportImage), CRect(100, 20, 500, 380)},
        {"frame drag backwards", kImageFrameTool, [](ToolPage& p) { p.drag({500, 380}, {100, 20}); },
         &typeid(CZylReportImage), CRect(100, 20, 500, 380)},
        // The ends of a drag are kept on the page.
        {"frame drag beyond the page", kImageFrameTool,
         [](ToolPage& p) {
             p.model.SetLogOrigin(CPoint(150, 50));
             p.model.SetPageExtent(CSize(250, 250));
             p.drag({100, 20}, {500, 380});
         },
         &typeid(CZylReportImage), CRect(150, 50, 400, 300)},
        // A drag without height places the default size at the release.
        {"text drag without height", kTextTool, [](ToolPage& p) { p.drag({100, 200}, {500, 200}); },
         &typeid(CZylReportTextComponent), CRect(75, 0, 925, 400)},
        // 80 x 100 mm centred on (300, 300), moved down and right onto 0;
        // no open sheet fills it.
        {"table click", kTableTool, [](ToolPage& p) { p.click({300, 300}); },
         &typeid(CZylReportTableComponent), CRect(0, 0, 800, 1000)},
        // 80 x 60 mm, kept at 0 and more; no open diagram fills it.
        {"diagram click near the corner", 1608, [](ToolPage& p) { p.click({10, 10}); },
         &typeid(CZylReportDiagramComponent), CRect(0, 0, 800, 600)},
        // 50 x 50 mm that may reach beyond 0; no graph fills it.
        {"graph click near the corner", 1609, [](ToolPage& p) { p.click({10, 10}); },
         &typeid(CZylReportSpectraComponent), CRect(-240, -240, 260, 260)},
        {"line click", kLineTool, [](ToolPage& p) { p.click({200, 200}); }, nullptr, CRect()},
        {"line drag back to its start", kLineTool, [](ToolPage& p) { p.drag({200, 200}, {200, 200}); },
         &typeid(CZylReportLineComponent), CRect(200, 200, 200, 200)},
    };
    for (const Case& c : cases) {
        ToolPage page;
        page.command(c.tool);
        ASSERT_NE(page.controller->GetState(), 0) << c.what;
        c.act(page);
        EXPECT_EQ(page.controller->GetState(), 0) << c.what;
        EXPECT_EQ(page.controller->GetCursorId(), CODController::kArrowCursor) << c.what;
        CODComponent* placed = page.added();
        if (!c.kind) {
            EXPECT_EQ(placed, nullptr) << c.what;
            continue;
        }
        ASSERT_NE(placed, nullptr) << c.what;
        EXPECT_EQ(typeid(*placed), *c.kind) << c.what;
        // A text edited in place is shown on the paper for the while.
        page.controller->EndTextEdit(0, 0, 0);
        const CRect b = placed->GetBounds();
        EXPECT_EQ(b, c.bounds) << c.what << ": " << b.left << " " << b.top << " " << b.right << " " << b.bottom;
        ASSERT_TRUE(page.model.Undo()) << c.what;
        EXPECT_EQ(page.model.GetComponentCount(), page.components) << c.what;
        EXPECT_FALSE(page.model.CanUndo()) << c.what << ": one command per insert";
    }
}

TEST(InsertTools, TheTextToolLeavesTheNewTextInInPlaceEditing) {
    ToolPage page;
    page.command(kTextTool);
    page.drag({100, 250}, {400, 350});
    auto* text = dynamic_cast<CZylReportTextComponent*>(page.added());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(page.controller->GetEditedText(), text);
    EXPECT_TRUE(text->IsEditing());
}

TEST(InsertTools, ARightClickLeavesAnArmedToolAndDeletesThePrototype) {
    for (const UINT tool : {kImageFrameTool, kRecordTool, kTextTool, kTableTool, kLineTool}) {
        ToolPage page;
        page.command(tool);
        ASSERT_NE(page.controller->GetState(), 0) << tool;
        EXPECT_EQ(page.controller->GetPrototype() != nullptr, tool == kRecordTool) << tool;
        page.send(WM_RBUTTONUP, 0, {200, 200});
        EXPECT_EQ(page.controller->GetState(), 0) << tool;
        EXPECT_EQ(page.controller->GetPrototype(), nullptr) << tool;
        EXPECT_EQ(page.added(), nullptr) << tool;
        EXPECT_FALSE(page.model.CanUndo()) << tool;
    }
}

TEST(InsertTools, TheRecordToolPlacesTheDefaultRecordWhenTheReportHasNoTemplate) {
    ToolPage page;
    page.command(kRecordTool);
    page.click({100, 100});
    auto* record = dynamic_cast<CZylReportRecord*>(page.added());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetBounds(), CRect(100, 100, 1700, 900));
    EXPECT_EQ(page.controller->GetPrototype(), nullptr);
    ASSERT_TRUE(page.model.Undo());
    EXPECT_EQ(page.added(), nullptr);
}

// A new component stays inside the page less the print margins; one larger
// than that area ends on the right and bottom margins.
TEST(InsertTools, ANewComponentIsKeptInsideThePrintableArea) {
    struct Case {
        const char* what;
        CSize page;
        POINT at;
        CRect bounds;
    };
    const Case cases[] = {
        {"near the top left corner", {1100, 800}, {10, 10}, CRect(100, 150, 950, 550)},
        {"larger than the printable area", {1000, 700}, {590, 390}, CRect(100, 100, 950, 500)},
    };
    for (const Case& c : cases) {
        ToolPage page;
        page.model.SetLogOrigin(CPoint(0, 0));
        page.model.SetPageExtent(c.page);
        ToolPage::options().SetMargins(10, 5, 15, 20);
        page.command(kTextTool);
        page.click(c.at);
        ASSERT_NE(page.added(), nullptr) << c.what;
        EXPECT_EQ(page.added()->GetBounds(), c.bounds) << c.what;
    }
}

TEST(InsertTools, AreOfferedWhileThePageMayChangeAndCheckedInTheirStates) {
    struct Seen : CCmdUI {
        void Enable(BOOL on) override { enabled = on; }
        void SetCheck(int check) override { checked = check; }
        int enabled = -1, checked = -1;
    };
    struct Case {
        const char* what;
        bool locked, editFlag;
        int state;
        UINT tool;
        int enabled, checked;
    };
    const Case cases[] = {
        {"idle", false, false, 0, kImageFrameTool, 1, 0},
        {"armed", false, false, 50, kImageFrameTool, 1, 1},
        {"pressed", false, false, 61, kImageFrameTool, 1, 1},
        {"dragging", false, false, 62, kImageFrameTool, 1, 1},
        {"another tool's state", false, false, 63, kImageFrameTool, 1, 0},
        {"line dragging", false, false, 75, kLineTool, 1, 1},
        {"locked page", true, false, 0, kTextTool, 0, 0},
        {"locked page with the edit flag", true, true, 54, kTextTool, 1, 1},
    };
    for (const Case& c : cases) {
        ToolPage page;
        page.model.GetEditProperties()->SetReadOnly(c.locked);
        page.model.SetEditFlag(c.editFlag);
        page.controller->SetState(c.state);
        Seen seen;
        seen.m_nID = c.tool;
        page.controller->OnCmdMsg(c.tool, int(CN_UPDATE_COMMAND_UI), &seen, nullptr);
        EXPECT_EQ(seen.enabled, c.enabled) << c.what;
        EXPECT_EQ(seen.checked, c.checked) << c.what;
        page.controller->SetState(0);
    }
}

TEST(InsertTools, OnALockedPageTheCommandArmsNoTool) {
    ToolPage page;
    page.model.GetEditProperties()->SetReadOnly(TRUE);
    page.command(kImageFrameTool);
    EXPECT_EQ(page.controller->GetState(), 0);
}

// The detail-zoom tool on a selected frame: the pointer is kept to the
// picture while the area is dragged; the zoom goes onto the page with its
// new frame and connectors, and the pointer is free again.
TEST(InsertTools, TheDetailZoomToolMarksADraggedAreaOfTheSelectedFramesPicture) {
    ToolPage page;
    auto* source = new CZylReportImage;
    source->CreateParts(50, 20, 450, 380);
    source->RecalcLayout(0);
    page.model.CODModel::InsertComponent(static_cast<CODComponent*>(source));
    page.controller->Select(source, FALSE);
    page.components = page.model.GetComponentCount();
    page.command(1610);
    ASSERT_EQ(page.controller->GetState(), 58);
    EXPECT_EQ(page.controller->GetZoomSourceFrame(), source);
    EXPECT_TRUE(page.controller->IsPointerConfined());
    const CRect picture = source->GetPicture()->GetBounds();
    const CPoint from(picture.left + 40, picture.top + 40), to(picture.left + 120, picture.top + 100);
    page.drag(from, to);
    EXPECT_EQ(page.controller->GetState(), 0);
    EXPECT_FALSE(page.controller->IsPointerConfined());
    EXPECT_EQ(page.controller->GetZoomSourceFrame(), nullptr);
    CZylReportZoomComponent* zoom = nullptr;
    std::function<void(const CODComponent&)> find = [&](const CODComponent& c) {
        for (int i = 0; i < c.GetChildCount(); ++i) {
            if (auto* z = dynamic_cast<CZylReportZoomComponent*>(c.GetChild(i))) zoom = z;
            find(*c.GetChild(i));
        }
    };
    find(page.model);
    ASSERT_NE(zoom, nullptr);
    EXPECT_EQ(zoom->GetSource(), source);
    EXPECT_NE(zoom->GetTarget(), nullptr);
    EXPECT_EQ(zoom->GetBounds(), CRect(from, to));
}

// Without a frame or record selected the tool is not armed.
TEST(InsertTools, TheDetailZoomToolNeedsASelectedFrameOrRecord) {
    ToolPage page;
    page.controller->Select(page.box, FALSE);
    page.command(1610);
    EXPECT_EQ(page.controller->GetState(), 0);
    EXPECT_FALSE(page.controller->IsPointerConfined());
}

// Cancelling the choice of what a new auto text shows places nothing.
TEST(InsertTools, ACancelledAutoTextChoicePlacesNothing) {
    ToolPage page;
    int asked = 0;
    winSetModalDialogHandler(
        [](HWND, void* count) {
            ++*static_cast<int*>(count);
            return IDCANCEL;
        },
        &asked);
    page.command(1605);
    page.click({200, 200});
    winSetModalDialogHandler(nullptr, nullptr);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(page.added(), nullptr);
    EXPECT_EQ(page.controller->GetState(), 0);
    EXPECT_FALSE(page.model.CanUndo());
}

// While the grid snaps, the dragged rectangle's corners lie on it.
TEST(InsertTools, ADragSnapsItsCornersToTheGrid) {
    ToolPage page;
    page.viewport().SetGridSpacing(CODMeasure(5, OD_MILLIMETER), CODMeasure(5, OD_MILLIMETER));
    page.viewport().SetSnapToGrid(TRUE);
    page.command(kTextTool);
    page.drag({112, 33}, {488, 371});
    page.controller->EndTextEdit(0, 0, 0);
    ASSERT_NE(page.added(), nullptr);
    EXPECT_EQ(page.added()->GetBounds(), CRect(100, 50, 500, 350));
}

// On a selected record the zoom tool takes the record's frame that the
// press hits; a press beside every frame of the record ends the tool and
// frees the pointer.
TEST(InsertTools, TheDetailZoomToolOnARecordTakesTheFrameUnderThePress) {
    for (const bool onFrame : {true, false}) {
        ToolPage page;
        auto* record = new CZylReportRecord;
        record->CreateDefault();
        record->MoveTo(CPoint(20, 20));
        page.model.CODModel::InsertComponent(static_cast<CODComponent*>(record));
        page.controller->Select(record, FALSE);
        page.command(1610);
        ASSERT_EQ(page.controller->GetState(), 58);
        EXPECT_TRUE(page.controller->IsPointerConfined());
        const CRect frame = record->GetFramePart()->GetPicture()->GetBounds();
        const CRect whole = record->GetBounds();
        const POINT at = onFrame ? frame.CenterPoint() : CPoint(whole.right - 5, whole.bottom - 5);
        page.send(WM_LBUTTONDOWN, MK_LBUTTON, at);
        EXPECT_EQ(page.controller->GetState(), onFrame ? 59 : 0) << onFrame;
        EXPECT_EQ(page.controller->GetZoomSourceFrame(), onFrame ? record->GetFramePart() : nullptr) << onFrame;
        EXPECT_EQ(page.controller->IsPointerConfined(), onFrame ? TRUE : FALSE) << onFrame;
        page.send(WM_RBUTTONUP, 0, at);
        page.send(WM_LBUTTONUP, 0, at);
        EXPECT_FALSE(page.controller->IsPointerConfined()) << onFrame;
    }
}

// With the report's one record template the record tool places it without
// asking, as one undoable insert.
TEST(InsertTools, TheRecordToolPlacesTheReportsOneRecordTemplate) {
    ToolPage page;
    const std::string path = openNewDocument(page.model, "record_tool");
    auto* sample = new CZylReportRecord;
    sample->CreateDefault();
    sample->SetDefaultFields();
    page.model.CODModel::InsertComponent(static_cast<CODComponent*>(sample));
    ASSERT_EQ(sample->SaveAsTemplate("Sample"), 0);
    page.model.RemoveComponent(sample);
    delete sample;
    // The report knows its templates from when it opened.
    page.model.CloseDatabase();
    page.model.GetDatabase().Open(path.c_str(), 1);
    page.model.OpenReport(FALSE);
    ASSERT_EQ(page.model.GetComponentTemplateNames(1).size(), 1u);
    page.model.SetLogOrigin(CPoint(-1000, -1000));
    page.model.SetPageExtent(CSize(4000, 4000));
    page.components = page.model.GetComponentCount();
    page.command(kRecordTool);
    page.click({300, 200});
    auto* record = dynamic_cast<CZylReportRecord*>(page.added());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetChildCount(), 5);
    EXPECT_EQ(record->GetBounds(), CRect(300, 200, 1900, 1000));
    EXPECT_EQ(page.controller->GetPrototype(), nullptr);
    ASSERT_TRUE(page.model.Undo());
    EXPECT_EQ(page.added(), nullptr);
    EXPECT_FALSE(page.model.CanUndo());
    page.model.CloseDatabase();
}
