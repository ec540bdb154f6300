// Texts that size themselves and the labels of symbols.
#include <gtest/gtest.h>

#include "kit_fixtures.h"

namespace {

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
    symbol.SetLabelText("Probe");
    ASSERT_NE(symbol.GetLabel(), nullptr);
    EXPECT_STREQ(symbol.GetLabel()->GetText().GetString(), "Probe");
    EXPECT_EQ(symbol.GetLabel()->GetRect().top, 100);
    symbol.SetLabelText("Sample");
    EXPECT_EQ(symbol.GetChildCount(), 2);
    EXPECT_STREQ(symbol.GetLabel()->GetText().GetString(), "Sample");
}

}  // namespace
