// The data dictionary: rows, repeating groups, unknown tags.
#include "data/DicomDictionary.h"

#include <gtest/gtest.h>

TEST(DicomDictionary, HoldsEveryRow) {
    using namespace dicomdict;
    // The counts pin the size of the six tables. A row added or lost changes one of them, so a
    // deliberate change to a table has to be made here too.
    EXPECT_EQ(kCommandRowsCount, 24u);
    EXPECT_EQ(kFileMetaRowsCount, 10u);
    EXPECT_EQ(kDirectoryRowsCount, 19u);
    EXPECT_EQ(kDataRowsCount, 1124u);
    EXPECT_EQ(kCurveRowsCount, 26u);
    EXPECT_EQ(kOverlayRowsCount, 18u);
}

TEST(DicomDictionary, FindsVrAndName) {
    // Groups 5006 and 60FE reach the curve and overlay rows through their repeating ranges. Group
    // length is found as UL, and a name is compared exactly as stored, with its missing blanks and
    // either kind of apostrophe.
    struct Case {
        DicomTag tag;
        DicomVrCode vr;
        std::string name;
    } cases[] = {
        {0x00100010, dicomvr::PN, "Patient\u2019sName"},
        {0x00000900, dicomvr::US, "Status"},
        {0x00020010, dicomvr::UI, "TransferSyntaxUID"},
        {0x50060010, dicomvr::US, "NumberofPoints"},
        {0x60FE3000, dicomvr::OW, "OverlayData"},
        {0x7FE00010, dicomvr::OB, "PixelDataOW"},
        {0x00283006, dicomvr::SS, "LUTDataUSor"},
        {0x00080000, dicomvr::UL, "GroupLength"},
        {0x00100030, dicomvr::DA, "Patient'sBirthDate"},
    };
    for (const auto& c : cases) {
        DicomVrCode vr = dicomvr::UN;
        const char* name = nullptr;
        // Stops the test on a miss, because name would still be null and could not be turned into
        // a string below.
        ASSERT_TRUE(g_dicomDictionary.Lookup(c.tag, vr, &name)) << std::hex << c.tag;
        EXPECT_EQ(vr, c.vr) << std::hex << c.tag;
        EXPECT_EQ(std::string(name), c.name);
    }
}

TEST(DicomDictionary, UnknownTagsLeaveTheVr) {
    // Private groups, odd repeating groups, delimiters and groups beyond the
    // repeating range are not in the dictionary.
    for (DicomTag tag : {0x00090010u, 0x00111010u, 0xFFFEE000u, 0x51000010u, 0x60013000u, 0x50010010u}) {
        DicomVrCode vr = dicomvr::UN;
        // The name argument may be left out when only the VR is wanted.
        EXPECT_FALSE(g_dicomDictionary.Lookup(tag, vr)) << std::hex << tag;
        EXPECT_EQ(vr, dicomvr::UN);
    }
}
