// Image > Stack > Z Positions through the whole workbench: the pages of a
// multi-page TIFF (tifffile) opened as a stack, offset, spacing and unit
// set by script in the "Define Z-Positions" dialog and confirmed; opened
// again, the dialog shows what the stack now holds; Cancel after another
// unit leaves it; the dialog rendered.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "orvtest/orvtest.h"
#include "script_test.h"

namespace {

// Its "write" makes stack.tif, three 48 x 32 grey pages.
constexpr char kStackPictures[] = "host/tests/save_sequence_pictures.py";

class ZPositionsScript : public hosttest::PicturesScriptTest<kStackPictures> {};

}  // namespace

TEST_F(ZPositionsScript, OffsetSpacingAndUnitStayWithTheStack) {
    const auto r = run("open stack.tif\n"
                       "choose \"Image > Stack > Z Positions...\"\n"
                       "text 1406\n"
                       "text 1007\n"
                       "type 1011 10\n"
                       "type 1012 2.5\n"
                       "press 1402\n"
                       "pick 1200 #3\n"
                       "press 1\n"
                       "render z_positions.png \"Define Z-Positions\"\n"
                       "press 1\n"
                       "choose \"Image > Stack > Z Positions...\"\n"
                       "text 1011\n"
                       "text 1012\n"
                       "text 1394\n"
                       "press 1402\n"
                       "pick 1200 #0\n"
                       "press 1\n"
                       "press 2\n"
                       "choose \"Image > Stack > Z Positions...\"\n"
                       "text 1393\n"
                       "press 2\n"
                       "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("text 1406 \"3\""), std::string::npos) << "three pages: " << r.out;
    EXPECT_NE(r.out.find("text 1007 \"1\""), std::string::npos) << "uncalibrated: " << r.out;
    EXPECT_NE(r.out.find("text 1011 \"10\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("text 1012 \"2.5\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("text 1394 \"\xC2\xB5m\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("text 1393 \"\xC2\xB5m\""), std::string::npos) << "metres were cancelled: " << r.out;
    EXPECT_TRUE(std::filesystem::exists(dir / "z_positions.png"));
}
