// Tables copied to the clipboard as tab-separated text.
#include <gtest/gtest.h>

#include <afx/mdi.h>
#include <afx/winapp.h>

#include <string>

#include <orvtest/message_boxes.h>
#include <orvtest/orvtest.h>

#include "main_frame_fixture.h"
#include "zylsheet/zylsheet.h"

namespace {

class SheetClipboard : public MainFrameTest {
protected:
    void SetUp() override {
        MainFrameTest::SetUp();
        sheet = shCreateWindow("Records", 0, 0);
        ASSERT_NE(sheet, nullptr);
    }
    static std::string clipboardText() {
        if (!::OpenClipboard(nullptr)) return "<closed>";
        std::string text = "<none>";
        if (HGLOBAL block = ::GetClipboardData(CF_TEXT)) {
            text = static_cast<const char*>(::GlobalLock(block));
            ::GlobalUnlock(block);
        }
        ::CloseClipboard();
        return text;
    }
    HWND sheet = nullptr;
};

TEST_F(SheetClipboard, HeadersAndShownCellsAsTabSeparatedLines) {
    shSetHeader(sheet, 0, "Name");
    shSetHeader(sheet, 2, "Area");
    shSetStr(sheet, 0, 0, "cell A");
    shSetDbl(sheet, 0, 2, 12.5);
    shSetInt(sheet, 1, 1, 7);
    shSetStr(sheet, 1, 2, "tab\tinside");
    ASSERT_TRUE(shCopyClipboard(sheet, SHCOPY_ALL, 0));
    // Column 1 has no header and no cell in row 0, yet keeps its place as an empty field.
    EXPECT_EQ(clipboardText(), "Name\t\tArea\r\ncell A\t\t12.50\r\n\t7\ttab\tinside\r\n");
    ASSERT_TRUE(shCopyClipboard(sheet, SHCOPY_CELLS, 0));
    EXPECT_EQ(clipboardText(), "cell A\t\t12.50\r\n\t7\ttab\tinside\r\n");
    // Width -1 hides column 1, so its 7 and one tab per line drop out of the copy.
    shSetColWidth(sheet, 1, -1);
    ASSERT_TRUE(shCopyClipboard(sheet, SHCOPY_CELLS, 0));
    EXPECT_EQ(clipboardText(), "cell A\t12.50\r\n\ttab\tinside\r\n");
}

TEST_F(SheetClipboard, RefusalsLeaveTheClipboardAlone) {
    EXPECT_FALSE(shCopyClipboard(sheet, SHCOPY_ALL, 0)); // no cells
    shSetStr(sheet, 0, 0, "x");
    ASSERT_TRUE(shCopyClipboard(sheet, SHCOPY_ALL, 0));
    for (UINT what : {0u, 1u, 4u})
        EXPECT_FALSE(shCopyClipboard(sheet, what, 0)) << what;
    EXPECT_FALSE(shCopyClipboard(sheet, SHCOPY_ALL, 1));
    EXPECT_FALSE(shCopyClipboard(nullptr, SHCOPY_ALL, 0));
    // Still the text of the one copy that succeeded: an empty header line, then the cell.
    EXPECT_EQ(clipboardText(), "\r\nx\r\n");
}

} // namespace
