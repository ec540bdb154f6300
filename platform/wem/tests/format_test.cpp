// WEM's formatting: standard conversions and numbers in the German form.
#include <gtest/gtest.h>

#include <string>

#include "wem_format.h"

// Each call checks the returned length or the text produced. A comma after the percent sign
// selects the German form, with a dot between groups of three digits and a comma before the
// decimals; without it the point stays.
TEST(WemFormat, StandardConversionsAndTheGermanForm) {
    char text[64];
    EXPECT_EQ(WEM_sprintf(text, sizeof text, "%.2f %s", 4.25, "seconds"), 12);
    EXPECT_STREQ(text, "4.25 seconds");
    EXPECT_EQ(WEM_sprintf(text, sizeof text, "%,0.2f Sekunden", 4.25), 13);
    EXPECT_STREQ(text, "4,25 Sekunden");
    WEM_sprintf(text, sizeof text, "%,0.2f|%,d|%,.1f", 1234567.891, -1234567, -0.5);
    EXPECT_STREQ(text, "1.234.567,89|-1.234.567|-0,5");
    // The star takes its precision from the argument before the number, so 3 and 1.5 give "1.500".
    WEM_sprintf(text, sizeof text, "Position=%1.*lf %s, Z=%1.*lf %s", 3, 1.5, "um", 3, 20.0, "counts");
    EXPECT_STREQ(text, "Position=1.500 um, Z=20.000 counts");
    // 93.25 is an exact binary tie, and the expected 93,2 rounds it to the even digit.
    WEM_sprintf(text, sizeof text, "Beste Korrelation: %,4.*lf%%", 1, 93.25);
    EXPECT_STREQ(text, "Beste Korrelation: 93,2%");
    WEM_sprintf(text, sizeof text, "%5d|%-4u|%x|%lld|%c", 42, 7u, 255, 1234567890123LL, 'z');
    EXPECT_STREQ(text, "   42|7   |ff|1234567890123|z");
}

// The return value is the full length of 11 even though only seven characters and the terminator
// fit in the 8 bytes, so a result of the buffer's size or more means the text was cut. A bad
// format gives -1 instead.
TEST(WemFormat, CutsToTheBufferAndRefusesUnknownConversions) {
    char text[8] = "xxxxxxx";
    EXPECT_EQ(WEM_sprintf(text, sizeof text, "%s", "a long text"), 11);
    EXPECT_STREQ(text, "a long ");
    EXPECT_EQ(WEM_sprintf(text, sizeof text, "%k", 1), -1);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(WEM_sprintf(text, sizeof text, "%5", 1), -1);
    // A null buffer of size 0 only measures: five digits, nothing written.
    EXPECT_EQ(WEM_sprintf(nullptr, 0, "%d", 12345), 5);
    EXPECT_EQ(WEM_sprintf(text, sizeof text, nullptr), -1);
}
