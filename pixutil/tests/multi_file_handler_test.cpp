// The multi-file handler through its exports: null handles, refused opens,
// the compression mappings and colour modes, the profile's "Options";
// multi-page TIFF files read back by tifffile and tiffinfo (page counts,
// blended pages, 8- and 16-bit pages, the compression tag of each code, the
// viewport), failed saves that leave no file, and AVI movies counted by
// ffprobe.
#include "image_fixtures.h"
#include "multi_file_handler.h"
#include "windows_fixture.h"

#include <kpx/dib.h>
#include <kpx/lut.h>
#include <orvtest/message_boxes.h>
#include <pixutil/multi_file.h>
#include <zylbase/image_files.h>
#include <zylutil/profile.h>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace multi_file_handler_test {

namespace fs = std::filesystem;

// The size is small enough to compare each value, and the unequal sides expose swapped width and
// height: 12 by 8 gives 96 values a page.
constexpr int kWidth = 12, kHeight = 8;

// One page as tifffile reads it.
struct Page {
    // The first four fields follow the order in which the script prints a row; tiffPages fills
    // them by position, so a change in the script's column order must be made here too.
    int64_t bits = 0;
    int64_t compression = 0;
    int64_t height = 0;
    int64_t width = 0;
    // The pixel values row by row from the top, the same order that valuesOf produces, so the two
    // vectors can be compared directly.
    std::vector<int64_t> values;
};

// Runs the reference script in its "tiff" mode, which yields one row of numbers per page. Rows
// with fewer than four numbers lack the header and are dropped, so a test must check the page
// count before it indexes the result.
std::vector<Page> tiffPages(const fs::path& path) {
    std::vector<Page> pages;
    for (const auto& line : pixtest::referenceOf("multi_file_pages.py", {"tiff", path.string()}, "")) {
        if (line.size() < 4) continue;
        pages.push_back(Page{line[0], line[1], line[2], line[3], {line.begin() + 4, line.end()}});
    }
    return pages;
}

