// Components dragged with the mouse through the drag loop: between two
// report pages in two views (a move takes them from the first page, a copy
// with Ctrl leaves them there, a detail zoom only moves and arrives bound
// to its frame), on the same page (a move by the pointer's distance), a
// release inside the drag rectangle (a click), Escape; and the picture the
// drag offers, read back by an independent converter.
#include "controller_page.h"
#include "detail_zoom.h"
#include "image_frame.h"

#include <afx/archive.h>
#include <afx/file.h>
#include <com/ole_data.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace report_drag_drop_test {

using namespace reptest;

// The second page's window lies right of the first one's: its client
// point (x, y) is the screen point (700 + x, 30 + y).
struct TwoPages {
    TwoPages() { second.window.SetWindowPos(nullptr, 700, 30, 600, 400, SWP_NOZORDER | SWP_NOACTIVATE); }
    ControllerPage first;
    ControllerPage second;
};

// The page's components in the kit's stored form.
std::vector<BYTE> pageBytes(const CODModel& model) {
    CODComponentSet all;
    for (int i = 0; i < model.GetComponentCount(); ++i) all.Add(model.GetComponent(i));
    return CODController::StoreComponents(all);
}

void dragTo(TwoPages& pages, POINT from, POINT to, UINT keys) {
    // The moves over the second page and its release are queued after the
    // first page's move out of the drag rectangle.
    pages.first.post(WM_MOUSEMOVE, keys | MK_LBUTTON, {from.x + 20, from.y + 10});
    pages.second.post(WM_MOUSEMOVE, keys | MK_LBUTTON, {to.x - 30, to.y - 20});
    pages.second.post(WM_MOUSEMOVE, keys | MK_LBUTTON, to);
    pages.second.post(WM_LBUTTONUP, keys, to);
    winSetKeyDown(VK_LBUTTON, true);
    pages.first.send(WM_LBUTTONDOWN, keys | MK_LBUTTON, from);
    winSetKeyDown(VK_LBUTTON, false);
}

CODComponent* lastComponent(const CODModel& model) {
    return model.GetComponentCount() ? model.GetComponent(model.GetComponentCount() - 1) : nullptr;
}

// A rectangle dragged onto the other page lands where it was dropped (the
// pointer's distance from the press); a move takes it off the first page,
// a copy with Ctrl leaves it there. Each page takes one undoable step.
TEST(ReportDragDrop, ARectangleDraggedOntoTheOtherPageMovesOrWithCtrlCopies) {
    struct Case {
        const char* what;
        UINT keys;
        bool sourceKeeps;
    } cases[] = {{"move", 0, false}, {"copy", MK_CONTROL, true}};
    for (const Case& c : cases) {
        TwoPages pages;
        const int before = pages.second.model.GetComponentCount();
        dragTo(pages, {450, 150}, {100, 300}, c.keys);
        ASSERT_EQ(pages.second.model.GetComponentCount(), before + 1) << c.what;
        CODComponent* arrived = lastComponent(pages.second.model);
        EXPECT_NE(dynamic_cast<CODRectComponent*>(arrived), nullptr) << c.what;
        EXPECT_EQ(arrived->GetBounds(), CRect(50, 250, 150, 350)) << c.what;
        EXPECT_EQ(pages.first.model.FindById(pages.first.box->GetId()) == pages.first.box, c.sourceKeeps) << c.what;
        EXPECT_EQ(pages.first.model.GetComponentCount(), c.sourceKeeps ? 2 : 1) << c.what;
        EXPECT_EQ(pages.first.controller->GetState(), OD_STATE_IDLE) << c.what;
        EXPECT_EQ(pages.first.model.GetDragSourceMark(), 0) << c.what;
        // One step on each page takes it back.
        ASSERT_TRUE(pages.second.model.Undo()) << c.what;
        EXPECT_EQ(pages.second.model.GetComponentCount(), before) << c.what;
        EXPECT_FALSE(pages.second.model.CanUndo()) << c.what;
        EXPECT_EQ(pages.first.model.CanUndo(), !c.sourceKeeps) << c.what;
        if (!c.sourceKeeps) {
            ASSERT_TRUE(pages.first.model.Undo());
            EXPECT_EQ(pages.first.model.GetComponentCount(), 2);
            EXPECT_FALSE(pages.first.model.CanUndo());
        }
    }
}

