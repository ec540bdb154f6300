// The bitmap menu: items appended plain or owner-drawn, changed later,
// loaded from a menu resource with consecutive images, and the menu
// template walker on damaged templates.
#include <gtest/gtest.h>

#include <vector>

#include <afx/imagelist.h>

#include "fixture_host.h"
#include "zylmain/menu_template.h"
#include "zylmain/bitmapmenu.h"
#include "zylmain_tests_ids.h"

namespace {

// Drives CZylBitmapMenu against real Win32 menus and feeds walkMenuTemplate word lists built by
// hand. The menu tests act through the menu object and read the result back from Windows: recordOf
// fetches an item's type and data by command id and gives null when the item is missing or not
// owner-drawn, so a non-null result also proves the owner-draw flag. The walker tests turn words
// into bytes with templateOf, and Recorder keeps the callbacks as strings, so that order, nesting
// and text are compared as one vector.
const CZylBitmapMenu::ItemRecord* recordOf(HMENU menu, UINT id) {
    MENUITEMINFO info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_DATA | MIIM_FTYPE;
    if (!::GetMenuItemInfo(menu, id, FALSE, &info) || !(info.fType & MFT_OWNERDRAW)) return nullptr;
    return reinterpret_cast<const CZylBitmapMenu::ItemRecord*>(info.dwItemData);
}

class BitmapMenu : public HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        ASSERT_TRUE(start());
        // Four 18 x 16 icons: the test bitmap's coloured squares.
        ASSERT_TRUE(images.Create(18, 16, ILC_COLOR32 | ILC_MASK, 4, 4));
        HBITMAP strip = ::LoadBitmap(::GetModuleHandle(nullptr), MAKEINTRESOURCE(IDB_SMALL4));
        ASSERT_NE(strip, nullptr);
        // Light grey becomes the transparent colour. The call gives the index of the first image
        // added, or -1 on failure, so 0 is a success here. The list copies the pixels, which is
        // why the strip can be deleted at once.
        ASSERT_GE(ImageList_AddMasked(images.m_hImageList, strip, RGB(192, 192, 192)), 0);
        ::DeleteObject(strip);
    }
    void TearDown() override {
        images.DeleteImageList();
        HostFixture::TearDown();
    }
    CImageList images;
};

TEST_F(BitmapMenu, PlainAndOwnerDrawnItems) {
    CZylBitmapMenu menu(&images, mainWindow()->m_hWnd);
    ASSERT_TRUE(menu.CreatePopupMenu());
    EXPECT_EQ(menu.m_cxImage, 18);
    EXPECT_TRUE(menu.AppendMenu(MF_STRING, 100, "Plain"));
    EXPECT_EQ(recordOf(menu.m_hMenu, 100), nullptr);
    EXPECT_TRUE(menu.AppendMenu(MF_OWNERDRAW, 101, "Text only"));
    ASSERT_NE(recordOf(menu.m_hMenu, 101), nullptr);
    EXPECT_EQ(recordOf(menu.m_hMenu, 101)->nImage, -1);
    // An image turns even an MF_STRING item into an owner-drawn one, while item 100, added without
    // images, has no record.
    EXPECT_TRUE(menu.AppendMenu(MF_STRING, 102, "With icon", 2, 3, -1));
    EXPECT_EQ(recordOf(menu.m_hMenu, 102)->nSelectedImage, 3);
    // A text of 127 bytes is kept whole, 128 are cut to 127; a cut never
    // splits a character.
    const std::string longest(127, 'x');
    EXPECT_TRUE(menu.AppendMenu(MF_OWNERDRAW, 103, (longest + "y").c_str()));
    EXPECT_EQ(std::string(recordOf(menu.m_hMenu, 103)->szText), longest);
    // 126 bytes and the two-byte é make 128. A cut at 127 would keep half of the é, so the text
    // has to end at 126.
    EXPECT_TRUE(menu.AppendMenu(MF_OWNERDRAW, 104, (std::string(126, 'x') + "é").c_str()));
    EXPECT_EQ(std::string(recordOf(menu.m_hMenu, 104)->szText), std::string(126, 'x'));
    // Changing an item twice leaves one record for it.
    const INT_PTR records = menu.m_arrItems.GetSize();
    // Item 100 had no record until now: the first change adds one and the second must reuse it,
    // hence records + 1 below.
    EXPECT_TRUE(menu.ModifyODMenu(100, 1, -1, -1));
    EXPECT_TRUE(menu.ModifyODMenu(100, 0, -1, -1, "Changed"));
    EXPECT_EQ(menu.m_arrItems.GetSize(), records + 1);
    EXPECT_STREQ(recordOf(menu.m_hMenu, 100)->szText, "Changed");
    // Without a text argument the stored text stays.
    EXPECT_TRUE(menu.ModifyODMenu(102, 0, -1, -1));
    EXPECT_STREQ(recordOf(menu.m_hMenu, 102)->szText, "With icon");
    EXPECT_FALSE(menu.ModifyODMenu(999, 0, -1, -1));
}