// The pages tiffinfo lists.
int tiffinfoPages(const fs::path& path) {
    // A second, independent reader: it counts the directory headings in the tool's printed text.
    // The search resumes one character after each hit, which cannot count the same heading twice.
    // A failing tool is reported by its exit code, and the count is still returned.
    const orvtest::ToolResult run = orvtest::runTool("tiffinfo", {path.string()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    int pages = 0;
    for (size_t at = run.out.find("TIFF Directory"); at != std::string::npos;
         at = run.out.find("TIFF Directory", at + 1))
        ++pages;
    return pages;
}

// Three grey images that differ everywhere.
int greyA(int x, int y) {
    // Runs from 10 to 164 over the 12 by 8 grid, so it fits one byte without wrapping.
    return 10 + 7 * x + 11 * y;
}
int greyB(int x, int y) {
    // Runs from 250 down to 116 (x = 11, y = 7) over the same grid. It falls where greyA rises, so
    // a blend with its weights swapped gives clearly different values.
    return 250 - 9 * x - 5 * y;
}
int greyC(int x, int y) {
    // Runs from 20 to 218 on the small grid. The remainder keeps the product in a byte: x = 11, y
    // = 7 gives 231, then 31, then 51.
    return (x * y * 3) % 200 + 20;
}

WORD greyImage(int (*value)(int, int), int width = kWidth, int height = kHeight, int pixelSize = 1) {
    // The defaults match valuesOf. Other widths, heights and pixel sizes serve the tests that need
    // images which do not fit each other; a pixelSize of 2 stores the same values in 16 bits.
    return pixtest::makeImage(width, height, pixelSize, 256, [&](int x, int y) { return DWORD(value(x, y)); });
}

// Expected page content for a grey function, with x running fastest. It covers only kWidth by
// kHeight, so it cannot describe an image made with another size.
std::vector<int64_t> valuesOf(int (*value)(int, int)) {
    std::vector<int64_t> values;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            values.push_back(value(x, y));
    return values;
}

// Gives each test a fresh handle and brings the TIFF library's compression code back afterwards,
// because that code is shared state which would otherwise carry over into the next test.
class MultiFile : public pixtest::Buffers {
protected:
    void SetUp() override {
        // Read before the handle exists, so the value is the one from outside the test.
        kept = tifGetCompression();
        handle = mfhAlloc();
        ASSERT_NE(handle, nullptr);
    }
    void TearDown() override {
        // The handle goes first, because freeing it can pop TIFF options it pushed and so change
        // the current code. Setting the kept code after that gives the final word to the fixture.
        mfhFree(handle);
        tifSetCompression(kept);
        pixtest::Buffers::TearDown();
    }
    static fs::path file(const std::string& name) { return orvtest::tempDir() / name; }

    // Opens `name`, appends the images (owned) and closes without a message:
    // the close's error code.
    DWORD save(const fs::path& path, DWORD alpha, DWORD flags, const std::vector<WORD>& images) {
        // The weight is set before the open, and the frame count given to the open is the number
        // of source images, without the blended ones. The checks here are EXPECT, since a fatal
        // assertion cannot return from a function with a result; the close therefore runs even
        // after a failed append.
        mfhSetAlpha(handle, alpha);
        EXPECT_EQ(mfhOpenSaveFile(handle, path.string().c_str(), DWORD(images.size()), flags), 1u);
        for (WORD image : images)
            EXPECT_EQ(mfhAppendFB(handle, image, TRUE), 1u);
        // FALSE suppresses the message box, so a failing save shows up only as a nonzero return
        // value.
        return mfhCloseSaveFile(handle, FALSE);
    }

    // A test may free this and store a new handle, but must leave one that TearDown can free.
    HMFH handle = nullptr;
    // The compression code found by SetUp; tests also compare against it to see that the handler
    // put the code back.
    int kept = 0;
};

// ---- the exports' case tables ----------------------------------------------

TEST(MultiFileNullHandle, EachExportAnswersItsValue) {
    DWORD value = 0;
    char path[260] = "x.gif";
    // Delay, alpha, flags and type answer 0xFFFFFFFF for a null handle, while the other exports
    // answer 0. For the two viewport getters a null handle thus looks the same as a viewport that
    // is off.
    const struct {
        const char* name;
        std::function<DWORD()> call;
        DWORD expected;
    } cases[] = {
        {"mfhFree", [] { return mfhFree(nullptr); }, 0},
        {"mfhGetSaveFileName", [&] { return mfhGetSaveFileName(nullptr, path, 0, 0, nullptr); }, 0},
        {"mfhOpenSaveFile", [] { return mfhOpenSaveFile(nullptr, "a.tif", 3, 0); }, 0},
        {"mfhAppendFB", [] { return mfhAppendFB(nullptr, 1, FALSE); }, 0},
        {"mfhAppendDIB", [] { return mfhAppendDIB(nullptr, nullptr, FALSE); }, 0},
        {"mfhCloseSaveFile", [] { return mfhCloseSaveFile(nullptr, TRUE); }, 0},
        {"mfhGetDelay", [] { return mfhGetDelay(nullptr); }, 0xFFFFFFFF},
        {"mfhSetDelay", [] { return mfhSetDelay(nullptr, 5); }, 0xFFFFFFFF},
        {"mfhGetAlpha", [] { return mfhGetAlpha(nullptr); }, 0xFFFFFFFF},
        {"mfhSetAlpha", [] { return mfhSetAlpha(nullptr, 50); }, 0xFFFFFFFF},
        {"mfhSetEnableViewport", [] { return mfhSetEnableViewport(nullptr, TRUE); }, 0},
        {"mfhGetEnableViewport", [] { return mfhGetEnableViewport(nullptr); }, 0},
        {"mfhSetEnableEditViewport", [] { return mfhSetEnableEditViewport(nullptr, TRUE); }, 0},
        {"mfhGetEnableEditViewport", [] { return mfhGetEnableEditViewport(nullptr); }, 0},
        {"mfhSetViewport", [] { return mfhSetViewport(nullptr, 1, 64, 1); }, 0},
        {"mfhGetViewport", [&] { return mfhGetViewport(nullptr, &value, &value, &value); }, 0},
        {"mfhGetFlags", [] { return mfhGetFlags(nullptr); }, 0xFFFFFFFF},
        {"mfhGetType", [] { return mfhGetType(nullptr); }, 0xFFFFFFFF},
        {"mfhSetProprietarySaveOptions",
         [] { return mfhSetProprietarySaveOptions(nullptr, 14, "SaveOptionsForImage3D", 2); }, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.call(), c.expected) << c.name;
    // The null handle is refused before the caller's buffer is touched, so the name passed in
    // survives.
    EXPECT_STREQ(path, "x.gif");
}

TEST_F(MultiFile, RefusedOpensRecordTheirErrorAndCreateNothing) {
    // Two kinds of refusal. A name whose extension gives no known type fails without an error
    // code, so the close answers 0. A known type with a colour mode it does not offer records
    // MFH_ERROR_ARGUMENT: JPEG takes only RGB and grey, PackBits and GIF take no RGB, and AVI
    // takes no ideal palette.
    const struct {
        const char* name; // null: a null path
        DWORD flags;
        DWORD error; // 0: refused without an error
    } cases[] = {
        {nullptr, 0, 0},
        {"", 0, 0},
        {"noextension", 0, 0},
        {"picture.bmp", 0, 0},
        {"dot.", 0, 0},
        {"jpeg.tif", MFH_TIFF_JPEG | MFH_COLOR_KEEP, MFH_ERROR_ARGUMENT},
        {"packbits.tfs", MFH_TIFF_PACKBITS | MFH_COLOR_RGB, MFH_ERROR_ARGUMENT},
        {"rgb.gif", MFH_COLOR_RGB, MFH_ERROR_ARGUMENT},
        {"ideal.avi", MFH_COLOR_IDEAL, MFH_ERROR_ARGUMENT},
    };
    for (const auto& c : cases) {
        // A new handle for each case, because a recorded error stays with its handle and would
        // spoil the cases after it.
        HMFH h = mfhAlloc();
        // An empty name still gets the temporary directory in front, so that case opens a path
        // with no file name in it. The null case keeps an empty string only for the failure
        // message; the call below passes a real null.
        const std::string path = c.name ? file(c.name).string() : std::string();
        EXPECT_EQ(mfhOpenSaveFile(h, c.name ? path.c_str() : nullptr, 3, c.flags), 0u) << path;
        EXPECT_EQ(mfhCloseSaveFile(h, FALSE), c.error) << path;
        // The empty name is left out because its path is the temporary directory itself, which
        // does exist.
        if (c.name && *c.name) {
            EXPECT_FALSE(fs::exists(path)) << path;
        }
        mfhFree(h);
    }
}

TEST_F(MultiFile, OpenTakesTheTypeFromTheExtensionInAnyCase) {
    const struct {
        const char* name;
        DWORD type;
    } cases[] = {{"a.AVI", MFH_TYPE_AVI},
                 {"b.Tif", MFH_TYPE_MULTI_TIFF},
                 {"c.tfs", MFH_TYPE_TIFF_SERIES},
                 {"d.gif", MFH_TYPE_GIF}};
    for (const auto& c : cases) {
        // One handle serves all four types in turn: a close that answers 0 leaves it ready for
        // another open, even when no frame was added. KEEP is a mode that each of these types
        // offers.
        EXPECT_EQ(mfhOpenSaveFile(handle, file(c.name).string().c_str(), 2, MFH_COLOR_KEEP), 1u) << c.name;
        EXPECT_EQ(mfhGetType(handle), c.type) << c.name;
        EXPECT_EQ(mfhCloseSaveFile(handle, FALSE), 0u) << c.name;
    }
}

TEST(MultiFileCompression, FlagsToCodesAndBack) {
    // This test has no fixture, so it saves and restores the shared compression code itself.
    const int kept = tifGetCompression();
    // With several bits set the order of precedence is none, JPEG, lossless, PackBits: NONE with
    // JPEG gives 0, LOSSLESS with PACKBITS gives 3. Where a bit is set, `current` differs from the
    // expected code, so a result taken from the fallback by mistake would fail.
    const struct {
        DWORD flags;
        int current;
        DWORD code;
    } toCode[] = {
        {MFH_TIFF_NONE, 2, 0},
        {MFH_TIFF_JPEG, 0, 1},
        {MFH_TIFF_LOSSLESS, 0, 3},
        {MFH_TIFF_PACKBITS, 0, 2},
        {MFH_TIFF_NONE | MFH_TIFF_JPEG, 3, 0},
        {MFH_TIFF_JPEG | MFH_TIFF_LOSSLESS, 0, 1},
        {MFH_TIFF_LOSSLESS | MFH_TIFF_PACKBITS, 0, 3},
        {MFH_COLOR_KEEP, 2, 2}, // no compression bit: the current code
        {0, 3, 3},
    };
    for (const auto& c : toCode) {
        tifSetCompression(c.current);
        EXPECT_EQ(mfhConvertToTiffCompressionFlag(c.flags), c.code) << std::hex << c.flags;
    }
    // Codes 0 to 3 map straight to their flags. Codes 4 and 0xFFFFFFFF stand for the current code,
    // so 4 with current 1 gives JPEG. An unknown code such as 7 gives NONE and ignores the current
    // code, which is 2 in that row.
    const struct {
        DWORD code;
        int current;
        DWORD flags;
    } toFlags[] = {
        {0, 2, MFH_TIFF_NONE},
        {1, 0, MFH_TIFF_JPEG},
        {2, 0, MFH_TIFF_PACKBITS},
        {3, 0, MFH_TIFF_LOSSLESS},
        {7, 2, MFH_TIFF_NONE},
        {4, 1, MFH_TIFF_JPEG},
        {4, 0, MFH_TIFF_NONE},
        {0xFFFFFFFF, 3, MFH_TIFF_LOSSLESS},
        {0xFFFFFFFF, 2, MFH_TIFF_PACKBITS},
    };
    for (const auto& c : toFlags) {
        tifSetCompression(c.current);
        EXPECT_EQ(tifConvertToMfhCompressionFlag(c.code), c.flags) << c.code << " with current " << c.current;
    }
    // The loops use only EXPECT, which does not leave the test, so this line is reached even after
    // a mismatch.
    tifSetCompression(kept);
}

TEST(MultiFileColourModes, OfferedPerTypeAndCompression) {
    // The mask says which modes are offered and the list says in which order. GIF and PackBits
    // share a mask, 0x3E, and a list that starts with the optimized palette; the others start with
    // RGB. Compression matters only for the TIFF types. An unknown code, combined type bits or an
    // unknown type offer nothing.
    const struct {
        DWORD type;
        DWORD compression;
        DWORD modes;
        std::vector<DWORD> order;
    } cases[] = {
        {MFH_TYPE_AVI, 2, 0x2B, {MFH_COLOR_RGB, MFH_COLOR_GRAY, MFH_COLOR_DITHER, MFH_COLOR_KEEP}},
        {MFH_TYPE_GIF,
         1,
         0x3E,
         {MFH_COLOR_OPTIMIZED, MFH_COLOR_DITHER, MFH_COLOR_GRAY, MFH_COLOR_IDEAL, MFH_COLOR_KEEP}},
        {MFH_TYPE_MULTI_TIFF,
         0,
         0x3F,
         {MFH_COLOR_RGB, MFH_COLOR_GRAY, MFH_COLOR_OPTIMIZED, MFH_COLOR_DITHER, MFH_COLOR_IDEAL, MFH_COLOR_KEEP}},
        {MFH_TYPE_TIFF_SERIES,
         3,
         0x3F,
         {MFH_COLOR_RGB, MFH_COLOR_GRAY, MFH_COLOR_OPTIMIZED, MFH_COLOR_DITHER, MFH_COLOR_IDEAL, MFH_COLOR_KEEP}},
        {MFH_TYPE_MULTI_TIFF, 1, 0x03, {MFH_COLOR_RGB, MFH_COLOR_GRAY}},
        {MFH_TYPE_TIFF_SERIES,
         2,
         0x3E,
         {MFH_COLOR_OPTIMIZED, MFH_COLOR_DITHER, MFH_COLOR_GRAY, MFH_COLOR_IDEAL, MFH_COLOR_KEEP}},
        {MFH_TYPE_MULTI_TIFF, 9, 0, {}},
        {MFH_TYPE_AVI | MFH_TYPE_GIF, 0, 0, {}},
        {16, 0, 0, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(mfhGetAvailableColorModes(c.type, c.compression), c.modes) << c.type << " " << c.compression;
        // Six entries hold the longest list, the one for uncompressed or lossless TIFF.
        DWORD modes[6] = {};
        const int count = mfhGetColorModeList(c.type, c.compression, modes);
        // Only the first `count` entries are compared, so a wrong count fails as well as a wrong
        // order.
        EXPECT_EQ(std::vector<DWORD>(modes, modes + count), c.order) << c.type << " " << c.compression;
    }
}

TEST(MultiFileOptions, ReadFromTheProfileWithTheirFallBack) {
    // The text holds type, flags, alpha and delay in that order, with or without spaces after the
    // commas. The fallback replaces all four together: "1, 2" does not keep its 1 as the type but
    // gives 2, 0x20, 100 and 10 like a missing key.
    const struct {
        const char* text; // null: no key
        DWORD type, flags, alpha, delay;
    } cases[] = {
        {"8, 17, 25, 7", 8, 17, 25, 7}, {"4,1,50,3", 4, 1, 50, 3},        {nullptr, 2, 0x20, 100, 10},
        {"1, 2", 2, 0x20, 100, 10},     {"a, b, c, d", 2, 0x20, 100, 10},
    };
    for (const auto& c : cases) {
        // Written before mfhAlloc, because a handle takes its options from the profile when it is
        // made.
        appWriteProfileString("MultiFileHandler", "Options", c.text, appProfileSelector(1), nullptr);
        HMFH h = mfhAlloc();
        // A std::string must not be built from a null pointer, so the case without a key gets a
        // printable name.
        const std::string what = c.text ? c.text : "(none)";
        EXPECT_EQ(mfhGetType(h), c.type) << what;
        EXPECT_EQ(mfhGetFlags(h), c.flags) << what;
        EXPECT_EQ(mfhGetAlpha(h), c.alpha) << what;
        EXPECT_EQ(mfhGetDelay(h), c.delay) << what;
        mfhFree(h);
    }
}

TEST(MultiFileOptions, WriterZoomFromItsKeyWithTheFallBack) {
    // The numbers are enabled, size and interpolation. Spaces around the commas are accepted, and
    // the AVI writer reads the "tif" key. A size of 0, an interpolation of 3 or a missing third
    // number rejects the whole text, which then gives 0, 512 and 2.
    const struct {
        const char* key;
        const char* path;
        const char* text; // null: no key
        DWORD enabled, size, interpolation;
    } cases[] = {
        {"tif", "a.tif", "1,256,1", 1, 256, 1}, {"tif", "a.avi", "1 , 300 , 0", 1, 300, 0},
        {"gif", "a.gif", "0,128,2", 0, 128, 2}, {"tfs", "a.tfs", "1,64,1", 1, 64, 1},
        {"tif", "a.tif", nullptr, 0, 512, 2},   {"tif", "a.tif", "1,0,1", 0, 512, 2},
        {"tif", "a.tif", "1,256,3", 0, 512, 2}, {"gif", "a.gif", "1,256", 0, 512, 2},
    };
    for (const auto& c : cases) {
        // The key must be in place before the open, since the viewport values belong to the writer
        // and there is none until a type is opened.
        appWriteProfileString("MultiFileHandler", c.key, c.text, appProfileSelector(1), nullptr);
        HMFH h = mfhAlloc();
        const std::string path = (orvtest::tempDir() / c.path).string();
        // Grey is the one mode used for the whole table because AVI, GIF and both TIFF types all
        // offer it.
        ASSERT_EQ(mfhOpenSaveFile(h, path.c_str(), 1, MFH_COLOR_GRAY | MFH_TIFF_NONE), 1u) << c.path;
        // 9 is expected in no row, so a value the call leaves unset cannot pass.
        DWORD enabled = 9, size = 9, interpolation = 9;
        EXPECT_EQ(mfhGetViewport(h, &enabled, &size, &interpolation), 1u);
        const std::string what = std::string(c.path) + " " + (c.text ? c.text : "(none)");
        EXPECT_EQ(enabled, c.enabled) << what;
        EXPECT_EQ(size, c.size) << what;
        EXPECT_EQ(interpolation, c.interpolation) << what;
        mfhCloseSaveFile(h, FALSE);
        mfhFree(h);
        // Removes the key, so that neither a later row nor a later test finds the numbers of this
        // one.
        appWriteProfileString("MultiFileHandler", c.key, nullptr, appProfileSelector(1), nullptr);
    }
}

TEST(MultiFileOptions, WrittenAsTheyAreReadBack) {
    // Uses the class directly, because SaveOptions is called on the object and not through a
    // handle.
    CBmpxMultiFileHandler handler;
    handler.SetType(MFH_TYPE_GIF);
    handler.SetFlags(MFH_COLOR_IDEAL | MFH_VIEWPORT_EDITABLE);
    handler.SetAlpha(25);
    handler.SetDelay(12);
    handler.SaveOptions();
    char text[64] = "";
    appGetProfileString("MultiFileHandler", "Options", "", text, sizeof text, appProfileSelector(1), nullptr);
    // The flags are written as one decimal number: 2097168 is 0x200010, the ideal mode's bit 0x10
    // together with the editable viewport's bit 0x200000.
    EXPECT_STREQ(text, "8, 2097168, 25, 12");
    // The second object is built after the save, so its values can only come from the profile
    // text.
    CBmpxMultiFileHandler again;
    EXPECT_EQ(again.GetType(), MFH_TYPE_GIF);
    EXPECT_EQ(again.GetFlags(), DWORD(MFH_COLOR_IDEAL | MFH_VIEWPORT_EDITABLE));
}

TEST_F(MultiFile, SettersAnswerThePreviousValue) {
    // 10 here and 100 for the alpha below are the fallback options, which the new handle starts
    // with.
    EXPECT_EQ(mfhSetDelay(handle, 33), 10u);
    EXPECT_EQ(mfhGetDelay(handle), 33u);
    EXPECT_EQ(mfhSetAlpha(handle, 25), 100u);
    EXPECT_EQ(mfhGetAlpha(handle), 25u);
    EXPECT_EQ(mfhSetEnableEditViewport(handle, TRUE), 0u);
    EXPECT_EQ(mfhGetEnableViewport(handle), 1u) << "editable turns the viewport on";
    EXPECT_EQ(mfhSetEnableEditViewport(handle, FALSE), 1u);
    EXPECT_EQ(mfhGetEnableViewport(handle), 1u) << "switching editing off leaves the viewport";
    EXPECT_EQ(mfhSetEnableViewport(handle, FALSE), 1u);
    // Both viewport bits must be gone: editing was switched off two steps earlier and the viewport
    // itself just now.
    EXPECT_EQ(mfhGetFlags(handle) & (MFH_VIEWPORT_ENABLED | MFH_VIEWPORT_EDITABLE), 0u);
    // 7 is a marker that shows the refused call wrote nothing. The other two pointers are null,
    // which the call must also bear.
    DWORD enabled = 7;
    EXPECT_EQ(mfhGetViewport(handle, &enabled, nullptr, nullptr), 0u) << "no writer before a type";
    EXPECT_EQ(enabled, 7u);
}

TEST_F(MultiFile, TiffOptionsPushedOnceAndPoppedWithTheHandle) {
    // Of the first arguments tried, 13 is refused and 14 accepted. An accepted set becomes current
    // at once, with 2 as its compression, and a second set on the same handle is refused while the
    // first is in place.
    EXPECT_EQ(mfhSetProprietarySaveOptions(handle, 13, "SaveOptionsForImage3D", 2), 0u);
    EXPECT_EQ(mfhSetProprietarySaveOptions(handle, 14, "SaveOptionsForImage3D", 2), 1u);
    EXPECT_EQ(tifGetCompression(), 2);
    EXPECT_EQ(mfhSetProprietarySaveOptions(handle, 14, "SaveOptionsForImage3D", 3), 0u);
    // Freeing the handle pops its set, which brings the earlier code back. A new handle is then
    // allocated so that TearDown has a live one to free.
    mfhFree(handle);
    handle = mfhAlloc();
    EXPECT_EQ(tifGetCompression(), kept);
    // A set that could not be pushed is not popped later either.
    HMFH other = mfhAlloc();
    EXPECT_EQ(mfhSetProprietarySaveOptions(other, 14, "", 2), 0u);
    // The test's own set is pushed between the failed push and the free. If the free popped
    // without having pushed, it would remove this set and the code would no longer be 3.
    ASSERT_TRUE(tifPushAndSetOptions("Outer", 3));
    mfhFree(other);
    EXPECT_EQ(tifGetCompression(), 3) << "the outer set stays current";
    // Takes the test's own set off again, so that the option stack is balanced before TearDown.
    tifPopOptions(0, 0);
}

// ---- multi-page TIFF files ---------------------------------------------------

TEST_F(MultiFile, BlendedPagesFollowTheWeights) {
    // The shares are the multiples of alpha that stay below 100 percent: 30 gives 0.3, 0.6 and
    // 0.9, while 50 gives only 0.5, since a full share is the next image itself.
    const struct {
        DWORD alpha;
        std::vector<double> shares;
    } cases[] = {{25, {0.25, 0.5, 0.75}}, {30, {0.3, 0.6, 0.9}}, {50, {0.5}}};
    int (*const images[])(int, int) = {greyA, greyB, greyC};
    for (const auto& c : cases) {
        const fs::path path = file("blend" + std::to_string(c.alpha) + ".tif");
        ASSERT_EQ(
            save(path, c.alpha, MFH_COLOR_GRAY | MFH_TIFF_NONE, {greyImage(greyA), greyImage(greyB), greyImage(greyC)}),
            0u);
        // Each image after the first brings its blends and then itself. With alpha 25 that is 4
        // pages, so three images make 1 + 2 * 4 = 9 pages and the unblended ones sit at 0, 4 and
        // 8. With alpha 50 there are 5 pages, at 0, 2 and 4.
        const size_t perImage = c.shares.size() + 1;
        const std::vector<Page> pages = tiffPages(path);
        ASSERT_EQ(pages.size(), 1 + 2 * perImage) << c.alpha;
        EXPECT_EQ(tiffinfoPages(path), int(pages.size())) << c.alpha;
        for (size_t image = 0; image < 3; ++image)
            EXPECT_EQ(pages[image * perImage].values, valuesOf(images[image])) << c.alpha << " image " << image;
        for (size_t image = 1; image < 3; ++image)
            for (size_t k = 0; k < c.shares.size(); ++k) {
                const std::vector<int64_t> from = valuesOf(images[image - 1]), to = valuesOf(images[image]);
                // The blends leading to an image lie just after the previous one. For alpha 25,
                // image 2 and k = 0 this is page 1 * 4 + 1 + 0 = 5.
                const std::vector<int64_t>& blended = pages[(image - 1) * perImage + 1 + k].values;
                ASSERT_EQ(blended.size(), from.size());
                const double t = c.shares[k];
                // One grey level of tolerance leaves the rounding to the handler. At the first
                // pixel a share of 0.25 between 10 and 250 should give 70, so 69 to 71 pass.
                for (size_t i = 0; i < from.size(); ++i)
                    ASSERT_LE(std::fabs(double(blended[i]) - ((1 - t) * double(from[i]) + t * double(to[i]))), 1.0)
                        << "alpha " << c.alpha << ", share " << t << ", value " << i;
            }
    }
}

TEST_F(MultiFile, ExpectedFramesCountTheBlendedOnes) {
    CBmpxMultiFileHandler handler;
    // The same sum as for the pages: 3 images at alpha 25 make 1 + 2 * 4 = 9 frames.
    handler.SetAlpha(25);
    ASSERT_TRUE(handler.OpenSaveFile(file("count.tif").string().c_str(), 3, MFH_COLOR_KEEP));
    EXPECT_EQ(handler.GetExpectedFrames(), 9u);
    // An unknown count is handed back as it is; running it through the frame formula would turn it
    // into a meaningless total.
    ASSERT_TRUE(handler.OpenSaveFile(file("count.tif").string().c_str(), MFH_UNKNOWN_COUNT, MFH_COLOR_KEEP));
    EXPECT_EQ(handler.GetExpectedFrames(), MFH_UNKNOWN_COUNT);
}

TEST_F(MultiFile, EightAndSixteenBitPagesKeepTheirValues) {
    const fs::path path = file("depths.tif");
    // The largest value is 11 * 4099 + 7 * 257 = 46888, which fits 16 bits. Both bytes vary across
    // the image, so a lost or swapped byte would show.
    const WORD deep =
        pixtest::makeImage(kWidth, kHeight, 2, 256, [](int x, int y) { return DWORD(x * 4099 + y * 257); });
    const std::string deepBytes = pixtest::bytesOf(deep);
    // Alpha 100 writes no blends, which is what lets pages of different depth share a file;
    // blending them would fail with MFH_ERROR_BLEND.
    ASSERT_EQ(save(path, 100, MFH_COLOR_KEEP | MFH_TIFF_NONE, {greyImage(greyA), deep}), 0u);
    const std::vector<Page> pages = tiffPages(path);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].bits, 8);
    EXPECT_EQ(pages[0].values, valuesOf(greyA));
    EXPECT_EQ(pages[1].bits, 16);
    std::vector<int64_t> expected;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            expected.push_back(int64_t(x * 4099 + y * 257));
    EXPECT_EQ(pages[1].values, expected);
}

TEST_F(MultiFile, EachCompressionCodeWritesItsTag) {
    // The tags are the TIFF compression numbers: 1 none, 7 JPEG, 32773 PackBits, 8 Deflate. JPEG
    // is lossy, so its pixels are not compared.
    const struct {
        DWORD flags;
        int64_t tag;
        bool exact;
    } cases[] = {
        {MFH_TIFF_NONE, 1, true},
        {MFH_TIFF_JPEG, 7, false},
        {MFH_TIFF_PACKBITS, 32773, true},
        {MFH_TIFF_LOSSLESS, 8, true},
    };
    for (const auto& c : cases) {
        const fs::path path = file("code" + std::to_string(c.tag) + ".tif");
        // Grey is offered for all four codes, JPEG and PackBits included, so only the compression
        // differs between the files.
        ASSERT_EQ(save(path, 100, MFH_COLOR_GRAY | c.flags, {greyImage(greyA), greyImage(greyB)}), 0u);
        const std::vector<Page> pages = tiffPages(path);
        ASSERT_EQ(pages.size(), 2u) << c.tag;
        for (const Page& page : pages)
            EXPECT_EQ(page.compression, c.tag);
        if (c.exact) {
            EXPECT_EQ(pages[1].values, valuesOf(greyB)) << c.tag;
        }
        EXPECT_EQ(tifGetCompression(), kept) << "the base library's code is restored after each page";
    }
}

TEST_F(MultiFile, TheViewportResizesAndLeavesTheTiffUncompressed) {
    const fs::path path = file("viewport.tif");
    ASSERT_EQ(mfhOpenSaveFile(handle, path.string().c_str(), 1, MFH_COLOR_GRAY | MFH_TIFF_PACKBITS), 1u);
    // Sizes are refused until the viewport is enabled; the same call succeeds three lines further
    // on.
    EXPECT_EQ(mfhSetViewport(handle, 1, 6, 1), 0u) << "the viewport is off";
    EXPECT_EQ(mfhSetEnableViewport(handle, TRUE), 0u);
    // The file was opened with PackBits, yet once the viewport is on the flags convert to code 0.
    // The page's tag 1 at the end confirms it in the file.
    EXPECT_EQ(mfhConvertToTiffCompressionFlag(mfhGetFlags(handle)), 0u);
    EXPECT_EQ(mfhSetViewport(handle, 1, 6, 1), 1u);
    DWORD enabled = 0, size = 0, interpolation = 0;
    EXPECT_EQ(mfhGetViewport(handle, &enabled, &size, &interpolation), 1u);
    EXPECT_EQ(enabled, 1u);
    EXPECT_EQ(size, 6u);
    EXPECT_EQ(interpolation, 1u);
    ASSERT_EQ(mfhAppendFB(handle, greyImage(greyA), TRUE), 1u);
    ASSERT_EQ(mfhCloseSaveFile(handle, FALSE), 0u);
    const std::vector<Page> pages = tiffPages(path);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].width, 6);
    // The size of 6 applies to the longer side and the other follows in proportion: 12 by 8
    // becomes 6 by 4.
    EXPECT_EQ(pages[0].height, 4);
    EXPECT_EQ(pages[0].compression, 1);
}