// A selection with a detail zoom offers no copy: Ctrl drops nothing. A move
// takes frame and zoom across, the zoom bound to the frame that arrived.
TEST(ReportDragDrop, ADetailZoomOnlyMovesAndArrivesBoundToItsFrame) {
    for (UINT keys : {UINT(MK_CONTROL), 0u}) {
        TwoPages pages;
        auto* frame = new CZylReportImage;
        frame->CreateParts(100, 220, 350, 390);
        pages.first.model.InsertComponent(static_cast<CODComponent*>(frame));
        auto* zoom = new CZylReportZoomComponent;
        const CRect picture = frame->GetPicture()->GetBounds();
        zoom->SetRect(CRect(picture.left + 20, picture.top + 20, picture.left + 60, picture.top + 60));
        zoom->SetSource(frame);
        pages.first.model.InsertComponent(zoom);
        pages.first.controller->Select(frame, FALSE);
        pages.first.controller->Select(zoom, TRUE);
        const int firstCount = pages.first.model.GetComponentCount();
        const int secondCount = pages.second.model.GetComponentCount();
        const CRect bounds = frame->GetBounds();
        const POINT on{bounds.right - 15, bounds.bottom - 15};
        dragTo(pages, on, {on.x - 50, on.y + 5}, keys);
        if (keys == MK_CONTROL) {
            EXPECT_EQ(pages.first.model.GetComponentCount(), firstCount) << "no copy";
            EXPECT_EQ(pages.second.model.GetComponentCount(), secondCount) << "no copy";
            EXPECT_FALSE(pages.second.model.CanUndo());
            continue;
        }
        EXPECT_EQ(pages.first.model.GetComponentCount(), firstCount - 2);
        ASSERT_EQ(pages.second.model.GetComponentCount(), secondCount + 2);
        CZylReportImage* arrivedFrame = nullptr;
        CZylReportZoomComponent* arrivedZoom = nullptr;
        for (int i = 0; i < pages.second.model.GetComponentCount(); ++i) {
            CODComponent* c = pages.second.model.GetComponent(i);
            if (auto* f = dynamic_cast<CZylReportImage*>(c)) arrivedFrame = f;
            if (auto* z = dynamic_cast<CZylReportZoomComponent*>(c)) arrivedZoom = z;
        }
        ASSERT_NE(arrivedFrame, nullptr);
        ASSERT_NE(arrivedZoom, nullptr);
        EXPECT_EQ(arrivedZoom->GetSource(), arrivedFrame);
        EXPECT_EQ(arrivedZoom->GetSourceId(), arrivedFrame->GetId());
        EXPECT_EQ(arrivedFrame->GetBounds(), CRect(bounds.left - 50, bounds.top + 5, bounds.right - 50, bounds.bottom + 5));
    }
}

// Dropped on its own page the selection moves by the pointer's distance as
// one undoable step, nothing is deleted, and the undo gives the page back
// byte for byte.
TEST(ReportDragDrop, ADropOnTheSamePageMovesByThePointersDistance) {
    ControllerPage page;
    const std::vector<BYTE> before = pageBytes(page.model);
    page.press({450, 150}, {{470, 170}, {480, 190}}, {480, 190});
    EXPECT_EQ(page.box->GetBounds(), CRect(430, 140, 530, 240));
    EXPECT_EQ(page.model.GetComponentCount(), 2);
    EXPECT_EQ(page.model.GetSamePageMark(), 0);
    ASSERT_TRUE(page.model.Undo());
    EXPECT_FALSE(page.model.CanUndo());
    EXPECT_EQ(pageBytes(page.model), before);
}