TEST_F(BitmapMenu, ALoadedMenuNumbersItsImagesThroughAllLevels) {
    CZylBitmapMenu menu(&images, mainWindow()->m_hWnd);
    ASSERT_TRUE(menu.LoadMenu(IDM_BITMAPMENU, ::GetModuleHandle(nullptr), 5));
    ASSERT_EQ(menu.GetMenuItemCount(), 3u);
    // The numbering starts at the 5 passed to LoadMenu and runs on into the popups: 501 to 504 get
    // 5 to 8, with no number used up by a popup in between.
    EXPECT_EQ(recordOf(menu.m_hMenu, 501)->nImage, 5);
    EXPECT_STREQ(recordOf(menu.m_hMenu, 501)->szText, "&Öffnen");
    ASSERT_EQ(menu.m_arrSubMenus.GetSize(), 2);
    EXPECT_EQ(recordOf(menu.m_hMenu, 502)->nImage, 6);
    EXPECT_EQ(recordOf(menu.m_hMenu, 503)->nDisabledImage, 7);
    EXPECT_EQ(recordOf(menu.m_hMenu, 504)->nImage, 8);
    EXPECT_STREQ(recordOf(menu.m_hMenu, 504)->szText, "日本語のメニュー");
    CString popup;
    // A popup has no command id to look it up by, so its text is fetched by position.
    menu.GetMenuString(1, popup, MF_BYPOSITION);
    EXPECT_EQ(popup, "Größe");
    EXPECT_TRUE(::GetMenuState(menu.m_hMenu, 503, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_FALSE(menu.LoadMenu(9999, ::GetModuleHandle(nullptr), 0));
    EXPECT_TRUE(menu.DestroyMenu());
    EXPECT_EQ(menu.m_arrSubMenus.GetSize(), 0);
}

// Records what a walk meets.
class Recorder : public zylmain::MenuTemplateVisitor {
public:
    std::vector<std::string> events;
    void popupBegin(const std::string& text, UINT) override { events.push_back("popup " + text); }
    void popupEnd() override { events.push_back("end"); }
    void item(UINT id, const std::string& text, UINT) override {
        events.push_back(std::to_string(id) + " " + text);
    }
};

std::vector<BYTE> templateOf(std::initializer_list<uint16_t> words) {
    std::vector<BYTE> bytes;
    for (uint16_t w : words) {
        // Templates hold 16-bit words low byte first: 0xD800 becomes the bytes 00 D8.
        bytes.push_back(BYTE(w & 0xFF));
        bytes.push_back(BYTE(w >> 8));
    }
    return bytes;
}

TEST(MenuTemplate, DamagedTemplatesStopAtTheirEnd) {
    Recorder recorder;
    // Header, one item "A" (id 7, last), cut short at every length.
    const std::vector<BYTE> whole = templateOf({0, 0, 0x80, 7, 'A', 0});
    EXPECT_TRUE(zylmain::walkMenuTemplate(whole.data(), whole.size(), recorder));
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"7 A"}));
    // Of the 12 bytes, size 10 lacks just the terminating zero, and odd sizes split a word. The
    // walk has to stop by the size given, as the bytes beyond it are still in memory.
    for (size_t size = 0; size < whole.size(); ++size) {
        Recorder cut;
        EXPECT_FALSE(zylmain::walkMenuTemplate(whole.data(), size, cut)) << size;
    }
    // An unknown version, an offset past the end, an item list without end.
    for (const auto& bad : {templateOf({1, 0, 0x80, 7, 'A', 0}), templateOf({0, 40, 0x80, 7, 'A', 0}),
                            templateOf({0, 0, 0, 7, 'A', 0, 0, 8, 'B', 0})}) {
        Recorder damaged;
        EXPECT_FALSE(zylmain::walkMenuTemplate(bad.data(), bad.size(), damaged));
    }
    // A lone surrogate becomes U+FFFD; a long text is cut on a character.
    Recorder texts;
    std::vector<BYTE> surrogate = templateOf({0, 0, 0x80, 9, 0xD800, 'x', 0});
    EXPECT_TRUE(zylmain::walkMenuTemplate(surrogate.data(), surrogate.size(), texts));
    EXPECT_EQ(texts.events.back(), "9 \xEF\xBF\xBDx");
    std::vector<uint16_t> longText = {0, 0, 0x80, 10};
    for (int i = 0; i < 40; ++i) longText.push_back(0x00E9);  // é, two bytes each
    longText.push_back(0);
    std::vector<BYTE> longBytes;
    // templateOf takes an initializer list, which cannot be made from a vector, so the words are
    // split here once more.
    for (uint16_t w : longText) {
        longBytes.push_back(BYTE(w & 0xFF));
        longBytes.push_back(BYTE(w >> 8));
    }
    EXPECT_TRUE(zylmain::walkMenuTemplate(longBytes.data(), longBytes.size(), texts));
    // The 40 characters would take 80 bytes; 78 remain, which is 39 whole characters.
    EXPECT_EQ(texts.events.back().size(), std::string("10 ").size() + 78);
}

}  // namespace