TEST_F(MultiFile, DibFramesBlendLikeBuffers) {
    const fs::path path = file("dibs.tif");
    mfhSetAlpha(handle, 50);
    ASSERT_EQ(mfhOpenSaveFile(handle, path.string().c_str(), 2, MFH_COLOR_GRAY | MFH_TIFF_NONE), 1u);
    // bmpToDIB makes separate DIBs, so these two buffers remain the test's and are not passed to
    // the handler.
    const WORD a = greyImage(greyA), b = greyImage(greyB);
    HGLOBAL first = bmpToDIB(a);
    // FALSE leaves the DIB with the test, which must free it itself; the second one is passed with
    // TRUE and must not be freed here.
    ASSERT_EQ(mfhAppendDIB(handle, first, FALSE), 1u);
    EXPECT_EQ(mfhAppendDIB(handle, bmpToDIB(b), TRUE), 1u);
    GlobalFree(first);
    ASSERT_EQ(mfhCloseSaveFile(handle, FALSE), 0u);
    const std::vector<Page> pages = tiffPages(path);
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[0].values, valuesOf(greyA));
    EXPECT_EQ(pages[2].values, valuesOf(greyB));
    const std::vector<int64_t> from = valuesOf(greyA), to = valuesOf(greyB);
    // The middle page is the even mix: the first pixel should be (10 + 250) / 2 = 130, give or
    // take one level.
    for (size_t i = 0; i < from.size(); ++i)
        ASSERT_LE(std::fabs(double(pages[1].values[i]) - 0.5 * double(from[i] + to[i])), 1.0) << i;
}

