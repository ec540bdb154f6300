// Texts that size themselves and the labels of symbols.
#include <gtest/gtest.h>

#include "kit_fixtures.h"

namespace {

// Checks text components on their own, as symbol labels and while being edited. The first two
// tests need no window, because they read sizes and label text straight from the components. The
// editing test attaches a viewport to a real popup window, as StartEdit refuses a viewport without
// one, and then follows the edit control from placement through typing to its end.
TEST(KitText, TextsSizeThemselvesToTheirText) {
    CODTextComponent text(CRect(100, 100, 110, 110), "Zoom 1");
    text.SetFormat(CODTextComponent::SingleLine);
    text.SetAutoSize(TRUE);
    const CRect first = text.GetRect();
    EXPECT_EQ(first.TopLeft(), CPoint(100, 100));
    EXPECT_GT(first.Width(), 40);
    EXPECT_GE(first.Height(), 30);  // 10 points are 35 logical units
    text.SetText("Zoom 1 and more");
    EXPECT_GT(text.GetRect().Width(), first.Width());
    EXPECT_EQ(text.GetRect().Height(), first.Height());
}

TEST(KitText, SymbolsCarryALabelBelowThem) {
    CODSymbolComponent symbol;
    symbol.AppendChild(new CODEllipseComponent(CRect(0, 0, 200, 100)));
    EXPECT_EQ(symbol.GetLabel(), nullptr);
    // The label's top of 100 is the bottom edge of the ellipse, so the label starts where the
    // drawing ends.
    symbol.SetLabelText("Probe");
    ASSERT_NE(symbol.GetLabel(), nullptr);
    EXPECT_STREQ(symbol.GetLabel()->GetText().GetString(), "Probe");
    EXPECT_EQ(symbol.GetLabel()->GetRect().top, 100);
    symbol.SetLabelText("Sample");
    // Two children are the ellipse and one label: setting the text again must not leave a second
    // label behind.
    EXPECT_EQ(symbol.GetChildCount(), 2);
    EXPECT_STREQ(symbol.GetLabel()->GetText().GetString(), "Sample");
}

// In-place editing: an edit control over the text as a child of the
// viewport's window, ended taking the typed text or keeping the stored one.
TEST(KitText, TextsAreEditedInPlaceInAnEditControl) {
    HWND window = CreateWindowEx(0, "Static", "", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
    CODViewport viewport;
    // 1000 units on 400 pixels make 0.4 pixel per unit, so the text's rectangle (100, 50, 600,
    // 150) must put the edit control at (40, 20, 240, 60).
    viewport.SetExtentX(1000, 400);
    viewport.SetExtentY(1000, 400);
    EXPECT_FALSE(CODTextComponent(CRect(0, 0, 10, 10), "x").StartEdit(&viewport)) << "a viewport without a window";
    viewport.Attach(window);

    struct Case {
        const char* what;
        bool takeText;
        const char* after;
    };
    for (const Case& c : {Case{"taken", true, "Typed\r\n"}, Case{"kept", false, "Stored"}}) {
        CODTextComponent text(CRect(100, 50, 600, 150), "Stored");
        ASSERT_TRUE(text.StartEdit(&viewport)) << c.what;
        EXPECT_FALSE(text.StartEdit(&viewport)) << c.what << ": one edit at a time";
        HWND edit = text.GetEditWindow();
        EXPECT_EQ(GetParent(edit), window) << c.what;
        RECT placed{};
        GetWindowRect(edit, &placed);
        // GetWindowRect answers in screen coordinates; the two corners are converted to the
        // parent's client area, where the expected pixels are counted.
        MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&placed), 2);
        EXPECT_EQ(placed.left, 40) << c.what;
        EXPECT_EQ(placed.top, 20) << c.what;
        EXPECT_EQ(placed.right, 240) << c.what;
        EXPECT_EQ(placed.bottom, 60) << c.what;
        SetWindowText(edit, "Typed\r\n");
        EXPECT_STREQ(text.GetEditText().GetString(), "Typed\r\n") << c.what;
        if (c.takeText) text.EndEdit(); else text.EndEditKeepingText();
        EXPECT_FALSE(text.IsEditing()) << c.what;
        EXPECT_FALSE(IsWindow(edit)) << c.what;
        EXPECT_STREQ(text.GetText().GetString(), c.after) << c.what;
    }
    // A text that goes while edited takes its edit window with it.
    HWND edit = nullptr;
    {
        // The inner scope destroys the text without ending the edit; the handle is kept outside so
        // that it can be tested afterwards.
        CODTextComponent text(CRect(100, 50, 600, 150), "Gone");
        ASSERT_TRUE(text.StartEdit(&viewport));
        edit = text.GetEditWindow();
    }
    EXPECT_FALSE(IsWindow(edit));
    viewport.Attach(nullptr);
    DestroyWindow(window);
}

}  // namespace
