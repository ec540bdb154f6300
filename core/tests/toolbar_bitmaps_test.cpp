// The bitmap registry: variants by image size under one id, registration
// counts, loaded bitmaps shared by the bars that place them, the index
// bookkeeping when a placement goes, size switches, and reloading when the
// system colours change.
#include <gtest/gtest.h>

#include "fixture_bars.h"
#include "zylmain/toolbar_bitmaps.h"
#include "zylmain_tests_ids.h"

namespace {

// Tests go straight to the static registry arrays of CZylToolBar and read the outcome back from
// the live bars: image indexes through toolbar messages, colours by drawing an image and sampling
// a pixel. The arrays are shared by every bar, so use counts and variants seen through one bar
// reflect what the others placed or dropped.
class ToolbarBitmaps : public BarsFixture {
protected:
    static CUniversalBitmap* universal(UINT id) {
        for (INT_PTR i = 0; i < CZylToolBar::m_arrayUniversalBitmaps.GetSize(); ++i)
            if (CZylToolBar::m_arrayUniversalBitmaps[i]->m_nBitmapID == id) return CZylToolBar::m_arrayUniversalBitmaps[i];
        return nullptr;
    }
    // Matches id and size exactly; null means that no such bitmap is loaded at the moment.
    static CLoadedBitmap* loaded(UINT id, CSize size) {
        return CBitmapInfo::GetStoredByIDSize(&CZylToolBar::m_arrayLoadedBitmaps, id, size);
    }
    // The index counts through the bar's whole image list, not from the start of the button's own
    // bitmap.
    static int imageOf(CZylToolBar* bar, int index) {
        TBBUTTON button{};
        bar->SendMessage(TB_GETBUTTON, WPARAM(index), reinterpret_cast<LPARAM>(&button));
        return button.iBitmap;
    }
    // The colour of one pixel of an image of a bar's image list, drawn on white.
    static COLORREF pixelOf(CZylToolBar* bar, int image, POINT at) {
        const auto list = reinterpret_cast<HIMAGELIST>(bar->SendMessage(TB_GETIMAGELIST));
        HDC dc = ::CreateCompatibleDC(nullptr);
        // A bitmap of 32 bits keeps the exact colour for GetPixel; one made compatible with the
        // fresh memory DC would be monochrome.
        HBITMAP surface = ::CreateBitmap(40, 40, 1, 32, nullptr);
        // The old object has to be selected back before the surface is deleted, since GDI does not
        // delete a bitmap still selected into a DC.
        HGDIOBJ old = ::SelectObject(dc, surface);
        RECT all{0, 0, 40, 40};
        ::FillRect(dc, &all, HBRUSH(::GetStockObject(WHITE_BRUSH)));
        ImageList_Draw(list, image, dc, 0, 0, ILD_NORMAL);
        const COLORREF color = ::GetPixel(dc, at.x, at.y);
        ::SelectObject(dc, old);
        ::DeleteObject(surface);
        ::DeleteDC(dc);
        return color;
    }
};

TEST_F(ToolbarBitmaps, VariantsByImageSize) {
    HINSTANCE instance = resources();
    ASSERT_TRUE(CZylToolBar::RegisterBitmap(instance, IDB_SMALL3, kSmallImage, 2001));
    ASSERT_TRUE(CZylToolBar::RegisterBitmap(instance, IDB_LARGE4, kLargeImage, 2001));
    ASSERT_NE(universal(2001), nullptr);
    EXPECT_EQ(universal(2001)->GetVariantCount(), 2);
    EXPECT_NE(CZylToolBar::GetBitmapOfSize(kSmallImage, 2001), nullptr);
    EXPECT_NE(CZylToolBar::GetBitmapOfSize(kLargeImage, 2001), nullptr);
    // No nearest size: 16 x 15 finds neither.
    EXPECT_EQ(CZylToolBar::GetBitmapOfSize(CSize(16, 15), 2001), nullptr);
    // Ids outside 1..65534 are refused.
    EXPECT_FALSE(CZylToolBar::RegisterBitmap(instance, IDB_SMALL3, kSmallImage, 65535));
    EXPECT_EQ(CZylToolBar::GetBitmapOfSize(kSmallImage, 0), nullptr);
    // The same resource again raises the count; another one fails.
    ASSERT_TRUE(CZylToolBar::RegisterBitmap(instance, IDB_SMALL3, kSmallImage, 2001));
    // One count from the first call and one from the repeat, so it takes two unregistrations to
    // drop the variant.
    EXPECT_EQ(universal(2001)->GetRegistrationCount(kSmallImage), 2);
    // The refusal leaves the count at 2: below, the second unregistration still succeeds and the
    // third fails.
    EXPECT_FALSE(CZylToolBar::RegisterBitmap(instance, IDB_SMALL2, kSmallImage, 2001));
    EXPECT_TRUE(CZylToolBar::UnRegisterBitmap(2001, kSmallImage));
    EXPECT_NE(CZylToolBar::GetBitmapOfSize(kSmallImage, 2001), nullptr);
    EXPECT_TRUE(CZylToolBar::UnRegisterBitmap(2001, kSmallImage));
    EXPECT_EQ(CZylToolBar::GetBitmapOfSize(kSmallImage, 2001), nullptr);
    EXPECT_FALSE(CZylToolBar::UnRegisterBitmap(2001, kSmallImage));
    // The last variant takes the id with it.
    EXPECT_TRUE(CZylToolBar::UnRegisterBitmap(2001, kLargeImage));
    EXPECT_EQ(universal(2001), nullptr);
    EXPECT_EQ(CZylToolBar::GetBitmapOfSize(kLargeImage, 2001), nullptr);
}

TEST_F(ToolbarBitmaps, DescriptionsCopyNamesButNotBits) {
    CBitmapInfo named(resources(), "NAMED", kSmallImage, 2002);
    CBitmapInfo copy(named);
    EXPECT_TRUE(copy == named);
    // m_nResource holds either a string pointer or a numeric id. The copy has its own string, so
    // equality above must come from the text and not from the pointer.
    EXPECT_NE(reinterpret_cast<const char*>(copy.m_nResource), reinterpret_cast<const char*>(named.m_nResource));
    CBitmapInfo numeric(resources(), MAKEINTRESOURCE(IDB_SMALL3), kSmallImage, 0);
    // With 0 passed as the id, the numeric resource id serves as the bitmap id.
    EXPECT_EQ(numeric.GetBitmapID(), UINT(IDB_SMALL3));
    BYTE bits[4] = {};
    CBitmapInfo memory(bits, 2003, kSmallImage, 5);
    CBitmapInfo fromMemory(memory);
    // A description made from bits in memory does not hand them on: its copy has no resource.
    EXPECT_EQ(fromMemory.m_nResource, 0u);
    numeric = memory;
    // Assigning from a description in memory changes nothing here; the id stays IDB_SMALL3 and
    // does not become 2003.
    EXPECT_EQ(numeric.GetBitmapID(), UINT(IDB_SMALL3));
    EXPECT_STREQ(memory.GetBitmapName(), "Undefined");
}

TEST_F(ToolbarBitmaps, PlacementsShareOneLoadedBitmap) {
    CZylToolBar* first = addBar(7300, AFX_IDW_DOCKBAR_TOP, 2);
    CZylToolBar* second = addBar(7301, AFX_IDW_DOCKBAR_TOP, 3);
    CLoadedBitmap* shared = loaded(1001, kSmallImage);
    ASSERT_NE(shared, nullptr);
    // Bars are counted, not buttons: five buttons on two bars make 2.
    EXPECT_EQ(shared->m_nUseCount, 2);
    EXPECT_EQ(shared->GetImageCount(), 4);
    // Erasing the entry ends the first bar and gives back its use, so `first` must not be
    // dereferenced from here on.
    bars.erase(bars.begin());
    EXPECT_EQ(loaded(1001, kSmallImage), shared);
    EXPECT_EQ(shared->m_nUseCount, 1);
    (void)first;
    // Removing the bitmap takes its buttons from every bar.
    EXPECT_TRUE(CZylToolBar::RemoveBitmap(1001, kSmallImage));
    EXPECT_EQ(second->GetCount(), 0);
    EXPECT_EQ(loaded(1001, kSmallImage), nullptr);
}

// The placement calls, as derived bars reach them.
class PlacementBar : public CZylToolBar {
public:
    using CZylToolBar::CheckDeleteBitmap;
};

TEST_F(ToolbarBitmaps, RemovingAPlacementMovesTheLaterImages) {
    // The cast holds because addBar is handed a PlacementBar to set up.
    auto* bar = static_cast<PlacementBar*>(
        addBar(7300, AFX_IDW_DOCKBAR_TOP, 0, ZYLBAR_SAVESTATE, std::make_unique<PlacementBar>()));
    const tagZYLBUTTONINFO records[] = {buttonRecord(1001, 1, 40001), buttonRecord(1002, 2, 40002)};
    ASSERT_TRUE(bar->SetButtonsOfToolBar(records, 2));
    // Bitmap 1001 fills places 0 to 3 and 1002 starts at 4, so its image 2 is number 6 in the
    // list.
    EXPECT_EQ(imageOf(bar, 1), 4 + 2);
    // The only button of bitmap 1001 goes; its four images leave the list.
    bar->SendMessage(TB_DELETEBUTTON, 0);
    // Must follow the deletion: the message takes away only the button, and this call then drops
    // the placement that no button uses.
    EXPECT_TRUE(bar->CheckDeleteBitmap(1));
    // 6 less the four images removed; without this shift the button would point past the three
    // images left.
    EXPECT_EQ(imageOf(bar, 0), 2);
    ASSERT_EQ(bar->m_listBitmaps.GetCount(), 1);
    EXPECT_EQ(static_cast<CBarBitmap*>(bar->m_listBitmaps.GetHead())->GetStartIndex(), 0u);
    EXPECT_EQ(ImageList_GetImageCount(reinterpret_cast<HIMAGELIST>(bar->SendMessage(TB_GETIMAGELIST))), 3);
}

TEST_F(ToolbarBitmaps, ABarOfAnotherImageSizeTakesTheOtherVariant) {
    CZylToolBar* bar = addBar(7300, AFX_IDW_DOCKBAR_TOP, 0);
    const tagZYLBUTTONINFO records[] = {buttonRecord(1001, 3, 40001), buttonRecord(1002, 0, 40002)};
    ASSERT_TRUE(bar->SetButtonsOfToolBar(records, 2));
    bar->SetSizes(kLargeButton, kLargeImage);
    EXPECT_EQ(bar->GetImageSize(), kLargeImage);
    // 1001 switched in place to its large variant; 1002 has none and stays.
    ASSERT_EQ(bar->m_listBitmaps.GetCount(), 2);
    auto* placed = static_cast<CBarBitmap*>(bar->m_listBitmaps.GetHead());
    EXPECT_EQ(placed->GetBitmap()->GetImageSize(), kLargeImage);
    EXPECT_EQ(placed->GetStartIndex(), 0u);
    // The placement still starts at 0, so the button keeps image 3 across the switch.
    EXPECT_EQ(imageOf(bar, 0), 3);
    EXPECT_NE(loaded(1001, kLargeImage), nullptr);
}

TEST_F(ToolbarBitmaps, ImageGreysFollowTheSystemColours) {
    CZylToolBar* one = addBar(7300, AFX_IDW_DOCKBAR_TOP, 2);
    CZylToolBar* two = addBar(7301, AFX_IDW_DOCKBAR_TOP, 2);
    CZylToolBar* three = addBar(7302, AFX_IDW_DOCKBAR_BOTTOM, 2);
    const POINT shadowLine{5, 14};
    EXPECT_EQ(pixelOf(one, 0, shadowLine), RGB(128, 128, 128));
    CLoadedBitmap* bitmap = loaded(1001, kSmallImage);
    ASSERT_NE(bitmap, nullptr);
    const HBITMAP before = bitmap->GetBitmapHandle();

    const int elements[] = {COLOR_BTNSHADOW};
    const COLORREF changed[] = {RGB(10, 100, 200)};
    // Read before the change, as it is the value put back at the end.
    const COLORREF original[] = {::GetSysColor(COLOR_BTNSHADOW)};
    // The colour belongs to the whole system. Use only EXPECTs until it is restored: a failed
    // ASSERT returns at once and would leave the changed colour behind.
    ASSERT_TRUE(::SetSysColors(1, elements, changed));
    for (CZylToolBar* bar : {one, two, three}) {
        // Image 1 is sampled here and image 0 above, so the change has to reach more than the
        // first image.
        EXPECT_EQ(pixelOf(bar, 1, shadowLine), RGB(10, 100, 200));
        EXPECT_FALSE(bar->GetState() & ZYLBARSTATE_COLORSEEN);
    }
    EXPECT_EQ(loaded(1001, kSmallImage), bitmap);
    // The object stays and only its GDI handle is exchanged, so placements may keep their pointer,
    // but a handle must not be kept across a colour change.
    EXPECT_NE(bitmap->GetBitmapHandle(), before);
    // Reloading for three bars adds no uses.
    EXPECT_EQ(bitmap->m_nUseCount, 3);
    ASSERT_TRUE(::SetSysColors(1, elements, original));
    EXPECT_EQ(pixelOf(two, 0, shadowLine), RGB(128, 128, 128));
}

}  // namespace