// The colours of a few-coloured RGB image (R << 16 | G << 8 | B, as the
// engine reads RGB pixels).
DWORD fourColours(int x, int y) {
    static const DWORD colours[4] = {0x102030, 0xF0E0D0, 0x00FF00, 0x808080};
    // Each row starts two colours further on than the one above, so the four colours appear in
    // every row and neighbours always differ.
    return colours[(x + 2 * y) % 4];
}

WORD colourImage() {
    // Three bytes per pixel, with only four distinct colours, so a palette can hold the image
    // without loss and the palette modes can be checked exactly.
    return pixtest::makeImage(kWidth, kHeight, 3, 512, fourColours);
}

DWORD greyShown(int x, int y) {
    // Repeats the grey byte in all three channels: 10 becomes 0x0A0A0A. greyA stays below 256, so
    // nothing carries into the next channel.
    return DWORD(greyA(x, y)) * 0x010101u;
}

DWORD luminanceShown(int x, int y) {
    const DWORD c = fourColours(x, y);
    const DWORD r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
    // Weighted luminance in thousandths, with 500 added to round to the nearest. Pure green gives
    // (587 * 255 + 500) / 1000 = 150, shown as 0x969696. The division must come before the
    // multiplication that spreads the byte.
    return (299 * r + 587 * g + 114 * b + 500) / 1000 * 0x010101u;
}

