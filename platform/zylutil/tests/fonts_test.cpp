// Fonts from their short texts, and the stock fonts of record fields.
#include <gtest/gtest.h>

#include <string>

#include "zylutil/fonts.h"
#include "zylutil/stock_objects.h"

namespace {

TEST(FontTexts, FillTheRecordForTheDevice) {
    HDC screen = ::GetDC(nullptr);
    // Heights depend on the device's vertical dots per inch, so the expected values are computed
    // from the screen and not written down.
    const long ppi = ::GetDeviceCaps(screen, LOGPIXELSY);
    ::ReleaseDC(nullptr, screen);
    struct Case {
        const char* text;
        const char* face;
        long points;
        LONG weight;
        BYTE italic;
    };
    // The numbers after the face are points, bold and italic; the last two may be left out and
    // count as 0. Spaces around the face and the size are dropped.
    for (const Case& c :
         {Case{"Arial,10,0,0", "Arial", 10, FW_NORMAL, 0},
          Case{" Times New Roman , 12 ,1,1", "Times New Roman", 12, FW_BOLD, 1},
          Case{"Courier,8", "Courier", 8, FW_NORMAL, 0}, Case{"Arial,1000,0,1", "Arial", 1000, FW_NORMAL, 1}}) {
        LOGFONT font{};
        ASSERT_TRUE(utlFontSetInfo(&font, c.text, nullptr)) << c.text;
        EXPECT_STREQ(font.lfFaceName, c.face) << c.text;
        // Negative, since GDI then takes the height as that of the characters without internal
        // leading. Adding 36, half of 72, rounds to the nearest pixel: 10 points at 96 dots per
        // inch give (960 + 36) / 72 = 13, stored as -13.
        EXPECT_EQ(font.lfHeight, -((c.points * ppi + 36) / 72)) << c.text;
        EXPECT_EQ(font.lfWeight, c.weight) << c.text;
        EXPECT_EQ(font.lfItalic, c.italic) << c.text;
    }
}

TEST(FontTexts, BadTextsLeaveTheRecordAsItWas) {
    // LF_FACESIZE includes the terminator, so a face of that many characters is one too long. 1001
    // is just over the largest size accepted above.
    const std::string longFace = std::string(LF_FACESIZE, 'F') + ",10";
    const std::string texts[] = {
        "", ",10,0,0", "Arial", "Arial,0,0,0", "Arial,1001", "Arial,ten,0,0", "Arial,10,x,0", "Arial,-5,0,0", longFace};
    for (const std::string& text : texts) {
        LOGFONT font{};
        // A marker value: the text must be checked in full before the record is written.
        font.lfHeight = 77;
        EXPECT_FALSE(utlFontSetInfo(&font, text.c_str(), nullptr)) << text;
        EXPECT_EQ(font.lfHeight, 77) << text;
    }
    EXPECT_FALSE(utlFontSetInfo(nullptr, "Arial,10", nullptr));
    LOGFONT font{};
    EXPECT_FALSE(utlFontSetInfo(&font, nullptr, nullptr));
}

TEST(FontTexts, ThePrinterResolutionSetsTheHeight) {
    HDC memory = ::CreateCompatibleDC(nullptr);
    LOGFONT font{};
    ASSERT_TRUE(utlFontSetInfo(&font, "Arial,10,0,0", memory));
    EXPECT_EQ(font.lfHeight, -((10 * ::GetDeviceCaps(memory, LOGPIXELSY) + 36) / 72));
    ::DeleteDC(memory);
}

TEST(StockFonts, ValueAndLabelFontsOfRecordFieldsAreKeptOnce) {
    for (int index : {5, 8}) {
        HGDIOBJ font = utlGetStockObject(index);
        ASSERT_NE(font, nullptr) << index;
        // Asking twice gives the same handle, so the font is shared and a caller must not delete
        // it.
        EXPECT_EQ(utlGetStockObject(index), font) << index;
        LOGFONT record{};
        ASSERT_GT(::GetObject(font, sizeof record, &record), 0) << index;
        EXPECT_EQ(record.lfWeight, index == 8 ? FW_BOLD : FW_NORMAL) << index;
    }
    EXPECT_NE(utlGetStockObject(5), utlGetStockObject(4));
}

} // namespace
