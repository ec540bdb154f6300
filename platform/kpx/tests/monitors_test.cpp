// The monitor's grid of views: layouts, image lists, selections, the
// maximised view and the layout kept in a block and put back.
#include "display_fixture.h"

#include <vector>

namespace {

using kpxtest::Scoped;

class KpxMonitor : public kpxtest::DisplayTest {
protected:
    // One entry per view in view order, so index n holds the buffer of view n + 1.
    static std::vector<WORD> imageList()
    {
        std::vector<WORD> list(size_t(monGetViewCount(1)));
        monGetImageList(1, list.data(), int(list.size()));
        return list;
    }
    // ASSERT needs a void function and leaves only this helper: after a failure here the calling
    // test still goes on.
    static void select(WORD buffer, long long on)
    {
        ASSERT_TRUE(kpxSetProperty(buffer, KPX_PROPERTY_SELECTED, KPX_PROP_INTEGER, &on, sizeof on));
    }
};

TEST_F(KpxMonitor, GridsOfViewsAndTheirImages)
{
    EXPECT_EQ(0, monGetGrid(1, nullptr, nullptr)) << "no window yet";
    EXPECT_EQ(0, monGetImageList(1, nullptr, 0));
    for (auto [columns, rows] : {std::pair{0, 1}, std::pair{6, 1}, std::pair{1, 10}})
        EXPECT_FALSE(monSetGrid(1, columns, rows)) << columns << " × " << rows;
    EXPECT_FALSE(monSetGrid(2, 1, 1)) << "one monitor";
    ASSERT_TRUE(monSetGrid(1, 3, 2));
    int columns = 0, rows = 0;
    // Monitor 0 gives the grid just set on monitor 1; the result is the number of views, 3 × 2.
    EXPECT_EQ(6, monGetGrid(0, &columns, &rows));
    EXPECT_EQ(3, columns);
    EXPECT_EQ(2, rows);
    // Views count along the rows from 1: column 2 of row 2 is 3 + 2 = 5. A column outside the grid
    // gives 0, which is no view.
    EXPECT_EQ(5, monGetViewPort(1, 2, 2));
    EXPECT_EQ(0, monGetViewPort(1, 4, 1));
    EXPECT_EQ((std::vector<WORD>{1, 2, 3, 4, 5, 6}), imageList()) << "a new view n shows buffer n";

    const WORD list[] = {9, 7};
    ASSERT_TRUE(monSetImageList(2, 2, list));
    EXPECT_EQ((std::vector<WORD>{1, 9, 7, 4, 5, 6}), imageList());
    // Without a list the second argument is the first buffer number instead of a count: views 4, 5
    // and 6 get 20, 21 and 22.
    ASSERT_TRUE(monSetImageList(4, 20, nullptr));
    EXPECT_EQ((std::vector<WORD>{1, 9, 7, 20, 21, 22}), imageList());
    const WORD bad[] = {3, 300};
    // The list is refused as a whole because of the 300: view 1 does not take the 3 before it, as
    // the image list after the next grid change shows.
    EXPECT_FALSE(monSetImageList(1, 2, bad));
    EXPECT_FALSE(monSetImageList(7, 1, list)) << "no view 7";

    // A smaller grid keeps the views it keeps.
    ASSERT_TRUE(viewSetZoom(2, 0.5));
    ASSERT_TRUE(monSetGrid(1, 2, 1));
    EXPECT_EQ((std::vector<WORD>{1, 9}), imageList());
    EXPECT_DOUBLE_EQ(0.5, viewGetZoom(2));
    EXPECT_FALSE(viewIsValid(3));
}

TEST_F(KpxMonitor, SelectedBuffersLinkedAndCopiedIntoViews)
{
    ASSERT_TRUE(monSetGrid(1, 2, 2));
    ASSERT_TRUE(monSetImageList(0, 40, nullptr));
    Scoped a{imgAlloc(4, 4, 1)};
    Scoped b{imgAlloc(4, 4, 1)};
    bmpClear(a, 11, 0xFFFF);
    bmpClear(b, 22, 0xFFFF);
    EXPECT_FALSE(monLinkSelectionToViewport(1, 1, 0)) << "nothing selected";
    select(a, 1);
    select(b, 1);
    // Only selected buffers that a view shows are counted; a and b are selected but not yet in the
    // grid.
    EXPECT_EQ(0, monGetSelCount(1));
    ASSERT_TRUE(monLinkSelectionToViewport(1, 3, 0));
    std::vector<WORD> list = imageList();
    // The selection fills the views from 3 on in ascending buffer number, whatever order imgAlloc
    // gave the numbers in.
    EXPECT_EQ(std::min(a.number, b.number), list[2]);
    EXPECT_EQ(std::max(a.number, b.number), list[3]);
    EXPECT_EQ(2, monGetSelCount(1));
    KPXVIEWINFO info{};
    // The index counts from 0 while views count from 1, so index 2 is view 3 and index 4 is past
    // the last of the four.
    ASSERT_TRUE(monEnumViews(1, 2, &info));
    EXPECT_EQ(3, info.view);
    EXPECT_EQ(1u, info.flags & 1u);
    EXPECT_FALSE(monEnumViews(1, 4, &info));

    // Copied into the buffers of views 1 and 2.
    select(b, 0);
    ASSERT_TRUE(monCopySelectionFBToViewportFB(1, 1, 0));
    EXPECT_EQ(11u, bmpReadPixel(list[0], 2, 2, 1));
    EXPECT_EQ(0u, bmpReadPixel(list[1], 2, 2, 1)) << "one buffer selected";
    // The copy has filled this buffer, and no Scoped holds its number, so it is freed by hand.
    imgFree(list[0]);
}

TEST_F(KpxMonitor, AClickFocusesAViewUnlessTheMouseIsTaken)
{
    ASSERT_TRUE(monSetGrid(1, 2, 1));
    ASSERT_TRUE(viewSetFocus(1));
    // Posts the click and then empties the message queue, so the window has handled it before the
    // focus is checked. PeekMessage returns once the queue is empty, where GetMessage would wait.
    auto clickView = [](int view) {
        PostMessage(viewWindow(view), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessage(&msg);
    };
    // The call returns the previous context: 0 at first, then KPX_MOUSE_TAKEN when the mouse is
    // given back.
    EXPECT_EQ(0, mouSetContext(KPX_MOUSE_TAKEN));
    clickView(2);
    EXPECT_EQ(1, viewGetFocus());
    EXPECT_EQ(KPX_MOUSE_TAKEN, mouSetContext(KPX_MOUSE_GIVEN_BACK));
    clickView(2);
    EXPECT_EQ(2, viewGetFocus());
}

TEST_F(KpxMonitor, MaximisedViewAndTheLayoutPutBack)
{
    ASSERT_TRUE(monSetGrid(1, 2, 2));
    Scoped b{imgAlloc(30, 20, 1)};
    kpxtest::makeRamp(b, 30, 20);
    // View 3 gets an image, zoom, scroll and focus that can each be recognised again after the
    // layout is put back.
    ASSERT_TRUE(viewSetImage(3, b));
    ASSERT_TRUE(viewSetZoom(3, 2.0));
    ASSERT_TRUE(viewSetScroll(3, 4, 2, 0));
    ASSERT_TRUE(viewSetFocus(3));
    monSetProp(1, 3, 1);
    HGLOBAL saved = monGetConfig(1, 31);
    ASSERT_NE(nullptr, saved);

    ASSERT_TRUE(viewMaximize(3));
    // The maximised view is the only one left and becomes view 1, carrying the image and zoom of
    // view 3.
    EXPECT_EQ(1, monGetViewCount(1));
    EXPECT_EQ(b, viewGetImage(1));
    EXPECT_DOUBLE_EQ(2.0, viewGetZoom(1));
    ASSERT_TRUE(monRestore(1));
    EXPECT_FALSE(monRestore(1)) << "nothing left to restore";
    EXPECT_EQ(4, monGetViewCount(1));
    EXPECT_EQ(3, viewGetFocus());

    // Changed, then put back from the block.
    ASSERT_TRUE(monSetGrid(1, 1, 1));
    ASSERT_TRUE(viewSetZoom(1, 0.0));
    monSetProp(1, 3, 0);
    ASSERT_TRUE(monSetConfig(1, saved, 31));
    EXPECT_EQ(4, monGetViewCount(1));
    EXPECT_EQ(b, viewGetImage(3));
    EXPECT_DOUBLE_EQ(2.0, viewGetZoom(3));
    // Both scroll offsets come packed in one DWORD, x in the low word and y in the high word.
    EXPECT_EQ(DWORD(4 | 2 << 16), viewGetScroll(3));
    EXPECT_EQ(3, viewGetFocus());
    EXPECT_EQ(1, monGetProp(1, 3, 0));
    // The block still belongs to the caller after monSetConfig, which does not free it.
    GlobalFree(saved);

    // Blocks that are not layouts.
    EXPECT_FALSE(monSetConfig(1, nullptr, 31));
    HGLOBAL junk = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 4096);
    EXPECT_FALSE(monSetConfig(1, junk, 31));
    // A genuine layout in which only the two counts are spoilt, so the refusal must come from
    // checking them. 0x40000000 × 4 is 2^32, which wraps to 0 in 32 bits: a test of the product
    // alone would see a small grid.
    HGLOBAL layout = monGetConfig(1, 31);
    auto* words = static_cast<int*>(GlobalLock(layout));
    words[3] = 0x40000000;  // columns
    words[4] = 4;           // rows: a product that overflows
    GlobalUnlock(layout);
    EXPECT_FALSE(monSetConfig(1, layout, 31));
    // The refused blocks have left the grid as it was.
    EXPECT_EQ(4, monGetViewCount(1));
    GlobalFree(layout);
    GlobalFree(junk);
    EXPECT_EQ(nullptr, monGetConfig(2, 31));
}

TEST_F(KpxMonitor, AGridOfEveryKindForALook)
{
    ASSERT_TRUE(monSetGrid(1, 2, 2));
    sizeMonitor(2 * 80 + 8, 2 * 60 + 8);
    Scoped grey{imgAlloc(1, 1, 1)};
    kpxtest::makeRamp(grey, 64, 48);
    Scoped colour{imgAlloc(1, 1, 1)};
    ASSERT_TRUE(bmpCreate(colour, 64, 48, 24, KPX_TYPE_RGB));
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            bmpWritePixel(colour, x, y, DWORD(x * 4) | DWORD(y * 5) << 8 | DWORD(255 - x * 4) << 16, 1);
    Scoped deep{imgAlloc(1, 1, 2)};
    ASSERT_TRUE(bmpCreate(deep, 64, 48, 16, KPX_TYPE_MONO));
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            bmpWritePixel(deep, x, y, DWORD(x * 1000), 1);
    ASSERT_TRUE(viewSetImage(1, grey));
    ASSERT_TRUE(viewSetImage(2, colour));
    ASSERT_TRUE(viewSetImage(3, deep));
    ASSERT_TRUE(viewSetZoom(2, 2.0));
    ASSERT_TRUE(viewSetScroll(2, 16, 12, 0));
    monSetProp(1, 3, 1);
    HOVRDC dc = ovrGetDC(grey, 2, 0);
    ovrSetColor(dc, 0x8000000E);
    ovrMarker(dc, 32, 24, 0x105, 6, 1);
    ovrTextOut(dc, 2, 2, "grey");
    ovrReleaseDC(dc);
    ASSERT_TRUE(viewRedrawAll());
    // Scrolled to (16, 12) at zoom 2, client pixel (1, 1) still lies in that first image pixel.
    // Its value was written as 64, 60, 191 from the low byte up; the low byte is blue, hence red
    // 191 here.
    EXPECT_EQ(RGB(191, 60, 64), shown(2, 1, 1)) << "colour pixel (16, 12) at zoom 2";
    // View 3 shows the 16-bit image through its display map: brighter to
    // the right.
    EXPECT_LT(GetRValue(shown(3, 2, 5)), GetRValue(shown(3, 40, 5)));
    // The empty view 4 is hatched in colour 10 on colour 11.
    SIZE size = clientSize(4);
    // Counts the pixels of the middle row in the hatch colour. Some but not all must match: none
    // would mean no hatching, all a solid fill.
    int hatch = 0;
    for (int x = 0; x < size.cx; ++x)
        hatch += shown(4, x, size.cy / 2) == COLORREF(monGetProp(1, 10, 0)) ? 1 : 0;
    EXPECT_GT(hatch, 0);
    EXPECT_LT(hatch, size.cx);
    renderMonitor("every_kind_grid");
}

}  // namespace