TEST_F(MultiFile, PagesTakeTheColourMode) {
    // kExact compares each pixel with a colour function. kWebCube only asks that each channel be a
    // multiple of 51 (0, 51, up to 255), because which of those levels dithering picks for a pixel
    // is not fixed here.
    enum Check { kExact, kWebCube };
    // Grey input is treated differently by the two palette modes: the ideal mode keeps it as a
    // grey page, while dithering turns it into a palette page. KEEP follows the source, giving one
    // sample for grey and three for colour.
    const struct {
        const char* name;
        DWORD mode;
        WORD (*source)();
        int64_t samples;
        int64_t photometric; // 1 grey, 2 RGB, 3 palette
        Check check;
        // Null in the dithering rows; it is called only under kExact.
        DWORD (*colour)(int, int);
    } cases[] = {
        {"keep grey", MFH_COLOR_KEEP, [] { return greyImage(greyA); }, 1, 1, kExact, greyShown},
        {"keep colour", MFH_COLOR_KEEP, colourImage, 3, 2, kExact, fourColours},
        {"rgb of grey", MFH_COLOR_RGB, [] { return greyImage(greyA); }, 3, 2, kExact, greyShown},
        {"gray of colour", MFH_COLOR_GRAY, colourImage, 1, 1, kExact, luminanceShown},
        {"optimized", MFH_COLOR_OPTIMIZED, colourImage, 1, 3, kExact, fourColours},
        {"ideal of colour", MFH_COLOR_IDEAL, colourImage, 1, 3, kExact, fourColours},
        {"ideal of grey", MFH_COLOR_IDEAL, [] { return greyImage(greyA); }, 1, 1, kExact, greyShown},
        {"dithering", MFH_COLOR_DITHER, colourImage, 1, 3, kWebCube, nullptr},
        {"dithering of grey", MFH_COLOR_DITHER, [] { return greyImage(greyA); }, 1, 3, kWebCube, nullptr},
    };
    for (const auto& c : cases) {
        // The conversion may work in place on an image the handler owns, but must use a copy when
        // the caller keeps it, so each mode is run both ways.
        for (BOOL owns : {TRUE, FALSE}) {
            const std::string what = std::string(c.name) + (owns ? ", owned" : ", not owned");
            const fs::path path = file(std::string(c.name) + (owns ? " owned.tif" : ".tif"));
            const WORD source = c.source();
            // Taken before the append, since the handler may change or free an owned image
            // afterwards.
            const std::string before = pixtest::bytesOf(source);
            mfhSetAlpha(handle, 100);
            ASSERT_EQ(mfhOpenSaveFile(handle, path.string().c_str(), 1, c.mode | MFH_TIFF_NONE), 1u) << what;
            ASSERT_EQ(mfhAppendFB(handle, source, owns), 1u) << what;
            ASSERT_EQ(mfhCloseSaveFile(handle, FALSE), 0u) << what;
            if (!owns) {
                EXPECT_EQ(pixtest::bytesOf(source), before) << what << ": the caller's image is unchanged";
            }
            const auto pages = pixtest::referenceOf("multi_file_pages.py", {"colours", path.string()}, "");
            ASSERT_EQ(pages.size(), 1u) << what;
            const std::vector<int64_t>& page = pages[0];
            // A row holds samples and photometric, then one packed RGB colour per pixel, hence 2 +
            // 96 numbers. Fatal, because the loop below indexes the row.
            ASSERT_EQ(page.size(), size_t(2 + kWidth * kHeight)) << what;
            EXPECT_EQ(page[0], c.samples) << what;
            EXPECT_EQ(page[1], c.photometric) << what;
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x) {
                    const int64_t shown = page[size_t(2 + y * kWidth + x)];
                    if (c.check == kExact)
                        ASSERT_EQ(shown, int64_t(c.colour(x, y))) << what << " at " << x << "," << y;
                    else
                        for (int shift : {0, 8, 16})
                            ASSERT_EQ(((shown >> shift) & 0xFF) % 51, 0) << what << " at " << x << "," << y;
                }
            imgFree(source);
        }
    }
}

