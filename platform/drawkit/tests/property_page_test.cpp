// The kit's page parts: its texts and font page template come from the
// kit's own library; the size list keeps the pixel height of each size;
// the colour button tells its parent the colour chosen in the colour
// dialog, and nothing when the dialog is cancelled.
#include <gtest/gtest.h>

#include <afx/commdlg.h>
#include <afx/module_state.h>
#include <drawkit/property_page.h>

#include <vector>

TEST(KitPageParts, TextsAndTemplateAreTheKitsOwn) {
    const HINSTANCE kit = odGetResourceHandle();
    ASSERT_NE(kit, nullptr);
    EXPECT_NE(kit, HINSTANCE(GetModuleHandle(nullptr)));
    EXPECT_NE(FindResource(kit, MAKEINTRESOURCE(kOdFontPageTemplate), RT_DIALOG), nullptr);
    for (UINT id : {kOdStrBold, kOdStrBoldItalic, kOdStrFontSample, kOdStrItalic, kOdStrRegular, kOdStrDefaultSize})
        EXPECT_FALSE(odLoadString(id).IsEmpty()) << id;
}

namespace {

// A window with a size list and a colour button, noting the colours told.
class Owner : public CWnd {
public:
    std::vector<std::pair<WPARAM, COLORREF>> told;
    afx_msg LRESULT OnColour(WPARAM id, LPARAM colour) {
        told.emplace_back(id, COLORREF(colour));
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(Owner, CWnd)
    ON_MESSAGE(OD_WM_COLOR_CHANGED, &Owner::OnColour)
END_MESSAGE_MAP()

struct Chosen {
    INT_PTR answer;
    COLORREF colour;
};

INT_PTR answerColour(CCommonDialog* dialog, void* context) {
    auto* chosen = static_cast<Chosen*>(context);
    static_cast<CColorDialog*>(dialog)->SetCurrentColor(chosen->colour);
    return chosen->answer;
}

}  // namespace

TEST(KitPageParts, SizesKeepTheirHeightsAndTheColourButtonTellsItsParent) {
    Owner owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "Owner", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr));
    CODFontSizeList sizes;
    ASSERT_TRUE(sizes.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(0, 0, 80, 200), &owner, 11));
    HDC screen = GetDC(nullptr);
    const int perInch = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    sizes.AddSize(12);
    sizes.AddSize(9, 13);
    LOGFONT font{};
    font.lfHeight = 99;
    EXPECT_FALSE(sizes.SetHeight(font));  // nothing selected
    EXPECT_EQ(font.lfHeight, 99);
    sizes.SetCurSel(0);
    EXPECT_TRUE(sizes.SetHeight(font));
    EXPECT_EQ(font.lfHeight, -MulDiv(12, perInch, 72));
    sizes.SetCurSel(1);
    EXPECT_TRUE(sizes.SetHeight(font));
    EXPECT_EQ(font.lfHeight, -13);

    CODColorCtrl button;
    ASSERT_TRUE(button.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(90, 0, 150, 20), &owner, 12));
    button.SetColor(RGB(1, 2, 3));
    const struct {
        const char* name;
        Chosen chosen;
        COLORREF shown;
        size_t told;
    } cases[] = {
        {"chosen", {IDOK, RGB(200, 10, 20)}, RGB(200, 10, 20), 1},
        {"cancelled", {IDCANCEL, RGB(0, 255, 0)}, RGB(200, 10, 20), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Chosen chosen = c.chosen;
        AfxSetCommonDialogChooser(&answerColour, &chosen);
        SendMessage(button.m_hWnd, BM_CLICK, 0, 0);
        AfxSetCommonDialogChooser(nullptr, nullptr);
        EXPECT_EQ(button.GetColor(), c.shown);
        ASSERT_EQ(owner.told.size(), c.told);
        EXPECT_EQ(owner.told.back(), std::make_pair(WPARAM(12), RGB(200, 10, 20)));
    }
    owner.DestroyWindow();
}