// A release inside the drag rectangle is a click (the text, once selected,
// waits for its delayed click), and Escape ends a drag with nothing changed.
TEST(ReportDragDrop, AReleaseInsideTheDragRectangleIsAClickAndEscapeCancels) {
    struct Case {
        const char* what;
        POINT move;
        bool escape;
        bool clickTimer;
    } cases[] = {
        {"release inside", {153, 123}, false, true},
        {"escape", {200, 180}, true, false},
    };
    for (const Case& c : cases) {
        ControllerPage page;
        page.click({150, 120});  // selects the text
        const std::vector<BYTE> before = pageBytes(page.model);
        page.post(WM_MOUSEMOVE, MK_LBUTTON, c.move);
        if (c.escape) page.window.PostMessage(WM_KEYDOWN, VK_ESCAPE, 0);
        page.press({150, 120}, {}, c.move);
        EXPECT_EQ(pageBytes(page.model), before) << c.what;
        EXPECT_FALSE(page.model.CanUndo()) << c.what;
        EXPECT_EQ(page.controller->GetState(), OD_STATE_IDLE) << c.what;
        ASSERT_EQ(page.controller->GetSelection().GetSize(), 1) << c.what;
        EXPECT_EQ(page.controller->GetSelection().GetAt(0), page.text) << c.what;
        EXPECT_EQ(page.controller->GetClickTimer() != 0, c.clickTimer) << c.what;
    }
}

// A window that takes the picture of what is dragged onto it.
class PictureTarget : public COleDropTarget {
public:
    DROPEFFECT OnDragEnter(CWnd*, COleDataObject*, DWORD, CPoint) override { return DROPEFFECT_COPY; }
    DROPEFFECT OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint) override { return DROPEFFECT_COPY; }
    BOOL OnDrop(CWnd*, COleDataObject* data, DROPEFFECT, CPoint) override {
        HENHMETAFILE picture = data->GetEnhMetaFile();
        if (!picture) return FALSE;
        bytes.resize(::GetEnhMetaFileBits(picture, 0, nullptr));
        ::GetEnhMetaFileBits(picture, UINT(bytes.size()), bytes.data());
        ::DeleteEnhMetaFile(picture);
        return TRUE;
    }
    std::vector<BYTE> bytes;
};

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The drag offers the dragged set's picture as an enhanced metafile; the
// converter of the emf2svg package reads it and finds the rectangle's
// outline colour in it.
TEST(ReportDragDrop, TheDragOffersThePictureOfTheSetAsAnEnhancedMetafile) {
    ControllerPage page;
    auto* line = new CODLineProperties;
    line->m_color = RGB(0x12, 0x34, 0x56);
    page.box->AddProperty(line);
    CWnd window;
    ASSERT_TRUE(window.CreateEx(0, AfxRegisterWndClass(0), "Picture", WS_POPUP | WS_VISIBLE, 700, 30, 200, 200,
                                nullptr, nullptr));
    PictureTarget target;
    ASSERT_TRUE(target.Register(&window));
    page.post(WM_MOUSEMOVE, MK_LBUTTON, {470, 170});
    window.PostMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(50, 50));
    window.PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(50, 50));
    winSetKeyDown(VK_LBUTTON, true);
    page.send(WM_LBUTTONDOWN, MK_LBUTTON, {450, 150});
    winSetKeyDown(VK_LBUTTON, false);
    target.Revoke();
    window.DestroyWindow();
    ASSERT_FALSE(target.bytes.empty());
    EXPECT_EQ(page.model.GetComponentCount(), 2) << "a copy leaves the box";
    const std::string emf = testing::TempDir() + "drag_picture.emf", svg = testing::TempDir() + "drag_picture.svg";
    {
        std::ofstream out(emf, std::ios::binary);
        out.write(reinterpret_cast<const char*>(target.bytes.data()), std::streamsize(target.bytes.size()));
    }
    const std::string command = "emf2svg-conv -i '" + emf + "' -o '" + svg + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::string drawn = readFile(svg);
    EXPECT_NE(drawn.find("<svg"), std::string::npos);
    EXPECT_NE(drawn.find("#123456"), std::string::npos) << drawn.substr(0, 2000);
    std::remove(emf.c_str());
    std::remove(svg.c_str());
}

}  // namespace report_drag_drop_test