// A palette image whose value (x + y) % 8 shows table entry i as
// (30 i + shift, 255 - 30 i, 10 i).
WORD paletteImage(BYTE shift = 0) {
    // Pixels use only entries 0 to 7. Up to there the channels stay in a byte even with a shift of
    // 40 (30 * 7 + 40 = 250); the later entries wrap but are never shown.
    const WORD image = pixtest::makeImage(kWidth, kHeight, 1, 1536, [](int x, int y) { return DWORD((x + y) % 8); });
    BYTE table[768];
    for (int i = 0; i < 256; ++i) {
        // The shift changes only the first channel, so two such images have equal pixels and
        // differ in the palette alone.
        table[3 * i] = BYTE(30 * i + shift);
        table[3 * i + 1] = BYTE(255 - 30 * i);
        table[3 * i + 2] = BYTE(10 * i);
    }
    bmpWriteLUT(image, 0, 256, table);
    return image;
}

DWORD paletteShown(int x, int y) {
    // Matches paletteImage with its default shift of 0 only. Entry 7 gives 210, 45 and 70, which
    // is 0xD22D46.
    const DWORD i = DWORD((x + y) % 8);
    return BYTE(30 * i) << 16 | DWORD(BYTE(255 - 30 * i)) << 8 | BYTE(10 * i);
}

