// Wrapper maps (permanent and temporary objects), selection through CDC,
// menus, and the common dialogs' chooser.
#include <gtest/gtest.h>

#include "afx/commdlg.h"
#include "afx/gdi.h"
#include "afx/imagelist.h"
#include "afx/menu.h"

namespace {

TEST(GdiWrappers, FromHandleGivesTheOwnerOrATemporaryOfTheRightClass) {
    CPen pen(PS_SOLID, 1, RGB(255, 0, 0));
    EXPECT_EQ(CGdiObject::FromHandle(pen.m_hObject), &pen);
    // The brush belongs to the test, as no CGdiObject is ever attached to it as its owner. The two
    // lookups below only wrap it, hence the explicit DeleteObject later.
    HBRUSH raw = ::CreateSolidBrush(RGB(1, 2, 3));
    CGdiObject* temporary = CGdiObject::FromHandle(raw);
    ASSERT_NE(temporary, nullptr);
    EXPECT_TRUE(temporary->IsKindOf(RUNTIME_CLASS(CBrush)));
    EXPECT_EQ(CGdiObject::FromHandle(raw), temporary);  // the same until the map is emptied
    // Emptying the map destroys the wrapper, so `temporary` must not be used past this point.
    CGdiObject::DeleteTempMap();
    // The temporary never owned the brush: it is still usable.
    LOGBRUSH lb{};
    EXPECT_EQ(::GetObject(raw, sizeof lb, &lb), int(sizeof lb));
    EXPECT_EQ(lb.lbColor, RGB(1, 2, 3));
    ::DeleteObject(raw);
    // Detach hands ownership of the handle to the caller, so the pen's destructor no longer
    // deletes it and the test has to.
    HPEN detached = static_cast<HPEN>(pen.Detach());
    EXPECT_EQ(pen.m_hObject, nullptr);
    EXPECT_NE(CGdiObject::FromHandle(detached), &pen);
    // The lookup above made a wrapper for the detached handle. It goes before the handle does, so
    // that no map entry outlives the pen it names.
    CGdiObject::DeleteTempMap();
    ::DeleteObject(detached);
}

TEST(GdiWrappers, SelectionReturnsThePreviousObject) {
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap bitmap;
    // A fresh memory DC holds a 1x1 monochrome bitmap, so the colour checks need this 8x8, 32-bit
    // one.
    ASSERT_TRUE(bitmap.CreateBitmap(8, 8, 1, 32, nullptr));
    CBitmap* previous = dc.SelectObject(&bitmap);
    ASSERT_NE(previous, nullptr);
    EXPECT_EQ(dc.GetCurrentBitmap(), &bitmap);
    CRect all(0, 0, 8, 8);
    dc.FillSolidRect(&all, RGB(10, 20, 30));
    // The first colour draws the top and left edges, the second the bottom and right ones. Right
    // and bottom are exclusive, so the last pixel is (7, 7), and (3, 3) keeps the fill.
    dc.Draw3dRect(&all, RGB(255, 255, 255), RGB(0, 0, 0));
    EXPECT_EQ(dc.GetPixel(0, 0), RGB(255, 255, 255));
    EXPECT_EQ(dc.GetPixel(7, 7), RGB(0, 0, 0));
    EXPECT_EQ(dc.GetPixel(3, 3), RGB(10, 20, 30));
    // `bitmap` is destroyed before `dc`, being declared later, and a bitmap still selected into a
    // DC cannot be deleted. The old one therefore goes back first, while its temporary wrapper
    // still exists.
    dc.SelectObject(previous);
    CGdiObject::DeleteTempMap();
}

TEST(GdiWrappers, RectArithmetic) {
    CRect r(10, 20, 30, 60);
    EXPECT_EQ(r.Size(), CSize(20, 40));
    EXPECT_EQ(r.CenterPoint(), CPoint(20, 40));
    r.OffsetRect(CPoint(5, 5));
    EXPECT_TRUE(r == CRect(15, 25, 35, 65));
    // The intersection takes the larger left and top and the smaller right and bottom: max(15, 0),
    // max(25, 0), min(35, 20), min(65, 30).
    CRect both = r & CRect(0, 0, 20, 30);
    EXPECT_TRUE(both == CRect(15, 25, 20, 30));
    r.DeflateRect(5, 5);
    EXPECT_TRUE(r == CRect(20, 30, 30, 60));
    EXPECT_TRUE(r.PtInRect(CPoint(20, 30)));
    // The left and top edges belong to the rectangle, the right and bottom ones do not: x = 30
    // equals `right` and is outside.
    EXPECT_FALSE(r.PtInRect(CPoint(30, 30)));
    // WORD(-5) is 65531, so the constructor must sign-extend each half to give -5 back.
    EXPECT_EQ(CPoint(MAKELPARAM(WORD(-5), 7)), CPoint(-5, 7));
}

TEST(MenuWrapper, BuildsQueriesAndOwnsItsMenu) {
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 100, "&Open");
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING | MF_CHECKED, 101, "Save");
    EXPECT_EQ(menu.GetMenuItemCount(), 3u);
    // This takes a position, not an id. The separator counts as an item, which puts "Save" at
    // position 2.
    EXPECT_EQ(menu.GetMenuItemID(2), 101u);
    CString text;
    EXPECT_EQ(menu.GetMenuString(100, text, MF_BYCOMMAND), 5);
    EXPECT_EQ(text, "&Open");
    EXPECT_TRUE(menu.GetMenuState(101, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_EQ(CMenu::FromHandle(menu.m_hMenu), &menu);
    HMENU h = menu.m_hMenu;
    menu.DestroyMenu();
    EXPECT_FALSE(::IsMenu(h));
}

TEST(CommonDialogs, TheChooserAnswers) {
    CFileDialog open(TRUE, "txt", nullptr, OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST, "Text|*.txt||");
    AfxSetCommonDialogChooser(
        [](CCommonDialog* d, void*) -> INT_PTR {
            // One chooser answers for both dialogs of this test. The downcast gives null for the
            // other class, so the class decides which result is filled in.
            if (auto* f = DYNAMIC_DOWNCAST(CFileDialog, d)) {
                CStringList paths;
                paths.AddTail("/data/a.txt");
                paths.AddTail("/data/b.tif");
                f->SetResult(paths);
            } else if (auto* c = DYNAMIC_DOWNCAST(CColorDialog, d)) {
                c->m_color = RGB(9, 8, 7);
            }
            return IDOK;
        },
        nullptr);
    ASSERT_EQ(open.DoModal(), IDOK);
    EXPECT_EQ(open.GetPathName(), "/data/a.txt");
    EXPECT_EQ(open.GetFileName(), "a.txt");
    EXPECT_EQ(open.GetFileTitle(), "a");
    EXPECT_EQ(open.GetFileExt(), "txt");
    EXPECT_EQ(open.GetFolderPath(), "/data");
    POSITION pos = open.GetStartPosition();
    EXPECT_EQ(open.GetNextPathName(pos), "/data/a.txt");
    // Each call returns the path at `pos` and then advances it; after the last path `pos` is null,
    // which ends a loop.
    EXPECT_EQ(open.GetNextPathName(pos), "/data/b.tif");
    EXPECT_EQ(pos, nullptr);
    CColorDialog color(RGB(1, 1, 1));
    ASSERT_EQ(color.DoModal(), IDOK);
    EXPECT_EQ(color.GetColor(), RGB(9, 8, 7));
    AfxSetCommonDialogChooser(nullptr, nullptr);
}

}  // namespace
