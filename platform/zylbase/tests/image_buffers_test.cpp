// Copies, deletion, selection and operands of the workbench's image buffers.
#include "zylbase/image_buffers.h"
#include "zylbase/image_properties.h"

#include <kpx/kpx.h>
#include <kpx/overlays.h>
#include <win/profile.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Frees buffers 1 to 20 and clears the operands after a test.
struct CleanBuffers {
    // The destructor also runs when a failed ASSERT returns from the test early, so buffers,
    // operands and the mask do not reach the next test.
    ~CleanBuffers()
    {
        // The sweep goes past the default image count of 16, so higher numbers that a test tried
        // are covered too.
        for (WORD b = 1; b <= 20; ++b)
            imgFree(b);
        opSetDisplay(KPX_NO_BUFFER);
        opSetDest(KPX_NO_BUFFER);
        opSetSource(KPX_NO_BUFFER);
        opSetSource2(KPX_NO_BUFFER);
        bmpSetMask(KPX_NO_BUFFER, 0, FALSE);
    }
};

// The profile is read again at each call: a changed entry counts at once, with no restart or
// reload between the write and the check.
TEST(ZylbaseImageBuffers, CountFromTheProfile)
{
    EXPECT_EQ(16, opGetImageCount());
    EXPECT_EQ(16, opGetCycleCount());
    WritePrivateProfileString("System", "ImageBuffers", "4", "orvantix.ini");
    EXPECT_EQ(4, opGetImageCount());
    // The entry is clamped to 1 to 254 rather than refused: 999 answers 254 and -3 answers 1.
    WritePrivateProfileString("System", "ImageBuffers", "999", "orvantix.ini");
    EXPECT_EQ(254, opGetImageCount());
    WritePrivateProfileString("System", "ImageBuffers", "-3", "orvantix.ini");
    EXPECT_EQ(1, opGetImageCount());
}

TEST(ZylbaseImageBuffers, CopyTakesEveryFrameAndTheProperties)
{
    CleanBuffers clean;
    ASSERT_TRUE(bmpCreateStack(3, 4, 2, 3, 8, KPX_TYPE_PALETTE));
    // The current frame is the last of three, so the copy has to carry a frame other than the
    // first, and the position itself as well.
    bmpSetFrame(3, 2);
    bmpWritePixel(3, 1, 1, 9, 1);
    BYTE red[3] = {255, 0, 0};
    bmpWriteLUT(3, 9, 1, red);
    imgSetName(3, "Stack");
    imgSetProtection(3, TRUE);
    // The low byte names the buffer and the high byte the region: 0x0C03 is buffer 3 with selector
    // 0x0C, and the whole of it is copied.
    ASSERT_TRUE(imgCopy(0x0C03, 5));  // a region selector does not matter
    EXPECT_EQ(3, bmpGetFrameCount(5));
    EXPECT_EQ(2, bmpGetFrame(5));
    EXPECT_EQ(9u, bmpReadPixel(5, 1, 1, 1));
    EXPECT_EQ(KPX_TYPE_PALETTE, bmpGetType(5));
    BYTE got[3] = {};
    bmpReadLUT(5, 9, 1, got);
    EXPECT_EQ(255, got[0]);
    EXPECT_STREQ("Stack", imgGetName(5));
    // Protection is not copied with the name and the colour table. That is why buffer 5 can be
    // deleted further down while its source cannot.
    EXPECT_FALSE(imgGetProtection(5));
    // Onto itself: nothing to do. Into a protected buffer or from nothing: no.
    EXPECT_TRUE(imgCopy(3, 3));
    EXPECT_FALSE(imgCopy(5, 3));
    EXPECT_FALSE(imgCopy(7, 5));
    EXPECT_FALSE(imgCopy(5, KPX_NO_BUFFER));
    // Busy does not mean occupied: buffer 5 holds the copied image and is not busy, while the
    // protected buffer 3 is.
    EXPECT_TRUE(imgIsBusy(3));
    EXPECT_FALSE(imgIsBusy(5));
    EXPECT_TRUE(imgIsSame(0x0C05, 5));
    EXPECT_FALSE(imgIsEmpty(5));
    EXPECT_TRUE(imgIsEmpty(7));
    // Deleting a protected buffer fails; an unprotected one is emptied.
    EXPECT_FALSE(imgDelete(3));
    EXPECT_TRUE(imgDelete(5));
    EXPECT_TRUE(imgIsEmpty(5));
    EXPECT_STREQ("", imgGetName(5));
    // Deleting needs something to delete: the second call on the same buffer finds it empty and
    // fails.
    EXPECT_FALSE(imgDelete(5));
}

TEST(ZylbaseImageBuffers, DeletingTheOverlayKeepsThePixels)
{
    CleanBuffers clean;
    ASSERT_TRUE(bmpCreate(4, 6, 5, 8, KPX_TYPE_MONO));
    // 10 * y + x gives each pixel its own value, from 0 to 45 at (5, 4), so a pixel that was moved
    // or overdrawn would show.
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x)
            bmpWritePixel(4, x, y, DWORD(10 * y + x), 1);
    for (int plane : {0, 8, 15}) {
        HOVRDC dc = ovrGetDC(4, plane, 0);
        ASSERT_NE(nullptr, dc);
        ovrLine(dc, 0, 0, 5, 4);
        ovrReleaseDC(dc);
    }
    // Without this check the test would also pass if the lines had left nothing in the overlay to
    // delete.
    ASSERT_GT(ovlGetSize(4), 0u);
    ASSERT_TRUE(imgDeleteOverlay(0x0C04));  // a region selector does not matter
    EXPECT_EQ(0u, ovlGetSize(4));
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(DWORD(10 * y + x), bmpReadPixel(4, x, y, 1)) << x << ", " << y;
    EXPECT_EQ(KPX_TYPE_MONO, bmpGetType(4));
    EXPECT_FALSE(imgDeleteOverlay(6));  // no image
}