TEST_F(MultiFile, ColourDibFramesBlendPerChannel) {
    const fs::path path = file("colour dibs.tif");
    mfhSetAlpha(handle, 50);
    ASSERT_EQ(mfhOpenSaveFile(handle, path.string().c_str(), 2, MFH_COLOR_KEEP | MFH_TIFF_NONE), 1u);
    const WORD a = colourImage(), b = paletteImage();
    // Both DIBs are handed over with TRUE, so the test keeps no reference to them.
    ASSERT_EQ(mfhAppendDIB(handle, bmpToDIB(a), TRUE), 1u);
    ASSERT_EQ(mfhAppendDIB(handle, bmpToDIB(b), TRUE), 1u) << "a palette frame joins as 24 bits";
    ASSERT_EQ(mfhCloseSaveFile(handle, FALSE), 0u);
    const auto pages = pixtest::referenceOf("multi_file_pages.py", {"colours", path.string()}, "");
    ASSERT_EQ(pages.size(), 3u);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const size_t at = size_t(2 + y * kWidth + x);
            EXPECT_EQ(pages[0][at], int64_t(fourColours(x, y)));
            EXPECT_EQ(pages[2][at], int64_t(paletteShown(x, y)));
            for (int shift : {0, 8, 16}) {
                // Each channel is averaged by itself, as an average of the packed numbers would
                // carry between channels. At the first pixel 0x102030 and 0x00FF00 give 8, 143.5
                // and 24; the tolerance accepts 143 as well as 144.
                const double mean =
                    0.5 * double(((fourColours(x, y) >> shift) & 0xFF) + ((paletteShown(x, y) >> shift) & 0xFF));
                EXPECT_LE(std::fabs(double((pages[1][at] >> shift) & 0xFF) - mean), 1.0) << x << "," << y;
            }
        }
}

// The status bar of the application core's main frame.
class MultiFileProgress : public WindowsFixture {
protected:
    std::string statusText() const {
        // The status bar is looked up anew at each call and its text is cut at 255 characters, far
        // more than a frame count needs.
        char text[256] = "";
        ::GetWindowText(::GetDlgItem(mainWindow()->m_hWnd, AFX_IDW_STATUS_BAR), text, sizeof text);
        return text;
    }
};

TEST_F(MultiFileProgress, TheStatusBarCountsTheFrames) {
    // At alpha 50 the second image adds its blend and itself, so the count steps from 1 to 3. An
    // unknown count shows no total. Without MFH_PROGRESS the appends leave the text alone.
    const struct {
        DWORD count;
        DWORD flags;
        const char* afterFirst;
        const char* afterSecond;
    } cases[] = {
        {2, MFH_PROGRESS, "Frame: 1/3", "Frame: 3/3"},
        {MFH_UNKNOWN_COUNT, MFH_PROGRESS, "Frame: 1", "Frame: 3"},
        {2, 0, "untouched", "untouched"},
    };
    for (const auto& c : cases) {
        HMFH h = mfhAlloc();
        mfhSetAlpha(h, 50);
        ::SetWindowText(::GetDlgItem(mainWindow()->m_hWnd, AFX_IDW_STATUS_BAR), "untouched");
        const std::string path = (orvtest::tempDir() / "progress.tif").string();
        ASSERT_EQ(mfhOpenSaveFile(h, path.c_str(), c.count, c.flags | MFH_COLOR_KEEP | MFH_TIFF_NONE), 1u);
        ASSERT_EQ(mfhAppendFB(h, greyImage(greyA), TRUE), 1u);
        EXPECT_EQ(statusText(), c.afterFirst);
        ASSERT_EQ(mfhAppendFB(h, greyImage(greyB), TRUE), 1u);
        EXPECT_EQ(statusText(), c.afterSecond);
        EXPECT_EQ(mfhCloseSaveFile(h, FALSE), 0u);
        // The close empties the bar in each case, even in the one without MFH_PROGRESS where
        // "untouched" was still standing.
        EXPECT_EQ(statusText(), "");
        mfhFree(h);
        for (WORD b = 1; b < 255; ++b)
            imgFree(b);
    }
}

// ---- failed saves ------------------------------------------------------------

DWORD appendImage(HMFH handle, WORD image) {
    // Has the same signature as appendAsDIB, so the case table can mix buffers and DIBs.
    return mfhAppendFB(handle, image, TRUE);
}

DWORD appendAsDIB(HMFH handle, WORD image) {
    // The handler takes the DIB, not the buffer it was made from, so the buffer is freed here
    // whether or not the append succeeded.
    const DWORD appended = mfhAppendDIB(handle, bmpToDIB(image), TRUE);
    imgFree(image);
    return appended;
}

