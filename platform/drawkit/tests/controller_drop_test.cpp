// Components dropped on a page whose controller takes drops: the drag's
// data (its press point, then the components in the kit's stored form)
// puts copies where the pointer lets go, snapped as a move snaps; the
// page's own drag moves the components themselves; a locked page and
// bytes that hold no components take nothing.
#include <gtest/gtest.h>

#include <afx/archive.h>
#include <cstring>
#include <com/ole_data.h>

#include "viewport_page.h"

namespace controller_drop_test {

using kittest::ViewportPage;

// The drag's data: the press point and the components.
HGLOBAL dragData(POINT anchor, const CODComponentSet& components) {
    CSharedFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar << LONG(anchor.x) << LONG(anchor.y);
        CODController::StoreComponents(ar, components);
    }
    return file.Detach();
}

struct DropPage : ViewportPage {
    DropPage() {
        box = new CODRectComponent(CRect(20, 40, 120, 100));
        model.InsertComponent(box);
        controller.EnableDragDrop(TRUE);
    }
    // Drags the box's stored form from the press point to the drop point.
    DROPEFFECT drop(POINT anchor, POINT at, DWORD keys, HGLOBAL block = nullptr) {
        CODComponentSet set;
        set.Add(box);
        source.CacheGlobalData(CLIPFORMAT(CODController::GetClipboardFormat()), block ? block : dragData(anchor, set));
        COleDataObject data;
        data.Attach(source.GetInterface());
        const DROPEFFECT effect = controller.OnDragEnterPage(&data, keys, CPoint(at)) & ~DROPEFFECT_SCROLL;
        if (effect != DROPEFFECT_NONE) controller.OnDropOnPage(&data, effect, CPoint(at));
        else controller.OnDragLeavePage();
        return effect;
    }
    CODComponent* box = nullptr;
    COleDataSource source;
};

TEST(ControllerDrop, TheSwitchIsOffInTheKit) {
    ViewportPage page;
    EXPECT_FALSE(page.controller.IsDragDropEnabled());
    EXPECT_FALSE(page.controller.CanDragDrop());
}

TEST(ControllerDrop, ADropPutsTheComponentsWhereThePointerLetGo) {
    struct Case {
        const char* what;
        POINT at;
        DWORD keys;
        bool snap;
        DROPEFFECT effect;
        CRect arrived;
    } cases[] = {
        {"move from another page", {70, 100}, 0, false, DROPEFFECT_MOVE, CRect(60, 100, 160, 160)},
        {"copy with Ctrl", {70, 100}, MK_CONTROL, false, DROPEFFECT_COPY, CRect(60, 100, 160, 160)},
        {"snapped to the grid", {75, 93}, 0, true, DROPEFFECT_MOVE, CRect(60, 100, 160, 160)},
    };
    for (const Case& c : cases) {
        DropPage page;
        page.viewport.SetSnapToGrid(c.snap);
        EXPECT_EQ(page.drop({30, 40}, c.at, c.keys), c.effect) << c.what;
        ASSERT_EQ(page.model.GetComponentCount(), 2) << c.what;
        CODComponent* arrived = page.model.GetComponent(1);
        EXPECT_EQ(arrived->GetBounds(), c.arrived) << c.what;
        EXPECT_NE(arrived->GetId(), page.box->GetId()) << c.what;
        EXPECT_EQ(page.box->GetBounds(), CRect(20, 40, 120, 100)) << c.what;
        EXPECT_EQ(page.model.GetSamePageMark(), 0) << c.what;
        ASSERT_EQ(page.controller.GetSelection().GetSize(), 1) << c.what;
        EXPECT_EQ(page.controller.GetSelection().GetAt(0), arrived) << c.what;
        ASSERT_TRUE(page.model.Undo()) << c.what;
        EXPECT_EQ(page.model.GetComponentCount(), 1) << c.what;
        EXPECT_FALSE(page.model.CanUndo()) << c.what;
    }
}

// The page's own drag moved: the box itself moves, as one undoable step,
// and the page is marked for the source, which then deletes nothing.
TEST(ControllerDrop, ThePagesOwnDragMovesTheComponentsThemselves) {
    DropPage page;
    page.model.SetDragSourceMark(1);
    EXPECT_EQ(page.drop({30, 40}, {70, 100}, 0), DROPEFFECT_MOVE);
    EXPECT_EQ(page.model.GetComponentCount(), 1);
    EXPECT_EQ(page.box->GetBounds(), CRect(60, 100, 160, 160));
    EXPECT_EQ(page.model.GetSamePageMark(), 1);
    ASSERT_TRUE(page.model.Undo());
    EXPECT_EQ(page.box->GetBounds(), CRect(20, 40, 120, 100));
    EXPECT_FALSE(page.model.CanUndo());
}

TEST(ControllerDrop, ALockedPageOrBytesWithoutComponentsTakeNothing) {
    {
        DropPage page;
        page.model.ResetProperties();
        ASSERT_NE(page.model.GetEditProperties(), nullptr);
        page.model.GetEditProperties()->SetReadOnly(TRUE);
        EXPECT_EQ(page.drop({30, 40}, {70, 100}, 0), DROPEFFECT_NONE);
        EXPECT_EQ(page.model.GetComponentCount(), 1);
    }
    DropPage page;
    HGLOBAL garbage = ::GlobalAlloc(GMEM_MOVEABLE, 12);
    std::memset(::GlobalLock(garbage), 0x7f, 12);
    ::GlobalUnlock(garbage);
    EXPECT_EQ(page.drop({30, 40}, {70, 100}, 0, garbage), DROPEFFECT_NONE);
    EXPECT_EQ(page.model.GetComponentCount(), 1);
    EXPECT_FALSE(page.model.CanUndo());
}

}  // namespace controller_drop_test