TEST(ZylbaseImageBuffers, SelectionWalk)
{
    CleanBuffers clean;
    EXPECT_EQ(KPX_NO_BUFFER, imgGetFirstSelectedFB());
    EXPECT_FALSE(imgAreMultiSelected());
    // The selected numbers have gaps between them, so the walk must skip unselected buffers and
    // not just count up.
    for (WORD b : {WORD(2), WORD(5), WORD(9)}) {
        imgAlloc(1, 1, 1);
        ASSERT_TRUE(imgSetSelection(b, TRUE));
    }
    EXPECT_FALSE(imgSetSelection(17, TRUE));  // beyond the image count
    EXPECT_FALSE(imgSetSelection(0, TRUE));
    EXPECT_TRUE(imgAreMultiSelected());
    // The walk hands the last number found to the next call and ends at KPX_NO_BUFFER; the numbers
    // come in rising order.
    std::vector<WORD> walked;
    for (WORD b = imgGetFirstSelectedFB(); b != KPX_NO_BUFFER; b = imgGetNextSelectedFB(b))
        walked.push_back(b);
    EXPECT_EQ((std::vector<WORD>{2, 5, 9}), walked);
    EXPECT_EQ(9, imgGetLastSelectedFB());
    imgSetSelection(5, FALSE);
    EXPECT_EQ(9, imgGetNextSelectedFB(2));
    // Dropping the multiple selection deselects and keeps the images; a
    // single selected buffer stays selected.
    ASSERT_TRUE(bmpCreate(2, 2, 2, 8, KPX_TYPE_MONO));
    // Buffers 2 and 9 are still selected here, so this counts as a multiple selection and both are
    // deselected.
    EXPECT_TRUE(imgDeleteMultiSel());
    EXPECT_EQ(KPX_NO_BUFFER, imgGetFirstSelectedFB());
    EXPECT_FALSE(imgIsEmpty(2));
    imgSetSelection(2, TRUE);
    EXPECT_TRUE(imgDeleteMultiSel());
    EXPECT_EQ(2, imgGetFirstSelectedFB());
}

TEST(ZylbaseImageBuffers, NextUnprotectedAndDestinationSteps)
{
    CleanBuffers clean;
    // Four buffers make the end of the range easy to reach, both for the wrap and for the case
    // with nothing left.
    WritePrivateProfileString("System", "ImageBuffers", "4", "orvantix.ini");
    imgSetProtection(2, TRUE);
    EXPECT_EQ(3, imgGetNextUnprotected(1, 0));
    EXPECT_EQ(1, imgGetNextUnprotected(4, 0));  // wraps
    for (WORD b = 1; b <= 4; ++b)
        imgSetProtection(b, TRUE);
    EXPECT_EQ(KPX_NO_BUFFER, imgGetNextUnprotected(1, 0));
    // Only buffer 2 stays protected, which the destination steps below rely on.
    for (WORD b = 1; b <= 4; ++b)
        imgSetProtection(b, b == 2);

    ASSERT_TRUE(opSetDisplay(1));
    EXPECT_EQ(3, sysIncrDestBuffer(1));  // from the display, over the protected 2
    EXPECT_EQ(3, opGetDest());
    // Now that a destination is set, the step starts from it and no longer from the display: 3
    // goes to 4.
    EXPECT_EQ(4, sysIncrDestBuffer(1));
    // Unlike imgGetNextUnprotected above, this step does not wrap from 4 back to 1.
    EXPECT_EQ(KPX_NO_BUFFER, sysIncrDestBuffer(1));
    EXPECT_EQ(4, opGetDest());  // unchanged after a failure
    // With a count of 4, buffer 5 is out of range, and numbering starts at 1, so 0 is refused as
    // well.
    EXPECT_FALSE(opSetDisplay(5));
    EXPECT_FALSE(opSetDest(0));
    ASSERT_TRUE(opSetSource(2));
    ASSERT_TRUE(opSetSource2(3));
    EXPECT_EQ(2, opGetSource());
    EXPECT_EQ(3, opGetSource2());
    EXPECT_EQ(0x0100, imgGetUserROI());
}

TEST(ZylbaseImageBuffers, MaskOperandIsTheEnginesMask)
{
    CleanBuffers clean;
    EXPECT_EQ(KPX_NO_BUFFER, opGetMask());
    EXPECT_FALSE(opGetMaskEnable());
    // The mask is set through the engine and read through the operand calls: the 1 comes back as
    // inverted and the FALSE as not enabled.
    ASSERT_TRUE(bmpSetMask(4, 1, FALSE));
    EXPECT_EQ(4, opGetMask());
    EXPECT_FALSE(opGetMaskEnable());
    EXPECT_TRUE(opGetMaskInvert());
    ASSERT_TRUE(opSetMaskEnable(TRUE));
    EXPECT_TRUE(opGetMaskEnable());
    // Enabling through the operand call must keep the engine's mask buffer, so 4 is still the
    // answer.
    EXPECT_EQ(4, bmpGetMask(nullptr));
}

}  // namespace