TEST_F(MultiFile, BlendingFailuresStopTheSaveAndLeaveNoFile) {
    // The images are made while the table is built, so all of them exist before the first case
    // runs. Sizes or depths that differ give MFH_ERROR_BLEND; mixing buffers and DIBs in one save
    // gives MFH_ERROR_ARGUMENT, even though those images match in size and depth.
    const struct {
        const char* name;
        DWORD (*appendFirst)(HMFH, WORD);
        WORD first;
        DWORD (*appendSecond)(HMFH, WORD);
        WORD second;
        DWORD error;
    } cases[] = {
        {"size", appendImage, greyImage(greyA), appendImage, greyImage(greyB, kWidth + 1), MFH_ERROR_BLEND},
        {"depth", appendImage, greyImage(greyA, kWidth, kHeight, 2), appendImage, greyImage(greyB), MFH_ERROR_BLEND},
        {"dib size", appendAsDIB, greyImage(greyA), appendAsDIB, greyImage(greyB, kWidth, kHeight + 1),
         MFH_ERROR_BLEND},
        {"dib after buffer", appendImage, greyImage(greyA), appendAsDIB, greyImage(greyB), MFH_ERROR_ARGUMENT},
        {"buffer after dib", appendAsDIB, greyImage(greyA), appendImage, greyImage(greyB), MFH_ERROR_ARGUMENT},
    };
    for (const auto& c : cases) {
        HMFH h = mfhAlloc();
        const fs::path path = file(std::string(c.name) + ".tif");
        mfhSetAlpha(h, 25);
        // KEEP matters for the depth case: a conversion to a common mode could make the two images
        // fit.
        ASSERT_EQ(mfhOpenSaveFile(h, path.string().c_str(), 2, MFH_COLOR_KEEP | MFH_TIFF_NONE), 1u);
        ASSERT_EQ(c.appendFirst(h, c.first), 1u) << c.name;
        // The file is already on disk after the first append, so its absence at the end shows that
        // the failed close removed it.
        ASSERT_TRUE(fs::exists(path)) << c.name;
        EXPECT_EQ(c.appendSecond(h, c.second), 0u) << c.name;
        // This image would fit the first frame in the buffer cases, so it is the earlier error
        // that refuses it.
        EXPECT_EQ(mfhAppendFB(h, greyImage(greyA), TRUE), 0u) << "an error refuses everything after it";
        EXPECT_EQ(mfhCloseSaveFile(h, FALSE), c.error) << c.name;
        EXPECT_FALSE(fs::exists(path)) << c.name;
        mfhFree(h);
    }
}

TEST_F(MultiFile, TheCloseReportsTheErrorWithTheFileName) {
    const fs::path path = file("report.tif");
    mfhSetAlpha(handle, 50);
    ASSERT_EQ(mfhOpenSaveFile(handle, path.string().c_str(), 2, MFH_COLOR_KEEP | MFH_TIFF_NONE), 1u);
    ASSERT_EQ(mfhAppendFB(handle, greyImage(greyA), TRUE), 1u);
    // Two rows taller than the first image, so the blend cannot be made and the error is recorded
    // for the close to report.
    EXPECT_EQ(mfhAppendFB(handle, greyImage(greyB, kWidth, kHeight + 2), TRUE), 0u);
    // The script must be in place before the close, which would otherwise wait for someone to
    // press OK.
    orvtest::MessageBoxScript boxes;
    boxes.answers = {IDOK};
    EXPECT_EQ(mfhCloseSaveFile(handle, TRUE), MFH_ERROR_BLEND);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0], "When saving file '" + path.string() +
                                  "' there was the try to blend incompatible color and image dimensions.");
    EXPECT_EQ(mfhAppendFB(handle, greyImage(greyA), TRUE), 0u) << "the error stays with the handle";
}

TEST_F(MultiFile, AnOutOfRangeAlphaWritesWithoutBlending) {
    // Neither value is a usable step between two images: 0 would never reach the next one and 250
    // goes past it at once. Both are accepted and give just the two source pages.
    for (DWORD alpha : {0u, 250u}) {
        const fs::path path = file("alpha" + std::to_string(alpha) + ".tif");
        ASSERT_EQ(save(path, alpha, MFH_COLOR_KEEP | MFH_TIFF_NONE, {greyImage(greyA), greyImage(greyB)}), 0u);
        EXPECT_EQ(tiffPages(path).size(), 2u) << alpha;
    }
}

// ---- AVI movies ----------------------------------------------------------------

std::vector<int64_t> aviStream(const fs::path& path) {
    const auto lines = pixtest::referenceOf("multi_file_pages.py", {"avi", path.string()}, "");
    // An empty answer from the script becomes an empty vector, so the caller's comparison fails
    // instead of reading a line that is not there.
    return lines.empty() ? std::vector<int64_t>{} : lines[0];
}

TEST_F(MultiFile, AviHoldsTheBlendedFramesAtTheDelaysRate) {
    const fs::path path = file("movie.avi");
    // The delay counts hundredths of a second, so 25 gives 4 frames a second.
    mfhSetDelay(handle, 25);
    ASSERT_EQ(
        save(path, 50, MFH_COLOR_GRAY, {greyImage(greyA, 32, 24), greyImage(greyB, 32, 24), greyImage(greyC, 32, 24)}),
        0u);
    // Three images at alpha 50 make 1 + 2 * 2 = 5 frames; the 4 and 1 are the rate as a fraction.
    // Pixel content is not checked here.
    EXPECT_EQ(aviStream(path), (std::vector<int64_t>{5, 4, 1})) << "100 / 25 frames a second";
}

TEST_F(MultiFile, AviFramesWithAnotherPaletteStopTheMovie) {
    const fs::path path = file("palettes.avi");
    ASSERT_EQ(mfhOpenSaveFile(handle, path.string().c_str(), 3, MFH_COLOR_KEEP), 1u);
    ASSERT_EQ(mfhAppendFB(handle, paletteImage(0), TRUE), 1u);
    // Another buffer with equal entries is accepted, so palettes are compared by content and not
    // by buffer.
    EXPECT_EQ(mfhAppendFB(handle, paletteImage(0), TRUE), 1u) << "the same palette";
    // The shift of 40 moves entry 0 from 0 to 40 in the first channel while the pixels stay the
    // same, so the palette alone causes the refusal.
    EXPECT_EQ(mfhAppendFB(handle, paletteImage(40), TRUE), 0u);
    EXPECT_EQ(mfhCloseSaveFile(handle, FALSE), MFH_ERROR_PALETTE);
    // Two good frames were already accepted, yet the failed close leaves no partial movie behind.
    EXPECT_FALSE(fs::exists(path));
}

} // namespace multi_file_handler_test
