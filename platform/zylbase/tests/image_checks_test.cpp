// Colour-table files, named TIFF option sets and their dialog, the user's
// region drawn and checked, and images loaded while their paths count as
// invalid.
#include "zylbase/file_option_sets.h"
#include "zylbase/file_settings.h"
#include "zylbase/image_buffers.h"
#include "zylbase/image_events.h"
#include "zylbase/image_files.h"
#include "zylbase/image_properties.h"
#include "zylbase/interactive_roi.h"
#include "zylbase/operation_checks.h"
#include "zylutil/messages.h"
#include "zylutil/profile.h"

#include <kpx/kpx.h>
#include <kpx/overlays.h>
#include <orvtest/message_boxes.h>
#include <orvtest/orvtest.h>
#include <win/modal_answers.h>

#include <gtest/gtest.h>

#include "image_buffer.h"

#include <fstream>
#include <string>
#include <vector>

namespace image_checks_test {

using Buffer = TestBuffer;

TEST(ZylbaseColourTables, LutFilesAndTablesWrittenIntoBuffers)
{
    // A table file is 768 bytes without a header: 256 reds, then 256 greens, then 256 blues, not
    // triples.
    std::string planes(768, '\0');
    for (int i = 0; i < 256; ++i) {
        planes[size_t(i)] = char(i);              // red rises
        planes[size_t(256 + i)] = char(255 - i);  // green falls
        planes[size_t(512 + i)] = char(7);        // blue stays
    }
    // Binary mode keeps bytes such as 10 from being translated on platforms that do so. The
    // temporary stream closes at the end of the statement, so the file is complete before it is
    // loaded.
    std::ofstream(testPath("fire.lut"), std::ios::binary) << planes;
    RGBQUAD table[256] = {};
    ASSERT_TRUE(imgLoadRGBQuad(testPath("fire.lut").c_str(), table));
    // Entry 10 is gathered from bytes 10, 266 and 522 of the file: 10, 255 - 10 = 245, and 7.
    EXPECT_EQ(table[10].rgbRed, 10);
    EXPECT_EQ(table[10].rgbGreen, 245);
    EXPECT_EQ(table[10].rgbBlue, 7);
    // The length must match exactly: 767 bytes and 769 bytes are both refused.
    std::ofstream(testPath("short.lut"), std::ios::binary) << planes.substr(0, 767);
    std::ofstream(testPath("long.lut"), std::ios::binary) << planes << 'x';
    RGBQUAD untouched[256] = {};
    EXPECT_FALSE(imgLoadRGBQuad(testPath("short.lut").c_str(), untouched));
    EXPECT_FALSE(imgLoadRGBQuad(testPath("long.lut").c_str(), untouched));
    EXPECT_FALSE(imgLoadRGBQuad(testPath("missing.lut").c_str(), untouched));
    // A refused file leaves the caller's table as it was; a partial read would have put 245 here.
    EXPECT_EQ(untouched[10].rgbGreen, 0);

    Buffer image;
    ASSERT_TRUE(bmpCreate(image, 4, 4, 8, KPX_TYPE_PALETTE));
    ASSERT_TRUE(imgWriteRGBQuad(image, table));
    BYTE rgb[3] = {};
    // RGBQUAD stores blue first, while bmpReadLUT answers red, green, blue, so a missing swap
    // would show as 7 in rgb[0]. Entry 200 has green 255 - 200 = 55.
    bmpReadLUT(image, 200, 1, rgb);
    EXPECT_EQ(rgb[0], 200);
    EXPECT_EQ(rgb[1], 55);
    EXPECT_EQ(rgb[2], 7);
    EXPECT_FALSE(imgWriteRGBQuad(KPX_NO_BUFFER, table));
}

TEST(ZylbaseTiffOptions, NamedSetsPushedAndPopped)
{
    ASSERT_TRUE(tifSetCompression(TIF_COMPRESSION_LOSSLESS));
    // The second argument is only a fallback: it counts while the section of that name has no
    // TifCompression entry.
    ASSERT_TRUE(tifPushAndSetOptions("SaveOptionsForImage3D", TIF_COMPRESSION_PACKBITS));
    EXPECT_EQ(tifGetCompression(), TIF_COMPRESSION_PACKBITS) << "the value while the profile holds none";
    appWriteProfileInt("SaveOptionsDB", "TifCompression", TIF_COMPRESSION_JPEG, 0);
    ASSERT_TRUE(tifPushAndSetOptions("SaveOptionsDB", TIF_COMPRESSION_NONE));
    EXPECT_EQ(tifGetCompression(), TIF_COMPRESSION_JPEG) << "the set kept in the profile";
    // Sets come off in reverse order, each pop bringing back the value from before its push: JPEG,
    // then PackBits, then the lossless setting made at the start.
    EXPECT_TRUE(tifPopOptions(0, 0));
    EXPECT_EQ(tifGetCompression(), TIF_COMPRESSION_PACKBITS);
    EXPECT_TRUE(tifPopOptions(0, 0));
    EXPECT_EQ(tifGetCompression(), TIF_COMPRESSION_LOSSLESS);
    EXPECT_FALSE(tifPopOptions(0, 0)) << "nothing left to pop";
    EXPECT_FALSE(tifPushAndSetOptions("", 2));
    // The compression is shared by the whole process, so it is put back for later tests.
    tifSetCompression(TIF_COMPRESSION_NONE);
}

TEST(ZylbaseSaveOptions, OptionObjectsReadAndSetWhatSavesTake)
{
    // Each object answers the setting a save takes now; setting it answers
    // the value before, and the setting follows until it is set back.
    appWriteProfileInt("FileFormats", "JpegQuality", 65, 0);
    // The lambdas capture nothing and therefore convert to plain function pointers, which lets one
    // table hold the getter for each option.
    const struct {
        int object;
        LONG fresh;  // with the profile above and nothing set
        LONG value;
        LONG (*now)();
    } cases[] = {
        {100, TIF_COMPRESSION_NONE, TIF_COMPRESSION_PACKBITS, [] { return LONG(tifGetCompression()); }},
        {101, 65, 30, [] { return LONG(jpgGetQuality()); }},
        {102, 1, 0, [] { return LONG(jpgGetCompressionMode()); }},
    };
    for (const auto& c : cases) {
        // With FALSE the call only reads; the 0 passed as a value must not be stored, as the next
        // line still gets the fresh value.
        EXPECT_EQ(optObjectGetSet(c.object, FALSE, 0), c.fresh) << c.object;
        EXPECT_EQ(optObjectGetSet(c.object, TRUE, c.value), c.fresh) << c.object;
        EXPECT_EQ(c.now(), c.value) << c.object;
        // Setting the fresh value back answers the changed one, and leaves each option as the test
        // found it.
        EXPECT_EQ(optObjectGetSet(c.object, TRUE, c.fresh), c.value) << c.object;
        EXPECT_EQ(c.now(), c.fresh) << c.object;
    }
    EXPECT_EQ(appGetProfileInt("FileFormats", "JpegQuality", 0, 0), 65) << "the user's own setting stays";
    // A quality beyond 100 is 100; a pushed set still goes first.
    optObjectGetSet(101, TRUE, 250);
    EXPECT_EQ(jpgGetQuality(), 100);
    // While a set is pushed, the option object answers that set's quality, so the 20 set here
    // shows instead of the 100 from before.
    ASSERT_TRUE(foptPushAndSetAllOptions("SaveOptionsDB", 0));
    jpgSetQuality(20);
    EXPECT_EQ(optObjectGetSet(101, FALSE, 0), 20);
    // The pop must come before the reset: a value set while the set is pushed would go to the set
    // and not to the setting beneath it.
    foptPopOptions();
    optObjectGetSet(101, TRUE, 65);
    // The table format is a number the sheet keeps: 0 until set.
    EXPECT_EQ(optObjectGetSet(107, FALSE, 0), 0);
    // Each set answers the number before it, so the second call proves that the first one stored
    // its 1. The last one leaves 0 again.
    EXPECT_EQ(optObjectGetSet(107, TRUE, 1), 0);
    EXPECT_EQ(optObjectGetSet(107, TRUE, 0), 1);
}

namespace {

// Carries data both ways through the handler's context pointer: the test fills in choose, the
// handler reports checked. The struct must outlive the dialog call.
struct OptionsAnswer {
    int checked = -1;  // the radio button shown checked
    int choose;        // the radio button to check, -1: cancel
};

// Plays the user in the options dialog; its return value is what the dialog call answers.
int answerOptions(HWND dialog, void* context)
{
    auto* answer = static_cast<OptionsAnswer*>(context);
    // The checked button is read before any is changed, otherwise the handler would report its own
    // choice. If none is checked, the -1 stays.
    for (int id = 1001; id <= 1004; ++id)
        if (IsDlgButtonChecked(dialog, id) == BST_CHECKED)
            answer->checked = id;
    if (answer->choose < 0)
        return IDCANCEL;
    // Checks the one button and clears the others from 1001 to 1004, as a click in the group
    // would.
    CheckRadioButton(dialog, 1001, 1004, answer->choose);
    return IDOK;
}

}  // namespace

TEST(ZylbaseTiffOptions, TheDialogChoosesTheCompressionAndKeepsItForThePushedSet)
{
    tifSetCompression(TIF_COMPRESSION_NONE);
    ASSERT_TRUE(tifPushAndSetOptions("SaveOptionsForImage3D", TIF_COMPRESSION_JPEG));
    OptionsAnswer lossless{-1, 1004};
    winSetModalDialogHandler(&answerOptions, &lossless);
    // The dialog opens with JPEG, button 1002, and the handler moves to 1004, the lossless button.
    EXPECT_EQ(tifEditOptions(2), IDOK);
    EXPECT_EQ(lossless.checked, 1002) << "the current code is checked";
    EXPECT_EQ(tifGetCompression(), TIF_COMPRESSION_LOSSLESS);
    // OK writes the choice to the profile section named by the pushed set, not just to the current
    // setting.
    EXPECT_EQ(appGetProfileInt("SaveOptionsForImage3D", "TifCompression", -1, 0), TIF_COMPRESSION_LOSSLESS);
    OptionsAnswer cancel{-1, -1};
    winSetModalDialogHandler(&answerOptions, &cancel);
    EXPECT_EQ(tifEditOptions(2), IDCANCEL);
    EXPECT_EQ(tifGetCompression(), TIF_COMPRESSION_LOSSLESS);
    // The handler's contexts are locals of this test, so the handler is removed before they go out
    // of scope.
    winSetModalDialogHandler(nullptr, nullptr);
    tifPopOptions(0, 0);
    EXPECT_EQ(tifGetCompression(), TIF_COMPRESSION_NONE);
    // JPEG is passed as the fallback again, but the profile entry written by OK wins.
    ASSERT_TRUE(tifPushAndSetOptions("SaveOptionsForImage3D", TIF_COMPRESSION_JPEG));
    EXPECT_EQ(tifGetCompression(), TIF_COMPRESSION_LOSSLESS) << "the choice stays with the set";
    tifPopOptions(0, 0);
}

// The script base class answers message boxes from answers in order and collects their texts in
// boxes, so no test waits for a user.
class ZylbaseRegions : public ::testing::Test, protected orvtest::MessageBoxScript {
protected:
    // The second image is as high as the first but half as wide, so a region can fit one and not
    // the other.
    void SetUp() override
    {
        ASSERT_TRUE(bmpCreate(image, 40, 30, 8, KPX_TYPE_MONO));
        ASSERT_TRUE(bmpCreate(small, 20, 30, 8, KPX_TYPE_MONO));
    }
    // The user's region is state outside the buffers and would carry over to later tests. TearDown
    // runs before the members are destroyed, so image still exists when the region is reset.
    void TearDown() override { region(0, 0, 65535, 65535); }
    void region(LONG left, LONG top, LONG right, LONG bottom)
    {
        // Right and bottom are inclusive. A corner of 65535 lies far outside the image, and the
        // tests use it to mean the whole image.
        const RECT r{left, top, right, bottom};
        // The selector from imgGetUserROI goes into the high byte and the buffer number into the
        // low byte: 0x0100 | 3 would be 0x0103.
        ASSERT_TRUE(bmpSetROI(WORD(imgGetUserROI() | image), &r));
    }
    int figuresInPlane14()
    {
        HOVRDC dc = ovrGetDC(image, 14, 0);
        const int figures = ovrGetRecordPos(dc);
        ovrReleaseDC(dc);
        return figures;
    }
    Buffer image, small;
};

TEST_F(ZylbaseRegions, DrawnAsAnOutlineUnlessTheRegionIsTheWholeImage)
{
    region(5, 6, 24, 20);
    ASSERT_TRUE(roiDraw(image));
    EXPECT_EQ(figuresInPlane14(), 1);
    region(0, 0, 65535, 65535);
    // Drawing the whole image still does work: it removes the outline left by the earlier region
    // instead of adding one.
    ASSERT_TRUE(roiDraw(image));
    EXPECT_EQ(figuresInPlane14(), 0) << "the plane is erased";
    EXPECT_FALSE(roiDraw(KPX_NO_BUFFER));
}

TEST_F(ZylbaseRegions, ThePartUsedIsToldAndMayStop)
{
    EXPECT_EQ(imgROIWarning(image, 0xFFFF, 1), 1) << "the whole image: nothing to tell";
    EXPECT_TRUE(boxes.empty());
    region(5, 6, 24, 20);
    answers = {IDOK, IDCANCEL};
    EXPECT_EQ(imgROIWarning(image, 0xFFFF, 1), 1);
    ASSERT_EQ(boxes.size(), 1u);
    // Both edges count as part of the region: 24 - 5 + 1 = 20 columns and 20 - 6 + 1 = 15 rows.
    EXPECT_NE(boxes[0].find("20 x 15 pixels from 5, 6"), std::string::npos) << boxes[0];
    EXPECT_EQ(imgROIWarning(image, 0xFFFF, 1), 0) << "Cancel stops";
    EXPECT_EQ(imgROIWarning(image, 0xFFFF, 0), 1) << "without flag bit 0 nothing is asked";
    // Still two boxes after three calls: the call without the flag bit returned 1 without showing
    // one.
    EXPECT_EQ(boxes.size(), 2u);
    // The switch applies beyond this call, so it is turned on again before the next check, which
    // expects a box.
    utlEnableWarnings(FALSE);
    EXPECT_EQ(imgROIWarning(image, 0xFFFF, 1), 1) << "warnings off: OK";
    utlEnableWarnings(TRUE);
    // The region must lie within the second image.
    answers = {IDOK};
    // The region ends at column 24, but the second image has only columns 0 to 19. This box
    // appears even with flags 0, and its OK does not let the operation go on.
    EXPECT_EQ(imgROIWarning(image, small, 0), 0);
    EXPECT_NE(boxes.back().find("second image"), std::string::npos);
    region(2, 2, 10, 10);
    EXPECT_EQ(imgROIWarning(image, small, 0), 1);
    EXPECT_EQ(imgROIWarning(KPX_NO_BUFFER, 0xFFFF, 1), 0);
}

TEST(ZylbaseInvalidFileNames, ImagesLoadedSilentlyAreMarked)
{
    Buffer source, loaded;
    ASSERT_TRUE(bmpCreate(source, 8, 8, 8, KPX_TYPE_MONO));
    const std::string file = testPath("silent.tif");
    ASSERT_TRUE(imgSave(source, file.c_str(), TIF_COMPRESSION_NONE));
    ASSERT_TRUE(imgLoadTitled(loaded, file.c_str()));
    EXPECT_FALSE(imgHasInvalidPath(loaded));
    // The call answers the previous mode: FALSE here, and TRUE when the mode is turned off again
    // below.
    EXPECT_FALSE(imgSetInvalidFileNameMode(TRUE));
    ASSERT_TRUE(imgLoadTitled(loaded, file.c_str()));
    EXPECT_TRUE(imgHasInvalidPath(loaded));
    char name[MAX_PATH] = "";
    imgGetFileName(loaded, name, sizeof name);
    EXPECT_NE(std::string(name).find("silent.tif"), std::string::npos) << "the file name stays known";
    EXPECT_TRUE(imgSetInvalidFileNameMode(FALSE));
    // The mark belongs to the load, not to the buffer or the file: the same file in the same
    // buffer comes out valid once the mode is off.
    ASSERT_TRUE(imgLoadTitled(loaded, file.c_str()));
    EXPECT_FALSE(imgHasInvalidPath(loaded)) << "a load outside the mode makes the path valid again";
}

}  // namespace image_checks_test
